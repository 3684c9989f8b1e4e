// USACE side resistance: the point rules (delta by pile type, K, clay alpha)
// and CAP_USACE on hand-filled profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/routines.h"
#include "methods/side_friction_methods.h"

namespace korba {
namespace {

constexpr double kTol = 1e-9;
double tan_deg(double degrees) { return std::tan(degrees / sp(57.2958f)); }

// A pile in one soil: `segments` segments of dz, effective (and limited)
// stress growing by `stress_per_length` per unit depth, no friction limits,
// LRFD factors 1, pile length = the whole profile.
std::unique_ptr<EngineState> uniform_pile(int units, int segments, double dz, double soil_type,
                                          double stress_per_length) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = units;
  s->SEGMENT_COUNT = segments;
  s->SEGMENT_LENGTH = dz;
  s->PILE_LENGTH = segments * dz;
  s->OUTSIDE_DIAMETER = units == kUnitsSI ? 609.6 : 24;
  s->INSIDE_DIAMETER = units == kUnitsSI ? 584.2 : 23;
  s->PILE_TYPE_CODE = 1;
  s->TENSION_FACTOR = 1;
  for (int k = 1; k <= segments; ++k) {
    s->POINT_TOP_DEPTH(k) = (k - 1) * dz;
    s->POINT_BOTTOM_DEPTH(k) = k * dz;
    s->SEGMENT_THICKNESS(k) = dz;
    s->POINT_SOIL_TYPE(k) = soil_type;
    s->POINT_MAX_FRICTION(k) = NO_LIMIT_VALUE;
    s->POINT_LRFD_FRICTION(k) = 1;
    s->EFFECTIVE_STRESS(2 * k - 1) = (k - 1) * dz * stress_per_length;
    s->EFFECTIVE_STRESS(2 * k) = k * dz * stress_per_length;
    s->LIMITED_STRESS(2 * k - 1) = s->EFFECTIVE_STRESS(2 * k - 1);
    s->LIMITED_STRESS(2 * k) = s->EFFECTIVE_STRESS(2 * k);
  }
  return s;
}

double perimeter_us(double od_in) { return sp(3.14159f) * od_in / sp(12.0f); }

TEST(UsacePointRules, InterfaceAngleByPileType) {
  struct Case {
    int pile_type;
    double delta;
  };
  const Case cases[] = {{1, 26.25}, {2, 31.5}, {3, 33.25}, {4, 26.25}, {5, 26.25},
                        {6, 30.625}, {7, 26.25}, {8, 30.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(usace_interface_angle(35, c.pile_type), c.delta, 1e-5) << "pile type " << c.pile_type;
  EXPECT_EQ(usace_interface_angle(3, 8), 0.0);  // never a negative interface angle
}

TEST(UsacePointRules, EarthPressureCoefficient) {
  struct Case {
    double k0;
    bool api;
    bool uplift;
    double k;
  };
  const Case cases[] = {
      {0, false, false, 1.25}, {0, false, true, 0.6},   // no K given
      {0.8, true, false, 1.25}, {0.8, true, true, 0.6},  // the column holds API's Ko
      {0.8, false, false, 0.8}, {0.8, false, true, 0.8},  // the layer's own K
  };
  for (const Case& c : cases)
    EXPECT_NEAR(usace_earth_pressure(c.k0, c.api, c.uplift), c.k, 1e-7)
        << "K0 " << c.k0 << " api " << c.api << " uplift " << c.uplift;
}

TEST(UsacePointRules, ClayAdhesionFactorInBothUnitSystems) {
  struct Case {
    int units;
    double su;
    double alpha;
  };
  const Case cases[] = {
      {kUnitsUS, 0.2, 1.0}, {kUnitsUS, 0.5, 1.0},  {kUnitsUS, 1.0, 0.75},
      {kUnitsUS, 1.5, 0.5}, {kUnitsUS, 4.0, 0.5},  {kUnitsSI, 10, 1.0},
      {kUnitsSI, 24, 1.0},  {kUnitsSI, 48, 0.75},  {kUnitsSI, 72, 0.5},
      {kUnitsSI, 200, 0.5}, {kUnitsUS, 0.75, 0.875}, {kUnitsSI, 36, 0.875},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(usace_clay_alpha(c.su, c.units), c.alpha, 1e-6) << "units " << c.units << " Su " << c.su;
}

TEST(UsaceMethod, SandUnderLimitedStressGivesTheHandValue) {
  // phi 35, steel pipe, K0 0, compression, limited stress held at 2 ksf:
  // f = 1.25 x 2 x tan(26.25 deg) everywhere.
  auto s = uniform_pile(kUnitsUS, 10, 1.0, kSand, 0);
  for (int k = 1; k <= 10; ++k) {
    s->POINT_FRICTION_ANGLE(k) = 35;
    s->LIMITED_STRESS(2 * k - 1) = 2;
    s->LIMITED_STRESS(2 * k) = 2;
  }
  CAP_USACE(*s);
  const double f = 1.25 * 2 * tan_deg(26.25);
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(2, 7), f, kTol);
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(2, 8), f, kTol);
  for (int r = 1; r <= 11; ++r) {
    EXPECT_NEAR(s->SEGMENT_DEPTH_PAIRS(r), r - 1, kTol);
    EXPECT_NEAR(s->ROW_UNIT_FRICTION(r), f, kTol) << "row " << r;
    EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(r), f * perimeter_us(24) * (r - 1), 1e-9) << "row " << r;
    EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(2, r), s->ROW_SIDE_RESISTANCE(r), 1e-9);
  }
}

