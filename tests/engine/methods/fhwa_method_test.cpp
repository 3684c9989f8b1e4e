// FHWA side resistance: K-delta between the friction-angle charts, the
// displaced volume of each kind of pile in both unit systems, the Nordlund
// sand friction, the choice of the adhesion chart for clay and the tapered
// perimeter, on hand-filled profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "soil_profile/design_charts.h"
#include "engine_harness.h"
#include "run/routines.h"
#include "methods/side_friction_methods.h"

namespace korba {
namespace {

constexpr double kPi = sp(3.14159f);

struct Layer {
  double type;
  double bottom;
  double su = 0;             // ksf or kPa
  double friction_angle = 0;
  double adhesion_option = 0;
};

// A pile in the given layers (depths in ft or m): segments of dz, effective
// stress growing by `stress_per_length`, soil rows two per layer, no friction
// limits, LRFD factors 1, pile length = profile depth.
std::unique_ptr<EngineState> layered_pile(int units, const std::vector<Layer>& layers, double dz,
                                          double stress_per_length, double od, double id) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = units;
  s->SEGMENT_LENGTH = dz;
  s->OUTSIDE_DIAMETER = od;
  s->INSIDE_DIAMETER = id;
  s->PILE_TYPE_CODE = 1;
  s->TENSION_FACTOR = 1;
  s->SOIL_ROW_COUNT = 2 * static_cast<int>(layers.size());
  double top = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    s->SOIL_ROW_DEPTH(2 * static_cast<long>(i) + 1) = top;
    s->SOIL_ROW_DEPTH(2 * static_cast<long>(i) + 2) = layers[i].bottom;
    top = layers[i].bottom;
  }
  const int n = static_cast<int>(std::lround(top / dz));
  s->SEGMENT_COUNT = n;
  s->PILE_LENGTH = top;
  for (int k = 1; k <= n; ++k) {
    const double middle = (k - 0.5) * dz;
    const Layer* layer = &layers.back();
    for (const Layer& l : layers)
      if (middle < l.bottom) {
        layer = &l;
        break;
      }
    s->POINT_TOP_DEPTH(k) = (k - 1) * dz;
    s->POINT_BOTTOM_DEPTH(k) = k * dz;
    s->SEGMENT_THICKNESS(k) = dz;
    s->POINT_SOIL_TYPE(k) = layer->type;
    s->POINT_SU(k) = layer->su;
    s->POINT_FRICTION_ANGLE(k) = layer->friction_angle;
    s->POINT_ADHESION_OPTION(k) = layer->adhesion_option;
    s->POINT_MAX_FRICTION(k) = NO_LIMIT_VALUE;
    s->POINT_LRFD_FRICTION(k) = 1;
    s->EFFECTIVE_STRESS(2 * k - 1) = (k - 1) * dz * stress_per_length;
    s->EFFECTIVE_STRESS(2 * k) = k * dz * stress_per_length;
    s->LIMITED_STRESS(2 * k - 1) = s->EFFECTIVE_STRESS(2 * k - 1);
    s->LIMITED_STRESS(2 * k) = s->EFFECTIVE_STRESS(2 * k);
  }
  return s;
}

void set_plug_flags(EngineState& s, int flag) {
  for (int r = 1; r <= s.SEGMENT_COUNT + 1; ++r) s.PLUG_CONTROL_FLAGS(1, r) = flag;
}

TEST(FhwaPointRules, KDeltaBetweenTheFrictionAngleCharts) {
  const double v = 0.785;
  const double k25 = KDELTA_PHI25(0, v), k30 = KDELTA_PHI30(0, v);
  const double k35 = KDELTA_PHI35(0, v), k40 = KDELTA_PHI40(0, v);
  struct Case {
    double phi;
    double k_delta;
  };
  const Case cases[] = {{20, k25},
                        {25, k25},
                        {27.5, (k25 + k30) / 2},
                        {30, k30},
                        {32.5, (k30 + k35) / 2},
                        {36, k35 + (k40 - k35) / 5},
                        {40, k40},
                        {44, k40}};
  for (const Case& c : cases) EXPECT_NEAR(fhwa_k_delta(c.phi, 0, v), c.k_delta, 1e-9) << "phi " << c.phi;
  // The chart reading itself at the documented example: phi below 25, volume
  // 5.5, no taper: halfway between 0.85 and 1.
  EXPECT_NEAR(fhwa_k_delta(22, 0, 5.5), 0.925, 1e-9);
}

