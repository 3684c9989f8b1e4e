// The plot picture drawn into an image and checked by its pixels.
#include "plot_painter.h"
#include "soil_patterns.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <string>
#include <vector>

#include "picture_ink.h"
#include "test_files.h"

namespace korba {
namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 400;

// Three vertical curves at x = 20, 50 and 80 over depths 0..100.
void FillThreeCurves(TGraphPlot& plot) {
  plot.SetLineCount(3);
  plot.SetPointCount(11);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= 10; ++j) plot.GetPoint(i, j) = {20.0L + 30 * i, 10.0L * j};
  plot.Markers = 0;
}

// A soil column of three layers, each a fill pattern (0: none) and the depth
// of its bottom.
void SetThreeLayers(TGraphPlot& plot, const std::array<TFloatPoint, 3>& layers) {
  plot.ShowLayers = true;
  plot.SetLayerCount(3);
  plot.SetLayerPointCount(1);
  for (int k = 0; k < 3; ++k) plot.GetLayerPoint(k, 0) = layers[static_cast<std::size_t>(k)];
}

TPlotPicture PictureOf(const TGraphPlot& plot, int width = kWidth, int height = kHeight, int ppi = 96) {
  TPlotPicture p;
  TLayoutSettings s;
  s.PixelsX = s.PixelsY = ppi;
  p.FontPixels = PlotFontPixels(ppi);
  s.H = ScaledFontHeight(p.FontPixels, plot.SizeFont);
  s.XOnTop = plot.XOnTop;
  s.ShowLayers = plot.ShowLayers;
  p.Layout = ComputeLayout(TPlotTarget::Bitmap, {0, 0, width, height}, s);
  p.View = {0, 100, 0, 100};
  return p;
}

QImage Render(const TGraphPlot& plot, const TPlotPicture& picture) {
  QImage image(picture.Layout.DrawRect.Width(), picture.Layout.DrawRect.Height(), QImage::Format_RGB32);
  image.fill(Qt::magenta);  // anything not drawn shows
  QPainter painter(&image);
  DrawPlot(painter, plot, picture);
  return image;
}

int CountColour(const QImage& image, QColor colour, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST(PlotPainter, CurvesTakeTheirColoursAlongTheirPathsInsideTheFrame) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  const TPlotPicture pic = PictureOf(plot);
  const QImage image = Render(plot, pic);
  const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
  for (long double depth : {5.0L, 33.0L, 95.0L}) {
    EXPECT_EQ(image.pixelColor(map.XToScreen(50), map.YToScreen(depth)), QColor(0, 0, 255)) << double(depth);
    EXPECT_EQ(image.pixelColor(map.XToScreen(80), map.YToScreen(depth)), QColor(255, 0, 0)) << double(depth);
  }
  const TPixelRect& f = pic.Layout.PlotRect;
  const int midX = (f.Left + f.Right) / 2 + 3;  // off the grid lines
  const int midY = (f.Top + f.Bottom) / 2 + 3;
  for (QPoint edge : {QPoint(f.Left, midY), QPoint(f.Right, midY), QPoint(midX, f.Top), QPoint(midX, f.Bottom)})
    EXPECT_EQ(image.pixelColor(edge), QColor(Qt::black)) << edge.x() << "," << edge.y();
  EXPECT_EQ(CountColour(image, Qt::magenta), 0);  // the whole picture is drawn
}

TEST(PlotPainter, AHiddenCurveLeavesNoPixelAndTheOthersKeepTheirColours) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  plot.Markers = 1;
  plot.GetLine(1).Visible = false;
  const TPlotPicture pic = PictureOf(plot);
  QImage image = Render(plot, pic);
  EXPECT_EQ(CountColour(image, QColor(0, 0, 255)), 0);
  EXPECT_GT(CountColour(image, QColor(255, 0, 0)), 100);

  // An inactive curve gives up its colour slot: the next curve is blue.
  plot.GetLine(1).Visible = true;
  plot.GetLine(1).Active = false;
  image = Render(plot, pic);
  EXPECT_EQ(CountColour(image, QColor(255, 0, 0)), 0);
  const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
  EXPECT_EQ(image.pixelColor(map.XToScreen(80), map.YToScreen(50)), QColor(0, 0, 255));
}

