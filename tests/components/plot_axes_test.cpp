// Ranges, ticks, the world-to-pixel mapping and the zoom rules of a plot.
#include "plot_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korba {
namespace {

TGraphPlot& PlotOf(TGraphPlot& plot, std::initializer_list<TFloatPoint> points) {
  plot.SetLineCount(1);
  plot.SetPointCount(static_cast<int>(points.size()));
  int j = 0;
  for (const TFloatPoint& p : points) plot.GetPoint(0, j++) = p;
  return plot;
}

TEST(PlotAxes, NiceStepRoundsToTheDecadeOrATenthOfIt) {
  const struct {
    long double range, step;
  } cases[] = {{250, 10}, {500, 100}, {300, 100}, {299, 10}, {1, 0.1L}, {0.02L, 0.001L}, {0.05L, 0.01L}};
  for (const auto& c : cases) EXPECT_NEAR(NiceStep(c.range), c.step, c.step * 1e-12) << c.range;
  EXPECT_EQ(NiceStep(0), 0);
  EXPECT_EQ(NiceStep(std::numeric_limits<long double>::infinity()), 0);
}

TEST(PlotAxes, RangeHoldsTheOriginAndMovesOutwardsToTheStep) {
  const struct {
    std::initializer_list<TFloatPoint> points;
    TPlotRange range;
  } cases[] = {
      {{{0, 0}, {250, 250}}, {0, 250, 0, 250}},
      {{{-3, 5}, {480, 5}}, {-100, 500, 0, 5}},        // all y at 5: 0 is still inside
      {{{12.5L, -0.37L}, {7, 0.2L}}, {0, 13, -0.4L, 0.2L}},
      {{{0, 0}, {0, 0}}, {-0.01L, 0.01L, -0.01L, 0.01L}},  // flat at the origin: widened
  };
  for (const auto& c : cases) {
    TGraphPlot plot;
    TPlotRange r;
    ASSERT_TRUE(ComputeRange(PlotOf(plot, c.points), r));
    EXPECT_NEAR(r.XMin, c.range.XMin, 1e-12);
    EXPECT_NEAR(r.XMax, c.range.XMax, 1e-12);
    EXPECT_NEAR(r.YMin, c.range.YMin, 1e-12);
    EXPECT_NEAR(r.YMax, c.range.YMax, 1e-12);
  }
  TGraphPlot empty;
  TPlotRange r;
  ASSERT_TRUE(ComputeRange(empty, r));
  EXPECT_NEAR(r.YMax, 0.01L, 1e-15);
}

TEST(PlotAxes, PointsThatAreNoNumbersAreLeftOutAndHugeValuesAreRefused) {
  const long double inf = std::numeric_limits<long double>::infinity();
  TGraphPlot plot;
  TPlotRange r;
  ASSERT_TRUE(ComputeRange(PlotOf(plot, {{std::nanl(""), 9e9L}, {inf, 1}, {40, 20}}), r));
  EXPECT_EQ(r.XMax, 40);
  EXPECT_EQ(r.YMax, 20);

  const long double big = std::numeric_limits<long double>::max();
  TGraphPlot huge;
  r = {1, 2, 3, 4};
  EXPECT_FALSE(ComputeRange(PlotOf(huge, {{-big, 0}, {big, 1}}), r));
  EXPECT_EQ(r, (TPlotRange{1, 2, 3, 4}));
}

TEST(PlotAxes, MajorTickStepIsOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    long double span;
    int count;
    long double step;
  } cases[] = {{500, 4, 100}, {0.35L * 3, 3, 0.2L}, {1200, 2, 500}, {1000, 1, 1000}, {90, 10, 10}, {45, 1, 20}};
  for (const auto& c : cases) EXPECT_NEAR(MajorTickStep(c.span, c.count), c.step, c.step * 1e-12) << c.span;
}

TEST(PlotAxes, TicksEveryFifthOfTheMajorStepFromTheLowestToTheHighest) {
  TTicks t;
  // 4 major ticks across 0..500: major 100, minor 20, indices 0..25.
  ASSERT_TRUE(ComputeTicks({0, 500, -90, 10}, {0, 0, 4 * 6 * 14 + 5, 24 * 14}, 14, t));
  EXPECT_NEAR(t.Step.X, 20, 1e-12);
  EXPECT_EQ(t.FirstX, 0);
  EXPECT_EQ(t.LastX, 25);
  EXPECT_NEAR(t.Step.Y, 4, 1e-12);  // 100 over 4: 25 gives major 20
  EXPECT_EQ(t.FirstY, -22);
  EXPECT_EQ(t.LastY, 2);

  // A decimal step loses no tick to rounding: 0..0.2 in steps of 0.04.
  ASSERT_TRUE(ComputeTicks({0, 0.2L, 0, 1}, {0, 0, 1 * 6 * 10, 6 * 10}, 10, t));
  EXPECT_EQ(t.LastX, 5);

  // A zoomed view away from the origin still holds index 0.
  ASSERT_TRUE(ComputeTicks({300, 400, 0, 1}, {0, 0, 60, 60}, 10, t));
  EXPECT_EQ(t.FirstX, 0);
  int first = 0;
  int last = 0;
  VisibleTickIndices(t.Step.X, t.FirstX, t.LastX, 300, 400, first, last);
  EXPECT_NEAR(first * t.Step.X, 300, 1e-9);
  EXPECT_NEAR(last * t.Step.X, 400, 1e-9);

  // Too small for one major tick, or no font: no ticks.
  EXPECT_FALSE(ComputeTicks({0, 1, 0, 1}, {0, 0, 83, 500}, 14, t));
  EXPECT_FALSE(ComputeTicks({0, 1, 0, 1}, {0, 0, 500, 500}, 0, t));
}

