// The user-specified method: the engineer's unit values integrated along the
// pile, on hand-built profiles and through the real engine library.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "run/routines.h"

namespace korba {
namespace {

const double kPi = sp(3.14159f);
const double kQuarterPi = sp(0.7853975f);

// n segments of thickness dz with the same user values (ksf or kPa) in each.
std::unique_ptr<EngineState> user_profile(int n, double dz, double friction, double bearing) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = kUnitsUS;
  s->SEGMENT_COUNT = n;
  s->SEGMENT_LENGTH = dz;
  s->PILE_LENGTH = n * dz;
  s->OUTSIDE_DIAMETER = 12;
  for (int k = 1; k <= n; ++k) {
    s->SEGMENT_THICKNESS(k) = dz;
    s->POINT_USER_FRICTION(k) = friction;
    s->POINT_USER_BEARING(k) = bearing;
    s->POINT_LRFD_FRICTION(k) = 1;
  }
  return s;
}

TEST(GeneralMethod, UniformLayerOfTheWorkedExample) {
  // 12 in pile, 10 ft, 1 ksf friction and 50 ksf bearing: 31.4 and 39.3 kips.
  auto s = user_profile(10, 1, 1.0, 50.0);
  CAP_GENERAL(*s);
  for (int r = 1; r <= 11; ++r) {
    EXPECT_DOUBLE_EQ(s->SEGMENT_DEPTH_PAIRS(r), r - 1);
    EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(r), kPi * (r - 1), 1e-9) << r;
    EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(r), kQuarterPi * 50, 1e-9) << r;
  }
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(11), 31.4, 0.05);
  EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(11), 39.3, 0.05);
}

TEST(GeneralMethod, EachIncrementTakesTheValuesAndFactorOfItsOwnSegment) {
  // Two layers: 0-3 ft friction 1 ksf with factor 0.5, 3-6 ft friction 2 ksf
  // with factor 0.8; the tip follows the segment just above each penetration.
  auto s = user_profile(6, 1, 1.0, 10.0);
  for (int k = 1; k <= 3; ++k) s->POINT_LRFD_FRICTION(k) = 0.5;
  for (int k = 4; k <= 6; ++k) {
    s->POINT_USER_FRICTION(k) = 2.0;
    s->POINT_USER_BEARING(k) = 20.0;
    s->POINT_LRFD_FRICTION(k) = 0.8;
  }
  CAP_GENERAL(*s);
  const double per_foot_upper = kPi * 1.0 * 0.5;  // the first segment is reduced too
  const double per_foot_lower = kPi * 2.0 * 0.8;
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(2), per_foot_upper, 1e-9);
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(4), 3 * per_foot_upper, 1e-9);
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(7), 3 * per_foot_upper + 3 * per_foot_lower, 1e-9);
  EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(4), kQuarterPi * 10, 1e-9);  // 3 ft: bottom of the upper layer
  EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(5), kQuarterPi * 20, 1e-9);
}

TEST(GeneralMethod, TipAreaOfANoncircularPile) {
  auto s = user_profile(4, 1, 1.0, 50.0);
  s->TIP_AREA = 0.5;  // ft2; the perimeter still comes from the outside diameter
  CAP_GENERAL(*s);
  EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(5), 25.0, 1e-12);
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(5), 4 * kPi, 1e-9);
}

TEST(GeneralMethod, SiUnitsAndZeroValues) {
  auto s = user_profile(5, 0.5, 40.0, 2000.0);  // kPa
  s->UNIT_SYSTEM = kUnitsSI;
  s->OUTSIDE_DIAMETER = 300;  // mm
  CAP_GENERAL(*s);
  EXPECT_NEAR(s->SIDE_RESISTANCE_GENERAL(6), kPi * 0.3 * 40 * 2.5, 1e-9);
  EXPECT_NEAR(s->TIP_RESISTANCE_GENERAL(6), kQuarterPi * 0.09 * 2000, 1e-9);

  auto zero = user_profile(5, 1, 0, 0);
  CAP_GENERAL(*zero);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(zero->SIDE_RESISTANCE_GENERAL(r), 0);
    EXPECT_EQ(zero->TIP_RESISTANCE_GENERAL(r), 0);
  }
}

TEST(GeneralMethod, ImpossibleSegmentLengthIsRefused) {
  auto s = user_profile(5, 1, 1, 1);
  s->SEGMENT_LENGTH = 0;
  EXPECT_THROW(CAP_GENERAL(*s), EngineRefusal);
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

test::ProjectSpec worked_example() {
  test::ProjectSpec p;
  p.closed_end = true;
  p.outside_diameter = 12;
  p.inside_diameter = 0;
  p.total_length = 10;
  p.tz_method = 5;
  p.select(5);
  test::SoilValues v;
  v.unit_weight = 60;
  v.friction_angle = 30;
  v.k0 = 0.8;
  v.nq = 20;
  v.user_friction = 1000;  // psf
  v.user_bearing = 50000;
  p.layers.push_back(test::uniform_layer(test::kSandLayer, 30, v));
  return p;
}

TEST(GeneralMethodRun, WorkedExampleInBothFiles) {
  const test::EngineRun run = test::run_engine(worked_example());
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<std::string> plot = test::lines_of(run.plot);
  ASSERT_GE(plot.size(), 12u) << run.plot;
  EXPECT_EQ(numbers_of(plot[0]), (std::vector<double>{1, 11, 1, 5}));
  EXPECT_EQ(numbers_of(plot[11]), (std::vector<double>{10.0, 31.4, 39.3, 70.7, 1.0}));
  EXPECT_NE(run.report.find("            10.00          31.4          39.3         70.7"), std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("* GENERAL METHOD *"), std::string::npos);
}

TEST(GeneralMethodRun, TensionFactorDoesNotScaleTheUserValues) {
  test::ProjectSpec p = worked_example();
  p.loading_type = 1;
  p.tension_factor = 0.5;
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::vector<std::string> plot = test::lines_of(run.plot);
  ASSERT_GE(plot.size(), 12u) << run.plot;
  const std::vector<double> row = numbers_of(plot[11]);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_DOUBLE_EQ(row[1], 31.4);  // skin friction as in compression
  EXPECT_DOUBLE_EQ(row[4], 1.0);
  // In uplift the tip column holds the pile's self weight, and its heading says so.
  const std::size_t table = run.report.find("* GENERAL METHOD *");
  ASSERT_NE(table, std::string::npos) << run.report;
  EXPECT_NE(run.report.find("   PILE       TOTAL SKIN       SELF      ULTIMATE\n"
                            "          PENETRATION   FRICTION        WEIGHT     CAPACITY\n",
                            table),
            std::string::npos)
      << run.report;
  EXPECT_EQ(run.report.find("BEARING     CAPACITY"), std::string::npos) << run.report;
}

}  // namespace
}  // namespace korba
