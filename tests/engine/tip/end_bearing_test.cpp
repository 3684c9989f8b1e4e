// Unit end bearing of the nine methods at the top and bottom of a segment.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_harness.h"
#include "project_state.h"
#include "soil_profile/cpt_lookup.h"
#include "soil_profile/design_charts.h"
#include "run/routines.h"

namespace korba {
namespace {

// One segment (or n) with stresses set by hand.
std::unique_ptr<EngineState> one_segment(int units, double type, double top_stress, double bottom_stress) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = units;
  s->SEGMENT_COUNT = 1;
  s->SEGMENT_LENGTH = 1;
  s->POINT_TOP_DEPTH(1) = 30;
  s->POINT_BOTTOM_DEPTH(1) = 31;
  s->POINT_SOIL_TYPE(1) = type;
  s->EFFECTIVE_STRESS(1) = top_stress;
  s->EFFECTIVE_STRESS(2) = bottom_stress;
  s->LIMITED_STRESS(1) = top_stress;
  s->LIMITED_STRESS(2) = bottom_stress;
  s->POINT_MAX_BEARING(1) = NO_LIMIT_VALUE;
  s->OUTSIDE_DIAMETER = units == 1 ? 24 : 610;
  s->PILE_LENGTH = 40;
  return s;
}

void expect_bearing(const EngineState& s, double top, double bottom, const char* what) {
  EXPECT_NEAR(s.POINT_UNIT_BEARING(1), top, 1e-6 * std::max(1.0, std::abs(top))) << what;
  EXPECT_NEAR(s.POINT_UNIT_BEARING(2), bottom, 1e-6 * std::max(1.0, std::abs(bottom))) << what;
}

TEST(UnitEndBearing, LambdaAndApiUseTheLayerNqWithTheApiLimit) {
  for (int method : {3, 4}) {
    auto s = one_segment(1, kSand, 3, 6);
    s->POINT_FRICTION_ANGLE(1) = 30;
    s->POINT_NQ_LAYER(1) = 20;
    s->POINT_NQ(1) = NQ_TABLE_A(30);  // what an earlier chart left in the segment
    s->METHOD_INDEX = method;
    UNIT_END_BEARING(*s);
    expect_bearing(*s, 60, 100, "API limit 100 ksf at phi 30");
    s->POINT_MAX_BEARING(1) = 50;  // the user's maximum overrides the API limit
    UNIT_END_BEARING(*s);
    expect_bearing(*s, 50, 50, "user maximum");
  }
  auto si = one_segment(2, kSand, 100, 300);
  si->POINT_FRICTION_ANGLE(1) = 35;
  si->POINT_NQ_LAYER(1) = 40;
  si->METHOD_INDEX = 4;
  UNIT_END_BEARING(*si);
  expect_bearing(*si, 4000, 9600, "SI API limit at phi 35");
}

TEST(UnitEndBearing, FhwaUsesItsChartsAndTheLimitingValue) {
  auto s = one_segment(1, kSand, 1, 50);
  s->POINT_FRICTION_ANGLE(1) = 25;
  s->METHOD_INDEX = 1;
  UNIT_END_BEARING(*s);
  const double nq = NQ_TABLE_B(25) * ALPHA_T_FACTOR(25, 40 / 2.0);
  EXPECT_NEAR(s->POINT_NQ(1), nq, 1e-12);
  // Below 30 degrees the chart's limit at 30: 2 x 6.66 ksf.
  expect_bearing(*s, nq * 1, 2 * 6.66, "FHWA limit");
  s->POINT_MAX_BEARING(1) = 5;
  UNIT_END_BEARING(*s);
  expect_bearing(*s, std::min(nq, 5.0), 5, "FHWA user maximum");
}

TEST(UnitEndBearing, ClayTakesNineSuForTheStrengthMethods) {
  for (int method = 1; method <= 8; ++method) {
    auto s = one_segment(1, kClay, 1, 2);
    s->POINT_SU(1) = 1;
    s->ENHANCED_END_ID = 22;  // open pile, left to plug freely: 9 Su for the cone methods too
    s->METHOD_INDEX = method;
    UNIT_END_BEARING(*s);
    expect_bearing(*s, 9, 9, "9 Su");
  }
}

TEST(UnitEndBearing, ConeMethodsInClayByEndConditionAndDrainage) {
  struct Case {
    double end_id;
    int plug_option, drained;
    double factor;  // of qc; 0: 9 Su
  };
  const Case cases[] = {
      {0, 0, 1, 1.3}, {0, 0, 0, 0.8}, {0, 2, 1, 1.3}, {0, 1, 1, 0.65}, {500, 1, 0, 0.4},
      {500, 2, 1, 1.6}, {500, 2, 0, 1.0}, {500, 0, 1, 0}, {500, 0, 0, 0},
  };
  for (int method = 6; method <= 8; ++method) {
    for (const Case& c : cases) {
      auto s = one_segment(2, kClay, 100, 120);
      s->POINT_SU(1) = 50;
      s->POINT_QC(1) = 1000;
      s->ENHANCED_END_ID = c.end_id;
      s->PLUG_OPTION = c.plug_option;
      s->ICP_CLAY_DRAINED = c.drained;
      s->METHOD_INDEX = method;
      UNIT_END_BEARING(*s);
      const double expected = c.factor > 0 ? c.factor * 1000 : 450;
      expect_bearing(*s, expected, expected, "cone clay");
    }
  }
}

// A 12 in pile in 30 ft of uniform sand of 100 pcf, in 1 ft segments.
std::unique_ptr<EngineState> uniform_sand_30ft(double phi) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = 1;
  s->OUTSIDE_DIAMETER = 12;
  s->SEGMENT_COUNT = 30;
  s->SEGMENT_LENGTH = 1;
  for (int k = 1; k <= 30; ++k) {
    s->POINT_TOP_DEPTH(k) = k - 1;
    s->POINT_BOTTOM_DEPTH(k) = k;
    s->POINT_SOIL_TYPE(k) = kSand;
    s->POINT_UNIT_WEIGHT(k) = 100;
    s->POINT_FRICTION_ANGLE(k) = phi;
    s->POINT_MAX_BEARING(k) = NO_LIMIT_VALUE;
  }
  return s;
}

