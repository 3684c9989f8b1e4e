#include "result_files.h"

#include <QByteArray>
#include <QString>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "plot_file_reader.h"
#include "project_file.h"
#include "safe_file_writer.h"
#include "word_reader.h"

namespace korba {

namespace {

namespace fs = std::filesystem;

// The bytes of a file, read as the project's readers read one (a regular
// file of at most 8 MiB); nothing for a file that is missing or cannot be
// read so.
std::optional<std::string> ReadBytes(const std::string& fileName) {
  try {
    return ReadWholeFile(fileName);
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

// The CPT table's words as the engine's free-format reader takes them
// (blanks, tabs, line ends and commas part them), each number read by the
// engine's rules (a leading "+" and a Fortran "D" exponent allowed) and put
// in the shortest text of that double; a word that is no number stays.
std::vector<std::string> CptWordsAsRead(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  const auto take = [&] {
    if (word.empty()) return;
    std::string t = word.front() == '+' ? word.substr(1) : word;
    for (char& c : t)
      if (c == 'd' || c == 'D') c = 'e';
    double value = 0;
    const auto read = std::from_chars(t.data(), t.data() + t.size(), value);
    if (!t.empty() && read.ec == std::errc() && read.ptr == t.data() + t.size() && std::isfinite(value)) {
      char shortest[64];
      const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
      word.assign(shortest, written.ptr);
    }
    words.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',')
      take();
    else
      word += c;
  }
  take();
  return words;
}

std::string PlotFileOf(const std::string& projectFile) { return ChangeFileExt(projectFile, ".kb7p"); }

// A plot-data file name that is the project file or its CPT table under
// another name (a project saved with the extension ".kb7p", a link) is
// never written or removed.
bool IsAnInputFile(const std::string& plotFile, const std::string& projectFile) {
  if (plotFile == projectFile) return true;
  for (const std::string& input : {projectFile, ChangeFileExt(projectFile, ".cpt")}) {
    std::error_code ec;
    if (fs::equivalent(plotFile, input, ec)) return true;
  }
  return false;
}

// Puts the results' text into the plot-data file, unless it holds it
// already, and gives it at least the project file's time.
bool WritePlotData(const std::string& plotFile, const std::string& projectFile, const std::string& plotData) {
  if (ReadBytes(plotFile) != plotData &&
      !WriteFileSafely(QString::fromStdString(plotFile), QByteArray::fromStdString(plotData), nullptr))
    return false;
  KeepPlotFileCurrent(plotFile, projectFile);
  return PlotFileIsCurrent(plotFile, projectFile);
}

// Takes away the results of other input: the plot-data file is removed, or
// when it cannot be, dated a day before the project file so that it does
// not pass as the project's results.
void SetAsidePlotData(const std::string& plotFile, const std::string& projectFile) {
  std::error_code ec;
  if (!fs::is_regular_file(plotFile, ec)) return;
  if (fs::remove(plotFile, ec) && !ec) return;
  const fs::file_time_type saved = fs::last_write_time(projectFile, ec);
  if (!ec) fs::last_write_time(plotFile, saved - std::chrono::hours(24), ec);
}

}  // namespace

std::optional<TRunInput> ReadRunInput(const std::string& projectFile) {
  std::optional<std::string> project = ReadBytes(projectFile);
  if (!project) return std::nullopt;
  const std::optional<std::string> cpt = ReadBytes(ChangeFileExt(projectFile, ".cpt"));
  return TRunInput{std::move(*project), cpt ? std::optional(CptWordsAsRead(*cpt)) : std::nullopt};
}

std::optional<TResultSource> ReadResultSource(const std::string& projectFile) {
  std::optional<TRunInput> input = ReadRunInput(projectFile);
  std::optional<std::string> plotData = ReadBytes(PlotFileOf(projectFile));
  if (!input || !plotData) return std::nullopt;
  return TResultSource{std::move(*input), std::move(*plotData)};
}

bool KeepResultsBeside(const std::string& projectFile, const TResultSource* source) {
  const std::string plotFile = PlotFileOf(projectFile);
  if (IsAnInputFile(plotFile, projectFile)) return false;
  if (source && ReadRunInput(projectFile) == source->Input && WritePlotData(plotFile, projectFile, source->PlotData))
    return true;
  SetAsidePlotData(plotFile, projectFile);
  return false;
}

}  // namespace korba
