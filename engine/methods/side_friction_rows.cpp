// Row accumulation of side resistance shared by the FHWA and USACE methods.
#include <algorithm>

#include "soil_profile/segment_search.h"
#include "methods/side_friction_methods.h"

namespace korba {

namespace {

constexpr double kIncrementTolerance = sp(1e-6f);

}  // namespace

double diameter_in_length_units(const EngineState& s, double diameter) {
  return s.UNIT_SYSTEM == kUnitsSI ? diameter / sp(1000.0f) : diameter / sp(12.0f);
}

void accumulate_side_friction_rows(EngineState& s, const HalfPointArray& segment_friction,
                                   const std::function<double(int row)>& perimeter_of_row,
                                   RowArray& row_friction, RowArray& side_resistance, int tz_column) {
  const int m = embedded_increment_count(s);
  const double dz = s.SEGMENT_LENGTH;
  const bool uplift = s.LOADING_TYPE == 1;

  // Unit friction at every row; none is carried within the zero-friction length.
  SegmentWalker walker(s);
  for (int r = 1; r <= m + 1; ++r) {
    const double depth = (r - 1) * dz;
    s.SEGMENT_DEPTH_PAIRS(r) = depth;
    double f = 0;
    f = unit_friction_at_depth(s, walker, segment_friction, depth);
    // The tension factor reduces the friction of every row alike, the head row included.
    if (uplift) f *= s.TENSION_FACTOR;
    row_friction(r) = f;
  }

  auto max_friction = [&](int r) { return s.POINT_MAX_FRICTION(segment_of_row(s, r)); };

  // The head row adds nothing, but its printed friction respects the row maximum.
  row_friction(1) = std::min(row_friction(1), max_friction(1));
  side_resistance(1) = 0;
  s.TZ_TRANSFER_BY_METHOD(tz_column, 1) = 0;

  double unfactored = 0;
  double factored = 0;
  for (int r = 2; r <= m + 1; ++r) {
    const double perimeter = perimeter_of_row(r);
    double increment = (row_friction(r - 1) + row_friction(r)) / 2 * perimeter * dz;
    const double max_increment = (max_friction(r - 1) + max_friction(r)) / 2 * perimeter * dz;
    // The cap on the friction applies after the increment is formed, so the
    // printed value and the next increment use it; the increment has its own cap.
    if (row_friction(r) > max_friction(r)) row_friction(r) = max_friction(r);
    if (increment > max_increment + kIncrementTolerance) increment = max_increment;

    unfactored += increment;
    factored += increment * s.POINT_LRFD_FRICTION(segment_of_row(s, r));
    s.TZ_TRANSFER_BY_METHOD(tz_column, r) = s.FACTORED_FLAG == 1 ? factored : unfactored;
    // The table prints the resistance weighted by the LRFD side factors.
    side_resistance(r) = factored;
  }
}

}  // namespace korba
