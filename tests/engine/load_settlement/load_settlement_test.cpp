// The load-settlement solver, its report section and plot-data blocks 3 to 6.
// Point cases fill the engine state by hand (the load-transfer method's side
// load and tip as the driver leaves them) and check the solver against closed
// forms; end-to-end cases run the real library on a project file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "project_state.h"
#include "run/engine_state.h"
#include "run/routines.h"
#include "load_settlement/tz_curves.h"

using namespace korba;
namespace test = korba::test;

namespace {

constexpr double kTipMovementsIn[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};

struct SoilStep {
  double depth;
  double type;
  double phi;
};

// A pile as the driver leaves it for the load-settlement analysis: a uniform
// side-load gradient of the load-transfer method and its tip at full
// penetration.
struct PileCase {
  int units = 1;
  int tz_method = 5;
  double od = 24;            // in or mm
  double id = 0;             // in or mm
  double modulus = 29e6;     // psi or kPa
  double constant_area = 20; // in2 or m2
  int area_mode = 1;         // 0 from the section, 1 the constant area
  double embedded = 40;      // ft or m
  double stickup = 0;        // ft or m
  double dz = 1;             // ft or m
  int print_interval = 1;
  double side_gradient = 0;  // kips/ft or kN/m
  double tip = 0;            // kips or kN at full penetration
  int loading = 0;
  std::vector<SoilStep> rows = {{0, 1, 30}, {50, 1, 30}};
  std::vector<double> tz_depths;
};

std::unique_ptr<EngineState> make_state(const PileCase& c) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = c.units;
  s->TZ_METHOD_CODE = c.tz_method;
  s->OUTSIDE_DIAMETER = c.od;
  s->INSIDE_DIAMETER = c.id;
  s->ELASTIC_MODULUS = c.modulus;
  s->CONSTANT_AREA = c.constant_area;
  s->AREA_MODE = c.area_mode;
  s->PROFILE_EXTRA_VALUE = 0;  // the driver has cleared it by now
  s->PILE_LENGTH = c.embedded;
  s->STICKUP_LENGTH = c.stickup;
  s->SOIL_ROW_DEPTH(0) = c.stickup;
  s->SEGMENT_LENGTH = c.dz;
  s->LOADING_TYPE = c.loading;
  s->SOIL_ROW_COUNT = static_cast<int>(c.rows.size());
  for (int r = 1; r <= s->SOIL_ROW_COUNT; ++r) {
    s->SOIL_ROW_DEPTH(r) = c.rows[r - 1].depth;
    s->SOIL_TABLE(r).type = c.rows[r - 1].type;
    s->SOIL_TABLE(r).friction_angle = c.rows[r - 1].phi;
  }
  const int points = static_cast<int>(c.embedded / c.dz + 1e-6) + 1;
  s->POINT_COUNT = points;
  const int every = c.print_interval;
  const int printed = (points + every - 1) / every;
  s->PRINT_ROW_COUNT = printed + (1 + (printed - 1) * every < points ? 1 : 0);
  for (int i = 1; i <= points + 1; ++i) {
    s->SEGMENT_DEPTH_PAIRS(i) = (i - 1) * c.dz;
    s->LS_SIDE_LOAD(i) = c.side_gradient * (i - 1) * c.dz;
  }
  s->LS_TIP_RESISTANCE(points) = c.tip;
  s->TZ_DEPTH_COUNT = static_cast<int>(c.tz_depths.size());
  for (int i = 1; i <= s->TZ_DEPTH_COUNT; ++i) s->TZ_DEPTHS(i) = c.tz_depths[i - 1];
  return s;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(std::stod(w));
  return out;
}

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Plot-data blocks 3 to 6 of one load-settlement analysis, split by their counts.
struct Blocks {
  std::vector<std::vector<double>> block3_heads;   // (number, points, depth) per curve
  std::vector<std::vector<double>> block3_points;  // (t, z)
  std::vector<std::vector<double>> block4;         // (depth, load, movement)
  std::vector<std::vector<double>> block5;         // (head load, head movement, tip load, tip movement)
  int block6_count = -1;
  std::vector<std::vector<double>> block6_heads;
  std::vector<std::vector<double>> block6_points;
  std::size_t lines_left = 0;
};

Blocks split_blocks(const std::vector<std::string>& plot, std::size_t start, int rows, bool verification) {
  Blocks b;
  std::size_t at = start;
  auto next = [&] { return numbers(plot.at(at++)); };
  const int curves = static_cast<int>(next().at(0));
  for (int c = 0; c < curves; ++c) {
    b.block3_heads.push_back(next());
    for (int p = 0; p < 10; ++p) b.block3_points.push_back(next());
  }
  for (int r = 0; r < 9 * rows; ++r) b.block4.push_back(next());
  for (int r = 0; r < 9; ++r) b.block5.push_back(next());
  if (verification) {
    b.block6_count = static_cast<int>(next().at(0));
    for (int c = 0; c < b.block6_count; ++c) {
      b.block6_heads.push_back(next());
      for (int p = 0; p < 10; ++p) b.block6_points.push_back(next());
    }
  }
  b.lines_left = plot.size() - at;
  return b;
}

// Runs the report routines as the driver does at the end of pass 2.
void run_load_settlement(EngineState& s) {
  REPORT_LOAD_SETTLEMENT(s);
  if (s.TZ_DEPTH_COUNT >= 1) REPORT_TZ_CURVES(s);
}

