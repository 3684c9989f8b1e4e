// Reading the project and CPT files: conversions and derived values (read
// into a state through the static library), and every refusal of bad input
// (through the real library).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run/engine_errors.h"
#include "engine_harness.h"
#include "project_state.h"

namespace {

using namespace korba::test;
using korba::EngineState;

// Walks the lines from the end and returns the first that holds anything but spaces, which is
// where a refused run leaves its message. A text with no such line gives an empty string, so a
// search for a message in it fails as a normal test failure.
std::string last_nonblank_line(const std::string& text) {
  auto lines = lines_of(text);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find_first_not_of(' ') != std::string::npos) return *it;
  return {};
}

// Replaces line `number` (from 1) of a project text.
std::string with_line(const std::string& text, int number, const std::string& line) {
  auto lines = lines_of(text);
  // at() throws std::out_of_range when the text has no such line; number 0 also ends there,
  // because -1 cast to std::size_t is a huge index. The replacement may itself contain "\r\n" and
  // then becomes two lines in the result.
  lines.at(static_cast<std::size_t>(number - 1)) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Strengths are given in psf, as a US project file holds them: su of 1000 is read into the state
// as 1.0 ksf. The yield stress ratio has no unit and is carried as typed.
SoilValues clay_values(double su, double remolded, double ysr) {
  SoilValues v;
  v.unit_weight = 110;
  v.su = su;
  v.su_remolded = remolded;
  v.yield_stress_ratio = ysr;
  v.pi = 30;
  return v;
}

TEST(ProjectReading, NonCircularPileIsCarriedAsTheCircleOfItsPerimeter) {
  ProjectSpec p = one_layer_sand_us();
  p.pile_type = 3;
  p.perimeter = 12.5664;
  p.tip_area = 144;
  // Both diameters are decoys for this pile type. The 99 must survive only in the as-read field,
  // and the 50 must not appear as a bore, since the equivalent circle is solid.
  p.outside_diameter = 99;
  p.inside_diameter = 50;
  auto s = read_project_state(p.text());
  EXPECT_NEAR(s->OUTSIDE_DIAMETER, 4.0, 5e-7);  // 4.0000 to the echo's decimals
  // The divisor is 3.1416 in single precision, not pi. With pi itself, 12.5664 would give
  // 4.0000094 and miss even the 5e-7 tolerance above, so the constant in the reader cannot be
  // swapped for a more exact one without changing results.
  EXPECT_DOUBLE_EQ(s->OUTSIDE_DIAMETER, 12.5664 / 3.1415998935699463);
  EXPECT_EQ(s->INSIDE_DIAMETER, 0.0);
  EXPECT_DOUBLE_EQ(s->TIP_AREA, 1.0);  // 144 in2 is 1 ft2
  EXPECT_EQ(s->TIP_AREA_AS_READ, 144.0);
  EXPECT_EQ(s->OUTSIDE_DIAMETER_AS_READ, 99.0);

  // An end section left over from the pipe the pile was before has no bore either.
  p.enhanced_length = 3;
  p.enhanced_id = 23;
  EXPECT_EQ(read_project_state(p.text())->ENHANCED_END_ID, 0.0);
  p.enhanced_length = 0;

  p.units = 2;  // SI keeps the tip area as read
  p.tip_area = 0.09;
  EXPECT_EQ(read_project_state(p.text())->TIP_AREA, 0.09);
}

// A project without an end section still gets one in the state: its bore is the pile's inside
// diameter, 23, and its length falls 1e-7 short of the pile length of 20. Once a length is given,
// both values are taken as read.
TEST(ProjectReading, EnhancedEndDefaultsAndConstantArea) {
  ProjectSpec p = one_layer_sand_us();
  p.constant_area = 36.5;
  p.area_mode = 1;
  auto s = read_project_state(p.text());
  EXPECT_EQ(s->ENHANCED_END_ID, 23.0);
  EXPECT_DOUBLE_EQ(s->ENHANCED_END_LENGTH, 20.0 - static_cast<double>(1e-7f));
  EXPECT_EQ(s->PROFILE_EXTRA_VALUE, 36.5);
  EXPECT_EQ(s->CONSTANT_AREA, 36.5);

  p.enhanced_length = 3;
  p.enhanced_id = 21;
  s = read_project_state(p.text());
  EXPECT_EQ(s->ENHANCED_END_LENGTH, 3.0);
  EXPECT_EQ(s->ENHANCED_END_ID, 21.0);
}

// A constant area typed once stays in the project under the other area
// modes; only area mode 1 may use it (uplift self weight, axial stiffness).
TEST(ProjectReading, ConstantAreaCountsOnlyUnderAreaModeOne) {
  // Runs the base project in uplift, where the self weight depends on the section area, so that a
  // constant area wrongly taken into account would show in the results.
  auto uplift = [](int area_mode, double constant_area) {
    ProjectSpec p = one_layer_sand_us();
    p.loading_type = 1;
    p.area_mode = area_mode;
    p.constant_area = constant_area;
    return run_engine(p);
  };
  const EngineRun plain = uplift(0, 0);
  const EngineRun stale = uplift(0, 500);
  const EngineRun chosen = uplift(1, 500);
  ASSERT_EQ(plain.status, 0) << plain.report;
  ASSERT_EQ(chosen.status, 0) << chosen.report;
  // Compares from the result heading on, because the part ahead of it may echo the typed constant
  // area. If a report lacks the heading, find returns npos and substr throws std::out_of_range,
  // which also fails the test.
  auto results = [](const std::string& report) { return report.substr(report.find("* COMPUTATION RESULT *")); };
  EXPECT_EQ(results(stale.report), results(plain.report));
  EXPECT_EQ(stale.plot, plain.plot);
  // The control for the two checks above: 500 does change the plot when area mode 1 selects it, so
  // their equality means that the value was ignored and not that it has no effect.
  EXPECT_NE(chosen.plot, plain.plot);
}

// A square pile carried as the circle of its perimeter (48 in: OD 15.28 in)
// whose file still holds the end section of the 24 in pipe it was before:
// the section has no bore, so the old bore is no reason to refuse the run.
TEST(ProjectReading, NonCircularPileKeepsAnOldEndSectionWithoutRefusal) {
  ProjectSpec p = one_layer_sand_us();
  p.pile_type = 3;
  p.perimeter = 48;
  p.tip_area = 144;
  p.enhanced_length = 5;
  p.enhanced_id = 23;
  EngineRun run = run_engine(p);
  EXPECT_EQ(run.status, 0) << last_nonblank_line(run.report);
  // On an open circular pipe the same bore beyond the outside diameter is refused.
  p = one_layer_sand_us();
  // The end must be open here, because a closed end drops an impossible end section instead of
  // refusing it. The bore of 23 is then measured against the outside diameter of 16.
  p.closed_end = false;
  p.outside_diameter = 16;
  p.inside_diameter = 15;
  p.enhanced_length = 5;
  p.enhanced_id = 23;
  run = run_engine(p);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(last_nonblank_line(run.report).find("ENHANCED END SECTION 23"), std::string::npos);
}

// A closed end seals the tip: the end section the program keeps while the
// end is closed is no reason to refuse the run, in either unit system. One
// an open pipe could not have is carried as no end section at all (report
// and results as without it); one it could have is carried as read, as it
// always was.
TEST(ProjectReading, AClosedEndRunsWithTheEndSectionItKeepsUnused) {
  struct Case {
    const char* name;
    double length, bore;  // ft and in
    bool carried;         // the state holds the section as read
  };
  const Case cases[] = {
      {"bore beyond the outside diameter", 10, 30, false},
      {"bore as large as the outside diameter", 10, 24, false},
      {"negative bore", 10, -2, false},
      {"implausible length", 5000, 20, false},
      {"section an open pipe could have", 10, 20, true},
  };
  for (const int units : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (units == 1 ? " (US)" : " (SI)"));
      ProjectSpec none = one_layer_sand_us();
      ASSERT_TRUE(none.closed_end);
      // Copied before the end section is added, so the two projects differ in that section alone.
      // Both go through the same conversion to SI below, which keeps any rounding equal on the two
      // sides of the comparison.
      ProjectSpec kept = none;
      kept.enhanced_length = c.length;
      kept.enhanced_id = c.bore;
      if (units == 2) {
        none = to_si(none);
        kept = to_si(kept);
      }
      const EngineRun run = run_engine(kept);
      // A fatal check, because the comparisons below need a finished report. It ends the whole
      // test and not just this case; the trace above then names the case and unit system.
      ASSERT_EQ(run.status, 0) << last_nonblank_line(run.report);
      auto s = read_project_state(kept.text());
      if (c.carried) {
        EXPECT_DOUBLE_EQ(s->ENHANCED_END_LENGTH, kept.enhanced_length);
        EXPECT_DOUBLE_EQ(s->ENHANCED_END_ID, kept.enhanced_id);
        // A section carried as read may show in the report and the results, so there is no reason
        // to compare this run with the one without a section.
        continue;
      }
      // A dropped section leaves the same bore as a project that never had one: the inside
      // diameter of the pile.
      EXPECT_EQ(s->ENHANCED_END_ID, s->INSIDE_DIAMETER);
      const EngineRun without = run_engine(none);
      ASSERT_EQ(without.status, 0);
      const auto input = [](const std::string& report) { return report.substr(report.find("* INPUT INFORMATION *")); };
      EXPECT_EQ(input(run.report), input(without.report));
      EXPECT_EQ(run.plot, without.plot);
    }
  }
}

