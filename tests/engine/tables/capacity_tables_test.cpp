// Capacity tables of the report and capacity rows of the plot-data file:
// layout, printed rows, extra row, "*" rows, headings and the plot header,
// on hand-filled method rows; then whole runs through the engine library.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "run/routines.h"

namespace korba {
namespace {

using test::lines_of;

// Output rows 1..point_count at penetrations 0, 1, 2, ... ft, with values
// that tell the methods and rows apart:
//   FHWA skin 1 x depth, USACE 2 x depth, Lambda 3 x depth, user 5 x depth,
//   shared (API and the CPT-based methods) 4 x depth; end bearing 100 + depth
//   (FHWA), 200 + depth, ...; ultimate capacity their sum.
std::unique_ptr<EngineState> filled_rows(int point_count, int interval) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = kUnitsUS;
  s->labels.length = "FT.";
  s->labels.force = "KIP";
  s->PRINT_INTERVAL = interval;
  s->POINT_COUNT = point_count;
  s->SEGMENT_COUNT = point_count - 1;
  s->SEGMENT_LENGTH = 1;
  s->OFFSHORE_FLAG = 1;
  s->GENERAL_COMPUTABLE = true;
  s->TZ_METHOD_CODE = 4;
  for (int f = 1; f <= 9; ++f) s->METHOD_FLAGS(f) = 1;
  for (int r = 1; r <= point_count; ++r) {
    const double z = r - 1;
    s->SEGMENT_DEPTH_PAIRS(r) = z;
    s->FHWA_SIDE_RESISTANCE(r) = 1 * z;
    s->ROW_SIDE_RESISTANCE(r) = 2 * z;
    s->LAMBDA2_SIDE_RESISTANCE(r) = 3 * z;
    s->SIDE_RESISTANCE_GENERAL(r) = 5 * z;
    s->TIP_RESISTANCE_FHWA(r) = 100 + z;
    s->TIP_RESISTANCE_USACE(r) = 200 + z;
    s->TIP_RESISTANCE(r) = 300 + z;
    s->TIP_RESISTANCE_GENERAL(r) = 500 + z;
    s->FHWA_TOTAL_CAPACITY(r) = 100 + 2 * z;
    s->USACE_TOTAL_CAPACITY(r) = 200 + 3 * z;
    s->LAMBDA2_TOTAL_CAPACITY(r) = 300 + 4 * z;
    s->SHARED_TOTAL_CAPACITY(r) = 300 + 3 * z;
    s->GENERAL_TOTAL_CAPACITY(r) = 500 + 6 * z;
    s->FHWA_ROW_FRICTION(r) = 0.001 * z;
    s->ROW_UNIT_FRICTION(r) = 0.002 * z;
    s->LAMBDA2_ROW_FRICTION(r) = 0.003 * z;
    s->SHARED_ROW_FRICTION(r) = 0.004 * z;
    for (int m = 1; m <= 9; ++m) s->PLUG_CONTROL_FLAGS(m, r) = 1;
  }
  for (int k = 1; k <= s->SEGMENT_COUNT; ++k) s->POINT_USER_FRICTION(k) = 0.005 * k;
  return s;
}

// A report table row: 11 blanks, then the penetration as F7.2.
bool is_table_row(const std::string& l) {
  return l.size() > 17 && l.compare(0, 11, std::string(11, ' ')) == 0 && l[15] == '.' && l[17] >= '0' && l[17] <= '9';
}

// The report's table rows: lines that start with 11 blanks and a penetration.
std::vector<std::string> table_rows(const std::string& report) {
  std::vector<std::string> rows;
  for (const std::string& l : lines_of(report))
    if (is_table_row(l)) rows.push_back(l);
  return rows;
}

TEST(CapacityTables, ApiTableLayout) {
  auto s = filled_rows(3, 1);
  s->PLUG_CONTROL_FLAGS(4, 2) = 2;
  WRITE_CAPACITY_TABLE(*s, 4);
  const std::vector<std::string> want = {
      "",
      "",
      "",
      "                            **********************",
      "                            *  API RP-2A (1994)  *",
      "                            **********************",
      "",
      "             PILE       TOTAL SKIN       END       ULTIMATE",
      "          PENETRATION   FRICTION       BEARING     CAPACITY",
      "              FT.          KIP           KIP          KIP",
      "              0.00           0.0         300.0        300.0",
      "              1.00           2.0         301.0*       303.0",
      "              2.00           4.0         302.0        306.0",
  };
  EXPECT_EQ(lines_of(s->report.buffered()), want);
  const std::vector<std::string> plot = {
      "     0.00       0.0     300.0      300.0      0.000",
      "     1.00       2.0     301.0      303.0      0.004",
      "     2.00       4.0     302.0      306.0      0.008",
  };
  EXPECT_EQ(lines_of(s->plot.buffered()), plot);
}

TEST(CapacityTables, TitleBoxesOfEveryMethod) {
  struct Case {
    int flag;
    const char* title;
  };
  const Case cases[] = {
      {5, "                             * GENERAL METHOD *"},
      {1, "                            *  FED. HWY. METHOD  *"},
      {2, "                            * ARMY CORPS METHOD  *"},
      {3, "                            *  LAMBDA 2 METHOD   *"},
      {4, "                            *  API RP-2A (1994)  *"},
      {6, "          *  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *"},
      {7, "                    *  IMPERIAL COLLEGE (MTD) METHOD  *"},
      {8, "                    *    FUGRO 2004 (FUGRO) METHOD    *"},
      {9, "             *  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *"},
  };
  for (const Case& c : cases) {
    auto s = filled_rows(2, 1);
    WRITE_CAPACITY_TABLE(*s, c.flag);
    const std::vector<std::string> lines = lines_of(s->report.buffered());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], c.title) << c.flag;
    // The star lines frame the title exactly.
    const std::string title(c.title);
    const std::size_t indent = title.find('*');
    EXPECT_EQ(lines[3], std::string(indent, ' ') + std::string(title.size() - indent, '*')) << c.flag;
    EXPECT_EQ(lines[5], lines[3]);
  }
}

