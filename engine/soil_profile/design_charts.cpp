/*
 * Reads the design-chart tables for the capacity methods. Each named look-up binds one table to
 * the engine's arguments and ends in chart_curve_value, directly or through the family template,
 * which blends two curves. Nothing is stored between calls, so they may come in any order.
 * Out-of-range arguments are clamped, except a pile type code, which is refused.
 */
#include "soil_profile/design_charts.h"

#include <string>

#include "run/engine_errors.h"

namespace korba {

// Needs at least one point and a ys as long as xs. The first point at or beyond x closes the
// segment: Nq from kNqChartUsace at 33 degrees gives 56 - (36 - 33) * (56 - 30) / 4 = 36.5.
double chart_curve_value(std::span<const double> xs, std::span<const double> ys, double x) {
  const std::size_t n = xs.size();
  if (x <= xs[0]) return ys[0];
  if (x > xs[n - 1]) return ys[n - 1];
  for (std::size_t k = 1; k < n; ++k) {
    if (x <= xs[k]) return ys[k] - (xs[k] - x) * (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]);
  }
  // Only an argument that compares with nothing (not a number) gets here.
  return ys[n - 1];
}

double NQ_TABLE_A(double friction_angle) { return chart_curve_value(kNqChartUsace, friction_angle); }
double NQ_TABLE_B(double friction_angle) { return chart_curve_value(kNqChartFhwa, friction_angle); }
double NQ_TABLE_C(double friction_angle) {
  return chart_curve_value(kEndBearingLimitChartFhwa, friction_angle);
}

double KDELTA_PHI25(double taper_angle, double displaced_volume) {
  return chart_family_value(kKDeltaPhi25Chart, taper_angle, displaced_volume);
}
double KDELTA_PHI30(double taper_angle, double displaced_volume) {
  return chart_family_value(kKDeltaPhi30Chart, taper_angle, displaced_volume);
}
double KDELTA_PHI35(double taper_angle, double displaced_volume) {
  return chart_family_value(kKDeltaPhi35Chart, taper_angle, displaced_volume);
}
double KDELTA_PHI40(double taper_angle, double displaced_volume) {
  return chart_family_value(kKDeltaPhi40Chart, taper_angle, displaced_volume);
}

double ALPHA_T_FACTOR(double friction_angle, double length_to_diameter) {
  return chart_family_value(kAlphaTChart, friction_angle, length_to_diameter);
}

// The friction angle is the abscissa and the ratio selects the curves, so the arguments swap
// places in the call.
double CF_CORRECTION(double delta_ratio, double friction_angle) {
  return chart_family_value(kCfCorrectionChart, friction_angle, delta_ratio);
}

double DELTA_RATIO_BY_PILE(double displaced_volume, int pile_type_code) {
  if (pile_type_code < 1 || pile_type_code > kPileTypeCount) {
    refuse("PILE TYPE CODE " + std::to_string(pile_type_code) +
           " HAS NO CURVE OF INTERFACE TO SOIL FRICTION ANGLE RATIO (VALID CODES ARE 1 TO 7)");
  }
  // The range check must come first, as code 0 would wrap to a huge index here.
  const auto c = static_cast<std::size_t>(pile_type_code - 1);
  return chart_curve_value(std::span<const double>(kDeltaRatioByPileChart.x),
                           std::span<const double>(kDeltaRatioByPileChart.y[c]), displaced_volume);
}

namespace {

// The adhesion charts are drawn over shear strength in ksf.
double shear_strength_ksf(double shear_strength, int unit_system) {
  // Only the strength is converted, since alpha has no unit: 95.76 kPa reads the charts at about 2
  // ksf.
  return unit_system == kUnitsSI ? shear_strength / sp(47.88f) : shear_strength;
}

}  // namespace

double ALPHA_CASE1(double shear_strength, double penetration_ratio, int unit_system) {
  return chart_family_value(kAlphaCase1Chart, shear_strength_ksf(shear_strength, unit_system),
                            penetration_ratio);
}
double ALPHA_CASE2(double shear_strength, double penetration_ratio, int unit_system) {
  return chart_family_value(kAlphaCase2Chart, shear_strength_ksf(shear_strength, unit_system),
                            penetration_ratio);
}
double ALPHA_CASE3(double shear_strength, double penetration_ratio, int unit_system) {
  return chart_family_value(kAlphaCase3Chart, shear_strength_ksf(shear_strength, unit_system),
                            penetration_ratio);
}

// The SI table holds its own rounded limits, 1900 kPa beside 40 ksf at 20 degrees, so changing one
// table means changing the other.
double API_BEARING_LIMIT(double friction_angle, int unit_system) {
  return chart_curve_value(unit_system == kUnitsSI ? kApiBearingLimitSi : kApiBearingLimitUs,
                           friction_angle);
}

}  // namespace korba