TEST(ProjectReading, WaterTableIsTheFirstSubmergedRow) {
  struct Case {
    int units;
    std::vector<double> weights;  // one layer per weight, 10 ft (or m) each
    double water_table;
  };
  // Each layer gives two soil rows, its top and its bottom, and the water table is the depth of
  // the first row whose unit weight is below the limit: 75 in US units, 12 in SI. The limit itself
  // is not submerged, hence the pairs 74.9 and 75, 11.9 and 12. With weights 120, 110, 62.6 and 60
  // the first such row is the fifth, at depth 20. A heavier layer further down does not change the
  // answer, and 99999 stands for no submerged row.
  const Case cases[] = {
      {1, {120, 62.6}, 10.0},          // rows 120,120,62.6,62.6: the third row, at 10
      {1, {120, 110, 62.6, 60}, 20.0},
      {1, {75, 80}, 99999.0},          // 75 and above: no water table
      {1, {74.9, 120}, 0.0},
      {2, {19, 11.9}, 10.0},
      {2, {12, 20}, 99999.0},
  };
  for (const Case& c : cases) {
    ProjectSpec p = one_layer_sand_us();
    // Switches the unit system without converting anything, so the other values keep their US
    // magnitudes. That does no harm here, as the project is read but not run.
    p.units = c.units;
    p.layers.clear();
    double bottom = 0;
    for (double w : c.weights) {
      SoilValues v;
      v.unit_weight = w;
      v.friction_angle = 30;
      bottom += 10;
      p.layers.push_back(uniform_layer(kSandLayer, bottom, v));
    }
    EXPECT_EQ(read_project_state(p.text())->WATER_TABLE_DEPTH, c.water_table) << c.weights[0];
  }
}

