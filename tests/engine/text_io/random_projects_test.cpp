// Random projects within what the input windows take run in both unit
// systems: each project is typed in one system, with values drawn from the
// typical range of each quantity and, now and then, from the very ends of
// its plausible range, and is run as typed and again after the program's
// change of units (values written to ten digits). Every run must end with
// status 0: a refusal here is a valid project that the engine turns away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_harness.h"

namespace {

using namespace korba::test;

// The plausible ends of each quantity in one unit system, as each system
// has documented them for the user: lengths in ft or m, diameters and
// perimeters in in or mm, areas in in2 or m2, the modulus in psi or kPa,
// unit weights in pcf or kN/m3, soil stresses in psf or kPa, CPT cone
// resistances in ksf or kPa.
struct SystemLimits {
  int units;
  double length_max;
  double diameter_min, diameter_max;
  double perimeter_min, perimeter_max;
  double area_max;
  double modulus_min, modulus_max;
  double unit_weight_max;
  double stress_max;
  double cpt_max;
};

constexpr SystemLimits kUsLimits{1, 3300, 0.1, 1000, 0.3, 3200, 1e6, 1000, 1e9, 650, 1e8, 1e5};
constexpr SystemLimits kSiLimits{2, 1000, 2.5, 25000, 8, 80000, 500, 7000, 7e9, 100, 5e6, 5e6};

// Draws of one project. Typical ranges are stated in US customary units and
// taken into the project's system; the ends are the system's own.
class ProjectDraw {
 public:
  ProjectDraw(std::uint32_t seed, const SystemLimits& limits) : random_(seed), limits_(limits) {}

  double uniform(double low, double high) { return low + (high - low) * (random_() / 4294967296.0); }
  int integer(int low, int high) { return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1)); }
  bool chance(double p) { return uniform(0, 1) < p; }

  // A value from the typical range [typical_low, typical_high] (US customary
  // units, times `si_factor` in SI), or, one time in eight each, exactly the
  // low or the high end of the plausible range (the system's own units).
  double value(double typical_low, double typical_high, double si_factor, double low, double high) {
    const double u = uniform(0, 1);
    if (u < 0.125) return low;
    if (u < 0.25) return high;
    const double f = si() ? si_factor : 1.0;
    return std::clamp(uniform(typical_low, typical_high) * f, low, high);
  }

  bool si() const { return limits_.units == 2; }
  const SystemLimits& limits() const { return limits_; }
  // Diameter units (in or mm) per length unit (ft or m).
  double per_length() const { return si() ? 1000.0 : 12.0; }
  double feet(double value) const { return si() ? value * kMetresPerFoot : value; }

 private:
  std::mt19937 random_;
  SystemLimits limits_;
};

SoilValues draw_soil(ProjectDraw& d, int type, bool needs_remolded) {
  const SystemLimits& l = d.limits();
  SoilValues v;
  v.unit_weight = d.value(50, 125, kKnPerCubicMetrePerPcf, 0, l.unit_weight_max);
  v.qc = d.value(20000, 400000, kKpaPerPsf, 0, l.stress_max);
  v.user_friction = d.value(0, 3000, kKpaPerPsf, -l.stress_max, l.stress_max);
  v.user_bearing = d.value(0, 100000, kKpaPerPsf, -l.stress_max, l.stress_max);
  if (type == kClayLayer) {
    v.su = d.value(300, 5000, kKpaPerPsf, 0, l.stress_max);
    v.su_remolded = d.value(100, 2000, kKpaPerPsf, needs_remolded ? 1 : 0, l.stress_max);
    v.pi = d.value(10, 60, 1, 0, 1000);
    v.yield_stress_ratio = d.value(1, 4, 1, 0, 1000);
    v.adhesion = d.integer(0, 3);
  } else {
    v.friction_angle = d.value(25, 40, 1, 0, 45);
    v.k0 = d.value(0.5, 1.25, 1, 0, 10);
    v.nq = d.value(8, 50, 1, 0, 1000);
    v.blow_count = d.integer(0, 100);
    if (type == kSiltLayer) v.su = d.value(300, 3000, kKpaPerPsf, 0, l.stress_max);
  }
  return v;
}

