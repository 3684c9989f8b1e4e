#include "engine_run.h"

#include <QCoreApplication>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "dynamic_library.h"
#include "project_file.h"
#include "safe_file_writer.h"

namespace korba {

namespace {

namespace fs = std::filesystem;

// The library exports one entry under two names.
constexpr const char* kEntryNames[] = {"IKORBA", "_IKORBA"};
using TEngineEntry = std::int32_t (*)(std::int32_t);
// The value that asks the engine for one analysis.
constexpr std::int32_t kRunAnalysis = 3;

// Makes a folder current for its lifetime and restores the previous one.
class TCurrentFolderScope {
 public:
  explicit TCurrentFolderScope(const fs::path& folder) {
    std::error_code ec;
    Previous = fs::current_path(ec);
    fs::current_path(folder, ec);
    Entered = !ec;
  }
  ~TCurrentFolderScope() {
    std::error_code ec;
    if (!Previous.empty()) fs::current_path(Previous, ec);
  }
  TCurrentFolderScope(const TCurrentFolderScope&) = delete;
  TCurrentFolderScope& operator=(const TCurrentFolderScope&) = delete;

  bool Entered = false;

 private:
  fs::path Previous;
};

// The "C" numeric locale for its lifetime, the user's again afterwards.
class TNumericLocaleScope {
 public:
  TNumericLocaleScope() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    Previous = current ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
  }
  ~TNumericLocaleScope() { std::setlocale(LC_NUMERIC, Previous.c_str()); }
  TNumericLocaleScope(const TNumericLocaleScope&) = delete;
  TNumericLocaleScope& operator=(const TNumericLocaleScope&) = delete;

 private:
  std::string Previous;
};

// A private folder under the system's temporary folder, removed with its
// contents when the scope ends.
class TRunFolder {
 public:
  TRunFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "korba-run-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) Path = pattern;
  }
  ~TRunFolder() {
    std::error_code ec;
    if (!Path.empty()) fs::remove_all(Path, ec);
  }
  TRunFolder(const TRunFolder&) = delete;
  TRunFolder& operator=(const TRunFolder&) = delete;

  fs::path Path;
};

// Why a path cannot go into "names.dat"; empty when it can.
std::string PathProblem(const std::string& path) {
  if (path.find_first_of("\r\n") != std::string::npos)
    return "The path " + path + " holds a line break, which the analysis cannot read.";
  if (static_cast<int>(path.size()) > kEngineMaxPath)
    return "The path " + path + " is longer than the " + std::to_string(kEngineMaxPath) +
           " characters the analysis reads.\rPlease save the project in a folder with a shorter path.";
  return {};
}

// The file a path names with its links followed, also where the last link
// points at a file that does not exist yet (which opening the path creates).
std::string LinkedFile(std::string path) {
  std::error_code ec;
  for (int hop = 0; hop < 40 && fs::is_symlink(path, ec); ++hop) {
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) break;
    path = (to.is_absolute() ? to : fs::path(path).parent_path() / to).string();
  }
  return path;
}

// Why the engine could not write one of its output files; empty when it
// can. The engine refuses an output that is not a regular file or that is
// one of its input files, and one it cannot create; with no report to hold
// the reason it could tell it only on standard error, which the user does
// not see. The check opens the file as the engine will, without changing
// it: an existing file is opened without being cut, a new one is made where
// the engine would make it (through a link too) and removed again.
std::string OutputProblem(const std::string& report, const std::vector<std::string>& inputs) {
  const auto problem = [&](const std::string& why) { return "Cannot write the file " + report + "\r" + why; };
  struct stat status {};
  const bool existed = ::stat(report.c_str(), &status) == 0;
  if (existed && !S_ISREG(status.st_mode)) return problem("It is not a regular file.");
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (existed && fs::equivalent(report, input, ec)) return problem("It is the same file as " + input + ".");
  }
  const std::string made = existed ? report : LinkedFile(report);
  const int fd = existed ? ::open(report.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC)
                         : ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return problem(std::system_category().message(errno));
  ::close(fd);
  if (!existed) ::unlink(made.c_str());
  return {};
}

