// Cone resistance from the CPT profile and the interface friction angles of
// clay from its plasticity index, for the cone-based capacity methods.
#pragma once

#include "run/engine_state.h"

namespace korba {

// Cone resistance of the CPT profile at a depth (same unit and reference as
// CPT_DEPTH), linear between points, held at the end values beyond the
// profile. The value is in the units of the CPT file (ksf or kPa). With no CPT
// points it returns the last value found in this run (0 before any).
double PROFILE_AT_DEPTH(EngineState& s, double depth);

// Peak and ultimate pile-clay interface friction angle (degrees) from the
// plasticity index (percent), clamped to the chart's ends.
double DELTA_PEAK_BY_PI(double plasticity_index);
double DELTA_ULT_BY_PI(double plasticity_index);

// Atmospheric pressure in the run's stress unit: 2.1168 ksf or 100 kPa.
double atmospheric_pressure(const EngineState& s);

// Cone resistance of segment k in the run's stress unit (ksf or kPa), as the
// end-bearing chain takes it: the soil row's Qc (psf in US runs, so divided
// by 1000); when that is not given, the CPT profile at the segment top (its
// values are already ksf or kPa); with no CPT profile either, 2.8 pa per blow.
double SEGMENT_CONE_RESISTANCE(EngineState& s, int segment);
// The same, with the CPT profile read at the given depth instead of the segment top.
double SEGMENT_CONE_RESISTANCE(EngineState& s, int segment, double depth);

}  // namespace korba
