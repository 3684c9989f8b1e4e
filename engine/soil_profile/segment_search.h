// Walking down the pile segment by segment: which segment holds a given
// penetration, and how many output rows the embedded length gives. The side
// friction methods read their unit friction at every output row from the
// segment that holds the row's penetration.
#pragma once

#include "run/engine_state.h"

namespace korba {

// Segment holding a penetration depth, found by adding segment thicknesses
// from the top: the first segment whose bottom lies at or below the depth
// (within the depth tolerance). A depth below the deepest segment reads the
// deepest segment.
struct SegmentAtDepth {
  int index = 1;     // 1..SEGMENT_COUNT
  double top = 0;    // depth of its top (sum of the thicknesses above it)
};
SegmentAtDepth segment_at_depth(const EngineState& s, double depth);

// The same search for penetrations taken from the top down, as the output
// rows are: it carries on from the segment of the previous depth instead of
// starting again at the pile head (a shallower depth starts again).
class SegmentWalker {
 public:
  explicit SegmentWalker(const EngineState& s) : s_(s) {}
  SegmentAtDepth at(double depth);

 private:
  const EngineState& s_;
  SegmentAtDepth current_;
  double last_depth_ = 0;
};

// Unit friction at a penetration from a method's half-segment point values
// (2k-1 top, 2k bottom of segment k): the straight line between the top and
// bottom values of the segment holding the depth. Above the zero-friction
// length the pile takes no friction.
double unit_friction_at_depth(const EngineState& s, SegmentWalker& segments, const HalfPointArray& friction,
                              double depth);

// Segment whose values a per-row quantity reads: the segment of the same
// number, or the deepest segment for the last output row.
int segment_of_row(const EngineState& s, int row);

// The number of whole segments of length dz in a length; a length that ties
// with a whole number of segments (same_depth) holds that number.
double whole_segment_count(double length, double dz);

// m = the whole segments in the embedded length: the output rows run 1..m+1.
// Refuses a pile that the segment length cannot divide into the data model.
int embedded_increment_count(const EngineState& s);

// Number of output rows of the embedded pile: one at the head, one per increment.
inline int output_row_count(const EngineState& s) { return embedded_increment_count(s) + 1; }

// Output rows on the print grid: 1, 1+I, 1+2I, ... up to the last output row.
// The last output row itself is the off-grid extra row when the grid misses it.
struct PrintedRows {
  int interval = 1;
  int last_on_grid = 0;  // 0: no output rows
  bool extra = false;    // row POINT_COUNT follows off the grid
  int count() const { return (last_on_grid >= 1 ? (last_on_grid - 1) / interval + 1 : 0) + (extra ? 1 : 0); }
};
PrintedRows printed_rows(const EngineState& s);

}  // namespace korba