TEST(UnitEndBearing, UsaceHoldsTheStressBelowTheCriticalDepth) {
  // 12 in pile, phi 30: critical depth 10 D + 1 = 11 ft.
  auto s = uniform_sand_30ft(30);
  SOIL_STRESS_PROFILE(*s);  // working depth 10 ft: limited stress 1.0 ksf below
  s->METHOD_INDEX = 2;
  UNIT_END_BEARING(*s);
  const double nq = 23;
  EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * 5), nq * 0.5, 1e-9);
  EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * 12), nq * 1.2, 1e-9);  // top at 11 ft: not beyond
  for (int k = 13; k <= 30; ++k) {
    EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * k - 1), nq * 1.0, 1e-9) << k;
    EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * k), nq * 1.0, 1e-9) << k;
  }
  // A user critical depth of 0 is no critical depth: nothing is held.
  s->CRITICAL_DEPTH_OPTION = 2;
  s->CRITICAL_DEPTH = 0;
  SOIL_STRESS_PROFILE(*s);
  UNIT_END_BEARING(*s);
  EXPECT_NEAR(s->POINT_UNIT_BEARING(60), nq * 3.0, 1e-9);
}

// Medium and dense sand hold the stress captured at the first segment below
// 15 D + 1 and 20 D + 1; the captured stresses stay for the whole analysis.
TEST(UnitEndBearing, UsaceHoldsMediumAndDenseSandOnceForTheAnalysis) {
  struct Case {
    double phi;
    int first_held;      // first segment whose top lies below the critical depth
    double held_stress;  // limited stress there (ksf)
  };
  // 12 in pile: 15 D + 1 = 16 ft and 20 D + 1 = 21 ft; the stress profile holds
  // the stress at 15 and 20 ft below those depths.
  for (const Case c : {Case{35, 18, 1.5}, Case{38, 23, 2.0}}) {
    auto s = uniform_sand_30ft(c.phi);
    SOIL_STRESS_PROFILE(*s);
    s->METHOD_INDEX = 2;
    UNIT_END_BEARING(*s);
    const double nq = NQ_TABLE_A(c.phi);
    const int above = c.first_held - 1;
    EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * above), nq * 0.1 * above, 1e-9) << c.phi;
    for (int k = c.first_held; k <= 30; ++k) {
      EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * k - 1), nq * c.held_stress, 1e-9) << c.phi << " segment " << k;
      EXPECT_NEAR(s->POINT_UNIT_BEARING(2 * k), nq * c.held_stress, 1e-9) << c.phi << " segment " << k;
    }
    // A later call keeps the stress captured by the first.
    for (int k = 1; k <= 30; ++k) s->POINT_UNIT_WEIGHT(k) = 120;
    SOIL_STRESS_PROFILE(*s);
    UNIT_END_BEARING(*s);
    EXPECT_NEAR(s->POINT_UNIT_BEARING(60), nq * c.held_stress, 1e-9) << c.phi;
  }
}

