// Report lines and plot-data rows of the load-settlement analysis, shared by
// the solver (which writes as it goes) and the report routines.
#pragma once

#include "run/engine_state.h"

namespace korba {

// Solver units to the report's units: inches to feet and pounds to kips in
// US units; SI values (metres, kN) pass unchanged.
double depth_for_output(const EngineState& s, double solver_depth);
double load_for_output(const EngineState& s, double solver_load);

// The two heading lines of a t-z curve table and the empty line after them.
void write_tz_curve_heading(EngineState& s);
// The head line of one curve (number, point count, depth), to the report and,
// when to_plot, to the plot-data file.
void write_tz_curve_head(EngineState& s, int number, double depth, bool to_plot);
// The ten point lines (t, z) of one curve, to the report and the plot-data file.
void write_tz_curve_points(EngineState& s, const TzStation& station);

// Station t-z curves: report table and plot-data block 3 (stick-up stations,
// which carry no load, are left out).
void write_station_curves(EngineState& s);
// The q-w curve table (report only).
void write_qw_curve(EngineState& s);
// One load-distribution row of plot-data block 4 (solver units in).
void write_load_distribution_row(EngineState& s, double centre_depth, double load, double movement);
// The report's warning for a tip movement whose march up the pile did not settle.
void write_convergence_warning(EngineState& s, double tip_movement, int iteration_limit);

}  // namespace korba
