// How long one analysis of the largest project the engine accepts takes,
// beside the time it takes merely to write the report and plot-data bytes
// that analysis produces. Both are measured in the same process, so their
// ratio says how much of a run is computation rather than output. The
// program's example project is timed too.
//
// The largest project: 40 layers (sand, clay and silt in turn) over a 500 ft
// profile cut into 500 one-foot segments, a 496 ft embedded open pipe, every
// row printed, all nine capacity methods selected, a full CPT table of 1000
// points, the load-distribution and load-settlement curves of the API method
// and the largest set of verification t-z curves (100 depths, every 5 ft).
//
// With --against, another build of the engine library (an older one, say)
// runs the same projects in the same repetitions, one library right after
// the other, so that a change of load on the machine touches both alike.
//
//   korba_benchmark [repetitions] [--against path/to/KORBA2015_DLL.so]
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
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


using Entry = std::int32_t (*)(std::int32_t);

// One build of the engine library, loaded on its own.
struct Engine {
  std::string path;
  void* library = nullptr;
  Entry ikorba = nullptr;
};

bool load(Engine& engine) {
  engine.library = dlopen(engine.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!engine.library) {
    std::fprintf(stderr, "cannot load the engine library: %s\n", dlerror());
    return false;
  }
  engine.ikorba = reinterpret_cast<Entry>(dlsym(engine.library, "IKORBA"));
  if (!engine.ikorba) std::fprintf(stderr, "%s has no IKORBA\n", engine.path.c_str());
  return engine.ikorba != nullptr;
}

// A project in a folder of its own, beside its run-control file.
struct Project {
  const char* name;
  std::unique_ptr<korba::test::TempFolder> folder;
  std::string report, plot;  // the output of a run
};

Project project_in(const char* name, const std::filesystem::path& parent, const std::string& project,
                   const std::string& cpt) {
  Project p{name, std::make_unique<korba::test::TempFolder>(parent), {}, {}};
  p.folder->write("names.dat", korba::test::standard_names(p.folder->path()));
  p.folder->write("project.kb7d", project);
  p.folder->write("project.cpt", cpt);
  return p;
}

struct Times {
  std::vector<double> wall, cpu;
};

