// Lambda method ("LAMBDA 2"): side resistance from the soil averaged over the
// whole embedded length L rather than summed from local unit frictions:
//   Q = lambda (sigma'm + 2 s_m) P L,
// with sigma'm the mean effective stress over L, s_m the mean strength (the
// undrained shear strength of clay and silt, K sigma'v tan(phi) of sand) and
// lambda falling with the stiffness of the soil relative to the pile,
//   PI = pi D L^2 s_m / (E A d), d the pile-head movement the curves assume.
// The unit friction printed per row is the growth of Q over the row.
#include <algorithm>
#include <cmath>
#include <limits>

#include "run/routines.h"
#include "soil_profile/segment_search.h"
#include "methods/side_friction_methods.h"

namespace korba {

namespace {

constexpr int kLambda = 3;  // METHOD_INDEX and selection number of the method
constexpr double kPi = sp(3.14159f);
constexpr double kSmallFriction = sp(1e-7f);

// The averaged soil values over the embedded length at one penetration.
struct SoilAverages {
  double mean_stress = 0;
  double mean_strength = 0;
};

// Per-segment strength of the method: sand friction K sigma'v tan(phi) at the
// segment's mean stress, clay and silt shear strength. Segments inside the
// zero-friction length carry none.
void segment_strengths(EngineState& s, SegmentArray& strength) {
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    if (s.POINT_K0(k) == 0) s.POINT_K0(k) = sp(1.0f);
    if (s.POINT_SOIL_TYPE(k) - sp(1.0f) <= kDepthTolerance) {
      const double mean_stress = (s.EFFECTIVE_STRESS(2 * k - 1) + s.EFFECTIVE_STRESS(2 * k)) / 2;
      strength(k) = s.POINT_K0(k) * mean_stress * std::tan(s.POINT_FRICTION_ANGLE(k) / kDegreesPerRadian);
    } else {
      strength(k) = s.POINT_SU(k);
    }
  }
  // Every segment down to the zero-friction length loses its strength; the
  // segment that straddles that depth keeps it.
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    if (deeper_than(s.POINT_BOTTOM_DEPTH(k), s.ZERO_FRICTION_LENGTH)) break;
    strength(k) = 0;
  }
}

// Mean effective stress and mean strength over the length 0..depth, walking
// down the segments with the running sums of stress x thickness and strength x
// thickness over the segments passed.
class SoilAverager {
 public:
  SoilAverager(const EngineState& s, const SegmentArray& strength) : s_(s), strength_(strength), walker_(s) {}

  SoilAverages to_depth(double depth) {
    const SegmentAtDepth seg = walker_.at(depth);
    const int i = seg.index;
    while (summed_ + 1 < i) {
      ++summed_;
      const double thickness = s_.SEGMENT_THICKNESS(summed_);
      stress_sum_ += (s_.EFFECTIVE_STRESS(2 * summed_ - 1) + s_.EFFECTIVE_STRESS(2 * summed_)) / 2 * thickness;
      strength_sum_ += strength_(summed_) * thickness;
    }
    const double top_stress = s_.EFFECTIVE_STRESS(2 * i - 1);
    const double thickness = s_.SEGMENT_THICKNESS(i);
    const double into = std::max(depth - seg.top, 0.0);
    const double stress_at_depth =
        thickness > 0 ? top_stress + (s_.EFFECTIVE_STRESS(2 * i) - top_stress) * into / thickness : top_stress;
    if (depth <= 0) return {stress_at_depth, strength_(1)};
    const double stress_sum = stress_sum_ + (top_stress + stress_at_depth) / 2 * into;
    const double strength_sum = strength_sum_ + strength_(i) * into;
    return {stress_sum / depth, strength_sum / depth};
  }

 private:
  const EngineState& s_;
  const SegmentArray& strength_;
  SegmentWalker walker_;
  int summed_ = 0;  // segments whose whole thickness is in the running sums
  double stress_sum_ = 0;
  double strength_sum_ = 0;
};

// Unit friction of a row from the growth of the side resistance over it,
// limited by the row's maximum; a row that adds (almost) nothing repeats the
// friction the row above carries, as limited there, never more.
void derive_row_friction(const EngineState& s, int rows, double perimeter, const RowArray& resistance,
                         RowArray& friction) {
  friction(1) = 0;
  for (int r = 2; r <= rows; ++r) {
    double f = perimeter > 0 ? (resistance(r) - resistance(r - 1)) / perimeter / s.SEGMENT_LENGTH : 0;
    if (f < kSmallFriction) f = friction(r - 1);
    friction(r) = std::min(f, s.POINT_MAX_FRICTION(segment_of_row(s, r)));
  }
}

}  // namespace