TEST(UsaceMethod, ApiSelectionKeepsTheMethodsOwnK) {
  auto s = uniform_pile(kUnitsUS, 4, 1.0, kSand, 0.1);
  for (int k = 1; k <= 4; ++k) {
    s->POINT_FRICTION_ANGLE(k) = 35;
    s->POINT_K0(k) = 0.8;
  }
  s->METHOD_FLAGS(4) = 1;
  CAP_USACE(*s);
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(2, 8), 1.25 * 0.4 * tan_deg(26.25), kTol);
}

TEST(UsaceMethod, ClaySiltAndRemoldedPlugFriction) {
  // Clay Su 1 ksf: alpha 0.75; the plug friction copy holds alpha x remolded Su at the top.
  auto clay = uniform_pile(kUnitsUS, 5, 1.0, kClay, 0.05);
  for (int k = 1; k <= 5; ++k) {
    clay->POINT_SU(k) = 1.0;
    clay->POINT_SU_REMOLDED(k) = 0.4;
  }
  CAP_USACE(*clay);
  EXPECT_NEAR(clay->ROW_UNIT_FRICTION(3), 0.75, kTol);
  EXPECT_NEAR(clay->METHOD_UNIT_FRICTION(2, 5), 0.75 * 0.4, kTol);
  EXPECT_NEAR(clay->METHOD_UNIT_FRICTION(2, 6), 0.75, kTol);
  EXPECT_NEAR(clay->ROW_SIDE_RESISTANCE(6), 0.75 * perimeter_us(24) * 5, 1e-9);

  // Silt adds the sand rule (phi 30, K 0.8) to the clay rule.
  auto silt = uniform_pile(kUnitsUS, 5, 1.0, kSilt, 0.05);
  for (int k = 1; k <= 5; ++k) {
    silt->POINT_SU(k) = 1.0;
    silt->POINT_SU_REMOLDED(k) = 0.4;
    silt->POINT_FRICTION_ANGLE(k) = 30;
    silt->POINT_K0(k) = 0.8;
  }
  CAP_USACE(*silt);
  const double sand_bottom_3 = 0.8 * 0.15 * tan_deg(22.5);
  EXPECT_NEAR(silt->METHOD_UNIT_FRICTION(2, 6), 0.75 + sand_bottom_3, kTol);
  EXPECT_NEAR(silt->METHOD_UNIT_FRICTION(2, 5), 0.75 * 0.4, kTol);
  EXPECT_NEAR(silt->ROW_UNIT_FRICTION(4), 0.75 + sand_bottom_3, kTol);
}

TEST(UsaceMethod, ClayInSiUnits) {
  auto s = uniform_pile(kUnitsSI, 5, 0.5, kClay, 8);
  for (int k = 1; k <= 5; ++k) s->POINT_SU(k) = 48;
  CAP_USACE(*s);
  const double perimeter = sp(3.14159f) * 609.6 / sp(1000.0f);
  EXPECT_NEAR(s->ROW_UNIT_FRICTION(2), 36, 1e-9);
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(6), 36 * perimeter * 2.5, 1e-9);
}

TEST(UsaceMethod, ZeroFrictionLengthCarriesNothing) {
  auto s = uniform_pile(kUnitsUS, 8, 1.0, kClay, 0.05);
  for (int k = 1; k <= 8; ++k) s->POINT_SU(k) = 0.5;
  s->ZERO_FRICTION_LENGTH = 3;
  CAP_USACE(*s);
  const double p = perimeter_us(24);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(s->ROW_UNIT_FRICTION(r), 0) << "row " << r;
    EXPECT_EQ(s->ROW_SIDE_RESISTANCE(r), 0) << "row " << r;
  }
  EXPECT_NEAR(s->ROW_UNIT_FRICTION(4), 0.5, kTol);
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(4), 0.25 * p, kTol);  // half a trapezoid from 0 to 0.5
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(9), 0.25 * p + 0.5 * p * 5, kTol);
}

TEST(UsaceMethod, LrfdFactorsWeightTheTableAndOptionallyTheLoadTransfer) {
  for (int factored_flag : {0, 1}) {
    auto s = uniform_pile(kUnitsUS, 6, 1.0, kClay, 0.05);
    for (int k = 1; k <= 6; ++k) {
      s->POINT_SU(k) = 0.5;
      s->POINT_LRFD_FRICTION(k) = 0.6;
    }
    s->FACTORED_FLAG = factored_flag;
    CAP_USACE(*s);
    const double unfactored = 0.5 * perimeter_us(24) * 6;
    EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(7), 0.6 * unfactored, 1e-9);
    EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(2, 7), factored_flag == 1 ? 0.6 * unfactored : unfactored, 1e-9);
  }
}

