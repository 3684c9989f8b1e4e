#include "soil_profile/cpt_lookup.h"

#include "soil_profile/design_charts.h"

namespace korba {

namespace {

// The first point i >= 2 whose depth reaches the given depth (n + 1 when none
// does). The methods read the profile segment by segment down the pile, so a
// search carries on from where the previous one stopped when the depth has not
// become shallower: a point that lay above the previous depth lies above this
// one too, whatever the order of the points in the file. A shallower depth
// starts again at point 2. (The table is the run's input: it does not change
// while the run reads it.)
int first_point_reaching(EngineState& s, double depth) {
  const int n = s.CPT_COUNT;
  RoutineMemory& m = s.memory;
  int i = m.PROFILE_SEARCH_FROM;
  if (i < 2 || i > n + 1 || !(depth >= m.PROFILE_SEARCH_DEPTH)) i = 2;
  while (i <= n && !(depth <= s.CPT_DEPTH(i))) ++i;
  m.PROFILE_SEARCH_FROM = i;
  m.PROFILE_SEARCH_DEPTH = depth;
  return i;
}

}  // namespace

double PROFILE_AT_DEPTH(EngineState& s, double depth) {
  const int n = s.CPT_COUNT;
  if (n < 1) return s.memory.LAST_PROFILE_QC;
  double qc = s.CPT_QC(n);  // deeper than the last point: the last reading holds
  if (depth <= s.CPT_DEPTH(1)) {
    qc = s.CPT_QC(1);
  } else if (const int i = first_point_reaching(s, depth); i <= n) {
    // depth lies strictly below point i-1, so the two depths differ.
    qc = s.CPT_QC(i) - (s.CPT_QC(i) - s.CPT_QC(i - 1)) * (s.CPT_DEPTH(i) - depth) /
                           (s.CPT_DEPTH(i) - s.CPT_DEPTH(i - 1));
  }
  s.memory.LAST_PROFILE_QC = qc;
  return qc;
}

double DELTA_PEAK_BY_PI(double plasticity_index) {
  return chart_curve_value(kDeltaPeakByPiChart, plasticity_index);
}

double DELTA_ULT_BY_PI(double plasticity_index) {
  return chart_curve_value(kDeltaUltByPiChart, plasticity_index);
}

double atmospheric_pressure(const EngineState& s) {
  return s.UNIT_SYSTEM == kUnitsSI ? sp(100.f) : sp(2.1168f);
}

double SEGMENT_CONE_RESISTANCE(EngineState& s, int segment) {
  return SEGMENT_CONE_RESISTANCE(s, segment, s.POINT_TOP_DEPTH(segment));
}

double SEGMENT_CONE_RESISTANCE(EngineState& s, int segment, double depth) {
  const double row_qc = s.POINT_QC(segment);
  if (row_qc >= sp(1e-5f)) {
    // The soil rows carry Qc in psf in US runs.
    return s.UNIT_SYSTEM == kUnitsSI ? row_qc : row_qc / sp(1000.f);
  }
  if (s.CPT_COUNT > 0) return PROFILE_AT_DEPTH(s, depth);
  // No cone data: the correlation of 2.8 atmospheres per blow.
  return sp(2.8f) * atmospheric_pressure(s) * s.POINT_BLOW_COUNT(segment);
}

}  // namespace korba
