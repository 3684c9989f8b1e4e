// API RP-2A (1994): side resistance of a driven pile.
//   sand:          f = Ko sigma'v tan(phi - 5 deg), limited by a maximum that
//                  grows with the friction angle where the layer gives none;
//   clay and silt: f = alpha Su, alpha = 0.5 psi^-0.5 (psi <= 1) or
//                  0.5 psi^-0.25 (psi > 1), psi = Su / sigma'v, alpha <= 1.
// The end bearing of the method comes from the tip chain.
#include <algorithm>
#include <cmath>

#include "soil_profile/design_charts.h"
#include "run/routines.h"
#include "soil_profile/segment_search.h"
#include "methods/side_friction_methods.h"

namespace korba {

namespace {

constexpr int kApi = 4;  // METHOD_INDEX and selection number of the method
constexpr double kForceTolerance = sp(1e-6f);

// Limiting unit skin friction of sand against the friction angle (degrees),
// read where the layer gives no maximum of its own.
inline constexpr ChartCurve<5> kApiFrictionLimitUs{
    {sp(20.f), sp(25.f), sp(30.f), sp(35.f), sp(40.f)}, {sp(1.0f), sp(1.4f), sp(1.7f), sp(2.0f), sp(2.4f)}};
inline constexpr ChartCurve<5> kApiFrictionLimitSi{
    {sp(20.f), sp(25.f), sp(30.f), sp(35.f), sp(40.f)}, {sp(47.8f), sp(67.f), sp(83.1f), sp(95.5f), sp(114.8f)}};

double api_friction_limit(double friction_angle, int unit_system) {
  return chart_curve_value(unit_system == kUnitsUS ? kApiFrictionLimitUs : kApiFrictionLimitSi, friction_angle);
}

bool is_sand(const EngineState& s, int segment) {
  const double excess = s.POINT_SOIL_TYPE(segment) - sp(1.0f);
  return s.UNIT_SYSTEM == kUnitsUS ? excess <= 0 : excess <= kDepthTolerance;
}

// Adhesion factor of the API clay rule.
double clay_alpha(double su, double effective_stress) {
  const double psi = std::max(su / effective_stress, kNotGiven);
  const double alpha = psi <= sp(1.0f) ? sp(0.5f) * std::pow(psi, sp(-0.5f)) : sp(0.5f) * std::pow(psi, sp(-0.25f));
  return std::min(alpha, sp(1.0f));
}

// Unit side friction at the top and bottom of every segment; the plug friction
// of the chain reads the method's copy, which in clay uses the remolded strength
// at the segment top.
void segment_unit_friction(EngineState& s, HalfPointArray& friction) {
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    const int top = 2 * k - 1;
    const int bottom = 2 * k;
    if (is_sand(s, k)) {
      // The pile-soil interface angle is 5 degrees below the soil's friction
      // angle; a sand with no usable angle (below 5 degrees) carries no
      // friction rather than a negative one.
      const double delta = std::max(s.POINT_FRICTION_ANGLE(k) - sp(5.0f), 0.0);
      const double tan_delta = std::tan(delta / kDegreesPerRadian);
      friction(top) = s.POINT_K0(k) * s.EFFECTIVE_STRESS(top) * tan_delta;
      friction(bottom) = s.POINT_K0(k) * s.EFFECTIVE_STRESS(bottom) * tan_delta;
      s.METHOD_UNIT_FRICTION(kApi, top) = friction(top);
      s.METHOD_UNIT_FRICTION(kApi, bottom) = friction(bottom);
    } else {
      if (s.EFFECTIVE_STRESS(bottom) < kNotGiven) s.EFFECTIVE_STRESS(bottom) = kNotGiven;
      const double alpha = clay_alpha(s.POINT_SU(k), s.EFFECTIVE_STRESS(bottom));
      friction(top) = alpha * s.POINT_SU(k);
      friction(bottom) = alpha * s.POINT_SU(k);
      s.METHOD_UNIT_FRICTION(kApi, top) = alpha * s.POINT_SU_REMOLDED(k);
      s.METHOD_UNIT_FRICTION(kApi, bottom) = alpha * s.POINT_SU(k);
    }
  }
}

// Maximum unit friction of a row. A sand row without a maximum of its own
// takes the API limit for its friction angle, written back in place.
double row_maximum(EngineState& s, int row) {
  const int k = segment_of_row(s, row);
  if (s.POINT_MAX_FRICTION(k) == NO_LIMIT_VALUE && s.POINT_SOIL_TYPE(k) == kSand)
    s.POINT_MAX_FRICTION(k) = api_friction_limit(s.POINT_FRICTION_ANGLE(k), s.UNIT_SYSTEM);
  return s.POINT_MAX_FRICTION(k);
}

}  // namespace

void CAP_API(EngineState& s) {
  const double dz = s.SEGMENT_LENGTH;
  const int m = embedded_increment_count(s);
  const double d = diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  const double perimeter = sp(3.14159f) * d;
  const bool uplift = s.LOADING_TYPE == 1;

  HalfPointArray friction;
  segment_unit_friction(s, friction);

  // The unfactored cumulative side resistance feeds the load transfer unless
  // the project asks for factored values; the table prints the factored sum.
  double unfactored_sum = 0;
  double factored_sum = 0;
  double previous_f = 0;
  double previous_max = 0;
  SegmentWalker segments(s);
  for (int r = 1; r <= m + 1; ++r) {
    const double depth = (r - 1) * dz;
    s.SEGMENT_DEPTH_PAIRS(r) = depth;
    double f = unit_friction_at_depth(s, segments, friction, depth);
    if (uplift) f *= s.TENSION_FACTOR;
    const double f_max = row_maximum(s, r);
    s.ROW_UNIT_FRICTION(r) = f;
    s.SHARED_ROW_FRICTION(r) = std::min(f, f_max);
    if (r > 1) {
      double increment = (previous_f + f) / 2 * perimeter * dz;
      const double max_increment = (previous_max + f_max) / 2 * perimeter * dz;
      if (increment - max_increment > kForceTolerance) increment = max_increment;
      unfactored_sum += increment;
      factored_sum += increment * s.POINT_LRFD_FRICTION(segment_of_row(s, r));
      s.TZ_TRANSFER_BY_METHOD(kApi, r) = s.FACTORED_FLAG == 1 ? factored_sum : unfactored_sum;
    }
    s.ROW_SIDE_RESISTANCE(r) = factored_sum;
    previous_f = f;
    previous_max = f_max;
  }
}

}  // namespace korba
