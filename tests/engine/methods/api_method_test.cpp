// API RP-2A side resistance on hand-built profiles, and the one-layer sand
// project through the real engine library.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "run/routines.h"
#include "soil_profile/segment_search.h"

namespace korba {
namespace {

// The engine's constants are single-precision values widened to double.
const double kPi = sp(3.14159f);
const double kDegree = 1 / sp(57.2958f);

// A profile of n segments of thickness dz in one soil, with the effective
// stress growing by gamma per unit depth, ready for CAP_API.
std::unique_ptr<EngineState> uniform_profile(int n, double dz, double type, double gamma) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = kUnitsUS;
  s->SEGMENT_COUNT = n;
  s->SEGMENT_LENGTH = dz;
  s->PILE_LENGTH = n * dz;
  s->OUTSIDE_DIAMETER = 24;
  s->TENSION_FACTOR = 1;
  for (int k = 1; k <= n; ++k) {
    s->POINT_TOP_DEPTH(k) = (k - 1) * dz;
    s->POINT_BOTTOM_DEPTH(k) = k * dz;
    s->SEGMENT_THICKNESS(k) = dz;
    s->POINT_SOIL_TYPE(k) = type;
    s->POINT_MAX_FRICTION(k) = NO_LIMIT_VALUE;
    s->POINT_LRFD_FRICTION(k) = 1;
    s->EFFECTIVE_STRESS(2 * k - 1) = gamma * (k - 1) * dz;
    s->EFFECTIVE_STRESS(2 * k) = gamma * k * dz;
  }
  return s;
}

std::unique_ptr<EngineState> sand_profile(int n, double dz = 1) {
  auto s = uniform_profile(n, dz, kSand, 0.06);
  for (int k = 1; k <= n; ++k) {
    s->POINT_K0(k) = 0.8;
    s->POINT_FRICTION_ANGLE(k) = 30;
  }
  return s;
}

TEST(ApiMethod, SandFrictionGrowsWithStressAndIntegratesOverThePerimeter) {
  auto s = sand_profile(20);
  CAP_API(*s);
  const double per_foot = 0.8 * 0.06 * std::tan(25 * kDegree);
  for (int r = 1; r <= 21; ++r) {
    EXPECT_NEAR(s->SEGMENT_DEPTH_PAIRS(r), r - 1, 1e-12);
    EXPECT_NEAR(s->SHARED_ROW_FRICTION(r), per_foot * (r - 1), 1e-9) << "row " << r;
  }
  // Linear friction: the trapezoid rule is exact.
  const double side_20ft = kPi * 2 * per_foot * 20 * 20 / 2;
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(21), side_20ft, 1e-9);
  EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(4, 21), side_20ft, 1e-9);
  // A point case by hand: Ko 0.8, phi 30 at 2 ksf gives 0.746 ksf.
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(4, 2 * 17 - 1) * 2 / s->EFFECTIVE_STRESS(2 * 17 - 1), 0.746, 5e-4);
}

TEST(ApiMethod, ClayAdhesionFactor) {
  struct Case {
    double su, stress, alpha;
  };
  const Case cases[] = {
      {1.0, 4.0, 1.0},                           // psi 0.25: 0.5 x 0.25^-0.5 = 1
      {1.0, 0.5, 0.5 * std::pow(2.0, -0.25)},    // psi 2: 0.42
      {1.0, 2.0, 0.5 * std::pow(0.5, -0.5)},     // psi 0.5: 0.707
      {1.0, 100.0, 1.0},                         // capped at 1
      {1.0, 0.0, 0.5 * std::pow(1e10, -0.25)},   // stress raised to 1e-10
  };
  for (const Case& c : cases) {
    auto s = uniform_profile(1, 1, kClay, 0);
    s->EFFECTIVE_STRESS(1) = c.stress;
    s->EFFECTIVE_STRESS(2) = c.stress;
    s->POINT_SU(1) = c.su;
    s->POINT_SU_REMOLDED(1) = 0.4;
    CAP_API(*s);
    EXPECT_NEAR(s->ROW_UNIT_FRICTION(1), c.alpha * c.su, 1e-5) << "stress " << c.stress;
    EXPECT_NEAR(s->METHOD_UNIT_FRICTION(4, 1), c.alpha * 0.4, 1e-5);  // plug: remolded at the top
    EXPECT_NEAR(s->METHOD_UNIT_FRICTION(4, 2), c.alpha * c.su, 1e-5);
  }
}

