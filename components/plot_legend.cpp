#include "plot_legend.h"

#include <cmath>

namespace korba {

void ActivateCurves(TGraphPlot& plot) {
  for (int i = 0; i < plot.LineCount(); ++i)
    plot.GetLine(i).Active = !plot.LimitActive || i < kMaxActiveCurves;
}

std::vector<TLegendRow> BuildLegendRows(const TGraphPlot& plot, bool applyCaptionHook) {
  std::vector<TLegendRow> rows;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.GetLine(i);
    if (!line.Active) continue;
    std::string text = line.GetLegendText();
    if (applyCaptionHook && plot.onGetCaption) plot.onGetCaption(i, text);
    rows.push_back({std::move(text), i});
  }
  return rows;
}

TPixel LegendCornerOrigin(TLegendCorner corner, const TPixelRect& frame, int boxWidth, int boxHeight) {
  const bool right = corner == TLegendCorner::BottomRight || corner == TLegendCorner::TopRight;
  const bool bottom = corner == TLegendCorner::BottomRight || corner == TLegendCorner::BottomLeft;
  return {right ? frame.Right - boxWidth : frame.Left + 1, bottom ? frame.Bottom - boxHeight : frame.Top + 1};
}

int PointsUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius) {
  const TPixelRect reach{box.Left - markerRadius, box.Top - markerRadius, box.Right + markerRadius,
                         box.Bottom + markerRadius};
  int count = 0;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.GetLine(i);
    if (!line.Active || !line.Visible) continue;
    for (const TFloatPoint& p : line.Points) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;  // not drawn
      const TPixel px = map.PointToScreen(p);
      count += reach.Contains(px.X, px.Y);
    }
  }
  return count;
}

TLegendCorner LeastCoveredCorner(const TGraphPlot& plot, const TPlotRange& view, const TPixelRect& frame,
                                 int boxWidth, int boxHeight, int markerRadius) {
  const TPlotMapping map(view, frame, plot.XOnTop);
  TLegendCorner best = TLegendCorner::BottomRight;
  int fewest = -1;
  for (TLegendCorner corner :
       {TLegendCorner::BottomRight, TLegendCorner::TopRight, TLegendCorner::BottomLeft, TLegendCorner::TopLeft}) {
    const TPixel at = LegendCornerOrigin(corner, frame, boxWidth, boxHeight);
    // The box covers the pixels from its origin to one short of its size.
    const TPixelRect box{at.X, at.Y, at.X + boxWidth - 1, at.Y + boxHeight - 1};
    const int count = PointsUnderBox(plot, map, box, markerRadius);
    if (fewest < 0 || count < fewest) {
      best = corner;
      fewest = count;
    }
  }
  return best;
}

}  // namespace korba
