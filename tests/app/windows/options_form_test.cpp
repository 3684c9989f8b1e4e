/*
 * Drives the options window through the test host: a test sets project values, shows the form,
 * types into its entries and then closes or deactivates it. Leaving the window is what checks and
 * stores the entries, so the expectations on the project, the last message and the modified flag
 * come after that step. The fixture gives each test its own host and message capture.
 */
#include "options_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data_edit.h"
#include "message_notifier.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

class OptionsWindow : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a host that
  // is not shown.
  void SetUp() override { ASSERT_TRUE(Host.Shown); }
  TNotifierCapture Messages;
  test::TTestHost Host;
};

TEST_F(OptionsWindow, PrintEveryTakesNumbersFrom1To500RoundedToWholeOnes) {
  struct Case {
    const char* Entry;
    int Stored;  // -1: refused, the project keeps what it had
    const char* Message;
  };
  // Halves go to the even neighbour: 2.5 is stored as 2 but 3.5 as 4. 499.6 becomes 500 and is
  // accepted, and an expression such as 2*3 is evaluated before it is stored.
  for (const Case& c : {Case{"1", 1, ""}, Case{"500", 500, ""}, Case{"0", -1, "Entry must be greater than or equal to 1"},
                        Case{"501", -1, "Entry must be less than or equal to 500"},
                        Case{"2.5", 2, ""}, Case{"3.5", 4, ""}, Case{"499.6", 500, ""}, Case{"2*3", 6, ""}}) {
    SCOPED_TRACE(c.Entry);
    Host.Project().PrintEvery = 4;
    TDlgOptions* form = Host.Show<TDlgOptions>();
    test::TypeInto(form->DataEdit2, c.Entry);
    Messages.Clear();
    EXPECT_EQ(Host.Close(form), c.Stored >= 0);
    EXPECT_EQ(Messages.Last(), c.Message);
    EXPECT_EQ(Host.Project().PrintEvery, c.Stored >= 0 ? c.Stored : 4);
    if (c.Stored < 0) {
      // The window stays open with the entry until it is corrected.
      EXPECT_EQ(Host.Open<TDlgOptions>(), form);
      test::TypeInto(form->DataEdit2, "4");
      EXPECT_TRUE(Host.Close(form));
    }
  }
}

TEST_F(OptionsWindow, IncrementLengthIsAboveZero) {
  Host.Project().IncrementLength = 0;
  TDlgOptions* form = Host.Show<TDlgOptions>();
  // A stored 0 is shown as 1, and leaving the window untouched writes that 1 to the project.
  EXPECT_EQ(form->DataEdit3->text(), "1");
  EXPECT_EQ(form->DataEdit3->EditLabel()->text(), "Length of each computation &increment  (ft)");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Host.Project().IncrementLength, 1.0L);

  for (const char* entry : {"0", "-0.5"}) {
    test::TypeInto(form->DataEdit3, entry);
    Messages.Clear();
    EXPECT_FALSE(Host.Close(form));
    EXPECT_EQ(Messages.Last(), "Entry must be greater than 0.");
    EXPECT_TRUE(form->DataEdit3->hasFocus());
    EXPECT_EQ(Host.Project().IncrementLength, 1.0L);
  }
  test::TypeInto(form->DataEdit3, "0.5");
  EXPECT_TRUE(Host.Close(form));
  EXPECT_EQ(Host.Project().IncrementLength, 0.5L);

  Host.Project().SetUnits(kUnitsSI);
  form = Host.Show<TDlgOptions>();
  EXPECT_EQ(form->DataEdit3->EditLabel()->text(), "Length of each computation &increment  (m)");
}

TEST_F(OptionsWindow, TheEditorIsAProgramSettingNotPartOfTheProject) {
  TDlgOptions* form = Host.Show<TDlgOptions>();
  EXPECT_EQ(form->EdtWord->text(), "/usr/bin/editor");
  QString offered;
  // Replacing Browser lets the click run without a real file dialog and records the path it was
  // handed.
  form->Browser = [&offered](QWidget*, const QString& current) {
    offered = current;
    return QStringLiteral("/opt/editors/kate");
  };
  form->BtnBrowse->click();
  EXPECT_EQ(offered, "/usr/bin/editor");
  EXPECT_EQ(form->EdtWord->text(), "/opt/editors/kate");
  // A path different from the browsed one shows that the cancelled choice, an empty string, keeps
  // the typed text.
  test::TypeInto(form->EdtWord, "/usr/bin/gedit");
  // A cancelled choice keeps the path.
  form->Browser = [](QWidget*, const QString&) { return QString(); };
  form->BtnBrowse->click();
  EXPECT_TRUE(Host.Close(form));
  EXPECT_EQ(Host.WordProcessorPath(), "/usr/bin/gedit");
  EXPECT_FALSE(Host.IsModified());
}

}  // namespace
}  // namespace korba
