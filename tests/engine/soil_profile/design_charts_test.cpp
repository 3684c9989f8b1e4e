// Design charts, the CPT look-up and the blow-count correlation: read at
// their points, between them and beyond both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "soil_profile/blow_count_friction.h"
#include "soil_profile/cpt_lookup.h"
#include "soil_profile/design_charts.h"

namespace korba {
namespace {

// One chart reading with its label. The reading is kept as a function, so nothing is looked up
// until expect_cases calls it, and a table of cases can mix charts that take different arguments.
struct ChartCase {
  std::string what;
  // Called once by expect_cases; the lambdas capture nothing, so a case holds no reference to test
  // data.
  std::function<double()> read;
  double expected;
};

// Uses EXPECT_NEAR, which does not stop the test, so one wrong reading does not hide those after
// it; the label tells which case failed. The tolerance is absolute, not relative: 1e-9 applies to
// 0.177 and to 475 alike.
void expect_cases(const std::vector<ChartCase>& cases, double tolerance = 1e-9) {
  for (const auto& c : cases) EXPECT_NEAR(c.read(), c.expected, tolerance) << c.what;
}

TEST(DesignCharts, BearingCapacityFactorsAtBetweenAndBeyondTheirPoints) {
  // Angles outside a chart hold its end value. Between points the reading is linear: 35 lies three
  // quarters of the way from 32 to 36, so 49.5 = 30 + 0.75 * 26, which puts 56 at 36.
  expect_cases({
      {"USACE Nq at 0", [] { return NQ_TABLE_A(0); }, 1},
      {"USACE Nq below the chart", [] { return NQ_TABLE_A(-5); }, 1},
      {"USACE Nq at a point", [] { return NQ_TABLE_A(32); }, 30},
      {"USACE Nq at 35, between 32 and 36", [] { return NQ_TABLE_A(35); }, 49.5},
      {"USACE Nq at 50", [] { return NQ_TABLE_A(50); }, 415.1},
      {"USACE Nq beyond the chart", [] { return NQ_TABLE_A(60); }, 415.1},
      {"FHWA Nq' below 15", [] { return NQ_TABLE_B(10); }, 4.8},
      {"FHWA Nq' halfway 15-17.5", [] { return NQ_TABLE_B(16.25); }, 5.5},
      {"FHWA Nq' beyond 45", [] { return NQ_TABLE_B(50); }, 475},
      {"FHWA limit below 30", [] { return NQ_TABLE_C(25); }, 6.66},
      {"FHWA limit halfway 30-31.25", [] { return NQ_TABLE_C(30.625); }, (6.66 + 11.25) / 2},
      {"FHWA limit beyond 43.75", [] { return NQ_TABLE_C(50); }, 368.8},
  });
}

TEST(DesignCharts, KDeltaIsLinearInDisplacedVolumeAndClamped) {
  // Volume is read on a plain scale, not a logarithmic one: 5.5 is halfway from 1 to 10, giving
  // 0.85 + 0.15 * 4.5 / 9 = 0.925. Taper is interpolated as well: 0.05 at volume 1 gives 0.876,
  // the mean of two curves. Both inputs are held at the chart's ends.
  expect_cases({
      {"phi25 taper 0 volume 0.1", [] { return KDELTA_PHI25(0, 0.1); }, 0.7},
      {"phi25 taper 0 volume 1", [] { return KDELTA_PHI25(0, 1); }, 0.85},
      {"phi25 taper 0 volume 10", [] { return KDELTA_PHI25(0, 10); }, 1},
      {"phi25 taper 0 volume 5.5", [] { return KDELTA_PHI25(0, 5.5); }, 0.925},
      {"phi25 taper 0 volume below 0.1", [] { return KDELTA_PHI25(0, 0.01); }, 0.7},
      {"phi25 taper 0 volume above 10", [] { return KDELTA_PHI25(0, 50); }, 1},
      {"phi25 taper 1.9 volume 0.1", [] { return KDELTA_PHI25(1.9, 0.1); }, 4.072},
      {"phi25 taper 1.9 volume 3", [] { return KDELTA_PHI25(1.9, 3); }, 4.072},
      {"phi25 taper beyond 1.9", [] { return KDELTA_PHI25(3, 1); }, 4.072},
      {"phi25 taper 0.05 volume 1", [] { return KDELTA_PHI25(0.05, 1); }, (0.85 + 0.902) / 2},
      {"phi30 taper 1.0 any volume", [] { return KDELTA_PHI30(1.0, 4); }, 5.36},
      {"phi35 taper 0.25 volume 1", [] { return KDELTA_PHI35(0.25, 1); }, 2.98},
      {"phi40 taper 2.0", [] { return KDELTA_PHI40(2.0, 0.1); }, 17.54},
      {"phi40 taper 0 volume 0.55", [] { return KDELTA_PHI40(0, 0.55); }, 1.7 + (3 - 1.7) * 0.45 / 0.9},
  });
}

TEST(DesignCharts, AlphaTCorrectionAndDeltaRatio) {
  // At 42.5 the three ratios give the same 0.78, so only lower angles show the effect of the
  // ratio. The expected means are points halfway between two chart values, such as 0.3105 for
  // alpha_t at 20 and 0.635 for C_F at 30.
  expect_cases({
      {"alpha_t at 42.5, ratio 10", [] { return ALPHA_T_FACTOR(42.5, 10); }, 0.78},
      {"alpha_t at 42.5, ratio 25", [] { return ALPHA_T_FACTOR(42.5, 25); }, 0.78},
      {"alpha_t at 42.5, ratio 60", [] { return ALPHA_T_FACTOR(42.5, 60); }, 0.78},
      {"alpha_t at 20, ratio 25", [] { return ALPHA_T_FACTOR(20, 25); }, (0.365 + 0.256) / 2},
      {"alpha_t below the chart, ratio 45", [] { return ALPHA_T_FACTOR(10, 45); }, 0.177},
      {"C_F at ratio 1.0, phi 14", [] { return CF_CORRECTION(1.0, 14); }, 1},
      {"C_F at ratio 1.0, phi 37", [] { return CF_CORRECTION(1.0, 37); }, 1},
      {"C_F at ratio 0.3, phi 30", [] { return CF_CORRECTION(0.3, 30); }, (0.58 + 0.69) / 2},
      {"C_F below ratio 0.2", [] { return CF_CORRECTION(0.1, 14); }, 0.83},
      {"C_F above ratio 1.4, phi beyond 45", [] { return CF_CORRECTION(2.0, 60); }, 1.16},
      {"delta ratio, H-pile, volume 5", [] { return DELTA_RATIO_BY_PILE(5, 6); }, 0.98},
      {"delta ratio, pipe, volume below chart", [] { return DELTA_RATIO_BY_PILE(0.01, 1); }, 0.342},
      {"delta ratio, timber, volume 0.46", [] { return DELTA_RATIO_BY_PILE(0.46, 2); }, (0.466 + 0.527) / 2},
      {"delta ratio, tapered monotube, volume 1.9", [] { return DELTA_RATIO_BY_PILE(1.9, 7); }, 1.062},
  });
}

TEST(DesignCharts, PileTypeWithoutCurveIsRefused) {
  // The numbers 0 and 8 lie just outside 1 and 7, both of which have a curve in the test above.
  // The look-up must throw here, not fall back on a neighbouring curve.
  EXPECT_THROW(DELTA_RATIO_BY_PILE(1, 0), EngineRefusal);
  EXPECT_THROW(DELTA_RATIO_BY_PILE(1, 8), EngineRefusal);
}

TEST(DesignCharts, AdhesionChartsByPenetrationRatioInBothUnitSystems) {
  // The last argument is the unit system: 1 takes the strength in ksf, 2 in kPa. Cases with a mean
  // test one direction at a time: case 2 at ratio 15 and 0 ksf lies between two ratios (0.835),
  // while at ratio 35 and 0.25 ksf it lies between two strengths (0.905).
  expect_cases({
      {"case 3, 2.0 ksf, ratio 25", [] { return ALPHA_CASE3(2.0, 25, 1); }, 0.794},
      {"case 3, ratio below 10", [] { return ALPHA_CASE3(2.0, 5, 1); }, 0.688},
      {"case 3, ratio 40 and above", [] { return ALPHA_CASE3(2.0, 70, 1); }, 0.9},
      {"case 3, strength beyond 4.5 ksf", [] { return ALPHA_CASE3(9.0, 40, 1); }, 0.299},
      {"case 1, ratio 15, 2.0 ksf", [] { return ALPHA_CASE1(2.0, 15, 1); }, (1 + 0.95) / 2},
      {"case 1, ratio 30, 2.5 ksf", [] { return ALPHA_CASE1(2.5, 30, 1); }, (0.875 + 0.5) / 2},
      {"case 1, ratio 50", [] { return ALPHA_CASE1(3.0, 50, 1); }, 0.44},
      {"case 2, ratio 15, 0 ksf", [] { return ALPHA_CASE2(0, 15, 1); }, (0.7 + 0.97) / 2},
      {"case 2, ratio 20 and above", [] { return ALPHA_CASE2(0.25, 35, 1); }, (0.97 + 0.84) / 2},
      {"case 2, ratio 10", [] { return ALPHA_CASE2(4.5, 10, 1); }, 0.186},
  });
  // The same strength in kPa reads the same alpha.
  EXPECT_NEAR(ALPHA_CASE3(95.76, 25, 2), 0.794, 1e-6);
  // Compares two calls instead of a fixed number: 2.0 * 47.88 = 95.76 kPa must read the same 0.975
  // as 2.0 ksf. The tolerance is wider than in the table to allow for rounding in the unit
  // conversion.
  EXPECT_NEAR(ALPHA_CASE1(2.0 * 47.88, 15, 2), ALPHA_CASE1(2.0, 15, 1), 1e-6);
}

TEST(DesignCharts, ApiBearingLimitByFrictionAngle) {
  // The limit is flat up to 20 and from 40 on. The SI limits are round figures of their own, not
  // converted US ones: 250 * 47.88 would be 11970, which the tolerance would not accept for 12000.
  expect_cases({
      {"US up to 20", [] { return API_BEARING_LIMIT(15, 1); }, 40},
      {"US at 20", [] { return API_BEARING_LIMIT(20, 1); }, 40},
      {"US at 27.5", [] { return API_BEARING_LIMIT(27.5, 1); }, 80},
      {"US at 30", [] { return API_BEARING_LIMIT(30, 1); }, 100},
      {"US at 40 and above", [] { return API_BEARING_LIMIT(45, 1); }, 250},
      {"SI at 32.5", [] { return API_BEARING_LIMIT(32.5, 2); }, 7200},
      {"SI at 40", [] { return API_BEARING_LIMIT(40, 2); }, 12000},
  });
}

TEST(BlowCountFriction, RulesOfEachPressureBand) {
  struct Case {
    // Blow count, pressure in psi and expected friction angle in degrees.
    double n, p, expected;
  };
  // Each curve belongs to one pressure, and between two curves the angle is linear in p. For N 4
  // at 10 psi, halfway between curves 0 and 20, that is 34 - 0.5 * 4 = 32; for N 55 at 30 psi it
  // is 45 - 10 * 6 / 20 = 42. From 40 psi on the last curve applies alone, as for N 12 at 50 psi.
  const std::vector<Case> cases = {
      {4, 0, 34},           // curve 0 at a point
      {4, 10, 34 - 0.5 * (34 - 30)},
      {15, 20, 34},          // at 20 psi the curve-20 value
      {15, 20 + 1e-9, 34},   // ... and the next band agrees
      {12, 20, 32.8},
      {8, 25, 31},           // 6 < N < 10 between 20 and 40 psi: 31 whatever p
      {8, 39, 31},
      {5, 30, 30},
      {25, 10, 37 + 10 * (45 - 37) / 20.0},
      {55, 30, 45 - 10 * (45 - 39) / 20.0},  // N at the end of curve 20
      {70, 30, 42 + 10 * (45 - 42) / 20.0},
      {57.5, 30, 39.5 + 10 * (45 - 39.5) / 20.0},
      {12, 50, 31.4},
      {60, 10, 45},          // past the end of curve 20: its last value holds
      {95, 30, 44 + 10 * (45 - 44) / 20.0},
      {95, 50, 44},
  };
  for (const auto& c : cases) {
    // Set afresh for each case: the routine can return without writing its result, and then -1
    // fails the check where the previous case's angle might have passed.
    double result = -1;
    PHI_FROM_BLOWCOUNT(result, c.n, c.p);
    EXPECT_NEAR(result, c.expected, 1e-5) << "N " << c.n << " p " << c.p;
  }
}

TEST(BlowCountFriction, NoValueForLowBlowCountAtHighPressure) {
  // 7 is a marker that no curve gives. It must survive both calls, which shows that the routine
  // leaves the caller's value alone when it has no angle. The second call sits right on the 40 psi
  // edge.
  double result = 7;
  PHI_FROM_BLOWCOUNT(result, 10, 50);
  EXPECT_EQ(result, 7);
  PHI_FROM_BLOWCOUNT(result, 3, 40);
  EXPECT_EQ(result, 7);
}

TEST(CptLookup, ProfileAtDepthInterpolatesAndHoldsEnds) {
  auto s = make_engine_state();
  EXPECT_EQ(PROFILE_AT_DEPTH(*s, 3), 0);  // no CPT data, nothing found yet
  // Table points are counted from 1, and CPT_COUNT tells how many are in use.
  s->CPT_COUNT = 3;
  s->CPT_DEPTH(1) = 1;
  s->CPT_QC(1) = 10;
  s->CPT_DEPTH(2) = 3;
  s->CPT_QC(2) = 30;
  s->CPT_DEPTH(3) = 5;
  s->CPT_QC(3) = 20;
  // Depth 2 is halfway from 10 to 30 and gives 20; depth 4 is halfway from 30 down to 20 and gives
  // 25. Depths 0.5 and 9 hold the end values.
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 10}, {1, 10}, {2, 20}, {3, 30}, {4, 25}, {5, 20}, {9, 20}};
  for (const auto& [depth, qc] : cases) EXPECT_DOUBLE_EQ(PROFILE_AT_DEPTH(*s, depth), qc) << depth;
  // The loop ended at depth 9, so the remembered value was 20. This look-up makes it 25, which is
  // neither end value, so the 25 expected below can only be the remembered one: a search of the
  // table at depth 1 would give 10.
  PROFILE_AT_DEPTH(*s, 4);
  s->CPT_COUNT = 0;
  EXPECT_DOUBLE_EQ(PROFILE_AT_DEPTH(*s, 1), 25);  // the last value found
}