// Why the engine refused a run: the last paragraph of its report. The
// engine writes every refusal at the end of the report after two empty
// lines, on one line or, for the soil-depth and segment-count refusals, on
// two or three (the engine's own line width). Only the end of the file is
// read; the lines, without their indent, make one text. Where no empty line
// sets a paragraph off in that end (a report cut short), the last line is
// all that can be told.
std::string RefusalReason(const std::string& report) {
  constexpr std::streamoff kTail = 4096;
  std::ifstream in(report, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  const std::streamoff from = size > kTail ? size - kTail : 0;
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return {};
  constexpr const char* kBlanks = " \t\r\n";
  std::vector<std::string> lines;  // from the last one up
  std::size_t end = tail.size();
  bool setOff = false;
  while (end > 0) {
    const std::size_t lineStart = tail.rfind('\n', end - 1);
    const std::size_t start = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::string line = tail.substr(start, end - start);
    end = lineStart == std::string::npos ? 0 : lineStart;
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
      if (lines.empty()) continue;  // the empty lines after the report's end
      setOff = true;
      break;
    }
    // The first line of the tail may be the cut-off end of a longer one.
    if (lineStart == std::string::npos && from > 0) break;
    lines.push_back(line.substr(first, line.find_last_not_of(kBlanks) + 1 - first));
  }
  if (lines.empty()) return {};
  if (!setOff) lines.resize(1);
  std::string reason;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) reason += (reason.empty() ? "" : " ") + *line;
  return reason;
}

bool WriteNamesDat(const fs::path& file, const std::string& text, std::string& reason) {
  QString error;
  if (WriteFileSafely(QString::fromStdString(file.string()), QByteArray::fromStdString(text), &error)) return true;
  reason = error.toStdString();
  return false;
}

TEngineEntry LookUpEntry(const TDynamicLibrary& library) {
  for (const char* name : kEntryNames) {
    try {
      return reinterpret_cast<TEngineEntry>(library.GetProc(name));
    } catch (const EProcNotFoundError&) {
    }
  }
  throw EProcNotFoundError(kEntryNames[0]);
}

}  // namespace

std::string DefaultEngineLibraryPath() {
  return (fs::path(QCoreApplication::applicationDirPath().toStdString()) / kEngineLibraryFileName).string();
}

std::string NamesDatText(const TProgramData& project) {
  const std::string file = AbsolutePath(project.FileName);
  const std::string eol = "\r\n";
  return std::string(kEngineVersion) + eol + file + eol + ChangeFileExt(file, ".kb7o") + eol +
         ChangeFileExt(file, ".kb7p") + eol + ChangeFileExt(file, ".cpt") + eol;
}

TEngineRun RunEngine(const TProgramData& project, const std::string& libraryPath) {
  TEngineRun run;
  const std::string file = AbsolutePath(project.FileName);
  run.ReportFile = ChangeFileExt(file, ".kb7o");
  run.PlotFile = ChangeFileExt(file, ".kb7p");
  const std::string cpt = ChangeFileExt(file, ".cpt");

  for (const std::string& path : {file, run.ReportFile, run.PlotFile, cpt}) {
    run.Reason = PathProblem(path);
    if (!run.Reason.empty()) return run;
  }
  // The engine would write its report or plot data over the project itself.
  if (run.ReportFile == file || run.PlotFile == file) {
    run.Reason = "The project file " + file +
                 " has the extension of the analysis's own output and would be overwritten by it.\r"
                 "Please save the project as a .kb7d file.";
    return run;
  }
  run.Reason = OutputProblem(run.ReportFile, {file, cpt});
  if (!run.Reason.empty()) {
    run.Outcome = TEngineRun::TOutcome::ReportFailed;
    return run;
  }
  run.Reason = OutputProblem(run.PlotFile, {file, cpt, run.ReportFile});
  if (!run.Reason.empty()) {
    run.Outcome = TEngineRun::TOutcome::PlotFileFailed;
    return run;
  }
  TRunFolder folder;
  if (folder.Path.empty()) {
    run.Reason = "Cannot create a temporary folder for the run.";
    return run;
  }
  run.RunFolder = folder.Path.string();
  if (!WriteNamesDat(folder.Path / "names.dat", NamesDatText(project), run.Reason)) return run;

  TDynamicLibrary library;
  TEngineEntry entry = nullptr;
  try {
    library.SetLibraryName(libraryPath);
    library.Load();
    entry = LookUpEntry(library);
  } catch (const EDLLError& e) {
    run.Outcome = TEngineRun::TOutcome::LibraryFailed;
    run.Reason = e.SystemReason().empty() ? e.what() : std::string(e.what()) + "\r" + e.SystemReason();
    return run;
  }

  {
    TCurrentFolderScope here(folder.Path);
    if (!here.Entered) {
      run.Reason = "Cannot enter the run folder " + run.RunFolder;
      return run;
    }
    TNumericLocaleScope numbers;
    run.Status = entry(kRunAnalysis);
  }
  run.Outcome = TEngineRun::TOutcome::Ran;
  library.Unload();
  if (run.Status != 0) run.Reason = RefusalReason(run.ReportFile);
  return run;
}

}  // namespace korba
