// The tip and plug chain: plugged and coring open pipes, the plug mark,
// the averaging zone around the tip, uplift self weight; then hand checks of
// the end bearing through the engine library and a scan of every array of a
// run for values that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "run/routines.h"

namespace korba {
namespace {

constexpr double kQuarterPi = static_cast<double>(0.7853975f);

// A uniform sand below a 24 in pipe of 40 ft embedded length, 60 segments of 1 ft.
std::unique_ptr<EngineState> sand_under_pipe(bool closed, double k0 = 0.8) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = 1;
  s->SEGMENT_COUNT = 60;
  s->SEGMENT_LENGTH = 1;
  s->PILE_LENGTH = 40;
  s->OUTSIDE_DIAMETER = 24;
  s->INSIDE_DIAMETER = 23;
  s->CLOSED_END_FLAG = closed ? 1 : 0;
  s->ENHANCED_END_ID = 23;
  s->ENHANCED_END_LENGTH = 40 - 1e-7;
  s->PILE_TYPE_CODE = 1;
  s->WATER_TABLE_DEPTH = kNoWaterTable;
  for (int k = 1; k <= 60; ++k) {
    s->POINT_TOP_DEPTH(k) = k - 1;
    s->POINT_BOTTOM_DEPTH(k) = k;
    s->POINT_SOIL_TYPE(k) = kSand;
    s->POINT_UNIT_WEIGHT(k) = 60;
    s->POINT_FRICTION_ANGLE(k) = 30;
    s->POINT_K0(k) = k0;
    s->POINT_NQ(k) = 20;
    s->POINT_NQ_LAYER(k) = 20;
    s->POINT_MAX_FRICTION(k) = NO_LIMIT_VALUE;
    s->POINT_MAX_BEARING(k) = NO_LIMIT_VALUE;
    s->POINT_LRFD_BEARING(k) = 1;
  }
  SOIL_STRESS_PROFILE(*s);
  return s;
}

const int kRows = 41;
const double kFullArea = kQuarterPi * 2 * 2;  // ft2 of a 24 in circle

// Plugged end bearing of the uniform sand (20 x 0.06 ksf per foot) averaged
// over 1.5 D above and below the tip; above ground nothing counts.
double plugged_sand(double p) {
  const double per_foot = kFullArea * 20 * 0.06;
  if (p >= 3) return per_foot * p;
  return per_foot * (p + 3) * (p + 3) / 2 / 6;
}

TEST(TipChain, ClosedPipeTakesTheZoneAverageOfThePluggedEndBearing) {
  for (int method : {3, 4}) {
    auto s = sand_under_pipe(true);
    RUN_TIP_CHAIN(*s, method);
    EXPECT_EQ(s->METHOD_INDEX, method);
    for (int r = 1; r <= kRows; ++r) {
      const double p = r - 1;
      EXPECT_DOUBLE_EQ(s->PENETRATION_DEPTH(r), p);
      EXPECT_NEAR(s->TIP_RESISTANCE(r), plugged_sand(p), 1e-6) << "row " << r;
      EXPECT_EQ(s->PLUG_CONTROL_FLAGS(method, r), 1) << "row " << r;  // never a "*" row
    }
    EXPECT_EQ(s->TIP_RESISTANCE_FHWA(kRows), 0);  // only methods 1, 2 and 9 keep a copy
  }
}

TEST(TipChain, LayerMaximumCapsTheZoneAverage) {
  auto s = sand_under_pipe(true);
  for (int k = 1; k <= 60; ++k) s->POINT_MAX_BEARING(k) = 30;
  RUN_TIP_CHAIN(*s, 4);
  EXPECT_NEAR(s->TIP_RESISTANCE(kRows), kFullArea * 30, 1e-6);
  EXPECT_NEAR(s->TIP_RESISTANCE(11), plugged_sand(10), 1e-6);
}

TEST(TipChain, OpenPipeNeverPluggedCarriesTheAnnulusAloneWithTheMark) {
  auto s = sand_under_pipe(false);
  s->PLUG_OPTION = 2;
  RUN_TIP_CHAIN(*s, 3);
  const double annulus = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
  for (int j = 1; j <= 120; ++j) EXPECT_EQ(s->PLUG_FRICTION_FORCE(j), 0) << j;
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_NEAR(s->TIP_RESISTANCE(r), annulus * 20 * 0.06 * (r - 1), 1e-9) << r;
    EXPECT_EQ(s->PLUG_CONTROL_FLAGS(3, r), 2) << r;
  }
}

