// Capacity tables of the report and capacity rows of the plot-data file.
// For every method whose table is due, the report gets a title box, the
// column headings and one row per printed penetration (skin friction, end
// bearing or self weight, ultimate capacity); the plot-data file gets the
// same rows with the unit skin friction added, which the program reads back
// into its result plots as a sequence of numbers.
#include <algorithm>
#include <string>

#include "run/routines.h"
#include "soil_profile/segment_search.h"

namespace korba {

namespace {

// What a method's table does with the last output row when that row lies off
// the print grid.
enum class ExtraRow {
  kReportAndPlot,   // printed like every other row, so every table reaches the tip
  kPlotAndCompare,  // plot row, then the side-by-side row of the first three methods
};

// Where one method keeps its rows, and how its table looks.
struct MethodTable {
  int flag;                // selection number (METHOD_FLAGS numbering)
  int indent;              // blanks before the title box
  int star_width;          // width of the star lines of the title box
  const char* title;
  int plug_index;          // PLUG_CONTROL_FLAGS column marking "*" rows; 0 none
  RowArray EngineState::*side;
  RowArray EngineState::*tip;
  RowArray EngineState::*total;
  RowArray EngineState::*unit_friction;  // null: the user's unit friction of the segment
  ExtraRow extra;
};

// FHWA, USACE and Lambda keep rows of their own; API and the CPT-based methods
// share one set, printed right after each of them has run.
const MethodTable kTables[] = {
    {1, 28, 22, "*  FED. HWY. METHOD  *", 1, &EngineState::FHWA_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE_FHWA, &EngineState::FHWA_TOTAL_CAPACITY, &EngineState::FHWA_ROW_FRICTION,
     ExtraRow::kReportAndPlot},
    {2, 28, 22, "* ARMY CORPS METHOD  *", 2, &EngineState::ROW_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE_USACE, &EngineState::USACE_TOTAL_CAPACITY, &EngineState::ROW_UNIT_FRICTION,
     ExtraRow::kReportAndPlot},
    {3, 28, 22, "*  LAMBDA 2 METHOD   *", 3, &EngineState::LAMBDA2_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE, &EngineState::LAMBDA2_TOTAL_CAPACITY, &EngineState::LAMBDA2_ROW_FRICTION,
     ExtraRow::kPlotAndCompare},
    {4, 28, 22, "*  API RP-2A (1994)  *", 4, &EngineState::ROW_SIDE_RESISTANCE, &EngineState::TIP_RESISTANCE,
     &EngineState::SHARED_TOTAL_CAPACITY, &EngineState::SHARED_ROW_FRICTION, ExtraRow::kReportAndPlot},
    {5, 29, 18, "* GENERAL METHOD *", 0, &EngineState::SIDE_RESISTANCE_GENERAL,
     &EngineState::TIP_RESISTANCE_GENERAL, &EngineState::GENERAL_TOTAL_CAPACITY, nullptr, ExtraRow::kReportAndPlot},
    {6, 10, 52, "*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *", 5, &EngineState::ROW_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE, &EngineState::SHARED_TOTAL_CAPACITY, &EngineState::SHARED_ROW_FRICTION,
     ExtraRow::kReportAndPlot},
    {7, 20, 35, "*  IMPERIAL COLLEGE (MTD) METHOD  *", 6, &EngineState::ROW_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE, &EngineState::SHARED_TOTAL_CAPACITY, &EngineState::SHARED_ROW_FRICTION,
     ExtraRow::kReportAndPlot},
    {8, 20, 35, "*    FUGRO 2004 (FUGRO) METHOD    *", 7, &EngineState::ROW_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE, &EngineState::SHARED_TOTAL_CAPACITY, &EngineState::SHARED_ROW_FRICTION,
     ExtraRow::kReportAndPlot},
    {9, 13, 45, "*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *", 8, &EngineState::ROW_SIDE_RESISTANCE,
     &EngineState::TIP_RESISTANCE, &EngineState::SHARED_TOTAL_CAPACITY, &EngineState::SHARED_ROW_FRICTION,
     ExtraRow::kReportAndPlot},
};

const MethodTable& table_of(int flag) {
  if (flag < 1 || flag > kMethodCount) index_out_of_range(flag, 1, kMethodCount);
  return kTables[flag - 1];
}

// Whether a method's table (and its plot rows) is written in this run.
bool table_due(const EngineState& s, int flag) {
  if (s.METHOD_FLAGS(flag) != 1) return false;
  if (flag == 5) return s.GENERAL_COMPUTABLE;
  if (flag >= 6) return s.OFFSHORE_FLAG == 1;
  return true;
}

bool plug_controlled(const EngineState& s, const MethodTable& t, int row) {
  return t.plug_index != 0 && s.PLUG_CONTROL_FLAGS(t.plug_index, row) == 2;
}

double unit_friction_of_row(const EngineState& s, const MethodTable& t, int row) {
  if (t.unit_friction) return (s.*t.unit_friction)(row);
  return s.POINT_USER_FRICTION(segment_of_row(s, row));
}

void write_heading(EngineState& s, const MethodTable& t) {
  const std::string stars(static_cast<std::size_t>(t.star_width), '*');
  s.report.blank(3);
  s.report.line(Line().X(t.indent).T(stars));
  s.report.line(Line().X(t.indent).T(t.title));
  s.report.line(Line().X(t.indent).T(stars));
  s.report.blank();
  // Uplift tables show the pile's self weight where compression tables show
  // the end bearing.
  if (s.LOADING_TYPE == 1) {
    s.report.line(Line().X(10).T("   PILE       TOTAL SKIN       SELF      ULTIMATE"));
    s.report.line(Line().X(10).T("PENETRATION   FRICTION        WEIGHT     CAPACITY"));
  } else {
    s.report.line(Line().X(10).T("   PILE       TOTAL SKIN       END       ULTIMATE"));
    s.report.line(Line().X(10).T("PENETRATION   FRICTION       BEARING     CAPACITY"));
  }
  const std::string& force = s.labels.force;
  s.report.line(Line().X(14).A(s.labels.length, 3).X(10).A(force, 3).X(11).A(force, 3).X(10).A(force, 3));
}

// The four numbers that a report row and the plot-data row of the same
// penetration both print, with the same edit descriptors: each is formatted
// once for the two rows (the tables hold most of the numbers of a run).
struct RowFields {
  Line depth;  // F7.2
  Line side;   // F8.1
  Line tip;    // F8.1
  Line total;  // F9.1
};

void format_row_fields(const EngineState& s, const MethodTable& t, int row, RowFields& f) {
  f.depth.F(s.SEGMENT_DEPTH_PAIRS(row), 7, 2);
  f.side.F((s.*t.side)(row), 8, 1);
  f.tip.F((s.*t.tip)(row), 8, 1);
  f.total.F((s.*t.total)(row), 9, 1);
}

void write_report_row(EngineState& s, const MethodTable& t, int row, const RowFields& f) {
  Line line;
  line.X(11).T(f.depth).X(6).T(f.side).X(6).T(f.tip);
  // A "*" marks a tip resistance controlled by the friction of the soil plug.
  if (plug_controlled(s, t, row))
    line.T("*").X(3);
  else
    line.X(4);
  line.T(f.total);
  s.report.line(line);
}

void write_plot_row(EngineState& s, const MethodTable& t, int row, const RowFields& f) {
  s.plot.line(Line()
                  .X(2)
                  .T(f.depth)
                  .X(2)
                  .T(f.side)
                  .X(2)
                  .T(f.tip)
                  .X(2)
                  .T(f.total)
                  .X(2)
                  .F(unit_friction_of_row(s, t, row), 9, 3));
}

// The report row and the plot-data row of a penetration.
void write_rows(EngineState& s, const MethodTable& t, int row, bool to_report) {
  RowFields f;
  format_row_fields(s, t, row, f);
  if (to_report) write_report_row(s, t, row, f);
  write_plot_row(s, t, row, f);
}

// Below the Lambda table: FHWA, USACE and Lambda side by side at the tip
// penetration, which the Lambda table itself stops short of. Each method
// takes the widths of its own table with a blank before every number, so
// large capacities stay apart, and its own "*" when its tip is controlled
// by the plug.
void write_side_by_side_heading(EngineState& s) {
  const bool uplift = s.LOADING_TYPE == 1;
  const std::string& force = s.labels.force;
  Line names, top, bottom, units;
  names.X(13).T(" ---- FED. HWY. METHOD -----")
      .T(" ---- ARMY CORPS METHOD ----")
      .T(" ----- LAMBDA 2 METHOD -----");
  top.T("     PILE    ");
  bottom.T("  PENETRATION");
  units.X(6).A(s.labels.length, 3).X(4);
  for (int flag = 1; flag <= 3; ++flag) {
    top.T("     SKIN").T(uplift ? "     SELF" : "      END").T("  ULTIMATE");
    bottom.T(" FRICTION").T(uplift ? "   WEIGHT" : "  BEARING").T("  CAPACITY");
    units.X(6).A(force, 3).X(6).A(force, 3).X(7).A(force, 3);
  }
  s.report.blank();
  s.report.line(names);
  s.report.line(top);
  s.report.line(bottom);
  s.report.line(units);
}

void write_side_by_side_row(EngineState& s, int row) {
  write_side_by_side_heading(s);
  Line line;
  line.X(6).F(s.SEGMENT_DEPTH_PAIRS(row), 7, 2);
  for (int flag = 1; flag <= 3; ++flag) {
    const MethodTable& t = table_of(flag);
    line.X(1).F((s.*t.side)(row), 8, 1).X(1).F((s.*t.tip)(row), 8, 1);
    line.T(plug_controlled(s, t, row) ? "*" : " ").F((s.*t.total)(row), 9, 1);
  }
  s.report.line(line);
}

// In place of the table of a selected user-specified method that no soil
// layer gives values for.
void write_user_method_not_computed(EngineState& s) {
  s.report.blank(3);
  s.report.line(Line().X(10).T("NOTE: GENERAL METHOD NOT COMPUTED - NO LAYER GIVES USER-SPECIFIED VALUES."));
}

}  // namespace

void WRITE_PLOT_HEADER(EngineState& s) {
  int curves = 0;
  for (int flag = 1; flag <= kMethodCount; ++flag)
    if (table_due(s, flag)) ++curves;
  const int rows = printed_rows(s).count();
  s.plot.line(std::to_string(curves) + " " + std::to_string(rows) + " " + std::to_string(s.UNIT_SYSTEM) + " " +
              std::to_string(s.TZ_METHOD_CODE));
}

void WRITE_CAPACITY_TABLE(EngineState& s, int method_flag) {
  const MethodTable& t = table_of(method_flag);
  if (method_flag == 5 && s.METHOD_FLAGS(5) == 1 && !s.GENERAL_COMPUTABLE) {
    write_user_method_not_computed(s);
    return;
  }
  if (!table_due(s, method_flag)) return;
  const PrintedRows rows = printed_rows(s);

  write_heading(s, t);
  for (int row = 1; row <= rows.last_on_grid; row += rows.interval) write_rows(s, t, row, true);
  if (!rows.extra) return;

  const int last = s.POINT_COUNT;
  switch (t.extra) {
    case ExtraRow::kReportAndPlot:
      write_rows(s, t, last, true);
      break;
    case ExtraRow::kPlotAndCompare:
      write_rows(s, t, last, false);
      write_side_by_side_row(s, last);
      break;
  }
}

}  // namespace korba
