// Lambda 2 side resistance: lambda on both lines and at its floor, the pile
// stiffness term, and CAP_LAMBDA2 against the closed form
// Q = lambda (sigma'm + 2 s_m) P L on hand-filled uniform profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine_harness.h"
#include "text_io/fortran_format.h"
#include "run/routines.h"
#include "methods/side_friction_methods.h"

namespace korba {
namespace {

constexpr double kPi = sp(3.14159f);

// A pile in one soil, US units: segments of 1 ft over `depth` ft, effective
// stress growing by `stress_per_ft` ksf per ft, undrained strength `su` (clay)
// or friction angle `phi` (sand), OD 24 in and ID 23 in steel, E 29e6 psi,
// no friction limits, LRFD factors 1.
std::unique_ptr<EngineState> uniform_pile(double soil_type, int depth, double pile_length, double stress_per_ft,
                                          double su, double phi = 0) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = kUnitsUS;
  s->SEGMENT_COUNT = depth;
  s->SEGMENT_LENGTH = 1;
  s->PILE_LENGTH = pile_length;
  s->OUTSIDE_DIAMETER = 24;
  s->INSIDE_DIAMETER = 23;
  s->ENHANCED_END_ID = 23;
  s->ELASTIC_MODULUS = 29e6;
  s->TENSION_FACTOR = 1;
  for (int k = 1; k <= depth; ++k) {
    s->POINT_TOP_DEPTH(k) = k - 1;
    s->POINT_BOTTOM_DEPTH(k) = k;
    s->SEGMENT_THICKNESS(k) = 1;
    s->POINT_SOIL_TYPE(k) = soil_type;
    s->POINT_SU(k) = su;
    s->POINT_FRICTION_ANGLE(k) = phi;
    s->POINT_MAX_FRICTION(k) = NO_LIMIT_VALUE;
    s->POINT_LRFD_FRICTION(k) = 1;
    s->EFFECTIVE_STRESS(2 * k - 1) = (k - 1) * stress_per_ft;
    s->EFFECTIVE_STRESS(2 * k) = k * stress_per_ft;
  }
  return s;
}

// Closed form of the method at embedded length L (ft) for the 24/23 in pipe:
// mean stress and mean strength given, lambda from the stiffness ratio.
double closed_form(double length, double mean_stress, double mean_strength, double steel_area_in2 = -1) {
  const double area = steel_area_in2 > 0 ? steel_area_in2 : kPi / 4 * (24.0 * 24 - 23.0 * 23);
  const double ea = 29e6 * area * sp(0.1f);
  const double ratio = kPi * 24 * length * length * mean_strength * 1000 / ea;
  double lambda = mean_strength / mean_stress >= sp(0.4f) ? sp(0.232f) - sp(0.032f) * std::log(ratio)
                                                          : sp(0.178f) - sp(0.016f) * std::log(ratio);
  lambda = std::max(lambda, sp(0.14f));
  return lambda * (mean_stress + 2 * mean_strength) * kPi * 2 * length;
}

TEST(LambdaPointRules, LambdaOnBothLinesAndAtItsFloor) {
  struct Case {
    const char* name;
    double ratio, strength, stress;
    double lambda;
  };
  const Case cases[] = {
      {"zero stiffness ratio", 0, 1, 1, 0},
      {"negative stiffness ratio (negative strength)", -0.5, -1, 1, 0},
      {"strength line, ratio 1", 1, 1, 1, 0.232},
      {"strength line, ratio 0.5", 0.5, 1, 2, 0.232 + 0.032 * std::log(2.0)},
      {"strength just above 0.4 of stress", 0.5, 0.401, 1, 0.232 + 0.032 * std::log(2.0)},
      {"strength just below 0.4 of stress", 0.5, 0.399, 1, 0.178 + 0.016 * std::log(2.0)},
      {"no stress yet", 0.5, 1, 0, 0.232 + 0.032 * std::log(2.0)},
      {"stress line, ratio 1", 1, 0.39, 1, 0.178},
      {"stress line, ratio 10", 10, 1, 3, 0.178 - 0.016 * std::log(10.0)},
      {"stress line at its floor", 20, 1, 3, 0.14},
      {"strength line at its floor", 100, 1, 1, 0.14},
      {"very stiff soil", 1e9, 1, 1, 0.14},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(lambda_coefficient(c.ratio, c.strength, c.stress), c.lambda, 1e-6) << c.name;
}

TEST(LambdaPointRules, PileStiffnessInTheInputUnits) {
  struct Case {
    const char* name;
    int units;
    double od, end_id, tip_area, modulus;
    double expected;
  };
  const Case cases[] = {
      {"steel pipe, US", kUnitsUS, 24, 23, 0, 29e6, 29e6 * kPi / 4 * 47 * 0.1},
      // A non-circular pile's tip area is held in ft2 and m2; the ratio wants in2 and mm2.
      {"square pile, 1 ft2", kUnitsUS, 15.28, 0, 1.0, 4e6, 4e6 * 144 * 0.1},
      {"steel pipe, SI", kUnitsSI, 609.6, 584.2, 0, 2e8,
       2e8 * kPi / 4 * (609.6 * 609.6 - 584.2 * 584.2) * 2.54},
      {"square pile, 0.1 m2", kUnitsSI, 400, 0, 0.1, 2.8e7, 2.8e7 * 1e5 * 2.54},
  };
  for (const Case& c : cases) {
    auto s = make_engine_state();
    s->UNIT_SYSTEM = c.units;
    s->OUTSIDE_DIAMETER = c.od;
    s->INSIDE_DIAMETER = c.end_id;
    s->ENHANCED_END_ID = c.end_id;
    s->TIP_AREA = c.tip_area;
    s->ELASTIC_MODULUS = c.modulus;
    EXPECT_NEAR(lambda_axial_stiffness(*s), c.expected, 1e-6 * c.expected) << c.name;
    // A thick end section at the tip does not stiffen the shaft.
    s->ENHANCED_END_ID = 0;
    EXPECT_NEAR(lambda_axial_stiffness(*s), c.expected, 1e-6 * c.expected) << c.name << ", end section";
  }
}

TEST(LambdaMethod, UniformClayMatchesTheClosedForm) {
  // Clay 0-60 ft, gamma' 50 pcf, Su 1000 psf, pile driven 50 ft.
  auto s = uniform_pile(kClay, 60, 50, 0.05, 1.0);
  CAP_LAMBDA2(*s);
  EXPECT_EQ(s->LAMBDA2_SIDE_RESISTANCE(1), 0);
  EXPECT_EQ(s->LAMBDA2_ROW_FRICTION(1), 0);
  for (int length : {1, 10, 27, 50}) {
    const double q = closed_form(length, 0.025 * length, 1.0);
    EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(length + 1), q, 1e-9 * q) << "L " << length;
    EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(3, length + 1), q, 1e-9 * q) << "L " << length;
    EXPECT_NEAR(s->SEGMENT_DEPTH_PAIRS(length + 1), length, 1e-12);
  }
  // The unit friction of a row is the growth of Q over it.
  const double growth = closed_form(10, 0.25, 1.0) - closed_form(9, 0.225, 1.0);
  EXPECT_NEAR(s->LAMBDA2_ROW_FRICTION(11), growth / (kPi * 2), 1e-9);
}

