#include "soil_profile/segment_search.h"

#include <algorithm>
#include <cmath>

namespace korba {

SegmentAtDepth SegmentWalker::at(double depth) {
  if (depth < last_depth_) current_ = SegmentAtDepth{};
  last_depth_ = depth;
  const int n = std::max(s_.SEGMENT_COUNT, 1);
  while (current_.index < n) {
    const double bottom = current_.top + s_.SEGMENT_THICKNESS(current_.index);
    if (!deeper_than(depth, bottom)) break;
    current_.top = bottom;
    ++current_.index;
  }
  return current_;
}

SegmentAtDepth segment_at_depth(const EngineState& s, double depth) { return SegmentWalker(s).at(depth); }

int segment_of_row(const EngineState& s, int row) { return std::clamp(row, 1, std::max(s.SEGMENT_COUNT, 1)); }

double whole_segment_count(double length, double dz) {
  double count = std::floor(length / dz + kDepthTolerance);
  if (same_depth(length, (count + 1) * dz)) count += 1;
  return count;
}

int embedded_increment_count(const EngineState& s) {
  const double dz = s.SEGMENT_LENGTH;
  const double ratio = dz > 0 ? whole_segment_count(s.PILE_LENGTH, dz) : -1;
  // Row m+1 and the penetration entry after it must fit the per-row arrays,
  // so m may reach kMaxRows - 2 (a pile of 500 whole increments) but not pass it.
  if (!(ratio >= 0) || ratio >= kMaxRows - 1)
    refuse("THE PILE LENGTH AND THE SEGMENT LENGTH GIVE MORE OUTPUT ROWS THAN THE ANALYSIS CAN HOLD");
  return static_cast<int>(ratio);
}

PrintedRows printed_rows(const EngineState& s) {
  PrintedRows rows;
  if (s.POINT_COUNT < 1) return rows;
  // Any interval from the row count up prints the first row alone; bounding it
  // keeps the row stepping within range.
  rows.interval = std::clamp(s.PRINT_INTERVAL, 1, s.POINT_COUNT);
  rows.last_on_grid = 1 + (s.POINT_COUNT - 1) / rows.interval * rows.interval;
  rows.extra = rows.last_on_grid < s.POINT_COUNT;
  return rows;
}

double unit_friction_at_depth(const EngineState& s, SegmentWalker& segments, const HalfPointArray& friction,
                              double depth) {
  if (shallower_than(depth, s.ZERO_FRICTION_LENGTH)) return 0;
  const SegmentAtDepth seg = segments.at(depth);
  const double top_value = friction(2 * seg.index - 1);
  const double bottom_value = friction(2 * seg.index);
  const double thickness = s.SEGMENT_THICKNESS(seg.index);
  if (thickness <= 0) return top_value;
  const double fraction = std::clamp((depth - seg.top) / thickness, 0.0, 1.0);
  return top_value + (bottom_value - top_value) * fraction;
}

}  // namespace korba
