/*
 * Writes the input files of an engine run from a project description, runs the engine on them and
 * gathers what it wrote. ProjectSpec::text builds the project file record by record, and in_units
 * and cpt_points_in restate the same data in the other unit system. run_engine_in puts the files
 * into a folder, makes it the current one for the call and then reads the report and plot back;
 * the run_engine overloads lead to it. The current folder and the KORBA_FIXED_CLOCK variable
 * belong to the whole process, so runs must not overlap within one process.
 */
#include "engine_harness.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifndef KORBA_ENGINE_LIBRARY
#error "KORBA_ENGINE_LIBRARY must name the engine library file"
#endif

namespace korba::test {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Project-file text
// ---------------------------------------------------------------------------

std::string number_text(double v) {
  // Without a precision, to_chars gives the shortest text that reads back as the same double,
  // whatever the locale. That is at most 24 characters, so the buffer is large enough.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

LayerSpec uniform_layer(int type, double bottom, const SoilValues& values) {
  // Fills only the top values. While bottom_differs is false, ProjectSpec::text writes them at the
  // bottom depth too.
  LayerSpec layer;
  layer.type = type;
  layer.bottom = bottom;
  layer.top = values;
  return layer;
}

namespace {

// Ends every record written here; lines_of takes the carriage return off again.
const char* const kEol = "\r\n";

// Tokens separated by one blank; `trailing` adds the blank after the last one.
class RecordLine {
 public:
  RecordLine& n(double v) { return add(number_text(v)); }
  RecordLine& i(long v) { return add(std::to_string(v)); }
  RecordLine& t(const std::string& token) { return add(token); }
  // Two numbers 1 and 2 give "1 2" or, with trailing, "1 2 " before the line end.
  std::string str(bool trailing) const { return text_ + (trailing ? " " : "") + kEol; }

 private:
  RecordLine& add(const std::string& token) {
    if (!text_.empty()) text_ += ' ';
    text_ += token;
    return *this;
  }
  std::string text_;
};

// Gives the two records of one depth: 6 values, then 12, for every soil type. A value's meaning
// follows from its position, so slots a type does not use are filled with zeros, not left out. The
// fourth value of the second record, for instance, is the remolded strength in clay but the blow
// count in silt and sand.
std::string soil_lines(const LayerSpec& layer, double depth, const SoilValues& v) {
  RecordLine a, b;
  switch (layer.type) {
    case kClayLayer:
      a.n(depth).i(2).t("0.0").n(v.unit_weight).t("0.0").t("0.0");
      b.n(layer.max_friction).n(layer.max_bearing).n(v.su).n(v.su_remolded).n(v.yield_stress_ratio).n(v.pi)
          .n(v.qc).n(v.user_friction).n(v.user_bearing).n(layer.lrfd_friction).n(layer.lrfd_bearing)
          .i(v.adhesion);
      break;
    case kSiltLayer:
      // Cone resistance and user friction and bearing have no slot in a silt record, so setting
      // them on a silt layer has no effect on the text.
      a.n(depth).i(3).n(v.k0).n(v.unit_weight).n(v.friction_angle).t("0.0");
      b.n(layer.max_friction).n(layer.max_bearing).n(v.su).i(v.blow_count).t("0.0").t("0.0").t("0.0")
          .t("0.0").t("0.0").n(layer.lrfd_friction).n(layer.lrfd_bearing).t("0");
      break;
    default:  // sand, and any other type number a test wants to see refused
      a.n(depth).i(layer.type).n(v.k0).n(v.unit_weight).n(v.friction_angle).n(v.nq);
      b.n(layer.max_friction).n(layer.max_bearing).t("0.0").i(v.blow_count).t("0.0").t("0.0").n(v.qc)
          .n(v.user_friction).n(v.user_bearing).n(layer.lrfd_friction).n(layer.lrfd_bearing).t("0");
      break;
  }
  return a.str(true) + b.str(true);
}

}  // namespace

std::string ProjectSpec::text() const {
  std::string out;
  out += title + kEol;
  out += designer + kEol;
  out += job + kEol;
  // The third number counts depths, not layers: each layer is written at its top and at its
  // bottom, so one layer gives 2.
  out += RecordLine().i(units).i(print_interval).i(2 * static_cast<long>(layers.size())).i(closed_end ? 1 : 0).str(true);
  out += RecordLine().n(perimeter).n(tip_area).n(outside_diameter).n(inside_diameter).n(modulus)
             .n(total_length).n(stickup).str(false);
  out += RecordLine().n(enhanced_length).n(enhanced_id).str(false);
  out += RecordLine().n(zero_friction_length).n(segment_length).i(pile_type).n(taper_angle).i(tz_method)
             .i(offshore).i(factored).str(false);
  RecordLine flags;
  for (int m : methods) flags.i(m);
  out += flags.str(true);
  // The check for an empty list is needed because back() on an empty vector is undefined.
  double deepest = layers.empty() ? 0.0 : layers.back().bottom;
  out += RecordLine().n(profile_depth.value_or(deepest)).n(constant_area).str(false);
  // A layer stores only its bottom, so its top is the bottom of the one before and the layers must
  // be listed downwards. Bottoms at 10 and 30 give the depths 0, 10, 10, 30; the repeated depth
  // lets the soil change abruptly there.
  double top = 0.0;
  for (const LayerSpec& layer : layers) {
    out += soil_lines(layer, top, layer.top);
    out += soil_lines(layer, layer.bottom, layer.bottom_differs ? layer.bottom_values : layer.top);
    top = layer.bottom;
  }
  // The flag decides what follows: the count and the depths are written only after a 1.
  out += RecordLine().i(tz_depths.empty() ? 0 : 1).str(false);
  if (!tz_depths.empty()) {
    out += RecordLine().i(static_cast<long>(tz_depths.size())).str(false);
    for (double d : tz_depths) out += RecordLine().n(d).str(true);
  }
  out += RecordLine().i(loading_type).n(tension_factor).str(false);
  out += RecordLine().i(clay_drained).i(plug_option).str(false);
  // With fewer than two rows none is written and the count comes from area_row_count, so a test
  // can state a count without rows. A single row is ignored.
  long k = area_rows.size() >= 2 ? static_cast<long>(area_rows.size()) : area_row_count;
  out += RecordLine().i(k).i(area_mode).str(false);
  if (area_rows.size() >= 2)
    for (const auto& [distance, area] : area_rows) out += RecordLine().n(distance).n(area).str(false);
  out += RecordLine().i(critical_depth_option).n(critical_depth).str(false);
  return out;
}

// A closed-end pile of 20 ft in 1 ft segments, ending well within 50 ft of uniform sand. It is
// returned by value, so a test can change its own copy freely.
ProjectSpec one_layer_sand_us() {
  ProjectSpec p;
  p.closed_end = true;
  p.outside_diameter = 24;
  p.inside_diameter = 23;
  p.total_length = 20;
  p.segment_length = 1;
  p.tz_method = 4;
  p.select(4);
  SoilValues sand;
  sand.unit_weight = 60;
  sand.friction_angle = 30;
  sand.k0 = 0.8;
  sand.nq = 20;
  p.layers.push_back(uniform_layer(kSandLayer, 50, sand));
  return p;
}

namespace {

// A value converted between unit systems, rounded as a file of the program
// holds it.
class Converter {
 public:
  Converter(bool to_si, int digits) : to_si_(to_si), digits_(digits) {}
  // Changes the value in place. Factors are SI units per US unit, so the way to US divides. The
  // result is rounded to significant digits, not decimals: 3.048 with 3 digits becomes 3.05.
  void operator()(double& v, double factor) const {
    v = to_si_ ? v * factor : v / factor;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits_);
    // Reading the rounded text back leaves exactly the double a reader of the file would get, and
    // number_text then writes it with no more digits than that.
    std::from_chars(buf, res.ptr, v);
  }

 private:
  bool to_si_;
  int digits_;
};

// Angles, k0, nq, the plasticity index, blow counts and stress ratios do not depend on the unit
// system and stay as they are.
void convert_soil(SoilValues& v, const Converter& c) {
  c(v.unit_weight, kKnPerCubicMetrePerPcf);
  for (double* stress : {&v.qc, &v.su, &v.su_remolded, &v.user_friction, &v.user_bearing}) c(*stress, kKpaPerPsf);
}

}  // namespace

ProjectSpec in_units(ProjectSpec p, int units, int digits, int cell_digits) {
  // A project already in the wanted units comes back unrounded, whatever the digits.
  if (p.units == units) return p;
  const Converter c(units == 2, digits);
  // The profile depth, t-z depths, area rows and soil layers can be rounded more coarsely or
  // finely than the pile data; 0 or less means the same digits for both.
  const Converter cell(units == 2, cell_digits > 0 ? cell_digits : digits);
  p.units = units;
  for (double* length : {&p.perimeter, &p.outside_diameter, &p.inside_diameter, &p.enhanced_id})
    c(*length, kMillimetresPerInch);
  for (double* area : {&p.tip_area, &p.constant_area}) c(*area, kSquareMetresPerSquareInch);
  c(p.modulus, kKpaPerPsi);
  for (double* length : {&p.total_length, &p.stickup, &p.enhanced_length, &p.zero_friction_length,
                         &p.segment_length, &p.critical_depth})
    c(*length, kMetresPerFoot);
  if (p.profile_depth) cell(*p.profile_depth, kMetresPerFoot);
  for (double& d : p.tz_depths) cell(d, kMetresPerFoot);
  for (auto& [distance, area] : p.area_rows) {
    cell(distance, kMetresPerFoot);
    cell(area, kSquareMetresPerSquareInch);
  }
  for (LayerSpec& layer : p.layers) {
    cell(layer.bottom, kMetresPerFoot);
    convert_soil(layer.top, cell);
    // Converted even when bottom_differs is false, so setting the flag later does not mix units.
    convert_soil(layer.bottom_values, cell);
    cell(layer.max_friction, kKpaPerPsf);
    cell(layer.max_bearing, kKpaPerPsf);
  }
  return p;
}

std::vector<std::pair<double, double>> cpt_points_in(std::vector<std::pair<double, double>> points, int units,
                                                     int digits) {
  // Unlike in_units, there is no check of the current units: the points must be in the other
  // system, since they are converted in any case.
  const Converter c(units == 2, digits);
  for (auto& [depth, qc] : points) {
    c(depth, kMetresPerFoot);
    // Cone resistance is in ksf here but in psf in the soil layers, hence a different factor from
    // convert_soil.
    c(qc, kKpaPerKsf);
  }
  return points;
}

std::string cpt_text(int units, const std::vector<std::pair<double, double>>& points) {
  // The header holds the unit system and the number of points; an empty list gives a header with 0
  // and nothing after it.
  std::string out = " " + std::to_string(units) + " " + std::to_string(points.size()) + kEol;
  for (const auto& [depth, qc] : points) out += "  " + number_text(depth) + "  " + number_text(qc) + kEol;
  return out;
}

// ---------------------------------------------------------------------------
// Folders and files
// ---------------------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line end at the very end of the text adds no empty line, while blank lines inside are kept:
  // "a\r\n\r\nb" gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t eol = text.find('\n', start);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(start, eol - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = eol + 1;
  }
  return lines;
}