TEST(TipChain, OpenPipeForcedPluggedTakesTheFullArea) {
  auto s = sand_under_pipe(false);
  s->PLUG_OPTION = 1;
  RUN_TIP_CHAIN(*s, 4);
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_NEAR(s->TIP_RESISTANCE(r), plugged_sand(r - 1), 1e-6) << r;
    EXPECT_EQ(s->PLUG_CONTROL_FLAGS(4, r), 1) << r;
  }
}

// An end section without a bore on an open pipe: where its end bearing
// controls, the row is not marked as plug controlled, unless the pile is
// declared never to plug.
TEST(TipChain, EndSectionWithoutBoreCarriesNoPlugMark) {
  for (int plug_option : {0, 2}) {
    auto s = sand_under_pipe(false);
    s->ENHANCED_END_ID = 0;
    s->ENHANCED_END_LENGTH = 5;
    s->PLUG_OPTION = plug_option;
    RUN_TIP_CHAIN(*s, 3);
    for (int r = 1; r <= kRows; ++r) {
      EXPECT_EQ(s->PLUG_CONTROL_FLAGS(3, r), plug_option == 2 ? 2 : 1) << "option " << plug_option << " row " << r;
    }
  }
}

TEST(TipChain, OpenPipeTakesTheSmallerOfCoringAndPlugging) {
  // Without plug friction the pipe cores at every depth (a "*" row); with a
  // strong plug friction it plugs deep down and cores near the surface.
  auto weak = sand_under_pipe(false, 0);
  RUN_TIP_CHAIN(*weak, 3);
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_EQ(weak->PLUG_CONTROL_FLAGS(3, r), 2) << r;
    EXPECT_DOUBLE_EQ(weak->TIP_RESISTANCE(r), weak->UNPLUGGED_TIP_RESISTANCE(r)) << r;
  }
  auto strong = sand_under_pipe(false, 2);
  RUN_TIP_CHAIN(*strong, 3);
  int plugged_rows = 0;
  int coring_rows = 0;
  for (int r = 1; r <= kRows; ++r) {
    const double coring = strong->UNPLUGGED_TIP_RESISTANCE(r);
    const double plugged = plugged_sand(r - 1);
    if (coring - plugged > 1e-6) {
      EXPECT_NEAR(strong->TIP_RESISTANCE(r), plugged, 1e-6) << r;
      EXPECT_EQ(strong->PLUG_CONTROL_FLAGS(3, r), 1) << r;
      ++plugged_rows;
    } else {
      EXPECT_DOUBLE_EQ(strong->TIP_RESISTANCE(r), coring) << r;
      EXPECT_EQ(strong->PLUG_CONTROL_FLAGS(3, r), 2) << r;
      ++coring_rows;
    }
  }
  EXPECT_GT(plugged_rows, 0);
  EXPECT_GT(coring_rows, 0);
  EXPECT_EQ(strong->PLUG_CONTROL_FLAGS(3, kRows), 1);
  // Plug friction: K0 sigma'v tan(phi - 5) on the inside wall, over the pile length.
  const double per_foot = 2 * 0.06 * std::tan(25 / 57.2958) * 3.14159 * 23.0 / 12;
  EXPECT_NEAR(strong->PLUG_FRICTION_FORCE(80), per_foot * 40 * 40 / 2, 1e-4);
}

// A sand whose friction angle is below the 5 degrees the plug-wall interface
// gives up (an angle left at 0 with no blow count) carries no plug friction:
// a negative one would pull the coring tip resistance below zero.
TEST(TipChain, PlugFrictionIsNeverNegative) {
  for (double phi : {0.0, 3.0, 5.0}) {
    auto s = sand_under_pipe(false, 1);
    for (int k = 1; k <= 60; ++k) {
      s->POINT_FRICTION_ANGLE(k) = phi;
      s->POINT_MAX_BEARING(k) = 1000;  // the layer's own maximum, above the API limit of so loose a sand
    }
    RUN_TIP_CHAIN(*s, 3);
    for (int j = 1; j <= 120; ++j) {
      EXPECT_EQ(s->PLUG_UNIT_FRICTION(j), 0) << "phi " << phi << " point " << j;
      EXPECT_EQ(s->PLUG_FRICTION_FORCE(j), 0) << "phi " << phi << " point " << j;
    }
    const double annulus = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
    for (int r = 1; r <= kRows; ++r) {
      EXPECT_NEAR(s->TIP_RESISTANCE(r), annulus * 20 * 0.06 * (r - 1), 1e-9) << "phi " << phi << " row " << r;
    }
  }
}