double section_stiffness(const PileCase& c) { return c.constant_area * c.modulus; }

}  // namespace

// ---------------------------------------------------------------------------
// Stations
// ---------------------------------------------------------------------------

TEST(LoadSettlementStations, ThreePerLayerFromTheTopOfTheSoilWithTheUsCentreOffset) {
  PileCase c;
  c.rows = {{0, 1, 30}, {20, 1, 34}, {20, 2, 0}, {20.05, 2, 0}, {20.05, 2, 0}, {50, 2, 0}};
  auto s = make_state(c);
  LOAD_SETTLEMENT(*s);
  // The 0.05 ft layer and the joins get no stations.
  ASSERT_EQ(s->TZ_STATION_COUNT, 6);
  const double depth[] = {0, 120.3, 239.5, 240.6, (1.1 + 240.6 + 599.5) / 2, 599.5};
  const int kind[] = {1, 1, 1, 2, 2, 2};
  const double phi[] = {30, 32, 34, 0, 0, 0};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_NEAR(s->TZ_STATION(n).depth, depth[n - 1], 1e-5) << "station " << n;
    EXPECT_EQ(s->TZ_STATION(n).kind, kind[n - 1]) << "station " << n;
    EXPECT_NEAR(s->TZ_STATION(n).phi, phi[n - 1], 1e-9) << "station " << n;
  }
}

TEST(LoadSettlementStations, StickUpStationsCarryNoLoadAndShiftTheSoilStations) {
  PileCase c;
  c.stickup = 5;
  c.side_gradient = 2;
  auto s = make_state(c);
  LOAD_SETTLEMENT(*s);
  ASSERT_EQ(s->TZ_STATION_COUNT, 6);
  const double depth[] = {0, 30, 59.9, 60, 60 + 300.3, 60 + 599.5};
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(s->TZ_STATION(n).depth, depth[n - 1], 1e-5) << "station " << n;
  const double tmax = 2 * 1000 / 24.0 / 12 / 3.1416;  // kips/ft over the perimeter, psi
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(s->TZ_STATION(n).tmax, 0.0);
  for (int n = 4; n <= 6; ++n) EXPECT_NEAR(s->TZ_STATION(n).tmax, tmax, 1e-6 * tmax);
}

TEST(LoadSettlementStations, SiCentresAreAtMidLayerAndDiametersTurnToMetres) {
  PileCase c;
  c.units = 2;
  c.od = 600;
  c.id = 580;
  c.modulus = 2e8;
  c.constant_area = 0.02;
  c.embedded = 12;
  c.dz = 0.5;
  c.rows = {{0, 1, 30}, {6, 1, 30}, {6, 3, 28}, {20, 3, 28}};
  auto s = make_state(c);
  LOAD_SETTLEMENT(*s);
  ASSERT_EQ(s->TZ_STATION_COUNT, 6);
  const double depth[] = {0, 3, 5.9, 6, 13, 19.9};
  const int kind[] = {1, 1, 1, 2, 2, 2};  // silt takes the clay curve
  for (int n = 1; n <= 6; ++n) {
    EXPECT_NEAR(s->TZ_STATION(n).depth, depth[n - 1], 1e-6) << "station " << n;
    EXPECT_EQ(s->TZ_STATION(n).kind, kind[n - 1]) << "station " << n;
  }
  EXPECT_NEAR(s->OUTSIDE_DIAMETER, 0.6, 1e-12);
  EXPECT_NEAR(s->INSIDE_DIAMETER, 0.58, 1e-12);
}

TEST(LoadSettlementStations, EveryRowOfAFullSoilTableGetsItsStations) {
  // 80 soil rows one foot apart: 79 steps of three stations each.
  PileCase c;
  c.rows.clear();
  for (int r = 0; r < 80; ++r) c.rows.push_back({double(r), r % 2 ? 1.0 : 2.0, 30});
  auto s = make_state(c);
  LOAD_SETTLEMENT(*s);
  EXPECT_EQ(s->TZ_STATION_COUNT, 237);
  EXPECT_NEAR(s->TZ_STATION(237).depth, 79 * 12 - 0.5, 1e-9);
}

// ---------------------------------------------------------------------------
// Unit load transfer from the side load
// ---------------------------------------------------------------------------

TEST(UnitTransfer, SlopeOfTheSideLoadOverThePerimeter) {
  PileCase c;
  auto s = make_state(c);
  // Side load growing with the square of depth: V = 0.5 z^2 kips (z in ft).
  for (int i = 1; i <= s->POINT_COUNT + 1; ++i) s->LS_SIDE_LOAD(i) = 0.5 * (i - 1) * (i - 1);
  const double to_psi = 1000 / 24.0 / 12 / 3.1416;
  struct Case {
    double depth_in;
    double slope;  // kips per foot
  };
  const Case cases[] = {
      {0.0, 1.5},         // row 2 with V(1) = 0: forward difference V(3) - V(2)
      {6.0, 1.5},         // still row 2
      {12.0, 2.0},        // row 3: central difference (V(4) - V(2)) / 2
      {30 * 12.0, 31.0},  // row 32 (31 ft), central: (V(33) - V(31)) / 2
      {39.5 * 12, 39.5},  // row 41 is the last: backward difference
      {45 * 12.0, 39.5},  // below the last row: the last slope holds
  };
  for (const Case& k : cases)
    EXPECT_NEAR(UNIT_TRANSFER_AT(*s, k.depth_in), k.slope * to_psi, 1e-7 * k.slope * to_psi) << "depth " << k.depth_in;
  // SI: kN per metre over the perimeter in metres gives kPa.
  s->UNIT_SYSTEM = 2;
  s->OUTSIDE_DIAMETER = 0.5;
  EXPECT_NEAR(UNIT_TRANSFER_AT(*s, 0.5), 1.5 / 0.5 / 3.1416, 1e-6);
}

