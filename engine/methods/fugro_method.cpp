// Fugro 2004 method: sand unit side friction from the cone resistance, the
// stress level and the height above the tip over the equivalent radius, with
// separate rules for compression and uplift; clay by the ICP clay rule.
#include <algorithm>
#include <cmath>

#include "methods/cpt_clay_rules.h"
#include "methods/cpt_side_friction.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr int kFugroIndex = 7;  // METHOD_INDEX
constexpr int kFugroFlag = 8;   // METHOD_FLAGS

void sand_segment(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  const double pa = cpt_atmospheric_pressure(s);
  const double qc = segment_cone_resistance(s, k);
  // R* = OD/2 sqrt(Ar), Ar = 1 - (IDe/OD)^2: the same as the ICP equivalent radius.
  const double radius = equivalent_radius(s);
  const double h = std::max(height_above_tip(s, k), sp(1e-5f));

  auto friction = [&](double stress) -> double {
    if (radius <= 0) return 0;
    const double r = h / radius;
    if (s.LOADING_TYPE == 1) {
      return sp(0.045f) * qc * std::pow(stress_level(stress, pa), sp(0.15f)) *
             std::pow(std::max(r, sp(4.0f)), sp(-0.85f));
    }
    const double tau = sp(0.08f) * qc * std::pow(stress_level(stress, pa), sp(0.05f)) * std::pow(r, sp(-0.9f));
    // Within four radii of the tip the friction falls off towards the tip.
    return r > sp(4.0f) ? tau : tau * (h * sp(0.25f) / radius);
  };

  f(bottom) = friction(s.EFFECTIVE_STRESS(bottom));
  f(top) = friction(s.EFFECTIVE_STRESS(top));
}

}  // namespace

void CAP_FUGRO(EngineState& s) { run_method_with_icp_clay(s, kFugroIndex, kFugroFlag, sand_segment); }

}  // namespace korba
