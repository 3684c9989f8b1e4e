// US Army Corps of Engineers method ("ARMY CORPS"): side resistance of a
// driven pile.
//   sand: f = K sigma'v,lim tan(delta), delta a fraction of phi by pile type,
//         K the layer's value or 1.25 (compression) / 0.6 (uplift);
//   clay: f = alpha Su, alpha falling from 1 to 0.5 as the clay stiffens;
//   silt: both rules, the frictions added.
// The sand rule uses the stress held at the critical depth; with critical-depth
// option 1 the method places that depth itself, where the effective stress
// first exceeds 3.5 ksf (168 kPa). The end bearing comes from the tip chain.
#include <algorithm>
#include <cmath>

#include "run/routines.h"
#include "methods/side_friction_methods.h"

namespace korba {

namespace {

constexpr int kUsace = 2;  // METHOD_INDEX and selection number of the method
constexpr int kApiFlag = 4;

bool is_sand(const EngineState& s, int segment) {
  const double excess = s.POINT_SOIL_TYPE(segment) - sp(1.0f);
  return s.UNIT_SYSTEM == kUnitsUS ? excess <= 0 : excess <= kDepthTolerance;
}

// Silt (type 3) carries both the sand and the clay friction.
bool is_silt(const EngineState& s, int segment) { return s.POINT_SOIL_TYPE(segment) > kClay + sp(0.5f); }

// Effective stress beyond which option 1 holds the stress constant.
double critical_stress(const EngineState& s) { return s.UNIT_SYSTEM == kUnitsSI ? sp(168.0f) : sp(3.5f); }

}  // namespace

double usace_interface_angle(double friction_angle, int pile_type_code) {
  switch (pile_type_code) {
    case 1:  // steel pipe or non-tapered monotube
    case 4:  // step-taper
    case 5:  // uniform taper
    case 7:  // tapered monotube
      return sp(0.75f) * friction_angle;
    case 2:  // timber
      return sp(0.9f) * friction_angle;
    case 3:  // precast concrete
      return sp(0.95f) * friction_angle;
    case 6:  // H-pile: the mean of the steel and the soil-on-soil angles
      return sp(0.875f) * friction_angle;
    default:  // a sand too loose for a 5 degree reduction carries no friction, never a negative one
      return std::max(friction_angle - sp(5.0f), 0.0);
  }
}

double usace_earth_pressure(double k0, bool api_selected, bool uplift) {
  // With the API method selected the K column holds the API input Ko, which is
  // not the coefficient this method was calibrated with.
  if (api_selected || k0 < kNotGiven) return uplift ? sp(0.6f) : sp(1.25f);
  return k0;
}

double usace_clay_alpha(double su, int unit_system) {
  if (unit_system == kUnitsSI) {
    if (su <= sp(24.0f)) return sp(1.0f);
    if (su <= sp(72.0f)) return sp(1.0f) - sp(0.5f) * (su - sp(24.0f)) / sp(48.0f);
    return sp(0.5f);
  }
  if (su <= sp(0.5f)) return sp(1.0f);
  if (su <= sp(1.5f)) return sp(1.0f) - sp(0.5f) * (su - sp(0.5f));
  return sp(0.5f);
}

void CAP_USACE(EngineState& s) {
  const bool option_one = s.CRITICAL_DEPTH_OPTION == 1;
  if (option_one) s.CRITICAL_DEPTH = 0;
  const double perimeter = sp(3.14159f) * diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  const bool uplift = s.LOADING_TYPE == 1;
  const bool api_selected = s.METHOD_FLAGS(kApiFlag) == 1;

  HalfPointArray friction;  // unit side friction at the top and bottom of each segment
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    const int top = 2 * k - 1;
    const int bottom = 2 * k;
    double top_value = 0;
    double bottom_value = 0;
    const bool sand = is_sand(s, k);
    const bool silt = !sand && is_silt(s, k);

    if (sand || silt) {
      const double delta = usace_interface_angle(s.POINT_FRICTION_ANGLE(k), s.PILE_TYPE_CODE);
      const double k_lateral = usace_earth_pressure(s.POINT_K0(k), api_selected, uplift);
      const double tan_delta = std::tan(delta / kDegreesPerRadian);
      top_value = k_lateral * s.LIMITED_STRESS(top) * tan_delta;
      bottom_value = k_lateral * s.LIMITED_STRESS(bottom) * tan_delta;
      if (option_one && s.CRITICAL_DEPTH < sp(1e-5f) && s.EFFECTIVE_STRESS(bottom) > critical_stress(s))
        s.CRITICAL_DEPTH = s.POINT_BOTTOM_DEPTH(k);
    }

    double remolded_top = top_value;
    if (!sand) {
      const double alpha = usace_clay_alpha(s.POINT_SU(k), s.UNIT_SYSTEM);
      top_value += alpha * s.POINT_SU(k);
      bottom_value += alpha * s.POINT_SU(k);
      // The plug friction inside an open pile works against the remolded clay.
      remolded_top = alpha * s.POINT_SU_REMOLDED(k);
    }

    friction(top) = top_value;
    friction(bottom) = bottom_value;
    s.METHOD_UNIT_FRICTION(kUsace, top) = remolded_top;
    s.METHOD_UNIT_FRICTION(kUsace, bottom) = bottom_value;
  }

  accumulate_side_friction_rows(
      s, friction, [perimeter](int) { return perimeter; }, s.ROW_UNIT_FRICTION, s.ROW_SIDE_RESISTANCE, kUsace);
}

}  // namespace korba
