// Where a new legend goes: the corner of the plot frame that hides the
// least of the curves, their lines and points, bottom-right when there is
// no better one.
#include "plot_legend.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace korba {
namespace {

using Curve = std::vector<TFloatPoint>;

// A 400 by 300 pixel frame showing 0..100 both ways; a box of 100 by 60.
constexpr TPixelRect kFrame{0, 0, 400, 300};
constexpr TPlotRange kView{0, 100, 0, 100};
constexpr int kBoxWidth = 100;
constexpr int kBoxHeight = 60;
constexpr int kMarker = 3;

void Fill(TGraphPlot& plot, const std::vector<Curve>& curves) {
  plot.SetLineCount(static_cast<int>(curves.size()));
  int i = 0;
  for (const Curve& c : curves) plot.GetLine(i++).Points = c;
}

// Ten points along a straight line from a to b.
Curve Line(TFloatPoint a, TFloatPoint b) {
  Curve c;
  for (int j = 0; j <= 9; ++j) c.push_back({a.X + (b.X - a.X) * j / 9, a.Y + (b.Y - a.Y) * j / 9});
  return c;
}

TLegendCorner Corner(const TGraphPlot& plot) {
  return LeastCoveredCorner(plot, kView, kFrame, kBoxWidth, kBoxHeight, kMarker);
}

TEST(PlotLegend, CornersLieInsideTheFrameWithTheDefaultOnItsRightAndBottomEdges) {
  const TPixelRect frame{10, 20, 410, 320};
  EXPECT_EQ(LegendCornerOrigin(TLegendCorner::BottomRight, frame, 100, 60), (TPixel{310, 260}));
  EXPECT_EQ(LegendCornerOrigin(TLegendCorner::TopRight, frame, 100, 60), (TPixel{310, 21}));
  EXPECT_EQ(LegendCornerOrigin(TLegendCorner::BottomLeft, frame, 100, 60), (TPixel{11, 260}));
  EXPECT_EQ(LegendCornerOrigin(TLegendCorner::TopLeft, frame, 100, 60), (TPixel{11, 21}));
}

TEST(PlotLegend, ANewLegendTakesTheCornerThatHidesTheFewestPoints) {
  struct Case {
    std::string what;
    bool xOnTop;
    std::vector<Curve> curves;
    TLegendCorner expected;
  };
  const std::vector<Case> cases = {
      {"depth plot, capacity growing to the pile tip at the bottom right", true,
       {Line({0, 0}, {100, 100}), Line({0, 0}, {80, 100})}, TLegendCorner::TopRight},
      {"depth plot whose tip lies at the bottom left, skin friction along the top", true,
       {Line({0, 0}, {100, 0}), Line({100, 0}, {0, 100})}, TLegendCorner::BottomRight},
      {"load-settlement plot, y upwards: the curve leaves the bottom right free", false,
       {Line({0, 0}, {100, 100})}, TLegendCorner::BottomRight},
      {"points in the whole right half", true, {Line({75, 0}, {75, 100}), Line({95, 0}, {95, 100})},
       TLegendCorner::BottomLeft},
      {"every corner covered but the top left", true,
       {Line({80, 0}, {100, 10}), Line({0, 90}, {10, 100}), Line({90, 90}, {100, 100})}, TLegendCorner::TopLeft},
      {"no corner covered: the default", true, {Line({50, 0}, {50, 100})}, TLegendCorner::BottomRight},
      {"no curves: the default", true, {}, TLegendCorner::BottomRight},
      {"equal counts in every corner: the default", true,
       {Curve{{5, 5}, {95, 5}, {5, 95}, {95, 95}}}, TLegendCorner::BottomRight},
      {"equal counts away from the default: the earlier corner", true,
       {Curve{{95, 5}}, Curve{{95, 6}}, Curve{{95, 95}}, Curve{{95, 96}}, Curve{{5, 95}}, Curve{{5, 5}}},
       TLegendCorner::BottomLeft},
      {"a line between sparse points crosses both right corners: it hides more than a lone point", true,
       {Curve{{90, 0}, {90, 100}}, Curve{{5, 95}}, Curve{{5, 5}}}, TLegendCorner::BottomLeft},
      {"a line crosses the bottom right between two points outside it", true, {Curve{{70, 100}, {100, 70}}},
       TLegendCorner::TopRight},
  };
  for (const Case& c : cases) {
    TGraphPlot plot;
    plot.XOnTop = c.xOnTop;
    Fill(plot, c.curves);
    EXPECT_EQ(Corner(plot), c.expected) << c.what;
  }
}

TEST(PlotLegend, OnlyDrawnCurvesCountAndAMarkerAtTheBoxEdgeCounts) {
  // The tip at the bottom right, on a curve that is hidden or inactive.
  TGraphPlot plot;
  Fill(plot, {Line({0, 0}, {100, 100}), Line({50, 0}, {50, 100})});
  plot.GetLine(0).Visible = false;
  EXPECT_EQ(Corner(plot), TLegendCorner::BottomRight);
  plot.GetLine(0).Visible = true;
  plot.GetLine(0).Active = false;
  EXPECT_EQ(Corner(plot), TLegendCorner::BottomRight);
  plot.GetLine(0).Active = true;
  EXPECT_EQ(Corner(plot), TLegendCorner::TopRight);

  // A point two pixels left of the box: its marker reaches under the box.
  const TPlotMapping map(kView, kFrame, true);
  TGraphPlot edge;
  Fill(edge, {Curve{{74.5L, 95}}});  // pixel x 298, the box starts at 300
  const TPixelRect box{300, 240, 399, 299};
  EXPECT_EQ(PointsUnderBox(edge, map, box, 0), 0);
  EXPECT_EQ(PointsUnderBox(edge, map, box, kMarker), 1);
  // Points that are not numbers are not drawn and hide nothing.
  edge.GetLine(0).Points.push_back({std::numeric_limits<long double>::quiet_NaN(), 95});
  EXPECT_EQ(PointsUnderBox(edge, map, box, kMarker), 1);
}

TEST(PlotLegend, TheLengthOfALineInsideABoxCountsOnlyWhatRunsInside) {
  const TPixelRect box{100, 100, 200, 160};
  struct Case {
    std::string what;
    TPixel a, b;
    double expected;
  };
  const std::vector<Case> cases = {
      {"across the whole box", {50, 130}, {250, 130}, 100},
      {"wholly inside", {110, 110}, {140, 150}, 50},
      {"from inside out through the right edge", {150, 150}, {250, 150}, 50},
      {"diagonal through two corners", {50, 50}, {250, 250}, 60 * std::sqrt(2.0)},
      {"along the top edge", {0, 100}, {400, 100}, 100},
      {"above the box", {0, 99}, {400, 99}, 0},
      {"past a corner", {190, 90}, {210, 110}, 0},
      {"a single point inside", {150, 150}, {150, 150}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SegmentLengthInBox(c.a, c.b, box), c.expected, 1e-9) << c.what;
    EXPECT_NEAR(SegmentLengthInBox(c.b, c.a, box), c.expected, 1e-9) << c.what << ", backwards";
  }
}

// A curve breaks where a point is not a number: the legend hides no line
// across the gap, and nothing of a hidden curve.
TEST(PlotLegend, TheCoverOfABoxCountsTheDrawnLinesOnly) {
  const TPlotMapping map(kView, kFrame, true);
  const TPixelRect box{300, 240, 399, 299};  // the bottom-right corner
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  TGraphPlot plot;
  Fill(plot, {Curve{{70, 90}, {110, 90}}});  // pixel row 270 from x 280 to 440
  EXPECT_NEAR(CurvesUnderBox(plot, map, box, 0), 99, 1e-9);
  EXPECT_NEAR(CurvesUnderBox(plot, map, box, kMarker), 99, 1e-9);
  plot.GetLine(0).Points = {{70, 90}, {nan, 90}, {110, 90}};
  EXPECT_EQ(CurvesUnderBox(plot, map, box, 0), 0);
  plot.GetLine(0).Points = {{80, 90}, {90, 90}};  // two points and the 40 pixels between
  EXPECT_NEAR(CurvesUnderBox(plot, map, box, kMarker), 40 + 2 * (2 * kMarker + 1), 1e-9);
  plot.GetLine(0).Visible = false;
  EXPECT_EQ(CurvesUnderBox(plot, map, box, kMarker), 0);
}

}  // namespace
}  // namespace korba
