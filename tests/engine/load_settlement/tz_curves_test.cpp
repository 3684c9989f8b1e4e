// The t-z and q-w curve shapes, point for point, in both unit systems and
// both families (default and USACE, load-transfer code 2).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "run/engine_state.h"
#include "load_settlement/tz_curves.h"

using namespace korba;

namespace {

// Inches per metre, used to divide inch movements into metres. The rounded value matters:
// 39.3700787 differs by 2 parts in a million, more than the 1e-6 relative tolerance in
// expect_points.
constexpr double kInPerM = 39.37;

// The diameter is given in the unit of the movements, inches for units 1 and metres for units 2. A
// tz_method of 2 selects the USACE curves; the other codes used here (1, 3, 4, 5) give the default
// ones.
std::unique_ptr<EngineState> state(int units, int tz_method, double od) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = units;
  s->TZ_METHOD_CODE = tz_method;
  s->OUTSIDE_DIAMETER = od;
  return s;
}

// Builds station 1 with the given tmax and friction angle by `build`.
TzStation curve(EngineState& s, void (*build)(EngineState&, int), double tmax, double phi = 0) {
  // Both inputs must be in the station before build runs, because the builder receives only the
  // state and the station number.
  s.TZ_STATION(1).tmax = tmax;
  s.TZ_STATION(1).phi = phi;
  build(s, 1);
  // Returned by value, so a curve already taken stays intact when the same state is used to build
  // station 1 again.
  return s.TZ_STATION(1);
}

void expect_points(const TzStation& st, const std::vector<double>& z, const std::vector<double>& t) {
  // A failed ASSERT leaves only this helper, not the calling test. It stops the loop from reading
  // points that were never built.
  ASSERT_EQ(st.point_count, 10);
  for (int p = 1; p <= 10; ++p) {
    // Station points count from 1 and the vectors from 0. The 1e-12 term gives the zero points a
    // tolerance, since the relative part vanishes there.
    EXPECT_NEAR(st.z(p), z[p - 1], 1e-6 * std::fabs(z[p - 1]) + 1e-12) << "z of point " << p;
    EXPECT_NEAR(st.t(p), t[p - 1], 1e-6 * std::fabs(t[p - 1]) + 1e-12) << "t of point " << p;
  }
}

std::vector<double> scaled(const std::vector<double>& v, double factor) {
  std::vector<double> out;
  for (double x : v) out.push_back(x * factor);
  return out;
}

// Movements in inches, independent of the diameter; the matching kSandT holds fractions of tmax.
const std::vector<double> kSandZ = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.09, 0.1, 0.5, 2.0};
const std::vector<double> kSandT = {0, 0.1, 0.2, 0.4, 0.6, 0.8, 0.9, 1.0, 1.0, 1.0};
// Movements as fractions of the diameter, unlike the sand and USACE tables, which are in inches.
const std::vector<double> kClayZ = {0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.2};
const std::vector<double> kClayT = {0, 0.3, 0.5, 0.75, 0.9, 1.0, 0.9, 0.9, 0.9, 0.9};
const std::vector<double> kUsaceZ = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
const std::vector<double> kUsaceClayT = {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};

}  // namespace

TEST(TzCurves, DefaultSandIsLinearToTmaxAtOneTenthInch) {
  auto us = state(1, 4, 24.0);
  expect_points(curve(*us, TZ_SAND, 5.0), kSandZ, scaled(kSandT, 5.0));
  auto si = state(2, 4, 0.6);
  expect_points(curve(*si, TZ_SAND, 30.0), scaled(kSandZ, 1 / kInPerM), scaled(kSandT, 30.0));
}

TEST(TzCurves, DefaultClayPeaksAtOnePercentOfTheDiameterThenHoldsNineTenths) {
  auto us = state(1, 1, 24.0);
  expect_points(curve(*us, TZ_CLAY, 8.0), scaled(kClayZ, 24.0), scaled(kClayT, 8.0));
  // SI: the movements scale with the diameter in metres.
  auto si = state(2, 3, 0.6);
  expect_points(curve(*si, TZ_CLAY, 50.0), scaled(kClayZ, 0.6), scaled(kClayT, 50.0));
}

TEST(TzCurves, UsaceClayHasFixedMovementsAndResidualOfNinetyThreePercent) {
  auto us = state(1, 2, 24.0);
  expect_points(curve(*us, TZ_CLAY, 10.0), kUsaceZ, scaled(kUsaceClayT, 10.0));
  auto si = state(2, 2, 0.6);
  expect_points(curve(*si, TZ_CLAY, 40.0), scaled(kUsaceZ, 1 / kInPerM), scaled(kUsaceClayT, 40.0));
}

