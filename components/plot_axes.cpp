#include "plot_axes.h"

#include <algorithm>
#include <cmath>

#include "expression_evaluator.h"

namespace korba {
namespace {

// Quotients within this relative distance of a whole number count as that
// number: 0.2 / 0.04 is 5, not 4.999..., so no bound or tick is lost or
// added by the last bit of a decimal step.
constexpr long double kWholeTolerance = 1e-9L;

long double SnapToWhole(long double q) {
  const long double r = std::nearbyint(q);
  return std::fabs(q - r) <= kWholeTolerance * std::max(1.0L, std::fabs(q)) ? r : q;
}

// Ceiling for positive values, floor otherwise: a bound moves away from 0.
long double RoundAwayFromZero(long double q) {
  q = SnapToWhole(q);
  return q > 0 ? std::ceil(q) : std::floor(q);
}

// Widens a flat axis, then moves both bounds outwards to multiples of the
// axis's nice step. False when no finite step exists.
bool RoundAxis(long double& lo, long double& hi) {
  if (hi == lo) {
    hi += 0.01L;
    lo -= 0.01L;
  }
  const long double s = NiceStep(hi - lo);
  if (s == 0) return false;
  const long double newLo = s * RoundAwayFromZero(lo / s);
  const long double newHi = s * RoundAwayFromZero(hi / s);
  if (!std::isfinite(newLo) || !std::isfinite(newHi)) return false;
  lo = newLo;
  hi = newHi;
  return true;
}

// Tick indices are kept well inside the 32-bit range.
constexpr long double kTickIndexLimit = 1e9L;

int ClampedIndex(long double q) {
  return static_cast<int>(std::clamp(q, -kTickIndexLimit, kTickIndexLimit));
}

// Pixels are held this far out at most, so that a curve far outside a
// zoomed view still gives coordinates the painter can clip.
constexpr long double kPixelLimit = 1e6L;

int ToPixel(long double offset) {
  if (std::isnan(offset)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(offset, -kPixelLimit, kPixelLimit)));
}

long double SpanOr1(long double lo, long double hi) { return hi == lo ? 1.0L : hi - lo; }

}  // namespace

long double NiceStep(long double r) {
  if (!(r > 0) || !std::isfinite(r)) return 0;
  const long double a = std::log10(r);
  const long double whole = std::floor(a);
  long double s = std::pow(10.0L, whole);
  if (a - whole < std::log10(3.0L)) s /= 10;
  return std::isfinite(s) ? s : 0;
}

bool ComputeRange(const TGraphPlot& plot, TPlotRange& range) {
  TPlotRange r;
  for (int i = 0; i < plot.LineCount(); ++i) {
    for (const TFloatPoint& p : plot.GetLine(i).Points) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
      r.XMin = std::min(r.XMin, p.X);
      r.XMax = std::max(r.XMax, p.X);
      r.YMin = std::min(r.YMin, p.Y);
      r.YMax = std::max(r.YMax, p.Y);
    }
  }
  if (!RoundAxis(r.YMin, r.YMax) || !RoundAxis(r.XMin, r.XMax)) return false;
  range = r;
  return true;
}

long double MajorTickStep(long double span, int count) {
  const long double t = span / count;
  const long double p = std::pow(10.0L, std::floor(std::log10(t)));
  const long double k = std::trunc(SnapToWhole(t / p));
  if (k < 2) return p;
  if (k < 5) return 2 * p;
  if (k < 9) return 5 * p;
  return 10 * p;
}

namespace {

// Minor step and index range of one axis: the ticks k * step from the
// lowest at or above lo to the highest at or below hi, always with 0.
bool AxisTicks(long double lo, long double hi, int pixels, int fontHeight, long double& step, int& first,
               int& last) {
  const int majors = std::abs(pixels) / (6 * fontHeight);
  if (majors == 0) return false;
  const long double major = MajorTickStep(hi - lo, majors);
  if (!(major > 0) || !std::isfinite(major)) return false;
  step = major / 5;
  first = lo < 0 ? -ClampedIndex(std::floor(SnapToWhole(-lo / step))) : 0;
  last = hi > 0 ? ClampedIndex(std::floor(SnapToWhole(hi / step))) : 0;
  return true;
}

}  // namespace

