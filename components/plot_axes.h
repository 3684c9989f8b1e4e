// The geometry of a plot picture that needs no window: the data range of the
// curves rounded outwards to a nice step, the tick steps and tick labels,
// the mapping between world values and pixels, and the zoom rules. The
// screen, the printed page and the bitmap all go through these.
#pragma once

#include <string>

#include "graph_plot.h"

namespace korba {

// A range of world values in x and y: what the plot frame shows.
struct TPlotRange {
  long double XMin = 0;
  long double XMax = 0;
  long double YMin = 0;
  long double YMax = 0;
  bool operator==(const TPlotRange&) const = default;
};

// A rectangle of device pixels. The frame is drawn on all four edges, so
// Right and Bottom are pixels of the rectangle.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
  bool operator==(const TPixelRect&) const = default;
};

struct TPixel {
  int X = 0;
  int Y = 0;
  bool operator==(const TPixel&) const = default;
};

// The step that rounds a range of r: the power of ten below r, or a tenth of
// it when r lies in the lower part of its decade (its mantissa below 3).
// So 250 gets 10 and 500 gets 100. Zero for a range that is not a positive
// finite number.
long double NiceStep(long double r);

// The range of every point of every curve (active, visible or not) together
// with the origin, each bound moved outwards to a multiple of its axis's
// NiceStep; a flat axis is first widened by 0.01 each way. Points that are
// not finite numbers are left out (they cannot be drawn). False when the
// values are too large for a range to be formed; `range` is then untouched.
bool ComputeRange(const TGraphPlot& plot, TPlotRange& range);

// The major tick step for a span shown with `count` major ticks: 1, 2, 5 or
// 10 times a power of ten, from the span per tick.
long double MajorTickStep(long double span, int count);

// Minor tick steps and the tick index ranges of both axes: tick k of an axis
// lies at k times its step, every fifth tick is a major one with a label and
// a grid line. Index ranges always contain 0.
struct TTicks {
  TFloatPoint Step;
  int FirstX = 0;
  int LastX = 0;
  int FirstY = 0;
  int LastY = 0;
};

// About one major tick per six scaled font heights of the plot frame. False
// when the frame is too small for one major tick on either axis (the plot is
// then drawn without ticks, labels and grid).
bool ComputeTicks(const TPlotRange& view, const TPixelRect& plotRect, int fontHeight, TTicks& ticks);

// The tick indices of one axis whose ticks lie within [lo, hi], for drawing:
// first > last when there is none.
void VisibleTickIndices(long double step, int first, int last, long double lo, long double hi, int& visibleFirst,
                        int& visibleLast);

// World values to pixels of the plot frame and back. With XOnTop the y value
// grows downwards (depth plots), else upwards.
class TPlotMapping {
 public:
  TPlotMapping(const TPlotRange& view, const TPixelRect& rect, bool xOnTop);

  // Rounded to the nearest pixel, halves to even; values far outside the
  // view are held at a distance the painter can still clip.
  TPixel ValueToScreen(long double x, long double y) const;
  TPixel PointToScreen(const TFloatPoint& p) const { return ValueToScreen(p.X, p.Y); }
  int XToScreen(long double x) const;
  int YToScreen(long double y) const;

  // The world point of a pixel; (0, 0) for a pixel left or right of the frame.
  TFloatPoint ScreenToPoint(TPixel pixel) const;

 private:
  TPlotRange view_;
  TPixelRect rect_;
  bool xOnTop_;
};

// Each zoom shows at least this fraction of the full range in either
// direction.
inline constexpr int kMaxZoom = 20;

// One step out around a clicked point: the view doubles in each direction,
// at most to the full range, and stays inside the full range.
TPlotRange ZoomOut(const TPlotRange& view, const TPlotRange& full, const TFloatPoint& centre);

// The view of a dragged band with corners a and b (world points inside the
// full range). A band narrower than a twentieth of the full range is
// widened about its centre to that twentieth and, where it then sticks out,
// shifted back inside the full range.
TPlotRange ZoomToBand(const TPlotRange& full, const TFloatPoint& a, const TFloatPoint& b);

// A value in the general format with `precision` significant digits and at
// least two exponent digits in scientific notation (1.5E06): the tick labels
// use 4 digits, the coordinate readout 5.
std::string FormatPlotNumber(long double value, int precision);

}  // namespace korba