// ---------------------------------------------------------------------------
// Closed forms through the solver
// ---------------------------------------------------------------------------

TEST(LoadSettlementSolver, WithoutSideLoadTheHeadMovesByTheTipMovementPlusElasticShortening) {
  PileCase c;
  c.tip = 200;  // kips
  c.print_interval = 5;
  auto s = make_state(c);
  run_load_settlement(*s);
  ASSERT_EQ(s->LOAD_SETTLEMENT_POINT_COUNT, 9);
  const double length = 40 * 12;         // in
  const double ea = section_stiffness(c);  // the constant area, though the record's field was cleared
  for (int j = 1; j <= 9; ++j) {
    const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(j);
    EXPECT_NEAR(p.tip_movement, kTipMovementsIn[j - 1], 1e-7 * kTipMovementsIn[j - 1]);
    EXPECT_DOUBLE_EQ(p.head_load, p.tip_load);
    EXPECT_NEAR(p.head_movement, p.tip_movement + p.tip_load * length / ea, 1e-9) << "point " << j;
  }
  // Tip loads off the default q-w curve of a 24 in pile (W = 0.012, 0.024 ... in).
  EXPECT_NEAR(s->LOAD_SETTLEMENT_POINTS(4).tip_load, 200000 * 0.0625 * 0.01 / 0.012, 1e-2);
  EXPECT_NEAR(s->LOAD_SETTLEMENT_POINTS(8).tip_load, 200000 * (0.5 + 0.25 * (1.0 - 0.312) / (1.008 - 0.312)), 1e-1);
}

TEST(LoadSettlementSolver, PastThePeakEveryStationCarriesItsFullSideLoad) {
  PileCase c;
  c.tip = 150;           // kips
  c.side_gradient = 3;   // kips per foot
  auto s = make_state(c);
  run_load_settlement(*s);
  const double length = 40 * 12;
  const double side = 3 * 40 * 1000.0;  // lb
  const double ea = section_stiffness(c);
  for (int j = 1; j <= 9; ++j) {
    const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(j);
    if (kTipMovementsIn[j - 1] >= 0.1) {
      EXPECT_NEAR(p.head_load, p.tip_load + side, 1e-6 * side) << "point " << j;
      EXPECT_NEAR(p.head_movement, p.tip_movement + length * (p.tip_load + side / 2) / ea, 1e-9) << "point " << j;
    } else {
      // Before the peak only part of the side load is mobilised.
      EXPECT_LT(p.head_load, p.tip_load + side) << "point " << j;
    }
    EXPECT_GE(p.head_movement, p.tip_movement);
  }
}

TEST(LoadSettlementSolver, StiffnessFollowsTheSectionTableAlongThePile) {
  PileCase c;
  c.tip = 100;
  auto s = make_state(c);
  s->AREA_MODE = 2;
  s->AREA_ROW_COUNT = 2;
  s->AREA_TABLE(1) = {0.0, 10.0};   // distance from the head (ft), area (in2)
  s->AREA_TABLE(2) = {40.0, 30.0};
  run_load_settlement(*s);
  // Shortening under a constant load: Qt L ln(A2/A1) / (E (A2 - A1)).
  const double l = 480, e = 29e6;
  for (int j : {1, 5, 9}) {
    const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(j);
    const double shortening = p.tip_load * l * std::log(3.0) / (e * 20);
    EXPECT_NEAR(p.head_movement - p.tip_movement, shortening, 1e-3 * shortening) << "point " << j;
  }
}

TEST(LoadSettlementSolver, TheAreaModeChoosesBetweenTheSectionAndTheConstantArea) {
  // Without side load the head moves by the tip movement plus Qt L / EA, so
  // the shortening shows which area the solver took. A constant area left in
  // the project counts only when the engineer chose it (mode 1).
  struct Case {
    int area_mode;
    double constant_area;  // in2
    double id;             // in
    double tip_area;       // ft2, as the reader leaves it
    double expected_area;  // in2
  };
  const double annulus = (24.0 * 24.0 - 23.0 * 23.0) * 3.1416 / 4;
  const Case cases[] = {
      {1, 20, 23, 0, 20},        // constant area chosen
      {0, 20, 23, 0, annulus},   // from the section, though an area was typed before
      {0, 0, 23, 0, annulus},    // from the section
      {0, 20, 0, 1.5, 216},      // non-circular section: its tip area
      {1, 20, 0, 1.5, 20},       // the constant area governs the tip area too
  };
  for (const Case& k : cases) {
    PileCase c;
    c.tip = 100;
    c.area_mode = k.area_mode;
    c.constant_area = k.constant_area;
    c.id = k.id;
    auto s = make_state(c);
    s->TIP_AREA = k.tip_area;
    run_load_settlement(*s);
    const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(9);
    const double shortening = p.tip_load * 480 / (k.expected_area * c.modulus);
    EXPECT_NEAR(p.head_movement - p.tip_movement, shortening, 1e-6 * shortening)
        << "mode " << k.area_mode << " constant " << k.constant_area << " tip area " << k.tip_area;
  }
}