TEST(TzCurves, UsaceSandIsHyperbolicWithStiffnessFromTheFrictionAngle) {
  // US: tmax 10 psi = 1440 psf; phi 30 gives k = 6000 + 2 x 1333.3 psf/in.
  const double k = 6000 + 2 * 1333.3;
  std::vector<double> t;
  // The hyperbola works in psf, so the 10 psi tmax enters as 1440 and the result is divided by 144
  // to return to psi.
  for (double z : kUsaceZ) t.push_back(z == 0 ? 0 : z / (1 / k + z / 1440.0) / 144.0);
  auto us = state(1, 2, 24.0);
  const TzStation sand = curve(*us, TZ_SAND, 10.0, 30.0);
  expect_points(sand, kUsaceZ, t);
  // At the last movement, 10 in, the formula gives 10 / (1/8666.6 + 10/1440) = 1416 psf, or about
  // 9.84 psi.
  EXPECT_LT(sand.t(10), 10.0);  // approaches tmax without reaching it
  EXPECT_GT(sand.t(10), 9.0);

  // SI: the hyperbola is formed in psf and inches, then t back to kPa and z to metres.
  std::vector<double> t_si;
  const double tmax_psf = 50.0 * 20.89;
  const double k40 = 18000;
  for (double z : kUsaceZ) t_si.push_back(z == 0 ? 0 : z / (1 / k40 + z / tmax_psf) / 20.89);
  auto si = state(2, 2, 0.6);
  expect_points(curve(*si, TZ_SAND, 50.0, 40.0), scaled(kUsaceZ, 1 / kInPerM), t_si);
}

TEST(TzCurves, UsaceSandStiffnessBandsAreClosedAtTheirTop) {
  struct Case {
    double phi, k;
  };
  // Stiffness climbs by 1333.3 per degree from 28 to 31, 32 to 34 and 35 to 38, and is flat
  // between. At phi 31 the ramp still applies, 6000 + 3 x 1333.3 = 9999.9, while 31.5 gives 10000;
  // the 1e-3 tolerance tells the two apart.
  const Case cases[] = {{20, 6000},        {28, 6000},     {29, 7333.3},  {31, 9999.9},
                        {31.5, 10000},     {32, 10000},    {33, 11333.3}, {34, 12666.6},
                        {34.5, 14000},     {35, 14000},    {36, 15333.3}, {38, 17999.9},
                        {38.01, 18000},    {45, 18000}};
  for (const Case& c : cases) EXPECT_NEAR(hyperbolic_sand_stiffness(c.phi), c.k, 1e-3) << "phi " << c.phi;
}

TEST(TzCurves, ZeroTmaxGivesAZeroCurveInEveryFamily) {
  for (int method : {1, 2}) {
    for (auto build : {TZ_SAND, TZ_CLAY}) {
      auto s = state(1, method, 24.0);
      const TzStation st = curve(*s, build, 0.0, 35.0);
      // With tmax 0, a bare hyperbola would evaluate 0/0 at its first point, and a NaN fails this
      // exact comparison.
      for (int p = 1; p <= 10; ++p) EXPECT_EQ(st.t(p), 0.0) << "method " << method << " point " << p;
      EXPECT_GT(st.z(10), 0.0);
    }
  }
}

TEST(QwCurve, DefaultReachesTheTipCapacityAtTenPercentOfTheDiameter) {
  const std::vector<double> w = {0, 0.0005, 0.001, 0.002, 0.013, 0.042, 0.073, 0.1, 0.15, 0.2};
  const std::vector<double> q = {0, 0.0625, 0.125, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0};
  for (int units : {1, 2}) {
    const double od = units == 1 ? 24.0 : 0.6;
    auto s = state(units, 5, od);
    build_qw_curve(*s, 200000.0, 2, 0.0);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_NEAR(s->QW_CURVE.W(i), w[i - 1] * od, 1e-7 * od) << "point " << i;
      EXPECT_NEAR(s->QW_CURVE.Q(i), q[i - 1] * 200000.0, 1e-6 * 200000.0) << "point " << i;
    }
  }
}

