// The plot picture drawn into an image and checked by its pixels.
#include "plot_painter.h"
#include "soil_patterns.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
  plot.ShowLayers = true;
  plot.SetLayerCount(3);
  plot.SetLayerPointCount(1);
  plot.GetLayerPoint(0, 0) = {kSandPattern, 40};
  plot.GetLayerPoint(1, 0) = {0, 70};  // silt: no fill
  plot.GetLayerPoint(2, 0) = {kClayPattern, 100};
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
  plot.ShowLayers = true;
  plot.SetLayerCount(3);
  plot.SetLayerPointCount(1);
  plot.GetLayerPoint(0, 0) = {0, 45};
  plot.GetLayerPoint(1, 0) = {0, 60};
  plot.GetLayerPoint(2, 0) = {0, 100};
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

}  // namespace
}  // namespace korba