// Each density band is held only below its own critical depth, at its own
// held stress: a dense sand under a held loose one is not held between the
// second and third critical depths (12 in pile: 11, 16 and 21 ft).
TEST(UnitEndBearing, UsaceDenseSandUnderLooseSandIsHeldOnlyBelowItsOwnCriticalDepth) {
  test::ProjectSpec p;
  p.closed_end = true;
  p.outside_diameter = 12;
  p.inside_diameter = 11;
  p.total_length = 19;
  p.critical_depth_option = 0;
  p.select(2);
  p.tz_method = 2;
  test::SoilValues sand;
  sand.unit_weight = 115;
  sand.k0 = 0.8;
  sand.nq = 30;
  sand.friction_angle = 30;
  test::SoilValues dense = sand;
  dense.friction_angle = 38;
  p.layers = {test::uniform_layer(test::kSandLayer, 17, sand), test::uniform_layer(test::kSandLayer, 40, dense)};
  auto s = test::run_project_state(p.text());
  struct Case {
    int depth;   // ft
    double tip;  // kips
  };
  for (const Case c : {Case{16, 35.2}, Case{17, 65.2}, Case{18, 97.1}, Case{19, 116.7}})
    EXPECT_NEAR(s->TIP_RESISTANCE_USACE(c.depth + 1), c.tip, 0.05) << c.depth << " ft";
}

TEST(UnitEndBearing, FhwaLimitInSiIsTheChartValueInKpa) {
  auto s = one_segment(2, kSand, 10, 5000);
  s->POINT_FRICTION_ANGLE(1) = 25;
  s->METHOD_INDEX = 1;
  UNIT_END_BEARING(*s);
  const double nq = NQ_TABLE_B(25) * ALPHA_T_FACTOR(25, 40 / 0.61);
  expect_bearing(*s, nq * 10, 2 * sp(47.88f) * 6.66, "FHWA SI limit");
}

TEST(UnitEndBearing, ConeMethodsInSand) {
  auto s = one_segment(2, kSand, 100, 100);
  s->POINT_QC(1) = 10000;  // kPa
  s->OUTSIDE_DIAMETER = 36;
  s->METHOD_INDEX = 6;
  UNIT_END_BEARING(*s);
  expect_bearing(*s, 10000, 10000, "ICP closed, 36 mm");
  s->OUTSIDE_DIAMETER = 3600;  // (1 - 0.5 log10(100)) qc = 0, at least 0.3 qc
  UNIT_END_BEARING(*s);
  expect_bearing(*s, 3000, 3000, "ICP closed, large");
  s->METHOD_INDEX = 7;
  UNIT_END_BEARING(*s);
  expect_bearing(*s, 8.5 * 100 * 10, 8.5 * 100 * 10, "Fugro closed");
  s->METHOD_INDEX = 8;
  UNIT_END_BEARING(*s);
  expect_bearing(*s, 6000, 6000, "UWA closed");
  s->METHOD_INDEX = 5;
  UNIT_END_BEARING(*s);
  const double dr = 0.4 * std::log(10000 / (22 * std::sqrt(100.0 * 100)));
  expect_bearing(*s, 0.8 * 10000 / (1 + dr * dr), 0.8 * 10000 / (1 + dr * dr), "NGI closed");
  s->POINT_MAX_BEARING(1) = 2000;
  for (int method = 5; method <= 8; ++method) {
    s->METHOD_INDEX = method;
    UNIT_END_BEARING(*s);
    expect_bearing(*s, 2000, 2000, "user maximum");
  }
}