TEST(PlotPainter, NothingButWhiteBelowAnInchOrForASinglePoint) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  const QImage small = Render(plot, PictureOf(plot, 95, 300));
  EXPECT_EQ(CountColour(small, Qt::white), 95 * 300);

  plot.SetPointCount(1);
  const QImage single = Render(plot, PictureOf(plot));
  EXPECT_EQ(CountColour(single, QColor(0, 0, 255)) + CountColour(single, QColor(255, 0, 0)), 0);
}

TEST(PlotPainter, SoilBarsShowTheirPatternsAndLabels) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  SetThreeLayers(plot, {{{kSandPattern, 40}, {0, 70}, {kClayPattern, 100}}});  // the silt between: no fill
  plot.GetLayer(1).Name = "Silt";
  const TPlotPicture pic = PictureOf(plot, 600, 500);
  const QImage image = Render(plot, pic);
  const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
  const TPixelRect& s = pic.Layout.SoilRect;
  const auto inside = [&](long double top, long double bottom) {
    return QRect(QPoint(s.Left + 2, map.YToScreen(top) + 3), QPoint(s.Right - 3, map.YToScreen(bottom) - 3));
  };
  const auto blackShare = [&](QRect r) { return double(CountColour(image, Qt::black, r)) / (r.width() * r.height()); };
  const double sand = blackShare(inside(0, 40));
  const double clay = blackShare(inside(70, 100));
  EXPECT_GT(sand, 0.03);
  EXPECT_LT(sand, 0.5);
  EXPECT_GT(clay, 0.05);
  EXPECT_LT(clay, 0.5);
  // The silt bar is empty but for its label in the middle.
  EXPECT_EQ(blackShare(inside(40, 48)), 0);
  EXPECT_GT(CountColour(image, Qt::black, inside(50, 60)), 0);
}

// Zoomed into middle depths: a bar that reaches above the view has its label
// in the part that shows, and a bar wholly below it writes nothing.
TEST(PlotPainter, SoilLabelsStayInTheShownPartOfTheirBarsWhenZoomed) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  SetThreeLayers(plot, {{{0, 45}, {0, 60}, {0, 100}}});
  plot.GetLayer(0).Name = "Reaching";
  plot.GetLayer(2).Name = "Below";
  TPlotPicture pic = PictureOf(plot, 600, 500);
  pic.View = {0, 100, 30, 60};
  const QImage image = Render(plot, pic);
  const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
  const TPixelRect& s = pic.Layout.SoilRect;
  // Inside the outline of a bar between two depths: white but for a label.
  const auto written = [&](long double top, long double bottom) {
    const QRect r(QPoint(s.Left + 2, map.YToScreen(top) + 3), QPoint(s.Right - 3, map.YToScreen(bottom) - 3));
    return r.width() * r.height() - CountColour(image, Qt::white, r);
  };
  EXPECT_GT(written(30, 45), 0) << "no label where the bar shows";
  EXPECT_EQ(written(45, 60), 0) << "a label of a bar below the view";
}

// The captions of the example's plots whose axis titles are long: in the
// bold font at 2.5 or 3 times its size the t-z plot's y title is longer
// than a 6 by 4 inch bitmap at 72 pixels per inch is high, the skin
// friction plot's x title longer than it is wide.
struct TTitledPlot {
  const char* What;
  bool XOnTop;
  const char* XCaption;
  const char* XUnits;
  const char* YCaption;
  const char* YUnits;
};
const std::vector<TTitledPlot> kLongTitles = {
    {"t-z curves", false, "Displacement, z", "L", "Unit Load Transfer, t", "F/L^2"},
    {"skin friction", true, "Accumulated Skin Friction ", "F1", "Depth ", "L2"},
};