TEST(CapacityTables, PrintIntervalThreeOverFortyFeet) {
  // 41 output rows (0..40 ft), every third printed: 0, 3, ..., 39 and the
  // extra row at 40 ft, which every table but Lambda's prints (the row below
  // the Lambda table gives it).
  struct Case {
    int flag;
    std::size_t report_rows;
    std::size_t plot_rows;
  };
  const Case cases[] = {
      {5, 15, 15}, {1, 15, 15}, {2, 15, 15}, {3, 14, 15}, {4, 15, 15}, {6, 15, 15}, {7, 15, 15}, {8, 15, 15}, {9, 15, 15},
  };
  for (const Case& c : cases) {
    auto s = filled_rows(41, 3);
    WRITE_CAPACITY_TABLE(*s, c.flag);
    const std::vector<std::string> rows = table_rows(s->report.buffered());
    const std::vector<std::string> plot = lines_of(s->plot.buffered());
    ASSERT_EQ(rows.size(), c.report_rows) << c.flag;
    ASSERT_EQ(plot.size(), c.plot_rows) << c.flag;
    EXPECT_EQ(rows[0].substr(11, 7), "   0.00");
    EXPECT_EQ(rows[13].substr(11, 7), "  39.00") << c.flag;
    if (c.report_rows == 15) {
      EXPECT_EQ(rows[14].substr(11, 7), "  40.00") << c.flag;
    }
    EXPECT_EQ(plot[14].substr(0, 9), "    40.00") << c.flag;
  }

  // The header counts the same rows, 15 per method.
  auto s = filled_rows(41, 3);
  WRITE_PLOT_HEADER(*s);
  EXPECT_EQ(s->plot.buffered(), "9 15 1 4\n");
}