// One layer of each soil type gives rows 1 and 2 sand, 3 and 4 clay, 5 and 6 silt. The blow_count
// field of a row changes meaning with the soil type: it is the blow count in sand and silt, but
// the yield stress ratio in clay, where the remolded strength is filled in as well.
TEST(ProjectReading, LineBRulesOfSandClayAndSilt) {
  ProjectSpec p = one_layer_sand_us();
  p.layers.clear();
  SoilValues sand;
  sand.unit_weight = 120;
  sand.blow_count = 25;
  p.layers.push_back(uniform_layer(kSandLayer, 10, sand));
  p.layers.push_back(uniform_layer(kClayLayer, 20, clay_values(1000, 25, 1.5)));
  SoilValues silt;
  silt.unit_weight = 115;
  silt.su = 500;
  silt.blow_count = 12;
  p.layers.push_back(uniform_layer(kSiltLayer, 30, silt));
  // Limits friction only. The clay row must then hold 2000 psf as 2.0 ksf with its friction flag
  // off, while its bearing flag stays on, which shows that the two limits are handled apart.
  p.layers[1].max_friction = 2000;
  auto s = read_project_state(p.text());
  const auto& sand_row = s->SOIL_TABLE(1);
  EXPECT_EQ(sand_row.blow_count, 25.0);
  EXPECT_EQ(sand_row.su_remolded, 0.0);
  const auto& clay_row = s->SOIL_TABLE(3);
  EXPECT_DOUBLE_EQ(clay_row.su_remolded, 0.025);  // psf to ksf
  EXPECT_DOUBLE_EQ(clay_row.su, 1.0);
  EXPECT_EQ(clay_row.blow_count, 1.5);  // yield stress ratio
  EXPECT_EQ(clay_row.pi, 30.0);
  EXPECT_DOUBLE_EQ(clay_row.max_friction, 2.0);
  EXPECT_FALSE(clay_row.no_limit_friction);
  EXPECT_TRUE(clay_row.no_limit_bearing);
  const auto& silt_row = s->SOIL_TABLE(5);  // silt takes the sand rule
  EXPECT_EQ(silt_row.blow_count, 12.0);
  EXPECT_EQ(silt_row.su_remolded, 0.0);
  EXPECT_DOUBLE_EQ(silt_row.su, 0.5);
  EXPECT_EQ(s->SOIL_ROW_DEPTH(6), 30.0);
}

TEST(ProjectReading, MaximumOfZeroMeansNoLimit) {
  auto s = read_project_state(one_layer_sand_us().text());
  // An absent limit is stored as 9999999 together with a flag. The number is not divided by 1000
  // as a typed maximum in psf is, so it must be compared as it stands.
  EXPECT_EQ(s->SOIL_TABLE(1).max_friction, 9999999.0);
  EXPECT_EQ(s->SOIL_TABLE(1).max_bearing, 9999999.0);
  EXPECT_TRUE(s->SOIL_TABLE(1).no_limit_friction);
  EXPECT_TRUE(s->SOIL_TABLE(1).no_limit_bearing);
}

TEST(ProjectReading, SectionAreaRowsOnlyFromTwoOn) {
  ProjectSpec p = one_layer_sand_us();
  p.critical_depth_option = 2;
  p.critical_depth = 12.5;
  // With a count of 0 or 1 the project holds no table rows, as area_rows is still empty. A reader
  // that took a row for the count of 1 would shift whatever follows it, so the critical depth is
  // checked along with the count.
  for (int k : {0, 1}) {
    p.area_row_count = k;
    auto s = read_project_state(p.text());
    EXPECT_EQ(s->AREA_ROW_COUNT, k);
    EXPECT_EQ(s->CRITICAL_DEPTH_OPTION, 2);
    EXPECT_EQ(s->CRITICAL_DEPTH, 12.5);
  }
  p.area_rows = {{0, 30}, {20, 25}};
  p.area_mode = 2;
  auto s = read_project_state(p.text());
  EXPECT_EQ(s->AREA_ROW_COUNT, 2);
  EXPECT_EQ(s->AREA_TABLE(2).distance, 20.0);
  EXPECT_EQ(s->AREA_TABLE(2).area, 25.0);
  EXPECT_EQ(s->CRITICAL_DEPTH, 12.5);
}