TEST(UsaceMethod, UpliftScalesEveryRowIncludingTheHead) {
  auto compression = uniform_pile(kUnitsUS, 6, 1.0, kClay, 0.05);
  auto uplift = uniform_pile(kUnitsUS, 6, 1.0, kClay, 0.05);
  for (auto* s : {compression.get(), uplift.get()})
    for (int k = 1; k <= 6; ++k) s->POINT_SU(k) = 0.8;
  uplift->LOADING_TYPE = 1;
  uplift->TENSION_FACTOR = 0.7;
  CAP_USACE(*compression);
  CAP_USACE(*uplift);
  for (int r = 1; r <= 7; ++r) {
    EXPECT_NEAR(uplift->ROW_UNIT_FRICTION(r), 0.7 * compression->ROW_UNIT_FRICTION(r), kTol) << "row " << r;
    EXPECT_NEAR(uplift->ROW_SIDE_RESISTANCE(r), 0.7 * compression->ROW_SIDE_RESISTANCE(r), kTol) << "row " << r;
    EXPECT_NEAR(uplift->TZ_TRANSFER_BY_METHOD(2, r), 0.7 * compression->TZ_TRANSFER_BY_METHOD(2, r), kTol);
  }
}

TEST(UsaceMethod, MaximumFrictionCapsRowsAndIncrements) {
  auto s = uniform_pile(kUnitsUS, 5, 1.0, kClay, 0.05);
  for (int k = 1; k <= 5; ++k) {
    s->POINT_SU(k) = 1.0;
    s->POINT_MAX_FRICTION(k) = 0.4;
  }
  CAP_USACE(*s);
  for (int r = 1; r <= 6; ++r) EXPECT_NEAR(s->ROW_UNIT_FRICTION(r), 0.4, kTol) << "row " << r;
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(6), 0.4 * perimeter_us(24) * 5, 1e-9);
}

TEST(UsaceMethod, CriticalDepthOptionOnePlacedBySand) {
  // US: 0.12 ksf per ft; the first sand segment whose bottom exceeds 3.5 ksf
  // ends at 30 ft (3.6 ksf), not at 29 ft (3.48 ksf).
  auto us = uniform_pile(kUnitsUS, 40, 1.0, kSand, 0.12);
  us->CRITICAL_DEPTH_OPTION = 1;
  us->CRITICAL_DEPTH = 12;  // replaced, not kept
  CAP_USACE(*us);
  EXPECT_NEAR(us->CRITICAL_DEPTH, 30, kTol);

  // SI: the threshold is 168 kPa; a bottom stress of 167.8 kPa does not count.
  auto si = uniform_pile(kUnitsSI, 40, 1.0, kSand, 0);
  for (int k = 1; k <= 40; ++k) {
    si->EFFECTIVE_STRESS(2 * k - 1) = (k - 1) * 8.39;
    si->EFFECTIVE_STRESS(2 * k) = k * 8.39;  // 20 m: 167.8 kPa; 21 m: 176.19 kPa
  }
  si->CRITICAL_DEPTH_OPTION = 1;
  CAP_USACE(*si);
  EXPECT_NEAR(si->CRITICAL_DEPTH, 21, kTol);

  // Clay never places it.
  auto clay = uniform_pile(kUnitsUS, 40, 1.0, kClay, 0.12);
  clay->CRITICAL_DEPTH_OPTION = 1;
  CAP_USACE(*clay);
  EXPECT_EQ(clay->CRITICAL_DEPTH, 0);
}

TEST(UsaceMethod, TipRowOfAPileAsLongAsTheProfileReadsTheDeepestSegment) {
  // The tip row (row n+1) has no segment of its own number: it reads segment n,
  // not the empty entry below the profile.
  auto s = uniform_pile(kUnitsUS, 10, 1.0, kClay, 0.05);
  for (int k = 1; k <= 10; ++k) s->POINT_SU(k) = 0.5;
  s->POINT_MAX_FRICTION(10) = 0.3;
  s->POINT_LRFD_FRICTION(10) = 0.5;
  CAP_USACE(*s);
  const double p = perimeter_us(24);
  EXPECT_NEAR(s->ROW_UNIT_FRICTION(9), 0.5, kTol);
  EXPECT_NEAR(s->ROW_UNIT_FRICTION(11), 0.3, kTol);
  // Row 11 adds the trapezoid capped by the maximum (0.3 + 0.3) / 2, weighted 0.5.
  EXPECT_NEAR(s->ROW_SIDE_RESISTANCE(11) - s->ROW_SIDE_RESISTANCE(10), 0.5 * 0.3 * p, kTol);
}

}  // namespace
}  // namespace korba