TEST(FhwaPointRules, NordlundSandFrictionOfAPluggedOneFootPipe) {
  // V = pi/4 ft3/ft, steel pipe, phi 30, no taper, sigma'v 1 ksf, worked by hand:
  // delta/phi 0.587378, delta 17.6213 deg, C_F 0.811796, K-delta 1.078466.
  EXPECT_NEAR(fhwa_sand_unit_friction(30, 0, kPi / 4, 1, 1.0), 0.2650338, 1e-6);
  EXPECT_NEAR(fhwa_sand_unit_friction(30, 0, kPi / 4, 1, 2.5), 2.5 * 0.2650338, 2e-6);
}

struct VolumeCase {
  const char* name;
  int pile_type;
  int plug_flag;
  double od_in, id_in;
  double tip_area_ft2;
  double end_length, end_id_in;
  double taper;
  double expected;  // ft3/ft
};

// The same pile described in US and SI units must read the charts at the same volume.
TEST(FhwaPointRules, DisplacedVolumeOfEachPileInBothUnitSystems) {
  const double full_12 = kPi / 4;
  const double annulus_12_11 = kPi / 4 * (144 - 121) / 144;
  const double tapered_d = 1 - 2 * 10 * std::tan(0.5 * sp(0.01745f));  // ft at the bottom of the 10 ft segment
  const VolumeCase cases[] = {
      {"plugged open pipe", 1, 1, 12, 11, 0, 0, 0, 0, full_12},
      {"unplugged open pipe", 1, 2, 12, 11, 0, 0, 0, 0, annulus_12_11},
      {"pipe with no plug mark", 1, 0, 12, 11, 0, 0, 0, 0, annulus_12_11},
      {"closed by its end section", 1, 2, 12, 11, 0, 5, 0, 0, full_12},
      {"tapered and closed by its end section", 5, 1, 12, 11, 0, 5, 0, 0.5, kPi / 4 * tapered_d * tapered_d},
      {"H-pile of given area", 6, 1, 14, 0, 0.1, 0, 0, 0, 0.1},
      {"square concrete pile plugged", 3, 1, 48 / sp(3.1416f), 0, 1.0, 0, 0, 0, 1.0},
  };
  for (const VolumeCase& c : cases) {
    for (int units : {kUnitsUS, kUnitsSI}) {
      const bool si = units == kUnitsSI;
      const double mm = si ? 25.4 : 1;  // input diameters: in or mm
      const double len = si ? 0.3048 : 1;
      auto s = layered_pile(units, {{kSand, 20 * len}}, len, 0, c.od_in * mm, c.id_in * mm);
      s->PILE_TYPE_CODE = c.pile_type;
      s->TIP_AREA = c.tip_area_ft2 * (si ? 0.3048 * 0.3048 : 1);
      s->ENHANCED_END_LENGTH = c.end_length * len;
      s->ENHANCED_END_ID = c.end_id_in * mm;
      s->TAPER_ANGLE = c.taper;
      set_plug_flags(*s, c.plug_flag);
      // SI is converted with 0.0929 m2 per ft2 (0.09290304 exactly): within 0.01 %.
      EXPECT_NEAR(fhwa_displaced_volume(*s, 10), c.expected, 1e-4 * c.expected)
          << c.name << (si ? " (SI)" : " (US)");
    }
  }
}