TEST(ProjectReading, VerificationDepthsLoadingAndCptTableAsRead) {
  ProjectSpec p = one_layer_sand_us();
  p.tz_depths = {5, 10.5};
  p.loading_type = 1;
  p.tension_factor = 0.7;
  p.clay_drained = 1;
  p.plug_option = 2;
  // The checks below look at the second entry of each table, which is the last one here as the
  // state's tables are indexed from 1. A list cut short or shifted by one would show there.
  auto s = read_project_state(p.text(), cpt_text(1, {{0, 10}, {20, 150.5}}));
  EXPECT_EQ(s->TZ_DEPTH_COUNT, 2);
  EXPECT_EQ(s->TZ_DEPTHS(2), 10.5);
  EXPECT_EQ(s->LOADING_TYPE, 1);
  EXPECT_EQ(s->TENSION_FACTOR, 0.7);
  EXPECT_EQ(s->ICP_CLAY_DRAINED, 1);
  EXPECT_EQ(s->PLUG_OPTION, 2);
  EXPECT_EQ(s->CPT_COUNT, 2);
  EXPECT_EQ(s->CPT_QC(2), 150.5);  // ksf in US units, never divided
}

TEST(ProjectReading, CommasAndLineBreaksInsideRecords) {
  std::string text = one_layer_sand_us().text();
  // Gives only five of the record's seven values, separated by commas, a tab and spaces. The
  // reader has to go on to the next line for the other two.
  text = with_line(text, 5, "0,0,24,\t23, 29000000");
  auto lines = lines_of(text);
  lines.insert(lines.begin() + 5, "20 0   this rest of the record's last line is skipped");
  std::string joined;
  for (const auto& l : lines) joined += l + "\n";
  auto s = read_project_state(joined);
  EXPECT_EQ(s->INSIDE_DIAMETER, 23.0);
  EXPECT_EQ(s->PILE_LENGTH, 20.0);
  EXPECT_EQ(s->ENHANCED_END_ID, 23.0);
}

// ---- refusals ----------------------------------------------------------------

struct RefusalCase {
  const char* name;
  // Applied to the base project before it is written as text; nullptr leaves the project as it is.
  // Cases that the spec cannot express, such as a malformed number or a negative count, use the
  // text edit instead.
  std::function<void(ProjectSpec&)> change;
  const char* message;  // part of the report's last line
  std::function<std::string(std::string)> edit = nullptr;  // edits the text instead
  // Left empty, the run keeps the CPT text that EngineFiles starts with.
  std::string cpt = {};
};

