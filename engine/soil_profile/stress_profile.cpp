// Effective vertical stress along the pile, completion of missing friction
// angles and shear strengths, and the critical depth below which the stress
// used for end bearing in sand stops growing.
#include "soil_profile/blow_count_friction.h"
#include "run/routines.h"

namespace korba {

namespace {

bool is_sand(double soil_type) { return soil_type < sp(1.5f); }
bool is_clay(double soil_type) { return soil_type > sp(1.5f) && soil_type < sp(2.5f); }

// Pile diameter in the run's length unit (ft or m).
double diameter_in_length_unit(const EngineState& s) {
  return s.UNIT_SYSTEM == kUnitsSI ? s.OUTSIDE_DIAMETER / sp(1000.f) : s.OUTSIDE_DIAMETER / sp(12.f);
}

// Stress gained over a thickness of soil, in ksf (unit weight in pcf) or kPa.
double stress_increment(const EngineState& s, double thickness, double unit_weight) {
  const double increment = thickness * unit_weight;
  return s.UNIT_SYSTEM == kUnitsSI ? increment : increment / sp(1000.f);
}

// Critical depth of a sand segment by its friction angle: 10, 15 or 20 diameters.
double sand_critical_depth(const EngineState& s, int segment) {
  const double phi = s.POINT_FRICTION_ANGLE(segment);
  double diameters = sp(20.f);
  if (phi < sp(33.f)) {
    diameters = sp(10.f);
  } else if (phi < sp(36.f)) {
    diameters = sp(15.f);
  }
  return diameters * diameter_in_length_unit(s);
}

// A working depth this small marks "no critical depth": the stress is not limited.
bool is_working_depth(double depth) { return depth >= sp(1e-5f); }

// Effective stress at a depth, within the segment that holds it: the first
// whose bottom reaches the depth. The bottoms grow down the pile, so that
// segment is found by halving.
double effective_stress_at(const EngineState& s, double depth) {
  const int n = s.SEGMENT_COUNT;
  int holder = 0;
  for (int lo = 1, hi = n; lo <= hi;) {
    const int mid = lo + (hi - lo) / 2;
    if (!deeper_than(depth, s.POINT_BOTTOM_DEPTH(mid))) {
      holder = mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  if (holder == 0) return s.EFFECTIVE_STRESS(2 * n);
  return s.EFFECTIVE_STRESS(2 * holder - 1) +
         stress_increment(s, depth - s.POINT_TOP_DEPTH(holder), s.POINT_UNIT_WEIGHT(holder));
}

void complete_friction_angle(EngineState& s, int i, double overburden_psi) {
  if (s.POINT_FRICTION_ANGLE(i) >= kNotGiven) return;
  // A clay row carries its yield stress ratio in the blow-count column, which
  // is no blow count: the correlation is not asked for clay.
  if (s.POINT_BLOW_COUNT(i) > 0 && !is_clay(s.POINT_SOIL_TYPE(i))) {
    double angle = s.POINT_FRICTION_ANGLE(i);
    PHI_FROM_BLOWCOUNT(angle, s.POINT_BLOW_COUNT(i), overburden_psi);
    if (angle >= kNotGiven) {
      s.memory.LAST_BLOWCOUNT_ANGLE = angle;
      s.POINT_FRICTION_ANGLE(i) = angle;
      return;
    }
  }
  s.POINT_FRICTION_ANGLE(i) = s.memory.LAST_BLOWCOUNT_ANGLE;
}

void complete_shear_strength(EngineState& s, int i) {
  if (s.POINT_SU(i) >= kNotGiven) return;
  // Su from the cone resistance, qc / 15; the soil rows carry Qc in psf in US runs.
  const double qc = s.UNIT_SYSTEM == kUnitsSI ? s.POINT_QC(i) : s.POINT_QC(i) / sp(1000.f);
  s.POINT_SU(i) = qc / sp(15.f);
}

void EFFECTIVE_STRESS_PROFILE(EngineState& s) {
  const int n = s.SEGMENT_COUNT;
  const bool si = s.UNIT_SYSTEM == kUnitsSI;
  const double option1_stress = si ? sp(167.58f) : sp(3.5f);
  if (n >= 1) s.EFFECTIVE_STRESS(1) = 0;
  for (int i = 1; i <= n; ++i) {
    const double thickness = s.POINT_BOTTOM_DEPTH(i) - s.POINT_TOP_DEPTH(i);
    const double bottom = s.EFFECTIVE_STRESS(2 * i - 1) + stress_increment(s, thickness, s.POINT_UNIT_WEIGHT(i));
    s.EFFECTIVE_STRESS(2 * i) = bottom;
    const double psi = si ? bottom / sp(6.8948f) : bottom * sp(1000.f) / sp(144.f);
    complete_friction_angle(s, i, psi);
    complete_shear_strength(s, i);
    if (i >= 2 && s.CRITICAL_DEPTH_OPTION == 1 && s.CRITICAL_DEPTH < sp(1e-5f) && bottom > option1_stress) {
      s.CRITICAL_DEPTH = s.POINT_BOTTOM_DEPTH(i);
    }
    if (i < n) s.EFFECTIVE_STRESS(2 * i + 1) = bottom;
  }
}

// The working critical depth for segment i: with option 0 that of the last
// sand segment above (or at) it; segments above the first sand segment take
// that of the deepest sand segment, so the value never depends on what an
// earlier pass left behind. With option 1 or 2 the single critical depth.
// Returns 0 when no depth is in force (no sand, none found, none given).
double initial_working_depth(const EngineState& s) {
  if (s.CRITICAL_DEPTH_OPTION > 0) return s.CRITICAL_DEPTH;
  double depth = 0;
  for (int i = 1; i <= s.SEGMENT_COUNT; ++i) {
    if (is_sand(s.POINT_SOIL_TYPE(i))) depth = sand_critical_depth(s, i);
  }
  return depth;
}

void LIMITED_STRESS_PROFILE(EngineState& s) {
  const int n = s.SEGMENT_COUNT;
  if (n < 1) return;
  double working = initial_working_depth(s);
  s.LIMITED_STRESS(1) = s.EFFECTIVE_STRESS(1);
  s.LIMITED_STRESS(2) = s.EFFECTIVE_STRESS(2);
  if (s.CRITICAL_DEPTH_OPTION <= 0 && is_sand(s.POINT_SOIL_TYPE(1))) working = sand_critical_depth(s, 1);
  if (n >= 2) s.LIMITED_STRESS(3) = s.LIMITED_STRESS(2);
  for (int i = 2; i <= n; ++i) {
    if (s.CRITICAL_DEPTH_OPTION > 0) {
      working = s.CRITICAL_DEPTH;
    } else if (is_sand(s.POINT_SOIL_TYPE(i))) {
      working = sand_critical_depth(s, i);
    }
    double limited = s.EFFECTIVE_STRESS(2 * i);
    if (is_working_depth(working) && !shallower_than(s.POINT_BOTTOM_DEPTH(i), working)) {
      limited = effective_stress_at(s, working);
    }
    s.LIMITED_STRESS(2 * i) = limited;
    if (i < n) s.LIMITED_STRESS(2 * i + 1) = limited;
  }
  s.memory.WORKING_CRITICAL_DEPTH = working;
}

}  // namespace

void SOIL_STRESS_PROFILE(EngineState& s) {
  if (s.CRITICAL_DEPTH_OPTION == 1) s.CRITICAL_DEPTH = 0;  // not found yet
  // Each pass completes the freshly interpolated profile from the top down in
  // the same way, so the second pass reproduces the first.
  s.memory.LAST_BLOWCOUNT_ANGLE = 0;
  EFFECTIVE_STRESS_PROFILE(s);
  LIMITED_STRESS_PROFILE(s);
}

}  // namespace korba