TEST(FhwaMethod, UnpluggedPipeTakesLessSandFrictionThanPlugged) {
  auto plugged = layered_pile(kUnitsUS, {{kSand, 10, 0, 30}}, 1.0, 0.06, 12, 11);
  auto unplugged = layered_pile(kUnitsUS, {{kSand, 10, 0, 30}}, 1.0, 0.06, 12, 11);
  set_plug_flags(*plugged, 1);
  set_plug_flags(*unplugged, 2);
  CAP_FHWA(*plugged);
  CAP_FHWA(*unplugged);
  EXPECT_EQ(plugged->METHOD_INDEX, 1);
  // Bottom of segment 5: sigma'v 0.3 ksf.
  EXPECT_NEAR(plugged->METHOD_UNIT_FRICTION(1, 10), 0.3 * 0.2650338, 1e-6);
  EXPECT_LT(unplugged->METHOD_UNIT_FRICTION(1, 10), plugged->METHOD_UNIT_FRICTION(1, 10));
  EXPECT_NEAR(plugged->FHWA_ROW_FRICTION(6), 0.3 * 0.2650338, 1e-6);
  // Uniform stress gradient: the side resistance at 10 ft is the triangle f(10) P 10 / 2.
  EXPECT_NEAR(plugged->FHWA_SIDE_RESISTANCE(11), 0.6 * 0.2650338 * kPi * 10 / 2, 1e-5);
  EXPECT_NEAR(plugged->TZ_TRANSFER_BY_METHOD(1, 11), plugged->FHWA_SIDE_RESISTANCE(11), 1e-12);
}

// Adhesion factor in the lower clay (10-20 ft, Su 2 ksf) of a 1 ft pipe driven
// 20 ft: penetration ratio 10, so the charts give case 1: 1.0, case 2: 0.298,
// case 3: 0.688.
TEST(FhwaMethod, AdhesionChartChosenByTheSoilAboveTheClay) {
  struct Case {
    const char* name;
    Layer upper;
    double option;
    double alpha;
  };
  const Case cases[] = {
      {"sand above", {kSand, 10, 0, 30}, 0, 1.0},
      {"soft clay above", {kClay, 10, 0.5}, 0, 0.298},
      {"stiff clay above", {kClay, 10, 1.5}, 0, 0.688},
      {"silt above counts as clay", {kSilt, 10, 0.5, 28}, 0, 0.298},
      {"layer asks for chart 3 under sand", {kSand, 10, 0, 30}, 3, 0.688},
      {"layer asks for chart 2 under sand", {kSand, 10, 0, 30}, 2, 0.298},
      {"a choice outside the charts is ignored", {kSand, 10, 0, 30}, 4, 1.0},
  };
  for (const Case& c : cases) {
    auto s = layered_pile(kUnitsUS, {c.upper, {kClay, 20, 2.0, 0, c.option}}, 1.0, 0.05, 12, 11);
    for (int k = 11; k <= 20; ++k) s->POINT_SU_REMOLDED(k) = 0.5;
    CAP_FHWA(*s);
    for (int k : {11, 15, 20}) {
      EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 2 * k), c.alpha * 2.0, 1e-9) << c.name << ", segment " << k;
      EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 2 * k - 1), c.alpha * 0.5, 1e-9) << c.name << ", segment " << k;
    }
  }
}

TEST(FhwaMethod, SegmentStraddlingTheBottomOfAClayLayerStaysWithThatLayer) {
  // Clay 10-20.5 ft between sands: the segment 20-21 ft takes the clay's soil
  // from its top, and with it the clay layer's chart (case 1, sand above) and
  // penetration ratio 10.5: alpha = 0.95 + (1 - 0.95) x 9.5 / 10.
  auto s = layered_pile(kUnitsUS, {{kSand, 10, 0, 30}, {kClay, 20.5, 2.0}, {kSand, 30, 0, 30}}, 1.0, 0.05, 12, 11);
  s->POINT_SOIL_TYPE(21) = kClay;
  s->POINT_SU(21) = 2.0;
  CAP_FHWA(*s);
  const double alpha = 0.95 + 0.05 * 9.5 / 10;
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 2 * 15), alpha * 2.0, 1e-9);
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 2 * 21), alpha * 2.0, 1e-9);
}