// An open-ended pipe of 800 mm with a 600 mm bore at its end (area ratio
// 1 - 0.75^2 = 0.4375) in sand of qc 10000 kPa, stresses 100 and 200 kPa,
// left to plug freely.
TEST(UnitEndBearing, ConeMethodsOpenEndRules) {
  struct Case {
    int method;
    double top, bottom;
    const char* what;
  };
  const Case cases[] = {
      // 0.7 qc / (1 + 3 Dr^2), Dr = 0.4 ln(qc / (22 sqrt(pa sigma'))): 0.60565 and 0.46702.
      {5, 3332.635, 4231.326, "NGI"},
      // (0.5 - 0.25 log10(800 / 36)) qc.
      {6, 1633.031, 1633.031, "ICP"},
      // 8.5 pa sqrt(qc / pa) Ar^0.25 = 8500 x 0.4375^0.25.
      {7, 6912.950, 6912.950, "Fugro"},
      // qc (0.15 + 0.45 (1 - FFR 0.5625)), FFR = (0.6 / 1.5)^0.2 = 0.83255.
      {8, 3892.600, 3892.600, "UWA"},
  };
  for (const Case& c : cases) {
    auto s = one_segment(2, kSand, 100, 200);
    s->POINT_QC(1) = 10000;
    s->OUTSIDE_DIAMETER = 800;
    s->ENHANCED_END_ID = 600;
    s->METHOD_INDEX = c.method;
    UNIT_END_BEARING(*s);
    expect_bearing(*s, c.top, c.bottom, c.what);
  }
}

// A closed-ended pipe keeps its bore in the project file, yet its sealed tip
// bears like a closed pile: the cone methods must not take it for open.
TEST(UnitEndBearing, ConeMethodsTakeAClosedPipeWithABoreAsClosed) {
  auto pipe = [](int method, double end_id, int closed_flag) {
    auto s = one_segment(2, kSand, 100, 100);
    s->POINT_QC(1) = 10000;
    s->OUTSIDE_DIAMETER = 914;
    s->ENHANCED_END_ID = end_id;
    s->CLOSED_END_FLAG = closed_flag;
    s->METHOD_INDEX = method;
    UNIT_END_BEARING(*s);
    return s;
  };
  for (int method = 5; method <= 8; ++method) {
    auto closed = pipe(method, 0, 0);
    auto bored = pipe(method, 864, 1);
    expect_bearing(*bored, closed->POINT_UNIT_BEARING(1), closed->POINT_UNIT_BEARING(2), "closed pipe with a bore");
    bored->CLOSED_END_FLAG = 0;  // the same pipe open-ended bears differently
    UNIT_END_BEARING(*bored);
    EXPECT_NE(bored->POINT_UNIT_BEARING(1), closed->POINT_UNIT_BEARING(1)) << "method " << method;
  }
}

TEST(UnitEndBearing, ConeMethodsNeverGiveNanOrInfinity) {
  // No cone resistance, no stress, no diameter, an end wider than the pile.
  for (int units : {1, 2}) {
    for (double od : {0.0, 24.0}) {
      for (double end_id : {0.0, 23.0, 30.0}) {
        for (int method = 1; method <= 9; ++method) {
          auto s = one_segment(units, kSand, 0, 0);
          s->OUTSIDE_DIAMETER = od;
          s->ENHANCED_END_ID = end_id;
          s->METHOD_INDEX = method;
          UNIT_END_BEARING(*s);
          for (int j = 1; j <= 2; ++j) EXPECT_TRUE(std::isfinite(s->POINT_UNIT_BEARING(j))) << method;
          EXPECT_TRUE(std::isfinite(s->POINT_NQ(1)));
        }
      }
    }
  }
  auto s = one_segment(1, kSand, 0, 1);
  s->POINT_QC(1) = 100000;
  s->METHOD_INDEX = 5;
  UNIT_END_BEARING(*s);
  EXPECT_NEAR(s->POINT_UNIT_BEARING(1), 0.8 * 100, 1e-5);  // no stress at the top: Dr taken as 0
}

}  // namespace
}  // namespace korba