// One run of a project, timed; false when the engine refused it.
bool timed_run(const Engine& engine, const Project& project, Times& times) {
  const korba::test::CurrentFolder here(project.folder->path());
  const Stopwatch clock;
  if (engine.ikorba(3) != 0) return false;
  times.wall.push_back(clock.wall_seconds());
  times.cpu.push_back(clock.cpu_seconds());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 50;
  std::vector<Engine> engines = {{KORBA_ENGINE_LIBRARY}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--against" && i + 1 < argc) {
      engines.push_back({argv[++i]});
    } else if (!arg.empty() && arg[0] != '-') {
      repetitions = std::max(1, std::atoi(arg.c_str()));
    } else {
      std::fprintf(stderr, "usage: korba_benchmark [repetitions] [--against path/to/KORBA2015_DLL.so]\n");
      return 2;
    }
  }
  for (Engine& engine : engines)
    if (!load(engine)) return 1;

  bool in_memory = false;
  const std::filesystem::path parent = output_parent(in_memory);
  const std::filesystem::path examples = std::filesystem::path(KORBA_SOURCE_DIR) / "examples";
  std::vector<Project> projects;
  projects.push_back(project_in("example project", parent,
                                korba::test::read_text(examples / "pipe_pile_layered.kb7d"),
                                korba::test::read_text(examples / "pipe_pile_layered.cpt")));
  projects.push_back(project_in("largest project", parent, largest_project().text(), largest_cpt()));
  Project& largest = projects.back();

  // One run first: it checks every library accepts every project, and the
  // first library's run gives the output bytes.
  for (auto engine = engines.rbegin(); engine != engines.rend(); ++engine) {
    for (Project& project : projects) {
      const korba::test::CurrentFolder here(project.folder->path());
      const int status = engine->ikorba(3);
      project.report = korba::test::read_text(project.folder->file("project.kb7o"));
      project.plot = korba::test::read_text(project.folder->file("project.kb7p"));
      if (status != 0) {
        std::fprintf(stderr, "%s refused the %s (status %d):\n%s\n", engine->path.c_str(), project.name, status,
                     project.report.c_str());
        return 1;
      }
    }
  }

  // Each repetition runs every project on every library, then writes the
  // largest project's bytes once.
  const std::string report_copy = largest.folder->file("copy.kb7o").string();
  const std::string plot_copy = largest.folder->file("copy.kb7p").string();
  std::vector<std::vector<Times>> runs(engines.size(), std::vector<Times>(projects.size()));
  std::vector<double> write_wall, write_cpu, ratio_wall, ratio_cpu;
  for (int i = 0; i < repetitions; ++i) {
    for (std::size_t e = 0; e < engines.size(); ++e) {
      for (std::size_t p = 0; p < projects.size(); ++p) {
        if (!timed_run(engines[e], projects[p], runs[e][p])) {
          std::fprintf(stderr, "%s refused the %s on repetition %d\n", engines[e].path.c_str(), projects[p].name,
                       i + 1);
          return 1;
        }
      }
    }
    const Stopwatch write_clock;
    if (!write_file(report_copy, largest.report) || !write_file(plot_copy, largest.plot)) {
      std::fprintf(stderr, "cannot write the output copies\n");
      return 1;
    }
    write_wall.push_back(write_clock.wall_seconds());
    write_cpu.push_back(write_clock.cpu_seconds());
    const Times& largest_runs = runs.front().back();
    ratio_wall.push_back(write_wall.back() > 0 ? largest_runs.wall.back() / write_wall.back() : 0.0);
    ratio_cpu.push_back(write_cpu.back() > 0 ? largest_runs.cpu.back() / write_cpu.back() : 0.0);
  }
  for (Engine& engine : engines) dlclose(engine.library);

  std::printf("largest project: 40 layers, 500 segments, print interval 1, all nine methods,\n");
  std::printf("                 load-settlement and 100 verification t-z depths\n");
  std::printf("output of the largest project: report %zu bytes, plot data %zu bytes\n", largest.report.size(),
              largest.plot.size());
  std::printf("output folder: %s (%s)\n", parent.c_str(),
              in_memory ? "in memory" : "no /dev/shm here: the system's temporary folder");
  std::printf("repetitions: %d, each one engine run IKORBA(3) of each project on each library,\n", repetitions);
  std::printf("             then one write of the largest project's bytes\n");
  for (std::size_t e = 0; e < engines.size(); ++e) {
    std::printf("\nlibrary: %s\n", engines[e].path.c_str());
    std::printf("%-22s %19s   %19s\n", "", "wall clock", "processor");
    std::printf("%-22s %9s %9s   %9s %9s\n", "", "minimum", "median", "minimum", "median");
    for (std::size_t p = 0; p < projects.size(); ++p) {
      const std::string what = std::string(projects[p].name) + " (ms)";
      print_row(what.c_str(), spread(runs[e][p].wall), spread(runs[e][p].cpu), 1e3);
    }
  }
  std::printf("\n");
  print_row("writing (ms)", spread(write_wall), spread(write_cpu), 1e3);
  print_row("run / write ratio", spread(ratio_wall), spread(ratio_cpu), 1.0);
  std::printf("target: a median ratio of at most 10 (the largest project, first library)\n");
  for (std::size_t e = 1; e < engines.size(); ++e) {
    std::printf("\nfastest run, first library / library %zu:\n", e + 1);
    for (std::size_t p = 0; p < projects.size(); ++p)
      std::printf("  %-18s %6.3f wall clock, %6.3f processor\n", projects[p].name,
                  spread(runs[0][p].wall).minimum / spread(runs[e][p].wall).minimum,
                  spread(runs[0][p].cpu).minimum / spread(runs[e][p].cpu).minimum);
  }
  return 0;
}
