// How long the desktop program takes from opening the example project to
// having every result plot filled: the main window opens the project, runs
// it (save, input checks, engine call in its run folder, plot-data file read
// into the ten plots, wave-equation file written) and shows the total
// capacity plot. Runs on the offscreen platform with the messages answered,
// settings in a temporary folder.
//
//   korba_open_run_plot_benchmark [runs]
#include <QApplication>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "main_form.h"
#include "message_notifier.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  std::string pattern = (fs::temp_directory_path() / "korba-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path folder = pattern;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((folder / "settings").string()));
  const fs::path examples = fs::path(KORBA_SOURCE_DIR) / "examples";
  korba::TNotifierCapture messages;

  std::vector<double> opens, runsMs, totals;
  for (int i = 0; i < runs; ++i) {
    // A fresh project folder each time, so that no run finds an earlier result.
    const fs::path project = folder / ("run" + std::to_string(i)) / "pipe_pile_layered.kb7d";
    fs::create_directories(project.parent_path());
    fs::copy_file(examples / "pipe_pile_layered.kb7d", project);
    fs::copy_file(examples / "pipe_pile_layered.cpt", project.parent_path() / "pipe_pile_layered.cpt");

    korba::TMainForm form;
    form.SetEngineLibraryPath(KORBA_ENGINE_LIBRARY);
    const Clock::time_point start = Clock::now();
    form.OpenFileName(project.string(), 1);
    const Clock::time_point opened = Clock::now();
    form.CompRunClick();
    form.ShowResultPlot(*form.Plots().pltTotal);
    const Clock::time_point done = Clock::now();
    if (!form.HasPlots()) {
      std::fprintf(stderr, "the run gave no results: %s\n", messages.Last().toStdString().c_str());
      return 1;
    }
    opens.push_back(Milliseconds(opened - start));
    runsMs.push_back(Milliseconds(done - opened));
    totals.push_back(Milliseconds(done - start));
    std::printf("run %2d: open %6.2f ms, run and plots %6.2f ms, total %6.2f ms\n", i + 1, opens.back(),
                runsMs.back(), totals.back());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);

  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("median of %d: open %.2f ms, run and plots %.2f ms, total %.2f ms (target: under 300 ms)\n", runs,
              median(opens), median(runsMs), median(totals));
  return 0;
}
