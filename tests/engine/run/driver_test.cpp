// The analysis driver: segment set-up, soil rows carried onto the segments,
// output rows, the user-value test, resistance factors on the tip rows and
// the load-transfer input of the load-settlement analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>
#include <string>

#include "engine_harness.h"
#include "project_state.h"
#include "run/routines.h"

namespace {

using namespace korba::test;
using korba::EngineState;

SoilValues sand_values(double unit_weight, double phi, double nq = 20) {
  SoilValues v;
  v.unit_weight = unit_weight;
  v.friction_angle = phi;
  v.k0 = 0.8;
  v.nq = nq;
  return v;
}

TEST(SegmentSetup, OutputRowsAndPrintedRows) {
  struct Case {
    int interval;
    int printed;
  };
  for (const Case& c : {Case{1, 41}, Case{5, 9}, Case{3, 15}, Case{40, 2}, Case{41, 2}, Case{100, 2}, Case{2147483647, 2}}) {
    ProjectSpec p = one_layer_sand_us();
    p.total_length = 40;
    p.print_interval = c.interval;
    auto s = run_project_state(p.text());
    EXPECT_EQ(s->SEGMENT_COUNT, 50);
    EXPECT_EQ(s->POINT_COUNT, 41);
    EXPECT_EQ(s->PRINT_ROW_COUNT, c.printed) << c.interval;
    for (int i = 1; i <= 42; ++i) EXPECT_DOUBLE_EQ(s->SEGMENT_DEPTH_PAIRS(i), i - 1.0);
  }
}

TEST(SegmentSetup, ThinLayersCollapseOrStretchToASegment) {
  struct Case {
    double thin_bottom;  // the thin layer lies from 10 to here; the next one to 20
    double moved_to;     // where the thin layer's bottom and the next top end up
  };
  for (const Case& c : {Case{10.3, 10.0}, Case{10.7, 11.0}, Case{10.5, 11.0}, Case{11.0, 11.0}}) {
    ProjectSpec p = one_layer_sand_us();
    p.layers = {uniform_layer(kSandLayer, 10, sand_values(120, 30)),
                uniform_layer(kSandLayer, c.thin_bottom, sand_values(110, 32)),
                uniform_layer(kSandLayer, 30, sand_values(100, 34))};
    auto s = read_project_state(p.text());
    korba::ECHO_INPUT(*s);
    ASSERT_TRUE(korba::SEGMENT_SETUP(*s));
    EXPECT_EQ(s->SOIL_ROW_DEPTH(3), 10.0);
    EXPECT_DOUBLE_EQ(s->SOIL_ROW_DEPTH(4), c.moved_to) << c.thin_bottom;
    EXPECT_DOUBLE_EQ(s->SOIL_ROW_DEPTH(5), c.moved_to) << c.thin_bottom;
    EXPECT_EQ(s->SOIL_ROW_DEPTH(6), 30.0);
    EXPECT_EQ(s->SEGMENT_COUNT, 30);
  }
}

// Two depths are one where they agree to the eight significant digits the
// project file keeps of a soil depth, or within the absolute tolerance of
// 1E-06 for depths below 10; depths the file tells apart stay apart.
TEST(SegmentSetup, DepthsThatAgreeToTheFilesPrecisionAreOneDepth) {
  struct Case {
    double a, b;
    bool same;
  };
  const double ft = 0.656167979;  // 0.2 m segments written in feet
  const Case cases[] = {
      {114.17323, 174 * ft, true},         // 34.8 m as the file writes it, and 174 segments
      {4.2650919, 6.5 * ft, true},         // 1.3 m, and a segment middle
      {11.154856 - 10.826772, 0.5 * ft, true},
      {114.17321, 114.17323, false},       // two units apart in the eighth digit
      {99.999996, 99.999998, false},
      {1234.5678, 1234.5679, true},        // one unit: the rounding of two depths
      {1234.5676, 1234.5679, false},
      {3.0000009, 3.0, true},              // below 10: the absolute tolerance
      {3.0000012, 3.0, false},
      {0.0, 1e-7, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korba::same_depth(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(korba::deeper_than(c.a, c.b) || korba::shallower_than(c.a, c.b), !c.same) << c.a << " " << c.b;
  }
}

// The tie at the edges of the decades, where the eighth digit moves: a depth
// just below 100 ties within 1.5E-06, one at 100 within 1.5E-05. Below 10 the
// absolute 1E-06 holds.
TEST(SegmentSetup, TheTieFollowsTheEighthDigitAcrossTheDecades) {
  struct Case {
    double depth;
    double unit;  // one unit in the eighth significant digit, or the absolute tolerance below 10
    double units_apart;
    bool same;
  };
  const double below_10 = 9.9999999;
  const Case cases[] = {
      {below_10, 1e-6, 0.9, true},       {below_10, 1e-6, 1.1, false},
      {10.0, 1e-6, 1.5, true},           {10.0, 1e-6, 1.6, false},
      {99.999999, 1e-6, 1.5, true},      {99.999999, 1e-6, 1.6, false},
      {100.0, 1e-5, 1.5, true},          {100.0, 1e-5, 1.6, false},
      {999.99999, 1e-5, 1.5, true},      {999.99999, 1e-5, 1.6, false},
      {1000.0, 1e-4, 1.5, true},         {1000.0, 1e-4, 1.6, false},
      {9999.9999, 1e-4, 1.5, true},      {9999.9999, 1e-4, 1.6, false},
      {10000.0, 1e-3, 1.5, true},        {10000.0, 1e-3, 1.6, false},
  };
  for (const Case& c : cases) {
    // The deeper of the two depths sets the digit; a hair under 1.5 units
    // keeps the sum's rounding out of the comparison.
    const double apart = c.units_apart * c.unit * (c.units_apart == 1.5 ? 1 - 1e-9 : 1.0);
    const double upper = c.depth;
    const double lower = c.depth - apart;
    EXPECT_EQ(korba::same_depth(lower, upper), c.same) << c.depth << " " << c.units_apart;
    EXPECT_EQ(korba::same_depth(-lower, -upper), c.same) << -c.depth << " " << c.units_apart;
    EXPECT_EQ(korba::deeper_than(upper, lower), !c.same) << c.depth << " " << c.units_apart;
    EXPECT_EQ(korba::shallower_than(lower, upper), !c.same) << c.depth << " " << c.units_apart;
  }
}

// The tie looked up by decade is the rule's own, to the last bit, also for
// depths a few units in the last place from a power of ten (where the
// logarithm may round up to the next decade) and far beyond any pile.
TEST(SegmentSetup, TheTieByDecadeIsTheRulesTie) {
  std::vector<double> depths = {0.0, 1e-300, 5.0, 1e11, 1e300, HUGE_VAL, std::nan("")};
  for (double power = 10.0; power <= 1e12; power *= 10.0) {
    double below = power, above = power;
    for (int i = 0; i < 40; ++i) {
      depths.push_back(below = std::nextafter(below, 0.0));
      depths.push_back(above = std::nextafter(above, HUGE_VAL));
    }
    depths.push_back(power);
  }
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> exponent(-3.0, 12.0);
  for (int i = 0; i < 100000; ++i) depths.push_back(std::pow(10.0, exponent(random)));
  for (double d : depths) {
    const double rule = korba::depth_tie_by_rule(std::fabs(d));
    EXPECT_EQ(korba::depth_tie(d, 0.0), rule) << d;
    EXPECT_EQ(korba::depth_tie(-0.5 * d, d), rule) << d;
  }

  // The comparisons decide plain cases without the width of the tie; they
  // must still decide every case as the rule does, also with gaps around
  // the widest tie of the decade.
  std::uniform_real_distribution<double> gap_in_ties(0.0, 12.0);
  for (int i = 0; i < 100000; ++i) {
    const double a = std::pow(10.0, exponent(random));
    const double b = a + (i % 2 ? 1 : -1) * gap_in_ties(random) * korba::depth_tie_by_rule(a);
    const double tie = korba::depth_tie_by_rule(std::max(std::fabs(a), std::fabs(b)));
    EXPECT_EQ(korba::same_depth(a, b), std::fabs(a - b) <= tie) << a << " " << b;
    EXPECT_EQ(korba::deeper_than(a, b), a - b > tie) << a << " " << b;
    EXPECT_EQ(korba::at_or_above(a, b), a - b <= tie) << a << " " << b;
  }
}

TEST(Interpolation, SoilColumnsAtSegmentMiddles) {
  ProjectSpec p = one_layer_sand_us();
  LayerSpec sand = uniform_layer(kSandLayer, 10, sand_values(100, 30, 20));
  sand.bottom_differs = true;
  sand.bottom_values = sand_values(120, 34, 40);
  SoilValues clay;
  clay.unit_weight = 110;
  clay.su = 1000;
  clay.su_remolded = 500;
  clay.user_friction = 1000;
  clay.user_bearing = 9000;
  LayerSpec clay_layer = uniform_layer(kClayLayer, 30, clay);
  clay_layer.bottom_differs = true;
  clay_layer.bottom_values = clay;
  clay_layer.bottom_values.su = 3000;
  clay_layer.lrfd_bearing = 0.8;
  p.layers = {sand, clay_layer};
  p.loading_type = 1;
  p.tension_factor = 0.5;  // never scales the user's values
  p.tz_method = 5;
  p.select(5);
  auto s = run_project_state(p.text());
  EXPECT_DOUBLE_EQ(s->POINT_TOP_DEPTH(1), 0.0);
  EXPECT_DOUBLE_EQ(s->POINT_BOTTOM_DEPTH(1), 1.0);
  EXPECT_DOUBLE_EQ(s->POINT_UNIT_WEIGHT(1), 101.0);
  EXPECT_DOUBLE_EQ(s->POINT_FRICTION_ANGLE(1), 30.2);
  EXPECT_DOUBLE_EQ(s->POINT_UNIT_WEIGHT(10), 119.0);
  EXPECT_DOUBLE_EQ(s->POINT_NQ_LAYER(10), 39.0);
  EXPECT_EQ(s->POINT_SOIL_TYPE(10), 1.0);
  EXPECT_EQ(s->POINT_SOIL_TYPE(11), 2.0);
  EXPECT_DOUBLE_EQ(s->POINT_SU(11), 1.0 + 2.0 * 0.5 / 20.0);  // ksf, middle of 10-11
  EXPECT_DOUBLE_EQ(s->POINT_SU_REMOLDED(11), 0.5);
  EXPECT_DOUBLE_EQ(s->POINT_USER_FRICTION(11), 1.0);  // psf to ksf, no tension factor
  EXPECT_DOUBLE_EQ(s->POINT_USER_BEARING(11), 9.0);
  EXPECT_EQ(s->POINT_USER_FRICTION(10), 0.0);
  EXPECT_DOUBLE_EQ(s->POINT_LRFD_BEARING(20), 0.8);
  EXPECT_EQ(s->ROW_SOIL_TYPE(1), 1.0);
  EXPECT_EQ(s->ROW_SOIL_TYPE(11), 1.0);  // 10 ft lies in the segment ending at 10
  EXPECT_EQ(s->ROW_SOIL_TYPE(12), 2.0);
  EXPECT_TRUE(s->GENERAL_COMPUTABLE);
  EXPECT_NE(s->report.buffered().find("* GENERAL METHOD *"), std::string::npos);
}

TEST(Interpolation, SegmentsBelowTheDeepestRowStayFinite) {
  // The last layer collapses to nothing (0.3 dz) and the profile reaches
  // 5 ft below it: the row search stops at the last row and reads its values.
  ProjectSpec p = one_layer_sand_us();
  SoilValues clay;
  clay.unit_weight = 110;
  clay.su = 2000;
  p.layers = {uniform_layer(kSandLayer, 50, sand_values(120, 30)), uniform_layer(kClayLayer, 50.3, clay)};
  p.profile_depth = 55;
  auto s = run_project_state(p.text());
  ASSERT_EQ(s->SEGMENT_COUNT, 55);
  for (int k = 1; k <= 55; ++k) {
    EXPECT_TRUE(std::isfinite(s->POINT_SU(k))) << k;
    EXPECT_TRUE(std::isfinite(s->POINT_UNIT_WEIGHT(k))) << k;
  }
  EXPECT_DOUBLE_EQ(s->POINT_SU(55), 2.0);
  EXPECT_EQ(s->POINT_SOIL_TYPE(55), 2.0);

  // A uniform layer simply continues below its bottom row.
  p = one_layer_sand_us();
  p.profile_depth = 60;
  s = run_project_state(p.text());
  EXPECT_DOUBLE_EQ(s->POINT_K0(60), 0.8);
  EXPECT_DOUBLE_EQ(s->POINT_UNIT_WEIGHT(60), 60.0);
}

// A column falling steeply within a thin layer would go below zero on the
// layer's line carried below its last row: every column stops at 0. Here a
// blow count from 11 to 0 over a 0.6 m layer, stretched to 1 m, would give
// -3.3 in the segment below it, and a negative ICP end bearing there.
TEST(Interpolation, SoilColumnsNeverGoBelowZero) {
  ProjectSpec p;
  p.units = 2;
  p.closed_end = true;
  p.outside_diameter = 610;
  p.inside_diameter = 0;
  p.modulus = 2e8;
  p.total_length = 15;
  p.select(7);
  p.tz_method = 7;
  SoilValues upper;
  upper.unit_weight = 18;
  upper.friction_angle = 30;
  upper.nq = 20;
  upper.k0 = 1;
  upper.blow_count = 11;
  LayerSpec thin = uniform_layer(kSandLayer, 9.8, upper);
  thin.bottom_differs = true;
  thin.bottom_values = upper;
  thin.bottom_values.blow_count = 0;
  SoilValues lower = upper;
  lower.friction_angle = 35;
  lower.blow_count = 20;
  p.layers = {uniform_layer(kSandLayer, 9.2, upper), thin, uniform_layer(kSandLayer, 20, lower)};
  auto s = run_project_state(p.text());
  EXPECT_EQ(s->POINT_BLOW_COUNT(11), 0.0);
  constexpr int kIcp = 6;
  EXPECT_NEAR(s->UNFACTORED_TIP(kIcp, 11), 173.5, 0.05);  // 10 m
  EXPECT_NEAR(s->UNFACTORED_TIP(kIcp, 12), 315.4, 0.05);  // 11 m

  // The user's own unit values may be given below zero: their line stops at
  // the lower of its rows, not at zero (-10 to -30 over the thin layer would
  // reach -36 in the segment below it).
  p.layers[1].top.user_friction = -10;
  p.layers[1].bottom_values.user_friction = -30;
  s = run_project_state(p.text());
  EXPECT_DOUBLE_EQ(s->POINT_USER_FRICTION(11), -30.0);
}

TEST(UserMethod, AllUserValuesZeroMeansNoTableAndNoCurveButANote) {
  const std::string note =
      "\n\n\n          NOTE: GENERAL METHOD NOT COMPUTED - NO LAYER GIVES USER-SPECIFIED VALUES.\n";
  ProjectSpec p = one_layer_sand_us();
  p.select(5);
  const EngineRun run = run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  EXPECT_EQ(run.report.find("* GENERAL METHOD *"), std::string::npos);
  EXPECT_EQ(run.plot.substr(0, 2), "1 ");  // API alone is counted
  // The note stands where the table would, once, ahead of the other tables.
  const std::size_t at = run.report.find(note);
  ASSERT_NE(at, std::string::npos) << run.report;
  EXPECT_EQ(run.report.find(note, at + 1), std::string::npos);
  const std::size_t results = run.report.find("* COMPUTATION RESULT *");
  ASSERT_NE(results, std::string::npos);
  EXPECT_LT(results, at);
  EXPECT_LT(at, run.report.find("API RP-2A (1994)"));

  // Not selected: no note.
  p.methods = {};
  p.select(4);
  EXPECT_EQ(run_engine(p).report.find("GENERAL METHOD"), std::string::npos);
}

// Resistance factor on the end bearing: printed tips are factored, the
// load-settlement input holds the unfactored tip, even for a factor of 0.
// A load-transfer method that did not run leaves a note, never a silent
// all-zero load-settlement curve.
TEST(Driver, LoadTransferMethodThatDidNotRunIsNoted) {
  struct Case {
    const char* name;
    int tz_method, offshore;
    bool noted;
  };
  const Case cases[] = {
      {"API", 4, 1, false},
      {"user method without values", 5, 1, true},
      {"NGI with the offshore methods off", 6, 0, true},
      {"NGI", 6, 1, false},
      {"unknown code", 0, 1, true},
  };
  for (const Case& c : cases) {
    ProjectSpec p = one_layer_sand_us();
    p.tz_method = c.tz_method;
    p.offshore = c.offshore;
    const EngineRun run = run_engine(p);
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.report;
    EXPECT_EQ(run.report.find("NOTE: THE LOAD-TRANSFER METHOD") != std::string::npos, c.noted) << c.name;
  }
}

TEST(ResistanceFactors, PrintedTipIsFactoredLoadTransferTipIsNot) {
  for (double factor : {0.8, 0.0}) {
    for (int code : {1, 2, 3, 4, 9}) {
      ProjectSpec p = one_layer_sand_us();
      p.methods = {1, 1, 1, 1, 0, 0, 0, 0, 1};
      p.layers[0].lrfd_bearing = factor;
      p.tz_method = code;
      auto s = run_project_state(p.text(), cpt_text(1, {{0, 50}, {50, 200}}));
      const int rows = s->POINT_COUNT;
      ASSERT_EQ(rows, 21);
      const int index = korba::method_index_of_flag(code);
      EXPECT_GT(s->UNFACTORED_TIP(index, rows), 0.0) << code;
      for (int i = 1; i <= rows; ++i) {
        EXPECT_DOUBLE_EQ(s->LS_TIP_RESISTANCE(i), s->UNFACTORED_TIP(index, i)) << code << " row " << i;
        EXPECT_DOUBLE_EQ(s->LS_SIDE_LOAD(i), s->TZ_TRANSFER_BY_METHOD(code, i)) << code << " row " << i;
        EXPECT_DOUBLE_EQ(s->TIP_RESISTANCE_FHWA(i), factor * s->UNFACTORED_TIP(1, i));
        EXPECT_DOUBLE_EQ(s->TIP_RESISTANCE_USACE(i), factor * s->UNFACTORED_TIP(2, i));
        EXPECT_NEAR(s->LAMBDA2_TOTAL_CAPACITY(i) - s->LAMBDA2_SIDE_RESISTANCE(i), factor * s->UNFACTORED_TIP(3, i),
                    1e-9 * (1 + s->LAMBDA2_TOTAL_CAPACITY(i)));
        // The cone-based methods run last; UWA's tip is the latest.
        EXPECT_DOUBLE_EQ(s->TIP_RESISTANCE(i), factor * s->UNFACTORED_TIP(8, i));
        EXPECT_DOUBLE_EQ(s->SHARED_TOTAL_CAPACITY(i), s->TIP_RESISTANCE(i) + s->ROW_SIDE_RESISTANCE(i));
      }
      EXPECT_DOUBLE_EQ(s->FHWA_TOTAL_CAPACITY(rows), s->TIP_RESISTANCE_FHWA(rows) + s->FHWA_SIDE_RESISTANCE(rows));
    }
  }
}

TEST(ResistanceFactors, UserMethodFeedsLoadTransferForEveryRow) {
  ProjectSpec p = one_layer_sand_us();
  p.methods = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // not selected: no table, still the load-transfer input
  p.tz_method = 5;
  p.layers[0].top.user_friction = 1000;
  p.layers[0].top.user_bearing = 50000;
  p.layers[0].lrfd_bearing = 0.5;
  auto s = run_project_state(p.text());
  EXPECT_EQ(s->report.buffered().find("GENERAL METHOD"), std::string::npos);
  for (int i = 1; i <= s->POINT_COUNT; ++i) {
    EXPECT_DOUBLE_EQ(s->LS_SIDE_LOAD(i), s->SIDE_RESISTANCE_GENERAL(i)) << i;
    EXPECT_DOUBLE_EQ(s->LS_TIP_RESISTANCE(i), s->TIP_RESISTANCE_GENERAL(i)) << i;
  }
  EXPECT_GT(s->LS_SIDE_LOAD(s->POINT_COUNT), 0.0);
  EXPECT_GT(s->LS_TIP_RESISTANCE(s->POINT_COUNT), 0.0);
}

TEST(Driver, ConstantAreaOutlivesTheRecordField) {
  ProjectSpec p = one_layer_sand_us();
  p.constant_area = 36.5;
  p.area_mode = 1;
  auto s = run_project_state(p.text());
  EXPECT_EQ(s->PROFILE_EXTRA_VALUE, 0.0);
  EXPECT_EQ(s->CONSTANT_AREA, 36.5);
  EXPECT_EQ(s->PASS_NUMBER, 3);
}

TEST(Driver, ConeMethodsPrintOnlyWhenSelectedAndOffshore) {
  ProjectSpec p = one_layer_sand_us();
  p.select(6);
  p.offshore = 0;
  auto s = run_project_state(p.text());
  EXPECT_EQ(s->report.buffered().find("(NGI) METHOD"), std::string::npos);
  p.offshore = 1;
  p.methods = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  s = run_project_state(p.text());
  EXPECT_EQ(s->report.buffered().find("(NGI) METHOD"), std::string::npos);
  EXPECT_EQ(s->report.buffered().find("(UWA) METHOD"), std::string::npos);
  p.select(6);
  s = run_project_state(p.text());
  EXPECT_NE(s->report.buffered().find("(NGI) METHOD"), std::string::npos);
}

// The report holds its sections in the order of the two passes: the
// user-specified method, FHWA, USACE and Lambda 2 from the first pass; API and
// the cone-based methods from the second; then load-settlement and the
// verification curves. Each section appears once.
TEST(Driver, ReportSectionsFollowTheOrderOfThePasses) {
  ProjectSpec p = one_layer_sand_us();
  p.methods = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  p.layers[0].top.user_friction = 1000;
  p.layers[0].top.user_bearing = 50000;
  p.tz_method = 5;
  p.tz_depths = {5};
  p.print_interval = 3;
  EngineRun run = run_engine(p, cpt_text(1, {{0, 50}, {50, 200}}));
  ASSERT_EQ(run.status, 0) << run.report;
  const char* const sections[] = {"* INPUT INFORMATION *",
                                  "* COMPUTATION RESULT *",
                                  "* GENERAL METHOD *",
                                  "*  FED. HWY. METHOD  *",
                                  "* ARMY CORPS METHOD  *",
                                  "*  LAMBDA 2 METHOD   *",
                                  "*  API RP-2A (1994)  *",
                                  "(NGI) METHOD",
                                  "IMPERIAL COLLEGE (MTD) METHOD",
                                  "FUGRO 2004 (FUGRO) METHOD",
                                  "(UWA) METHOD",
                                  "LOAD VERSUS SETTLEMENT CURVE",
                                  "CURVES FOR VERIFICATION"};
  std::size_t previous = 0;
  for (const char* section : sections) {
    const std::size_t at = run.report.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, previous) << section;
    EXPECT_EQ(run.report.find(section, at + 1), std::string::npos) << section << " appears twice";
    previous = at;
  }
  // The plot-data header counts the nine curves; 21 rows at interval 3 print
  // rows 1, 4, ..., 19 and the extra row 21.
  EXPECT_EQ(run.plot.substr(0, run.plot.find('\n')), "9 8 1 5");
}

}  // namespace