// Each axis title, in US and SI units, is written whole inside the
// picture: drawn alone, its ink keeps off the picture's edges. Drawn
// together, the x title keeps clear of the y title.
TEST(PlotPainter, AxisTitlesAreWrittenWholeInsideABitmapAtLargeFonts) {
  constexpr int kW = 432;
  constexpr int kH = 288;
  for (const TTitledPlot& c : kLongTitles)
    for (int units : {1, 2})
      for (int sizeFont : {25, 30}) {
        const std::string what =
            std::string(c.What) + (units == 1 ? ", US" : ", SI") + ", font x" + std::to_string(sizeFont);
        const auto render = [&](bool withX, bool withY) {
          TGraphPlot plot;
          plot.XOnTop = c.XOnTop;
          if (withX) {
            plot.XCaption = c.XCaption;
            plot.XUnits = c.XUnits;
          }
          if (withY) {
            plot.YCaption = c.YCaption;
            plot.YUnits = c.YUnits;
          }
          plot.SetUnits(units);
          plot.SizeFont = sizeFont;
          return Render(plot, PictureOf(plot, kW, kH, 72));
        };
        const QImage xOnly = render(true, false);
        const QImage yOnly = render(false, true);
        const QImage both = render(true, true);

        // The strips along the picture's edges that carry the titles.
        const int h = ScaledFontHeight(PlotFontPixels(72), sizeFont);
        const QRect xBand = c.XOnTop ? QRect(0, 0, kW, h) : QRect(0, kH - h, kW, h);
        const QRect yBand(0, 0, h, kH);
        const QRect xInk = test::InkBounds(xOnly, xBand);
        const QRect yInk = test::InkBounds(yOnly, yBand);
        ASSERT_FALSE(xInk.isEmpty()) << what;
        ASSERT_FALSE(yInk.isEmpty()) << what;
        EXPECT_TRUE(xInk.left() > 0 && xInk.right() < kW - 1)
            << what << ": the x title runs from " << xInk.left() << " to " << xInk.right();
        EXPECT_TRUE(yInk.top() > 0 && yInk.bottom() < kH - 1)
            << what << ": the y title runs from " << yInk.top() << " to " << yInk.bottom();
        EXPECT_FALSE(test::AddedInkBounds(both, yOnly, xBand).intersects(yInk)) << what;
      }
}

// A soil profile of clay, a sand layer one foot thick and clay again, in a
// total capacity plot down to 70 ft, in US units and in SI (metres).
struct TThinLayerProfile {
  const char* What;
  int Units;
  std::array<TFloatPoint, 3> Layers;
  long double Deepest;
};
const std::vector<TThinLayerProfile> kThinSand = {
    {"US", 1, {{{kClayPattern, 15}, {kSandPattern, 16}, {kClayPattern, 70}}}, 70},
    {"SI", 2, {{{kClayPattern, 4.572L}, {kSandPattern, 4.8768L}, {kClayPattern, 21.336L}}}, 21.336L},
};

// The letters of a label are at least as high as the capitals of the
// smallest font a plot writes in (8 points): the ink a label adds is
// nowhere thinner than that, in whichever direction it reads. A label
// that cannot be that large is not written at all.
TEST(PlotPainter, NoSoilLabelIsWrittenSmallerThanTheSmallestReadableFont) {
  for (const TThinLayerProfile& c : kThinSand)
    for (int ppi : {72, 96}) {
      TGraphPlot plot;
      FillThreeCurves(plot);
      plot.SetUnits(c.Units);
      SetThreeLayers(plot, c.Layers);
      TPlotPicture pic = PictureOf(plot, 6 * ppi, 4 * ppi, ppi);
      pic.View = {0, 500, 0, c.Deepest};
      const QImage bare = Render(plot, pic);
      const TPixelRect& s = pic.Layout.SoilRect;
      const QRect column(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom));
      const int cap = static_cast<int>(QFontMetricsF(PlotFont(8 * ppi / 72, false), &bare).capHeight());
      const char* names[] = {" CLAY ", " SAND ", " CLAY "};
      for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) plot.GetLayer(i).Name = i == k ? names[k] : "";
        const QRect ink = test::AddedInkBounds(Render(plot, pic), bare, column);
        const std::string what = std::string(c.What) + ", " + std::to_string(ppi) + " ppi, layer " +
                                 std::to_string(k + 1) + ": ink " + std::to_string(ink.width()) + " by " +
                                 std::to_string(ink.height());
        if (k != 1) {
          EXPECT_FALSE(ink.isEmpty()) << what << ": a thick layer without its label";
        }
        if (!ink.isEmpty()) {
          EXPECT_GE(std::min(ink.width(), ink.height()), cap) << what;
        }
      }
    }
}

