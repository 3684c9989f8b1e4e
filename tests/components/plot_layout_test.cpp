// Where the frame, the soil column and the legend box go on the window, the
// printed page and a bitmap, and the size of a bitmap.
#include "plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace korba {
namespace {

TLayoutSettings Screen() { return {}; }  // 96 pixels per inch, H 14, x on top

TEST(PlotLayout, WindowMarginsCarryTheLabelsOnTheAxisSide) {
  const TPixelRect client{0, 0, 800, 600};
  TLayoutSettings s = Screen();
  EXPECT_EQ(ComputeLayout(TPlotTarget::Window, client, s).PlotRect, (TPixelRect{41, 41, 769, 569}));
  s.HasTitle = true;
  s.TitleOnTop = true;
  EXPECT_EQ(ComputeLayout(TPlotTarget::Window, client, s).PlotRect, (TPixelRect{41, 56, 769, 569}));

  s = Screen();
  s.XOnTop = false;
  EXPECT_EQ(ComputeLayout(TPlotTarget::Window, client, s).PlotRect, (TPixelRect{41, 31, 769, 559}));
  s.HasTitle = true;  // below the plot
  EXPECT_EQ(ComputeLayout(TPlotTarget::Window, client, s).PlotRect, (TPixelRect{41, 31, 769, 545}));
}

TEST(PlotLayout, TheSoilColumnTakesAnInchOnScreenAndHalfAnInchInABitmap) {
  const TPixelRect client{0, 0, 800, 600};
  TLayoutSettings s = Screen();
  s.ShowLayers = true;
  const TPlotLayout window = ComputeLayout(TPlotTarget::Window, client, s);
  EXPECT_EQ(window.PlotRect.Right, 673);
  EXPECT_EQ(window.SoilRect, (TPixelRect{692, 41, 769, 569}));
  const TPlotLayout bitmap = ComputeLayout(TPlotTarget::Bitmap, client, s);
  EXPECT_EQ(bitmap.PlotRect.Right, 721);
  EXPECT_EQ(bitmap.SoilRect, (TPixelRect{740, 41, 769, 569}));
}

TEST(PlotLayout, PrintedPageFillsTheMarginsAndGivesTheTitleRoom) {
  TLayoutSettings s;
  s.PixelsX = s.PixelsY = 600;
  s.H = ScaledFontHeight(PlotFontPixels(600), 10);
  EXPECT_EQ(s.H, 88);
  const TPixelRect page{100, 100, 1000, 1300};
  EXPECT_EQ(ComputeLayout(TPlotTarget::Printer, page, s).PlotRect, (TPixelRect{362, 362, 1000, 1300}));
  s.HasTitle = s.TitleOnTop = true;
  EXPECT_EQ(ComputeLayout(TPlotTarget::Printer, page, s).PlotRect.Top, 512);
  // At four times the font the title band grows with it.
  s.H = 4 * 88;
  const TPlotLayout big = ComputeLayout(TPlotTarget::Printer, page, s);
  EXPECT_EQ(big.PlotRect.Top, 100 + (704 + 75 + 44) + (44 + 352));
  s = {};
  s.PixelsX = s.PixelsY = 600;
  s.H = 88;
  s.XOnTop = false;
  s.HasTitle = true;
  EXPECT_EQ(ComputeLayout(TPlotTarget::Printer, page, s).PlotRect, (TPixelRect{362, 100, 1000, 738}));
}

TEST(PlotLayout, PrintMarginsNeverReachIntoTheUnprintableEdges) {
  // Letter at 600 pixels per inch, a sixth of an inch unprintable all round.
  const TPrintablePage page{5100, 6600, 100, 100, 100, 100, 600, 600};
  EXPECT_EQ(PrintDrawRect(page, {}), (TPixelRect{500, 500, 4400, 5900}));
  EXPECT_EQ(PrintDrawRect(page, {0, 0, 0, 0}), (TPixelRect{0, 0, 4900, 6400}));
  EXPECT_EQ(PrintDrawRect(page, {500, 250, 2000, 1000}), (TPixelRect{200, 50, 3800, 5900}));
}

TEST(PlotLayout, LegendBoxKeepsItsPlaceAndStaysInThePicture) {
  TPlotLayout l;
  l.DrawRect = {0, 0, 600, 500};
  l.PlotRect = {100, 50, 500, 450};
  const TPixelRect window{50, 50, 850, 650};  // the window's frame, 800 by 600
  // In the window's bottom-right corner: in the picture's corner, whatever
  // the sizes of legend and box.
  EXPECT_EQ(LegendBoxOrigin(l, 100, 80, {750, 450, 850, 650}, window), (TPixel{400, 370}));
  EXPECT_EQ(LegendBoxOrigin(l, 100, 80, {50, 50, 250, 150}, window), (TPixel{100, 50}));
  // Halfway along its room in the window: halfway along the box's room.
  EXPECT_EQ(LegendBoxOrigin(l, 100, 80, {400, 300, 500, 400}, window), (TPixel{250, 210}));
  // Dragged over the margins, or larger than the picture: kept inside it.
  EXPECT_EQ(LegendBoxOrigin(l, 100, 80, {860, 660, 960, 760}, window), (TPixel{447, 420}));
  EXPECT_EQ(LegendBoxOrigin(l, 900, 900, {750, 450, 850, 650}, window), (TPixel{0, 0}));
  EXPECT_EQ(LegendBoxOrigin(l, 10, 10, {5, 5, 20, 20}, {0, 0, 0, 0}), (TPixel{100, 50}));
}

// A text takes the largest font at which it fits, down to 8 points and no
// further: a text of 10 pixels per pixel of font in a room of 300.
TEST(PlotLayout, ATextTakesTheLargestFontThatFitsButNoneBelowEightPoints) {
  EXPECT_EQ(SmallestReadableFont(72), 8);
  EXPECT_EQ(SmallestReadableFont(96), 10);
  EXPECT_EQ(SmallestReadableFont(1200), 133);
  EXPECT_EQ(SmallestReadableFont(0), 1);
  const struct {
    int wanted, smallest, room;
    std::optional<int> font;
  } cases[] = {{33, 8, 300, 30}, {33, 8, 400, 33}, {33, 8, 80, 8}, {33, 8, 79, std::nullopt}, {5, 8, 300, std::nullopt}};
  for (const auto& c : cases) {
    std::vector<int> tried;
    const std::optional<int> font = LargestFittingFont(c.wanted, c.smallest, [&](int pixels) {
      tried.push_back(pixels);
      return 10 * pixels <= c.room;
    });
    EXPECT_EQ(font, c.font) << c.wanted << " in " << c.room;
    for (int pixels : tried) EXPECT_TRUE(pixels >= c.smallest && pixels <= c.wanted) << pixels;
  }
}

TEST(PlotLayout, BitmapSizeFromInchesAndPixelsPerInch) {
  const struct {
    long double width, height, ppi;
    int w, h;
  } fits[] = {{6, 4, 72, 432, 288}, {2, 2, 10, 20, 20}, {2.5L, 2, 11, 28, 22}, {2.25L, 2, 10, 22, 20}};
  for (const auto& c : fits) {
    TBitmapSize size;
    ASSERT_TRUE(ComputeBitmapSize(c.width, c.height, c.ppi, size));
    EXPECT_EQ(size.Width, c.w);
    EXPECT_EQ(size.Height, c.h);
  }
  // Too large a size is refused whole, never wrapped round.
  const struct {
    long double width, height, ppi;
  } refused[] = {{1e6L, 2, 100}, {1e300L, 1e300L, 2147483647}, {3000, 3000, 10}, {std::nanl(""), 2, 10}};
  for (const auto& c : refused) {
    TBitmapSize size;
    EXPECT_FALSE(ComputeBitmapSize(c.width, c.height, c.ppi, size)) << c.width;
    EXPECT_EQ(size.Width, 0);
  }
  TBitmapSize size;
  ComputeBitmapSize(1e6L, 2, 100, size);
  EXPECT_EQ(size.WantedWidth, 1e8L);
  EXPECT_EQ(size.WantedHeight, 200);
}

}  // namespace
}  // namespace korba
