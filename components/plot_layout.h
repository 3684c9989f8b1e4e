// Where the parts of a plot picture go on each target: the plot window's
// client area, the printed page within its margins, and a bitmap. The three
// layouts share their rules and differ only where a target needs it (a
// printed page has margins of its own; a bitmap gives the soil column half
// the room). Also the size of a bitmap from inches and pixels per inch.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "plot_axes.h"

namespace korba {

enum class TPlotTarget { Window, Printer, Bitmap };

// The plot window's font is 14 pixels high on a 96-pixel-per-inch screen;
// every target takes the same height in inches.
inline constexpr int kPlotFontPixelsAt96 = 14;
int PlotFontPixels(int pixelsPerInch);

// H, the scaled font height of titles, tick labels and the layout margins:
// the font height times the font scale in tenths.
int ScaledFontHeight(int fontPixels, int sizeFont);

// The smallest font a plot writes in, in pixels of a target of the given
// pixels per inch: 8 points, still read with ease on screen, paper and
// bitmap. A text too large for its room in the plot's font (the legend, an
// axis title, a soil label, at a large font scale in a small bitmap) is
// made smaller, down to this and no further.
int SmallestReadableFont(int pixelsPerInch);

// The largest font, in pixels, from `wanted` down to `smallest` at which a
// text fits its room, as `fits` tells for a font; none when it does not
// fit even at `smallest`.
std::optional<int> LargestFittingFont(int wanted, int smallest, const std::function<bool(int)>& fits);

// What the layout depends on besides the drawing area.
struct TLayoutSettings {
  int PixelsX = 96;   // pixels per inch of the target
  int PixelsY = 96;
  int H = 14;         // scaled font height in target pixels
  bool XOnTop = true;
  bool HasTitle = false;
  bool TitleOnTop = false;
  bool ShowLayers = false;
};

struct TPlotLayout {
  TPixelRect DrawRect;  // the whole picture
  TPixelRect PlotRect;  // the frame of the axes
  TPixelRect SoilRect;  // the soil column right of the frame (with ShowLayers)
  int PixelsX = 96;
  int PixelsY = 96;
  int H = 14;
};

// The frame sits inside margins wide enough for the captions and labels on
// the side of each axis; a title takes a band above or below; the soil
// column takes an inch at the right (half an inch in a bitmap), a fifth of
// it as a gap.
TPlotLayout ComputeLayout(TPlotTarget target, const TPixelRect& drawRect, const TLayoutSettings& settings);

// The drawing area of a printed page, in coordinates of the printable area
// whose top-left corner lies at (offsetLeft, offsetTop) of the paper: the
// paper inside the margins (thousandths of an inch), never reaching into
// the edges the printer cannot print on.
struct TPrintablePage {
  int PaperWidth = 0;  // device pixels
  int PaperHeight = 0;
  int OffsetLeft = 0;  // unprintable edges, device pixels
  int OffsetTop = 0;
  int OffsetRight = 0;
  int OffsetBottom = 0;
  int PixelsX = 0;
  int PixelsY = 0;
};
struct TPageMargins {
  int Left = 1000;  // thousandths of an inch
  int Top = 1000;
  int Right = 1000;
  int Bottom = 1000;
};
TPixelRect PrintDrawRect(const TPrintablePage& page, const TPageMargins& margins);

// The top-left corner of a box of the given size moved, where it sticks
// out, back inside `area`: the left and top edges win when it is larger.
TPixel KeepBoxInside(TPixel at, int boxWidth, int boxHeight, const TPixelRect& area);

// The top-left corner of the legend box of a printed or saved picture. The
// box keeps the place the legend has over the window's plot frame: a legend
// in a corner of the frame is in that corner of the picture's frame, one
// between in proportion. The box stays inside the picture.
TPixel LegendBoxOrigin(const TPlotLayout& layout, int boxWidth, int boxHeight, const TPixelRect& legendInWindow,
                       const TPixelRect& windowPlotRect);

// A bitmap larger than this in either direction, or in all, is refused.
inline constexpr int kMaxBitmapSide = 32767;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 28;

// Rows and columns of a bitmap of the given inches at ppi pixels per inch,
// each rounded to the nearest pixel (halves to even). False when the size
// is not a number, not positive, or beyond the limits; the exact sizes
// asked for are then in wantedWidth and wantedHeight, for the message.
struct TBitmapSize {
  int Width = 0;
  int Height = 0;
  long double WantedWidth = 0;
  long double WantedHeight = 0;
};
bool ComputeBitmapSize(long double widthInches, long double heightInches, long double ppi, TBitmapSize& size);

}  // namespace korba
