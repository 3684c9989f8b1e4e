// Whole-column, whole-row sizing of a table window. When the user drags a
// border, the window takes the size that shows whole columns and whole rows
// and comes closest to what the user asked for. Four layouts compete: no
// scroll bar, a vertical one, a horizontal one, both. Each is scored by how
// far it sticks out of the proposed size; the smallest excess wins, and
// ties go in that order (fewer scroll bars first).
#pragma once

#include <cstdint>
#include <vector>

namespace korba {

// Borders being dragged (a corner is two of them).
enum TSizingEdge : unsigned { SizeLeft = 1, SizeRight = 2, SizeTop = 4, SizeBottom = 8 };

// The measures of a table window, in pixels of its client area.
struct TTableMetrics {
  std::vector<int> ColumnWidths;  // the scrolled (data) columns, each with its grid line
  int RowCount = 0;               // data rows
  int RowHeight = 0;              // one data row with its grid line
  int FrameWidth = 0;             // width besides the data columns and a scroll bar
  int FrameHeight = 0;            // height besides the data rows and a scroll bar
  int ButtonRowWidth = 0;         // the narrowest the window may be: its buttons, comment and caption
  int ScrollBarWidth = 0;         // width of a vertical scroll bar
  int ScrollBarHeight = 0;        // height of a horizontal scroll bar
};

// The part of the table shown: first scrolled column and row (0-based data
// indices) and how many columns and rows are shown.
struct TTableView {
  int FirstColumn = 0;
  int FirstRow = 0;
  int Columns = 0;
  int Rows = 0;
};

struct TSizingRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TSizingChoice {
  TSizingRect Rect;
  TTableView View;
  bool HorizontalBar = false;
  bool VerticalBar = false;
};

// The window of one layout for a proposed size: without a horizontal bar
// every column, else columns from the current first one rightwards, then
// leftwards, as long as they fit the proposed width (and always until the
// button row fits); rows likewise without the button rule. A drag of only
// the top or bottom border keeps the current columns, of only the left or
// right border the current rows. The rectangle is not placed (Left and Top
// are 0). Refuses a table without a data column with "There must be at
// least 2 columns in grid".
TSizingChoice CandidateSize(const TTableMetrics& metrics, const TTableView& current, int proposedWidth,
                            int proposedHeight, unsigned edges, bool horizontalBar, bool verticalBar);

// Area of the smallest rectangle holding both sizes, less the proposed area:
// 0 when the candidate fits inside the proposal.
std::int64_t ExcessArea(int width, int height, int proposedWidth, int proposedHeight);

// The winning layout, placed so that the borders opposite to those dragged
// stay where they were in the proposal.
TSizingChoice ChooseTableSize(const TTableMetrics& metrics, const TTableView& current,
                              const TSizingRect& proposed, unsigned edges);

}  // namespace korba
