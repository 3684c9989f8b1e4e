// Which curves a plot window lists: the legend rows and the curves' active
// flags, as the window sets them when it opens and after the user chooses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph_plot.h"
#include "plot_axes.h"
#include "plot_layout.h"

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

// The font, in pixels, a legend takes on a target: the largest from
// `wanted` down to the smallest readable font at which its box, measured by
// `boxAt` for a font, fits inside the plot frame (LegendFitsFrame); the
// smallest when none does, `wanted` when that is smaller still. A large
// font on a small target (a bitmap of 6 by 4 inches at three times the
// font) would otherwise make a box taller than the frame, whose rows the
// picture cuts off.
struct TBoxSize {
  int Width = 0;
  int Height = 0;
};
int FittedLegendFont(int wanted, int pixelsPerInch, const TPixelRect& frame,
                     const std::function<TBoxSize(int)>& boxAt);

// A box of the given size fits inside the frame's lines, as a corner of the
// frame takes it (LegendCornerOrigin).
bool LegendFitsFrame(int boxWidth, int boxHeight, const TPixelRect& frame);

// The corners of the plot frame a new legend may take, in the order they
// are preferred when they cover equally little: bottom-right first.
enum class TLegendCorner { BottomRight, TopRight, BottomLeft, TopLeft };

// The top-left pixel of a box of the given size in a corner of the frame:
// on the right its right edge is the frame's right edge (as on the bottom),
// on the left and top it starts just inside the frame's line.
TPixel LegendCornerOrigin(TLegendCorner corner, const TPixelRect& frame, int boxWidth, int boxHeight);

// How many points of the drawn curves (active and visible) a box hides:
// points inside it or within `markerRadius` pixels of it, whose markers it
// would cover at least in part.
int PointsUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius);

// The length in pixels of the straight line from a to b that runs inside
// `box` (its edges included); 0 when the line misses the box.
double SegmentLengthInBox(TPixel a, TPixel b, const TPixelRect& box);

// How much of the drawn curves (active and visible) a box hides, in pixels:
// the length of the lines between consecutive points that runs under it,
// and a marker's width for every point it hides (PointsUnderBox). A curve
// breaks at a point that is not a number, as it is drawn.
double CurvesUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius);

// The corner where a new legend hides the least of the curves, lines and
// points alike. The deepest points of a depth plot (the capacity at the
// pile tip) lie in the bottom-right corner the legend otherwise takes; the
// engineer reads them first. Equal cover goes to the earlier corner of
// TLegendCorner.
TLegendCorner LeastCoveredCorner(const TGraphPlot& plot, const TPlotRange& view, const TPixelRect& frame,
                                 int boxWidth, int boxHeight, int markerRadius);

}  // namespace korba
