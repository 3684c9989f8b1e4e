// Reading the engine's plot-data file (".kb7p") back into the result plots
// and the project's result arrays, and the soil-layer markers of the depth
// plots. The file is a stream of blank-separated numbers: a header (curve
// count N, rows per curve R, unit system U, load-transfer method M), the
// capacity rows of every method's curve, the t-z curves at the pile's
// stations, the load distribution, the load-settlement points and, when the
// project asks for them and lists depths, the t-z curves at the user's depths.
#pragma once

#include <string>

#include "graph_plot.h"
#include "grid_table.h"
#include "program_data.h"
#include "result_plots.h"

namespace korba {

// What the user is told when a plot-data file cannot be read.
inline constexpr const char* kPlotReadFailure = "An error occured in running the main program.";

// Reads the file into the plots (emptied first) and into the project's
// result arrays. Returns True when the file was read to its end. A file
// whose unit system or curve count disagrees with the project holds the
// results of another state of it and is refused. On False the plots keep
// what was read before the fault and `reason` (when given) says what was
// wrong. Every count and index is checked against what the plots and the
// arrays can hold, so a damaged file never reaches outside them.
bool ReadPlotFile(const std::string& fileName, TProgramData& project, TResultPlots& plots,
                  std::string* reason = nullptr);

// Whether the plot-data file beside a project may hold the results of the
// project as it is saved. A run saves the project and then writes the
// plot-data file; a project file changed after that (by an editor, say) no
// longer is the one the file's results come from. The program's own saves
// keep a plot-data file beside a project only when it holds the results of
// the input as saved (result_files.h). False too when either file is
// missing.
bool PlotFileIsCurrent(const std::string& plotFile, const std::string& projectFile);

// Gives a plot-data file known to hold the results of the project as saved
// the project file's time when it is older.
void KeepPlotFileCurrent(const std::string& plotFile, const std::string& projectFile);

// Gives a plot that holds points one marker per soil layer of `layers`:
// named and coded by soil type (" SAND " 7, " CLAY " 1, a silt layer
// "LAYER n" 0) at the layer's bottom depth.
void AddLayersGraphPlot(TGraphPlot& plot, const TGridTable& layers);

}  // namespace korba