TEST(CptLookup, InterfaceAnglesByPlasticityIndex) {
  // Both angles hold their end values below index 0 and above 80, so -5 reads as 0 and 120 as 80.
  const std::vector<std::vector<double>> cases = {
      // PI, peak, ultimate
      {-5, 40, 34}, {0, 40, 34}, {12.5, 29.75, 28}, {45, 20, 15.2}, {80, 17, 8.5}, {120, 17, 8.5}};
  for (const auto& c : cases) {
    EXPECT_NEAR(DELTA_PEAK_BY_PI(c[0]), c[1], 1e-6) << c[0];
    EXPECT_NEAR(DELTA_ULT_BY_PI(c[0]), c[2], 1e-6) << c[0];
  }
}

TEST(CptLookup, SegmentConeResistanceInTheEngineStressUnit) {
  // One state is changed step by step to walk through the sources in order: the segment's own cone
  // resistance, then the CPT table, then the blow count. Each step removes the source before it,
  // so the order of the statements matters.
  auto s = make_engine_state();
  s->UNIT_SYSTEM = 1;
  s->SEGMENT_COUNT = 1;
  s->POINT_TOP_DEPTH(1) = 2;
  s->POINT_BOTTOM_DEPTH(1) = 3;
  s->POINT_QC(1) = 200000;  // psf in the soil rows
  EXPECT_NEAR(SEGMENT_CONE_RESISTANCE(*s, 1), 200, 1e-9);
  s->POINT_QC(1) = 0;
  // A single point gives 150 at every depth, so the result does not hang on which depth within the
  // segment is looked up.
  s->CPT_COUNT = 1;
  s->CPT_DEPTH(1) = 0;
  s->CPT_QC(1) = 150;  // the CPT file is in ksf already
  EXPECT_NEAR(SEGMENT_CONE_RESISTANCE(*s, 1), 150, 1e-9);
  s->CPT_COUNT = 0;
  s->POINT_BLOW_COUNT(1) = 10;
  // With neither cone resistance nor CPT points, 10 blows give 2.8 * 2.1168 * 10 = 59.27 ksf; in
  // SI below, 2.8 * 100 * 10 = 2800 kPa.
  EXPECT_NEAR(SEGMENT_CONE_RESISTANCE(*s, 1), 2.8 * 2.1168 * 10, 1e-5);
  s->UNIT_SYSTEM = 2;
  EXPECT_NEAR(SEGMENT_CONE_RESISTANCE(*s, 1), 2.8 * 100 * 10, 1e-4);
  // The blow count is still 10, so this also shows that the segment's own value comes first again.
  // In SI it is used without the division by 1000.
  s->POINT_QC(1) = 5000;  // kPa
  EXPECT_NEAR(SEGMENT_CONE_RESISTANCE(*s, 1), 5000, 1e-9);
}

}  // namespace
}  // namespace korba
