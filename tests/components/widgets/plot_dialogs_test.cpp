// The plot window's dialogs on their own: bitmap size entries, legend texts
// and the active-curve flags.
#include "plot_dialogs.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "message_notifier.h"

namespace korba {
namespace {

// The size is inches times pixels per inch: 4 * 72 = 288 high and 6 * 72 = 432 wide. The button
// can be clicked without showing the dialog, because click() emits its signal directly.
TEST(SaveAttributes, DefaultsGiveFourBySixInchesAtSeventyTwo) {
  TdlgFormat dialog;
  dialog.btnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Size().Height, 288);
  EXPECT_EQ(dialog.Size().Width, 432);
  EXPECT_EQ(dialog.PixelsPerInch(), 72);
}

// The table below pairs each button with its text and colour depth in the expected order, and the
// loop then clicks through all of them.
TEST(SaveAttributes, TheColorsGroupOffersFiveDepthsSixteenColoursFirst) {
  TdlgFormat dialog;
  const auto* group = dialog.rb16->parentWidget();
  ASSERT_NE(qobject_cast<const QGroupBox*>(group), nullptr);
  EXPECT_EQ(qobject_cast<const QGroupBox*>(group)->title(), "Colors");
  EXPECT_TRUE(dialog.rb16->isChecked());
  EXPECT_EQ(dialog.Colors(), TBitmapColors::Colors16);
  const struct {
    QRadioButton* button;
    const char* text;
    TBitmapColors colors;
  } choices[] = {
      {dialog.rbBW, "Black and White", TBitmapColors::BlackAndWhite},
      {dialog.rb16, "16 Colors", TBitmapColors::Colors16},
      {dialog.rb256, "256 Colors", TBitmapColors::Colors256},
      {dialog.rbHigh, "High Color (16 bit)", TBitmapColors::HighColor},
      {dialog.rbTrue, "True Color (24 bit)", TBitmapColors::TrueColor},
  };
  // findChildren lists the direct children in the order they were added to the group, so comparing
  // it with the table by index also checks the order of the buttons.
  const QList<QRadioButton*> inOrder = group->findChildren<QRadioButton*>();
  ASSERT_EQ(inOrder.size(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(choices[i].text);
    EXPECT_EQ(inOrder[i], choices[i].button);
    EXPECT_EQ(choices[i].button->text(), choices[i].text);
    choices[i].button->click();
    EXPECT_EQ(dialog.Colors(), choices[i].colors);
    // One choice at a time.
    for (const auto& other : choices) EXPECT_EQ(other.button->isChecked(), other.button == choices[i].button);
  }
}

// A value beyond a limit is replaced by that limit, as 1.5 becomes 2 and 3e9 becomes 2147483647,
// while an entry that is not an integer keeps its text. Either way OK must not accept the dialog.
TEST(SaveAttributes, RefusedEntriesShowTheirMessageAndKeepTheDialogOpen) {
  const struct {
    const char* height;
    const char* ppi;
    const char* message;
    const char* textAfter;  // of the field refused
  } cases[] = {
      {"1.5", "72", "Entry must be greater than or equal to 2", "2"},
      {"4", "72.5", "Entry must be an integer.", "72.5"},
      {"4", "abc", "Entry must be a valid integer.", "abc"},
      {"4", "5", "Entry must be greater than or equal to 10", "10"},
      {"4", "3e9", "Entry must be less than or equal to 2147483647", "2147483647"},
  };
  for (const auto& c : cases) {
    // A new capture and dialog for each case, so the count of one message belongs to this case
    // alone and no corrected text carries over.
    TNotifierCapture messages;
    TdlgFormat dialog;
    dialog.deHeight->setText(c.height);
    dialog.dePPI->setText(c.ppi);
    dialog.btnOK->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message;
    ASSERT_EQ(messages.Count(), 1) << c.message;
    EXPECT_EQ(messages.Last(), c.message);
    // Only the first case has a height other than "4", so the height tells which of the two fields
    // was refused.
    const TDataEdit* refused = std::string(c.height) == "4" ? dialog.dePPI : dialog.deHeight;
    EXPECT_EQ(refused->text(), c.textAfter);
  }
  // An expression is replaced by its value.
  TdlgFormat dialog;
  dialog.deWidth->setText("2*3.5");
  dialog.btnOK->click();
  EXPECT_EQ(dialog.deWidth->text(), "7");
  // 2*3.5 gives 7 inches, and 7 * 72 = 504 pixels at the default resolution.
  EXPECT_EQ(dialog.Size().Width, 504);
}

// A name typed without an extension takes that of the file type chosen in
// the save dialog: choosing "PNG image" and typing "plot" saves plot.png, not
// a BMP file under a name the user did not ask for.
TEST(SaveToDiskDialog, ANameWithoutExtensionTakesThatOfTheChosenType) {
  QFileDialog dialog;
  SetUpBitmapFileDialog(dialog);
  // The cases below pick filters by index, so they rely on BMP being filter 0 and PNG filter 1.
  ASSERT_EQ(dialog.nameFilters().size(), 2);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.defaultSuffix(), "bmp");
  const struct {
    int filter;
    const char* suffix;
  } cases[] = {{1, "png"}, {0, "bmp"}, {1, "png"}};
  // PNG comes first because the suffix already starts as bmp: a BMP case at the start would pass
  // even if the signal changed nothing. Going back and forth checks the change in both directions.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix);
    // As the user's choice in the file type list reports it.
    emit dialog.filterSelected(dialog.nameFilters()[c.filter]);
    EXPECT_EQ(dialog.defaultSuffix(), c.suffix);
  }
}

