#include <gtest/gtest.h>

#include "table_sizing.h"
#include "utilities.h"

using namespace korba;

namespace {

// Four columns of 100 pixels and 20 rows of 20 pixels; everything else takes
// 50 pixels across and 100 down; the buttons need 250 pixels; scroll bars
// are 15 pixels. The whole table needs 450 x 500.
TTableMetrics Metrics() {
  TTableMetrics m;
  m.ColumnWidths = {100, 100, 100, 100};
  m.RowCount = 20;
  m.RowHeight = 20;
  m.FrameWidth = 50;
  m.FrameHeight = 100;
  m.ButtonRowWidth = 250;
  m.ScrollBarWidth = 15;
  m.ScrollBarHeight = 15;
  return m;
}

constexpr unsigned kRight = SizeRight, kBottom = SizeBottom, kCorner = SizeRight | SizeBottom;

}  // namespace

TEST(TableSizing, EachLayoutWinsWhereItFitsBestAndTiesGoToFewerScrollBars) {
  struct Case {
    const char* What;
    TSizingRect Proposed;
    unsigned Edges;
    TTableView Current;
    bool Horizontal, Vertical;
    TTableView View;
    int Width, Height;
  };
  const TTableView tenRows{0, 0, 4, 10};
  const Case cases[] = {
      {"everything fits", {0, 0, 1000, 1000}, kCorner, tenRows, false, false, {0, 0, 4, 20}, 450, 500},
      {"too low: vertical bar", {0, 0, 470, 300}, kBottom, tenRows, false, true, {0, 0, 4, 10}, 465, 300},
      {"too narrow: horizontal bar", {0, 0, 300, 600}, kRight, tenRows, true, false, {0, 0, 2, 20}, 250, 515},
      {"too small: both bars", {0, 0, 300, 300}, kCorner, tenRows, true, true, {0, 0, 2, 9}, 265, 295},
      // Both layouts with a vertical bar fit: the one without the second bar wins.
      {"tie: vertical before both", {0, 0, 600, 300}, kBottom, tenRows, false, true, {0, 0, 4, 10}, 465, 300},
      // Both layouts with a horizontal bar fit, the rows dragged nowhere.
      {"tie: horizontal before both", {0, 0, 300, 700}, kRight, tenRows, true, false, {0, 0, 2, 20}, 250, 515},
      // A column that ends exactly at the proposed border is shown.
      {"a column that fits exactly", {0, 0, 350, 700}, kRight, tenRows, true, false, {0, 0, 3, 20}, 350, 515},
      // The grid grows past the proposal until the buttons fit beside it.
      {"never narrower than the buttons", {0, 0, 100, 700}, kRight, tenRows, true, false, {0, 0, 2, 20}, 250, 515},
      // From the last column the window reaches back to the left.
      {"columns added leftwards", {0, 0, 400, 700}, kRight, {3, 0, 1, 20}, true, false, {1, 0, 3, 20}, 350, 515},
      // From row 15 the rows run out at the end and the first row moves up.
      {"first row moves up", {0, 0, 600, 300}, kBottom, {0, 15, 4, 5}, false, true, {0, 10, 4, 10}, 465, 300},
  };
  for (const Case& c : cases) {
    const TSizingChoice choice = ChooseTableSize(Metrics(), c.Current, c.Proposed, c.Edges);
    EXPECT_EQ(choice.HorizontalBar, c.Horizontal) << c.What;
    EXPECT_EQ(choice.VerticalBar, c.Vertical) << c.What;
    EXPECT_EQ(choice.View.FirstColumn, c.View.FirstColumn) << c.What;
    EXPECT_EQ(choice.View.Columns, c.View.Columns) << c.What;
    EXPECT_EQ(choice.View.FirstRow, c.View.FirstRow) << c.What;
    EXPECT_EQ(choice.View.Rows, c.View.Rows) << c.What;
    EXPECT_EQ(choice.Rect.Width, c.Width) << c.What;
    EXPECT_EQ(choice.Rect.Height, c.Height) << c.What;
  }
}

TEST(TableSizing, ADragAlongOneAxisKeepsTheOtherAxisAndTheOppositeBordersStay) {
  // Only the bottom border moves: the two columns shown stay, also with a
  // horizontal bar.
  const TSizingChoice low = ChooseTableSize(Metrics(), {1, 0, 2, 10}, {10, 20, 260, 250}, kBottom);
  EXPECT_TRUE(low.HorizontalBar);
  EXPECT_EQ(low.View.FirstColumn, 1);
  EXPECT_EQ(low.View.Columns, 2);
  EXPECT_EQ(low.Rect.Left, 10);
  EXPECT_EQ(low.Rect.Top, 20);

  // Dragging the top-left corner keeps the bottom-right corner.
  const TSizingChoice corner =
      ChooseTableSize(Metrics(), {0, 0, 4, 10}, {100, 100, 300, 300}, SizeLeft | SizeTop);
  EXPECT_EQ(corner.Rect.Width, 265);
  EXPECT_EQ(corner.Rect.Height, 295);
  EXPECT_EQ(corner.Rect.Left + corner.Rect.Width, 400);
  EXPECT_EQ(corner.Rect.Top + corner.Rect.Height, 400);
}

TEST(TableSizing, ExcessIsTheAreaOutsideTheProposalAndATableNeedsAColumn) {
  EXPECT_EQ(ExcessArea(100, 100, 200, 200), 0);
  EXPECT_EQ(ExcessArea(300, 100, 200, 200), 20000);
  EXPECT_EQ(ExcessArea(300, 300, 200, 200), 50000);
  TTableMetrics none = Metrics();
  none.ColumnWidths.clear();
  try {
    ChooseTableSize(none, {}, {0, 0, 300, 300}, kCorner);
    FAIL() << "a table without a column was sized";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "There must be at least 2 columns in grid");
  }
}