TEST(QwCurve, UsaceSandAndSiltFollowAPowerLawThatExceedsTheCapacityBeyondFivePercent) {
  const double w_in[] = {0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0};
  struct Case {
    int soil;
    double phi, exponent;
  };
  // The exponent depends on phi alone, with sand (1) and silt (3) sharing the bands: 0.5 up to 31,
  // 0.333 up to 38, 0.25 above.
  const Case cases[] = {{1, 31, 0.5}, {1, 31.5, 0.333}, {3, 38, 0.333}, {1, 38.5, 0.25}, {3, 20, 0.5}};
  for (const Case& c : cases) {
    auto s = state(1, 2, 24.0);  // wc = 1.2 in
    build_qw_curve(*s, 1000.0, c.soil, c.phi);
    for (int i = 2; i <= 10; ++i) {
      EXPECT_NEAR(s->QW_CURVE.W(i), w_in[i - 1], 1e-7);
      EXPECT_NEAR(s->QW_CURVE.Q(i), 1000.0 * std::pow(w_in[i - 1] / 1.2, c.exponent), 1e-3)
          << "soil " << c.soil << " phi " << c.phi << " point " << i;
    }
    EXPECT_GT(s->QW_CURVE.Q(10), 1000.0);  // 2 in is beyond wc
  }
  // SI: the movements are the inch values in metres, wc in metres.
  auto si = state(2, 2, 0.6);
  build_qw_curve(*si, 500.0, 1, 30.0);
  EXPECT_NEAR(si->QW_CURVE.W(10), 2.0 / kInPerM, 1e-7);
  // Here wc is 0.05 x 0.6 = 0.03 m and the last movement 0.0508 m, so the load is about 651
  // against a capacity of 500.
  EXPECT_NEAR(si->QW_CURVE.Q(10), 500.0 * std::sqrt(2.0 / kInPerM / 0.03), 1e-3);
}

TEST(QwCurve, UsaceClayGivesHalfTheCapacityAtOnePercentOfTheDiameterAndIsCapped) {
  auto s = state(1, 2, 10.0);  // 0.01 OD = 0.1 in, which is point 6
  build_qw_curve(*s, 1000.0, 2, 0.0);
  EXPECT_NEAR(s->QW_CURVE.Q(6), 500.0, 1e-3);
  EXPECT_NEAR(s->QW_CURVE.Q(4), 500.0 * std::sqrt(0.1), 1e-3);  // W 0.01 in
  // Uncapped, the square-root law would give 500 x sqrt(0.5 / 0.1) = 1118; it meets the capacity
  // at 0.4 in, 4 percent of the diameter.
  EXPECT_NEAR(s->QW_CURVE.Q(8), 1000.0, 1e-9);                  // W 0.5 in: capped
  EXPECT_NEAR(s->QW_CURVE.Q(10), 1000.0, 1e-9);
}

TEST(CurveReading, InterpolatesLinearlyAndHoldsTheLastPoint) {
  auto s = state(1, 4, 24.0);
  const TzStation sand = curve(*s, TZ_SAND, 10.0);
  EXPECT_DOUBLE_EQ(transfer_on_curve(sand, 0.0), 0.0);
  EXPECT_NEAR(transfer_on_curve(sand, 0.03), 3.0, 1e-6);   // between 0.02 and 0.04
  EXPECT_NEAR(transfer_on_curve(sand, 0.04), 4.0, 1e-6);   // on a point
  EXPECT_NEAR(transfer_on_curve(sand, 0.3), 10.0, 1e-6);   // plastic branch
  EXPECT_NEAR(transfer_on_curve(sand, 50.0), 10.0, 1e-6);  // beyond the last point
  // A negative movement reads as zero transfer, not as a mirrored or extrapolated value.
  EXPECT_DOUBLE_EQ(transfer_on_curve(sand, -1.0), 0.0);

  const TzStation clay = curve(*s, TZ_CLAY, 10.0);
  EXPECT_NEAR(transfer_on_curve(clay, 0.24), 10.0, 1e-6);  // the peak at 0.01 OD
  // The neighbouring points are 0.24 in at 10.0 and 0.48 in at 9.0, so the midpoint reads 9.5.
  EXPECT_NEAR(transfer_on_curve(clay, 0.36), 9.5, 1e-6);   // half-way down to the residual
  EXPECT_NEAR(transfer_on_curve(clay, 100.0), 9.0, 1e-6);

  // Method 4 keeps the default tip curve even for sand, so soil 1 and phi 30 do not bring in the
  // power law.
  build_qw_curve(*s, 100.0, 1, 30.0);
  EXPECT_NEAR(tip_load_on_curve(s->QW_CURVE, 0.024), 12.5, 1e-6);  // point 3
  // Halfway between 0.024 in at 12.5 and 0.048 in at 25.
  EXPECT_NEAR(tip_load_on_curve(s->QW_CURVE, 0.036), 18.75, 1e-6);  // between points 3 and 4
  EXPECT_NEAR(tip_load_on_curve(s->QW_CURVE, 30.0), 100.0, 1e-6);  // beyond 0.2 OD
}