TEST(TipChain, NonCircularTipAreaServesAnnulusAndPlugAlike) {
  auto s = sand_under_pipe(true);
  s->TIP_AREA = 1.5;
  RUN_TIP_CHAIN(*s, 4);
  for (int j = 1; j <= 120; ++j) {
    EXPECT_DOUBLE_EQ(s->ANNULUS_TIP_FORCE(j), 1.5 * s->POINT_UNIT_BEARING(j)) << j;
    EXPECT_DOUBLE_EQ(s->PLUGGED_TIP_FORCE(j), 1.5 * s->POINT_UNIT_BEARING(j)) << j;
  }
  EXPECT_NEAR(s->TIP_RESISTANCE(kRows), 1.5 * 20 * 0.06 * 40, 1e-6);
}

TEST(TipChain, ConeMethodsBearOnTheAnnulusWithTheConeResistanceInKsf) {
  auto s = sand_under_pipe(false);
  for (int k = 1; k <= 60; ++k) s->POINT_QC(k) = 100000;  // psf in the soil rows
  s->PLUG_OPTION = 2;
  RUN_TIP_CHAIN(*s, 5);
  const double annulus = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
  for (int j = 1; j <= 120; ++j) EXPECT_NEAR(s->ANNULUS_TIP_FORCE(j), 100 * annulus, 1e-9) << j;
  // From the CPT profile (already ksf) where the soil rows have no Qc.
  for (int k = 1; k <= 60; ++k) s->POINT_QC(k) = 0;
  s->CPT_COUNT = 2;
  s->CPT_DEPTH(1) = 0;
  s->CPT_QC(1) = 0;
  s->CPT_DEPTH(2) = 60;
  s->CPT_QC(2) = 300;
  RUN_TIP_CHAIN(*s, 6);
  EXPECT_NEAR(s->ANNULUS_TIP_FORCE(80), 200 * annulus, 1e-9);  // bottom of segment 40, 40 ft
  EXPECT_NEAR(s->ANNULUS_TIP_FORCE(120), 300 * annulus, 1e-9);  // deepest point keeps its segment
}

// The cone resistance steps from 100 to 300 ksf at 40 ft, where the pipe's tip
// stands: the wall bears on the soil below the step.
TEST(TipChain, ConeMethodsBearOnTheAnnulusWithTheSoilBelowASegmentBoundary) {
  const double annulus = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
  for (int method = 5; method <= 8; ++method) {
    auto s = sand_under_pipe(false);
    for (int k = 1; k <= 60; ++k) s->POINT_QC(k) = k <= 40 ? 100000 : 300000;  // psf
    s->PLUG_OPTION = 2;
    RUN_TIP_CHAIN(*s, method);
    EXPECT_NEAR(s->TIP_RESISTANCE(40), 100 * annulus, 1e-9) << "method " << method << " at 39 ft";
    EXPECT_NEAR(s->TIP_RESISTANCE(41), 300 * annulus, 1e-9) << "method " << method << " at 40 ft";
  }
}

// An end section of 10 ft: the coring pipe carries the plug friction of the
// 10 ft above its tip only. The plug friction per foot grows with depth,
// K0 sigma'v tan(phi - 5) on the inside wall: F(z) = c z^2 / 2.
TEST(TipChain, CoringPipeCountsThePlugFrictionInsideTheEndSectionOnly) {
  auto s = sand_under_pipe(false);
  s->ENHANCED_END_LENGTH = 10;
  RUN_TIP_CHAIN(*s, 3);
  const double annulus = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
  const double c = 0.8 * 0.06 * std::tan(25 / 57.2958) * 3.14159 * 23.0 / 12;
  struct Case {
    int row;
    double expected;
  };
  const Case cases[] = {
      {6, annulus * 20 * 0.3 + c * 5 * 5 / 2},              // 5 ft: all the plug lies in the section
      {41, annulus * 20 * 2.4 + c * (40 * 40 - 30 * 30) / 2},  // tip at 40 ft: 30 to 40 ft only
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(s->UNPLUGGED_TIP_RESISTANCE(k.row), k.expected, 1e-4) << "row " << k.row;
    EXPECT_NEAR(s->TIP_RESISTANCE(k.row), k.expected, 1e-4) << "row " << k.row;  // less than plugged
    EXPECT_EQ(s->PLUG_CONTROL_FLAGS(3, k.row), 2) << "row " << k.row;
  }
}

