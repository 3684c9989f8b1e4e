#include "methods/cpt_side_friction.h"

#include <algorithm>
#include <cmath>

#include "soil_profile/cpt_lookup.h"
#include "soil_profile/segment_search.h"

namespace korba {

namespace {

bool us_units(const EngineState& s) { return s.UNIT_SYSTEM == kUnitsUS; }

// Feet to inches, or metres to millimetres: heights above the tip are
// compared with the diameters.
double length_to_diameter_unit(const EngineState& s) { return us_units(s) ? sp(12.0f) : sp(1000.0f); }

}  // namespace

double cpt_atmospheric_pressure(const EngineState& s) { return us_units(s) ? sp(2.08855f) : sp(100.0f); }

bool is_cpt_sand(const EngineState& s, int k) { return s.POINT_SOIL_TYPE(k) - kSand <= sp(1e-6f); }

double segment_cone_resistance(EngineState& s, int k) {
  // The side-friction correlations convert blow counts with their own
  // atmospheric pressure; soil-row Qc and the CPT profile are read as the
  // end-bearing chain reads them.
  if (s.POINT_QC(k) < sp(1e-5f) && s.CPT_COUNT <= 0) {
    return s.POINT_BLOW_COUNT(k) * cpt_atmospheric_pressure(s) * sp(2.8f);
  }
  return SEGMENT_CONE_RESISTANCE(s, k);
}

double stress_level(double stress, double pa) { return stress / pa; }

double height_above_tip(const EngineState& s, int k) {
  return (s.PILE_LENGTH - s.POINT_TOP_DEPTH(k)) * length_to_diameter_unit(s);
}

double cpt_end_inside_diameter(const EngineState& s) {
  return s.CLOSED_END_FLAG == 1 ? 0.0 : std::max(s.ENHANCED_END_ID, 0.0);
}

double equivalent_radius(const EngineState& s) {
  const double od = s.OUTSIDE_DIAMETER;
  const double ide = cpt_end_inside_diameter(s);
  return std::sqrt(std::max(sp(0.25f) * (od * od - ide * ide), 0.0));
}

double height_over_radius(double h, double radius, double floor) {
  if (radius <= 0) return floor;
  const double ratio = h / radius;
  return ratio <= floor ? floor : ratio;
}

bool cpt_closed_ended(const EngineState& s) { return cpt_end_inside_diameter(s) <= sp(1e-5f); }

double sand_interface_tangent(double friction_angle_degrees) {
  const double delta = std::max(friction_angle_degrees - sp(5.0f), 0.0);
  return std::tan(delta / kDegreesPerRadian);
}

double dilation_displacement(const EngineState& s) { return us_units(s) ? sp(0.000787402f) : sp(0.02f); }

void write_cpt_method_rows(EngineState& s, const HalfPointArray& f, int method_flag) {
  const double dz = s.SEGMENT_LENGTH;
  const int rows = embedded_increment_count(s) + 1;
  const double perimeter =
      sp(3.14159f) * s.OUTSIDE_DIAMETER / (us_units(s) ? sp(12.0f) : sp(1000.0f));

  double side = 0;          // cumulative side resistance
  double reduced_side = 0;  // the same with every increment times its LRFD factor
  double previous = 0;
  SegmentWalker segments(s);
  for (int i = 1; i <= rows; ++i) {
    const double z = (i - 1) * dz;
    s.SEGMENT_DEPTH_PAIRS(i) = z;
    const double unit_friction = unit_friction_at_depth(s, segments, f, z);
    if (i > 1) {
      // Trapezoid over the increment between the two rows.
      const double increment = (previous + unit_friction) * sp(0.5f) * perimeter * dz;
      side += increment;
      reduced_side += increment * s.POINT_LRFD_FRICTION(segment_of_row(s, i));
    }
    s.SHARED_ROW_FRICTION(i) = unit_friction;
    s.ROW_SIDE_RESISTANCE(i) = reduced_side;
    s.TZ_TRANSFER_BY_METHOD(method_flag, i) = s.FACTORED_FLAG == 1 ? reduced_side : side;
    previous = unit_friction;
  }
}

}  // namespace korba
