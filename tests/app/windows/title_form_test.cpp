/*
 * Checks how the title window passes three text lines between its entries and the project, run
 * inside a TTestHost. Show activates the window, which loads the entries; DeactivateActiveChild or
 * Close ends the visit, and the tests then compare the project's strings and the modified flag.
 * Project values therefore have to be set before Show.
 */
#include "title_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include "support/input_test_host.h"

namespace korba {
namespace {

TEST(TitleWindow, LoadsTheProjectAndEveryChangedLineMarksItModified) {
  test::TTestHost host;
  ASSERT_TRUE(host.Shown);
  host.Project().Title = "Pier 7";
  host.Project().DesignerName = "A. Engineer";
  host.Project().JobNumber = "";
  TdlgTitle* form = host.Show<TdlgTitle>();
  EXPECT_EQ(form->TitleMemo->text(), "Pier 7");
  EXPECT_EQ(form->DataEdit1->text(), "A. Engineer");
  EXPECT_EQ(form->DataEdit2->text(), "");
  EXPECT_EQ(form->TitleMemo->maxLength(), 80);

  // Opening and leaving the window changes nothing.
  EXPECT_TRUE(host.DeactivateActiveChild());
  EXPECT_FALSE(host.IsModified());

  QLineEdit* const lines[] = {form->TitleMemo, form->DataEdit1, form->DataEdit2};
  for (QLineEdit* line : lines) {
    host.SetModified(false);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "New text");
    host.SetModified(false);  // only the store may mark it now
    // Lines handled in earlier passes are already stored with the same text, so the flag seen here
    // comes from the current line alone.
    EXPECT_TRUE(host.DeactivateActiveChild());
    EXPECT_TRUE(host.IsModified()) << line->objectName().toStdString();
  }
  EXPECT_EQ(host.Project().Title, "New text");
  EXPECT_EQ(host.Project().DesignerName, "New text");
  EXPECT_EQ(host.Project().JobNumber, "New text");
}

TEST(TitleWindow, ATitleLongerThanTheLineIsKeptUnlessEdited) {
  test::TTestHost host;
  const std::string longTitle(95, 'x');
  host.Project().Title = longTitle;
  TdlgTitle* form = host.Show<TdlgTitle>();
  EXPECT_EQ(form->TitleMemo->text().size(), 80);
  // Storing the 80 characters on show would cut off the last 15 of the 95.
  EXPECT_TRUE(host.Close(form));
  EXPECT_EQ(host.Project().Title, longTitle);
  EXPECT_FALSE(host.IsModified());
}

}  // namespace
}  // namespace korba
