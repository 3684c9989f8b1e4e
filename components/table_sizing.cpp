/*
 * Snaps a table window being resized to whole columns and rows. ChooseTableSize tries the four
 * combinations of scroll bars, has CandidateSize build a view and a size for each, and keeps the
 * one with the lowest ExcessArea. A direction without a bar shows the whole table; one with a bar
 * keeps its current view unless a border of that direction is dragged, in which case FitColumns or
 * FitRows fills the proposed room.
 */
#include "table_sizing.h"

#include <algorithm>

#include "utilities.h"

namespace korba {

namespace {

// Columns around the current first one that fit `room` (always at least one,
// and more while the grid is narrower than `least`).
void FitColumns(const std::vector<int>& widths, int first, int base, int room, int least,
                TTableView& view, int& width) {
  const int count = static_cast<int>(widths.size());
  // Needs at least one column, or the upper bound would fall below the lower one; CandidateSize
  // checks this before calling.
  first = std::clamp(first, 0, count - 1);
  width = base;
  int shown = 0;
  // The first column is taken even when it is wider than the room, so the view is never empty.
  auto fits = [&](int w) { return shown == 0 || width + w <= room || width < least; };
  int last = first;  // one past the last column taken
  while (last < count && fits(widths[static_cast<std::size_t>(last)])) {
    width += widths[static_cast<std::size_t>(last)];
    ++last;
    ++shown;
  }
  // Columns to the left are tried even when the right side stopped for lack of room, as a narrower
  // one may still fit. Widths 30, 50, 80 with first = 1, base = 10, room = 100 and least = 0: 50
  // makes 60, 80 would make 140, then 30 makes 90, so the view starts at column 0 with two
  // columns.
  while (first > 0 && fits(widths[static_cast<std::size_t>(first - 1)])) {
    --first;
    width += widths[static_cast<std::size_t>(first)];
    ++shown;
  }
  view.FirstColumn = first;
  view.Columns = shown;
}

// Rows from the current first one down, then upwards when the table ends.
void FitRows(int rowCount, int rowHeight, int first, int base, int room, TTableView& view, int& height) {
  first = std::clamp(first, 0, std::max(rowCount - 1, 0));
  // One row is counted whether or not it fits; an empty table has none.
  int rows = rowCount > 0 ? 1 : 0;
  height = base + rows * rowHeight;
  while (first + rows < rowCount && height + rowHeight <= room) {
    ++rows;
    height += rowHeight;
  }
  // Rows are equally high, so this runs only when the table's end, not the room, stopped the loop
  // above. With 10 rows of 20, first = 8, base = 30 and room = 120, rows 8 and 9 make 70, then 7
  // and 6 make 110.
  while (first > 0 && height + rowHeight <= room) {
    --first;
    ++rows;
    height += rowHeight;
  }
  view.FirstRow = first;
  view.Rows = rows;
}

int SumWidths(const std::vector<int>& widths, int first, int count) {
  int sum = 0;
  for (int c = first; c < first + count && c < static_cast<int>(widths.size()); ++c)
    sum += widths[static_cast<std::size_t>(c)];
  return sum;
}

}  // namespace

TSizingChoice CandidateSize(const TTableMetrics& metrics, const TTableView& current, int proposedWidth,
                            int proposedHeight, unsigned edges, bool horizontalBar, bool verticalBar) {
  const int columnCount = static_cast<int>(metrics.ColumnWidths.size());
  Check<Exception>(columnCount > 0, "There must be at least 2 columns in grid");
  TSizingChoice choice;
  choice.HorizontalBar = horizontalBar;
  choice.VerticalBar = verticalBar;
  const bool columnsDragged = (edges & (SizeLeft | SizeRight)) != 0;
  const bool rowsDragged = (edges & (SizeTop | SizeBottom)) != 0;

  // A vertical bar takes its space from the width, and a horizontal one from the height below, so
  // each bar affects the other direction's fit.
  const int widthBase = metrics.FrameWidth + (verticalBar ? metrics.ScrollBarWidth : 0);
  int width = 0;
  if (!horizontalBar) {
    choice.View.FirstColumn = 0;
    choice.View.Columns = columnCount;
    width = widthBase + SumWidths(metrics.ColumnWidths, 0, columnCount);
  } else if (!columnsDragged) {
    choice.View.FirstColumn = std::clamp(current.FirstColumn, 0, columnCount - 1);
    // The count is limited to the columns left from the first one on, in case the current view
    // reaches past the table's end.
    choice.View.Columns = std::clamp(current.Columns, 1, columnCount - choice.View.FirstColumn);
    width = widthBase + SumWidths(metrics.ColumnWidths, choice.View.FirstColumn, choice.View.Columns);
  } else {
    FitColumns(metrics.ColumnWidths, current.FirstColumn, widthBase, proposedWidth, metrics.ButtonRowWidth,
               choice.View, width);
  }
  choice.Rect.Width = std::max(width, metrics.ButtonRowWidth);

  const int heightBase = metrics.FrameHeight + (horizontalBar ? metrics.ScrollBarHeight : 0);
  int height = 0;
  if (!verticalBar) {
    choice.View.FirstRow = 0;
    choice.View.Rows = metrics.RowCount;
    height = heightBase + metrics.RowCount * metrics.RowHeight;
  } else if (!rowsDragged) {
    choice.View.FirstRow = std::clamp(current.FirstRow, 0, std::max(metrics.RowCount - 1, 0));
    // The lower bound drops to 0 for an empty table, where the upper bound is 0 too; a fixed 1
    // would give std::clamp crossed bounds.
    choice.View.Rows = std::clamp(current.Rows, std::min(1, metrics.RowCount),
                                  metrics.RowCount - choice.View.FirstRow);
    height = heightBase + choice.View.Rows * metrics.RowHeight;
  } else {
    FitRows(metrics.RowCount, metrics.RowHeight, current.FirstRow, heightBase, proposedHeight, choice.View,
            height);
  }
  choice.Rect.Height = height;
  return choice;
}

std::int64_t ExcessArea(int width, int height, int proposedWidth, int proposedHeight) {
  // The smallest rectangle covering both sizes, less the proposed one: 90 by 110 against 100 by
  // 100 gives 11000 - 10000 = 1000, while a candidate no larger in either direction scores 0. The
  // products are formed in 64 bits because large sizes could overflow an int.
  const std::int64_t outer = static_cast<std::int64_t>(std::max(width, proposedWidth)) *
                             std::max(height, proposedHeight);
  return outer - static_cast<std::int64_t>(proposedWidth) * proposedHeight;
}

TSizingChoice ChooseTableSize(const TTableMetrics& metrics, const TTableView& current,
                              const TSizingRect& proposed, unsigned edges) {
  // In the order that wins a tie.
  static constexpr bool kBars[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
  TSizingChoice best;
  std::int64_t bestScore = 0;
  for (int k = 0; k < 4; ++k) {
    const TSizingChoice candidate = CandidateSize(metrics, current, proposed.Width, proposed.Height, edges,
                                                  kBars[k][0], kBars[k][1]);
    const std::int64_t score =
        ExcessArea(candidate.Rect.Width, candidate.Rect.Height, proposed.Width, proposed.Height);
    // The strict comparison leaves a tie with the earlier entry of kBars, so fewer bars win over
    // both.
    if (k == 0 || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  // The borders not dragged stay put.
  best.Rect.Left = (edges & SizeLeft) ? proposed.Left + proposed.Width - best.Rect.Width : proposed.Left;
  // Dragging the top keeps the bottom border fixed: top 100 and height 200 snapped to 180 give top
  // 120.
  best.Rect.Top = (edges & SizeTop) ? proposed.Top + proposed.Height - best.Rect.Height : proposed.Top;
  return best;
}

}  // namespace korba
