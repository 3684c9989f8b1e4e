/*
 * Chooses the legend's rows, font size and corner so that it hides as little of the curves as
 * possible. ActivateCurves sets the Active flags that the row builder and the cover measurements
 * read, so it has to run before them. LeastCoveredCorner places the box in each corner, maps the
 * curves to pixels and compares the scores from CurvesUnderBox, which adds line length and marker
 * hits. The box size must be known by then, so the font is fitted first.
 */
#include "plot_legend.h"

#include <algorithm>
#include <cmath>

namespace korba {

// Writes the flag for every curve, so a repeated call also reactivates curves once LimitActive is
// off.
void ActivateCurves(TGraphPlot& plot) {
  for (int i = 0; i < plot.LineCount(); ++i)
    plot.GetLine(i).Active = !plot.LimitActive || i < kMaxActiveCurves;
}

std::vector<TLegendRow> BuildLegendRows(const TGraphPlot& plot, bool applyCaptionHook) {
  std::vector<TLegendRow> rows;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.GetLine(i);
    // Skipped curves make row numbers and curve indices differ, so each row stores its index: with
    // curve 1 inactive, the rows hold 0 and 2. Visible is not tested, so a hidden active curve
    // keeps its row.
    if (!line.Active) continue;
    std::string text = line.GetLegendText();
    if (applyCaptionHook && plot.onGetCaption) plot.onGetCaption(i, text);
    rows.push_back({std::move(text), i});
  }
  return rows;
}

bool LegendFitsFrame(int boxWidth, int boxHeight, const TPixelRect& frame) {
  // The box must lie strictly between the frame lines: a frame from 10 to 110 has 99 free pixels,
  // 11 to 109.
  return boxWidth <= frame.Width() - 1 && boxHeight <= frame.Height() - 1;
}

int FittedLegendFont(int wanted, int pixelsPerInch, const TPixelRect& frame,
                     const std::function<TBoxSize(int)>& boxAt) {
  // The min keeps a wanted size below the readable one from being raised, and ensures that size is
  // tried. If nothing fits, this smallest size is returned all the same, so the caller can get a
  // box larger than the frame.
  const int smallest = std::min(wanted, SmallestReadableFont(pixelsPerInch));
  return LargestFittingFont(wanted, smallest, [&](int pixels) {
           const TBoxSize box = boxAt(pixels);
           return LegendFitsFrame(box.Width, box.Height, frame);
         }).value_or(smallest);
}

TPixel LegendCornerOrigin(TLegendCorner corner, const TPixelRect& frame, int boxWidth, int boxHeight) {
  const bool right = corner == TLegendCorner::BottomRight || corner == TLegendCorner::TopRight;
  const bool bottom = corner == TLegendCorner::BottomRight || corner == TLegendCorner::BottomLeft;
  return {right ? frame.Right - boxWidth : frame.Left + 1, bottom ? frame.Bottom - boxHeight : frame.Top + 1};
}

int PointsUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius) {
  // Widened by the radius so that a marker centred just outside the box still counts when it
  // reaches in.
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

double SegmentLengthInBox(TPixel a, TPixel b, const TPixelRect& box) {
  // The line is a + t (b - a) for t in [0, 1]; each edge of the box cuts
  // the range of t that stays on its inner side.
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  double t0 = 0;
  double t1 = 1;
  // With a = (0, 5), b = (20, 5) and a box from 5 to 15 in x, the left edge raises t0 to 0.25 and
  // the right edge lowers t1 to 0.75, giving 0.5 * 20 = 10. A line parallel to an edge has no t to
  // cut, so only its side decides.
  const auto cut = [&](double towards, double room) {  // keeps t with t * towards <= room
    if (towards == 0) return room >= 0;
    const double t = room / towards;
    if (towards > 0)
      t1 = std::min(t1, t);
    else
      t0 = std::max(t0, t);
    return t0 <= t1;
  };
  if (!(cut(-dx, a.X - box.Left) && cut(dx, box.Right - a.X) && cut(-dy, a.Y - box.Top) &&
        cut(dy, box.Bottom - a.Y)))
    return 0;
  return (t1 - t0) * std::hypot(dx, dy);
}

double CurvesUnderBox(const TGraphPlot& plot, const TPlotMapping& map, const TPixelRect& box, int markerRadius) {
  double length = 0;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.GetLine(i);
    if (!line.Active || !line.Visible) continue;
    // Reset for each curve, so no segment links the end of one curve to the start of the next.
    bool joined = false;  // the previous point was drawn
    TPixel previous;
    for (const TFloatPoint& p : line.Points) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {  // a gap in the curve
        joined = false;
        continue;
      }
      const TPixel px = map.PointToScreen(p);
      if (joined) length += SegmentLengthInBox(previous, px, box);
      previous = px;
      joined = true;
    }
  }
  // Each marker weighs as much as a line across its width, 7 pixels for radius 3, so a curve of
  // isolated points counts too.
  return length + double(2 * markerRadius + 1) * PointsUnderBox(plot, map, box, markerRadius);
}

TLegendCorner LeastCoveredCorner(const TGraphPlot& plot, const TPlotRange& view, const TPixelRect& frame,
                                 int boxWidth, int boxHeight, int markerRadius) {
  const TPlotMapping map(view, frame, plot.XOnTop);
  TLegendCorner best = TLegendCorner::BottomRight;
  double least = -1;
  for (TLegendCorner corner :
       {TLegendCorner::BottomRight, TLegendCorner::TopRight, TLegendCorner::BottomLeft, TLegendCorner::TopLeft}) {
    const TPixel at = LegendCornerOrigin(corner, frame, boxWidth, boxHeight);
    // The box covers the pixels from its origin to one short of its size.
    const TPixelRect box{at.X, at.Y, at.X + boxWidth - 1, at.Y + boxHeight - 1};
    const double cover = CurvesUnderBox(plot, map, box, markerRadius);
    // The negative start value marks that no corner has been scored yet. The strict comparison
    // leaves ties with the earlier corner, so an empty plot gets BottomRight.
    if (least < 0 || cover < least) {
      best = corner;
      least = cover;
    }
  }
  return best;
}

}  // namespace korba
