// Which curves a plot window lists: the legend rows and the curves' active
// flags, as the window sets them when it opens and after the user chooses.
#pragma once

#include <string>
#include <vector>

#include "graph_plot.h"

namespace korba {

// A new window lists at most this many curves when the plot limits them.
inline constexpr int kMaxActiveCurves = 20;

// Every curve becomes active; with LimitActive only the first 20.
void ActivateCurves(TGraphPlot& plot);

// One row per active curve, in curve order: the curve's legend text, passed
// through the plot's onGetCaption when asked and the plot has one, and the
// curve's index in Lines. Row r draws in curve colour r.
struct TLegendRow {
  std::string Text;
  int Curve = 0;
};
std::vector<TLegendRow> BuildLegendRows(const TGraphPlot& plot, bool applyCaptionHook);

}  // namespace korba