TEST(LoadSettlementSolver, AnAreaTableWithoutRowsFallsBackToTheConstantSection) {
  PileCase c;
  c.tip = 100;
  auto s = make_state(c);
  s->AREA_MODE = 2;
  s->AREA_ROW_COUNT = 1;  // a count below 2 brings no rows
  run_load_settlement(*s);
  const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(9);
  EXPECT_NEAR(p.head_movement, p.tip_movement + p.tip_load * 480 / section_stiffness(c), 1e-9);
}

TEST(LoadSettlementSolver, UpliftMobilisesNoTipResistance) {
  // In tension the tip row holds the pile's self weight, which tip movement
  // does not mobilise: the q-w curve carries nothing and the head takes the
  // side load alone.
  PileCase c;
  c.loading = 1;
  c.tip = 35;  // self weight, kips
  c.side_gradient = 2;
  auto s = make_state(c);
  run_load_settlement(*s);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(s->QW_CURVE.Q(i), 0.0);
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(s->LOAD_SETTLEMENT_POINTS(j).tip_load, 0.0);
  EXPECT_NEAR(s->LOAD_SETTLEMENT_POINTS(9).head_load, 2 * 40 * 1000.0, 1e-3);
  EXPECT_TRUE(contains(s->report.buffered(), "BOUYANCY EFFECT."));
}

TEST(LoadSettlementSolver, SiAndUsRunsOfTheSamePileAgree) {
  PileCase us;
  us.od = 24;
  us.constant_area = 20;
  us.modulus = 29e6;
  us.tip = 150;
  us.side_gradient = 3;
  us.rows = {{0, 2, 0}, {20, 2, 0}, {20, 1, 32}, {50, 1, 32}};
  PileCase si = us;
  si.units = 2;
  si.od = 24 * 1000 / 39.37;  // mm, so that the diameter in metres is 24 in exactly
  si.constant_area = 20 / (39.37 * 39.37);
  si.modulus = 29e6 * 6.894757;
  si.embedded = 40 * 12 / 39.37;
  si.dz = si.embedded / 40;
  si.tip = 150 * 4.448222;
  si.side_gradient = 3 * 4.448222 / (12 / 39.37);
  for (auto& r : si.rows) r.depth *= 12 / 39.37;
  auto a = make_state(us);
  auto b = make_state(si);
  run_load_settlement(*a);
  run_load_settlement(*b);
  for (int j = 1; j <= 9; ++j) {
    const LoadSettlementPoint& p = a->LOAD_SETTLEMENT_POINTS(j);
    const LoadSettlementPoint& q = b->LOAD_SETTLEMENT_POINTS(j);
    EXPECT_NEAR(q.head_load / 4.448222, p.head_load / 1000, 1e-4 * p.head_load / 1000) << "point " << j;
    EXPECT_NEAR(q.head_movement * 39.37, p.head_movement, 1e-4 * p.head_movement) << "point " << j;
  }
}

TEST(LoadSettlementSolver, ASegmentThatDoesNotSettleEndsWithAWarning) {
  // One long segment against the USACE hyperbolic sand curve, with an axial
  // stiffness that makes the fixed point creep: the march must stop at the
  // iteration limit, keep its last estimate and say so.
  PileCase c;
  c.tz_method = 2;
  c.loading = 1;
  c.rows = {{0, 1, 25}, {50, 1, 25}};
  const double tmax_psi = 1e7 / 144;  // hyperbola nearly straight up to 10 in
  c.side_gradient = tmax_psi * 24 * 12 * 3.1416 / 1000;
  // b = pi OD dz^2 / (8 EA) so that b times the slope of the last piece is 0.999.
  const double k = 6000, tmax_psf = 1e7;
  auto t = [&](double z) { return z / (1 / k + z / tmax_psf) / 144; };
  const double slope = (t(10) - t(0.5)) / 9.5;
  const double b = 0.999 / slope;
  c.constant_area = 1;
  c.modulus = 3.1416 * 24 * 480 * 480 / (8 * b);
  auto s = make_state(c);
  s->PRINT_ROW_COUNT = 1;  // one segment
  run_load_settlement(*s);
  const std::string report = s->report.buffered();
  EXPECT_TRUE(contains(report, "WARNING: NO CONVERGENCE WITHIN 200 ITERATIONS FOR TIP MOVEMENT 0.1000E-03 IN."))
      << report;
  for (int j = 1; j <= 9; ++j) EXPECT_TRUE(std::isfinite(s->LOAD_SETTLEMENT_POINTS(j).head_movement));
  // The warnings sit between the q-w table and the load-settlement curve.
  EXPECT_LT(report.find("TIP MOVEMENT"), report.find("WARNING"));
  EXPECT_LT(report.find("WARNING"), report.find("LOAD VERSUS SETTLEMENT CURVE"));
}