TEST(FhwaMethod, ClayAtTheTopOfTheProfileUsesTheOtherwiseChart) {
  // Nothing lies above the clay: chart 3 at penetration ratio 20,
  // 0.688 + (0.9 - 0.688) x 10 / 30, never an adhesion factor of 0.
  const double alpha = 0.688 + (0.9 - 0.688) * 10 / 30;
  auto us = layered_pile(kUnitsUS, {{kClay, 20, 2.0}}, 1.0, 0.05, 12, 11);
  CAP_FHWA(*us);
  EXPECT_NEAR(us->METHOD_UNIT_FRICTION(1, 2), alpha * 2.0, 1e-9);
  EXPECT_NEAR(us->FHWA_ROW_FRICTION(1), alpha * 2.0, 1e-9);
  EXPECT_NEAR(us->FHWA_SIDE_RESISTANCE(21), alpha * 2.0 * kPi * 20, 1e-6);

  // The same pile in SI (305 mm, 6.096 m, 95.76 kPa) reads the same chart value.
  auto si = layered_pile(kUnitsSI, {{kClay, 6.096, 95.76}}, 0.3048, 0.05 * 47.88 / 0.3048, 304.8, 279.4);
  CAP_FHWA(*si);
  EXPECT_NEAR(si->METHOD_UNIT_FRICTION(1, 2) / 95.76, alpha, 1e-6);
  EXPECT_NEAR(si->FHWA_SIDE_RESISTANCE(21) / 4.44822, us->FHWA_SIDE_RESISTANCE(21), 1e-3 * us->FHWA_SIDE_RESISTANCE(21));
}

TEST(FhwaMethod, PenetrationRatioStopsAtThePileTipAndUsesTheMeanTaperedDiameter) {
  // Clay 0-30 ft (Su 2 ksf, nothing above: chart 3), a 12 in pile driven only
  // 20 ft: R = 20 ft over the mean diameter between the ground and the tip,
  // never the 30 ft of the whole layer.
  struct Case {
    const char* name;
    double taper;
    double stickup;
  };
  const Case cases[] = {{"straight pile", 0, 0}, {"tapered pile with stick-up", 0.4, 2}};
  for (const Case& c : cases) {
    auto s = layered_pile(kUnitsUS, {{kClay, 30, 2.0}}, 1.0, 0.05, 12, 11);
    s->PILE_LENGTH = 20;
    s->TAPER_ANGLE = c.taper;
    s->STICKUP_LENGTH = c.stickup;
    CAP_FHWA(*s);
    const double t = std::tan(c.taper * sp(0.01745f));
    const double mean_d = ((1 - 2 * c.stickup * t) + (1 - 2 * (c.stickup + 20) * t)) / 2;
    const double ratio = 20 / mean_d;
    const double alpha = 0.688 + (0.9 - 0.688) * (ratio - 10) / 30;
    EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 2 * 7), alpha * 2.0, 1e-9) << c.name;
  }
}

TEST(FhwaMethod, SandSideResistanceAgreesBetweenUnitSystems) {
  auto us = layered_pile(kUnitsUS, {{kSand, 20, 0, 33}}, 1.0, 0.06, 24, 23);
  auto si = layered_pile(kUnitsSI, {{kSand, 6.096, 0, 33}}, 0.3048, 0.06 * 47.88 / 0.3048, 609.6, 584.2);
  set_plug_flags(*us, 2);
  set_plug_flags(*si, 2);
  CAP_FHWA(*us);
  CAP_FHWA(*si);
  for (int r : {5, 11, 21})
    EXPECT_NEAR(si->FHWA_SIDE_RESISTANCE(r) / 4.44822, us->FHWA_SIDE_RESISTANCE(r),
                1e-3 * us->FHWA_SIDE_RESISTANCE(r))
        << "row " << r;
}