TEST(PlotAxes, MappingFollowsTheAxisDirectionAndRoundsHalvesToEven) {
  const TPlotRange view{0, 100, 0, 50};
  const TPixelRect rect{10, 20, 210, 120};
  const TPlotMapping depth(view, rect, true);
  const TPlotMapping upward(view, rect, false);
  EXPECT_EQ(depth.ValueToScreen(0, 0), (TPixel{10, 20}));
  EXPECT_EQ(depth.ValueToScreen(100, 50), (TPixel{210, 120}));
  EXPECT_EQ(upward.ValueToScreen(100, 50), (TPixel{210, 20}));  // larger values higher up
  EXPECT_EQ(depth.ValueToScreen(0.25L, 0.25L), (TPixel{10, 20}));  // 0.5 pixel: to even
  EXPECT_EQ(depth.ValueToScreen(0.75L, 0.75L), (TPixel{12, 22}));  // 1.5 pixels: to even
  // Far outside the view the pixel is held, not wrapped.
  EXPECT_GT(depth.XToScreen(1e30L), 1000);
  EXPECT_LT(depth.XToScreen(-1e30L), -1000);

  const TFloatPoint p = upward.ScreenToPoint({110, 20});
  EXPECT_NEAR(p.X, 50, 1e-12);
  EXPECT_NEAR(p.Y, 50, 1e-12);
  const TFloatPoint left = depth.ScreenToPoint({9, 70});
  EXPECT_EQ(left.X, 0);
  EXPECT_EQ(left.Y, 0);
}

TEST(PlotAxes, ZoomOutDoublesTheViewUpToTheFullRange) {
  const TPlotRange full{0, 100, 0, 100};
  TPlotRange view{40, 45, 10, 12};
  view = ZoomOut(view, full, {42, 11});
  EXPECT_EQ(view, (TPlotRange{37, 47, 9, 13}));
  view = ZoomOut(view, full, {1, 99});  // near the edges: shifted inside
  EXPECT_EQ(view, (TPlotRange{0, 20, 92, 100}));
  for (int i = 0; i < 4; ++i) view = ZoomOut(view, full, {50, 50});
  EXPECT_EQ(view, full);
  view = ZoomOut(view, full, {10, 10});
  EXPECT_EQ(view, full);
}

TEST(PlotAxes, ABandNarrowerThanATwentiethIsWidenedToIt) {
  const TPlotRange full{-100, 300, 0, 50};
  // A hundredth of the range, in the middle: a twentieth centred on it.
  TPlotRange r = ZoomToBand(full, {102, 25.25L}, {98, 24.75L});
  EXPECT_NEAR(r.XMin, 90, 1e-12);
  EXPECT_NEAR(r.XMax, 110, 1e-12);
  EXPECT_NEAR(r.YMin, 23.75L, 1e-12);
  EXPECT_NEAR(r.YMax, 26.25L, 1e-12);
  // At the edges the twentieth stays inside the full range.
  r = ZoomToBand(full, {-100, 49.9L}, {-98, 50});
  EXPECT_NEAR(r.XMin, -100, 1e-12);
  EXPECT_NEAR(r.XMax, -80, 1e-12);
  EXPECT_NEAR(r.YMin, 47.5L, 1e-12);
  EXPECT_NEAR(r.YMax, 50, 1e-12);
  // A band wide enough is taken as it is.
  r = ZoomToBand(full, {0, 0}, {200, 10});
  EXPECT_EQ(r, (TPlotRange{0, 200, 0, 10}));
}

TEST(PlotAxes, NumbersInTheGeneralFormatWithTwoExponentDigits) {
  EXPECT_EQ(FormatPlotNumber(0, 4), "0");
  EXPECT_EQ(FormatPlotNumber(0.12000000001L, 4), "0.12");
  EXPECT_EQ(FormatPlotNumber(-250, 4), "-250");
  EXPECT_EQ(FormatPlotNumber(1.5e6L, 4), "1.5E06");
  EXPECT_EQ(FormatPlotNumber(2e-7L, 4), "2E-07");
  EXPECT_EQ(FormatPlotNumber(1e123L, 4), "1E123");
  EXPECT_EQ(FormatPlotNumber(12.345678L, 5), "12.346");
}

}  // namespace
}  // namespace korba
