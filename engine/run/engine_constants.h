// Numeric conventions of the engine.
#pragma once

#include <algorithm>
#include <cmath>

namespace korba {

// Every literal constant of the engine's formulas is a single-precision value
// widened to double: sp(3.1416f) is 3.1415998935699463, as the published
// results of the program were computed with. Write constants as sp(x.f).
constexpr double sp(float v) { return static_cast<double>(v); }

// Degrees per radian, as the formulas convert friction and taper angles.
constexpr double kDegreesPerRadian = sp(57.2958f);

// A soil or pile value below this counts as "not given".
constexpr double kNotGiven = sp(1e-10f);
// Depth comparisons use this tolerance.
constexpr double kDepthTolerance = sp(1e-6f);
// A maximum unit friction or bearing of 0 means "no limit" and is replaced by this.
constexpr double NO_LIMIT_VALUE = sp(9999999.0f);
// Preset of the water table depth: no water table in the profile.
constexpr double kNoWaterTable = sp(99999.0f);

// Depths that tie. The project file keeps the depths of its soil table to
// eight significant digits and its scalars (lengths, the segment length) to
// ten, so a layer boundary typed on a segment boundary in one unit system
// misses it after a change of units: 34.8 m is written 114.17323 ft, while
// 174 segments of 0.656167979 ft end at 114.1732283 ft. Each rounding moves a
// depth by up to half a unit in its eighth digit, so two depths that were one
// may come out a unit apart; half a unit more covers the sums along the pile.
// Two depths count as one when they are no further apart than that, or than
// the absolute depth tolerance, whichever is larger (the latter for depths
// below 10, where it is the larger). Depths the file tells apart by two units
// in the eighth digit or more stay apart.
//
// The width of a tie is looked up by decade: the rule below, with its power
// of ten and logarithm, sits in the innermost loops of the engine (soil-row
// and segment searches, the sums along the pile, the t-z rows), and working
// it out at each comparison doubled the time of a run.
inline double depth_tie_by_rule(double larger) {
  if (!(larger >= 10.0) || !std::isfinite(larger)) return kDepthTolerance;
  const double eighth_digit = std::pow(10.0, std::floor(std::log10(larger)) - 7.0);
  return std::max(kDepthTolerance, sp(1.5f) * eighth_digit);
}

// The decades from 10 to 1E+10, each with the width of its ties. A decade
// starts at the smallest depth whose logarithm the rule floors to it, found
// with the same logarithm, so that a depth a hair below a power of ten falls
// in the decade the rule puts it in.
struct DepthTieDecades {
  static constexpr int kCount = 9;
  double start[kCount + 1];  // start[0] = 10, start[kCount] = 1E+10
  double width[kCount];

  DepthTieDecades() {
    start[0] = 10.0;
    for (int k = 1; k <= kCount; ++k) {
      const double power = static_cast<double>(k + 1);
      double x = std::pow(10.0, power);
      while (std::floor(std::log10(x)) >= power) x = std::nextafter(x, 0.0);
      while (std::floor(std::log10(x)) < power) x = std::nextafter(x, HUGE_VAL);
      start[k] = x;
    }
    for (int k = 0; k < kCount; ++k) width[k] = depth_tie_by_rule(start[k]);
  }
};

inline const DepthTieDecades& depth_tie_decades() {
  static const DepthTieDecades decades;
  return decades;
}

inline double depth_tie(double a, double b) {
  const double larger = std::max(std::fabs(a), std::fabs(b));
  if (!(larger >= 10.0)) return kDepthTolerance;
  const DepthTieDecades& d = depth_tie_decades();
  for (int k = 1; k <= DepthTieDecades::kCount; ++k)
    if (larger < d.start[k]) return d.width[k - 1];
  return depth_tie_by_rule(larger);
}
// Most comparisons are of depths that are plainly one (no further apart than
// the absolute tolerance, which no tie is narrower than) or plainly two
// (further apart than 1.6E-07 of the larger depth, which no tie is wider
// than, 1.5 units of its eighth digit being at most 1.5E-07 of it); only the
// rest needs the width of the tie.
inline double plainly_apart(double larger) { return sp(1.6e-7f) * larger; }

// a and b are the same depth.
inline bool same_depth(double a, double b) {
  const double gap = std::fabs(a - b);
  if (gap <= kDepthTolerance) return true;
  if (gap > plainly_apart(std::max(std::fabs(a), std::fabs(b)))) return false;
  return gap <= depth_tie(a, b);
}
// a lies below b by more than a tie.
inline bool deeper_than(double a, double b) {
  const double below = a - b;
  if (below <= kDepthTolerance) return false;
  if (below > plainly_apart(std::max(std::fabs(a), std::fabs(b)))) return true;
  return below > depth_tie(a, b);
}
// a lies above b by more than a tie.
inline bool shallower_than(double a, double b) { return deeper_than(b, a); }
// a lies above b or ties with it; false when either is not a number.
inline bool at_or_above(double a, double b) {
  const double below = a - b;
  if (below <= kDepthTolerance) return true;
  if (below > plainly_apart(std::max(std::fabs(a), std::fabs(b)))) return false;
  return below <= depth_tie(a, b);
}

// Limits of the data model.
constexpr int kMaxSoilRows = 80;
constexpr int kMaxSegments = 500;
constexpr int kMaxHalfPoints = 2 * kMaxSegments;
// Output rows: POINT_COUNT can reach SEGMENT_COUNT + 1 and the per-row
// arrays are written up to POINT_COUNT + 1.
constexpr int kMaxRows = kMaxSegments + 2;
constexpr int kMaxCptPoints = 1000;
constexpr int kMaxTzDepths = 100;
constexpr int kMaxAreaRows = 100;
constexpr int kMethodCount = 9;

// Unit systems.
constexpr int kUnitsUS = 1;
constexpr int kUnitsSI = 2;

// Soil types.
constexpr double kSand = 1.0;
constexpr double kClay = 2.0;
constexpr double kSilt = 3.0;

}  // namespace korba
