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
//   korba_benchmark [repetitions]
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

// The smallest and the middle value of a series.
struct Spread {
  double minimum = 0;
  double median = 0;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double median = n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  return {v.front(), median};
}

// A folder in memory, where there is one, so that the file system's own
// latency flatters neither side; else the system's temporary folder.
std::filesystem::path output_parent(bool& in_memory) {
  std::error_code ec;
  in_memory = std::filesystem::is_directory("/dev/shm", ec);
  return in_memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

void print_row(const char* what, const Spread& wall, const Spread& cpu, double scale) {
  std::printf("%-22s %9.3f %9.3f   %9.3f %9.3f\n", what, wall.minimum * scale, wall.median * scale,
              cpu.minimum * scale, cpu.median * scale);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

  bool in_memory = false;
  korba::test::TempFolder folder(output_parent(in_memory));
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

  // Each repetition times one run and then the writing of its bytes, so that
  // a change of load on the machine touches both sides of its ratio alike.
  const std::string report_copy = folder.file("copy.kb7o").string();
  const std::string plot_copy = folder.file("copy.kb7p").string();
  std::vector<double> run_wall, run_cpu, write_wall, write_cpu, ratio_wall, ratio_cpu;
  for (int i = 0; i < repetitions; ++i) {
    const Stopwatch run_clock;
    if (ikorba(3) != 0) {
      std::fprintf(stderr, "the engine refused the project on repetition %d\n", i + 1);
      return 1;
    }
    run_wall.push_back(run_clock.wall_seconds());
    run_cpu.push_back(run_clock.cpu_seconds());

    const Stopwatch write_clock;
    if (!write_file(report_copy, report) || !write_file(plot_copy, plot)) {
      std::fprintf(stderr, "cannot write the output copies\n");
      return 1;
    }
    write_wall.push_back(write_clock.wall_seconds());
    write_cpu.push_back(write_clock.cpu_seconds());
    ratio_wall.push_back(write_wall.back() > 0 ? run_wall.back() / write_wall.back() : 0.0);
    ratio_cpu.push_back(write_cpu.back() > 0 ? run_cpu.back() / write_cpu.back() : 0.0);
  }
  dlclose(library);

  std::printf("largest project: 40 layers, 500 segments, print interval 1, all nine methods,\n");
  std::printf("                 load-settlement and 100 verification t-z depths\n");
  std::printf("output: report %zu bytes, plot data %zu bytes\n", report.size(), plot.size());
  std::printf("output folder: %s (%s)\n", folder.path().c_str(),
              in_memory ? "in memory" : "no /dev/shm here: the system's temporary folder");
  std::printf("repetitions: %d, each one engine run IKORBA(3) then one write of the same bytes\n", repetitions);
  std::printf("%-22s %19s   %19s\n", "", "wall clock", "processor");
  std::printf("%-22s %9s %9s   %9s %9s\n", "", "minimum", "median", "minimum", "median");
  print_row("engine run (ms)", spread(run_wall), spread(run_cpu), 1e3);
  print_row("writing (ms)", spread(write_wall), spread(write_cpu), 1e3);
  print_row("run / write ratio", spread(ratio_wall), spread(ratio_cpu), 1.0);
  std::printf("target: a median ratio of at most 10\n");
  return 0;
}
