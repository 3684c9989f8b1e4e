// unit_change_check: random projects typed in one unit system are run as
// typed and again after the program's own change of units (the project
// opened, switched to the other system and saved, as Options, Units and
// Save do), and their capacity curves compared row by row: skin friction,
// end bearing and total capacity of every method.
//
//   unit_change_check [--ties] [--count N] [--seed S] [--list]
//
// --ties draws projects whose depths tie with the segments (layer
// boundaries and tips on whole and half segments, bottom rows of 0);
// without it, the projects of the random-project test (values now and then
// at the ends of their plausible ranges; a project whose capacities are too
// large for the printed fields is counted apart). Half the projects
// are typed in SI units, half in US units. Each project is counted as
//   same:   every value agrees within the rounding of the printed fields
//           and the engine's rounded conversion constants (0.01%),
//   close:  within 0.1%,
//   apart:  further apart (listed with --list: seed, system, curve, row).
// KORBA_ENGINE_LIBRARY in the environment runs another build of the engine.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "main_tables.h"
#include "program_data.h"
#include "random_project.h"
#include "test_files.h"

namespace {

using namespace korba::test;

struct Curve {
  std::vector<std::array<double, 3>> rows;  // skin, tip, total
  std::vector<double> penetration;
};

std::vector<Curve> capacity_curves(const std::string& plot) {
  std::vector<double> v;
  std::istringstream words(plot);
  std::string word;
  while (words >> word) {
    double x = 0;
    const auto res = std::from_chars(word.data(), word.data() + word.size(), x);
    if (res.ec != std::errc() || res.ptr != word.data() + word.size()) return {};  // a field too narrow for its value
    v.push_back(x);
  }
  std::vector<Curve> curves;
  if (v.size() < 4) return curves;
  const int count = static_cast<int>(v[0]);
  const int rows = static_cast<int>(v[1]);
  std::size_t at = 4;
  for (int c = 0; c < count; ++c) {
    Curve curve;
    for (int r = 0; r < rows && at + 5 <= v.size(); ++r, at += 5) {
      curve.penetration.push_back(v[at]);
      curve.rows.push_back({v[at + 1], v[at + 2], v[at + 3]});
    }
    curves.push_back(curve);
  }
  return curves;
}

// The method names of the curves in file order: the user-specified method
// first when it wrote a curve, then the others in selection order.
std::vector<std::string> curve_names(const ProjectSpec& p, std::size_t count) {
  static const char* names[] = {"FHWA", "USACE", "LAMBDA 2", "API", "GENERAL", "NGI", "ICP", "FUGRO", "UWA"};
  std::vector<std::string> out;
  for (int m = 0; m < 9; ++m)
    if (m != 4 && p.methods[static_cast<std::size_t>(m)] == 1) out.push_back(names[m]);
  if (p.methods[4] == 1 && out.size() < count) out.insert(out.begin(), "GENERAL");
  return out;
}

// A project file opened by the program and saved again as `name` (with the
// CPT table file beside it), in the unit system given: as the program keeps
// a project the user typed (cells to 8 digits, scalars to 10), or after its
// change of units.
EngineFiles saved_by_the_program(const std::filesystem::path& file, int units, const std::string& name) {
  auto tables = korba::CreateMainTables();
  auto project = korba::TProgramData::CreateFromFile(*tables, file.string(), 1);
  project->SetUnits(units);
  const auto saved = file.parent_path() / (name + ".kb7d");
  project->FileName = saved.string();
  project->SaveToFile();
  EngineFiles files;
  files.project = read_text(saved);
  files.cpt = read_text(saved.parent_path() / (name + ".cpt"));
  return files;
}

struct Difference {
  double excess = 0;  // relative difference beyond the print rounding
  std::string where;
};

// The largest difference of the two runs' capacities, in the typed units.
Difference compare(const ProjectSpec& typed, const std::vector<Curve>& a, const std::vector<Curve>& b) {
  Difference worst;
  const double to_typed = typed.units == 1 ? kKipsPerKn : 1 / kKipsPerKn;
  const double rounding = 0.05 + 0.05 * to_typed;
  const auto names = curve_names(typed, a.size());
  static const char* quantity[] = {"skin", "tip", "total"};
  if (a.size() != b.size()) return {1.0, "curve count " + std::to_string(a.size()) + " / " + std::to_string(b.size())};
  for (std::size_t c = 0; c < a.size(); ++c) {
    if (a[c].rows.size() != b[c].rows.size()) return {1.0, "row count"};
    for (std::size_t r = 0; r < a[c].rows.size(); ++r)
      for (int q = 0; q < 3; ++q) {
        const double x = a[c].rows[r][static_cast<std::size_t>(q)];
        const double y = b[c].rows[r][static_cast<std::size_t>(q)] * to_typed;
        const double scale = std::max({std::fabs(x), std::fabs(y), 1.0});
        const double excess = std::max(0.0, std::fabs(x - y) - rounding) / scale;
        if (excess > worst.excess) {
          char text[200];
          std::snprintf(text, sizeof text, "%s %s at %.4g: %.1f typed, %.2f changed", c < names.size() ? names[c].c_str() : "?",
                        quantity[q], a[c].penetration[r], x, y);
          worst = {excess, text};
        }
      }
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  bool ties = false, list = false;
  int count = 200;
  std::uint32_t first_seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ties") ties = true;
    else if (arg == "--list") list = true;
    else if (arg == "--count" && i + 1 < argc) count = std::atoi(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc) first_seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else {
      std::fprintf(stderr, "usage: unit_change_check [--ties] [--count N] [--seed S] [--list]\n");
      return 2;
    }
  }
  int same = 0, close = 0, apart = 0, refused = 0, unprintable = 0;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(k);
    const SystemLimits& limits = k % 2 == 0 ? kSiLimits : kUsLimits;
    const RandomProject typed = ties ? draw_tie_project(seed, limits) : draw_project(seed, limits);
    const std::string cpt = cpt_text(typed.spec.units, typed.cpt);
    try {
      TempFolder folder;
      write_text(folder.file("drawn.kb7d"), typed.spec.text());
      write_text(folder.file("drawn.cpt"), cpt);
      const int other = typed.spec.units == 1 ? 2 : 1;
      const EngineRun as_typed = run_engine(saved_by_the_program(folder.file("drawn.kb7d"), typed.spec.units, "typed"));
      const EngineRun after = run_engine(saved_by_the_program(folder.file("typed.kb7d"), other, "changed"));
      if (as_typed.status != 0 || after.status != 0) {
        ++refused;
        if (list) std::printf("seed %u (%s): refused, status %d / %d\n", seed, limits.units == 2 ? "SI" : "US",
                              as_typed.status, after.status);
        continue;
      }
      const auto typed_curves = capacity_curves(as_typed.plot);
      const auto changed_curves = capacity_curves(after.plot);
      if (typed_curves.empty() || changed_curves.empty()) {
        ++unprintable;
        continue;
      }
      const Difference d = compare(typed.spec, typed_curves, changed_curves);
      if (d.excess <= 1e-4) {
        ++same;
      } else if (d.excess <= 1e-3) {
        ++close;
      } else {
        ++apart;
        if (list) std::printf("seed %u (%s): %.2f%%, %s\n", seed, limits.units == 2 ? "SI" : "US", 100 * d.excess,
                              d.where.c_str());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "seed %u: %s\n", seed, e.what());
      ++refused;
    }
  }
  std::printf("%d projects: %d same, %d within 0.1%%, %d apart, %d refused or failed, %d with values too wide to print\n",
              count, same, close, apart, refused, unprintable);
  return 0;
}