struct RandomProject {
  ProjectSpec spec;
  std::vector<std::pair<double, double>> cpt;
};

RandomProject draw_project(std::uint32_t seed, const SystemLimits& limits) {
  ProjectDraw d(seed, limits);
  const SystemLimits& l = limits;
  ProjectSpec p;
  p.units = l.units;
  p.title = "RANDOM PROJECT " + std::to_string(seed);
  p.print_interval = d.chance(0.2) ? 500 : d.integer(1, 5);

  // Methods: any choice of the nine; silt layers stay only under USACE alone.
  for (int m = 1; m <= 9; ++m)
    if (d.chance(0.4)) p.select(m);
  if (std::count(p.methods.begin(), p.methods.end(), 1) == 0) p.select(d.integer(1, 9));
  std::vector<int> chosen;
  for (int m = 1; m <= 9; ++m)
    if (p.methods[static_cast<std::size_t>(m - 1)] == 1) chosen.push_back(m);
  p.tz_method = chosen[static_cast<std::size_t>(d.integer(0, static_cast<int>(chosen.size()) - 1))];
  const bool silt_allowed = chosen.size() == 1 && chosen[0] == 2;
  const bool needs_remolded = p.methods[6] == 1 || p.methods[7] == 1 || p.methods[8] == 1;
  const bool fhwa = p.methods[0] == 1;
  p.factored = d.integer(0, 1);

  // Section.
  const int types[] = {1, 2, 3, 4, 5, 6, 7};
  p.pile_type = types[d.integer(0, 6)];
  const bool noncircular = p.pile_type == 6 || (p.pile_type == 3 && d.chance(0.5));
  double diameter = 0;  // in or mm
  if (noncircular) {
    p.perimeter = d.value(40, 120, kMillimetresPerInch, l.perimeter_min, l.perimeter_max);
    p.tip_area = d.value(50, 300, kSquareMetresPerSquareInch, 0, l.area_max);
    p.outside_diameter = 0;
    p.inside_diameter = 0;
    diameter = p.perimeter / 3.1416;
  } else {
    p.outside_diameter = d.value(10, 36, kMillimetresPerInch, l.diameter_min, l.diameter_max);
    p.inside_diameter = (p.pile_type == 1 || p.pile_type == 3) && d.chance(0.7)
                            ? p.outside_diameter * d.uniform(0, 0.98)
                            : 0;
    p.closed_end = p.inside_diameter == 0 || d.chance(0.3);
    diameter = p.outside_diameter;
  }
  p.modulus = d.value(1.5e6, 3e7, kKpaPerPsi, l.modulus_min, l.modulus_max);

  // Lengths: the soil reaches two diameters below the tip and stays within
  // the plausible depth; at least one segment and at most 450.
  const double two_diameters = 2 * diameter / d.per_length();
  const double longest = l.length_max - two_diameters - d.feet(1);
  p.total_length = std::clamp(d.value(15, 120, kMetresPerFoot, d.feet(2), longest), d.feet(2), longest);
  p.stickup = d.chance(0.5) ? 0 : d.uniform(0, 0.5) * p.total_length;
  const double bottom =
      std::min(l.length_max, p.total_length - p.stickup + two_diameters + d.uniform(0, d.feet(20)));
  // The control options window takes increments up to 500 (ft or m); one
  // longer than the whole soil profile leaves no segment and is refused.
  p.segment_length = std::max(d.value(0.5, 5, kMetresPerFoot, 0, std::min(500.0, bottom)), bottom / 450);
  p.zero_friction_length = d.chance(0.7) ? 0 : d.uniform(0, 0.5) * p.total_length;
  if (p.pile_type == 1 && !p.closed_end && d.chance(0.3)) {
    p.enhanced_length = d.uniform(0.05, 0.5) * p.total_length;
    p.enhanced_id = d.uniform(0, 0.98) * p.outside_diameter;
  }
  // A taper that leaves the tip a diameter, kept only where the program
  // keeps it: a tapered pile under FHWA.
  const bool tapered = p.pile_type == 2 || p.pile_type == 4 || p.pile_type == 5 || p.pile_type == 7;
  if (tapered && fhwa && !noncircular) {
    const double largest = std::atan(diameter / 2 / (p.total_length * d.per_length())) * 180 / M_PI;
    p.taper_angle = std::min(45.0, d.uniform(0, 0.9) * largest);
  }

  // Soil: one to five layers down to the bottom.
  const int layers = d.integer(1, 5);
  for (int i = 1; i <= layers; ++i) {
    const int type = silt_allowed ? d.integer(1, 3) : d.integer(1, 2);
    LayerSpec layer;
    layer.type = type;
    layer.bottom = i == layers ? bottom : bottom * i / layers;
    layer.top = draw_soil(d, type, needs_remolded);
    layer.bottom_values = draw_soil(d, type, needs_remolded);
    layer.bottom_differs = true;
    if (d.chance(0.3)) layer.max_friction = d.value(500, 3000, kKpaPerPsf, 0, l.stress_max);
    if (d.chance(0.3)) layer.max_bearing = d.value(20000, 200000, kKpaPerPsf, 0, l.stress_max);
    layer.lrfd_friction = d.value(0.5, 1, 1, 0, 10);
    layer.lrfd_bearing = d.value(0.5, 1, 1, 0, 10);
    p.layers.push_back(layer);
  }

  // Options.
  if (d.chance(0.5)) {
    const int count = d.integer(1, 3);
    for (int i = 0; i < count; ++i)
      p.tz_depths.push_back(d.value(-5, 100, kMetresPerFoot, -l.length_max, l.length_max));
  }
  p.loading_type = d.integer(0, 1);
  p.tension_factor = d.value(0.5, 1, 1, 0.001, 10);
  p.clay_drained = d.integer(0, 1);
  p.plug_option = d.integer(0, 2);
  p.critical_depth_option = d.integer(0, 2);
  p.critical_depth = d.value(10, 40, kMetresPerFoot, 0, l.length_max);
  // The cross-section area for the load-settlement analysis: from the
  // section, one constant area (0 takes the section's), or a table of areas
  // along the pile, none of them 0 (a pile without a section has no
  // stiffness and is refused).
  const double smallest_area = d.si() ? kSquareMetresPerSquareInch : 1.0;
  p.area_mode = d.integer(0, 2);
  if (p.area_mode == 1) p.constant_area = d.value(20, 300, kSquareMetresPerSquareInch, 0, l.area_max);
  if (p.area_mode == 2) {
    const int rows = d.integer(2, 4);
    for (int i = 0; i < rows; ++i)
      p.area_rows.emplace_back(p.total_length * i / (rows - 1),
                               d.value(20, 300, kSquareMetresPerSquareInch, smallest_area, l.area_max));
  }

  RandomProject project{p, {}};
  const int points = d.integer(2, 8);
  for (int i = 0; i < points; ++i)
    project.cpt.emplace_back(bottom * i / (points - 1), d.value(20, 400, kKpaPerKsf, 0, l.cpt_max));
  return project;
}

TEST(RandomProjects, ProjectsWithinTheWindowsRunInBothUnitSystems) {
  constexpr std::uint32_t kFirstSeed = 2026;
  constexpr int kProjectsPerSystem = 12;
  for (const SystemLimits& limits : {kUsLimits, kSiLimits}) {
    for (int k = 0; k < kProjectsPerSystem; ++k) {
      const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(k);
      const RandomProject typed = draw_project(seed, limits);
      for (int units : {1, 2}) {
        const ProjectSpec p = in_units(typed.spec, units, 10);
        const auto cpt = units == limits.units ? typed.cpt : cpt_points_in(typed.cpt, units, 10);
        const EngineRun run = run_engine(p, cpt_text(units, cpt));
        const auto lines = lines_of(run.report);
        EXPECT_EQ(run.status, 0) << "seed " << seed << " typed in unit system " << limits.units
                                 << ", run in unit system " << units << ": "
                                 << (lines.empty() ? std::string() : lines.back()) << "\n"
                                 << p.text();
      }
    }
  }
}

}  // namespace