TEST(LoadSettlementSolver, AnImpossibleSectionIsRefusedWithAMessage) {
  PileCase c;
  c.constant_area = 0;
  c.modulus = 0;
  auto s = make_state(c);
  try {
    LOAD_SETTLEMENT(*s);
    FAIL() << "a pile without axial stiffness was analysed";
  } catch (const EngineRefusal& e) {
    EXPECT_TRUE(contains(e.what(), "AXIAL STIFFNESS")) << e.what();
  }
}

// ---------------------------------------------------------------------------
// Report and plot-data blocks
// ---------------------------------------------------------------------------

TEST(LoadSettlementOutput, BlockCountsAndUnitsOfTheRowsWritten) {
  struct Case {
    double stickup;
    int print_interval;
    int curves;
  };
  // Two layers: 6 stations, plus 3 unprinted ones in the stick-up.
  for (const Case& k : {Case{0, 1, 6}, Case{5, 3, 6}}) {
    PileCase c;
    c.stickup = k.stickup;
    c.print_interval = k.print_interval;
    c.tip = 100;
    c.side_gradient = 2;
    c.rows = {{0, 1, 30}, {20, 1, 30}, {20, 2, 0}, {50, 2, 0}};
    auto s = make_state(c);
    run_load_settlement(*s);
    const int rows = s->PRINT_ROW_COUNT;
    const auto plot = lines(s->plot.buffered());
    const Blocks b = split_blocks(plot, 0, rows, false);
    EXPECT_EQ(b.lines_left, 0u);
    ASSERT_EQ(b.block3_heads.size(), static_cast<std::size_t>(k.curves));
    // Curves numbered from 1, depths below the soil surface in feet.
    EXPECT_EQ(b.block3_heads[0], (std::vector<double>{1, 10, 0.0}));
    EXPECT_NEAR(b.block3_heads[5][2], 49.96, 1e-3);
    EXPECT_EQ(b.block4.size(), static_cast<std::size_t>(9 * rows));
    // Load distribution: deepest segment first, centre depth below the head in
    // feet and load in kips.
    const double length = 40 + k.stickup;
    const double dz = length / rows;
    EXPECT_NEAR(b.block4.front()[0], length - dz / 2, 1e-3 * length);
    EXPECT_NEAR(b.block4[rows - 1][0], dz / 2, 1e-3 * length);
    // The head segment's average load: the head load less half its own side
    // load (none in the stick-up), in kips.
    const double head_side = k.stickup > 0 ? 0.0 : 2 * dz;
    const double head_average = s->LOAD_SETTLEMENT_POINTS(9).head_load / 1000 - head_side / 2;
    EXPECT_NEAR(b.block4.back()[1], head_average, 5e-3 * head_average);  // three printed digits
    // Load-settlement points in kips and inches.
    ASSERT_EQ(b.block5.size(), 9u);
    for (int j = 1; j <= 9; ++j) {
      const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(j);
      EXPECT_NEAR(b.block5[j - 1][0], p.head_load / 1000, 1e-3 * p.head_load / 1000);
      EXPECT_NEAR(b.block5[j - 1][3], kTipMovementsIn[j - 1], 1e-3 * kTipMovementsIn[j - 1]);
    }
    const std::string report = s->report.buffered();
    EXPECT_TRUE(contains(report, "        T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT\n"
                                 "           NO.      POINTS        FT.              PSI             IN.\n"));
    EXPECT_TRUE(contains(report, "        TIP   LOAD        TIP MOVEMENT\n            KIP               IN.\n"));
    EXPECT_TRUE(contains(report, "           KIP             IN.              KIP            IN.\n"));
    EXPECT_FALSE(contains(report, "BOUYANCY"));
  }
}

TEST(LoadSettlementOutput, ReportSectionLayout) {
  PileCase c;
  c.tip = 100;
  c.side_gradient = 2;
  auto s = make_state(c);
  run_load_settlement(*s);
  const auto r = lines(s->report.buffered());
  ASSERT_GT(r.size(), 20u);
  const std::vector<std::string> head = {
      "",
      "",
      "            NOTES:",
      "            - AN ASTERISK IS PLACED IN THE END-BEARING COLUMN",
      "              IF THE TIP RESISTANCE IS CONTROLLED BY THE FRICTION",
      "              OF SOIL PLUG INSIDE AN OPEN-ENDED PIPE PILE.",
      "",
      "",
      "",
      "                *************************************************",
      "                * COMPUTE LOAD-DISTRIBUTION AND LOAD-SETTLEMENT *",
      "                * CURVES FOR AXIAL LOADING                      *",
      "                *************************************************",
      "",
      "",
      "        T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT",
      "           NO.      POINTS        FT.              PSI             IN.",
      "",
      "            1         10      0.0000E+00",
  };
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(r[i], head[i]) << "line " << i + 1;
  // The first point of every curve is the origin; the sand curve reaches
  // tmax = 2 kips/ft over a 24 in perimeter at 0.1 in.
  const std::string points = std::string(40, ' ') + "       ";
  EXPECT_EQ(r[19], points + "0.0000E+00      0.0000E+00");
  EXPECT_EQ(r[26], points + "0.2210E+01      0.1000E+00");
}

