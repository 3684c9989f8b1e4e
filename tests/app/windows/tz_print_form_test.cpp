/*
 * Tests the print window for t-z curves: its check box maps to the project's PrintTZCurves and
 * enables the button that opens the depth table. The first test swaps table windows for a spy that
 * records which table was shown. The TZDepthTable fixture instead installs real table windows in
 * the host's MDI area, to check the caption's width and the row limit.
 */
#include "tz_print_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include "support/input_test_host.h"
#include "table_form.h"

namespace korba {
namespace {

TEST(TZPrintWindow, TheBoxSwitchesPrintingAndTheDepthTable) {
  test::TTestHost host;
  ASSERT_TRUE(host.Shown);
  test::TTableWindowSpy tables;
  TGridTable& depths = *host.Tables().TblTZDepth;
  depths.SetRowCount(3);
  host.Project().PrintTZCurves = 1;
  TDlgTZPrint* form = host.Show<TDlgTZPrint>();
  EXPECT_TRUE(form->ChkPrint->isChecked());
  ASSERT_TRUE(form->EditDepths->isEnabled());
  form->EditDepths->click();
  ASSERT_EQ(tables.Shown.size(), 1u);
  EXPECT_EQ(tables.Shown[0], &depths);
  depths.HideTable();

  form->ChkPrint->click();
  EXPECT_FALSE(form->EditDepths->isEnabled());
  EXPECT_TRUE(host.Close(form));
  EXPECT_EQ(host.Project().PrintTZCurves, 0);
  EXPECT_EQ(depths.RowCount(), 3);
  EXPECT_TRUE(host.IsModified());

  // Close has flushed the deferred deletion of the old frame, so the earlier pointer is dead and
  // Show builds a fresh form that must load the stored 0.
  form = host.Show<TDlgTZPrint>();
  EXPECT_FALSE(form->ChkPrint->isChecked());
  EXPECT_FALSE(form->EditDepths->isEnabled());
  form->ChkPrint->click();
  EXPECT_TRUE(host.DeactivateActiveChild());
  EXPECT_EQ(host.Project().PrintTZCurves, 1);
}

// The depth table opened from the window, as a real table window in the
// host's window area.
class TZDepthTable : public ::testing::Test {
 protected:
  TZDepthTable() {
    InstallTableWindows(&host.Area);
    host.Project().PrintTZCurves = 1;
  }
  // The body runs before the host member is destroyed, so the table window is hidden while its MDI
  // area still exists, and no factory is left behind for later tests.
  ~TZDepthTable() override {
    Depths().HideTable();
    InstallTableWindows(nullptr);
    TGridTable::WindowFactory = nullptr;
  }
  TGridTable& Depths() { return *host.Tables().TblTZDepth; }
  TTableForm* Open() {
    host.Show<TDlgTZPrint>()->EditDepths->click();
    return dynamic_cast<TTableForm*>(Depths().Form());
  }

  test::TTestHost host;
};

TEST_F(TZDepthTable, OpensWideEnoughForItsCaption) {
  // One narrow column under a long caption: the caption bar must show
  // "Depths for Internally-generated t-z curves" whole.
  ASSERT_TRUE(host.Shown);
  TTableForm* window = Open();
  ASSERT_NE(window, nullptr);
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle().trimmed(), "Depths for Internally-generated t-z curves");

  // The room the frame's style gives the caption text, beside the icon and
  // the buttons, against the text in the caption's font (bold at most).
  QStyleOptionTitleBar bar;
  bar.initFrom(frame);
  bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
  bar.text = frame->windowTitle();
  bar.icon = frame->windowIcon();
  // The window flags and the full set of sub-controls let the style reserve room for the frame's
  // own buttons; without them the label could come out too wide.
  bar.titleBarFlags = frame->windowFlags();
  bar.titleBarState = Qt::WindowActive;
  bar.subControls = QStyle::SC_All;
  const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, frame);
  QFont bold = frame->font();
  bold.setBold(true);
  EXPECT_GE(label.width(), QFontMetrics(bold).horizontalAdvance(frame->windowTitle()));
}

TEST_F(TZDepthTable, OpensBesideTheWindowAndTakesAtMost100Depths) {
  ASSERT_TRUE(host.Shown);
  // Starting one below the limit lets a single click reach it: 99 rows become 100, and then both
  // adding and inserting must be switched off.
  Depths().SetRowCount(99);
  TTableForm* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host.Area.subWindowList().size(), 2);
  ASSERT_TRUE(window->BtnAdd->isEnabled());
  window->BtnAdd->click();
  EXPECT_EQ(Depths().RowCount(), 100);
  EXPECT_FALSE(window->BtnAdd->isEnabled());
  EXPECT_FALSE(window->BtnIns->isEnabled());
}

}  // namespace
}  // namespace korba