// Each case spoils a valid project in one respect and expects three things: status 1, the message
// within the last nonblank line of the report, and an empty plot. The messages quote the offending
// value and, for soil rows, the row number, where rows 1 and 2 are the top and bottom of the first
// layer.
TEST(InputRefusal, EveryImpossibleValueEndsTheRunWithItsMessage) {
  const std::vector<RefusalCase> cases = {
      {"unit system 3", [](ProjectSpec& p) { p.units = 3; }, "UNIT SYSTEM 3 IS NEITHER"},
      {"unit system 0", [](ProjectSpec& p) { p.units = 0; }, "UNIT SYSTEM 0 IS NEITHER"},
      {"print interval 0", [](ProjectSpec& p) { p.print_interval = 0; }, "PRINT INTERVAL 0 IS BELOW 1"},
      {"82 soil rows",
       [](ProjectSpec& p) {
         // Adds 40 copies to the one layer, which makes 41 layers and 82 rows, the first even
         // count above 80. The bottoms rise from 52 to 91, so the depths stay in order and the row
         // count is what is wrong.
         for (int i = 2; i <= 41; ++i) {
           p.layers.push_back(p.layers[0]);
           p.layers.back().bottom = 50.0 + i;
         }
       },
       "SOIL ROW COUNT 82 IS OUTSIDE 2 TO 80"},
      {"zero soil rows", nullptr, "SOIL ROW COUNT 0 IS OUTSIDE 2 TO 80",
       [](std::string t) { return with_line(t, 4, "1 1 0 1 "); }},
      {"negative soil rows", nullptr, "SOIL ROW COUNT -2 IS OUTSIDE",
       [](std::string t) { return with_line(t, 4, "1 1 -2 1 "); }},
      {"odd soil rows", nullptr, "SOIL ROW COUNT 3 IS ODD",
       [](std::string t) { return with_line(t, 4, "1 1 3 1 "); }},
      {"segment length 0", [](ProjectSpec& p) { p.segment_length = 0; },
       "SEGMENT LENGTH (INCREMENT OF PILE LENGTH) 0 IS NOT ABOVE 0"},
      {"segment length -1", [](ProjectSpec& p) { p.segment_length = -1; }, "SEGMENT LENGTH"},
      {"pile type 8", [](ProjectSpec& p) { p.pile_type = 8; }, "PILE TYPE 8 IS OUTSIDE 1 TO 7"},
      {"outside diameter 0", [](ProjectSpec& p) { p.outside_diameter = 0; }, "OUTSIDE DIAMETER 0 IS NOT ABOVE 0"},
      {"stick-up as long as the pile", [](ProjectSpec& p) { p.stickup = 20; },
       "PILE STICKUP LENGTH 20 IS NOT SHORTER THAN THE TOTAL PILE LENGTH 20"},
      {"negative stick-up", [](ProjectSpec& p) { p.stickup = -2; }, "PILE STICKUP LENGTH -2 IS BELOW 0"},
      {"soil type 4", [](ProjectSpec& p) { p.layers[0].type = 4; }, "SOIL TYPE 4 OF SOIL ROW 1 IS NOT 1"},
      {"inside diameter as large as the outside",
       [](ProjectSpec& p) { p.inside_diameter = p.outside_diameter; },
       "INSIDE DIAMETER 24 IS NOT BETWEEN 0 AND THE OUTSIDE DIAMETER 24"},
      {"enhanced end bore beyond the outside diameter of an open pipe",
       [](ProjectSpec& p) {
         p.closed_end = false;
         p.enhanced_length = 5;
         p.enhanced_id = 30;
       },
       "INSIDE DIAMETER OF THE ENHANCED END SECTION 30 IS NOT BETWEEN"},
      {"friction angle 90", [](ProjectSpec& p) { p.layers[0].top.friction_angle = 90; },
       "FRICTION ANGLE 90 OF SOIL ROW 1 IS NOT BETWEEN 0 AND 90 DEGREES"},
      {"negative unit weight", [](ProjectSpec& p) { p.layers[0].top.unit_weight = -60; },
       "UNIT WEIGHT -60 OF SOIL ROW 1 IS BELOW 0"},
      {"negative blow count", [](ProjectSpec& p) { p.layers[0].top.blow_count = -5; },
       "BLOW COUNT -5 OF SOIL ROW 1 IS BELOW 0"},
      {"negative earth pressure", [](ProjectSpec& p) { p.layers[0].top.k0 = -0.8; },
       "LATERAL EARTH PRESSURE COEFFICIENT -0.8 OF SOIL ROW 1 IS BELOW 0"},
      {"negative cone resistance", [](ProjectSpec& p) { p.layers[0].top.qc = -100; },
       "CONE RESISTANCE QC -100 OF SOIL ROW 1 IS BELOW 0"},
      {"negative taper angle", [](ProjectSpec& p) { p.taper_angle = -1; }, "TAPER ANGLE -1 IS BELOW 0"},
      {"decreasing depths",
       [](ProjectSpec& p) {
         // The copy is made before the bottoms are set. The rows then end at 30 for the first
         // layer and 25 for the second, and row 4, the bottom of the second layer, is the one that
         // goes back up.
         p.layers.push_back(p.layers[0]);
         p.layers[0].bottom = 30;
         p.layers[1].bottom = 25;
       },
       "DEPTH 25 OF SOIL ROW 4 IS ABOVE THE DEPTH 30"},
      {"101 t-z depths", [](ProjectSpec& p) { p.tz_depths.assign(101, 5.0); },
       "NUMBER OF T-Z CURVE DEPTHS 101 IS OUTSIDE 0 TO 100"},
      {"negative t-z depth count", nullptr, "NUMBER OF T-Z CURVE DEPTHS -1",
       [](std::string t) {
         auto lines = lines_of(t);
         // Counts the line from the end, leaving four lines after it. The line break in the
         // replacement turns that one line into two, so the count of -1 stands on a line of its
         // own.
         return with_line(t, static_cast<int>(lines.size()) - 4, "1\r\n-1");
       }},
      {"101 section-area rows",
       [](ProjectSpec& p) {
         // The distances run from 0 to 20 in steps of 0.2, so they end at the pile length of 20
         // and the number of rows is the fault to be reported.
         for (int i = 0; i < 101; ++i) p.area_rows.push_back({0.2 * i, 30});
       },
       "NUMBER OF SECTION AREA ROWS 101 IS OUTSIDE 0 TO 100"},
      {"1001 CPT points", nullptr, "NUMBER OF CPT POINTS 1001 IS OUTSIDE 0 TO 1000", nullptr,
       cpt_text(1, std::vector<std::pair<double, double>>(1001, {1.0, 10.0}))},
      {"text for a number", nullptr, "\"2O\" IS NOT A NUMBER",
       [](std::string t) { return with_line(t, 5, "0 0 24 23 29000000 2O 0"); }},
      {"decimal point in an integer", nullptr, "\"1.0\" IS NOT AN INTEGER",
       [](std::string t) { return with_line(t, 4, "1 1.0 2 1 "); }},
      {"CPT text for a number", nullptr, "ERROR IN CPT FILE", nullptr, " 1 1\r\n  0.0  abc\r\n"},
      // Negative values of quantities that are magnitudes, and a chart choice
      // outside the charts.
      {"negative LRFD factor on friction", [](ProjectSpec& p) { p.layers[0].lrfd_friction = -5; },
       "LRFD FACTOR ON UNIT FRICTION -5 OF SOIL ROW 1 IS BELOW 0"},
      {"negative LRFD factor on bearing", [](ProjectSpec& p) { p.layers[0].lrfd_bearing = -0.5; },
       "LRFD FACTOR ON UNIT BEARING -0.5 OF SOIL ROW 1 IS BELOW 0"},
      {"negative zero-friction length", [](ProjectSpec& p) { p.zero_friction_length = -1; },
       "ZERO FRICTION LENGTH -1 IS BELOW 0"},
      {"negative plasticity index",
       [](ProjectSpec& p) {
         // The base layer is sand, so a clay layer takes its place before the plasticity index is
         // spoiled. Only the top is changed, which is why the message names row 1.
         p.layers[0] = uniform_layer(kClayLayer, 50, clay_values(1000, 500, 1));
         p.layers[0].top.pi = -10;
       },
       "PLASTICITY INDEX -10 OF SOIL ROW 1 IS BELOW 0"},
      {"negative tension factor", [](ProjectSpec& p) { p.tension_factor = -0.5; },
       "REDUCTION FACTOR FOR TENSION -0.5 IS BELOW 0"},
      {"negative user critical depth", [](ProjectSpec& p) { p.critical_depth = -3; },
       "USER CRITICAL DEPTH -3 IS BELOW 0"},
      {"negative CPT depth", nullptr, "DEPTH -1 OF CPT POINT 1 IS BELOW 0", nullptr,
       cpt_text(1, {{-1, 10}, {20, 100}})},
      {"negative CPT cone resistance", nullptr, "CONE RESISTANCE QC -10 OF CPT POINT 2 IS BELOW 0", nullptr,
       cpt_text(1, {{0, 10}, {20, -10}})},
      {"adhesion option 5",
       [](ProjectSpec& p) {
         p.layers[0] = uniform_layer(kClayLayer, 50, clay_values(1000, 500, 1));
         p.layers[0].top.adhesion = 5;
       },
       "ADHESION OPTION 5 OF SOIL ROW 1 IS NOT ONE OF 0, 1, 2, 3 AND 4"},
      {"adhesion option -1",
       [](ProjectSpec& p) {
         p.layers[0] = uniform_layer(kClayLayer, 50, clay_values(1000, 500, 1));
         p.layers[0].top.adhesion = -1;
       },
       "ADHESION OPTION -1 OF SOIL ROW 1 IS NOT ONE OF 0, 1, 2, 3 AND 4"},
      // Finite but absurd values, which carried the methods into NaN and
      // infinity: refused against the quantity's plausible range.
      {"modulus of 1E-320", [](ProjectSpec& p) { p.modulus = 1e-320; },
       "MODULUS OF ELASTICITY 1E-320 IS BELOW THE PLAUSIBLE LIMIT OF 1000 PSI"},
      {"negative modulus", [](ProjectSpec& p) { p.modulus = -29000000; },
       "MODULUS OF ELASTICITY -2.9E+07 IS BELOW THE PLAUSIBLE LIMIT OF 1000 PSI"},
      // The SI bound is the US bound converted.
      {"SI modulus just below 1000 psi",
       [](ProjectSpec& p) {
         // The bound of 1000 psi is 6894.757 kPa, so 6894 lies just under it. The other values of
         // the project are not converted; the modulus is the one expected to be refused.
         p.units = 2;
         p.modulus = 6894;
       },
       "MODULUS OF ELASTICITY 6894 IS BELOW THE PLAUSIBLE LIMIT OF 6894.757 KPA"},
      {"undrained strength of 1E+308",
       [](ProjectSpec& p) { p.layers[0] = uniform_layer(kClayLayer, 50, clay_values(1e308, 500, 1)); },
       "UNDRAINED SHEAR STRENGTH 1E+308 OF SOIL ROW 1 IS ABOVE THE PLAUSIBLE LIMIT OF 1.1E+08 PSF"},
      {"LRFD factor of 1E+308", [](ProjectSpec& p) { p.layers[0].lrfd_bearing = 1e308; },
       "LRFD FACTOR ON UNIT BEARING 1E+308 OF SOIL ROW 1 IS ABOVE THE PLAUSIBLE LIMIT OF 10"},
      {"tip area of 1E+308",
       [](ProjectSpec& p) {
         p.perimeter = 48;
         p.tip_area = 1e308;
       },
       "TIP AREA 1E+308 IS ABOVE THE PLAUSIBLE LIMIT OF 1E+06 IN2"},
      // A verification depth may be negative; only its magnitude is bounded.
      {"t-z depth far above the ground", [](ProjectSpec& p) { p.tz_depths = {5, -3301}; },
       "T-Z CURVE DEPTH 2 -3301 IS BELOW THE PLAUSIBLE LIMIT OF -3300 FT"},
      {"SI t-z depth far below the ground",
       [](ProjectSpec& p) {
         // 3300 ft times 0.3048 is 1005.84 m, so 1006 is just past the bound.
         p.units = 2;
         p.tz_depths = {1006};
       },
       "T-Z CURVE DEPTH 1 1006 IS ABOVE THE PLAUSIBLE LIMIT OF 1005.84 M"},
      {"layer depth of 1E+308",
       [](ProjectSpec& p) {
         p.layers.push_back(p.layers[0]);
         p.layers[1].bottom = 1e308;
         p.profile_depth = 50;
       },
       "DEPTH 1E+308 OF SOIL ROW 4 IS ABOVE THE PLAUSIBLE LIMIT OF 3300 FT"},
      {"SI unit weight of 1E+308",
       [](ProjectSpec& p) {
         p.units = 2;
         p.layers[0].top.unit_weight = 1e308;
       },
       "UNIT WEIGHT 1E+308 OF SOIL ROW 1 IS ABOVE THE PLAUSIBLE LIMIT OF 102.1069 KN/M3"},
      {"CPT cone resistance of 1E+308", nullptr,
       "CONE RESISTANCE QC 1E+308 OF CPT POINT 2 IS ABOVE THE PLAUSIBLE LIMIT OF 110000 KSF", nullptr,
       cpt_text(1, {{0, 10}, {20, 1e308}})},
      {"profile shallower than one segment",
       [](ProjectSpec& p) {
         // These values have to pass the other checks first: the stick-up of 0.9 is shorter than
         // the pile of 1 and the bore of 0.5 is smaller than the outside diameter of 1. What
         // remains is a profile of 0.5 ft against a segment of 1 ft.
         p.total_length = 1;
         p.stickup = 0.9;
         p.outside_diameter = 1;
         p.inside_diameter = 0.5;
         p.layers[0].bottom = 0.5;
       },
       "DEEPEST SOIL DEPTH 0.50 FT. IS SHALLOWER THAN ONE SEGMENT OF 1.00 FT."},
  };
  for (const RefusalCase& c : cases) {
    ProjectSpec p = one_layer_sand_us();
    if (c.change) c.change(p);
    std::string text = p.text();
    // The edit works on the text that the changed project produced, so it has to come after the
    // change.
    if (c.edit) text = c.edit(text);
    EngineFiles files;
    files.project = text;
    if (!c.cpt.empty()) files.cpt = c.cpt;
    EngineRun run = run_engine(files);
    // Nonfatal checks, so one failing case does not hide the cases after it; the name tells them
    // apart.
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(last_nonblank_line(run.report).find(c.message), std::string::npos)
        << c.name << ": " << last_nonblank_line(run.report);
    EXPECT_EQ(run.plot, "") << c.name;
  }
}