TEST(LambdaMethod, PureSandAveragesItsFrictionAsTheStrength) {
  // Sand with no K given: K becomes 1.0 in place; each segment's strength is
  // sigma'v,mid tan(phi), whose mean over L is sigma'm tan(phi).
  auto s = uniform_pile(kSand, 40, 30, 0.06, 0, 35);
  CAP_LAMBDA2(*s);
  EXPECT_EQ(s->POINT_K0(7), 1.0);
  const double tan_phi = std::tan(35 / sp(57.2958f));
  for (int length : {5, 20, 30}) {
    const double mean_stress = 0.03 * length;
    const double q = closed_form(length, mean_stress, mean_stress * tan_phi);
    EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(length + 1), q, 1e-9 * q) << "L " << length;
  }
}

TEST(LambdaMethod, NonCircularPileUsesItsAreaInSquareInches) {
  // A 12 in square concrete pile (tip area 1 ft2 after reading, E 4e6 psi) in
  // Su 1 ksf clay: the stiffness ratio at 30 ft is about 0.75, lambda about
  // 0.24, well above the 0.14 floor an area taken as 1 in2 would give.
  auto s = uniform_pile(kClay, 40, 30, 0.05, 1.0);
  s->OUTSIDE_DIAMETER = 48 / sp(3.1416f);
  s->INSIDE_DIAMETER = 0;
  s->ENHANCED_END_ID = 0;
  s->TIP_AREA = 1.0;
  s->ELASTIC_MODULUS = 4e6;
  CAP_LAMBDA2(*s);
  const double od = 48 / sp(3.1416f);
  const double ratio = kPi * od * 900 * 1.0 * 1000 / (4e6 * 144 * sp(0.1f));
  const double lambda = sp(0.232f) - sp(0.032f) * std::log(ratio);
  ASSERT_GT(lambda, 0.2);
  const double q = lambda * (0.75 + 2) * kPi * od / 12 * 30;
  EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(31), q, 1e-9 * q);
}

