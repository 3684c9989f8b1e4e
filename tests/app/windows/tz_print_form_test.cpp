#include "tz_print_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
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

  form = host.Show<TDlgTZPrint>();
  EXPECT_FALSE(form->ChkPrint->isChecked());
  EXPECT_FALSE(form->EditDepths->isEnabled());
  form->ChkPrint->click();
  EXPECT_TRUE(host.DeactivateActiveChild());
  EXPECT_EQ(host.Project().PrintTZCurves, 1);
}

}  // namespace
}  // namespace korba

namespace korba {
namespace {

TEST(TZPrintWindow, TheDepthTableOpensBesideItAndTakesAtMost100Depths) {
  test::TTestHost host;
  ASSERT_TRUE(host.Shown);
  InstallTableWindows(&host.Area);
  host.Project().PrintTZCurves = 1;
  TGridTable& depths = *host.Tables().TblTZDepth;
  depths.SetRowCount(99);
  TDlgTZPrint* form = host.Show<TDlgTZPrint>();
  form->EditDepths->click();
  auto* window = dynamic_cast<TTableForm*>(depths.Form());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host.Area.subWindowList().size(), 2);
  ASSERT_TRUE(window->BtnAdd->isEnabled());
  window->BtnAdd->click();
  EXPECT_EQ(depths.RowCount(), 100);
  EXPECT_FALSE(window->BtnAdd->isEnabled());
  EXPECT_FALSE(window->BtnIns->isEnabled());
  depths.HideTable();
  InstallTableWindows(nullptr);
  TGridTable::WindowFactory = nullptr;
}

}  // namespace
}  // namespace korba
