// Which curves a plot window lists: the legend rows and the curves' active
// flags, as the window sets them when it opens and after the user chooses.
#pragma once

#include <string>
#include <vector>

#include "graph_plot.h"
#include "plot_axes.h"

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

// The corners of the plot frame a new legend may take, in the order they
// are preferred when they cover equally few points: bottom-right first.
enum class TLegendCorner { BottomRight, TopRight, BottomLeft, TopLeft };

// The top-left pixel of a box of the given size in a corner of the frame:
// on the right its right edge is the frame's right edge (as on the bottom),
// on the left and top it starts just inside the frame's line.
TPixel LegendCornerOrigin(TLegendCorner corner, const TPixelRect& frame, int boxWidth, int boxHeight);

// How many points of the drawn curves (active and visible) a box hides:
// points inside it or within `markerRadius` pixels of it, whose markers it
// would cover at least in part.
int PointsUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius);

// The corner where a new legend hides the fewest curve points. The deepest
// points of a depth plot (the capacity at the pile tip) lie in the
// bottom-right corner the legend otherwise takes; the engineer reads them
// first. Equal counts go to the earlier corner of TLegendCorner.
TLegendCorner LeastCoveredCorner(const TGraphPlot& plot, const TPlotRange& view, const TPixelRect& frame,
                                 int boxWidth, int boxHeight, int markerRadius);

}  // namespace korba