TEST(LambdaMethod, ZeroFrictionLengthRemovesTheStrengthAbove) {
  auto s = uniform_pile(kClay, 30, 20, 0.05, 1.0);
  s->ZERO_FRICTION_LENGTH = 5;
  CAP_LAMBDA2(*s);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(s->LAMBDA2_SIDE_RESISTANCE(r), 0) << "row " << r;
    EXPECT_EQ(s->LAMBDA2_ROW_FRICTION(r), 0) << "row " << r;
  }
  // Below it the mean strength counts only the length below 5 ft.
  for (int length : {6, 12, 20}) {
    const double q = closed_form(length, 0.025 * length, (length - 5.0) / length);
    EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(length + 1), q, 1e-9 * q) << "L " << length;
  }
}

TEST(LambdaMethod, MaximumFrictionLimitsRowsAndRebuildsTheResistance) {
  auto s = uniform_pile(kClay, 20, 20, 0.05, 1.0);
  for (int k = 1; k <= 20; ++k) s->POINT_MAX_FRICTION(k) = 0.2;
  s->POINT_MAX_FRICTION(20) = 0.1;  // also the limit of the tip row 21
  CAP_LAMBDA2(*s);
  const double p = kPi * 2;
  double expected = 0;
  for (int r = 2; r <= 21; ++r) {
    const double limit = r >= 20 ? 0.1 : 0.2;
    EXPECT_LE(s->LAMBDA2_ROW_FRICTION(r), limit + 1e-12) << "row " << r;
    expected += p * s->LAMBDA2_ROW_FRICTION(r);
    EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(r), expected, 1e-9) << "row " << r;
  }
  EXPECT_NEAR(s->LAMBDA2_ROW_FRICTION(21), 0.1, 1e-12);
}

TEST(LambdaMethod, RowThatAddsNothingCarriesTheLimitedFrictionOfTheRowAbove) {
  // Very stiff clay (Su 5 ksf, friction limited to 0.1 ksf down to segment 11)
  // over very soft clay (Su 0.01 ksf, no limit): below 11 ft the mean strength
  // falls so fast that Q shrinks for some rows. Those rows repeat the friction
  // the row above carried, 0.1 ksf, not the unlimited 2.16 ksf that the growth
  // of Q gave there before the limit.
  auto s = uniform_pile(kClay, 40, 30, 0.05, 0.01);
  for (int k = 1; k <= 10; ++k) s->POINT_SU(k) = 5.0;
  for (int k = 1; k <= 11; ++k) s->POINT_MAX_FRICTION(k) = 0.1;
  CAP_LAMBDA2(*s);
  const double p = kPi * 2;
  for (int r = 2; r <= 17; ++r) {
    EXPECT_NEAR(s->LAMBDA2_ROW_FRICTION(r), 0.1, 1e-12) << "row " << r;
    EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(r), 0.1 * p * (r - 1), 1e-9) << "row " << r;
  }
  // Where Q grows again the row takes its own growth.
  EXPECT_LT(s->LAMBDA2_ROW_FRICTION(18), 0.01);
}

TEST(LambdaMethod, SameClayPileInSiGivesTheSameResistance) {
  // The uniform clay pile of the closed-form test in SI: 609.6 / 584.2 mm,
  // E 29e6 psi in kPa, Su 47.88 kPa, 0.3048 m segments; kN / 4.44822 = kips.
  auto us = uniform_pile(kClay, 60, 50, 0.05, 1.0);
  auto si = uniform_pile(kClay, 60, 50 * 0.3048, 0.05 * 47.88 / 0.3048, 47.88);
  si->UNIT_SYSTEM = kUnitsSI;
  si->SEGMENT_LENGTH = 0.3048;
  si->OUTSIDE_DIAMETER = 609.6;
  si->INSIDE_DIAMETER = 584.2;
  si->ENHANCED_END_ID = 584.2;
  si->ELASTIC_MODULUS = 29e6 * 6.8948;
  for (int k = 1; k <= 60; ++k) {
    si->POINT_TOP_DEPTH(k) = (k - 1) * 0.3048;
    si->POINT_BOTTOM_DEPTH(k) = k * 0.3048;
    si->SEGMENT_THICKNESS(k) = 0.3048;
    si->EFFECTIVE_STRESS(2 * k - 1) = (k - 1) * 0.05 * 47.88;
    si->EFFECTIVE_STRESS(2 * k) = k * 0.05 * 47.88;
  }
  CAP_LAMBDA2(*us);
  CAP_LAMBDA2(*si);
  for (int r : {2, 11, 31, 51}) {
    const double kips = us->LAMBDA2_SIDE_RESISTANCE(r);
    EXPECT_NEAR(si->LAMBDA2_SIDE_RESISTANCE(r) / 4.44822, kips, 1e-3 * kips) << "row " << r;
  }
}

