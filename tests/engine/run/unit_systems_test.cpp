// One pile described in US customary units and again, converted exactly, in
// SI units must give the same capacities by every method, row by row, and
// the same load-settlement curve. A method whose SI branch lacks a
// conversion (or converts twice) shows up here as a difference of a factor
// such as 1000, 47.88 or 12; the engine's own rounded constants (47.88 kPa
// per ksf, 6.8948 kPa per psi, 39.37 in per m, single-precision literals)
// leave differences far below the tolerances used.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "run/engine_state.h"
#include "project_state.h"
#include "run/routines.h"

namespace {

using namespace korba::test;

// ---------------------------------------------------------------------------
// The project in US units, and its exact SI twin
// ---------------------------------------------------------------------------

SoilValues sand(double unit_weight, double phi, double k0, double nq, int blows, double qc) {
  SoilValues v;
  v.unit_weight = unit_weight;
  v.friction_angle = phi;
  v.k0 = k0;
  v.nq = nq;
  v.blow_count = blows;
  v.qc = qc;
  return v;
}

SoilValues clay(double unit_weight, double su, double su_remolded, double pi, double ysr, double qc) {
  SoilValues v;
  v.unit_weight = unit_weight;
  v.su = su;
  v.su_remolded = su_remolded;
  v.pi = pi;
  v.yield_stress_ratio = ysr;
  v.qc = qc;
  return v;
}

SoilValues silt(double unit_weight, double phi, double k0, int blows, double su) {
  SoilValues v;
  v.unit_weight = unit_weight;
  v.friction_angle = phi;
  v.k0 = k0;
  v.blow_count = blows;
  v.su = su;
  return v;
}

LayerSpec varying(int type, double bottom, SoilValues top, SoilValues bottom_values) {
  LayerSpec layer = uniform_layer(type, bottom, top);
  layer.bottom_differs = true;
  layer.bottom_values = bottom_values;
  return layer;
}

// Four layers: dry sand above the water table, soft-to-stiff clay, silt and
// dense sand below it, with every parameter a method reads, user values on
// the sand and clay, and limits on unit friction and bearing in the clay and
// the dense sand. Stresses in psf, unit weights in pcf, depths in feet.
std::vector<LayerSpec> layered_soil_us() {
  SoilValues dry_top = sand(118, 30, 0.8, 20, 12, 120000);
  dry_top.user_friction = 400;
  dry_top.user_bearing = 30000;
  SoilValues dry_bottom = sand(120, 33, 0.8, 25, 18, 180000);
  dry_bottom.user_friction = 700;
  dry_bottom.user_bearing = 50000;

  SoilValues clay_top = clay(52, 1200, 500, 35, 2.5, 25000);
  clay_top.user_friction = 900;
  clay_top.user_bearing = 12000;
  SoilValues clay_bottom = clay(56, 2600, 900, 25, 1.8, 45000);
  clay_bottom.user_friction = 1500;
  clay_bottom.user_bearing = 20000;
  LayerSpec clay_layer = varying(kClayLayer, 34, clay_top, clay_bottom);
  clay_layer.max_friction = 1800;

  LayerSpec silt_layer = varying(kSiltLayer, 48, silt(58, 27, 0.7, 14, 1100), silt(60, 29, 0.7, 20, 1300));

  SoilValues dense_top = sand(64, 34, 1.0, 40, 30, 260000);
  dense_top.user_friction = 1800;
  dense_top.user_bearing = 90000;
  SoilValues dense_bottom = sand(66, 37, 1.0, 50, 45, 380000);
  dense_bottom.user_friction = 2200;
  dense_bottom.user_bearing = 120000;
  LayerSpec dense = varying(kSandLayer, 100, dense_top, dense_bottom);
  dense.max_friction = 2400;
  dense.max_bearing = 150000;

  return {varying(kSandLayer, 14, dry_top, dry_bottom), clay_layer, silt_layer, dense};
}

ProjectSpec all_methods_us() {
  ProjectSpec p;
  p.units = 1;
  p.print_interval = 4;  // 63 rows: the last one is printed off the grid
  p.layers = layered_soil_us();
  p.modulus = 29000000;
  p.segment_length = 1;
  p.pile_type = 1;
  p.offshore = 1;
  p.factored = 0;
  for (int flag = 1; flag <= 9; ++flag) p.select(flag);
  return p;
}

// An open-ended steel pipe, 30 in by 1 in wall, 62 ft long; the plug is left
// to the program.
ProjectSpec open_pipe_us() {
  ProjectSpec p = all_methods_us();
  p.closed_end = false;
  p.outside_diameter = 30;
  p.inside_diameter = 28;
  p.total_length = 62;
  p.plug_option = 0;
  p.tz_method = 4;
  return p;
}

// A closed-ended pipe, 18 in by 0.5 in wall, 3 ft stick-up, with its material
// area given and a user critical depth.
ProjectSpec closed_pipe_us() {
  ProjectSpec p = all_methods_us();
  p.closed_end = true;
  p.outside_diameter = 18;
  p.inside_diameter = 17;
  p.total_length = 57;
  p.stickup = 3;
  p.constant_area = 27.5;
  p.area_mode = 1;
  p.critical_depth_option = 2;
  p.critical_depth = 40;
  p.tz_method = 7;
  return p;
}

// A square precast concrete pile, 14 in wide (perimeter and tip area given),
// with 2 ft of zero friction at the top, the critical depth from the
// diameter and its section area from a table along the pile.
ProjectSpec concrete_pile_us() {
  ProjectSpec p = all_methods_us();
  p.closed_end = true;
  p.perimeter = 56;
  p.tip_area = 196;
  p.outside_diameter = 0;
  p.inside_diameter = 0;
  p.modulus = 4000000;
  p.pile_type = 3;
  p.total_length = 50;
  p.zero_friction_length = 2;
  p.critical_depth_option = 0;
  p.area_mode = 2;
  p.area_rows = {{0, 196}, {50, 196}};
  p.tz_method = 1;
  return p;
}

ProjectSpec uplift(ProjectSpec p, int tz_method) {
  p.loading_type = 1;
  p.tension_factor = 0.7;
  p.tz_method = tz_method;
  return p;
}

// Cone resistance in ksf against depth in feet.
const std::vector<std::pair<double, double>> kConeUs = {
    {0, 0},     {2, 90},    {8, 140},   {14, 190},  {14.5, 28}, {24, 36},   {34, 50},
    {34.5, 70}, {42, 80},   {48, 95},   {48.5, 250}, {70, 320},  {100, 400},
};

std::string cone_table(int units) {
  return cpt_text(units, units == 1 ? kConeUs : cpt_points_in(kConeUs, 2));
}

// ---------------------------------------------------------------------------
// Reading the plot-data file
// ---------------------------------------------------------------------------

std::vector<double> numbers_of(const std::string& text) {
  std::vector<double> values;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    double v = 0;
    auto res = std::from_chars(word.data(), word.data() + word.size(), v);
    if (res.ec != std::errc() || res.ptr != word.data() + word.size()) ADD_FAILURE() << "not a number: " << word;
    values.push_back(v);
  }
  return values;
}