// A value at the plausible bound of one unit system runs, and so does the
// same project after the program's change of units (values written to ten
// digits): the bounds of the two systems are one range, not two that
// overlap.
struct BoundCase {
  const char* name;
  int units;  // the unit system the value is typed in
  // Applied after the base project has been converted to the units above, so the values it sets
  // are in those units. It may be nullptr when only the CPT points matter.
  std::function<void(ProjectSpec&)> change;
  std::vector<std::pair<double, double>> cpt = {};  // CPT points in the same units
};

TEST(InputRefusal, ValuesAtAPlausibleBoundRunInBothUnitSystems) {
  // Several of these are the near side of a limit that the refusal cases cross. A t-z depth of
  // -3300 ft runs here and -3301 ft is refused there; a modulus of 1000 psi runs here and 6894 kPa
  // is refused there.
  const std::vector<BoundCase> cases = {
      {"modulus of 1000 psi", 1, [](ProjectSpec& p) { p.modulus = 1000; }},
      {"modulus of 7E+09 kPa", 2, [](ProjectSpec& p) { p.modulus = 7e9; }},
      {"pile of 3280 ft", 1,
       [](ProjectSpec& p) {
         p.total_length = 3280;
         // Keeps the run within the limit of 500 segments: 3295 ft needs about 330 segments of 10
         // ft, but would need 3295 of the base project's 1 ft.
         p.segment_length = 10;
         p.layers[0].bottom = 3295;
       }},
      {"outside diameter of 2.5 mm", 2,
       [](ProjectSpec& p) {
         p.outside_diameter = 2.5;
         // The converted bore of the base pile, 23 in or about 584 mm, would be larger than this
         // outside diameter and be refused for that reason.
         p.inside_diameter = 0;
       }},
      {"outside diameter of 1000 in", 1,
       [](ProjectSpec& p) {
         p.outside_diameter = 1000;
         p.inside_diameter = 900;
         p.layers[0].bottom = 200;
       }},
      {"perimeter of 0.3 in", 1,
       [](ProjectSpec& p) {
         p.pile_type = 6;
         p.perimeter = 0.3;
         p.tip_area = 0.005;
       }},
      {"perimeter of 3200 in", 1,
       [](ProjectSpec& p) {
         p.pile_type = 6;
         p.perimeter = 3200;
         p.tip_area = 5000;
         p.layers[0].bottom = 200;
       }},
      {"tip area of 1E+06 in2", 1, [](ProjectSpec& p) { p.tip_area = 1e6; }},
      {"unit weight of 650 pcf", 1, [](ProjectSpec& p) { p.layers[0].top.unit_weight = 650; }},
      {"maximum unit bearing of 5E+06 kPa", 2, [](ProjectSpec& p) { p.layers[0].max_bearing = 5e6; }},
      {"user unit friction of -5E+06 kPa", 2, [](ProjectSpec& p) { p.layers[0].top.user_friction = -5e6; }},
      {"cone resistance of 5E+06 kPa", 2, [](ProjectSpec& p) { p.layers[0].top.qc = 5e6; }},
      {"CPT cone resistance of 5E+06 kPa", 2, nullptr, {{0, 0}, {15.24, 5e6}}},
      {"t-z depth 3300 ft above the ground", 1, [](ProjectSpec& p) { p.tz_depths = {5, -3300}; }},
  };
  for (const BoundCase& c : cases) {
    // The order matters: the base project is converted first and the bound value set afterwards,
    // so that 7E+09 is typed in kPa and not taken for psi and converted.
    ProjectSpec typed = in_units(one_layer_sand_us(), c.units);
    if (c.change) c.change(typed);
    for (int units : {1, 2}) {
      const ProjectSpec p = in_units(typed, units, 10);
      // The CPT points are not part of the project spec and need a conversion of their own. They
      // stay exactly as typed in their own unit system and are rounded to ten digits in the other.
      // A case without points gives a CPT text with an empty table.
      const auto points = c.units == units ? c.cpt : cpt_points_in(c.cpt, units, 10);
      EngineRun run = run_engine(p, cpt_text(units, points));
      EXPECT_EQ(run.status, 0) << c.name << " in unit system " << units << ": " << last_nonblank_line(run.report);
    }
  }
}

