// The user-specified ("general") method: the unit skin friction and unit end
// bearing the engineer typed for each layer, integrated along the pile.
#include "run/routines.h"
#include "soil_profile/segment_search.h"
#include "methods/side_friction_methods.h"

namespace korba {

// Cumulative side resistance and tip resistance at every output row.
// The side resistance gained over one increment of penetration is the
// perimeter times the user's unit friction of the segment the increment lies
// in, reduced by that same segment's side-friction factor; the tip at a row
// is the full tip area times the unit end bearing of the segment just above
// the row's penetration. Values are not scaled by the tension factor.
void CAP_GENERAL(EngineState& s) {
  const double dz = s.SEGMENT_LENGTH;
  const int m = embedded_increment_count(s);
  const double d = diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  const double perimeter = sp(3.14159f) * d;
  const double tip_area = s.TIP_AREA > sp(1e-4f) ? s.TIP_AREA : sp(0.7853975f) * d * d;

  s.SIDE_RESISTANCE_GENERAL(1) = 0;
  s.TIP_RESISTANCE_GENERAL(1) = tip_area * s.POINT_USER_BEARING(1);
  s.SEGMENT_DEPTH_PAIRS(1) = 0;
  s.SEGMENT_DEPTH_PAIRS(2) = dz;

  SegmentWalker segments(s);
  for (int k = 1; k <= m; ++k) {
    const double depth = k * dz;
    const int i = segments.at(depth).index;
    const double increment = perimeter * s.POINT_USER_FRICTION(i) * dz * s.POINT_LRFD_FRICTION(i);
    s.SIDE_RESISTANCE_GENERAL(k + 1) = s.SIDE_RESISTANCE_GENERAL(k) + increment;
    s.TIP_RESISTANCE_GENERAL(k + 1) = tip_area * s.POINT_USER_BEARING(i);
    s.SEGMENT_DEPTH_PAIRS(k + 2) = (k + 1) * dz;
  }
}

}  // namespace korba