TEST(ApiMethod, RowMaximum) {
  struct Case {
    double type, phi, given_max, limit;
  };
  const Case cases[] = {
      {kSand, 32.5, NO_LIMIT_VALUE, 1.85},  // halfway between 1.7 and 2.0
      {kSand, 25.0, NO_LIMIT_VALUE, 1.4},
      {kSand, 10.0, NO_LIMIT_VALUE, 1.0},   // below the chart
      {kSand, 45.0, NO_LIMIT_VALUE, 2.4},   // above the chart
      {kSand, 32.5, 0.9, 0.9},              // the layer's own maximum holds
      {kClay, 32.5, NO_LIMIT_VALUE, NO_LIMIT_VALUE},
  };
  for (const Case& c : cases) {
    auto s = uniform_profile(2, 1, c.type, 0.06);
    for (int k = 1; k <= 2; ++k) {
      s->POINT_FRICTION_ANGLE(k) = c.phi;
      s->POINT_MAX_FRICTION(k) = c.given_max;
    }
    CAP_API(*s);
    EXPECT_NEAR(s->POINT_MAX_FRICTION(1), c.limit, 1e-6) << "type " << c.type << " phi " << c.phi;
  }
}

TEST(ApiMethod, MaximumLimitsPrintedFrictionAndIncrements) {
  auto s = sand_profile(10);
  for (int k = 1; k <= 10; ++k) {
    s->POINT_K0(k) = 10;  // friction far above the maximum below the first feet
    s->POINT_MAX_FRICTION(k) = 0.5;
  }
  CAP_API(*s);
  EXPECT_DOUBLE_EQ(s->SHARED_ROW_FRICTION(11), 0.5);
  EXPECT_GT(s->ROW_UNIT_FRICTION(11), 0.5);  // the unlimited value is kept
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(11) - s->ROW_SIDE_RESISTANCE(10), 0.5 * kPi * 2 * 1, 1e-9);
}

TEST(ApiMethod, ZeroFrictionLengthAddsNothing) {
  auto s = sand_profile(10);
  s->ZERO_FRICTION_LENGTH = 4;
  CAP_API(*s);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s->SHARED_ROW_FRICTION(r), 0) << r;
  EXPECT_GT(s->SHARED_ROW_FRICTION(5), 0);  // 4 ft is the first row with friction
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s->ROW_SIDE_RESISTANCE(r), 0) << r;
}

TEST(ApiMethod, ReductionFactorsAndUpliftFactor) {
  auto plain = sand_profile(10);
  CAP_API(*plain);

  // Side-friction factor 0.5: the printed sum is halved; the load transfer
  // takes it only when the project asks for factored values.
  for (int flag : {0, 1}) {
    auto s = sand_profile(10);
    s->FACTORED_FLAG = flag;
    for (int k = 1; k <= 10; ++k) s->POINT_LRFD_FRICTION(k) = 0.5;
    CAP_API(*s);
    EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(11), 0.5 * plain->ROW_SIDE_RESISTANCE(11), 1e-9);
    EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(4, 11), (flag == 1 ? 0.5 : 1.0) * plain->ROW_SIDE_RESISTANCE(11), 1e-9);
  }

  auto up = sand_profile(10);
  up->LOADING_TYPE = 1;
  up->TENSION_FACTOR = 0.7;
  CAP_API(*up);
  EXPECT_NEAR(up->ROW_SIDE_RESISTANCE(11), 0.7 * plain->ROW_SIDE_RESISTANCE(11), 1e-9);
  EXPECT_NEAR(up->SHARED_ROW_FRICTION(11), 0.7 * plain->SHARED_ROW_FRICTION(11), 1e-9);
}

TEST(ApiMethod, SandWithoutUsableFrictionAngleCarriesNoFriction) {
  auto s = sand_profile(5);
  for (int k = 1; k <= 5; ++k) s->POINT_FRICTION_ANGLE(k) = 0;
  CAP_API(*s);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(s->SHARED_ROW_FRICTION(r), 0) << r;
  EXPECT_EQ(s->ROW_SIDE_RESISTANCE(6), 0);
}

