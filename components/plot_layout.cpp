/*
 * Works out, in whole device pixels, where the parts of a plot picture go and which font and
 * bitmap sizes are allowed. The scaled font height H enters through the settings, and
 * ComputeLayout derives the axis frame and the soil column from it and a drawing area. For paper,
 * PrintDrawRect turns the page margins into such an area. LegendBoxOrigin reads a finished layout,
 * so it comes after ComputeLayout. Nothing is remembered between calls.
 */
#include "plot_layout.h"

#include <algorithm>
#include <cmath>

namespace korba {

// Halves round away from zero: 600 pixels per inch give 87.5, hence 88.
int PlotFontPixels(int pixelsPerInch) {
  return static_cast<int>(std::lround(kPlotFontPixelsAt96 * static_cast<double>(pixelsPerInch) / 96.0));
}

// Multiplies before dividing to keep the tenths, then cuts off the rest: 14 pixels at scale 12
// give 168 / 10 = 16.
int ScaledFontHeight(int fontPixels, int sizeFont) { return std::abs(fontPixels) * sizeFont / 10; }

int SmallestReadableFont(int pixelsPerInch) { return std::max(1, pixelsPerInch * 8 / 72); }

std::optional<int> LargestFittingFont(int wanted, int smallest, const std::function<bool(int)>& fits) {
  // Trying every size downwards finds the largest fit even if `fits` is not steady in the size.
  // With wanted below smallest, `fits` is never called and the result is empty.
  for (int pixels = wanted; pixels >= smallest; --pixels)
    if (fits(pixels)) return pixels;
  return std::nullopt;
}

TPlotLayout ComputeLayout(TPlotTarget target, const TPixelRect& drawRect, const TLayoutSettings& s) {
  TPlotLayout l;
  l.DrawRect = drawRect;
  l.PixelsX = s.PixelsX;
  l.PixelsY = s.PixelsY;
  l.H = s.H;
  const int h = s.H;
  const TPixelRect& d = drawRect;
  TPixelRect& p = l.PlotRect;

  // The side that carries an axis's labels and caption gets the wide margin.
  const int labelSideX = 2 * h + s.PixelsX / 8 + h / 8;
  const int labelSideY = 2 * h + s.PixelsY / 8 + h / 8;
  // A title takes a band of one line and a little; on paper at least a
  // quarter inch above, half an inch below.
  int titleTop = h / 8 + h;
  int titleBottom = h;
  if (target == TPlotTarget::Printer) {
    // At 600 pixels per inch with h = 88 the inch rule wins: 150 against 99 above, 300 against 88
    // below.
    titleTop = std::max(s.PixelsY / 4, titleTop);
    titleBottom = std::max(s.PixelsY / 2, titleBottom);
  }

  p.Left = d.Left + labelSideX;
  if (target == TPlotTarget::Printer) {
    // The page margins already hold the blank border.
    p.Right = d.Right;
    p.Top = s.XOnTop ? d.Top + labelSideX : d.Top;
    p.Bottom = s.XOnTop ? d.Bottom : d.Bottom - labelSideX;
  } else {
    p.Right = d.Right - s.PixelsX / 4 - h / 2;
    if (s.XOnTop) {
      p.Top = d.Top + labelSideY;
      p.Bottom = d.Bottom - s.PixelsY / 4 - h / 2;
    } else {
      p.Top = d.Top + h / 2 + s.PixelsY / 4;
      p.Bottom = d.Bottom - labelSideY;
    }
  }
  if (s.HasTitle) {
    if (s.TitleOnTop)
      p.Top += titleTop;
    else
      p.Bottom -= titleBottom;
  }

  // Must follow the title step, since the soil column copies the frame's final Top and Bottom. At
  // 96 pixels per inch a window column of 96 is a gap of 19 and 77 of soil; a bitmap column of 48
  // keeps the gap of 19 and leaves 29.
  if (s.ShowLayers) {
    const int column = target == TPlotTarget::Bitmap ? s.PixelsX / 2 : s.PixelsX;
    const int outerRight = p.Right;
    p.Right -= column;
    l.SoilRect = {p.Right + s.PixelsX / 5, p.Top, outerRight, p.Bottom};
  }
  return l;
}

namespace {

int InchThousandthsToPixels(int thousandths, int pixelsPerInch) {
  // Computed in long double so the product cannot overflow an int, and clamped so the cast stays
  // in range.
  const long double px = std::nearbyint(static_cast<long double>(thousandths) * pixelsPerInch / 1000);
  return static_cast<int>(std::clamp(px, -1e9L, 1e9L));
}

}  // namespace

TPixelRect PrintDrawRect(const TPrintablePage& page, const TPageMargins& margins) {
  const int left = std::max(InchThousandthsToPixels(margins.Left, page.PixelsX), page.OffsetLeft);
  const int right = std::max(InchThousandthsToPixels(margins.Right, page.PixelsX), page.OffsetRight);
  const int top = std::max(InchThousandthsToPixels(margins.Top, page.PixelsY), page.OffsetTop);
  const int bottom = std::max(InchThousandthsToPixels(margins.Bottom, page.PixelsY), page.OffsetBottom);
  // Both edges are measured from the printable corner, hence OffsetLeft is also subtracted on the
  // right. Paper 5100 wide with offsets of 100 and margins of 600 gives 500 to 4400.
  return {left - page.OffsetLeft, top - page.OffsetTop, page.PaperWidth - page.OffsetLeft - right,
          page.PaperHeight - page.OffsetTop - bottom};
}

TPixel LegendBoxOrigin(const TPlotLayout& layout, int boxWidth, int boxHeight, const TPixelRect& legendInWindow,
                       const TPixelRect& windowPlotRect) {
  const TPixelRect& p = layout.PlotRect;
  const TPixelRect& d = layout.DrawRect;
  const TPixelRect& w = windowPlotRect;
  // Where the legend stands along the room it has to move in the window's
  // frame (0 at the left or top, 1 at the right or bottom), taken over to
  // the room the box has in the picture's frame.
  const auto place = [](int at, int windowLo, int windowRoom, int pictureLo, int pictureRoom) {
    // A legend at 250 in a frame starting at 50, with 400 to move in, gives 0.5. Without room the
    // box goes to the left or top. Values outside 0 to 1 are kept here; KeepBoxInside pulls the
    // box back afterwards.
    const double f = windowRoom > 0 ? double(at - windowLo) / windowRoom : 0.0;
    return pictureLo + static_cast<int>(std::lround(std::clamp(f, -1e6, 1e6) * pictureRoom));
  };
  const int x = place(legendInWindow.Left, w.Left, w.Width() - legendInWindow.Width(), p.Left, p.Width() - boxWidth);
  const int y = place(legendInWindow.Top, w.Top, w.Height() - legendInWindow.Height(), p.Top, p.Height() - boxHeight);
  return KeepBoxInside({x, y}, boxWidth, boxHeight, d);
}

TPixel KeepBoxInside(TPixel at, int boxWidth, int boxHeight, const TPixelRect& area) {
  // The max is applied last, which lets left and top win; std::clamp would not allow a lower bound
  // above the upper one.
  return {std::max(std::min(at.X, area.Right - boxWidth), area.Left),
          std::max(std::min(at.Y, area.Bottom - boxHeight), area.Top)};
}

bool ComputeBitmapSize(long double widthInches, long double heightInches, long double ppi, TBitmapSize& size) {
  size.WantedWidth = std::nearbyint(widthInches * ppi);
  size.WantedHeight = std::nearbyint(heightInches * ppi);
  size.Width = size.Height = 0;
  const long double w = size.WantedWidth;
  const long double h = size.WantedHeight;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) return false;
  // Checked before the casts to int. Both limits matter: 16384 by 16384 is exactly 2^28 and
  // passes, while 32767 by 32767 passes the side limit but not the total.
  if (w > kMaxBitmapSide || h > kMaxBitmapSide || w * h > static_cast<long double>(kMaxBitmapPixels)) return false;
  size.Width = static_cast<int>(w);
  size.Height = static_cast<int>(h);
  return true;
}

}  // namespace korba