double lambda_coefficient(double stiffness_ratio, double mean_strength, double mean_stress) {
  // No strength (or a negative one from impossible input, whose logarithm has
  // no value) mobilises no friction.
  if (!(stiffness_ratio > 0)) return 0;
  // Strength against stress selects the line; with no stress yet (a
  // weightless soil) the strength dominates.
  const bool strength_line = mean_stress > 0 ? mean_strength / mean_stress >= sp(0.4f) : true;
  const double lambda = strength_line ? sp(0.232f) - sp(0.032f) * std::log(stiffness_ratio)
                                      : sp(0.178f) - sp(0.016f) * std::log(stiffness_ratio);
  return std::max(lambda, sp(0.14f));
}

double lambda_axial_stiffness(const EngineState& s) {
  const bool si = s.UNIT_SYSTEM == kUnitsSI;
  // The stiffness of the shaft: the pipe's own wall, not the thicker end
  // section at the tip (whose bore may be 0), which would make the pile look
  // many times stiffer and lambda, and the capacity, too high.
  double area = kPi / 4 * (s.OUTSIDE_DIAMETER * s.OUTSIDE_DIAMETER - s.INSIDE_DIAMETER * s.INSIDE_DIAMETER);
  // A non-circular pile's tip area is held in ft2 or m2; the ratio wants the
  // input's square inches or square millimetres.
  if (s.TIP_AREA > sp(1e-4f)) area = s.TIP_AREA * (si ? sp(1000000.0f) : sp(144.0f));
  return s.ELASTIC_MODULUS * area * (si ? sp(2.54f) : sp(0.1f));
}

void CAP_LAMBDA2(EngineState& s) {
  SegmentArray strength;
  segment_strengths(s, strength);

  const bool si = s.UNIT_SYSTEM == kUnitsSI;
  const double perimeter = kPi * diameter_in_length_units(s, s.OUTSIDE_DIAMETER);
  const double stiffness = lambda_axial_stiffness(s);
  const double unit_factor = si ? sp(1000000.0f) : sp(1000.0f);
  const int rows = embedded_increment_count(s) + 1;
  const double dz = s.SEGMENT_LENGTH;

  // Side resistance Q at every penetration from the averages over the embedded length.
  RowArray q;
  SoilAverager averager(s, strength);
  for (int r = 1; r <= rows; ++r) {
    const double depth = (r - 1) * dz;
    s.SEGMENT_DEPTH_PAIRS(r) = depth;
    const SoilAverages avg = averager.to_depth(depth);
    const double numerator = kPi * s.OUTSIDE_DIAMETER * depth * depth * avg.mean_strength * unit_factor;
    // A pile of no stated stiffness is infinitely soft against the soil: the
    // ratio is unbounded and lambda sits at its floor.
    double ratio = 0;
    if (numerator != 0) ratio = stiffness > 0 ? numerator / stiffness : std::numeric_limits<double>::infinity();
    const double lambda = lambda_coefficient(ratio, avg.mean_strength, avg.mean_stress);
    q(r) = lambda * (avg.mean_stress + 2 * avg.mean_strength) * perimeter * depth;
  }

  // Row frictions from the growth of Q, each limited by the row's maximum, and
  // the side resistance rebuilt from the limited frictions.
  RowArray& side = s.LAMBDA2_SIDE_RESISTANCE;
  RowArray& friction = s.LAMBDA2_ROW_FRICTION;
  derive_row_friction(s, rows, perimeter, q, friction);
  side(1) = 0;
  for (int r = 2; r <= rows; ++r) side(r) = side(r - 1) + perimeter * friction(r) * dz;

  // Uplift: the whole resistance is reduced once by the tension factor.
  if (s.LOADING_TYPE == 1) {
    for (int r = 1; r <= rows; ++r) side(r) *= s.TENSION_FACTOR;
    derive_row_friction(s, rows, perimeter, side, friction);
  }

  // The load transfer follows the resistance the pile can mobilise in the
  // loading at hand (tension-reduced in uplift, like the other methods).
  for (int r = 1; r <= rows; ++r) s.TZ_TRANSFER_BY_METHOD(kLambda, r) = side(r);

  // LRFD side factors weight each row's increment.
  double factored = s.POINT_LRFD_FRICTION(1) * side(1);
  double previous = side(1);
  side(1) = factored;
  for (int r = 2; r <= rows; ++r) {
    factored += (side(r) - previous) * s.POINT_LRFD_FRICTION(segment_of_row(s, r));
    previous = side(r);
    side(r) = factored;
  }
  if (s.FACTORED_FLAG == 1)
    for (int r = 1; r <= rows; ++r) s.TZ_TRANSFER_BY_METHOD(kLambda, r) = side(r);
}

}  // namespace korba
