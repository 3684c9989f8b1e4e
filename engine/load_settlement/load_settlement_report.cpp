// The load-settlement section of the report and plot-data blocks 3 to 6:
// station t-z curves, the q-w curve, the load distribution along the pile for
// every assumed tip movement, the load-settlement curve, and the t-z curves
// the engineer asked for at chosen depths to check the generated curves.
#include <algorithm>
#include <string>

#include "load_settlement/load_settlement_output.h"
#include "run/routines.h"
#include "load_settlement/tz_curves.h"

namespace korba {

namespace {

// Movements are labelled in inches in US runs and in metres in SI runs.
const std::string& movement_label(const EngineState& s) {
  return us_units(s) ? s.labels.small_length : s.labels.length;
}

std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

// A free-format line holding one count.
Line count_line(int count) { return Line().I(count, 12); }

void write_both(EngineState& s, const Line& line) {
  s.report.line(line);
  s.plot.line(line);
}

void write_notes(EngineState& s) {
  s.report.blank(2);
  s.report.line(Line().X(12).T("NOTES:"));
  s.report.line(Line().X(12).T("- AN ASTERISK IS PLACED IN THE END-BEARING COLUMN"));
  s.report.line(Line().X(12).T("  IF THE TIP RESISTANCE IS CONTROLLED BY THE FRICTION"));
  s.report.line(Line().X(12).T("  OF SOIL PLUG INSIDE AN OPEN-ENDED PIPE PILE."));
  s.report.blank();
  if (s.LOADING_TYPE == 1) {
    s.report.blank();
    s.report.line(Line().X(12).T("- A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE"));
    s.report.line(Line().X(12).T("  BOUYANCY EFFECT."));
    s.report.blank();
  }
}

void write_banner(EngineState& s, const char* first, const char* second) {
  s.report.blank(2);
  s.report.line(Line().X(16).T(stars(49)));
  s.report.line(Line().X(16).T(first));
  s.report.line(Line().X(16).T(second));
  s.report.line(Line().X(16).T(stars(49)));
  s.report.blank(2);
}

// The load-settlement curve: report table and plot-data block 5.
void write_load_settlement_points(EngineState& s) {
  s.report.blank(3);
  s.report.line(Line().X(22).T("LOAD VERSUS SETTLEMENT CURVE"));
  s.report.line(Line().X(22).T(stars(28)));
  s.report.blank(3);
  s.report.line(Line().X(8).T("TOP  LOAD     TOP MOVEMENT       TIP  LOAD ").X(5).T("TIP MOVEMENT"));
  const std::string& movement = movement_label(s);
  s.report.line(Line()
                    .X(11).A(s.labels.force, 3)
                    .X(13).A(movement, 3)
                    .X(14).A(s.labels.force, 3)
                    .X(12).A(movement, 3));
  for (int j = 1; j <= s.LOAD_SETTLEMENT_POINT_COUNT; ++j) {
    const LoadSettlementPoint& p = s.LOAD_SETTLEMENT_POINTS(j);
    write_both(s, Line()
                      .E(load_for_output(s, p.head_load), 17, 4)
                      .E(p.head_movement, 16, 4)
                      .E(load_for_output(s, p.tip_load), 16, 4)
                      .E(p.tip_movement, 16, 4));
  }
}

// The first soil-row step (top row r) with stations that reaches down to the
// depth; a depth below the last such step takes the last one.
int layer_step_at(const EngineState& s, double depth) {
  int last = 0;
  for (int r = 1; r <= s.SOIL_ROW_COUNT - 1; ++r) {
    if (s.SOIL_ROW_DEPTH(r + 1) - s.SOIL_ROW_DEPTH(r) < kThinnestLayer) continue;
    last = r;
    if (depth <= s.SOIL_ROW_DEPTH(r + 1)) return r;
  }
  return last;
}

// Curve kind and friction angle of a verification curve at a depth below
// the soil surface (ft or m).
void set_soil_of_verification_curve(const EngineState& s, double depth, TzStation& st) {
  const int r = layer_step_at(s, depth);
  st.kind = 2;
  st.phi = 0.0;
  if (r < 1) return;
  const SoilRow& upper = s.SOIL_TABLE(r);
  const SoilRow& lower = s.SOIL_TABLE(r + 1);
  st.kind = curve_kind_between(upper, lower);
  // The friction angle lies on the straight line through the step's two
  // rows. A depth in a join thinner than a layer is served by the next
  // step, whose line then reaches back up to it.
  const double top = s.SOIL_ROW_DEPTH(r);
  const double thickness = s.SOIL_ROW_DEPTH(r + 1) - top;
  st.phi = upper.friction_angle + (depth - top) * (lower.friction_angle - upper.friction_angle) / thickness;
}

// Every depth in the soil gets its curve, below the pile tip too: there the
// load transfer is that of the deepest output rows.
bool inside_soil_range(const EngineState& s, double depth) {
  return s.SOIL_ROW_COUNT >= 1 && depth >= 0.0 && depth <= s.SOIL_ROW_DEPTH(s.SOIL_ROW_COUNT);
}

}  // namespace

double depth_for_output(const EngineState& s, double solver_depth) {
  return us_units(s) ? solver_depth / kInchesPerFoot : solver_depth;
}

double load_for_output(const EngineState& s, double solver_load) {
  return us_units(s) ? solver_load / kPoundsPerKip : solver_load;
}

void write_tz_curve_heading(EngineState& s) {
  s.report.line(Line().X(8).T("T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD ").T("TRANSFER   PILE MOVEMENT"));
  const std::string transfer = us_units(s) ? std::string("PSI") : s.labels.stress;
  s.report.line(Line()
                    .X(11).T("NO.")
                    .X(6).T("POINTS")
                    .X(8).A(s.labels.length, 3)
                    .X(14).A(transfer, 3)
                    .X(13).A(movement_label(s), 3));
  s.report.blank();
}

void write_tz_curve_head(EngineState& s, int number, double depth, bool to_plot) {
  const Line head = Line().X(8).I(number, 5).I(kTzCurvePoints, 11).E(depth, 16, 4);
  s.report.line(head);
  if (to_plot) s.plot.line(head);
}

void write_tz_curve_points(EngineState& s, const TzStation& st) {
  for (int p = 1; p <= kTzCurvePoints; ++p) write_both(s, Line().X(40).E(st.t(p), 17, 4).E(st.z(p), 16, 4));
}

void write_station_curves(EngineState& s) {
  const int first = has_stickup(s) ? 4 : 1;
  const int count = std::max(0, s.TZ_STATION_COUNT - first + 1);
  const double stickup = stickup_in_run_units(s);
  s.plot.line(count_line(count));
  write_tz_curve_heading(s);
  for (int n = first, number = 1; n <= s.TZ_STATION_COUNT; ++n, ++number) {
    const TzStation& st = s.TZ_STATION(n);
    write_tz_curve_head(s, number, depth_for_output(s, st.depth - stickup), true);
    write_tz_curve_points(s, st);
  }
}

void write_qw_curve(EngineState& s) {
  s.report.blank(3);
  s.report.line(Line().X(8).T("TIP   LOAD").X(8).T("TIP MOVEMENT"));
  s.report.line(Line().X(12).A(s.labels.force, 3).X(15).A(movement_label(s), 3));
  s.report.blank();
  for (int i = 1; i <= kTzCurvePoints; ++i)
    s.report.line(Line().E(load_for_output(s, s.QW_CURVE.Q(i)), 18, 4).E(s.QW_CURVE.W(i), 19, 4));
}

void write_load_distribution_row(EngineState& s, double centre_depth, double load, double movement) {
  s.plot.line(Line()
                  .X(3).E(depth_for_output(s, centre_depth), 10, 3)
                  .X(3).E(load_for_output(s, load), 10, 3)
                  .X(3).E(movement, 10, 3));
}

void write_convergence_warning(EngineState& s, double tip_movement, int iteration_limit) {
  s.report.blank();
  s.report.line(Line()
                    .X(8).T("WARNING: NO CONVERGENCE WITHIN ").I(iteration_limit, 3)
                    .T(" ITERATIONS FOR TIP MOVEMENT").E(tip_movement, 11, 4).X(1).A(movement_label(s), 3)
                    .T(" (LAST ESTIMATE USED)"));
}

void REPORT_LOAD_SETTLEMENT(EngineState& s) {
  write_notes(s);
  write_banner(s, "* COMPUTE LOAD-DISTRIBUTION AND LOAD-SETTLEMENT *",
               "* CURVES FOR AXIAL LOADING                      *");
  LOAD_SETTLEMENT(s);
  write_load_settlement_points(s);
}

void REPORT_TZ_CURVES(EngineState& s) {
  write_banner(s, "* COMPUTE INTERNALLY-GENERATED LOAD-TRANSFER    *",
               "* (t-z) CURVES FOR VERIFICATION                 *");
  WRITE_TZ_CURVES(s);
}

void WRITE_TZ_CURVES(EngineState& s) {
  SET_UNIT_LABELS(s, s.UNIT_SYSTEM);
  const int requested = s.TZ_DEPTH_COUNT;
  s.TZ_STATION_COUNT = std::max(0, requested);

  // Build the curves at the depths inside the soil profile.
  int built = 0;
  for (int i = 1; i <= requested; ++i) {
    TzStation& st = s.TZ_STATION(i);
    st = TzStation{};
    st.curve_number = i;
    st.point_count = kTzCurvePoints;
    const double depth = s.TZ_DEPTHS(i);
    if (!inside_soil_range(s, depth)) continue;
    ++built;
    set_soil_of_verification_curve(s, depth, st);
    st.depth = us_units(s) ? depth * kInchesPerFoot : depth;
    st.tmax = UNIT_TRANSFER_AT(s, st.depth);
    if (st.kind == 1)
      TZ_SAND(s, i);
    else
      TZ_CLAY(s, i);
  }

  // Report every requested depth; the plot-data file gets the curves built.
  s.plot.line(count_line(built));
  write_tz_curve_heading(s);
  for (int i = 1; i <= requested; ++i) {
    const double depth = s.TZ_DEPTHS(i);
    const bool curve = inside_soil_range(s, depth);
    write_tz_curve_head(s, i, depth, curve);
    if (curve)
      write_tz_curve_points(s, s.TZ_STATION(i));
    else
      s.report.line(Line().X(15).T("CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE"));
  }
}

}  // namespace korba