TEST(ApiMethod, SiUnitsGiveTheSameCapacity) {
  // 24 in = 609.6 mm, 60 pcf = 9.4248 kN/m3; 1 ft segments as 0.3048 m.
  auto us = sand_profile(20);
  CAP_API(*us);
  auto si = uniform_profile(20, 0.3048, kSand, 60 * 0.157087);
  si->UNIT_SYSTEM = kUnitsSI;
  si->OUTSIDE_DIAMETER = 609.6;
  for (int k = 1; k <= 20; ++k) {
    si->POINT_K0(k) = 0.8;
    si->POINT_FRICTION_ANGLE(k) = 30;
  }
  CAP_API(*si);
  EXPECT_NEAR(si->ROW_SIDE_RESISTANCE(21) / 4.44822, us->ROW_SIDE_RESISTANCE(21), 2e-3 * us->ROW_SIDE_RESISTANCE(21));
  EXPECT_NEAR(si->POINT_MAX_FRICTION(1), 83.1, 1e-4);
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

TEST(ApiMethodRun, OneLayerSandPrintsTheIntegralOfKoSigmaTanDelta) {
  test::ProjectSpec p = test::one_layer_sand_us();
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<std::string> plot = test::lines_of(run.plot);
  ASSERT_GE(plot.size(), 22u) << run.plot;
  EXPECT_EQ(numbers_of(plot[0]), (std::vector<double>{1, 21, 1, 4}));

  const double per_foot = 0.8 * 0.06 * std::tan(25 * kDegree);
  for (int r = 1; r <= 21; ++r) {
    const std::vector<double> row = numbers_of(plot[static_cast<std::size_t>(r)]);
    ASSERT_EQ(row.size(), 5u) << plot[static_cast<std::size_t>(r)];
    const double depth = r - 1;
    EXPECT_DOUBLE_EQ(row[0], depth);
    EXPECT_NEAR(row[1], kPi * 2 * per_foot * depth * depth / 2, 0.051) << "depth " << depth;
    EXPECT_NEAR(row[4], per_foot * depth, 0.0005) << "depth " << depth;
    EXPECT_NEAR(row[3], row[1] + row[2], 0.11);
  }

  // The report table holds the same penetration and skin friction.
  const std::string side_20ft = fmt::F(kPi * 2 * per_foot * 400 / 2, 8, 1);
  EXPECT_NE(run.report.find("  20.00      " + side_20ft), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("*  API RP-2A (1994)  *"), std::string::npos);
}

TEST(ApiMethodRun, SiProjectGivesTheUsSideResistanceInKilonewtons) {
  // The same pile and sand in SI units: 609.6 mm pipe, 6.096 m embedded in
  // 0.3048 m increments, 9.4248 kN/m3 (60 pcf), soil to 15.24 m.
  test::ProjectSpec us = test::one_layer_sand_us();
  test::ProjectSpec si = us;
  si.units = 2;
  si.outside_diameter = 609.6;
  si.inside_diameter = 584.2;
  si.total_length = 6.096;
  si.segment_length = 0.3048;
  si.modulus = 199948;
  si.layers.back().bottom = 15.24;
  si.layers.back().top.unit_weight = si.layers.back().bottom_values.unit_weight = 9.4248;
  const test::EngineRun a = test::run_engine(us);
  const test::EngineRun b = test::run_engine(si);
  ASSERT_EQ(a.status, 0) << a.report;
  ASSERT_EQ(b.status, 0) << b.report;
  const std::vector<std::string> pa = test::lines_of(a.plot);
  const std::vector<std::string> pb = test::lines_of(b.plot);
  ASSERT_GE(pa.size(), 22u);
  ASSERT_GE(pb.size(), 22u);
  EXPECT_EQ(numbers_of(pb[0]), (std::vector<double>{1, 21, 2, 4}));
  const std::vector<double> ra = numbers_of(pa[21]);
  const std::vector<double> rb = numbers_of(pb[21]);
  ASSERT_EQ(rb.size(), 5u);
  EXPECT_NEAR(rb[0], 6.10, 1e-9);
  EXPECT_NEAR(rb[1] / 4.44822, ra[1], 2e-3 * ra[1] + 0.05);  // kN against kips
  EXPECT_NEAR(rb[4] / 47.88, ra[4], 2e-3 * ra[4] + 0.0005);  // kPa against ksf
  // The table's units line names metres and kilonewtons.
  const std::string units_line = std::string(14, ' ') + "M. " + std::string(10, ' ') + "KN." + std::string(11, ' ') +
                                 "KN." + std::string(10, ' ') + "KN.";
  EXPECT_NE(b.report.find("\n" + units_line + "\n"), std::string::npos) << b.report;
}

}  // namespace
}  // namespace korba