struct CapacityRow {
  double penetration, skin, tip, total, unit_friction;
};

struct PlotData {
  int curves = 0;
  int rows = 0;
  std::vector<std::vector<CapacityRow>> methods;  // block 2, in file order
  std::vector<std::array<double, 4>> load_settlement;  // block 5
};

PlotData read_plot(const std::string& text) {
  const std::vector<double> v = numbers_of(text);
  PlotData plot;
  if (v.size() < 4) return plot;
  plot.curves = static_cast<int>(v[0]);
  plot.rows = static_cast<int>(v[1]);
  std::size_t at = 4;
  for (int c = 0; c < plot.curves; ++c) {
    std::vector<CapacityRow> rows;
    for (int r = 0; r < plot.rows && at + 5 <= v.size(); ++r, at += 5)
      rows.push_back({v[at], v[at + 1], v[at + 2], v[at + 3], v[at + 4]});
    plot.methods.push_back(rows);
  }
  // Block 5 closes the file (no verification depths are asked for): nine
  // rows of head load, head movement, tip load, tip movement.
  if (v.size() >= at + 36)
    for (std::size_t j = v.size() - 36; j < v.size(); j += 4)
      plot.load_settlement.push_back({v[j], v[j + 1], v[j + 2], v[j + 3]});
  return plot;
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

// Relative tolerance for the engine's rounded constants (47.88 kPa per ksf,
// 6.8948 kPa per psi, 39.37 in per m), plus the rounding of the printed
// fields of both files (0.05 kips or kN, 0.0005 ksf or kPa, 0.005 ft or m).
constexpr double kRelative = 0.003;
constexpr double kForceRounding = 0.05 + 0.05 * kKipsPerKn;
constexpr double kStressRounding = 0.0005 + 0.0005 / kKpaPerKsf;
constexpr double kLengthRounding = 0.005 + 0.005 / kMetresPerFoot;

// The end bearing of the NGI and Fugro rules normalises the cone resistance
// with an atmospheric pressure of 2.1168 ksf in US units but 100 kPa (2.0885
// ksf) in SI, two constants of the method, not one converted: the Fugro tip
// (with sqrt(pa)) comes out 0.67% higher in US units, the NGI tip (through
// the relative density) up to about 0.4%.
constexpr double kRelativeConeTip = 0.01;

// The load-settlement solver places its t-z stations 0.5 in above a layer's
// bottom and its centre station 0.3 in below mid-depth in US units, but
// 0.1 m (3.9 in) above the bottom and at mid-depth in SI. Where the load
// transfer changes sharply, the side load picked up by the coarse segments of
// the solver differs by up to about 2% between the unit systems.
constexpr double kRelativeStations = 0.025;

bool near(double us, double si_as_us, double rounding, double relative = kRelative) {
  return std::fabs(us - si_as_us) <= relative * std::max(std::fabs(us), std::fabs(si_as_us)) + rounding;
}

// The capacity curves of a plot-data file, in file order.
using CurveNames = std::vector<std::string>;
const CurveNames kAllCurves = {"GENERAL", "FHWA", "USACE", "LAMBDA 2", "API", "NGI", "ICP", "FUGRO", "UWA"};

double tip_tolerance(const std::string& curve) {
  return curve == "NGI" || curve == "FUGRO" ? kRelativeConeTip : kRelative;
}

struct Case {
  const char* name;
  ProjectSpec us;
  // Relative tolerance of the load-settlement points. For most of these piles
  // the effect of the station placement stays below 0.5%; for the concrete
  // pile and the tapered one (the ICP load transfer without stick-up) it
  // does not.
  double load_settlement = 0.005;
};

// The runs of one pile in US units and in SI units give the same capacity
// curves (named in file order) row by row and the same load-settlement curve
// (within a relative tolerance; 0: not compared). The end bearing (and so the
// capacity) of the curves named in `tips_apart` is not compared: a constant
// each unit system keeps for itself sets them apart in that project (the
// atmospheric pressure of the cone rules, the rounded limits of the API
// bearing chart, the critical depths of the USACE rule); their skin friction is.
void expect_same_results(const Case& c, const EngineRun& us_run, const EngineRun& si_run, const CurveNames& names,
                         const CurveNames& tips_apart = {}) {
  ASSERT_EQ(us_run.status, 0) << c.name << "\n" << us_run.report;
  ASSERT_EQ(si_run.status, 0) << c.name << "\n" << si_run.report;
  const PlotData us = read_plot(us_run.plot);
  const PlotData si = read_plot(si_run.plot);
  ASSERT_EQ(us.curves, static_cast<int>(names.size())) << c.name;
  ASSERT_EQ(si.curves, static_cast<int>(names.size())) << c.name;
  ASSERT_EQ(us.rows, si.rows) << c.name;
  ASSERT_GT(us.rows, 10) << c.name;

  for (int m = 0; m < us.curves; ++m) {
    const std::string& curve = names[static_cast<std::size_t>(m)];
    const bool tip_compared = std::find(tips_apart.begin(), tips_apart.end(), curve) == tips_apart.end();
    const auto& ru = us.methods[static_cast<std::size_t>(m)];
    const auto& rs = si.methods[static_cast<std::size_t>(m)];
    ASSERT_EQ(ru.size(), rs.size()) << c.name << " " << curve;
    const double tip_relative = tip_tolerance(curve);
    bool any_load = false;
    for (std::size_t r = 0; r < ru.size(); ++r) {
      const CapacityRow& a = ru[r];
      const CapacityRow& b = rs[r];
      const std::string where =
          std::string(c.name) + ", " + curve + ", row at " + std::to_string(a.penetration) + " ft";
      EXPECT_TRUE(near(a.penetration, b.penetration / kMetresPerFoot, kLengthRounding)) << where;
      EXPECT_TRUE(near(a.skin, b.skin * kKipsPerKn, kForceRounding))
          << where << ": skin friction " << a.skin << " kips, SI " << b.skin * kKipsPerKn;
      EXPECT_TRUE(!tip_compared || near(a.tip, b.tip * kKipsPerKn, kForceRounding, tip_relative))
          << where << ": end bearing " << a.tip << " kips, SI " << b.tip * kKipsPerKn;
      EXPECT_TRUE(!tip_compared || near(a.total, b.total * kKipsPerKn, kForceRounding, tip_relative))
          << where << ": capacity " << a.total << " kips, SI " << b.total * kKipsPerKn;
      EXPECT_TRUE(near(a.unit_friction, b.unit_friction / kKpaPerKsf, kStressRounding))
          << where << ": unit friction " << a.unit_friction << " ksf, SI " << b.unit_friction / kKpaPerKsf;
      any_load = any_load || std::fabs(a.total) > 1;
    }
    EXPECT_TRUE(any_load) << c.name << " " << curve << ": a curve of zeros compares equal to anything";
  }

  // Block 5 is written with four significant digits.
  if (c.load_settlement <= 0) return;
  ASSERT_EQ(us.load_settlement.size(), 9u) << c.name;
  ASSERT_EQ(si.load_settlement.size(), 9u) << c.name;
  const double relative = c.load_settlement;
  for (std::size_t j = 0; j < 9; ++j) {
    const auto& a = us.load_settlement[j];
    const auto& b = si.load_settlement[j];
    const std::string where = std::string(c.name) + ", load-settlement point " + std::to_string(j + 1);
    EXPECT_TRUE(near(a[0], b[0] * kKipsPerKn, 0.001, relative))
        << where << ": head load " << a[0] << " kips, SI " << b[0] * kKipsPerKn;
    EXPECT_TRUE(near(a[1], b[1] / kMetresPerInch, 1e-6, relative))
        << where << ": head movement " << a[1] << " in, SI " << b[1] / kMetresPerInch;
    EXPECT_TRUE(near(a[2], b[2] * kKipsPerKn, 0.001))
        << where << ": tip load " << a[2] << " kips, SI " << b[2] * kKipsPerKn;
    EXPECT_TRUE(near(a[3], b[3] / kMetresPerInch, 1e-6))
        << where << ": tip movement " << a[3] << " in, SI " << b[3] / kMetresPerInch;
  }
  EXPECT_GT(us.load_settlement[8][0], 10.0) << c.name << ": the load-transfer method gave the solver no load";
}

void expect_same_capacities(const Case& c) {
  expect_same_results(c, run_engine(c.us, cone_table(1)), run_engine(to_si(c.us), cone_table(2)), kAllCurves);
}

TEST(UnitSystems, OpenPipeInCompression) { expect_same_capacities({"open pipe, compression", open_pipe_us()}); }

TEST(UnitSystems, OpenPipeInUplift) { expect_same_capacities({"open pipe, uplift", uplift(open_pipe_us(), 2)}); }

TEST(UnitSystems, ClosedPipeInCompression) { expect_same_capacities({"closed pipe, compression", closed_pipe_us()}); }

TEST(UnitSystems, ClosedPipeInUplift) { expect_same_capacities({"closed pipe, uplift", uplift(closed_pipe_us(), 5)}); }

TEST(UnitSystems, ConcretePileInCompression) {
  expect_same_capacities({"concrete pile, compression", concrete_pile_us(), kRelativeStations});
}

TEST(UnitSystems, ConcretePileInUplift) {
  expect_same_capacities({"concrete pile, uplift", uplift(concrete_pile_us(), 3), kRelativeStations});
}

// The pile and plug options that bring lengths, diameters or angles of their
// own into the methods.
TEST(UnitSystems, PileVariants) {
  ProjectSpec enhanced_end = open_pipe_us();  // 5 ft end section of 26 in bore
  enhanced_end.enhanced_length = 5;
  enhanced_end.enhanced_id = 26;
  ProjectSpec tapered = closed_pipe_us();
  tapered.pile_type = 5;
  tapered.taper_angle = 0.5;
  tapered.stickup = 0;
  ProjectSpec timber = closed_pipe_us();  // reduced side resistance, critical depth by diameter
  timber.pile_type = 2;
  timber.factored = 1;
  timber.critical_depth_option = 0;
  ProjectSpec plugged = open_pipe_us();  // drained clay for the ICP rule
  plugged.plug_option = 1;
  plugged.clay_drained = 1;
  plugged.total_length = 40;
  ProjectSpec unplugged = uplift(open_pipe_us(), 9);
  unplugged.plug_option = 2;
  unplugged.total_length = 44;
  const Case cases[] = {
      {"enhanced end", enhanced_end},
      {"uniform taper", tapered, kRelativeStations},
      {"timber, factored", timber},
      {"plugged, drained clay", plugged},
      {"unplugged, uplift", unplugged},
  };
  for (const Case& c : cases) expect_same_capacities(c);
}

// One project as the program saved it in one unit system and as it saved it
// again after its own change to the other (us.kb7d, us.cpt and si.kb7d,
// si.cpt), in a folder under tests/engine/fixtures.
EngineFiles fixture_files(const std::string& folder, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(KORBA_SOURCE_DIR) / "tests/engine/fixtures" / folder;
  EngineFiles f;
  f.project = read_text(dir / (name + ".kb7d"));
  f.cpt = read_text(dir / (name + ".cpt"));
  return f;
}

struct FixturePair {
  const char* folder;
  CurveNames curves;  // the capacity curves of the plot-data file, in file order
  double load_settlement;
  CurveNames tips_apart = {};  // end bearings a constant of each unit system sets apart here
};

// Depths that tie with a segment boundary in US units miss it by a few units
// in the last place once the program has converted them to SI, and depths
// typed in SI miss it by up to a unit in the eighth digit once the program
// has written them in US units (table cells keep eight digits), so every
// comparison of such depths must resolve a tie the same way in both systems.
const FixturePair kFixturePairs[] = {
    // A clay layer exactly half a segment thick (0.5 ft between 10.5 and 11
    // ft, 1 ft segments) is stretched to one segment in both systems; dropped
    // in SI it cost 10% of the FHWA capacity.
    {"half_segment_layer", {"FHWA", "LAMBDA 2", "NGI", "FUGRO"}, kRelativeStations},
    // A user critical depth of 6 ft (1.8288 m) on the boundary of 2 ft
    // (0.6096 m) segments: the segment below it is not held at the critical
    // stress in either system; held in SI it cost 9% of the USACE end bearing
    // at 6 ft.
    {"critical_depth_on_segment", {"USACE"}, 0.005},
    // The next four were typed in SI (si.kb7d) and changed to US units by
    // the program. A segment middle on the bottom row of a sand layer whose
    // friction angle is 0 (taken from the blow count): after the change the
    // middle missed the row in its last digits and kept an angle of 4E-07,
    // which cost 10% of the FHWA capacity. Every row is printed here (print
    // interval 1 in both files).
    {"zero_row_at_segment_middle", {"FHWA", "USACE", "API", "NGI", "UWA"}, 0, {"USACE"}},
    // The same a segment above the tip: 24% of the FHWA end bearing, 18% of
    // the USACE one.
    {"zero_row_at_tip", {"FHWA", "USACE", "NGI", "ICP"}, 0.005, {"NGI", "ICP"}},
    // A layer boundary on a segment top (34.8 m, 0.2 m segments) is written
    // 114.17323 ft, 1.6E-06 ft below the 174th segment boundary: the segment
    // below it took the layer above, 2.4% of the NGI capacity.
    {"boundary_on_segment_top", {"FHWA", "USACE", "LAMBDA 2", "NGI"}, 0, {"USACE", "LAMBDA 2", "NGI"}},
    // The same pile with its tip on that boundary: the tip capacities
    // differed by up to 40%.
    {"tip_on_boundary", {"FHWA", "USACE", "LAMBDA 2", "NGI"}, 0, {"USACE", "LAMBDA 2", "NGI"}},
    // Soil from 0.15 m, the middle of the first 0.3 m segment, its top row a
    // friction angle of 0 (take it from the blow count of 20): written
    // 0.49212598 ft, the middle misses that row in its last digits, and
    // without the snap to the row it read an angle of 2E-08 and lost the
    // FHWA end bearing of the first rows.
    {"first_row_on_segment_middle", {"FHWA", "USACE", "LAMBDA 2", "NGI"}, 0, {"USACE", "LAMBDA 2", "NGI"}},
    // A 50 m profile (164.04199 ft) of 1 m segments ends a hair above its
    // 50th segment boundary; that segment, which holds the tip of the 49.3 m
    // pile, must still be counted, else four methods' end bearing at the tip
    // and the q-w plateau come out 3% apart.
    {"profile_bottom_on_segment", {"FHWA", "USACE", "LAMBDA 2", "NGI"}, 0.005, {"USACE", "LAMBDA 2", "NGI"}},
    // A sand layer from 34.8 to 34.9 m, half a 0.2 m segment, deeper than
    // 100 ft: with the absolute 1E-06 alone the test of a layer thinner than
    // half a segment collapses it in US units instead of stretching it to a
    // segment, 2% of the USACE capacity at 131 ft.
    {"deep_half_segment_layer", {"FHWA", "USACE", "LAMBDA 2", "NGI"}, 0, {"USACE", "LAMBDA 2", "NGI"}},
};

TEST(UnitSystems, ProjectsTheProgramChangedToTheOtherUnitSystemGiveTheSameResults) {
  for (const FixturePair& pair : kFixturePairs) {
    SCOPED_TRACE(pair.folder);
    expect_same_results({pair.folder, {}, pair.load_settlement}, run_engine(fixture_files(pair.folder, "us")),
                        run_engine(fixture_files(pair.folder, "si")), pair.curves, pair.tips_apart);
  }
}

// The half-segment layer of the table above: the row below it moves a whole
// segment down in both systems, and the FHWA capacity at the tip is the one
// printed in US units.
TEST(UnitSystems, ALayerHalfASegmentThickIsStretchedInBothUnitSystems) {
  const EngineFiles us_files = fixture_files("half_segment_layer", "us");
  const EngineFiles si_files = fixture_files("half_segment_layer", "si");

  // Rows 5 and 6 bound the layer; row 6 moves a whole segment below row 5.
  const auto us_state = run_project_state(us_files.project, *us_files.cpt);
  const auto si_state = run_project_state(si_files.project, *si_files.cpt);
  EXPECT_DOUBLE_EQ(us_state->SOIL_ROW_DEPTH(6), 11.5);
  EXPECT_NEAR(si_state->SOIL_ROW_DEPTH(6), 11.5 * kMetresPerFoot, 1e-9);

  // The FHWA capacity at the tip, as printed.
  const PlotData us_plot = read_plot(run_engine(us_files).plot);
  const PlotData si_plot = read_plot(run_engine(si_files).plot);
  ASSERT_FALSE(us_plot.methods.empty());
  ASSERT_FALSE(si_plot.methods.empty());
  EXPECT_DOUBLE_EQ(us_plot.methods[0].back().total, 82.1);
  EXPECT_NEAR(si_plot.methods[0].back().total * kKipsPerKn, 82.1, kForceRounding);
}

// The cone-based rules read the stress at the ground surface through small
// powers ((sigma'v / pa)^0.05 in Fugro's), so the token stress the NGI rule
// leaves there must be the same stress in both unit systems; 1e-8 kPa in SI
// against 1e-8 ksf in US units made the surface friction of the ICP, Fugro
// and UWA rules 20% lower in SI.
TEST(UnitSystems, GroundSurfaceFrictionOfTheConeRulesIsTheSameInBothUnitSystems) {
  ProjectSpec us = open_pipe_us();
  std::unique_ptr<korba::EngineState> state[2] = {run_project_state(us.text(), cone_table(1)),
                                                  run_project_state(to_si(us).text(), cone_table(2))};
  for (int method = 6; method <= 8; ++method) {  // ICP, Fugro, UWA
    const double us_top = state[0]->METHOD_UNIT_FRICTION(method, 1);
    const double si_top = state[1]->METHOD_UNIT_FRICTION(method, 1) / kKpaPerKsf;
    EXPECT_GT(us_top, 0.0) << method;
    EXPECT_NEAR(si_top, us_top, 0.001 * us_top) << method;
  }
}

// A t-z station that lies on an output row's penetration reads the side-load
// slope below that row. In SI the station depth arrives through sums such as
// (depth + stick-up) - stick-up that miss the row's penetration by a few
// units in the last place; such a depth must still count as on the row,
// else at a layer boundary the station takes the slope of the layer above.
TEST(UnitSystems, StationOnAnOutputRowReadsTheSameSlopeWhateverTheLastDigit) {
  auto s = std::make_unique<korba::EngineState>();
  s->UNIT_SYSTEM = 2;
  s->OUTSIDE_DIAMETER = 0.6;  // m
  s->POINT_COUNT = 31;
  for (int i = 1; i <= 32; ++i) {
    s->SEGMENT_DEPTH_PAIRS(i) = (i - 1) * kMetresPerFoot;
    // 10 kN/m down to row 15, 100 kN/m below it.
    s->LS_SIDE_LOAD(i) = i <= 15 ? 10.0 * (i - 1) * kMetresPerFoot : 10.0 * 14 * kMetresPerFoot + 100.0 * (i - 15) * kMetresPerFoot;
  }
  const double row = s->SEGMENT_DEPTH_PAIRS(15);
  const double exact = korba::UNIT_TRANSFER_AT(*s, row);
  EXPECT_NEAR(exact, 100.0 / 0.6 / 3.1416, 1e-3);  // central difference across rows 15 and 17
  for (double depth : {std::nextafter(row, 0.0), std::nextafter(std::nextafter(row, 0.0), 0.0), std::nextafter(row, 10.0)})
    EXPECT_DOUBLE_EQ(korba::UNIT_TRANSFER_AT(*s, depth), exact) << depth;
}

}  // namespace
