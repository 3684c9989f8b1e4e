// Curve colours, marker shapes and the legend rows of the active curves.
#include "plot_style.h"

#include <gtest/gtest.h>

#include "plot_legend.h"

namespace korba {
namespace {

TEST(PlotStyle, ColoursRepeatEverySeventeenCurves) {
  EXPECT_EQ(CurveColor(0), (TRgb{0, 0, 0}));
  EXPECT_EQ(CurveColor(1), (TRgb{0, 0, 255}));
  EXPECT_EQ(CurveColor(2), (TRgb{255, 0, 0}));
  EXPECT_EQ(CurveColor(16), (TRgb{0, 255, 255}));
  EXPECT_EQ(CurveColor(17), CurveColor(0));  // the 18th curve is black again
}

TEST(PlotStyle, MarkerShapesRepeatEveryTen) {
  // Corners (without the closing one) and the corner at the top or bottom.
  const auto corners = [](int n) { return static_cast<int>(MarkerOutline(n, 30, 30).size()) - 1; };
  EXPECT_EQ(corners(0), 3);
  EXPECT_EQ(MarkerOutline(0, 30, 30)[0], (TPixel{0, 30}));  // pointing down
  EXPECT_EQ(corners(1), 4);
  EXPECT_EQ(MarkerOutline(1, 30, 30)[0], (TPixel{21, -21}));  // upright square
  EXPECT_EQ(corners(2), 3);
  EXPECT_EQ(MarkerOutline(2, 30, 30)[0], (TPixel{0, -30}));  // pointing up
  EXPECT_EQ(MarkerOutline(3, 30, 30)[1], (TPixel{30, 0}));   // diamond
  EXPECT_EQ(MarkerOutline(10, 30, 30), MarkerOutline(0, 30, 30));
  EXPECT_EQ(corners(14), 5);  // a pentagon
  EXPECT_EQ(corners(19), 10);
  for (int n : {0, 4, 9}) EXPECT_EQ(MarkerOutline(n, 3, 3).front(), MarkerOutline(n, 3, 3).back());
}

TEST(PlotStyle, CurvePenGrowsWithTheResolution) {
  EXPECT_EQ(CurvePenWidth(96, 1), 1);
  EXPECT_EQ(CurvePenWidth(600, 1), 3);
  EXPECT_EQ(CurvePenWidth(96, 4), 4);
}

TEST(PlotLegend, FirstTwentyCurvesActiveAndRowsInCurveOrder) {
  TGraphPlot plot;
  plot.SetLineCount(25);
  plot.GetLine(3).Active = false;
  ActivateCurves(plot);
  EXPECT_TRUE(plot.GetLine(3).Active);
  EXPECT_TRUE(plot.GetLine(19).Active);
  EXPECT_FALSE(plot.GetLine(20).Active);
  EXPECT_EQ(BuildLegendRows(plot, false).size(), 20u);
  plot.LimitActive = false;
  ActivateCurves(plot);
  EXPECT_EQ(BuildLegendRows(plot, false).size(), 25u);

  TGraphPlot three;
  three.SetLineCount(3);
  three.GetLine(1).Active = false;
  three.onGetCaption = [](int i, std::string& text) { text += i == 2 ? " (tip)" : ""; };
  const auto rows = BuildLegendRows(three, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Curve, 2);
  EXPECT_EQ(rows[1].Text, "Curve #3 (tip)");
  EXPECT_EQ(BuildLegendRows(three, false)[1].Text, "Curve #3");
}

}  // namespace
}  // namespace korba