// The segment count comes from the depth of the profile and the segment length: 50 / 0.1 is 500,
// the largest count that runs, and 50.1 / 0.1 is 501.
TEST(InputRefusal, FiveHundredSegmentsRunAndFiveHundredOneAreRefused) {
  ProjectSpec p = one_layer_sand_us();
  p.segment_length = 0.1;
  p.layers[0].bottom = 50;  // 500 segments
  EngineRun run = run_engine(p);
  EXPECT_EQ(run.status, 0) << last_nonblank_line(run.report);

  p.profile_depth = 50.1;  // 501 segments
  run = run_engine(p);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.plot, "");
  auto lines = lines_of(run.report);
  // Guards the indexes below, as size() - 3 on a shorter list would wrap round to a huge unsigned
  // value. This message takes three lines, so the last line alone would not show the count.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], " YOUR NUMBERS OF SEGMENT  501 IS LARGER THAN");
  EXPECT_EQ(lines[lines.size() - 2], " DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF ");
  EXPECT_EQ(lines.back(), " SEGMENT OR CONSULT TARVEX, INC. FOR CHANGING THE DEFAULT VALUE");
  // This refusal comes late: the result heading is already in the report when the run stops,
  // although the plot is still empty.
  EXPECT_NE(run.report.find("* COMPUTATION RESULT *"), std::string::npos);

  p.profile_depth = 1e300;  // far beyond: the count does not fit its field
  run = run_engine(p);
  EXPECT_EQ(run.status, 1);
  // The count is printed in a field four characters wide, which is why 501 has two spaces before
  // it above. A number too large for the field is shown as four asterisks.
  EXPECT_NE(run.report.find(" YOUR NUMBERS OF SEGMENT **** IS LARGER THAN"), std::string::npos);
}

