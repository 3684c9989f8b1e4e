// The results of a project on disk: which input they come from, and the
// plot-data file (".kb7p") beside the project file kept true to it through
// every save. A run saves the project file and its CPT table, and the
// engine writes the plot-data file from them; those results belong to that
// input byte for byte, not to whatever is saved under the name later. So
// after each save, Save As included, the plot-data file beside the saved
// name holds the results the program holds when the input as saved is the
// one they come from, and is taken away otherwise: results of other input
// never lie beside a project where they could pass for its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korba {

// The engine's input as it lies on disk: the project file's text, and the
// CPT table beside it (none when there is no such file) as the engine reads
// it, its words with each number in the shortest form of the double the
// engine makes of it. The table is written to the last digit of the
// program's own precision, so a switch of units there and back leaves
// digits in it that the engine never sees; the project file is written to
// fewer digits and comes back as it was.
struct TRunInput {
  std::string Project;
  std::optional<std::vector<std::string>> CptWords;

  bool operator==(const TRunInput&) const = default;
};

// The input beside a project file as it is now; nothing when the project
// file cannot be read.
std::optional<TRunInput> ReadRunInput(const std::string& projectFile);

// Results the program holds: the input they come from and the text of the
// plot-data file they were read from.
struct TResultSource {
  TRunInput Input;
  std::string PlotData;
};

// The source of the results just read from the plot-data file beside a
// project file, taken as they lie; nothing when either cannot be read.
std::optional<TResultSource> ReadResultSource(const std::string& projectFile);

// After the project was saved as projectFile: when source (may be null) is
// the source of the input as saved, the plot-data file beside it is made to
// hold its results (written when it holds anything else) with at least the
// project file's time; otherwise a plot-data file there is removed (given a
// time long before the project file's when it cannot be removed). Returns
// whether the results are beside the project file now.
bool KeepResultsBeside(const std::string& projectFile, const TResultSource* source);

}  // namespace korba