TEST(CapacityTables, SideBySideRowBelowTheLambdaTable) {
  auto s = filled_rows(41, 3);
  WRITE_CAPACITY_TABLE(*s, 3);
  std::vector<std::string> lines = lines_of(s->report.buffered());
  // FHWA 40 / 140 / 180, USACE 80 / 240 / 320, Lambda 120 / 340 / 460 at 40 ft,
  // under a heading that names the methods and the columns.
  const std::vector<std::string> want = {
      "             39.00         117.0         339.0        456.0",
      "",
      "              ---- FED. HWY. METHOD ----- ---- ARMY CORPS METHOD ---- ----- LAMBDA 2 METHOD -----",
      "     PILE         SKIN      END  ULTIMATE     SKIN      END  ULTIMATE     SKIN      END  ULTIMATE",
      "  PENETRATION FRICTION  BEARING  CAPACITY FRICTION  BEARING  CAPACITY FRICTION  BEARING  CAPACITY",
      "      FT.          KIP      KIP       KIP      KIP      KIP       KIP      KIP      KIP       KIP",
      "        40.00     40.0    140.0     180.0     80.0    240.0     320.0    120.0    340.0     460.0",
  };
  ASSERT_GE(lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(want.size()), lines.end()), want);

  // Each method is marked by its own plug flag; in uplift the tip columns
  // hold the self weight. Values of 10000 and more stay apart.
  s = filled_rows(41, 3);
  s->LOADING_TYPE = 1;
  s->PLUG_CONTROL_FLAGS(2, 41) = 2;
  s->FHWA_SIDE_RESISTANCE(41) = 14462.2;
  s->TIP_RESISTANCE_FHWA(41) = 162.2;
  s->FHWA_TOTAL_CAPACITY(41) = 14624.4;
  s->TIP_RESISTANCE_USACE(41) = 18669.3;
  s->USACE_TOTAL_CAPACITY(41) = 18749.3;
  WRITE_CAPACITY_TABLE(*s, 3);
  lines = lines_of(s->report.buffered());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4],
            "     PILE         SKIN     SELF  ULTIMATE     SKIN     SELF  ULTIMATE     SKIN     SELF  ULTIMATE");
  EXPECT_EQ(lines[lines.size() - 3],
            "  PENETRATION FRICTION   WEIGHT  CAPACITY FRICTION   WEIGHT  CAPACITY FRICTION   WEIGHT  CAPACITY");
  EXPECT_EQ(lines.back(),
            "        40.00  14462.2    162.2   14624.4     80.0  18669.3*  18749.3    120.0    340.0     460.0");

  // On the grid there is no extra row and no side-by-side row.
  s = filled_rows(41, 5);
  WRITE_CAPACITY_TABLE(*s, 3);
  lines = lines_of(s->report.buffered());
  EXPECT_EQ(lines.back().substr(0, 18), "             40.00");
  EXPECT_EQ(table_rows(s->report.buffered()).size(), 9u);
}

TEST(CapacityTables, TensionHeadingsAndPlugMarks) {
  for (int flag = 1; flag <= 9; ++flag) {
    auto s = filled_rows(3, 1);
    s->LOADING_TYPE = 1;
    for (int m = 1; m <= 9; ++m) s->PLUG_CONTROL_FLAGS(m, 3) = 2;
    WRITE_CAPACITY_TABLE(*s, flag);
    const std::string report = s->report.buffered();
    const bool user = flag == 5;
    // Every table, the user-specified one included, heads its tip column "SELF WEIGHT".
    EXPECT_NE(report.find("   PILE       TOTAL SKIN       SELF      ULTIMATE"), std::string::npos) << flag;
    EXPECT_NE(report.find("PENETRATION   FRICTION        WEIGHT     CAPACITY"), std::string::npos) << flag;
    EXPECT_EQ(report.find("BEARING"), std::string::npos) << flag;
    // Only the plug-controlled last row is marked; the user-specified method has no plug.
    const std::vector<std::string> rows = table_rows(report);
    ASSERT_EQ(rows.size(), 3u) << flag;
    EXPECT_EQ(rows[1].find('*'), std::string::npos) << flag;
    EXPECT_EQ(rows[2].find('*') != std::string::npos, !user) << flag;
  }

  // A loading code other than tension reads as compression.
  auto s = filled_rows(3, 1);
  s->LOADING_TYPE = 2;
  WRITE_CAPACITY_TABLE(*s, 1);
  EXPECT_NE(s->report.buffered().find("BEARING     CAPACITY"), std::string::npos);
}

TEST(CapacityTables, UserMethodPlotsTheUserUnitFriction) {
  auto s = filled_rows(4, 1);
  WRITE_CAPACITY_TABLE(*s, 5);
  const std::vector<std::string> plot = lines_of(s->plot.buffered());
  ASSERT_EQ(plot.size(), 4u);
  EXPECT_EQ(plot[1], "     1.00       5.0     501.0      506.0      0.010");
  EXPECT_EQ(plot[3].substr(plot[3].size() - 9), "    0.015");  // last row: deepest segment
}

