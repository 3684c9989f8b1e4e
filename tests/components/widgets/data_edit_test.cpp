#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "active_window.h"
#include "data_edit.h"
#include "expression_evaluator.h"
#include "message_notifier.h"
#include "qstring_print.h"

using namespace korba;

namespace {

// A window with two edit fields: the user types into the first and leaves it
// for the second.
class DataEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Window);
    Label = new QLabel(&Window);
    Edit = new TDataEdit(&Window);
    Other = new TDataEdit(&Window);
    layout->addWidget(Label);
    layout->addWidget(Edit);
    layout->addWidget(Other);
    ASSERT_TRUE(test::ShowActive(Window));
  }

  // Types the entry into the field and leaves it with Tab.
  void TypeAndLeave(const QString& entry) {
    Edit->setFocus();
    Edit->clear();
    QTest::keyClicks(Edit, entry);
    QTest::keyClick(Edit, Qt::Key_Tab);
  }

  TNotifierCapture Messages;
  QWidget Window;
  QLabel* Label = nullptr;
  TDataEdit* Edit = nullptr;
  TDataEdit* Other = nullptr;
};

}  // namespace

TEST_F(DataEditTest, LeavingReplacesAnExpressionByItsValue) {
  TypeAndLeave("2*3+1");
  EXPECT_EQ(Edit->text(), "7");
  EXPECT_TRUE(Edit->Valid());
  EXPECT_EQ(Messages.Count(), 0);
  EXPECT_TRUE(Other->hasFocus());
}

TEST_F(DataEditTest, AValueShowsTheTenDigitsOfTheFileAndTheEntryKeepsTheValueBehindThem) {
  // A diameter after a change of units: the noise is not shown, and an entry
  // left as it is holds the value itself, also after leaving it.
  const long double diameter = 18 * 25.4000000001016L;
  Edit->SetNumber(diameter);
  EXPECT_EQ(Edit->text(), "457.2");
  EXPECT_EQ(Edit->Number(), diameter);
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_EQ(Edit->text(), "457.2");
  EXPECT_EQ(Edit->Number(), diameter);

  // An expression is replaced by its value, which is what the entry holds.
  TypeAndLeave("1/3");
  EXPECT_EQ(Edit->text(), "0.3333333333");
  EXPECT_EQ(Edit->Number(), EvaluateExpression("1/3"));  // eighteen digits
  // Typed over, the entry holds what is typed.
  TypeAndLeave("0.3333");
  EXPECT_EQ(Edit->Number(), 0.3333L);
  Edit->SetNumber(diameter);
  TypeAndLeave("457.20");
  EXPECT_EQ(Edit->text(), "457.2");
  EXPECT_EQ(Edit->Number(), 457.2L);
}

TEST_F(DataEditTest, OperatorOverTheSelectedValueExtendsItAndEnterValidatesAndSelects) {
  Edit->setFocus();
  Edit->setText("12");
  Edit->selectAll();
  QTest::keyClick(Edit, '*');
  EXPECT_EQ(Edit->text(), "12*");
  EXPECT_EQ(Edit->cursorPosition(), 3);
  QTest::keyClick(Edit, '2');
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Edit->text(), "24");
  EXPECT_TRUE(Edit->Valid());
  EXPECT_EQ(Edit->selectedText(), "24");
  EXPECT_TRUE(Edit->hasFocus());
  // A digit over the selection replaces it as usual.
  QTest::keyClick(Edit, '5');
  EXPECT_EQ(Edit->text(), "5");
}

