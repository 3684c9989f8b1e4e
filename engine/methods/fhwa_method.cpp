// Federal Highway Administration method ("FED. HWY."): side resistance of a
// driven pile.
//   sand (Nordlund): f = K-delta C_F sigma'v sin(delta + omega) / cos(omega),
//         with delta / phi and K-delta read from the design charts at the
//         pile's displaced volume per unit length and taper angle omega, and
//         C_F correcting K-delta for delta / phi;
//   clay and silt (Tomlinson): f = alpha Su, alpha from one of three adhesion
//         charts chosen by the soil above the clay layer, read at the ratio of
//         the pile's penetration into the layer to its diameter.
// A tapered pile loses diameter with depth, so its perimeter is taken row by row.
// The end bearing comes from the tip chain, which runs again after this routine.
#include <algorithm>
#include <cmath>

#include "soil_profile/design_charts.h"
#include "run/routines.h"
#include "methods/side_friction_methods.h"

namespace korba {

namespace {

constexpr int kFhwa = 1;  // METHOD_INDEX and selection number of the method
constexpr double kRadiansPerDegree = sp(0.01745f);
constexpr double kPi = sp(3.14159f);
constexpr double kSquareMetresPerSquareFoot = sp(0.0929f);

bool is_sand(const EngineState& s, int segment) { return s.POINT_SOIL_TYPE(segment) - sp(1.0f) <= 0; }

// Cross-section area in the length unit squared (ft2 or m2) of a diameter in
// the input's unit (in or mm).
double circle_area(const EngineState& s, double diameter) {
  const double d = diameter_in_length_units(s, diameter);
  return kPi / 4 * d * d;
}

bool is_noncircular(const EngineState& s) { return s.TIP_AREA >= sp(1e-6f); }

// Full displaced section: the circle of the outside diameter, or the given
// section area of a non-circular pile (its tip area is its gross area).
double full_section(const EngineState& s) {
  return is_noncircular(s) ? s.TIP_AREA : circle_area(s, s.OUTSIDE_DIAMETER);
}

// The steel annulus of an open pipe, or the section of a non-circular pile.
double annulus_section(const EngineState& s) {
  if (is_noncircular(s)) return s.TIP_AREA;
  return circle_area(s, s.OUTSIDE_DIAMETER) - circle_area(s, s.INSIDE_DIAMETER);
}

// The soil layer (pair of soil rows) whose soil a segment takes: as in the
// interpolation onto the segments, the deepest soil row at or above the
// segment top decides, so a layer boundary that falls inside a segment leaves
// the segment with the layer its soil type came from.
struct LayerBounds {
  int index = 0;
  double top = 0;
  double bottom = 0;
};

LayerBounds layer_of_segment(const EngineState& s, int segment) {
  const int rows = s.SOIL_ROW_COUNT - s.SOIL_ROW_COUNT % 2;
  if (rows < 2) return {0, 0, s.PILE_LENGTH};  // no soil rows: one layer over the pile
  const double x = s.POINT_TOP_DEPTH(segment);
  int row = 1;
  while (row < rows && !deeper_than(s.SOIL_ROW_DEPTH(row + 1), x)) ++row;
  const int layer = (row + 1) / 2;
  return {layer, s.SOIL_ROW_DEPTH(2 * layer - 1), s.SOIL_ROW_DEPTH(2 * layer)};
}

// Ratio of the pile's penetration into a clay layer to its mean diameter over
// that penetration (the parameter of the adhesion charts).
double penetration_ratio(const EngineState& s, const LayerBounds& layer) {
  const double end = std::min(layer.bottom, s.PILE_LENGTH);
  const double penetration = std::max(end - layer.top, 0.0);
  const double mean_diameter = (fhwa_diameter_at_depth(s, layer.top) + fhwa_diameter_at_depth(s, end)) / 2;
  return mean_diameter > 0 ? penetration / mean_diameter : 0;
}

// Adhesion chart for the first segment of a clay layer, from the segment above:
// sand above (case 1), soft clay above (case 2), otherwise (case 3). A clay at
// the top of the profile has nothing above it and takes the "otherwise" chart.
int adhesion_case_below(const EngineState& s, int segment) {
  if (segment <= 1) return 3;
  const int above = segment - 1;
  if (s.POINT_SOIL_TYPE(above) - sp(1.0f) < kNotGiven) return 1;
  const double su_ksf = s.UNIT_SYSTEM == kUnitsSI ? s.POINT_SU(above) / sp(47.88f) : s.POINT_SU(above);
  return su_ksf < sp(0.8f) ? 2 : 3;
}

}  // namespace

double fhwa_diameter_at_depth(const EngineState& s, double depth) {
  const double d = diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  if (s.TAPER_ANGLE <= 0) return d;
  const double taper = std::tan(s.TAPER_ANGLE * kRadiansPerDegree);
  return std::max(d - 2 * (s.STICKUP_LENGTH + depth) * taper, 0.0);
}

double fhwa_displaced_volume(const EngineState& s, int segment) {
  double v = annulus_section(s);
  // The tip chain's plug flag of the segment's row: a plugged pipe displaces
  // its full section, an unplugged one only its steel.
  const int flag = s.PLUG_CONTROL_FLAGS(kFhwa, segment);
  if (flag == 1) v = full_section(s);
  if (flag == 2) v = annulus_section(s);
  // An end section with no opening closes the pile: full section, tapered
  // with depth where the pile tapers.
  if (s.ENHANCED_END_LENGTH > sp(0.001f) && s.ENHANCED_END_ID < sp(1e-5f)) {
    if (s.TAPER_ANGLE > 0) {
      const double d = fhwa_diameter_at_depth(s, s.POINT_BOTTOM_DEPTH(segment));
      v = kPi / 4 * d * d;
    } else {
      v = full_section(s);
    }
  }
  if (s.PILE_TYPE_CODE == 6 && is_noncircular(s)) v = s.TIP_AREA;
  // The charts are drawn in cubic feet per foot.
  return s.UNIT_SYSTEM == kUnitsSI ? v / kSquareMetresPerSquareFoot : v;
}

double fhwa_k_delta(double friction_angle, double taper_angle, double displaced_volume) {
  const double phi = friction_angle;
  auto between = [&](double lower_phi, double lower, double upper) {
    return lower + (phi - lower_phi) * (upper - lower) / sp(5.0f);
  };
  if (phi < sp(25.0f)) return KDELTA_PHI25(taper_angle, displaced_volume);
  if (phi < sp(30.0f))
    return between(sp(25.0f), KDELTA_PHI25(taper_angle, displaced_volume), KDELTA_PHI30(taper_angle, displaced_volume));
  if (phi < sp(35.0f))
    return between(sp(30.0f), KDELTA_PHI30(taper_angle, displaced_volume), KDELTA_PHI35(taper_angle, displaced_volume));
  if (phi < sp(40.0f))
    return between(sp(35.0f), KDELTA_PHI35(taper_angle, displaced_volume), KDELTA_PHI40(taper_angle, displaced_volume));
  return KDELTA_PHI40(taper_angle, displaced_volume);
}

double fhwa_sand_unit_friction(double friction_angle, double taper_angle, double displaced_volume,
                               int pile_type_code, double effective_stress) {
  const double ratio = DELTA_RATIO_BY_PILE(displaced_volume, pile_type_code);
  const double delta = ratio * friction_angle;
  const double cf = CF_CORRECTION(ratio, friction_angle);
  const double k_delta = fhwa_k_delta(friction_angle, taper_angle, displaced_volume);
  return k_delta * cf * effective_stress * std::sin((delta + taper_angle) / kDegreesPerRadian) /
         std::cos(taper_angle / kDegreesPerRadian);
}

double fhwa_adhesion_factor(int adhesion_case, double su, double penetration_ratio, int unit_system) {
  switch (adhesion_case) {
    case 1:
      return ALPHA_CASE1(su, penetration_ratio, unit_system);
    case 2:
      return ALPHA_CASE2(su, penetration_ratio, unit_system);
    default:
      return ALPHA_CASE3(su, penetration_ratio, unit_system);
  }
}

void CAP_FHWA(EngineState& s) {
  s.METHOD_INDEX = kFhwa;
  const double omega = s.TAPER_ANGLE;

  HalfPointArray friction;  // unit side friction at the top and bottom of each segment
  int adhesion_case = 0;    // chart of the clay layer being walked through; 0 outside clay
  int clay_layer = -1;      // soil layer that chart was chosen for

  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    const int top = 2 * k - 1;
    const int bottom = 2 * k;

    if (is_sand(s, k)) {
      const double v = fhwa_displaced_volume(s, k);
      const double phi = s.POINT_FRICTION_ANGLE(k);
      friction(top) = fhwa_sand_unit_friction(phi, omega, v, s.PILE_TYPE_CODE, s.EFFECTIVE_STRESS(top));
      friction(bottom) = fhwa_sand_unit_friction(phi, omega, v, s.PILE_TYPE_CODE, s.EFFECTIVE_STRESS(bottom));
      s.METHOD_UNIT_FRICTION(kFhwa, top) = friction(top);
      s.METHOD_UNIT_FRICTION(kFhwa, bottom) = friction(bottom);
      adhesion_case = 0;
      clay_layer = -1;
      continue;
    }

    // Clay or silt: the adhesion chart is chosen once per layer, at its first segment.
    const LayerBounds layer = layer_of_segment(s, k);
    if (adhesion_case == 0 || layer.index != clay_layer) {
      adhesion_case = adhesion_case_below(s, k);
      clay_layer = layer.index;
    }
    // A layer's own adhesion choice (1, 2 or 3) overrides the program's.
    // A choice outside the three charts leaves the program's choice in force.
    int chart = adhesion_case;
    const double option = s.POINT_ADHESION_OPTION(k);
    if (option >= 1 && option < 4) chart = static_cast<int>(option);

    const double su = s.POINT_SU(k);
    const double alpha = fhwa_adhesion_factor(chart, su, penetration_ratio(s, layer), s.UNIT_SYSTEM);
    friction(top) = alpha * su;
    friction(bottom) = alpha * su;
    // The plug friction inside an open pile works against the remolded clay.
    s.METHOD_UNIT_FRICTION(kFhwa, top) = alpha * s.POINT_SU_REMOLDED(k);
    s.METHOD_UNIT_FRICTION(kFhwa, bottom) = alpha * su;
  }

  const double head_diameter = diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  const double dz = s.SEGMENT_LENGTH;
  auto perimeter_of_row = [&](int row) {
    if (omega > 0) return kPi * fhwa_diameter_at_depth(s, (row - 1) * dz);
    return kPi * head_diameter;
  };
  accumulate_side_friction_rows(s, friction, perimeter_of_row, s.FHWA_ROW_FRICTION, s.FHWA_SIDE_RESISTANCE, kFhwa);
}

}  // namespace korba