TEST(CapacityTables, PlotHeaderCountsTheWrittenTables) {
  struct Case {
    std::vector<int> selected;
    bool user_computable;
    int offshore;
    const char* header;
  };
  const Case cases[] = {
      {{1, 2, 5}, false, 1, "2 5 1 4\n"},        // user method selected but all its values zero
      {{1, 2, 5}, true, 1, "3 5 1 4\n"},
      {{4, 6, 7, 8, 9}, true, 1, "5 5 1 4\n"},
      {{4, 6, 7, 8, 9}, true, 0, "1 5 1 4\n"},   // CPT-based methods only offshore
      {{}, true, 1, "0 5 1 4\n"},
  };
  for (const Case& c : cases) {
    auto s = filled_rows(5, 1);
    for (int f = 1; f <= 9; ++f) s->METHOD_FLAGS(f) = 0;
    for (int f : c.selected) s->METHOD_FLAGS(f) = 1;
    s->GENERAL_COMPUTABLE = c.user_computable;
    s->OFFSHORE_FLAG = c.offshore;
    WRITE_PLOT_HEADER(*s);
    EXPECT_EQ(s->plot.buffered(), c.header);
    // A table that is not counted writes nothing.
    for (int f = 1; f <= 9; ++f) WRITE_CAPACITY_TABLE(*s, f);
    int curves = 0;
    std::istringstream(c.header) >> curves;
    EXPECT_EQ(lines_of(s->plot.buffered()).size(), 1u + 5u * static_cast<std::size_t>(curves));
  }
}

TEST(CapacityTables, RowCountsOfThePrintGrid) {
  struct Case {
    int points, interval;
    const char* header;
  };
  const Case cases[] = {
      {41, 1, "1 41 1 4\n"}, {41, 5, "1 9 1 4\n"}, {41, 3, "1 15 1 4\n"}, {1, 3, "1 1 1 4\n"}, {2, 7, "1 2 1 4\n"},
      {41, 2147483647, "1 2 1 4\n"},  // the head row and the tip row
  };
  for (const Case& c : cases) {
    auto s = filled_rows(c.points, c.interval);
    for (int f = 2; f <= 9; ++f) s->METHOD_FLAGS(f) = 0;
    WRITE_PLOT_HEADER(*s);
    EXPECT_EQ(s->plot.buffered(), c.header) << c.points << " / " << c.interval;
    WRITE_CAPACITY_TABLE(*s, 1);
    int rows = 0;
    std::istringstream(c.header) >> rows >> rows;
    EXPECT_EQ(lines_of(s->plot.buffered()).size(), 1u + static_cast<std::size_t>(rows));
  }
}

// ---- through the engine library ---------------------------------------------

