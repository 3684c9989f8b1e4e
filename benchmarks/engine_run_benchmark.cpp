// How long one analysis of the largest project the engine accepts takes,
// beside the time it takes merely to write the report and plot-data bytes
// that analysis produces. Both are measured in the same process, so their
// ratio says how much of a run is computation rather than output.
//
// The project: 40 layers (sand, clay and silt in turn) over a 500 ft profile
// cut into 500 one-foot segments, a 496 ft embedded open pipe, every row
// printed, all nine capacity methods selected, a full CPT table of 1000
// points and verification t-z curves.
//
//   korba_benchmark [runs]
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine_harness.h"

namespace {

using korba::test::LayerSpec;
using korba::test::ProjectSpec;
using korba::test::SoilValues;
using Clock = std::chrono::steady_clock;

ProjectSpec largest_project() {
  ProjectSpec p;
  p.print_interval = 1;
  p.outside_diameter = 24;
  p.inside_diameter = 22;
  p.total_length = 500 - 2 * 24 / 12.0;  // the deepest pile the profile allows
  p.segment_length = 1;
  p.tz_method = 4;
  for (int f = 1; f <= 9; ++f) p.select(f);
  for (int d = 50; d <= 450; d += 50) p.tz_depths.push_back(d);
  for (int i = 1; i <= 40; ++i) {
    SoilValues v;
    v.unit_weight = 55 + i % 7;
    v.friction_angle = 28 + i % 9;
    v.blow_count = 10 + i;
    v.k0 = 0.8;
    v.nq = 20;
    v.qc = 0;  // from the CPT table
    v.su = 800 + 50 * i;
    v.su_remolded = 400 + 25 * i;
    v.pi = 20;
    v.yield_stress_ratio = 2;
    v.user_friction = 500 + 20 * i;
    v.user_bearing = 40000;
    const int type = i % 3 == 1 ? korba::test::kSandLayer : i % 3 == 2 ? korba::test::kClayLayer
                                                                          : korba::test::kSiltLayer;
    LayerSpec layer = korba::test::uniform_layer(type, 12.5 * i, v);
    p.layers.push_back(layer);
  }
  return p;
}

std::string largest_cpt() {
  std::vector<std::pair<double, double>> points;
  for (int i = 1; i <= 1000; ++i) points.emplace_back(0.5 * i, 100 + 0.2 * i);  // ksf
  return korba::test::cpt_text(1, points);
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  korba::test::TempFolder folder;
  folder.write("names.dat", korba::test::standard_names(folder.path()));
  folder.write("project.kb7d", largest_project().text());
  folder.write("project.cpt", largest_cpt());
  korba::test::CurrentFolder here(folder.path());

  void* library = dlopen(KORBA_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "cannot load the engine library: %s\n", dlerror());
    return 1;
  }
  using Entry = std::int32_t (*)(std::int32_t);
  auto ikorba = reinterpret_cast<Entry>(dlsym(library, "IKORBA"));
  if (!ikorba) {
    std::fprintf(stderr, "the engine library has no IKORBA\n");
    return 1;
  }

  // One run first: it checks the project is accepted and gives the output bytes.
  const int status = ikorba(3);
  const std::string report = korba::test::read_text(folder.file("project.kb7o"));
  const std::string plot = korba::test::read_text(folder.file("project.kb7p"));
  if (status != 0) {
    std::fprintf(stderr, "the engine refused the project (status %d):\n%s\n", status, report.c_str());
    return 1;
  }

  Clock::time_point start = Clock::now();
  for (int i = 0; i < runs; ++i) ikorba(3);
  const double run_time = seconds_since(start) / runs;

  const std::string report_copy = folder.file("copy.kb7o").string();
  const std::string plot_copy = folder.file("copy.kb7p").string();
  start = Clock::now();
  for (int i = 0; i < runs; ++i) {
    if (!write_file(report_copy, report) || !write_file(plot_copy, plot)) {
      std::fprintf(stderr, "cannot write the output copies\n");
      return 1;
    }
  }
  const double write_time = seconds_since(start) / runs;
  dlclose(library);

  std::printf("largest project: 40 layers, 500 segments, print interval 1, all nine methods\n");
  std::printf("output: report %zu bytes, plot data %zu bytes\n", report.size(), plot.size());
  std::printf("runs timed                  : %d\n", runs);
  std::printf("engine run IKORBA(3)        : %10.3f ms per run\n", run_time * 1e3);
  std::printf("writing the same output     : %10.3f ms per run\n", write_time * 1e3);
  std::printf("run / write ratio           : %10.1f (target: at most 10)\n",
              write_time > 0 ? run_time / write_time : 0.0);
  return 0;
}
