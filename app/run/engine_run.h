// One call of the analysis engine on a saved project. The engine reads the
// run-control file "names.dat" from the current folder: the version line
// and the paths of the project file, the report (".kb7o"), the plot-data
// file (".kb7p") and the CPT table file (".cpt"). The file is written with
// absolute paths into a private temporary run folder, which is the current
// folder only for the call; the engine library is loaded from its file for
// the call and unloaded after it, so every run starts the engine from fresh
// data. Numbers cross in files with "." as decimal separator: the numeric
// locale is "C" during the call. The engine tells why it refused a run at
// the end of its report, so a report it could not write stops the run before
// the call, with the reason for the user; so does a plot-data file it could
// not write, which the user would otherwise learn of only as a refused run.
#pragma once

#include <string>

#include "program_data.h"

namespace korba {

// The engine library's file name; the program looks for it in its own folder.
inline constexpr const char* kEngineLibraryFileName = "KORBA2015_DLL.so";
// The version line of "names.dat".
inline constexpr const char* kEngineVersion = "2015.7.3";
// The engine takes at most this many characters of a path.
inline constexpr int kEngineMaxPath = 255;

// The engine library beside the running program.
std::string DefaultEngineLibraryPath();

// The five lines of "names.dat" for the project, CR LF line ends.
std::string NamesDatText(const TProgramData& project);

struct TEngineRun {
  enum class TOutcome {
    Ran,            // the engine was called; Status holds its answer
    NamesFailed,    // "names.dat" could not be written: no call
    ReportFailed,   // the report could not be written: no call
    PlotFileFailed, // the plot-data file could not be written: no call
    LibraryFailed,  // the library or its entry could not be loaded: no call
  };
  TOutcome Outcome = TOutcome::NamesFailed;
  int Status = -1;           // 0 the analysis ran, 1 the engine refused the input
  std::string Reason;        // why a run did not take place, for the user; for a
                             // refused input the reason that ends the report
  std::string RunFolder;     // the temporary folder of the call (removed again)
  std::string ReportFile;    // the report the engine writes
  std::string PlotFile;      // the plot-data file the engine writes
};

// Runs the engine library at libraryPath on the project as saved.
TEngineRun RunEngine(const TProgramData& project, const std::string& libraryPath);

}  // namespace korba