std::vector<double> numbers_of(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// A 40 ft embedded open pipe in sand (45 ft long, 5 ft stick-up), with the
// four methods of the first passes and API.
test::ProjectSpec forty_feet_embedded() {
  test::ProjectSpec p = test::one_layer_sand_us();
  p.total_length = 45;
  p.stickup = 5;
  for (int f : {1, 2, 3, 4}) p.select(f);
  return p;
}

// Report rows of the table with the given title, up to the next title box.
std::vector<std::string> table_of(const std::string& report, const std::string& title) {
  std::vector<std::string> lines = lines_of(report);
  std::vector<std::string> rows;
  bool inside = false;
  for (const std::string& l : lines) {
    if (l.find(title) != std::string::npos) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (l.find("* ") != std::string::npos && l.find("**") == std::string::npos && l.find('.') == std::string::npos)
      break;
    if (l.find("*****") != std::string::npos && !rows.empty()) break;
    if (is_table_row(l)) rows.push_back(l);
  }
  return rows;
}

TEST(CapacityTablesRun, PrintIntervalThreeWithFortyFeetEmbedded) {
  test::ProjectSpec p = forty_feet_embedded();
  p.print_interval = 3;
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<std::string> plot = lines_of(run.plot);
  ASSERT_FALSE(plot.empty());
  EXPECT_EQ(numbers_of(plot[0]), (std::vector<double>{4, 15, 1, 4}));
  ASSERT_GE(plot.size(), 61u);
  for (int method = 0; method < 4; ++method) {
    const std::vector<double> first = numbers_of(plot[static_cast<std::size_t>(1 + 15 * method)]);
    const std::vector<double> last = numbers_of(plot[static_cast<std::size_t>(15 + 15 * method)]);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(first[0], 0.0) << method;
    EXPECT_EQ(last[0], 40.0) << method;
  }

  struct Expect {
    const char* title;
    std::size_t rows;
    const char* last;
  };
  const Expect tables[] = {{"FED. HWY. METHOD", 15, "40.00"},
                           {"ARMY CORPS METHOD", 15, "40.00"},
                           {"LAMBDA 2 METHOD", 14, "39.00"},
                           {"API RP-2A (1994)", 15, "40.00"}};
  for (const Expect& e : tables) {
    const std::vector<std::string> rows = table_of(run.report, e.title);
    ASSERT_EQ(rows.size(), e.rows) << e.title << "\n" << run.report;
    EXPECT_NE(rows.back().find(e.last), std::string::npos) << e.title;
  }
  // The side-by-side row of the first three methods at 40 ft.
  EXPECT_NE(run.report.find("\n        40.00 "), std::string::npos) << run.report;
}

TEST(CapacityTablesRun, TensionHeadings) {
  test::ProjectSpec p = forty_feet_embedded();
  p.loading_type = 1;
  p.tension_factor = 0.7;
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  std::size_t count = 0;
  for (std::size_t at = run.report.find("SELF      ULTIMATE"); at != std::string::npos;
       at = run.report.find("SELF      ULTIMATE", at + 1))
    ++count;
  EXPECT_EQ(count, 4u) << run.report;
  EXPECT_EQ(run.report.find("END       ULTIMATE"), std::string::npos);
}

TEST(CapacityTablesRun, PlugControlledRowsAreMarked) {
  // An open pipe whose plug is never allowed to form: every row's tip is the
  // annulus and plug friction, marked "*".
  test::ProjectSpec p = test::one_layer_sand_us();
  p.closed_end = false;
  p.plug_option = 2;
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<std::string> rows = table_of(run.report, "API RP-2A (1994)");
  ASSERT_EQ(rows.size(), 21u) << run.report;
  for (const std::string& r : rows) EXPECT_EQ(r.substr(46, 1), "*") << r;
}

TEST(CapacityTablesRun, BearingFactorScalesPrintedTipsButNotTheLoadSettlementInput) {
  test::ProjectSpec plain = forty_feet_embedded();
  test::ProjectSpec factored = plain;
  for (test::LayerSpec& l : factored.layers) l.lrfd_bearing = 0.8;
  const test::EngineRun a = test::run_engine(plain);
  const test::EngineRun b = test::run_engine(factored);
  ASSERT_EQ(a.status, 0) << a.report;
  ASSERT_EQ(b.status, 0) << b.report;
  const std::vector<std::string> pa = lines_of(a.plot);
  const std::vector<std::string> pb = lines_of(b.plot);
  ASSERT_EQ(pa.size(), pb.size());
  ASSERT_GE(pa.size(), 1u + 4u * 41u);
  // Block 2: four methods, 41 rows each; end bearing and capacity follow the factor.
  for (std::size_t i = 1; i <= 4 * 41; ++i) {
    const std::vector<double> ra = numbers_of(pa[i]);
    const std::vector<double> rb = numbers_of(pb[i]);
    ASSERT_EQ(ra.size(), 5u);
    ASSERT_EQ(rb.size(), 5u);
    EXPECT_EQ(ra[1], rb[1]) << pa[i];                        // skin friction unchanged
    EXPECT_NEAR(rb[2], 0.8 * ra[2], 0.091) << pa[i];  // each printed to 0.1 kip
  }
  // Everything after the capacity rows (the load-settlement blocks) is computed
  // from the unfactored tip, so it is the same in both runs.
  ASSERT_GT(pa.size(), 1u + 4u * 41u) << "no load-settlement blocks";
  for (std::size_t i = 1 + 4 * 41; i < pa.size(); ++i) EXPECT_EQ(pa[i], pb[i]) << "line " << i;
}

}  // namespace
}  // namespace korba