// Two layers one foot thick one below the other (sand at 15 ft, clay at
// 16 ft) in a total capacity plot down to 70 ft: their labels, centred on
// bars a few pixels apart, would be written over each other. The upper one
// stays whole; the lower one stands below it where it still covers the
// middle of its own layer, and is left out where it would not (a label
// beside another layer would seem to name that one). In the window's wide
// column and in bitmaps, US and SI.
TEST(PlotPainter, TheLabelsOfThinLayersOneBelowTheOtherDoNotCoverEachOther) {
  struct Case {
    const char* What;
    TPlotTarget Target;
    int Width, Height, Ppi;
  };
  const Case cases[] = {{"window", TPlotTarget::Window, 800, 600, 96},
                        {"bitmap at 72 ppi", TPlotTarget::Bitmap, 432, 288, 72},
                        {"bitmap at 150 ppi", TPlotTarget::Bitmap, 900, 600, 150}};
  for (const Case& c : cases)
    for (int units : {1, 2}) {
      const long double foot = units == 1 ? 1 : 0.3048L;
      TGraphPlot plot;
      FillThreeCurves(plot);
      plot.SetUnits(units);
      plot.ShowLayers = true;
      const long double bottoms[] = {15, 16, 17, 70};
      const long double codes[] = {kClayPattern, kSandPattern, kClayPattern, kSandPattern};
      plot.SetLayerCount(4);
      plot.SetLayerPointCount(1);
      for (int k = 0; k < 4; ++k) plot.GetLayerPoint(k, 0) = {codes[k], bottoms[k] * foot};
      TPlotPicture pic;
      TLayoutSettings s;
      s.PixelsX = s.PixelsY = c.Ppi;
      pic.FontPixels = PlotFontPixels(c.Ppi);
      s.H = ScaledFontHeight(pic.FontPixels, plot.SizeFont);
      s.ShowLayers = true;
      pic.Layout = ComputeLayout(c.Target, {0, 0, c.Width, c.Height}, s);
      pic.View = {0, 500, 0, 70 * foot};
      const std::string what = std::string(c.What) + (units == 1 ? ", US" : ", SI");

      const QImage bare = Render(plot, pic);
      plot.GetLayer(1).Name = " SAND ";
      const QImage upper = Render(plot, pic);
      plot.GetLayer(2).Name = " CLAY ";
      QImage both = Render(plot, pic);
      const TPixelRect& col = pic.Layout.SoilRect;
      const QRect column(QPoint(col.Left, col.Top), QPoint(col.Right, col.Bottom));
      int upperInk = 0;
      int covered = 0;
      for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x) {
          const bool byUpper = upper.pixelColor(x, y) != bare.pixelColor(x, y);
          upperInk += byUpper;
          covered += byUpper && both.pixelColor(x, y) != upper.pixelColor(x, y);
        }
      EXPECT_GT(upperInk, 20) << what << ": no sand label";
      EXPECT_EQ(covered, 0) << what << ": the clay label covers the sand label";

      // Every label written covers the middle of its own layer's bar (which
      // shares its first row with the bar above).
      const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
      for (const TSoilLabelPlace& label : LayOutSoilLabels(&both, plot, pic)) {
        const int top = label.Layer == 0 ? map.YToScreen(0) : map.YToScreen(bottoms[label.Layer - 1] * foot) + 1;
        const int bottom = map.YToScreen(bottoms[label.Layer] * foot) + 1;
        const int middle = (top + bottom + 1) / 2;
        EXPECT_TRUE(label.Cell.top() <= middle && label.Cell.bottom() >= middle)
            << what << ": the label of layer " << label.Layer + 1 << " at rows " << label.Cell.top() << " to "
            << label.Cell.bottom() << ", its layer at " << top << " to " << bottom;
      }
    }
}

