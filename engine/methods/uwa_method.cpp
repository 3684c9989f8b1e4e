// UWA method: sand unit side friction from the stationary radial stress
// (cone resistance, effective area ratio, height above the tip in diameters)
// plus a dilation term, times tan(phi - 5), reduced in uplift; clay by the
// ICP clay rule.
#include <algorithm>
#include <cmath>

#include "methods/cpt_clay_rules.h"
#include "methods/cpt_side_friction.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr int kUwaIndex = 8;  // METHOD_INDEX
constexpr int kUwaFlag = 9;   // METHOD_FLAGS

// Effective area ratio Ar = 1 - IFR (IDe/OD)^2, with the incremental filling
// ratio IFR = min(1, (IDe in metres / 1.5)^0.2); 1 for a closed-ended pile.
double effective_area_ratio(const EngineState& s) {
  const double od = s.OUTSIDE_DIAMETER;
  const double ide = cpt_end_inside_diameter(s);
  if (od <= 0) return 1.0;
  const double ide_metres = ide * (s.UNIT_SYSTEM == kUnitsUS ? sp(0.0254f) : sp(0.001f));
  const double filling = std::min(1.0, std::pow(ide_metres / sp(1.5f), sp(0.2f)));
  return std::max(1.0 - filling * (ide / od) * (ide / od), 0.0);
}

void sand_segment(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  const double pa = cpt_atmospheric_pressure(s);
  const double qc = segment_cone_resistance(s, k);
  const double od = s.OUTSIDE_DIAMETER;
  const double h = std::max(height_above_tip(s, k), sp(1e-5f));
  const double h_over_d = od > 0 ? std::max(h / od, sp(2.0f)) : sp(2.0f);
  const double stationary =
      sp(0.03f) * qc * std::pow(effective_area_ratio(s), sp(0.3f)) * std::pow(h_over_d, sp(-0.5f));

  auto at_failure = [&](double stress) {
    const double modulus = uwa_shear_modulus(qc, stress, pa);
    const double dilation = od > 0 ? sp(4.0f) * modulus * dilation_displacement(s) / od : 0.0;
    const double radial = stationary + dilation;
    return s.LOADING_TYPE == 1 ? radial * sp(0.75f) : radial;
  };

  const double tan_delta = sand_interface_tangent(s.POINT_FRICTION_ANGLE(k));
  f(bottom) = at_failure(s.EFFECTIVE_STRESS(bottom)) * tan_delta;
  f(top) = at_failure(s.EFFECTIVE_STRESS(top)) * tan_delta;
}

}  // namespace

double uwa_shear_modulus(double qc, double stress, double pa) {
  // Without cone resistance there is no stiffness (and the ratio below has no meaning).
  if (qc <= 0) return 0;
  const double normalised_stress = std::max(stress_level(stress, pa), sp(1e-7f));
  const double qc1n = (qc / pa) / std::sqrt(normalised_stress);
  return sp(185.0f) * qc / std::pow(qc1n, sp(0.75f));
}

void CAP_UWA(EngineState& s) { run_method_with_icp_clay(s, kUwaIndex, kUwaFlag, sand_segment); }

}  // namespace korba