// A closed-ended pipe keeps its bore in the project file, but its sealed tip
// bears on the full area by the closed-end rule of each cone method. The
// wall must not bear the full cone resistance as if the pipe were open: for
// ICP, whose plugged force is raised to the annulus force, a thick wall
// would otherwise lift the closed pile's tip far above the closed-end rule.
TEST(TipChain, ClosedPipeWithABoreBearsByTheClosedEndRuleForConeMethods) {
  for (int method = 5; method <= 8; ++method) {
    auto s = sand_under_pipe(true);
    s->INSIDE_DIAMETER = 12;
    s->ENHANCED_END_ID = 12;  // wall 6 in thick: the annulus is 3/4 of the section
    for (int k = 1; k <= 60; ++k) s->POINT_QC(k) = 100000;  // psf: 100 ksf
    RUN_TIP_CHAIN(*s, method);
    for (int j = 1; j <= 120; ++j) {
      EXPECT_DOUBLE_EQ(s->PLUGGED_TIP_FORCE(j), kFullArea * s->POINT_UNIT_BEARING(j))
          << "method " << method << " point " << j;
    }
    if (method != 5) {  // a constant unit end bearing: the zone average is the point value
      EXPECT_NEAR(s->TIP_RESISTANCE(kRows), kFullArea * s->POINT_UNIT_BEARING(80), 1e-6) << "method " << method;
    }
  }
}

TEST(TipChain, TipRowAtTheDeepestSegmentStaysInsideTheProfile) {
  // Embedded length equal to the profile: the tip row lies on the bottom of
  // the deepest segment and the zone below it reaches past the profile,
  // where the deepest end bearing is carried on.
  auto s = sand_under_pipe(true);
  s->PILE_LENGTH = 60;
  RUN_TIP_CHAIN(*s, 4);
  const double per_foot = kFullArea * 20 * 0.06;
  EXPECT_NEAR(s->TIP_RESISTANCE(61), per_foot * ((60.0 * 60 - 57.0 * 57) / 2 + 3 * 60) / 6, 1e-6);
  for (int r = 1; r <= 61; ++r) EXPECT_TRUE(std::isfinite(s->TIP_RESISTANCE(r))) << r;
}

TEST(TipChain, UpliftCarriesTheSelfWeightWithBuoyancy) {
  struct Case {
    const char* what;
    int pile_type;
    bool closed;
    double constant_area;  // in2
    double water_table;
    double expected;  // kips at 20 ft
  };
  const double a10 = 10.0 / 144;
  const double wall = kQuarterPi * (24.0 * 24 - 23.0 * 23) / 144;
  const Case cases[] = {
      {"steel, dry", 1, false, 10, kNoWaterTable, 0.49 * a10 * 20},
      {"steel, water at 10 ft", 1, false, 10, 10, 0.49 * a10 * 10 + (0.49 - 0.0624) * a10 * 10},
      {"steel wall area, dry", 1, false, 0, kNoWaterTable, 0.49 * wall * 20},
      {"timber, dry", 2, false, 10, kNoWaterTable, 0.05 * a10 * 20},
      {"concrete, water at 0", 3, false, 10, 0, 0.15 * a10 * 0.1 + (0.15 - 0.0624) * a10 * 19.9},
      {"closed steel pipe displacing its section", 1, true, 10, 10, 0.49 * a10 * 20 - 0.0624 * kFullArea * 10},
      {"closed step-taper", 4, true, 10, 10, 0.49 * a10 * 20 - 0.0624 * kFullArea * 10},
      {"closed steel pipe, wall area", 1, true, 0, 10, 0.49 * wall * 10 + (0.49 - 0.0624) * wall * 10},
  };
  for (const Case& c : cases) {
    auto s = sand_under_pipe(c.closed);
    s->LOADING_TYPE = 1;
    s->PILE_TYPE_CODE = c.pile_type;
    s->CONSTANT_AREA = c.constant_area;
    s->PROFILE_EXTRA_VALUE = 0;  // cleared by the driver after the first chains
    s->WATER_TABLE_DEPTH = c.water_table;
    RUN_TIP_CHAIN(*s, 9);
    EXPECT_NEAR(s->TIP_RESISTANCE(21), c.expected, 1e-5) << c.what;
    EXPECT_DOUBLE_EQ(s->TIP_RESISTANCE_GENERAL(21), s->TIP_RESISTANCE(21)) << c.what;
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(s->PLUG_CONTROL_FLAGS(9, r), 1) << c.what;
    if (c.water_table == 0) {
      EXPECT_NEAR(s->WATER_TABLE_DEPTH, 0.1, 1e-7);
    }
  }
  // The example of a 10 in2 steel section at 20 ft above the water table.
  auto s = sand_under_pipe(false);
  s->LOADING_TYPE = 1;
  s->CONSTANT_AREA = 10;
  RUN_TIP_CHAIN(*s, 4);
  EXPECT_NEAR(s->TIP_RESISTANCE(21), 0.68, 0.005);
}