TEST(LoadSettlementOutput, SiTablesAreLabelledInMetresKilopascalsAndKilonewtons) {
  PileCase c;
  c.units = 2;
  c.od = 600;
  c.modulus = 2e8;
  c.constant_area = 0.02;
  c.embedded = 12;
  c.dz = 0.5;
  c.rows = {{0, 1, 30}, {20, 1, 30}};
  c.tip = 500;
  c.side_gradient = 20;
  auto s = make_state(c);
  run_load_settlement(*s);
  const std::string report = s->report.buffered();
  const auto gap = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  // t-z tables: depth in metres, load transfer in kPa, movement in metres.
  EXPECT_TRUE(contains(report, gap(11) + "NO." + gap(6) + "POINTS" + gap(8) + "M. " + gap(14) + "KPA" + gap(13) +
                                   "M. \n"));
  // q-w table and load-settlement curve: kN and metres.
  EXPECT_TRUE(contains(report, gap(12) + "KN." + gap(15) + "M. \n"));
  EXPECT_TRUE(contains(report, gap(11) + "KN." + gap(13) + "M. " + gap(14) + "KN." + gap(12) + "M. \n"));
  // Points stay in kN and metres in block 5.
  const Blocks b = split_blocks(lines(s->plot.buffered()), 0, s->PRINT_ROW_COUNT, false);
  for (int j = 1; j <= 9; ++j) {
    const LoadSettlementPoint& p = s->LOAD_SETTLEMENT_POINTS(j);
    EXPECT_NEAR(b.block5[j - 1][0], p.head_load, 1e-3 * p.head_load);
    EXPECT_NEAR(b.block5[j - 1][3], kTipMovementsIn[j - 1] / 39.37, 1e-3 * kTipMovementsIn[j - 1] / 39.37);
  }
}

TEST(LoadSettlementOutput, VerificationCurvesOutsideTheSoilAreReportedAndSkipped) {
  PileCase c;
  c.side_gradient = 2;
  c.tip = 100;
  c.tz_depths = {10, 60, 30, -1, 45};  // soil to 50 ft, tip at 40 ft
  auto s = make_state(c);
  run_load_settlement(*s);
  const auto plot = lines(s->plot.buffered());
  const Blocks b = split_blocks(plot, 0, s->PRINT_ROW_COUNT, true);
  EXPECT_EQ(b.lines_left, 0u);
  ASSERT_EQ(b.block6_count, 3);
  // Numbers keep the index among all requested depths; depths in feet.
  EXPECT_EQ(b.block6_heads[0], (std::vector<double>{1, 10, 10}));
  EXPECT_EQ(b.block6_heads[1], (std::vector<double>{3, 10, 30}));
  // Below the tip but in the soil: the load transfer of the deepest rows.
  EXPECT_EQ(b.block6_heads[2], (std::vector<double>{5, 10, 45}));
  // Sand at 10 ft: linear to tmax at 0.1 in; the same tmax at 45 ft.
  const double tmax = 2 * 1000 / 24.0 / 12 / 3.1416;
  EXPECT_NEAR(b.block6_points[7][0], tmax, 1e-3 * tmax);
  EXPECT_NEAR(b.block6_points[7][1], 0.1, 1e-6);
  EXPECT_NEAR(b.block6_points[27][0], tmax, 1e-3 * tmax);

  const std::string report = s->report.buffered();
  EXPECT_TRUE(contains(report, "                * COMPUTE INTERNALLY-GENERATED LOAD-TRANSFER    *\n"
                               "                * (t-z) CURVES FOR VERIFICATION                 *\n"));
  EXPECT_TRUE(contains(report, "            2         10      0.6000E+02\n"
                               "               CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE\n"));
  EXPECT_TRUE(contains(report, "            4         10     -0.1000E+01\n"
                               "               CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE\n"));
  // Only those two: the depth below the tip has its points.
  std::size_t skipped = 0;
  for (std::size_t at = 0; (at = report.find("CURVE NOT PRINTED", at)) != std::string::npos; ++at) ++skipped;
  EXPECT_EQ(skipped, 2u);
}

TEST(LoadSettlementOutput, AllVerificationDepthsOutsideLeaveTheCountAlone) {
  PileCase c;
  c.tz_depths = {70, 80};
  auto s = make_state(c);
  run_load_settlement(*s);
  const auto plot = lines(s->plot.buffered());
  const Blocks b = split_blocks(plot, 0, s->PRINT_ROW_COUNT, true);
  EXPECT_EQ(b.block6_count, 0);
  EXPECT_EQ(b.lines_left, 0u);
}

// ---------------------------------------------------------------------------
// Full runs of the engine library
// ---------------------------------------------------------------------------

namespace {

// A closed 24 in pipe, 40 ft embedded in sand, analysed by the user-specified
// method only, which is also the load-transfer method; section area 20 in2.
test::ProjectSpec user_method_pile(double unit_friction_psf, double unit_bearing_psf) {
  test::ProjectSpec p = test::one_layer_sand_us();
  p.total_length = 40;
  p.print_interval = 5;
  p.methods = {};
  p.select(5);
  p.tz_method = 5;
  p.constant_area = 20;
  p.area_mode = 1;
  test::SoilValues& v = p.layers[0].top;
  v.user_friction = unit_friction_psf;
  v.user_bearing = unit_bearing_psf;
  p.layers[0].bottom_values = v;
  return p;
}

// Blocks 3 to 6 of a run's plot-data file (after the header and block 2).
Blocks blocks_of_run(const test::EngineRun& run, bool verification) {
  const auto plot = lines(run.plot);
  const auto header = numbers(plot.at(0));
  const int curves = static_cast<int>(header.at(0));
  const int rows = static_cast<int>(header.at(1));
  return split_blocks(plot, 1 + static_cast<std::size_t>(curves * rows), rows, verification);
}

// One unit in the fourth significant digit, the precision of an E16.4 value,
// and a half more for the rounding of the values the closed form starts from.
double printed_precision(double v) {
  if (v == 0) return 1e-12;
  return 1.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 3);
}

}  // namespace