TEST(FhwaMethod, TaperedPileLosesPerimeterWithDepth) {
  // Uniform clay: the friction is the same on every row, so each row's
  // increment shows the perimeter at that row's depth.
  for (int units : {kUnitsUS, kUnitsSI}) {
    const bool si = units == kUnitsSI;
    const double len = si ? 0.3048 : 1;
    auto s = layered_pile(units, {{kClay, 20 * len, si ? 23.94 : 0.5}}, len, 0.05, si ? 609.6 : 24, 0);
    s->TAPER_ANGLE = 0.4;
    s->STICKUP_LENGTH = 2 * len;
    CAP_FHWA(*s);
    const double f = s->FHWA_ROW_FRICTION(5);
    ASSERT_GT(f, 0);
    for (int r : {2, 10, 21}) {
      const double depth = (r - 1) * len;
      const double diameter = 2 * len - 2 * (2 * len + depth) * std::tan(0.4 * sp(0.01745f));
      EXPECT_NEAR(s->FHWA_SIDE_RESISTANCE(r) - s->FHWA_SIDE_RESISTANCE(r - 1), f * kPi * diameter * len, 1e-9)
          << (si ? "SI" : "US") << " row " << r;
    }
  }
}

TEST(FhwaMethod, TaperAngleEntersTheNordlundSandFriction) {
  // Uniform taper pile (type 5) of one square foot of section at the head
  // (13.54 in), phi 30, taper 1 degree, worked by hand: delta/phi 1.053,
  // delta 31.59 deg, C_F 1 + 0.03 x 0.053 / 0.2 = 1.00795, K-delta 5.36 (the
  // phi-30 chart at 1 degree); at sigma'v 0.5 ksf
  // f = 5.36 x 1.00795 x 0.5 x sin(32.59 deg) / cos(1 deg) = 1.455209 ksf.
  auto s = layered_pile(kUnitsUS, {{kSand, 10, 0, 30}}, 1.0, 0.1, 12 * std::sqrt(4 / kPi), 0);
  s->PILE_TYPE_CODE = 5;
  s->TAPER_ANGLE = 1;
  CAP_FHWA(*s);
  EXPECT_NEAR(s->METHOD_UNIT_FRICTION(1, 10), 1.455209, 1e-6);  // bottom of segment 5
}

// ---- whole runs through the engine library --------------------------------------

