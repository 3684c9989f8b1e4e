// Effective and limited vertical stress, critical-depth options and the
// completion of missing friction angles and shear strengths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/routines.h"

namespace korba {
namespace {

// n segments of dz in one soil, the pile of diameter od (in or mm).
std::unique_ptr<EngineState> profile(int units, int n, double dz, double type, double gamma, double phi, double od) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = units;
  s->SEGMENT_COUNT = n;
  s->SEGMENT_LENGTH = dz;
  s->OUTSIDE_DIAMETER = od;
  for (int k = 1; k <= n; ++k) {
    s->POINT_TOP_DEPTH(k) = (k - 1) * dz;
    s->POINT_BOTTOM_DEPTH(k) = k * dz;
    s->POINT_SOIL_TYPE(k) = type;
    s->POINT_UNIT_WEIGHT(k) = gamma;
    s->POINT_FRICTION_ANGLE(k) = phi;
  }
  return s;
}

double stress_at_bottom(const EngineState& s, int k) { return s.EFFECTIVE_STRESS(2 * k); }
double limited_at_bottom(const EngineState& s, int k) { return s.LIMITED_STRESS(2 * k); }

TEST(StressProfile, EffectiveStressAboveAndBelowTheWaterTable) {
  // 120 pcf above the water table at 10 ft, buoyant 57.6 pcf below it.
  auto s = profile(1, 30, 1, kClay, 120, 0, 24);
  for (int k = 11; k <= 30; ++k) s->POINT_UNIT_WEIGHT(k) = 57.6;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_EQ(s->EFFECTIVE_STRESS(1), 0);
  EXPECT_NEAR(stress_at_bottom(*s, 5), 0.6, 1e-12);
  EXPECT_NEAR(stress_at_bottom(*s, 10), 1.2, 1e-12);
  EXPECT_NEAR(stress_at_bottom(*s, 20), 1.2 + 0.576, 1e-12);
  for (int k = 2; k <= 30; ++k) EXPECT_EQ(s->EFFECTIVE_STRESS(2 * k - 1), s->EFFECTIVE_STRESS(2 * k - 2));
  // SI: kN/m3 times m gives kPa directly.
  auto si = profile(2, 10, 0.5, kSand, 18, 30, 610);
  SOIL_STRESS_PROFILE(*si);
  EXPECT_NEAR(stress_at_bottom(*si, 10), 90, 1e-12);
}

TEST(StressProfile, OptionZeroHoldsTheStressBelowTenFifteenOrTwentyDiameters) {
  struct Case {
    double phi, working_depth;
  };
  // 24 in pile: 10, 15 and 20 diameters are 20, 30 and 40 ft.
  for (const Case c : {Case{30, 20}, Case{32.9, 20}, Case{33, 30}, Case{35.9, 30}, Case{36, 40}, Case{40, 40}}) {
    auto s = profile(1, 60, 1, kSand, 60, c.phi, 24);
    SOIL_STRESS_PROFILE(*s);
    const double held = 0.06 * c.working_depth;
    for (int k = 1; k <= 60; ++k) {
      const double expected = k < c.working_depth ? stress_at_bottom(*s, k) : held;
      EXPECT_NEAR(limited_at_bottom(*s, k), expected, 1e-9) << "phi " << c.phi << " segment " << k;
    }
    EXPECT_NEAR(s->memory.WORKING_CRITICAL_DEPTH, c.working_depth, 1e-5);
  }
}

TEST(StressProfile, SameCriticalDepthInSiAndUsUnits) {
  auto si = profile(2, 40, 0.5, kSand, 10, 30, 610);
  SOIL_STRESS_PROFILE(*si);
  EXPECT_NEAR(si->memory.WORKING_CRITICAL_DEPTH, 6.1, 1e-5);
  // Stress at 6.1 m held from the segment whose bottom reaches it (6.5 m).
  EXPECT_NEAR(limited_at_bottom(*si, 12), 60, 1e-9);
  EXPECT_NEAR(limited_at_bottom(*si, 13), 61, 1e-4);
  EXPECT_NEAR(limited_at_bottom(*si, 40), 61, 1e-4);
}

TEST(StressProfile, OptionZeroWithoutSandLimitsNothing) {
  auto s = profile(1, 50, 1, kClay, 110, 0, 24);
  SOIL_STRESS_PROFILE(*s);
  for (int j = 1; j <= 100; ++j) EXPECT_EQ(s->LIMITED_STRESS(j), s->EFFECTIVE_STRESS(j)) << j;
}

TEST(StressProfile, ClayAboveSandTakesTheSandDepthInBothPasses) {
  // 30 ft of clay over sand of phi 30: the working depth is 20 ft from the
  // top, also for the clay segments above the first sand segment, and a
  // second run over the same profile reproduces the first.
  auto s = profile(1, 60, 1, kSand, 60, 30, 24);
  for (int k = 1; k <= 30; ++k) s->POINT_SOIL_TYPE(k) = kClay;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_NEAR(limited_at_bottom(*s, 19), 0.06 * 19, 1e-9);
  EXPECT_NEAR(limited_at_bottom(*s, 25), 0.06 * 20, 1e-9);
  EXPECT_NEAR(limited_at_bottom(*s, 60), 0.06 * 20, 1e-9);
  const HalfPointArray first = s->LIMITED_STRESS;
  s->memory.WORKING_CRITICAL_DEPTH = 3;  // whatever the first pass left behind
  SOIL_STRESS_PROFILE(*s);
  for (int j = 1; j <= 120; ++j) EXPECT_EQ(s->LIMITED_STRESS(j), first(j)) << j;
}

TEST(StressProfile, OptionOneFindsTheFirstSegmentBeyondTheStress) {
  // 125 pcf: 0.125 ksf per foot, exactly 3.5 ksf at 28 ft.
  auto s = profile(1, 50, 1, kClay, 125, 0, 24);
  s->CRITICAL_DEPTH_OPTION = 1;
  s->CRITICAL_DEPTH = 99;  // replaced by the depth found
  SOIL_STRESS_PROFILE(*s);
  EXPECT_EQ(stress_at_bottom(*s, 28), 3.5);
  EXPECT_NEAR(s->CRITICAL_DEPTH, 29, 1e-12);  // the one exactly at 3.5 ksf does not count
  EXPECT_NEAR(limited_at_bottom(*s, 28), 3.5, 1e-12);
  EXPECT_NEAR(limited_at_bottom(*s, 29), 3.625, 1e-12);
  EXPECT_NEAR(limited_at_bottom(*s, 50), 3.625, 1e-12);
}

TEST(StressProfile, OptionOneNeverReachedLimitsNothing) {
  auto s = profile(1, 20, 1, kSand, 60, 30, 24);
  s->CRITICAL_DEPTH_OPTION = 1;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_EQ(s->CRITICAL_DEPTH, 0);
  for (int j = 1; j <= 40; ++j) EXPECT_EQ(s->LIMITED_STRESS(j), s->EFFECTIVE_STRESS(j)) << j;
}

TEST(StressProfile, OptionOneNeverExaminesTheFirstSegment) {
  auto s = profile(1, 5, 10, kSand, 400, 30, 24);  // 4 ksf at the bottom of segment 1
  s->CRITICAL_DEPTH_OPTION = 1;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_NEAR(s->CRITICAL_DEPTH, 20, 1e-12);
}

TEST(StressProfile, OptionTwoAppliesTheUserDepthToEverySoil) {
  auto s = profile(1, 40, 1, kClay, 100, 0, 24);
  s->CRITICAL_DEPTH_OPTION = 2;
  s->CRITICAL_DEPTH = 15;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_NEAR(limited_at_bottom(*s, 14), 1.4, 1e-12);
  EXPECT_NEAR(limited_at_bottom(*s, 15), 1.5, 1e-12);
  EXPECT_NEAR(limited_at_bottom(*s, 40), 1.5, 1e-12);
  EXPECT_EQ(s->CRITICAL_DEPTH, 15);

  for (double none : {0.0, -3.0}) {
    auto u = profile(1, 40, 1, kSand, 100, 30, 24);
    u->CRITICAL_DEPTH_OPTION = 2;
    u->CRITICAL_DEPTH = none;
    SOIL_STRESS_PROFILE(*u);
    for (int j = 1; j <= 80; ++j) EXPECT_EQ(u->LIMITED_STRESS(j), u->EFFECTIVE_STRESS(j)) << none << " " << j;
  }
}

TEST(StressProfile, MissingFrictionAngleFromBlowCountOrTheLastOneFound) {
  auto s = profile(1, 6, 1, kSand, 100, 0, 24);
  s->POINT_BLOW_COUNT(2) = 20;  // p = 0.2 ksf = 1.39 psi
  s->POINT_FRICTION_ANGLE(4) = 33;
  s->POINT_SOIL_TYPE(5) = kClay;
  s->POINT_BLOW_COUNT(5) = 1.5;  // a clay row's yield stress ratio, not a blow count
  SOIL_STRESS_PROFILE(*s);
  EXPECT_EQ(s->POINT_FRICTION_ANGLE(1), 0);  // nothing produced yet
  const double p = 0.2 * 1000 / 144;
  const double from_blows = 36 + (20 - p) * (45 - 36) / 20;
  EXPECT_NEAR(s->POINT_FRICTION_ANGLE(2), from_blows, 1e-5);
  EXPECT_NEAR(s->POINT_FRICTION_ANGLE(3), from_blows, 1e-5);  // blow count 0: the last one
  EXPECT_EQ(s->POINT_FRICTION_ANGLE(4), 33);                  // given: kept
  EXPECT_NEAR(s->POINT_FRICTION_ANGLE(5), from_blows, 1e-5);
  EXPECT_NEAR(s->POINT_FRICTION_ANGLE(6), from_blows, 1e-5);
  // A second pass over a freshly interpolated profile gives the same angles.
  for (int k = 1; k <= 6; ++k) if (k != 4) s->POINT_FRICTION_ANGLE(k) = 0;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_EQ(s->POINT_FRICTION_ANGLE(1), 0);
}

TEST(StressProfile, MissingShearStrengthFromConeResistance) {
  auto s = profile(1, 3, 1, kClay, 100, 0, 24);
  s->POINT_QC(1) = 30000;  // psf: 30 ksf, Su 2 ksf
  s->POINT_SU(2) = 1.2;
  SOIL_STRESS_PROFILE(*s);
  EXPECT_NEAR(s->POINT_SU(1), 2, 1e-6);
  EXPECT_EQ(s->POINT_SU(2), 1.2);
  EXPECT_EQ(s->POINT_SU(3), 0);  // neither strength nor cone resistance
  auto si = profile(2, 1, 1, kClay, 18, 0, 610);
  si->POINT_QC(1) = 1500;  // kPa
  SOIL_STRESS_PROFILE(*si);
  EXPECT_NEAR(si->POINT_SU(1), 100, 1e-5);
}

}  // namespace
}  // namespace korba