TEST(LoadSettlementRun, UserSpecifiedMethodWithoutSideLoadShortensUnderTheTipLoadOnly) {
  const auto run = test::run_engine(user_method_pile(0, 100000));
  ASSERT_EQ(run.status, 0) << run.report;
  const Blocks b = blocks_of_run(run, false);
  EXPECT_EQ(b.lines_left, 0u);
  const double length = 480, ea = 20 * 29e6;
  for (int j = 0; j < 9; ++j) {
    const auto& p = b.block5.at(j);  // head load, head movement (in), tip load (kips), tip movement
    EXPECT_DOUBLE_EQ(p[0], p[2]) << "point " << j + 1;
    EXPECT_NEAR(p[3], kTipMovementsIn[j], printed_precision(kTipMovementsIn[j]));
    const double head = p[3] + p[2] * 1000 * length / ea;
    EXPECT_NEAR(p[1], head, printed_precision(head)) << "point " << j + 1;
  }
  // The tip reaches the method's full end bearing, 100 ksf on the closed
  // 24 in pipe, at 10 % of the diameter (beyond the largest tip movement).
  EXPECT_TRUE(run.report.find("        0.3142E+03         0.2400E+01") != std::string::npos) << run.report;
}

TEST(LoadSettlementRun, UserSpecifiedMethodPastThePeakCarriesTheFullSideLoad) {
  const auto run = test::run_engine(user_method_pile(500, 100000));
  ASSERT_EQ(run.status, 0) << run.report;
  const Blocks b = blocks_of_run(run, false);
  const double side = 0.5 * 3.1416 * 2 * 40;  // kips: 0.5 ksf on a 2 ft pipe over 40 ft
  const double length = 480, ea = 20 * 29e6;
  for (int j = 0; j < 9; ++j) {
    const auto& p = b.block5.at(j);
    if (kTipMovementsIn[j] < 0.1) continue;
    EXPECT_NEAR(p[0], p[2] + side, printed_precision(p[0])) << "point " << j + 1;
    const double head = p[3] + length * (p[2] + side / 2) * 1000 / ea;
    EXPECT_NEAR(p[1], head, printed_precision(head)) << "point " << j + 1;
  }
}

TEST(LoadSettlementRun, BlockCountsWithStickUpAndVerificationDepths) {
  test::ProjectSpec p = user_method_pile(500, 100000);
  p.stickup = 5;
  p.total_length = 45;
  test::SoilValues clay;
  clay.unit_weight = 50;
  clay.su = 1000;
  clay.su_remolded = 500;
  clay.user_friction = 800;
  clay.user_bearing = 9000;
  p.layers[0].bottom = 20;
  p.layers.push_back(test::uniform_layer(test::kClayLayer, 50, clay));
  p.tz_depths = {10, 45, 60, 30};  // 45: below the tip at 40 ft, in the soil; 60: below the soil
  const auto run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const auto header = numbers(lines(run.plot).at(0));
  const int rows = static_cast<int>(header.at(1));
  const Blocks b = blocks_of_run(run, true);
  EXPECT_EQ(b.block3_heads.size(), 6u);  // three per layer, none in the stick-up
  EXPECT_EQ(b.block4.size(), static_cast<std::size_t>(9 * rows));
  EXPECT_EQ(b.block5.size(), 9u);
  ASSERT_EQ(b.block6_count, 3);
  EXPECT_EQ(b.block6_heads[0][0], 1);
  EXPECT_EQ(b.block6_heads[1][0], 2);
  EXPECT_EQ(b.block6_heads[2][0], 4);
  EXPECT_EQ(b.lines_left, 0u);
  EXPECT_NE(run.report.find("CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE"), std::string::npos);
  // Load distribution from the head: the shallowest centre lies in the stick-up.
  EXPECT_NEAR(b.block4[rows - 1][0], 45.0 / rows / 2, 5e-3 * 45.0 / rows);
}

namespace {

// An open 610 x 590 mm steel pipe in one SI sand layer of unit weight 10.
test::ProjectSpec si_pipe_in_sand(double embedded, double dz) {
  test::ProjectSpec p;
  p.units = 2;
  p.outside_diameter = 610;
  p.inside_diameter = 590;
  p.modulus = 2e8;
  p.total_length = embedded;
  p.segment_length = dz;
  test::SoilValues sand;
  sand.unit_weight = 10;
  sand.friction_angle = 30;
  sand.k0 = 1;
  sand.nq = 20;
  p.layers = {test::uniform_layer(test::kSandLayer, 30, sand)};
  return p;
}

// Block 6 of a run's plot-data file as (t, z) per point, and the curve heads.
Blocks verification_blocks(const std::string& plot) {
  test::EngineRun run;
  run.plot = plot;
  return blocks_of_run(run, true);
}

void expect_printed(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, printed_precision(want)) << what;
}

}  // namespace

