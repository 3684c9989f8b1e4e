#include "random_project.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korba::test {

namespace {

// Draws of one project. Typical ranges are stated in US customary units and
// taken into the project's system; the ends are the system's own.
class ProjectDraw {
 public:
  ProjectDraw(std::uint32_t seed, const SystemLimits& limits, bool ends = true)
      : random_(seed), limits_(limits), ends_(ends) {}

  double uniform(double low, double high) { return low + (high - low) * (random_() / 4294967296.0); }
  int integer(int low, int high) { return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1)); }
  bool chance(double p) { return uniform(0, 1) < p; }

  // A value from the typical range [typical_low, typical_high] (US customary
  // units, times `si_factor` in SI), or, one time in eight each, exactly the
  // low or the high end of the plausible range (the system's own units);
  // without the ends, always from the typical range.
  double value(double typical_low, double typical_high, double si_factor, double low, double high) {
    const double u = uniform(0, 1);
    if (ends_ && u < 0.125) return low;
    if (ends_ && u < 0.25) return high;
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
  bool ends_;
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


}  // namespace

RandomProject draw_project(std::uint32_t seed, const SystemLimits& limits, bool ends) {
  ProjectDraw d(seed, limits, ends);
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

namespace {

// A depth as the engineer types it: to a millionth of the length unit.
double typed(double depth) { return std::round(depth * 1e6) / 1e6; }

// Scales the section of a pile (diameters, perimeter, areas) by a factor.
void scale_section(ProjectSpec& p, double factor) {
  for (double* length : {&p.outside_diameter, &p.inside_diameter, &p.enhanced_id, &p.perimeter}) *length *= factor;
  for (double* area : {&p.tip_area, &p.constant_area}) *area *= factor * factor;
  for (auto& row : p.area_rows) row.second *= factor * factor;
}

}  // namespace

RandomProject draw_tie_project(std::uint32_t seed, const SystemLimits& limits) {
  RandomProject project = draw_project(seed, limits, false);
  ProjectSpec& p = project.spec;
  ProjectDraw d(seed ^ 0x9E3779B9u, limits);
  const double si_segments[] = {0.2, 0.25, 0.5};
  const double us_segments[] = {0.5, 1.0, 2.0};
  const double dz = (d.si() ? si_segments : us_segments)[d.integer(0, 2)];
  const double half = dz / 2;
  p.segment_length = dz;

  // Two diameters below the tip within a hundred segments.
  const double width = (p.outside_diameter > 0 ? p.outside_diameter : p.perimeter / 3.1416) / d.per_length();
  if (2 * width > 100 * dz) scale_section(p, 100 * dz / (2 * width));
  const double diameter = (p.outside_diameter > 0 ? p.outside_diameter : p.perimeter / 3.1416) / d.per_length();
  const int below_tip = static_cast<int>(std::ceil(2 * diameter / half)) + d.integer(0, 20);  // half segments

  // The embedded pile: whole segments, now and then a half one more.
  int segments = d.integer(8, 160);
  segments = std::min(segments, (880 - below_tip) / 2);
  const int tip_halves = 2 * segments + (d.chance(0.15) ? 1 : 0);
  const double embedded = typed(tip_halves * half);
  p.stickup = d.chance(0.5) ? 0 : typed(d.uniform(0, 0.3) * embedded);
  p.total_length = typed(embedded + p.stickup);
  const int bottom_halves = tip_halves + below_tip;
  if (p.taper_angle > 0)
    p.taper_angle = std::min(p.taper_angle, 0.9 * std::atan(diameter / 2 / p.total_length) * 180 / M_PI);
  p.zero_friction_length = d.chance(0.7) ? 0 : typed(d.integer(0, tip_halves) * half);
  if (p.enhanced_length > 0) p.enhanced_length = typed(d.integer(1, tip_halves) * half);
  if (d.chance(0.5)) p.critical_depth = typed(d.integer(1, tip_halves) * half);
  for (auto& row : p.area_rows) row.first = typed(row.first / std::max(p.area_rows.back().first, 1e-9) * p.total_length);

  // Layer boundaries on half segments, distinct, sometimes one half segment
  // apart (a layer the set-up stretches to a segment), sometimes at the tip.
  const int layers = static_cast<int>(p.layers.size());
  std::vector<int> boundaries;
  if (layers >= 2 && d.chance(0.4)) boundaries.push_back(tip_halves);
  while (static_cast<int>(boundaries.size()) < layers - 1) {
    int b = d.integer(1, bottom_halves - 1);
    if (!boundaries.empty() && d.chance(0.2)) b = std::min(boundaries.back() + 1, bottom_halves - 1);
    if (std::find(boundaries.begin(), boundaries.end(), b) == boundaries.end()) boundaries.push_back(b);
    if (static_cast<int>(boundaries.size()) >= bottom_halves - 1) break;
  }
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.push_back(bottom_halves);
  p.layers.resize(boundaries.size());
  for (std::size_t i = 0; i < p.layers.size(); ++i) {
    LayerSpec& layer = p.layers[i];
    layer.bottom = typed(boundaries[i] * half);
    // One adhesion chart per clay layer, as the layer window gives it.
    layer.bottom_values.adhesion = layer.top.adhesion;
    // The bottom row leaves the angle to the blow count, the strength to the cone.
    if (d.chance(0.4)) {
      if (layer.type == kClayLayer) {
        if (layer.top.su == 0) layer.top.su = d.si() ? 50 : 1000;
        layer.bottom_values.su = 0;
      } else {
        if (layer.top.friction_angle == 0) layer.top.friction_angle = 30;
        layer.bottom_values.friction_angle = 0;
        if (layer.type == kSiltLayer && d.chance(0.5)) layer.bottom_values.su = 0;
      }
    }
  }
  // The cone profile is written with three significant digits after a
  // change of units; the cone resistance of the soil rows stands in for it.
  project.cpt.clear();
  return project;
}

}  // namespace korba::test
