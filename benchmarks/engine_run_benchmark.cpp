// How long one analysis of the largest project the engine accepts takes,
// beside the time it takes merely to write the report and plot-data bytes
// that analysis produces. Both are measured in the same process, so their
// ratio says how much of a run is computation rather than output.
//
// The project: 40 layers (sand, clay and silt in turn) over a 500 ft profile
// cut into 500 one-foot segments, a 496 ft embedded open pipe, every row
// printed, all nine capacity methods selected, a full CPT table of 1000
// points, the load-distribution and load-settlement curves of the API method
// and the largest set of verification t-z curves (100 depths, every 5 ft).
//
//   korba_benchmark [runs]
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
  for (int i = 1; i <= 100; ++i) p.tz_depths.push_back(5.0 * i);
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

// Wall-clock and processor time (user and system, so the kernel's share of
// writing a file counts too); the processor time is the steadier of the two
// on a busy machine.
struct Stopwatch {
  Clock::time_point wall = Clock::now();
  std::clock_t cpu = std::clock();
  double wall_seconds() const { return std::chrono::duration<double>(Clock::now() - wall).count(); }
  double cpu_seconds() const { return static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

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

  Stopwatch run_clock;
  for (int i = 0; i < runs; ++i) ikorba(3);
  const double run_wall = run_clock.wall_seconds() / runs;
  const double run_cpu = run_clock.cpu_seconds() / runs;

  const std::string report_copy = folder.file("copy.kb7o").string();
  const std::string plot_copy = folder.file("copy.kb7p").string();
  Stopwatch write_clock;
  for (int i = 0; i < runs; ++i) {
    if (!write_file(report_copy, report) || !write_file(plot_copy, plot)) {
      std::fprintf(stderr, "cannot write the output copies\n");
      return 1;
    }
  }
  const double write_wall = write_clock.wall_seconds() / runs;
  const double write_cpu = write_clock.cpu_seconds() / runs;
  dlclose(library);

  std::printf("largest project: 40 layers, 500 segments, print interval 1, all nine methods,\n");
  std::printf("                 load-settlement and 100 verification t-z depths\n");
  std::printf("output: report %zu bytes, plot data %zu bytes\n", report.size(), plot.size());
  std::printf("runs timed                  : %d\n", runs);
  std::printf("                               wall clock   processor\n");
  std::printf("engine run IKORBA(3)        : %8.3f ms %9.3f ms per run\n", run_wall * 1e3, run_cpu * 1e3);
  std::printf("writing the same output     : %8.3f ms %9.3f ms per run\n", write_wall * 1e3, write_cpu * 1e3);
  std::printf("run / write ratio           : %8.1f %12.1f    (target: at most 10)\n",
              write_wall > 0 ? run_wall / write_wall : 0.0, write_cpu > 0 ? run_cpu / write_cpu : 0.0);
  return 0;
}
