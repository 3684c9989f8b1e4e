/*
 * Drives table windows with key presses, clicks, wheel turns and resizes, and checks that the
 * stored data and the grid agree. A test builds a TGridTable, opens its window, mostly through
 * Open, enters text in the cell editor and reads back the data, the cursor and the captured
 * messages. Refused entries are recognised by their message count, which runs on through a test
 * unless it is cleared. The fixture installs the table windows before each test and runs pending
 * events afterwards, so that windows waiting for deletion are gone before the next one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

#include "column_editors.h"
#include "columns.h"
#include "message_notifier.h"
#include "qstring_print.h"
#include "table_form.h"

using namespace korba;

namespace {

// processEvents alone does not reliably carry out deleteLater when no event loop is running, so
// the deferred deletions are sent explicitly, for all objects. The second pass handles whatever
// those deletions posted.
void SettleEvents() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

class TableFormTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallTableWindows(); }
  void TearDown() override { SettleEvents(); }

  // A table of float columns with the given number of rows.
  static std::unique_ptr<TGridTable> FloatTable(int columns, int rows) {
    auto table = std::make_unique<TGridTable>();
    table->Caption = "Depths";
    // Each column gets two header lines, "Depth 1" over "of layer" for the first, and the unit
    // template from which the header takes its "(ft)".
    for (int k = 0; k < columns; ++k)
      table->AddColumn<TFloatColumn>({"Depth " + std::to_string(k + 1), "of layer"}).UnitsTemplate = "L2";
    table->SetRowCount(rows);
    return table;
  }

  // Opens the table's window and gives it the focus.
  static TTableForm* Open(TGridTable& table) {
    table.ShowTable();
    auto* form = static_cast<TTableForm*>(table.Form());
    // The caller must check for null with ASSERT_NE before it uses the form.
    if (!form) return nullptr;
    form->activateWindow();
    QApplication::setActiveWindow(form);
    // ASSERT macros cannot be used in a function that returns a value, so a window that does not
    // become active is recorded as a failure and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    // A widget has the keyboard focus only while its window is active, so this comes after the
    // activation.
    form->CellEditor->setFocus();
    return form;
  }

  // Selecting everything first lets the first key replace the old text: "2+3" typed over a refused
  // "2+" leaves just "2+3". An empty entry would leave the old text in place.
  static void Type(TTableForm* form, const QString& entry) {
    form->CellEditor->selectAll();
    QTest::keyClicks(form->CellEditor, entry);
  }

  static void Enter(TTableForm* form) { QTest::keyClick(form->CellEditor, Qt::Key_Return); }

  // The grid cursor as (data row, data column).
  static std::pair<int, int> Cursor(const TTableForm* form) {
    // Row() counts the header rows and Col() starts at 1 for the first data column. With two
    // header lines, grid row 2 and column 1 give (0, 0). The pair is row first, while GetData and
    // SelectGridCell take the column first.
    return {form->Row() - form->FirstDataRow(), form->Col() - 1};
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it is still there while
  // the last events run. Each test starts with its own capture.
  TNotifierCapture Messages;
};

}  // namespace

// Return stores the value of the expression and moves one row down. An entry that cannot be
// evaluated stores nothing, shows one message and leaves text, focus and cursor as they were.
TEST_F(TableFormTest, EnterStoresTheEvaluatedEntryAndARefusedEntryKeepsTheCursor) {
  auto table = FloatTable(2, 3);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  // The caption is followed by a space even when nothing comes after it.
  EXPECT_EQ(form->windowTitle(), "Depths ");
  EXPECT_EQ(form->FirstDataRow(), 2);
  EXPECT_EQ(form->Grid->horizontalHeaderItem(0)->text(), "Depth 1\nof layer (ft)");
  EXPECT_EQ(Cursor(form), std::make_pair(0, 0));

  Type(form, "12*2");
  Enter(form);
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 24.0L);
  EXPECT_EQ(form->Grid->item(0, 0)->text(), "24");
  EXPECT_EQ(Cursor(form), std::make_pair(1, 0));
  EXPECT_TRUE(table->GetChanged());

  Type(form, "abc");
  Enter(form);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Entry could not be evaluated:\rinvalid character(s) in expression");
  EXPECT_EQ(Cursor(form), std::make_pair(1, 0));
  EXPECT_EQ(form->CellEditor->text(), "abc");
  EXPECT_TRUE(form->CellEditor->hasFocus());
  // Column 0, row 1: the refused "abc" left the initial zero alone.
  EXPECT_EQ(table->GetData(0, 1).GetFloat(), 0.0L);

  // A click on another cell is refused the same way.
  const QRect other = form->Grid->visualRect(form->Grid->model()->index(2, 1));
  QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, {}, other.center());
  // The count runs on from the refused Return, so the click added exactly one message.
  EXPECT_EQ(Messages.Count(), 2);
  EXPECT_EQ(Cursor(form), std::make_pair(1, 0));
}

TEST_F(TableFormTest, EnterRunsDownAColumnThenToTheNextColumnTheGridEditsThenBackToTheFirst) {
  TGridTable table;
  table.AddColumn<TFloatColumn>({"A"});
  table.AddColumn<TEnumColumn>({"Kind"}).SetChoices({"one", "two"});
  table.AddColumn<TFloatColumn>({"B"});
  table.AddColumn<TFloatColumn>({"C"});
  table.SetRowCount(2);
  TTableForm* form = Open(table);
  ASSERT_NE(form, nullptr);
  // Data column 1 holds the choices and is skipped: Return goes from (1, 0) to (0, 2), and from
  // the last cell (1, 3) round to (0, 0).
  const std::pair<int, int> path[] = {{0, 0}, {1, 0}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 0}};
  for (const auto& expected : path) {
    EXPECT_EQ(Cursor(form), expected);
    Enter(form);
  }
  // The choice column is edited by its lists, never by the grid.
  form->SelectGridCell(2, form->FirstDataRow());
  // The loop's last Return moved the cursor from (0, 0) to (1, 0). Grid column 2 is data column 1,
  // the choices, so selecting it leaves the cursor there.
  EXPECT_EQ(Cursor(form), std::make_pair(1, 0));
  EXPECT_EQ(Messages.Count(), 0);
}

TEST_F(TableFormTest, RowButtonsFollowTheRowLimits) {
  struct Case {
    int MinRows, MaxRows, Rows;
    // Add stands for both the add and the insert button, since both need room below the maximum;
    // Delete needs more rows than the minimum.
    bool Shown, Add, Delete;
  };
  const Case cases[] = {
      {2, 2, 2, false, false, false},  // a fixed number of rows: no buttons
      {1, 0, 1, true, true, false},    // no upper limit; at the minimum
      {1, 40, 40, true, false, true},  // at the maximum
      {1, 40, 45, true, false, true},  // a stored table beyond the maximum does not grow
      {1, 40, 5, true, true, true},
  };
  for (const Case& c : cases) {
    auto table = FloatTable(1, c.Rows);
    table->SetMinRows(c.MinRows);
    table->MaxRows = c.MaxRows;
    TTableForm* form = Open(*table);
    ASSERT_NE(form, nullptr);
    // Names the limits and the row count in a failure message, as all cases share the same checks.
    SCOPED_TRACE(::testing::Message() << c.MinRows << ".." << c.MaxRows << " with " << c.Rows);
    // isVisibleTo asks whether the button would show whenever the form does, so the answer does
    // not depend on the form itself being on screen.
    EXPECT_EQ(form->BtnAdd->isVisibleTo(form), c.Shown);
    EXPECT_EQ(form->BtnDel->isVisibleTo(form), c.Shown);
    EXPECT_EQ(form->BtnAdd->isEnabled(), c.Add);
    EXPECT_EQ(form->BtnIns->isEnabled(), c.Add);
    EXPECT_EQ(form->BtnDel->isEnabled(), c.Delete);
    table->HideTable();
  }
}

TEST_F(TableFormTest, ATallTableOpensOnTenRowsWithAScrollBarAndAddGrowsAWindowShowingAllItsRows) {
  auto tall = FloatTable(2, 25);
  TTableForm* form = Open(*tall);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->VisibleRows(), 10);
  EXPECT_TRUE(form->Grid->verticalScrollBar()->isVisible());
  EXPECT_FALSE(form->Grid->horizontalScrollBar()->isVisible());
  // Kept for the small table below as well, whose window must grow by exactly this height.
  const int rowHeight = form->Grid->rowHeight(0);
  EXPECT_EQ(form->Grid->viewport()->height(), 10 * rowHeight);
  // A row added below the rows shown scrolls into view.
  QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
  EXPECT_EQ(form->VisibleRows(), 10);
  // With 26 rows and 10 of them shown, the last row is in view when the top one is row 26 - 10 =
  // 16.
  EXPECT_EQ(form->TopRowOffset(), 16);
  tall->HideTable();

  auto small = FloatTable(1, 4);
  int resized = 0;
  small->OnResize = [&resized] { ++resized; };
  form = Open(*small);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->VisibleRows(), 4);
  EXPECT_FALSE(form->Grid->verticalScrollBar()->isVisible());
  const int height = form->height();
  QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
  EXPECT_EQ(small->RowCount(), 5);
  EXPECT_EQ(form->VisibleRows(), 5);
  // Below the ten-row limit the window grows with the table instead of scrolling.
  EXPECT_EQ(form->height(), height + rowHeight);
  EXPECT_TRUE(small->GetChanged());
  EXPECT_GT(resized, 0);

  // Insert puts the new row before the cursor's row; Delete takes the
  // cursor's row.
  small->GetData(0, 1).SetFloat(7);
  // Grid column 1 is data column 0, and the offset of 1 selects the data row that holds the 7.
  form->SelectGridCell(1, form->FirstDataRow() + 1);
  QTest::mouseClick(form->BtnIns, Qt::LeftButton);
  EXPECT_EQ(small->RowCount(), 6);
  // The new row took index 1 and pushed the 7 down to index 2.
  EXPECT_EQ(small->GetData(0, 2).GetFloat(), 7.0L);
  EXPECT_EQ(form->Grid->item(2, 0)->text(), "7");
  QTest::mouseClick(form->BtnDel, Qt::LeftButton);
  EXPECT_EQ(small->RowCount(), 5);
  // The cursor stayed on the inserted row, so Delete removed that one and the 7 moved back to
  // index 1.
  EXPECT_EQ(small->GetData(0, 1).GetFloat(), 7.0L);
  EXPECT_EQ(Messages.Count(), 0);
}

// Closing first tries to store the open entry; if that is refused, close returns false and both
// window and table stay as they are.
TEST_F(TableFormTest, AWindowWithARefusedEntryStaysOpenUntilTheEntryIsCorrected) {
  auto table = FloatTable(1, 2);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  Type(form, "2+");
  EXPECT_FALSE(form->close());
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(table->IsShowing());
  EXPECT_TRUE(form->isVisible());

  Type(form, "2+3");
  EXPECT_TRUE(form->close());
  // Runs any deletion the close left pending before the table is asked whether it still has a
  // form.
  SettleEvents();
  EXPECT_FALSE(table->IsShowing());
  EXPECT_EQ(table->Form(), nullptr);
  EXPECT_EQ(table->EditorForm(), nullptr);
  // No Return was pressed: the close itself evaluated and stored "2+3".
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 5.0L);
}

TEST_F(TableFormTest, ARefusedEntryScrolledOutOfViewComesBackIntoViewWhenTheWindowClosesOrStores) {
  // The user types no number in the first row, then scrolls the grid down:
  // the cell and its entry go out of view. Closing the window, or a store
  // the main window asks for, shows the message and must show the cell it
  // speaks of, with the focus.
  auto table = FloatTable(1, 25);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  Type(form, "2+");
  form->Grid->verticalScrollBar()->setValue(form->Grid->verticalScrollBar()->maximum());
  // These two checks guard the setup: without a scrolled grid and a hidden editor the test would
  // prove nothing.
  ASSERT_GT(form->TopRowOffset(), 0);
  ASSERT_FALSE(form->CellEditor->isVisible());
  // Drops anything reported while scrolling, so that the count below belongs to the close alone.
  Messages.Clear();
  EXPECT_FALSE(form->close());
  EXPECT_GE(Messages.Count(), 1);
  EXPECT_TRUE(form->isVisible());
  // The refused cell is in row 0, so bringing it into view puts the grid back at the top.
  EXPECT_EQ(form->TopRowOffset(), 0);
  EXPECT_TRUE(form->CellEditor->isVisible());
  EXPECT_EQ(form->CellEditor->text(), "2+");
  EXPECT_TRUE(form->CellEditor->hasFocus());

  // A store the main window asks for (Save, Run, another window) the same.
  form->Grid->verticalScrollBar()->setValue(form->Grid->verticalScrollBar()->maximum());
  ASSERT_FALSE(form->CellEditor->isVisible());
  Messages.Clear();
  EXPECT_FALSE(form->CommitCell());
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_EQ(form->TopRowOffset(), 0);
  EXPECT_TRUE(form->CellEditor->isVisible());
  EXPECT_TRUE(form->CellEditor->hasFocus());

  Type(form, "2+3");
  EXPECT_TRUE(form->close());
  SettleEvents();
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 5.0L);
}

// The editor shows a rounded text. If leaving a cell stored that text unedited, 0.33333333 would
// replace 1/3 and the table would count as changed.
TEST_F(TableFormTest, OnlyAnEditedCellIsStored) {
  auto table = FloatTable(1, 3);
  table->GetData(0, 0).SetFloat(1.0L / 3);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->CellEditor->text(), "0.33333333");
  // Two Returns leave rows 0 and 1, and the close leaves row 2, so every cell is passed without an
  // edit.
  Enter(form);
  Enter(form);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 1.0L / 3);  // not rounded to the 8 digits shown
  EXPECT_FALSE(table->GetChanged());
}

TEST_F(TableFormTest, AnIntegerCellRefusesAFractionAndAHugeEntryWithItsMessage) {
  TGridTable table;
  TIntColumn& counts = table.AddColumn<TIntColumn>({"Blow", "Counts"});
  counts.MinValue = 0;
  counts.MaxValue = 100;
  table.SetRowCount(2);
  TTableForm* form = Open(table);
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* Entry;
    const char* Message;
  };
  // 4294967296 is 2^32, so 4294967296+7 cut to 32 bits would be 7, which lies within 0 to 100. The
  // expected message shows that the range is checked on the full value. 2.5 is within the range
  // but not whole.
  for (const Case& c : {Case{"1e12", "Entry must be between 0 and 100."}, Case{"4294967296+7", "Entry must be between 0 and 100."},
                        Case{"2.5", "Entry must be an integer."}}) {
    Messages.Clear();
    Type(form, c.Entry);
    Enter(form);
    EXPECT_EQ(Messages.Last(), c.Message) << c.Entry;
    EXPECT_EQ(counts.GetInteger(0), 0);
    EXPECT_EQ(Cursor(form), std::make_pair(0, 0));
  }
  // An expression is accepted in an integer column when its result is whole and in range.
  Type(form, "3*1");
  Enter(form);
  EXPECT_EQ(counts.GetInteger(0), 3);
}

TEST_F(TableFormTest, LeavingTheGridWithARefusedEntryShowsOneBoxAndTakesTheFocusBack) {
  auto table = FloatTable(1, 3);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  Type(form, "abc");
  // Moving the focus is enough to have the entry checked; no click or Return is needed.
  form->BtnAdd->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(form->CellEditor->hasFocus());
  // The button's own click does not show it again, nor add a row.
  form->BtnAdd->click();
  // One refusal must give one message, although both the loss of focus and the click try to leave
  // the cell.
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(form->CellEditor->text(), "abc");
}

TEST_F(TableFormTest, ChoiceListsAndTableButtonsLieOverTheirCellsAndFollowScrolling) {
  TGridTable sand, clay;
  sand.Caption = "Sand Layer Data";
  clay.Caption = "Clay Layer Data";
  for (TGridTable* layer : {&sand, &clay}) layer->AddColumn<TFloatColumn>({"Unit", "Weight"});
  TGridTable layers;
  layers.Caption = "Soil Properties";
  layers.AddColumn<TEnumColumn>({"Soil Type"}).SetChoices({"sand", "clay"});
  auto& data = layers.AddColumn<TTableColumn>({"Layer Data"});
  // The tables are added in the order of the choices, so that value 1, sand, leads to the first
  // and value 2, clay, to the second.
  data.TableIds.Clear();
  data.TableIds.Add(&sand);
  data.TableIds.Add(&clay);
  layers.AddColumn<TFloatColumn>({"Depth"});
  layers.SetRowCount(25);
  TTableForm* form = Open(layers);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cursor(form), std::make_pair(0, 2));  // the first cell the grid edits

  // Controls gives the lists or buttons of one data column for the rows shown: 10 of the 25 here.
  auto combos = form->Editors->Controls(0);
  auto buttons = form->Editors->Controls(1);
  ASSERT_EQ(combos.size(), 10U);
  ASSERT_EQ(buttons.size(), 10U);
  // visualRect is in viewport coordinates. The controls are children of the viewport, so their
  // geometry can be compared with it directly.
  auto cell = [form](int row, int column) { return form->Grid->visualRect(form->Grid->model()->index(row, column)); };
  EXPECT_EQ(combos[3]->geometry(), cell(3, 0));
  EXPECT_EQ(buttons[3]->geometry(), cell(3, 1));
  EXPECT_EQ(combos[3]->parentWidget(), form->Grid->viewport());
  EXPECT_EQ(static_cast<QPushButton*>(buttons[0])->text(), "1: Sand Layer Data");

  auto* second = static_cast<QComboBox*>(combos[1]);
  second->setFocus();
  EXPECT_EQ(second->currentText(), "sand");
  QTest::keyClick(second, Qt::Key_Down);
  // Stored choices count from 1 while the list's index counts from 0: clay is 2 in the table and
  // index 1 in its list.
  EXPECT_EQ(layers.GetInteger(0, 1), 2);
  // The choice in column 0 decides which table the button in the same row stands for, so its text
  // changes too.
  EXPECT_EQ(layers.GetColumn(1).GetTable(1)->Caption, "Clay Layer Data");
  EXPECT_EQ(static_cast<QPushButton*>(buttons[1])->text(), "2: Clay Layer Data");
  EXPECT_TRUE(layers.GetChanged());
  // A value set by the program shows in its list.
  layers.GetData(0, 2).SetInteger(2);
  EXPECT_EQ(static_cast<QComboBox*>(combos[2])->currentIndex(), 1);

  QTest::mouseClick(buttons[1], Qt::LeftButton);
  TGridTable* layerTable = layers.GetColumn(1).GetTable(1);
  EXPECT_TRUE(layerTable->IsShowing());
  EXPECT_EQ(static_cast<TTableForm*>(layerTable->Form())->windowTitle(), "Clay Layer Data  2");
  layerTable->HideTable();

  form->Grid->verticalScrollBar()->setValue(5);
  // The controls are fetched again because they go by rows shown: entry 0 now lies over data row
  // 5, whose button is numbered 6.
  combos = form->Editors->Controls(0);
  buttons = form->Editors->Controls(1);
  ASSERT_EQ(combos.size(), 10U);
  EXPECT_EQ(combos[0]->geometry(), cell(5, 0));
  EXPECT_EQ(static_cast<QPushButton*>(buttons[0])->text(), "6: Sand Layer Data");
  EXPECT_EQ(form->Grid->verticalHeaderItem(5)->text(), "6");
  EXPECT_EQ(Messages.Count(), 0);
}

// A QComboBox normally changes its choice on a wheel turn, even without the focus. Here that would
// alter data while the user only means to scroll.
TEST_F(TableFormTest, TheWheelOverAListNotEnteredScrollsTheGridAndLeavesTheChoice) {
  TGridTable layers;
  layers.AddColumn<TEnumColumn>({"Soil Type"}).SetChoices({"sand", "clay", "silt"});
  layers.AddColumn<TFloatColumn>({"Depth"});
  layers.SetRowCount(25);
  TTableForm* form = Open(layers);
  ASSERT_NE(form, nullptr);
  auto* list = static_cast<QComboBox*>(form->Editors->Controls(0)[3]);
  const QPointF inside = list->rect().center();
  // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user.
  QWheelEvent down(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &down);
  // Still the first choice, as stored values count from 1.
  EXPECT_EQ(layers.GetInteger(0, 3), 1);
  EXPECT_GT(form->TopRowOffset(), 0);
  EXPECT_FALSE(layers.GetChanged());
}

TEST_F(TableFormTest, AValueChangedElsewhereShowsAtOnce) {
  TGridTable table;
  table.AddColumn<TFloatColumn>({"Top"}).TopDepth = true;
  table.AddColumn<TFloatColumn>({"Bottom"});
  table.SetRowCount(3);
  TTableForm* form = Open(table);
  ASSERT_NE(form, nullptr);
  // Grid column 2 is data column 1, "Bottom", in the first data row.
  form->SelectGridCell(2, form->FirstDataRow());
  Type(form, "12");
  Enter(form);
  EXPECT_EQ(form->Grid->item(1, 0)->text(), "12");  // the next layer's top follows
  table.GetData(1, 2).SetFloat(30);
  // Set through the table, not the editor, yet the grid shows it without a further call.
  EXPECT_EQ(form->Grid->item(2, 1)->text(), "30");
  // A new unit system relabels and converts the shown values.
  table.GetColumn(1).HeaderLines = {"Bottom"};
  static_cast<TFloatColumn&>(table.GetColumn(1)).UnitsTemplate = "L2";
  // Unit system 2 shows lengths in metres: 30 ft * 0.3048 = 9.144 m.
  table.SetUnits(2);
  EXPECT_EQ(form->Grid->horizontalHeaderItem(1)->text(), "Bottom (m)");
  EXPECT_EQ(form->Grid->item(2, 1)->text(), "9.144");
}

TEST_F(TableFormTest, TheWindowSnapsToWholeRowsAfterAResize) {
  auto table = FloatTable(3, 25);
  TTableForm* form = Open(*table);
  ASSERT_NE(form, nullptr);
  const int rowHeight = form->Grid->rowHeight(0);
  const QSize opened = form->size();
  // Four and a half rows fewer, dragged at the bottom border.
  form->resize(opened.width(), opened.height() - 4 * rowHeight - rowHeight / 2);
  form->SnapToWholeCells();
  // Of the 10 rows shown at opening, 4.5 were dragged away. The 5.5 left are cut to 5, so the
  // window ends 5 row heights lower than it opened.
  EXPECT_EQ(form->VisibleRows(), 5);
  EXPECT_EQ(form->height(), opened.height() - 5 * rowHeight);
  EXPECT_EQ(form->Grid->viewport()->height(), 5 * rowHeight);
  // Float columns have neither lists nor buttons laid over their cells.
  EXPECT_EQ(form->Editors->Controls(0).size(), 0U);
}

// Covers both ways a window can lose its table's support: hidden and then opened again, and open
// while the table is destroyed.
TEST_F(TableFormTest, ATableFreedOrHiddenWithItsWindowOpenTakesTheWindowAlong) {
  auto table = FloatTable(1, 2);
  ASSERT_NE(Open(*table), nullptr);
  table->HideTable();
  SettleEvents();
  EXPECT_FALSE(table->IsShowing());
  ASSERT_NE(Open(*table), nullptr);
  table.reset();  // the window goes with it
  // Runs events still pending for the window after its table is gone; a leftover use of the table
  // would show up here.
  SettleEvents();
}

TEST_F(TableFormTest, AModalWindowReturnsWhenClosedAndAsksNestedTablesModally) {
  auto table = FloatTable(1, 2);
  bool wasModal = false;
  // ShowTableModal does not return until the window is closed, so the input is queued first and
  // runs inside its event loop. Capturing by reference works because the locals outlive that call.
  QTimer::singleShot(0, [&] {
    auto* form = static_cast<TTableForm*>(table->Form());
    wasModal = form && form->IsModal() && form->isModal();
    QTest::keyClicks(form->CellEditor, "6/4");
    form->close();
  });
  table->ShowTableModal();
  SettleEvents();
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(table->IsShowing());
  // 6/4 was stored by the close, without a Return.
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 1.5L);
}

TEST_F(TableFormTest, ADocumentWindowLivesInTheDocumentAreaAndClosesWithItsFrame) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  // Installs the table windows again, this time with the area, so that ShowTable puts the form
  // into a sub-window.
  InstallTableWindows(&area);
  auto table = FloatTable(2, 3);
  table->ShowTable();
  auto* form = static_cast<TTableForm*>(table->Form());
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(area.subWindowList().size(), 1);
  QMdiSubWindow* frame = area.subWindowList().first();
  EXPECT_EQ(frame->widget(), form);
  EXPECT_EQ(form->size(), form->sizeHint());

  // setText changes the text without key presses, so QLineEdit emits textChanged but not
  // textEdited; the entry must still be checked on closing.
  form->CellEditor->setText("x");
  // Closing the frame has to ask the form inside, which refuses as it would for its own close.
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(Messages.Count(), 1);
  form->CellEditor->setText("1");
  EXPECT_TRUE(frame->close());
  SettleEvents();
  EXPECT_FALSE(table->IsShowing());
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_EQ(table->GetData(0, 0).GetFloat(), 1.0L);
  // Goes back to windows without a document area before the local area is destroyed.
  InstallTableWindows();
}

TEST_F(TableFormTest, AWindowWithAFormParentIsEmbeddedInIt) {
  QWidget host;
  host.resize(600, 400);
  auto table = FloatTable(2, 3);
  // Set before ShowTable, as the parent decides whether the form becomes a child widget or a
  // window of its own.
  table->FormParent = &host;
  host.show();
  table->ShowTable();
  auto* form = static_cast<TTableForm*>(table->Form());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), &host);
  EXPECT_FALSE(form->isWindow());
  EXPECT_EQ(form->pos(), QPoint(0, 0));
  EXPECT_TRUE(form->isVisible());
  table->HideTable();
  SettleEvents();
  // Hiding must remove the form from its host, not just make it invisible.
  EXPECT_TRUE(host.findChildren<TTableForm*>().isEmpty());
}
