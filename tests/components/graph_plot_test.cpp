// The plot data model: line and point counts, legend texts, unit tokens.
#include "graph_plot.h"

#include <gtest/gtest.h>

namespace korba {
namespace {

TEST(GraphPlot, Defaults) {
  TGraphPlot p;
  EXPECT_EQ(p.CurveName, "Curve #");
  EXPECT_TRUE(p.ShowLegend);
  EXPECT_FALSE(p.ShowLayers);
  EXPECT_EQ(p.Markers, 1);
  EXPECT_EQ(p.SizeFont, 10);
  EXPECT_EQ(p.LegendFont, 11);
  EXPECT_EQ(p.Units(), 1);
  EXPECT_TRUE(p.XOnTop);
  EXPECT_TRUE(p.LimitActive);
  EXPECT_FALSE(p.FormCreated);
  EXPECT_EQ(p.PointCount(), 0);
}

TEST(GraphPlot, LineAndPointCounts) {
  TGraphPlot p;
  // SetPointCount passes a count on to existing lines only, so without lines the plot still
  // answers 0.
  p.SetPointCount(4);  // no lines: nothing happens
  EXPECT_EQ(p.PointCount(), 0);
  p.SetLineCount(2);
  p.SetPointCount(5);
  p.SetLineCount(3);  // a curve added later has the same zero points
  EXPECT_EQ(p.GetLine(2).PointCount(), 5);
  EXPECT_EQ(p.GetPoint(2, 4).X, 0);
  // Number is one-based: the line at index 2 has Number 3, which the legend texts build on.
  EXPECT_EQ(p.GetLine(2).Number, 3);
  EXPECT_TRUE(p.GetLine(2).Visible);
  EXPECT_TRUE(p.GetLine(2).Active);
  EXPECT_EQ(p.GetLine(2).Owner, &p);
  // GetPoint returns a reference into the line's own Points, so assigning through it changes the
  // curve itself.
  p.GetPoint(1, 3) = {2.5L, -7};
  EXPECT_EQ(p.GetLine(1).Points[3].X, 2.5L);
  // Five points give the indices 0 to 4, so 5 is the first one refused.
  EXPECT_THROW(p.GetPoint(1, 5), EListError);
  EXPECT_THROW(p.GetLine(3), EListError);
  p.SetPointCount(-2);
  EXPECT_EQ(p.PointCount(), 0);
  p.SetLineCount(-1);
  EXPECT_EQ(p.LineCount(), 0);
  p.SetLayerCount(2);
  p.SetLayerPointCount(1);
  p.GetLayerPoint(1, 0).Y = 12.5L;
  EXPECT_EQ(p.LayerCount(), 2);
  EXPECT_EQ(p.LayerPointCount(), 1);
  EXPECT_EQ(p.GetLayer(1).Owner, &p);
}

// The text is looked up in three steps: the line's own Name, then the plot's Captions entry at the
// line's index, then CurveName followed by Number.
TEST(GraphPlot, LegendTextFallsBackFromNameToCaptionToNumber) {
  TGraphPlot p;
  p.SetLineCount(3);
  // One caption serves three lines, so index 1 lies past the end of Captions and falls back to
  // "Curve #" plus 2.
  p.Captions = {"Skin"};
  EXPECT_EQ(p.GetLine(0).GetLegendText(), "Skin");
  EXPECT_EQ(p.GetLine(1).GetLegendText(), "Curve #2");
  EXPECT_EQ(p.GetLine(2).GetLegendText(), "Curve #3");
  p.GetLine(0).Name = "Total";
  EXPECT_EQ(p.GetLine(0).GetLegendText(), "Total");
  // CurveName is read on each call, so a new prefix shows at once in lines that already exist.
  p.CurveName = "Method ";
  EXPECT_EQ(p.GetLine(2).GetLegendText(), "Method 3");
  p.SetLayerCount(1);
  p.GetLayer(0).Name = "Sand";
  EXPECT_EQ(p.GetLayer(0).GetLegendText(), "Sand");
}

TEST(GraphPlot, UnitsAreClamped) {
  TGraphPlot p;
  // Stored units stay within 1 to 3: -5 and 0 become 1, and 7 becomes 3.
  for (auto [written, stored] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}}) {
    p.SetUnits(written);
    EXPECT_EQ(p.Units(), stored) << written;
  }
}

TEST(ExpandUnitTokens, PerUnitSystem) {
  struct Case {
    const char* unitTemplate;
    const char* us;
    const char* si;
  };
  // One force and one length token are replaced at most: "F2 F" gives "tons F". The digit belongs
  // to the token, so F2 must not be read as F followed by a 2. System 3 leaves the template
  // unchanged.
  const Case cases[] = {{"F1/L2^2", "kips/ft^2", "kN/m^2"}, {"F/L^2", "lbs/in^2", "kN/m^2"},
                        {"F2/L2", "tons/ft", "kN/m"},       {"F/L", "lbs/in", "kN/m"},
                        {"L1", "in", "mm"},                 {"L", "in", "m"},
                        {"F2 F", "tons F", "kN F"},         {"L2 L1", "ft L1", "m L1"},
                        {"", "", ""},                       {"deg", "deg", "deg"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandUnitTokens(c.unitTemplate, 1), c.us) << c.unitTemplate;
    EXPECT_EQ(ExpandUnitTokens(c.unitTemplate, 2), c.si) << c.unitTemplate;
    EXPECT_EQ(ExpandUnitTokens(c.unitTemplate, 3), c.unitTemplate) << c.unitTemplate;
  }
}

}  // namespace
}  // namespace korba