std::vector<double> numbers_of(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// A 40 ft embedded open pipe (45 ft long, 5 ft stick-up) in sand over clay,
// with user-specified unit values so that the user-specified method computes.
test::ProjectSpec sand_over_clay_forty_feet() {
  test::ProjectSpec p;
  p.closed_end = false;
  p.outside_diameter = 24;
  p.inside_diameter = 23;
  p.total_length = 45;
  p.stickup = 5;
  p.offshore = 0;
  test::SoilValues sand;
  sand.unit_weight = 60;
  sand.friction_angle = 32;
  sand.k0 = 0.8;
  sand.nq = 20;
  sand.user_friction = 600;
  sand.user_bearing = 40000;
  test::SoilValues clay;
  clay.unit_weight = 50;
  clay.su = 1500;
  clay.su_remolded = 800;
  clay.user_friction = 900;
  clay.user_bearing = 13500;
  p.layers.push_back(test::uniform_layer(test::kSandLayer, 20, sand));
  p.layers.push_back(test::uniform_layer(test::kClayLayer, 60, clay));
  return p;
}

// The load-versus-settlement rows of the report: top load, top movement, tip
// load, tip movement.
std::vector<std::vector<double>> load_settlement_curve(const std::string& report) {
  std::vector<std::vector<double>> rows;
  const std::size_t at = report.find("TOP  LOAD     TOP MOVEMENT");
  if (at == std::string::npos) return rows;
  std::istringstream in(report.substr(at));
  std::string line;
  std::getline(in, line);  // heading
  std::getline(in, line);  // units
  while (std::getline(in, line)) {
    const std::vector<double> v = numbers_of(line);
    if (v.size() != 4) break;
    rows.push_back(v);
  }
  return rows;
}

TEST(FirstPassRun, MethodsOneTwoThreeAndFiveWithTheSideBySideRow) {
  test::ProjectSpec p = sand_over_clay_forty_feet();
  p.print_interval = 3;  // rows 0, 3, ..., 39 ft and the extra row at 40 ft
  p.tz_method = 1;
  for (int f : {1, 2, 3, 5}) p.select(f);
  const test::EngineRun run = test::run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;

  for (const char* title : {"* GENERAL METHOD *", "*  FED. HWY. METHOD  *", "* ARMY CORPS METHOD  *",
                            "*  LAMBDA 2 METHOD   *"})
    EXPECT_NE(run.report.find(title), std::string::npos) << title;
  EXPECT_EQ(run.report.find("API RP-2A"), std::string::npos);

  // Header: 4 curves of 15 rows, US units, load transfer by FHWA; then the
  // user-specified, FHWA, USACE and Lambda rows, each ending at 40 ft.
  const std::vector<std::string> plot = test::lines_of(run.plot);
  ASSERT_GE(plot.size(), 61u);
  EXPECT_EQ(numbers_of(plot[0]), (std::vector<double>{4, 15, 1, 1}));
  std::vector<std::vector<double>> last_rows;
  for (std::size_t method = 0; method < 4; ++method) {
    const std::vector<double> last = numbers_of(plot[15 + 15 * method]);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0], 40.0) << method;
    EXPECT_GT(last[1], 0.0) << "skin friction of method block " << method;
    last_rows.push_back(last);
  }

  // The side-by-side row below the Lambda table repeats the 40 ft values of
  // FHWA, USACE and Lambda: skin friction, end bearing, capacity of each.
  const std::size_t lambda_at = run.report.find("*  LAMBDA 2 METHOD   *");
  const std::size_t row_at = run.report.find("\n        40.00 ", lambda_at);
  ASSERT_NE(row_at, std::string::npos) << run.report;
  std::string side_by_side = run.report.substr(row_at + 1, run.report.find('\n', row_at + 1) - row_at - 1);
  for (char& c : side_by_side)
    if (c == '*') c = ' ';
  const std::vector<double> v = numbers_of(side_by_side);
  ASSERT_EQ(v.size(), 10u) << side_by_side;
  for (std::size_t m = 0; m < 3; ++m) {
    const std::vector<double>& plotted = last_rows[m + 1];
    EXPECT_NEAR(v[1 + 3 * m], plotted[1], 0.051) << "skin friction, method " << m + 1;
    EXPECT_NEAR(v[3 + 3 * m], plotted[3], 0.051) << "capacity, method " << m + 1;
  }
}

TEST(FirstPassRun, EachFirstPassMethodFeedsTheLoadSettlementCurve) {
  std::vector<std::vector<std::vector<double>>> curves;
  for (int method : {1, 2, 3}) {
    test::ProjectSpec p = sand_over_clay_forty_feet();
    p.tz_method = method;
    p.select(method);
    const test::EngineRun run = test::run_engine(p);
    ASSERT_EQ(run.status, 0) << run.report;
    const std::vector<std::vector<double>> curve = load_settlement_curve(run.report);
    ASSERT_GE(curve.size(), 2u) << "load transfer by method " << method << "\n" << run.report;
    for (const std::vector<double>& row : curve)
      for (double x : row) EXPECT_TRUE(std::isfinite(x)) << "method " << method;
    EXPECT_GT(curve.back()[0], curve.front()[0]) << "method " << method;
    EXPECT_GT(curve.back()[0], 50.0) << "method " << method;  // kips: the pile carries real load
    curves.push_back(curve);
  }
  // Each method's own side resistance drives its curve.
  EXPECT_NE(curves[0].back()[0], curves[1].back()[0]);
  EXPECT_NE(curves[1].back()[0], curves[2].back()[0]);
  EXPECT_NE(curves[0].back()[0], curves[2].back()[0]);
}

}  // namespace
}  // namespace korba
