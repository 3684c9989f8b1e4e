#include "methods/cpt_clay_rules.h"

#include <cmath>

#include "soil_profile/cpt_lookup.h"
#include "methods/cpt_side_friction.h"

namespace korba {

double icp_clay_kc(double su, double su_remolded, double ysr, double h_over_r) {
  if (su <= 0 || ysr <= 0) return 0;
  // Sensitivity: intact over remolded strength; without a remolded strength
  // the clay is taken as insensitive.
  const double sensitivity = su_remolded > 0 ? su / su_remolded : 1.0;
  return (sp(2.0f) - sp(0.625f) * std::log10(sensitivity)) * std::pow(ysr, sp(0.42f)) *
         std::pow(h_over_r, sp(-0.2f));
}

double clay_yield_stress_ratio(const EngineState& s, int k) {
  // A silt layer has no yield stress ratio of its own: its blow-count column
  // holds the SPT blow count, which must not pass for an overconsolidation
  // ratio. Without one the rule gives the silt no friction.
  return s.POINT_SOIL_TYPE(k) == kSilt ? 0.0 : s.POINT_BLOW_COUNT(k);
}

void icp_clay_friction(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  if (s.UNIT_SYSTEM != kUnitsUS && s.EFFECTIVE_STRESS(bottom) < kNotGiven) s.EFFECTIVE_STRESS(bottom) = kNotGiven;

  const double pi = s.POINT_PI(k);
  if (pi < 0) s.report.line(Line().X(1).T("ERROR - NO DATA FOUND FOR PLASTIC INDEX."));
  const double tan_delta = std::tan(DELTA_ULT_BY_PI(pi) / kDegreesPerRadian);

  const double h_over_r = height_over_radius(height_above_tip(s, k), equivalent_radius(s), sp(8.0f));
  const double kc = icp_clay_kc(s.POINT_SU(k), s.POINT_SU_REMOLDED(k), clay_yield_stress_ratio(s, k), h_over_r);

  f(top) = sp(0.8f) * s.EFFECTIVE_STRESS(top) * kc * tan_delta;
  f(bottom) = sp(0.8f) * s.EFFECTIVE_STRESS(bottom) * kc * tan_delta;
}

void run_method_with_icp_clay(EngineState& s, int method_index, int method_flag, SandFrictionRule sand_segment) {
  HalfPointArray f;
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    if (is_cpt_sand(s, k)) {
      sand_segment(s, k, f);
    } else {
      icp_clay_friction(s, k, f);
    }
    s.METHOD_UNIT_FRICTION(method_index, 2 * k - 1) = f(2 * k - 1);
    s.METHOD_UNIT_FRICTION(method_index, 2 * k) = f(2 * k);
  }
  write_cpt_method_rows(s, f, method_flag);
}

}  // namespace korba