namespace korba {
namespace {

TEST(SegmentSearch, WalkerFindsTheSegmentsOfASearchFromTheTop) {
  // Segments of uneven thickness, one collapsed to nothing.
  auto s = make_engine_state();
  const double thickness[] = {1.0, 0.5, 0.0, 2.0, 1.5};
  s->SEGMENT_COUNT = 5;
  for (int k = 1; k <= 5; ++k) s->SEGMENT_THICKNESS(k) = thickness[k - 1];
  const double depths[] = {0, 0.5, 1.0, 1.0000001, 1.4, 1.5, 2.0, 3.5, 4.0, 5.0, 9.0, 0.2, 3.0};
  SegmentWalker walker(*s);
  for (double d : depths) {
    const SegmentAtDepth want = segment_at_depth(*s, d);
    const SegmentAtDepth got = walker.at(d);
    EXPECT_EQ(got.index, want.index) << d;
    EXPECT_EQ(got.top, want.top) << d;
  }
  EXPECT_EQ(segment_at_depth(*s, 1.0).index, 1);  // a segment's bottom belongs to it
  EXPECT_EQ(segment_at_depth(*s, 1.2).index, 2);
  EXPECT_EQ(segment_at_depth(*s, 2.0).index, 4);
  EXPECT_DOUBLE_EQ(segment_at_depth(*s, 2.0).top, 1.5);
  EXPECT_EQ(segment_at_depth(*s, 9.0).index, 5);    // below the profile: the deepest segment
}

TEST(SegmentSearch, IncrementCountReachesTheFullSegmentLimit) {
  // The output rows run 1..m+1 and may reach one past the last segment, so a
  // pile of exactly 500 increments fits; one more increment does not.
  struct Case {
    double length, dz;
    int increments;  // -1: refused
  };
  const Case cases[] = {
      {20, 1, 20}, {20.5, 1, 20}, {499.9999999, 1, 500}, {500, 1, 500}, {100, 0.2, 500},
      {500.5, 1, 500}, {501, 1, -1}, {20, 0, -1}, {-1, 1, -1},
  };
  for (const Case& c : cases) {
    auto s = make_engine_state();
    s->PILE_LENGTH = c.length;
    s->SEGMENT_LENGTH = c.dz;
    if (c.increments < 0) {
      EXPECT_THROW(embedded_increment_count(*s), EngineRefusal) << c.length << " / " << c.dz;
    } else {
      EXPECT_EQ(embedded_increment_count(*s), c.increments) << c.length << " / " << c.dz;
    }
  }
}

TEST(SegmentSearch, PileOfFiveHundredSegmentsRunsToItsTip) {
  // 500 ft embedded in 1 ft increments; a 4 in pipe needs soil to 500.67 ft,
  // which still makes 500 segments.
  test::ProjectSpec p = test::one_layer_sand_us();
  p.outside_diameter = 4;
  p.inside_diameter = 3;
  p.total_length = 500;
  p.layers.back().bottom = 500.7;
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report.substr(run.report.size() > 2000 ? run.report.size() - 2000 : 0);
  const std::vector<std::string> plot = test::lines_of(run.plot);
  ASSERT_GE(plot.size(), 502u);
  EXPECT_EQ(numbers_of(plot[0]), (std::vector<double>{1, 501, 1, 4}));
  EXPECT_EQ(numbers_of(plot[501]).at(0), 500.0);
}

}  // namespace
}  // namespace korba