// Every token boundary of a valid project file and CPT file: the file cut
// there is refused cleanly (status 1, message in the report, no crash).
std::vector<std::size_t> token_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  // Starts as false so that a token at the very beginning counts too. For "ab  c" the starts are 0
  // and 4; cutting at 4 keeps "ab" and the spaces, and cutting at 0 leaves an empty file.
  bool in_token = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool separator = text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t';
    if (!separator && !in_token) starts.push_back(i);
    in_token = !separator;
  }
  return starts;
}

TEST(InputRefusal, FileCutShortAtEveryTokenIsRefused) {
  ProjectSpec p = one_layer_sand_us();
  // A t-z depth and two section-area rows put these optional tables into the file, so that the
  // cuts fall inside them as well.
  p.tz_depths = {5};
  p.area_rows = {{0, 30}, {20, 30}};
  const std::string project = p.text();
  const std::string cpt = cpt_text(1, {{0, 10}, {20, 100}});
  // All runs share this folder, one after the other, so each run also has to cope with what the
  // previous one left there.
  TempFolder folder;
  EngineFiles files;
  files.cpt = cpt;
  for (std::size_t cut : token_starts(project)) {
    files.project = project.substr(0, cut);
    EngineRun run = run_engine_in(folder, files);
    EXPECT_EQ(run.status, 1) << "project cut at " << cut;
    EXPECT_NE(last_nonblank_line(run.report).find("PROJECT FILE"), std::string::npos)
        << "project cut at " << cut << ": " << last_nonblank_line(run.report);
  }
  // The last pass of the loop left a shortened project behind. The whole one must be restored, or
  // the runs below would be refused for the project and not for the CPT file.
  files.project = project;
  for (std::size_t cut : token_starts(cpt)) {
    files.cpt = cpt.substr(0, cut);
    EngineRun run = run_engine_in(folder, files);
    EXPECT_EQ(run.status, 1) << "CPT file cut at " << cut;
    EXPECT_NE(last_nonblank_line(run.report).find("CPT FILE"), std::string::npos) << cut;
  }
  files.cpt = cpt;
  // The control: with both files whole the run succeeds, so the refusals above come from the cuts.
  // It also shows that a refused run leaves nothing in the folder that stops a later one.
  EXPECT_EQ(run_engine_in(folder, files).status, 0);
}

TEST(InputRefusal, ReaderRefusalsNameTheRecord) {
  ProjectSpec p = one_layer_sand_us();
  // The x is the eleventh value of the line and the line is the eleventh of the file, so both
  // numbers in the message are 11 and each is looked for with its own word.
  std::string text = with_line(p.text(), 11, "0 0 0.0 25 0.0 0.0 0 0 0 1 x 0 ");
  try {
    read_project_state(text);
    // Reached only if the reader accepts the text. FAIL records the failure and returns; an
    // exception of another type passes the catch below and is reported by the test framework.
    FAIL() << "not refused";
  } catch (const korba::EngineRefusal& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("SOIL ROW 1 LINE B"), std::string::npos) << m;
    EXPECT_NE(m.find("VALUE 11"), std::string::npos) << m;
    EXPECT_NE(m.find("LINE 11"), std::string::npos) << m;
  }
}

}  // namespace