bool ComputeTicks(const TPlotRange& view, const TPixelRect& plotRect, int fontHeight, TTicks& ticks) {
  if (fontHeight <= 0) return false;
  TTicks t;
  if (!AxisTicks(view.XMin, view.XMax, plotRect.Width(), fontHeight, t.Step.X, t.FirstX, t.LastX)) return false;
  if (!AxisTicks(view.YMin, view.YMax, plotRect.Height(), fontHeight, t.Step.Y, t.FirstY, t.LastY)) return false;
  ticks = t;
  return true;
}

void VisibleTickIndices(long double step, int first, int last, long double lo, long double hi, int& visibleFirst,
                        int& visibleLast) {
  visibleFirst = std::max(first, ClampedIndex(std::ceil(SnapToWhole(lo / step))));
  visibleLast = std::min(last, ClampedIndex(std::floor(SnapToWhole(hi / step))));
}

TPlotMapping::TPlotMapping(const TPlotRange& view, const TPixelRect& rect, bool xOnTop)
    : view_(view), rect_(rect), xOnTop_(xOnTop) {}

int TPlotMapping::XToScreen(long double x) const {
  return ToPixel((x - view_.XMin) / SpanOr1(view_.XMin, view_.XMax) * rect_.Width()) + rect_.Left;
}

int TPlotMapping::YToScreen(long double y) const {
  const int e = ToPixel((y - view_.YMin) / SpanOr1(view_.YMin, view_.YMax) * rect_.Height());
  return xOnTop_ ? rect_.Top + e : rect_.Bottom - e;
}

TPixel TPlotMapping::ValueToScreen(long double x, long double y) const { return {XToScreen(x), YToScreen(y)}; }

TFloatPoint TPlotMapping::ScreenToPoint(TPixel pixel) const {
  if (pixel.X < rect_.Left || pixel.X > rect_.Right) return {};
  const long double w = rect_.Width() == 0 ? 1 : rect_.Width();
  const long double h = rect_.Height() == 0 ? 1 : rect_.Height();
  const long double f = xOnTop_ ? (pixel.Y - rect_.Top) / h : (rect_.Bottom - pixel.Y) / h;
  return {(pixel.X - rect_.Left) / w * (view_.XMax - view_.XMin) + view_.XMin,
          view_.YMin + f * (view_.YMax - view_.YMin)};
}

namespace {

// One axis of ZoomOut: twice the current span, at most the full span,
// centred on c as far as the full range allows.
void WidenAxis(long double& lo, long double& hi, long double fullLo, long double fullHi, long double c) {
  const long double half = std::min(hi - lo, (fullHi - fullLo) / 2);
  c = std::clamp(c, fullLo + half, std::max(fullLo + half, fullHi - half));
  lo = c - half;
  hi = c + half;
}

// One axis of ZoomToBand.
void BandAxis(long double& lo, long double& hi, long double a, long double b, long double fullLo,
              long double fullHi) {
  lo = std::min(a, b);
  hi = std::max(a, b);
  const long double fullSpan = fullHi - fullLo;
  if (fullSpan <= kMaxZoom * (hi - lo)) return;
  const long double centre = (lo + hi) / 2;
  const long double half = fullSpan / (2 * kMaxZoom);
  lo = centre - half;
  hi = centre + half;
  if (lo < fullLo) {
    lo = fullLo;
    hi = fullLo + 2 * half;
  } else if (hi > fullHi) {
    hi = fullHi;
    lo = fullHi - 2 * half;
  }
}

}  // namespace

TPlotRange ZoomOut(const TPlotRange& view, const TPlotRange& full, const TFloatPoint& centre) {
  TPlotRange r = view;
  WidenAxis(r.XMin, r.XMax, full.XMin, full.XMax, centre.X);
  WidenAxis(r.YMin, r.YMax, full.YMin, full.YMax, centre.Y);
  return r;
}

TPlotRange ZoomToBand(const TPlotRange& full, const TFloatPoint& a, const TFloatPoint& b) {
  TPlotRange r;
  BandAxis(r.XMin, r.XMax, a.X, b.X, full.XMin, full.XMax);
  BandAxis(r.YMin, r.YMax, a.Y, b.Y, full.YMin, full.YMax);
  return r;
}

std::string FormatPlotNumber(long double value, int precision) {
  std::string text = FormatGeneral(value, precision);
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;
  const std::size_t digits = text[e + 1] == '-' ? e + 2 : e + 1;
  if (text.size() - digits >= 2) return text;
  std::string padded(text, 0, digits);
  padded.push_back('0');
  padded.append(text, digits, std::string::npos);
  return padded;
}

}  // namespace korba
