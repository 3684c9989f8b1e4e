// The window in which a grid table is edited: a grid with multi-line column
// headers and a column of row numbers, the row buttons, the table's comment
// and help picture below. Choice and table columns are edited with controls
// laid over their cells; every other cell with the grid's own editor, whose
// entry is stored when the cursor leaves the cell, on Enter, when the grid
// loses the focus, when the window is deactivated and when it closes. An
// entry the column refuses shows its message and keeps the cursor, the
// focus and the window. The window shows whole columns and rows and snaps
// to them after the user resizes it.
#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

#include "grid_table.h"
#include "table_sizing.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTableWidget;
class QTimer;

namespace korba {

class TColumnEditors;

class TTableForm : public QWidget, public TTableWindow {
  Q_OBJECT

 public:
  // A hidden window for the table; ShowWindow places and shows it.
  explicit TTableForm(TGridTable& table);
  ~TTableForm() override;

  // Embedded in the table's FormParent when it has one; else modal as a
  // top-level window, or modeless as a document of the document area (a
  // top-level window when there is none). A modal show returns when the
  // window closes.
  void ShowWindow(bool modal) override;
  bool IsModal() const override { return Modal_; }
  void SetCaption(const std::string& caption) override;
  // Moves the cursor to a grid cell (row-number column and header rows
  // counted), as a user's move: the current entry is stored first.
  void SelectGridCell(int gridColumn, int gridRow) override;

  // The table edited; none once the window has closed.
  TGridTable* Table() const { return Table_; }
  // Grid rows above the data: the table's header rows.
  int FirstDataRow() const { return FirstDataRow_; }
  // Data columns and rows the window is sized for.
  int VisibleColumns() const { return VisibleColumns_; }
  int VisibleRows() const { return VisibleRows_; }
  // The grid cursor in grid cells; -1 when there is none.
  int Col() const;
  int Row() const;
  // First scrolled data column and row.
  int LeftColOffset() const;
  int TopRowOffset() const;
  // Space around and between the parts of the window.
  int Margin() const;

  // Stores the entry of the cell under the cursor when it was changed;
  // false, after its message, when the column refuses it: the cell is then
  // in view with the focus, for the user to correct. Quiet: a store the
  // user did not ask for (another window becoming the active one), which
  // does not show again a refusal already shown for this very entry in the
  // user's attempt under way (TUserAttempts).
  bool CommitCell(bool quiet = false);
  // Fills the grid from the table and lays the window out again.
  void Rebuild();
  // Sizes the grid and the window for VisibleColumns x VisibleRows and lays
  // the editors over their cells.
  void Layout();
  // Shows a cell's stored value again.
  void RefreshCell(int column, int row);
  // Gives the window, as the user left it after a resize, the nearest size
  // that shows whole columns and rows.
  void SnapToWholeCells();

  QTableWidget* Grid = nullptr;
  QLineEdit* CellEditor = nullptr;  // the grid's editor, over the current cell
  QLabel* TopLeftLabel = nullptr;
  QPushButton* BtnAdd = nullptr;
  QPushButton* BtnIns = nullptr;
  QPushButton* BtnDel = nullptr;
  QLabel* lblComments = nullptr;
  QLabel* imgHelp = nullptr;
  TColumnEditors* Editors = nullptr;

  QSize sizeHint() const override { return ClientSize_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Prepare();
  void Register();
  void FillCells();
  void PlaceCellEditor();
  void PlaceEditors();
  void ApplyClientSize();
  QWidget* Frame() const;
  QMdiSubWindow* Document() const;

  // Cursor moves.
  bool AllowMove(const QModelIndex& target);
  void CursorMoved(const QModelIndex& current);
  void MoveTo(int row, int column);
  void MoveByEnter();
  void MoveAcross(int step);
  bool IsSelectable(int visibleColumn) const;
  int NextSelectableColumn(int after) const;
  void KeepCursorInRange();
  bool OnDataCell(int& row, int& visibleColumn) const;

  // Storing and refusing.
  bool Commit(bool quiet);
  void Refuse(const QString& message, bool quiet);
  void RefocusGrid();
  void GridExit();
  void Deactivated();
  bool CanClose();
  void FormClose();
  void ShowFailure(const QString& message);

  // Row buttons.
  void BtnAddClick();
  void BtnInsClick();
  void BtnDelClick();
  int CursorDataRow() const;
  void GrowVisibleRows();

  TTableMetrics Metrics() const;

  TGridTable* Table_ = nullptr;
  QPointer<QWidget> SubWindow_;  // the document frame, when there is one
  QEventLoop* ModalLoop_ = nullptr;
  QTimer* SnapTimer_ = nullptr;
  QString EditorOriginal_;  // the cell's text when the editor took it
  QModelIndex RefusedCell_;
  QString RefusedText_;
  unsigned long long RefusedAttempt_ = 0;
  QSize ClientSize_;
  QRect LastFrame_;
  int FirstDataRow_ = 0;
  int VisibleColumns_ = 0;
  int VisibleRows_ = 0;
  int MinClientWidth_ = 0;
  int BelowGrid_ = 0;
  bool Prepared_ = false;
  bool Shown_ = false;
  bool Modal_ = false;
  bool Closing_ = false;
  bool InLayout_ = false;
  bool InRebuild_ = false;
  bool ApplyingSize_ = false;
  bool OwnMove_ = false;
  bool QuietMove_ = false;
  bool LayoutSuspended_ = false;
  bool WasActiveDocument_ = false;
};

// Tables open their windows as TTableForm from now on: modeless ones as
// documents of documentArea when one is given, else as top-level windows.
void InstallTableWindows(QMdiArea* documentArea = nullptr);

}  // namespace korba
