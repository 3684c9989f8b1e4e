// ICP/MTD method: unit side friction from the radial effective stress at
// failure. Sand: the stationary radial stress from the cone resistance, the
// stress level and the height above the tip, plus the dilation of the
// interface, times tan(phi - 5). Clay: the ICP clay rule.
#include <algorithm>
#include <cmath>

#include "methods/cpt_clay_rules.h"
#include "methods/cpt_side_friction.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr int kIcpIndex = 6;  // METHOD_INDEX
constexpr int kIcpFlag = 7;   // METHOD_FLAGS

// The denominator of the operational shear modulus, a parabola in
// eta = qc / sqrt(sigma'v pa) with its vertex at eta = 514.
double modulus_denominator(double eta) {
  return sp(0.0203f) + sp(0.00125f) * eta - sp(1.216e-6f) * eta * eta;
}

}  // namespace

double icp_shear_modulus(double qc, double stress, double pa) {
  if (qc <= 0) return 0;
  const double reference = stress * pa;
  // The parabola falls to zero near eta 1044 and below it beyond; there, and
  // where there is no stress to normalise with, it is taken at its vertex,
  // which gives the smallest modulus the correlation yields.
  double denominator = reference > 0 ? modulus_denominator(qc / std::sqrt(reference)) : 0.0;
  if (!(denominator > 0)) denominator = modulus_denominator(sp(514.0f));
  return qc / denominator;
}

namespace {

void sand_segment(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  const double pa = cpt_atmospheric_pressure(s);
  const double qc = segment_cone_resistance(s, k);
  const double h = std::max(height_above_tip(s, k), sp(1e-5f));
  const double h_over_r = height_over_radius(h, equivalent_radius(s), sp(8.0f));
  const double distance_factor = std::pow(h_over_r, sp(-0.38f));

  // Stationary radial stress after installation.
  auto stationary = [&](double stress) {
    return sp(0.029f) * qc * std::pow(stress_level(stress, pa), sp(0.13f)) * distance_factor;
  };

  // Dilation during loading, from the bottom point's stress.
  const double modulus = icp_shear_modulus(qc, s.EFFECTIVE_STRESS(bottom), pa);
  const double od = s.OUTSIDE_DIAMETER;
  const double dilation = od > 0 ? sp(2.0f) * modulus * dilation_displacement(s) / (od * sp(0.5f)) : 0.0;

  auto at_failure = [&](double stress) {
    if (s.LOADING_TYPE != 1) return stationary(stress) + dilation;
    const double uplift = sp(0.8f) * stationary(stress) + dilation;
    return cpt_closed_ended(s) ? uplift : uplift * sp(0.9f);
  };

  const double tan_delta = sand_interface_tangent(s.POINT_FRICTION_ANGLE(k));
  f(bottom) = at_failure(s.EFFECTIVE_STRESS(bottom)) * tan_delta;
  f(top) = at_failure(s.EFFECTIVE_STRESS(top)) * tan_delta;
}

}  // namespace

void CAP_ICP(EngineState& s) { run_method_with_icp_clay(s, kIcpIndex, kIcpFlag, sand_segment); }

}  // namespace korba