TEST_F(DataEditTest, AValueBeyondALimitShowsOneMessageTakesTheLimitAndKeepsTheFocus) {
  struct Case {
    long double Min, Max;
    const char* Entry;
    const char* Message;
    const char* Text;
  };
  const Case cases[] = {
      {2, 100, "1", "Entry must be greater than or equal to 2", "2"},
      {2, 100, "50*3", "Entry must be less than or equal to 100", "100"},
      {-0.5L, 0.25L, "-1", "Entry must be greater than or equal to -0.5", "-0.5"},
  };
  for (const Case& c : cases) {
    Messages.Clear();
    Edit->SetMinVal(c.Min);
    Edit->SetMaxVal(c.Max);
    TypeAndLeave(c.Entry);
    ASSERT_EQ(Messages.Count(), 1) << c.Entry;
    EXPECT_EQ(Messages.Last(), c.Message);
    EXPECT_EQ(Messages.Messages()[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(Edit->text(), c.Text);
    EXPECT_FALSE(Edit->Valid());
    EXPECT_TRUE(Edit->hasFocus()) << c.Entry;
  }
}

TEST_F(DataEditTest, RefusedEntriesKeepTheirTextWithTheirMessage) {
  struct Case {
    bool IntegerOnly;
    const char* Entry;
    const char* Message;
  };
  const Case cases[] = {
      {true, "2.5", "Entry must be an integer."},
      {true, "abc", "Entry must be a valid integer."},
      {false, "abc", "Entry could not be evaluated:\rinvalid character(s) in expression"},
      {false, "", "Entry could not be evaluated:\rentry cannot be blank"},
      // Beyond what the analysis reads in double precision: no upper limit
      // lets them through.
      {false, "1e999", "Entry could not be evaluated:\rnumber out of range"},
      {false, "-2e308", "Entry could not be evaluated:\rnumber out of range"},
      {false, "1e-999", "Entry could not be evaluated:\rnumber out of range"},
  };
  for (const Case& c : cases) {
    Messages.Clear();
    Edit->SetIntegerOnly(c.IntegerOnly);
    TypeAndLeave(c.Entry);
    ASSERT_EQ(Messages.Count(), 1) << c.Entry;
    EXPECT_EQ(Messages.Last(), c.Message);
    EXPECT_EQ(Edit->text(), c.Entry);
    EXPECT_FALSE(Edit->Valid());
    EXPECT_TRUE(Edit->hasFocus());
  }
  EXPECT_TRUE(ValidateDataControl(Other));
  EXPECT_TRUE(ValidateDataControl(Label));  // not an entry field
}

TEST_F(DataEditTest, ARefusalWhileAnotherFieldIsInvalidShowsOneBox) {
  Other->setText("abc");
  TypeAndLeave("xyz");
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Edit->hasFocus());
  EXPECT_EQ(Other->text(), "abc");
}

TEST_F(DataEditTest, HexShowsPaddedDigitsAndRefusesValuesBeyondSixtyFourBits) {
  Edit->SetHex(true);
  Edit->SetNumber(255);
  EXPECT_EQ(Edit->text(), "$00FF");
  TypeAndLeave("$1F*2");
  EXPECT_EQ(Edit->text(), "$003E");
  EXPECT_DOUBLE_EQ(static_cast<double>(Edit->Number()), 62);
  TypeAndLeave("1E30");
  EXPECT_EQ(Messages.Last(), "Entry must be a valid integer.");
  EXPECT_EQ(Edit->text(), "1E30");
  EXPECT_FALSE(Edit->Valid());
}

TEST_F(DataEditTest, LimitsFollowTheIntegerRuleAndPullTheNumberIn) {
  Edit->SetMaxVal(1e100L);
  Edit->SetIntegerOnly(true);
  EXPECT_EQ(Edit->MaxVal(), 2147483647.0L);
  EXPECT_EQ(Edit->MinVal(), -2147483648.0L);
  Edit->SetNumber(1e12L);
  EXPECT_EQ(Edit->text(), "2147483647");

  Edit->SetMinVal(5e9L);  // beyond the maximum: the maximum
  EXPECT_EQ(Edit->MinVal(), 2147483647.0L);
  Edit->SetMinVal(3);
  Edit->SetMaxVal(1);  // below the minimum: the minimum, and the number follows
  EXPECT_EQ(Edit->MaxVal(), 3.0L);
  EXPECT_EQ(Edit->text(), "3");

  // Stored settings applied in any order are taken as they come.
  TDataEdit loaded;
  loaded.SetLoading(true);
  loaded.SetMaxVal(-1);
  loaded.SetMinVal(4);
  loaded.SetNumber(9);
  loaded.SetLoading(false);
  EXPECT_EQ(loaded.MinVal(), 4.0L);
  EXPECT_EQ(loaded.MaxVal(), -1.0L);
  EXPECT_EQ(loaded.text(), "9");
}

TEST_F(DataEditTest, LabelShowsCaptionAndUnitsOfTheUnitSystemAndFollowsTheEnabledState) {
  Edit->SetEditLabel(Label);
  Edit->SetCaption("Weight");
  Edit->SetUnitsString("F/L2^3");
  Edit->SetUnits(2);
  EXPECT_EQ(Label->text(), "Weight (kN/m^3)");
  Edit->SetUnits(0);
  EXPECT_EQ(Edit->Units(), 1);
  EXPECT_EQ(Label->text(), "Weight (lbs/ft^3)");
  Edit->SetUnits(7);
  EXPECT_EQ(Edit->Units(), 3);
  EXPECT_EQ(Label->text(), "Weight (F/L2^3)");
  Edit->SetUnitsString("");
  EXPECT_EQ(Label->text(), "Weight");
  EXPECT_EQ(Label->buddy(), Edit);
  Edit->setEnabled(false);
  EXPECT_FALSE(Label->isEnabled());
  Edit->setEnabled(true);
  EXPECT_TRUE(Label->isEnabled());
}