// Covers both ways a text reaches the list: Enter, which refuses an empty one and restores the
// row's name, and OK, which takes over what is still in the entry.
TEST(LegendDialog, AnEmptyTextIsRefusedAndTheRowKeepsItsName) {
  TNotifierCapture messages;
  TfrmLineNames dialog({"Skin", "Tip", "Total"});
  dialog.show();
  EXPECT_EQ(dialog.edLine->text(), "Skin");
  dialog.lbLines->setCurrentRow(1);
  EXPECT_EQ(dialog.edLine->text(), "Tip");
  // The entry is written in the colour of the selected row's curve, which is blue for the second
  // one.
  EXPECT_EQ(dialog.edLine->palette().color(QPalette::Text), QColor(0, 0, 255));
  dialog.edLine->clear();
  QTest::keyClick(dialog.edLine, Qt::Key_Return);
  EXPECT_EQ(messages.Last(), "The line must have a name!");
  EXPECT_EQ(dialog.edLine->text(), "Tip");
  EXPECT_TRUE(dialog.isVisible());  // Enter does not close

  // A text typed but not yet entered is kept by OK.
  dialog.edLine->setText("End bearing");
  dialog.btnOK->click();
  EXPECT_EQ(dialog.Names(), (QStringList{"Skin", "End bearing", "Total"}));
}

// The flags carry over from one step to the next, and so does the selection, so the steps depend
// on their order.
TEST(ActiveCurvesDialog, RowsToggleOneByOneTogetherOrAllAtOnce) {
  TfrmActiveLines dialog({"Skin", "Tip", "Total"}, {true, false, true});
  dialog.show();
  // The mouse clicks further down need a window that is on screen with its rows laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.lbLines->item(0)->text(), " yes :    Skin");
  EXPECT_EQ(dialog.lbLines->item(1)->text(), " no  :    Tip");

  dialog.lbLines->setCurrentRow(1);
  dialog.ActivateDesactivateButton->click();
  EXPECT_EQ(dialog.Active(), (std::vector<bool>{true, true, true}));

  // Row 1 is still selected from setCurrentRow, so adding rows 0 and 2 makes the button act on the
  // whole list.
  dialog.lbLines->item(0)->setSelected(true);
  dialog.lbLines->item(2)->setSelected(true);  // three selected rows
  dialog.ActivateDesactivateButton->click();
  EXPECT_EQ(dialog.Active(), (std::vector<bool>{false, false, false}));

  // Mouse positions are relative to the list's viewport, the same coordinates that visualItemRect
  // returns.
  const QRect row2 = dialog.lbLines->visualItemRect(dialog.lbLines->item(2));
  QTest::mouseClick(dialog.lbLines->viewport(), Qt::LeftButton, {}, row2.center());  // as a person's double click
  QTest::mouseDClick(dialog.lbLines->viewport(), Qt::LeftButton, {}, row2.center());
  // Only row 2 changes, although all three rows were selected for the step before.
  EXPECT_EQ(dialog.Active(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(dialog.lbLines->item(2)->text(), " yes :    Total");

  // Both buttons act on the whole list whatever is selected: here only row 2 was active, and rows
  // 0 and 1 are switched on with it.
  dialog.ActivateButton->click();
  EXPECT_EQ(dialog.Active(), (std::vector<bool>{true, true, true}));
  dialog.DesactivateButton->click();
  EXPECT_EQ(dialog.Active(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace korba