// A depth below the pile tip but in the soil gets its curve, with the load
// transfer of the deepest output rows; a depth below the soil gets none.
TEST(LoadSettlementRun, VerificationCurveBelowTheTipInTheSoil) {
  test::ProjectSpec p = si_pipe_in_sand(20, 1);
  p.layers[0].top.user_friction = 50;  // kPa, user-specified method as load transfer
  p.select(5);
  p.tz_method = 5;
  p.tz_depths = {5, 25, 35};
  const auto run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const Blocks b = verification_blocks(run.plot);
  EXPECT_EQ(b.lines_left, 0u);
  ASSERT_EQ(b.block6_count, 2);
  EXPECT_EQ(b.block6_heads[0], (std::vector<double>{1, 10, 5}));
  EXPECT_EQ(b.block6_heads[1], (std::vector<double>{2, 10, 25}));
  // Sand curve at 25 m: linear to tmax = 50 kPa at 0.1 in.
  const double t[10] = {0, 5, 10, 20, 30, 40, 45, 50, 50, 50};
  const double z_in[10] = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.09, 0.1, 0.5, 2.0};
  for (int i = 0; i < 10; ++i) {
    const std::vector<double>& point = b.block6_points.at(10 + static_cast<std::size_t>(i));
    expect_printed(point[0], t[i], "t of point " + std::to_string(i + 1));
    expect_printed(point[1], z_in[i] / 39.37, "z of point " + std::to_string(i + 1));
  }
}

// A verification depth above the ground surface runs like one below the
// soil: the report lists it with its head line and no curve, block 6 leaves
// it out and the curves after it keep their numbers. Magnitudes up to the
// plausible limit are accepted.
TEST(LoadSettlementRun, VerificationDepthAboveTheGroundIsListedWithoutACurve) {
  test::ProjectSpec si = si_pipe_in_sand(20, 1);
  si.layers[0].top.user_friction = 50;
  si.select(5);
  si.tz_method = 5;
  struct Case {
    const char* name;
    test::ProjectSpec project;
    std::vector<double> depths;
    std::vector<std::vector<double>> heads;  // block 6: (number, points, depth)
    std::vector<const char*> skipped;        // report head lines without a curve
  };
  const Case cases[] = {
      {"US, ft", user_method_pile(500, 100000), {-2.5, 10, -3300},
       {{2, 10, 10}},
       {"            1         10     -0.2500E+01\n", "            3         10     -0.3300E+04\n"}},
      {"SI, m", si, {5, -0.5, 25},
       {{1, 10, 5}, {3, 10, 25}},
       {"            2         10     -0.5000E+00\n"}},
  };
  for (const Case& c : cases) {
    test::ProjectSpec p = c.project;
    p.tz_depths = c.depths;
    const auto run = test::run_engine(p);
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.report;
    const Blocks b = blocks_of_run(run, true);
    EXPECT_EQ(b.lines_left, 0u) << c.name;
    ASSERT_EQ(b.block6_count, static_cast<int>(c.heads.size())) << c.name;
    EXPECT_EQ(b.block6_heads, c.heads) << c.name;
    for (const char* head : c.skipped)
      EXPECT_TRUE(contains(run.report,
                           std::string(head) + "               CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE\n"))
          << c.name << ": " << head;
  }
}

// The friction angle of a verification curve lies on the straight line of
// its soil-row step; a depth in a join thinner than 0.11 m is served by the
// next step, whose line reaches back to it.
TEST(LoadSettlementRun, VerificationCurveFrictionAngleOnTheLineOfItsStep) {
  test::ProjectSpec p = si_pipe_in_sand(8, 0.1);
  test::LayerSpec& loose = p.layers[0];
  loose.bottom = 5;
  test::LayerSpec join = test::uniform_layer(test::kSandLayer, 5.1, loose.top);
  join.top.friction_angle = 34;
  test::LayerSpec dense = test::uniform_layer(test::kSandLayer, 10, loose.top);
  dense.top.friction_angle = 36;
  dense.bottom_differs = true;
  dense.bottom_values = dense.top;
  dense.bottom_values.friction_angle = 40;
  p.layers = {loose, join, dense};
  p.select(2);  // USACE, also the load transfer: the hyperbolic sand curve
  p.tz_method = 2;
  p.tz_depths = {5.05};
  auto s = test::run_project_state(p.text());
  EXPECT_NEAR(s->TZ_STATION(1).phi, 36 + (5.05 - 5.1) * 4 / 4.9, 1e-9);
  const Blocks b = verification_blocks(s->plot.buffered());
  ASSERT_EQ(b.block6_count, 1);
  const double t[4] = {5.604, 9.085, 13.18, 15.50};  // kPa, points 2 to 5
  for (int i = 0; i < 4; ++i)
    expect_printed(b.block6_points.at(1 + static_cast<std::size_t>(i))[0], t[i],
                   "t of point " + std::to_string(i + 2));
}

TEST(LoadSettlementRun, UpliftTakesNoLoadAtTheTip) {
  test::ProjectSpec p = user_method_pile(500, 100000);
  p.loading_type = 1;
  const auto run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const Blocks b = blocks_of_run(run, false);
  for (const auto& point : b.block5) EXPECT_EQ(point[2], 0.0);
  EXPECT_NEAR(b.block5.back()[0], 0.5 * 3.1416 * 2 * 40, printed_precision(125.7));
  EXPECT_NE(run.report.find("BOUYANCY EFFECT."), std::string::npos);
}