TEST(PlotPainter, LegendBoxMarkersFollowTheirOwnCurves) {
  TGraphPlot plot;
  FillThreeCurves(plot);
  plot.GetLine(1).Active = false;  // rows: curve 0, curve 2
  TPlotPicture pic = PictureOf(plot, 800, 800, 320);
  pic.LegendInCanvas = true;
  pic.Legend = {{"Skin", 0}, {"Tip", 2}};
  pic.LegendInWindow = {0, 0, 10, 10};  // top-left of the window's frame
  pic.WindowPlotRect = {0, 0, 100, 100};
  const QImage image = Render(plot, pic);

  const int r = 320 / 32;
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter measure(&probe);
  measure.setFont(PlotFont(pic.Layout.H, false));
  const int h = measure.fontMetrics().height();
  const int x = pic.Layout.PlotRect.Left + 320 / 16;
  const int y0 = pic.Layout.PlotRect.Top + 320 / 32 + h / 2;
  const int y1 = y0 + 320 / 32 + h;
  // Row 0: curve 0's triangle pointing down, in black; row 1: curve 2's
  // triangle pointing up (a square would leave its top corner white), in the
  // row's colour.
  EXPECT_EQ(image.pixelColor(x, y0 + r), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(x, y0 - r), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(x, y1 - r), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(x, y1 + r), QColor(Qt::white));
}


// The legend box of a printed or saved picture, in the top-left corner of
// the frame, with the example's method names, one of them renamed. The
// curves have a single point each, so nothing but the legend rows is blue
// or red.
struct TLegendPicture {
  TGraphPlot Plot;
  TPlotPicture Picture;
  TLegendPicture(int width, int height, int ppi) {
    Plot.SetLineCount(3);
    Plot.SetPointCount(1);
    Picture = PictureOf(Plot, width, height, ppi);
    Picture.LegendInCanvas = true;
    Picture.Legend = {{"FHWA", 0}, {"USACE-1992", 1}, {"Lambda", 2}};
    Picture.LegendInWindow = {0, 0, 10, 10};
    Picture.WindowPlotRect = {0, 0, 100, 100};
  }
};