TEST(LambdaMethod, UpliftReducesEveryRowByTheTensionFactor) {
  auto compression = uniform_pile(kClay, 40, 33, 0.05, 0.8);
  auto uplift = uniform_pile(kClay, 40, 33, 0.05, 0.8);
  uplift->LOADING_TYPE = 1;
  uplift->TENSION_FACTOR = 0.7;
  CAP_LAMBDA2(*compression);
  CAP_LAMBDA2(*uplift);
  for (int r = 1; r <= 34; ++r) {
    EXPECT_NEAR(uplift->LAMBDA2_SIDE_RESISTANCE(r), 0.7 * compression->LAMBDA2_SIDE_RESISTANCE(r), 1e-9) << r;
    EXPECT_NEAR(uplift->LAMBDA2_ROW_FRICTION(r), 0.7 * compression->LAMBDA2_ROW_FRICTION(r), 1e-9) << r;
    // The load transfer in uplift follows the reduced resistance, as in the other methods.
    EXPECT_NEAR(uplift->TZ_TRANSFER_BY_METHOD(3, r), uplift->LAMBDA2_SIDE_RESISTANCE(r), 1e-9) << r;
  }
}

TEST(LambdaMethod, LrfdFactorsWeightTheTableAndOptionallyTheLoadTransfer) {
  auto plain = uniform_pile(kClay, 30, 25, 0.05, 1.0);
  CAP_LAMBDA2(*plain);
  for (int factored_flag : {0, 1}) {
    auto s = uniform_pile(kClay, 30, 25, 0.05, 1.0);
    for (int k = 1; k <= 30; ++k) s->POINT_LRFD_FRICTION(k) = 0.65;
    s->FACTORED_FLAG = factored_flag;
    CAP_LAMBDA2(*s);
    for (int r : {2, 13, 26}) {
      const double unfactored = plain->LAMBDA2_SIDE_RESISTANCE(r);
      EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(r), 0.65 * unfactored, 1e-9);
      EXPECT_NEAR(s->TZ_TRANSFER_BY_METHOD(3, r), factored_flag == 1 ? 0.65 * unfactored : unfactored, 1e-9);
    }
  }
}

TEST(LambdaMethod, PileWithNoStatedModulusSitsAtTheLambdaFloor) {
  auto s = uniform_pile(kClay, 30, 20, 0.05, 1.0);
  s->ELASTIC_MODULUS = 0;
  CAP_LAMBDA2(*s);
  const double q = sp(0.14f) * (0.5 + 2) * kPi * 2 * 20;
  EXPECT_NEAR(s->LAMBDA2_SIDE_RESISTANCE(21), q, 1e-9 * q);
  EXPECT_TRUE(std::isfinite(s->LAMBDA2_ROW_FRICTION(21)));
}

// ---- whole runs through the engine library --------------------------------------

// Skin friction column of the Lambda table, by penetration, as printed.
std::map<double, std::string> lambda_skin_friction(const std::string& report) {
  std::map<double, std::string> rows;
  const std::size_t title = report.find("*  LAMBDA 2 METHOD   *");
  if (title == std::string::npos) return rows;
  std::istringstream in(report.substr(title));
  in.imbue(std::locale::classic());
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    const bool row = line.size() > 31 && line.compare(0, 11, std::string(11, ' ')) == 0 && line[15] == '.';
    if (!row) {
      if (started) break;
      continue;
    }
    started = true;
    std::istringstream fields(line.substr(0, 18));
    fields.imbue(std::locale::classic());
    double depth = 0;
    fields >> depth;
    rows[depth] = line.substr(24, 8);  // F8.1 after 11 + 7 + 6 columns
  }
  return rows;
}

TEST(LambdaMethodRun, UniformClayMatchesTheClosedFormToThePrintedDigits) {
  // Clay 0-60 ft, gamma' 50 pcf, Su 1000 psf; open 24/23 in steel pipe,
  // E 29e6 psi, 50 ft embedded.
  test::ProjectSpec p;
  p.outside_diameter = 24;
  p.inside_diameter = 23;
  p.modulus = 29e6;
  p.total_length = 50;
  p.offshore = 0;
  p.tz_method = 3;
  p.select(3);
  test::SoilValues clay;
  clay.unit_weight = 50;
  clay.su = 1000;
  clay.su_remolded = 1000;
  p.layers.push_back(test::uniform_layer(test::kClayLayer, 60, clay));

  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  const std::map<double, std::string> printed = lambda_skin_friction(run.report);
  ASSERT_EQ(printed.size(), 51u) << run.report;
  for (double length : {10.0, 50.0}) {
    const double q = closed_form(length, 0.025 * length, 1.0);
    ASSERT_TRUE(printed.count(length)) << length;
    EXPECT_EQ(printed.at(length), fmt::F(q, 8, 1)) << "L " << length << " ft, closed form " << q;
  }
}

}  // namespace
}  // namespace korba
