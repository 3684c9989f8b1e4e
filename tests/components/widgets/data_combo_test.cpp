/*
 * Drives a numeric combo box in a shown window and checks the text, number, limits and messages
 * that result. The fixture focuses the combo before each test, and Leave sends Tab so that the
 * combo validates its entry as the focus moves on to the edit field. Messages raised by validation
 * go to the capture, where a test can count and read them without a box waiting for an answer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "active_window.h"
#include "data_combo.h"
#include "data_edit.h"
#include "message_notifier.h"
#include "qstring_print.h"

using namespace korba;

namespace {

class DataComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Window);
    Combo = new TDataCombo(&Window);
    Other = new TDataEdit(&Window);
    layout->addWidget(Combo);
    layout->addWidget(Other);
    ASSERT_TRUE(test::ShowActive(Window));
    Combo->setFocus();
  }

  void Leave() { QTest::keyClick(Combo, Qt::Key_Tab); }

  // Declared before Window, so it is destroyed after the window and the fields in it.
  TNotifierCapture Messages;
  QWidget Window;
  TDataCombo* Combo = nullptr;
  TDataEdit* Other = nullptr;
};

}  // namespace

TEST_F(DataComboTest, AChosenItemStandsForItsValue) {
  Combo->addItems({"Sand", "Clay"});
  Combo->Values = {"1", "2"};
  // A new combo has both limits at 0, so a minimum of 1 would lie above the maximum until this
  // line has run.
  Combo->SetMaxVal(2);
  Combo->SetMinVal(1);
  QTest::keyClick(Combo, Qt::Key_Down);
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_EQ(Combo->currentText(), "Clay");
  Leave();
  EXPECT_EQ(Messages.Count(), 0);
  EXPECT_TRUE(Combo->Valid());
  // "Clay" is item 1, so leaving puts Values[1], "2", in its place.
  EXPECT_EQ(Combo->currentText(), "2");
  EXPECT_DOUBLE_EQ(static_cast<double>(Combo->Number()), 2);
}

TEST_F(DataComboTest, TypedKeysAreTheCharactersOfANumberInUpperCase) {
  Combo->SetMaxVal(1e6L);
  Combo->lineEdit()->clear();
  // The e arrives as E, while x, +, / and the space are dropped.
  QTest::keyClicks(Combo, "1.5e3x+/ ");
  EXPECT_EQ(Combo->currentText(), "1.5E3");
  QTest::keyClick(Combo, Qt::Key_Backspace);
  QTest::keyClicks(Combo, "2");
  EXPECT_EQ(Combo->currentText(), "1.5E2");
  Leave();
  EXPECT_TRUE(Combo->Valid());
  EXPECT_EQ(Combo->currentText(), "1.5E2");  // a combo keeps the text it accepted
}

TEST_F(DataComboTest, LimitsShowEightDigitsAndANewComboAcceptsOnlyZero) {
  EXPECT_EQ(Combo->currentText(), "0");
  EXPECT_EQ(Combo->MinVal(), 0.0L);
  EXPECT_EQ(Combo->MaxVal(), 0.0L);
  Combo->SetMaxVal(1.0L / 3);
  Combo->setEditText("1");
  Leave();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Entry must be less than or equal to 0.33333333");
  EXPECT_EQ(Combo->currentText(), "0.33333333");
  EXPECT_TRUE(Combo->hasFocus());

  Combo->SetIntegerOnly(true);
  Combo->SetMaxVal(10);
  // 3.7 lies within the limit of 10, but the integer rule cuts off its fraction instead of
  // rounding it to 4.
  Combo->SetNumber(3.7L);
  EXPECT_EQ(Combo->currentText(), "3");
  Combo->setEditText("2.5");
  EXPECT_FALSE(ValidateDataCombo(Combo));
  EXPECT_EQ(Messages.Last(), "Entry must be an integer.");
}

TEST_F(DataComboTest, LabelNamesThePlainUnitCodes) {
  QLabel label;
  Combo->SetEditLabel(&label);
  Combo->SetCaption("Load");
  Combo->SetUnitsString("F");
  Combo->SetUnits(2);
  EXPECT_EQ(label.text(), "Load (kN)");
}