bool Bluish(QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
bool Reddish(QColor c) { return c.red() > c.blue() + 60 && c.red() > c.green() + 60; }

// Checks a legend box drawn on a device and seen in `image`, `scale` image
// pixels to a device pixel: the coloured rows end left of the box's right
// border, and each text as the device measures it leaves the box's gap of a
// sixteenth of an inch before that border, within `tolerance` device pixels.
void ExpectLegendHoldsItsTexts(const QImage& image, double scale, const TLegendPicture& lp,
                               const QPaintDevice& device, double tolerance, const std::string& what) {
  const TPlotLayout& l = lp.Picture.Layout;
  const int ppi = l.PixelsX;
  const auto at = [&](double v) { return static_cast<int>(std::lround(v * scale)); };
  // Along a row inside the box's top gap, from its left edge to the border.
  const int y = at(l.PlotRect.Top + ppi / 64.0);
  int border = at(l.PlotRect.Left + ppi / 32.0);
  while (border < image.width() - 1 && image.pixelColor(border, y).lightness() >= 128) ++border;
  ASSERT_LT(border, image.width() - 1) << what;

  int blueEnd = -1;
  int redEnd = -1;
  for (int py = at(l.PlotRect.Top); py < at(l.PlotRect.Top + ppi); ++py)
    for (int px = at(l.PlotRect.Left); px < image.width(); ++px) {
      const QColor c = image.pixelColor(px, py);
      if (Bluish(c)) blueEnd = std::max(blueEnd, px);
      if (Reddish(c)) redEnd = std::max(redEnd, px);
    }
  EXPECT_GT(blueEnd, 0) << what;
  EXPECT_LT(blueEnd, border) << what << ": USACE-1992 runs into the border";
  EXPECT_GT(redEnd, 0) << what;
  EXPECT_LT(redEnd, border) << what << ": Lambda runs into the border";

  const QFontMetricsF fm(PlotFont(l.H, false), &device);
  const double textLeft = l.PlotRect.Left + 2 * (ppi / 16);
  for (const TLegendRow& row : lp.Picture.Legend) {
    const double end = textLeft + fm.horizontalAdvance(QString::fromStdString(row.Text));
    EXPECT_GE(border / scale - end, ppi / 16 - tolerance) << what << ": " << row.Text;
  }
}

TEST(PlotPainter, TheLegendBoxHoldsEveryTextAsTheDeviceDrawingItMeasuresIt) {
  for (int ppi : {72, 96, 192, 300}) {
    const TLegendPicture lp(6 * ppi, 4 * ppi, ppi);
    QImage image(6 * ppi, 4 * ppi, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(ppi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
      QPainter painter(&image);
      DrawPlot(painter, lp.Plot, lp.Picture);
    }
    ExpectLegendHoldsItsTexts(image, 1.0, lp, image, 0, "image at " + std::to_string(ppi) + " ppi");
  }

  // A printed page: 1200 dots per inch, looked at at 150.
  test::TempFolder folder;
  const QString pdf = QString::fromStdString(folder.file("legend.pdf").string());
  QPdfWriter writer(pdf);
  writer.setResolution(1200);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins({});
  const TLegendPicture lp(writer.width(), writer.height(), writer.logicalDpiX());
  {
    QPainter painter(&writer);
    DrawPlot(painter, lp.Plot, lp.Picture);
  }
  const QString stem = QString::fromStdString(folder.file("legend").string());
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-r", "150", "-png", "-singlefile", pdf, stem});
  ASSERT_TRUE(pdftoppm.waitForFinished(30000));
  ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
  const QImage page(stem + ".png");
  ASSERT_FALSE(page.isNull());
  // The border pixel found in the page image stands for up to 8 dots.
  ExpectLegendHoldsItsTexts(page, 150.0 / 1200, lp, writer, 1200 / 150 + 4, "PDF page");
}

// A legend the user has not moved takes a corner of the frame, and like
// one the user has placed it stays inside the picture. Twenty rows (the
// most a new window lists) at three times the font in a bitmap of 6 by 4
// inches at 72 pixels per inch make a box taller than the frame even at
// the smallest readable font: set in a corner of the frame it would reach
// beyond the picture and lose rows; it is moved back inside instead.
TEST(PlotPainter, ALegendTallerThanTheFrameStaysInsideThePicture) {
  TGraphPlot plot;
  constexpr int kRows = kMaxActiveCurves;
  plot.SetLineCount(kRows);
  plot.SetPointCount(1);
  plot.SizeFont = 30;
  TPlotPicture pic = PictureOf(plot, 432, 288, 72);
  pic.LegendInCanvas = true;
  pic.LegendInCorner = true;
  for (int i = 0; i < kRows; ++i) pic.Legend.push_back({"Head Load = " + std::to_string(50 * i) + " kips", i});
  const QImage image = Render(plot, pic);

  QImage probe(432, 288, QImage::Format_RGB32);
  const TLegendBoxLayout box = LayOutLegendBox(&probe, plot, pic);
  EXPECT_EQ(box.FontPixels, SmallestReadableFont(72));
  ASSERT_GT(box.Box.height(), pic.Layout.PlotRect.Height());
  ASSERT_TRUE(image.rect().contains(box.Box));
  // Down a column just inside the box's right border: its top border, the
  // box's white below it and above its bottom border, all in the picture.
  const int x = box.Box.right() - 1;
  EXPECT_EQ(image.pixelColor(x, box.Box.top()), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(x, box.Box.top() + 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(x, box.Box.bottom() - 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(x, box.Box.bottom()), QColor(Qt::black));
}

// The legends of the example at a large font in the default bitmap (6 by
// 4 inches at 72 pixels per inch): in the font asked for the t-z legend's
// nine rows are taller than the frame and the capacity legend covers the
// curves' tips and the axis title. Whether in its corner or where the
// user put it, the box takes a font small enough to lie inside the frame,
// never below the smallest readable font, and every row is written in it.
TEST(PlotPainter, ALegendLargerThanTheFrameTakesASmallerFontAndKeepsEveryRow) {
  const std::vector<std::string> depths = {"0 ft",     "7.525 ft", "14.96 ft", "15 ft",   "27.53 ft",
                                           "39.96 ft", "40 ft",    "55.03 ft", "69.96 ft"};
  const std::vector<std::string> methods = {"FHWA", "USACE", "Lambda", "API", "NGI", "MTD"};
  struct Case {
    std::string what;
    int sizeFont;
    const std::vector<std::string>& rows;
    bool inCorner;
  };
  const std::vector<Case> cases = {
      {"t-z curves at 3 times the font", 30, depths, true},
      {"t-z curves at 2.5 times the font", 25, depths, true},
      {"t-z curves at 3 times the font, legend moved by the user", 30, depths, false},
      {"total capacity at 3 times the font", 30, methods, true},
  };
  for (const Case& c : cases) {
    TGraphPlot plot;
    const int rows = static_cast<int>(c.rows.size());
    plot.SetLineCount(rows);
    plot.SetPointCount(1);
    plot.SizeFont = c.sizeFont;
    TPlotPicture pic = PictureOf(plot, 432, 288, 72);
    pic.LegendInCanvas = true;
    pic.LegendInCorner = c.inCorner;
    for (int i = 0; i < rows; ++i) pic.Legend.push_back({c.rows[static_cast<std::size_t>(i)], i});
    pic.LegendInWindow = {700, 300, 800, 500};  // lower right of the window's frame
    pic.WindowPlotRect = {0, 0, 900, 600};
    const QImage image = Render(plot, pic);

    const TLegendBoxLayout box = LayOutLegendBox(const_cast<QImage*>(&image), plot, pic);
    const TPixelRect& f = pic.Layout.PlotRect;
    // A corner takes the box inside the frame's lines; a box the user placed
    // may lie on them.
    const QRect frame = c.inCorner ? QRect(f.Left + 1, f.Top + 1, f.Width() - 1, f.Height() - 1)
                                   : QRect(f.Left, f.Top, f.Width() + 1, f.Height() + 1);
    EXPECT_TRUE(frame.contains(box.Box)) << c.what;
    EXPECT_LT(box.FontPixels, pic.Layout.H) << c.what;
    EXPECT_GE(box.FontPixels, SmallestReadableFont(72)) << c.what;
    // Each row's text in its colour, within its band of the box.
    const int gap = 72 / 32;
    for (int r = 1; r < rows; ++r) {
      const int top = box.Box.top() + gap + r * (gap + box.TextHeight);
      const QRect band(box.Box.left() + 2 * (72 / 16), top, box.Box.width() - 2 * (72 / 16), box.TextHeight);
      EXPECT_GT(CountColour(image, ToQColor(CurveColor(r)), band), 3) << c.what << ": " << c.rows[std::size_t(r)];
    }
  }

  // A legend that fits keeps the font asked for.
  TGraphPlot plot;
  plot.SetLineCount(static_cast<int>(methods.size()));
  plot.SetPointCount(1);
  TPlotPicture pic = PictureOf(plot, 432, 288, 72);
  pic.LegendInCanvas = pic.LegendInCorner = true;
  for (int i = 0; i < static_cast<int>(methods.size()); ++i) pic.Legend.push_back({methods[std::size_t(i)], i});
  QImage image(432, 288, QImage::Format_RGB32);
  EXPECT_EQ(LayOutLegendBox(&image, plot, pic).FontPixels, pic.Layout.H);
}

// A bitmap of 6 by 4 inches has a soil column of 0.3 inch: a label in the
// plot's font would be wider than the column and lose its first and last
// letters. Each label is made to fit: drawing it changes nothing on the
// bar's outline, only inside it.
TEST(PlotPainter, SoilLabelsFitTheNarrowColumnOfASixByFourInchBitmap) {
  for (int ppi : {72, 150}) {
    TGraphPlot plot;
    FillThreeCurves(plot);
    SetThreeLayers(plot, {{{kClayPattern, 30}, {kSandPattern, 70}, {kClayPattern, 100}}});
    const TPlotPicture pic = PictureOf(plot, 6 * ppi, 4 * ppi, ppi);
    const QImage bare = Render(plot, pic);
    plot.GetLayer(0).Name = "CLAY";
    plot.GetLayer(1).Name = "SAND";
    plot.GetLayer(2).Name = "CLAY";
    const QImage labelled = Render(plot, pic);

    const TPixelRect& s = pic.Layout.SoilRect;
    const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
    long double top = 0;
    for (long double bottom : {30.0L, 70.0L, 100.0L}) {
      const int from = map.YToScreen(top) + 2;
      const int to = map.YToScreen(bottom) - 2;
      int onOutline = 0;
      int inside = 0;
      for (int y = from; y <= to; ++y) {
        for (int x : {s.Left, s.Right - 1}) onOutline += labelled.pixelColor(x, y) != bare.pixelColor(x, y);
        for (int x = s.Left + 1; x < s.Right - 1; ++x) inside += labelled.pixelColor(x, y) != bare.pixelColor(x, y);
      }
      const std::string bar = std::to_string(ppi) + " ppi, the bar down to " + std::to_string(int(bottom));
      EXPECT_EQ(onOutline, 0) << bar << ": its label covers the outline";
      EXPECT_GT(inside, 20) << bar << ": no label";
      top = bottom;
    }
  }
}

// A 6 by 4 inch bitmap at 72 pixels per inch has a soil column of 0.3
// inch, 22 pixels: across it a label would be some 5 pixels high. The
// labels are written up along the column in the plot's own font; the 0.8
// inch column of the window holds them across.
TEST(PlotPainter, SoilLabelsRunAlongANarrowColumnInThePlotFont) {
  QImage device(10, 10, QImage::Format_RGB32);
  const QString sand = QStringLiteral(" SAND ");
  for (int ppi : {72, 150}) {
    TGraphPlot plot;
    FillThreeCurves(plot);
    SetThreeLayers(plot, {{{kClayPattern, 30}, {kSandPattern, 70}, {kClayPattern, 100}}});
    const TPlotPicture pic = PictureOf(plot, 6 * ppi, 4 * ppi, ppi);
    const TPixelRect& s = pic.Layout.SoilRect;
    const TPlotMapping map(pic.View, pic.Layout.PlotRect, true);
    const int barHeight = map.YToScreen(70) - map.YToScreen(30);
    const std::string at = std::to_string(ppi) + " ppi";
    const TSoilLabelLayout fit =
        LayOutSoilLabel(&device, sand, s.Width() - 2, barHeight - 2, pic.FontPixels, SmallestReadableFont(ppi));
    EXPECT_TRUE(fit.Upwards) << at;
    EXPECT_EQ(fit.FontPixels, pic.FontPixels) << at;

    // Drawn: the label's ink in the sand bar is taller than it is wide, and
    // its letters are as high (across the column) as the plot font's.
    const QImage bare = Render(plot, pic);
    plot.GetLayer(1).Name = sand.toStdString();
    const QImage labelled = Render(plot, pic);
    QRect ink;
    for (int y = map.YToScreen(30) + 2; y <= map.YToScreen(70) - 2; ++y)
      for (int x = s.Left + 1; x < s.Right - 1; ++x)
        if (labelled.pixelColor(x, y) != bare.pixelColor(x, y) && labelled.pixelColor(x, y) != QColor(Qt::white))
          ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << at;
    EXPECT_GT(ink.height(), 2 * ink.width()) << at;
    EXPECT_GE(ink.width(), pic.FontPixels * 6 / 10) << at << ": capitals lower than the font's";
  }

  TGraphPlot plot;
  SetThreeLayers(plot, {{{kClayPattern, 30}, {kSandPattern, 70}, {kClayPattern, 100}}});
  TLayoutSettings s;
  s.ShowLayers = true;
  const TPlotLayout window = ComputeLayout(TPlotTarget::Window, {0, 0, 800, 600}, s);
  const TSoilLabelLayout fit =
      LayOutSoilLabel(&device, sand, window.SoilRect.Width() - 2, 100, PlotFontPixels(96), SmallestReadableFont(96));
  EXPECT_FALSE(fit.Upwards);
  EXPECT_EQ(fit.FontPixels, PlotFontPixels(96));
}

}  // namespace
}  // namespace korba