TEST(TipChain, TaperLeavingNoTipIsRefusedNamingTheAngle) {
  auto s = sand_under_pipe(true);
  s->OUTSIDE_DIAMETER = 12;
  s->PILE_TYPE_CODE = 5;
  s->TAPER_ANGLE = 0.5;  // 1 ft less 2 x 40 ft x tan(0.5 deg): 0.302 ft at the tip
  RUN_TIP_CHAIN(*s, 4);
  const double d = 1 - 2 * 40 * std::tan(0.5 * 0.01745);
  EXPECT_NEAR(s->PLUGGED_TIP_FORCE(80), kQuarterPi * d * d * s->POINT_UNIT_BEARING(80), 1e-5);
  s->TAPER_ANGLE = 1;
  try {
    RUN_TIP_CHAIN(*s, 4);
    FAIL() << "a tip diameter below zero was accepted";
  } catch (const EngineRefusal& e) {
    EXPECT_NE(std::string(e.what()).find("TAPER ANGLE"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("1.000"), std::string::npos) << e.what();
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

// Tip column of the plot rows of one method block (block 0 the first printed).
std::vector<double> tip_column(const std::string& plot, int block, int rows) {
  const std::vector<std::string> lines = test::lines_of(plot);
  std::vector<double> tips;
  for (int r = 0; r < rows; ++r) {
    const std::size_t at = 1 + static_cast<std::size_t>(block * rows + r);
    if (at >= lines.size()) break;
    const std::vector<double> v = numbers_of(lines[at]);
    if (v.size() == 5) tips.push_back(v[2]);
  }
  return tips;
}

TEST(TipChainRun, ClosedPipeInSandLambdaAndApiAgree) {
  test::ProjectSpec p = test::one_layer_sand_us();
  p.select(3);
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<double> lambda = tip_column(run.plot, 0, 21);
  const std::vector<double> api = tip_column(run.plot, 1, 21);
  ASSERT_EQ(lambda.size(), 21u) << run.plot;
  ASSERT_EQ(api.size(), 21u) << run.plot;
  for (int r = 0; r < 21; ++r) {
    EXPECT_NEAR(lambda[r], plugged_sand(r), 0.051) << "depth " << r;
    EXPECT_EQ(lambda[r], api[r]) << "depth " << r;
  }
  EXPECT_NEAR(lambda[20], 75.4, 0.051);  // Nq 20 x 1.2 ksf x 3.14 ft2
}

TEST(TipChainRun, ClayTipIsNineSuCutNearTheSurface) {
  test::ProjectSpec p = test::one_layer_sand_us();
  p.layers.clear();
  test::SoilValues clay;
  clay.unit_weight = 110;
  clay.su = 1000;  // psf
  clay.su_remolded = 500;
  clay.pi = 20;
  p.layers.push_back(test::uniform_layer(test::kClayLayer, 50, clay));
  p.select(3);
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<double> tips = tip_column(run.plot, 0, 21);
  ASSERT_EQ(tips.size(), 21u) << run.plot;
  const double full = 9 * 1.0 * kFullArea;
  EXPECT_NEAR(tips[0], full * 3 / 6, 0.051);
  EXPECT_NEAR(tips[1], full * 4 / 6, 0.051);
  EXPECT_NEAR(tips[2], full * 5 / 6, 0.051);
  for (int r = 3; r < 21; ++r) EXPECT_NEAR(tips[r], full, 0.051) << r;
}

TEST(TipChainRun, TaperLeavingNoTipEndsTheRunWithAReportLine) {
  test::ProjectSpec p = test::one_layer_sand_us();
  p.pile_type = 5;
  p.inside_diameter = 0;
  p.taper_angle = 3;  // 2 ft less 2 x 20 ft x tan(3 deg): below zero at the tip
  const test::EngineRun run = test::run_engine(p);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.report.find("THE TAPER ANGLE OF    3.000 DEGREES LEAVES NO TIP"), std::string::npos) << run.report;
}

// ---- every array of a run stays a number --------------------------------------

template <typename Array>
void expect_all_finite(const Array& a, long count, const char* name) {
  for (long i = 1; i <= count; ++i) {
    ASSERT_TRUE(std::isfinite(static_cast<double>(a(i)))) << name << "(" << i << ")";
  }
}

// Runs the engine's steps in this process on a project in a temporary folder
// and checks every per-segment, per-point and per-row array.
void check_run_is_finite(const test::ProjectSpec& p) {
  test::TempFolder folder;
  folder.write("project.kb7d", p.text());
  folder.write("project.cpt", " 1 0\r\n");
  auto state = make_engine_state();
  EngineState& s = *state;
  s.WATER_TABLE_DEPTH = kNoWaterTable;
  s.TENSION_FACTOR = 1;
  s.run.INPUT_PATH = folder.file("project.kb7d").string();
  s.run.CPT_PATH = folder.file("project.cpt").string();
  ASSERT_TRUE(s.report.open(folder.file("project.kb7o").string()));
  ASSERT_TRUE(s.plot.open(folder.file("project.kb7p").string()));
  try {
    READ_PROJECT_FILE(s);
    SET_UNIT_LABELS(s, s.UNIT_SYSTEM);
    READ_CPT_FILE(s);
    ASSERT_TRUE(CHECK_SOIL_DEPTH(s));
    ECHO_INPUT(s);
    ASSERT_TRUE(SEGMENT_SETUP(s));
    RUN_PASSES(s);
  } catch (const EngineRefusal& e) {
    FAIL() << "refused: " << e.what();
  }
  s.report.close();
  s.plot.close();

#define KORBA_FINITE(name, count) expect_all_finite(s.name, count, #name)
  KORBA_FINITE(POINT_TOP_DEPTH, kMaxSegments);
  KORBA_FINITE(POINT_BOTTOM_DEPTH, kMaxSegments);
  KORBA_FINITE(POINT_SOIL_TYPE, kMaxSegments);
  KORBA_FINITE(POINT_K0, kMaxSegments);
  KORBA_FINITE(POINT_UNIT_WEIGHT, kMaxSegments);
  KORBA_FINITE(POINT_FRICTION_ANGLE, kMaxSegments);
  KORBA_FINITE(POINT_NQ, kMaxSegments);
  KORBA_FINITE(POINT_NQ_LAYER, kMaxSegments);
  KORBA_FINITE(POINT_MAX_FRICTION, kMaxSegments);
  KORBA_FINITE(POINT_MAX_BEARING, kMaxSegments);
  KORBA_FINITE(POINT_SU, kMaxSegments);
  KORBA_FINITE(POINT_SU_REMOLDED, kMaxSegments);
  KORBA_FINITE(POINT_BLOW_COUNT, kMaxSegments);
  KORBA_FINITE(POINT_PI, kMaxSegments);
  KORBA_FINITE(POINT_QC, kMaxSegments);
  KORBA_FINITE(POINT_USER_FRICTION, kMaxSegments);
  KORBA_FINITE(POINT_USER_BEARING, kMaxSegments);
  KORBA_FINITE(SEGMENT_THICKNESS, kMaxSegments);
  KORBA_FINITE(EFFECTIVE_STRESS, kMaxHalfPoints);
  KORBA_FINITE(LIMITED_STRESS, kMaxHalfPoints);
  KORBA_FINITE(POINT_UNIT_BEARING, kMaxHalfPoints);
  KORBA_FINITE(ANNULUS_TIP_FORCE, kMaxHalfPoints);
  KORBA_FINITE(PLUG_UNIT_FRICTION, kMaxHalfPoints);
  KORBA_FINITE(PLUG_FRICTION_FORCE, kMaxHalfPoints);
  KORBA_FINITE(UNPLUGGED_TIP_FORCE, kMaxHalfPoints);
  KORBA_FINITE(PLUGGED_TIP_FORCE, kMaxHalfPoints);
  KORBA_FINITE(PENETRATION_DEPTH, kMaxRows);
  KORBA_FINITE(UNPLUGGED_TIP_RESISTANCE, kMaxRows);
  KORBA_FINITE(PLUGGED_TIP_RESISTANCE, kMaxRows);
  KORBA_FINITE(TIP_RESISTANCE, kMaxRows);
  KORBA_FINITE(TIP_RESISTANCE_FHWA, kMaxRows);
  KORBA_FINITE(TIP_RESISTANCE_USACE, kMaxRows);
  KORBA_FINITE(TIP_RESISTANCE_GENERAL, kMaxRows);
  KORBA_FINITE(SEGMENT_DEPTH_PAIRS, kMaxRows);
  KORBA_FINITE(FHWA_SIDE_RESISTANCE, kMaxRows);
  KORBA_FINITE(LAMBDA2_SIDE_RESISTANCE, kMaxRows);
  KORBA_FINITE(SIDE_RESISTANCE_GENERAL, kMaxRows);
  KORBA_FINITE(ROW_SIDE_RESISTANCE, kMaxRows);
  KORBA_FINITE(FHWA_ROW_FRICTION, kMaxRows);
  KORBA_FINITE(ROW_UNIT_FRICTION, kMaxRows);
  KORBA_FINITE(LAMBDA2_ROW_FRICTION, kMaxRows);
  KORBA_FINITE(SHARED_ROW_FRICTION, kMaxRows);
  KORBA_FINITE(FHWA_TOTAL_CAPACITY, kMaxRows);
  KORBA_FINITE(USACE_TOTAL_CAPACITY, kMaxRows);
  KORBA_FINITE(LAMBDA2_TOTAL_CAPACITY, kMaxRows);
  KORBA_FINITE(SHARED_TOTAL_CAPACITY, kMaxRows);
  KORBA_FINITE(GENERAL_TOTAL_CAPACITY, kMaxRows);
  KORBA_FINITE(LS_SIDE_LOAD, kMaxRows);
  KORBA_FINITE(LS_TIP_RESISTANCE, kMaxRows);
#undef KORBA_FINITE
  for (int m = 1; m <= kMethodCount; ++m) {
    expect_all_finite(s.METHOD_UNIT_FRICTION.column(m), kMaxHalfPoints, "METHOD_UNIT_FRICTION");
    expect_all_finite(s.TZ_TRANSFER_BY_METHOD.column(m), kMaxRows, "TZ_TRANSFER_BY_METHOD");
    expect_all_finite(s.UNFACTORED_TIP.column(m), kMaxRows, "UNFACTORED_TIP");
  }
}

test::ProjectSpec all_zero_strengths(int units, bool closed) {
  test::ProjectSpec p;
  p.units = units;
  p.closed_end = closed;
  p.outside_diameter = units == 1 ? 24 : 610;
  p.inside_diameter = units == 1 ? 23 : 584;
  p.total_length = units == 1 ? 30 : 9;
  p.segment_length = units == 1 ? 1 : 0.3;
  for (int flag = 1; flag <= 9; ++flag) p.select(flag);
  p.tz_method = 4;
  p.critical_depth_option = 0;
  test::SoilValues sand;
  sand.unit_weight = units == 1 ? 60 : 9.4;
  test::SoilValues clay;
  clay.unit_weight = units == 1 ? 50 : 7.9;
  test::SoilValues silt = sand;
  const double d = units == 1 ? 1 : 0.3;
  p.layers.push_back(test::uniform_layer(test::kSandLayer, 15 * d, sand));
  p.layers.push_back(test::uniform_layer(test::kClayLayer, 30 * d, clay));
  p.layers.push_back(test::uniform_layer(test::kSiltLayer, 50 * d, silt));
  return p;
}

TEST(TipChainRun, ZeroStrengthsWithoutCptGiveNoNanAnywhere) {
  for (int units : {1, 2}) {
    for (bool closed : {true, false}) {
      SCOPED_TRACE(testing::Message() << "units " << units << " closed " << closed);
      check_run_is_finite(all_zero_strengths(units, closed));
      test::ProjectSpec uplift = all_zero_strengths(units, closed);
      uplift.loading_type = 1;
      check_run_is_finite(uplift);
    }
  }
}

}  // namespace
}  // namespace korba