std::string standard_names(const fs::path& folder) {
  // The order of the names is project, report, plot, CPT. run_engine_in uses the same file names,
  // so a change here must be made there too.
  return std::string("2015.7.3") + kEol + (folder / "project.kb7d").string() + kEol +
         (folder / "project.kb7o").string() + kEol + (folder / "project.kb7p").string() + kEol +
         (folder / "project.cpt").string() + kEol;
}

// ---------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------

EngineRun run_engine_in(const TempFolder& folder, const EngineFiles& files) {
  // Files must be in place before the call. A test may supply its own names text, but the results
  // are still looked for under the standard names.
  folder.write("names.dat", files.names.value_or(standard_names(folder.path())));
  folder.write("project.kb7d", files.project);
  // Without CPT data the file is still written, as a table of no points.
  folder.write("project.cpt", files.cpt.value_or(cpt_text(1, {})));
  if (files.fixed_clock.empty()) {
    // Clears a value inherited from the surroundings, so that a run without a fixed clock does not
    // pick one up.
    unsetenv("KORBA_FIXED_CLOCK");
  } else {
    setenv("KORBA_FIXED_CLOCK", files.fixed_clock.c_str(), 1);
  }
  EngineRun run;
  {
    // The block limits the change of folder to the call; call_engine is given no path.
    CurrentFolder here(folder.path());
    run.status = call_engine(3);
  }
  unsetenv("KORBA_FIXED_CLOCK");
  // The flags tell a file that was not written from one that is empty, since the text is empty in
  // both cases.
  run.report_written = fs::exists(folder.file("project.kb7o"));
  run.plot_written = fs::exists(folder.file("project.kb7p"));
  if (run.report_written) run.report = read_text(folder.file("project.kb7o"));
  if (run.plot_written) run.plot = read_text(folder.file("project.kb7p"));
  return run;
}

EngineRun run_engine(const EngineFiles& files) {
  // The result holds the texts themselves, so it does not depend on the folder after the return.
  TempFolder folder;
  return run_engine_in(folder, files);
}

EngineRun run_engine(const ProjectSpec& project, const std::optional<std::string>& cpt) {
  // Names and clock keep their defaults; a test that needs others fills EngineFiles itself.
  EngineFiles files;
  files.project = project.text();
  files.cpt = cpt;
  return run_engine(files);
}

}  // namespace korba::test
