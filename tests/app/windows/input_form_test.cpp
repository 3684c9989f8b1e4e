// The input-window pattern, through real windows in an MDI area: loading on
// activation, storing on deactivation after the focused entry passed, the
// close rules, one window of each kind, and the modified state.
#include "input_form.h"

#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "columns.h"
#include "data_edit.h"
#include "entry_control.h"
#include "main_tables.h"
#include "input_rules.h"
#include "material_form.h"
#include "message_notifier.h"
#include "methods_form.h"
#include "options_form.h"
#include "pile_section_forms.h"
#include "support/input_test_host.h"
#include "soil_layers_form.h"
#include "cpt_data_form.h"
#include "title_form.h"
#include "tz_print_form.h"

namespace korba {
namespace {

class InputForm : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Host.Shown); }
  TNotifierCapture Messages;
  test::TTestHost Host;
};

TEST_F(InputForm, ClosingWithAnInvalidFocusedEntryKeepsTheWindowAndTheProject) {
  Host.Project().PrintEvery = 3;
  Host.Project().IncrementLength = 2;
  TDlgOptions* form = Host.Show<TDlgOptions>();
  test::TypeInto(form->DataEdit3, "4");   // a valid change of another entry
  test::TypeInto(form->DataEdit2, "7*");  // no number
  Messages.Clear();
  EXPECT_FALSE(Host.Close(form));
  ASSERT_EQ(Host.Open<TDlgOptions>(), form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last().toStdString(), "Entry could not be evaluated:\rinvalid expression");
  EXPECT_EQ(Host.Project().PrintEvery, 3);
  EXPECT_EQ(Host.Project().IncrementLength, 2.0L);

  // Corrected, the window stores everything and goes.
  test::TypeInto(form->DataEdit2, "7");
  EXPECT_TRUE(Host.Close(form));
  EXPECT_EQ(Host.Open<TDlgOptions>(), nullptr);
  EXPECT_EQ(Host.Project().PrintEvery, 7);
  EXPECT_EQ(Host.Project().IncrementLength, 4.0L);
}

TEST_F(InputForm, AnEntryTheFocusLeftUncheckedIsCheckedBeforeTheWindowStoresOrCloses) {
  // The focus can leave an entry without its check: here it moves while a
  // message is on screen, as it does when a click on another control is
  // taken by the refusal of the entry. Closing must not drop what was
  // typed: every window checks the entry, shows its message, puts the focus
  // back on it (on its page) and stays open until it is corrected.
  TProgramData& p = Host.Project();
  p.MethodSelected[kMethodUSACE] = 1;
  p.CriticalDepthMode = 2;
  p.UserCriticalDepth = 7;
  p.OuterDiameter = 18;
  p.Perimeter = 56;
  p.ElasticModulus = 29000000;
  p.IncrementLength = 2;
  p.CptLineCount = 40;
  Host.Tables().D->SetRowCount(1);
  Host.Tables().D->GetColumn(layer_column::kBottomDepth).SetFloat(0, 80);
  struct Case {
    std::function<QWidget*()> Open;
    std::function<TDataEdit*(QWidget*)> Entry;
    std::function<long double()> Field;
    const char* Message;
    const char* Text;
    long double Typed;
  };
  const char* const noNumber = "Entry could not be evaluated:\rinvalid character(s) in expression";
  const Case cases[] = {
      {[&] { return Host.Show<TfrmShaftpeneta>(); },
       [](QWidget* f) { return static_cast<TfrmShaftpeneta*>(f)->DataEdit8; }, [&] { return p.OuterDiameter; },
       noNumber, "24", 24},
      {[&] { return Host.Show<TfrmNCsection>(); }, [](QWidget* f) { return static_cast<TfrmNCsection*>(f)->DataEdit3; },
       [&] { return p.Perimeter; }, noNumber, "60", 60},
      {[&] { return Host.Show<TfrmMaterial>(); }, [](QWidget* f) { return static_cast<TfrmMaterial*>(f)->deModulus; },
       [&] { return p.ElasticModulus; }, noNumber, "30000000", 30000000},
      {[&] { return Host.Show<TfrmWaterDepth>(); },
       [](QWidget* f) { return static_cast<TfrmWaterDepth*>(f)->DataEdit1; }, [&] { return p.UserCriticalDepth; },
       noNumber, "9", 9},
      {[&] { return Host.Show<TDlgOptions>(); }, [](QWidget* f) { return static_cast<TDlgOptions*>(f)->DataEdit3; },
       [&] { return p.IncrementLength; }, noNumber, "3", 3},
      {[&] { return Host.Show<TDlgInputMotion>(); },
       [](QWidget* f) { return static_cast<TDlgInputMotion*>(f)->DataEdit1; },
       [&] { return static_cast<long double>(p.CptLineCount); }, "Entry must be a valid integer.", "50", 50},
      {[&] { return Host.Show<TDlgSoilLayers>(); },
       [](QWidget* f) { return static_cast<TDlgSoilLayers*>(f)->Edit(0, 0); },
       [&] { return Host.Tables().D->GetColumn(layer_column::kBottomDepth).GetFloat(0); }, noNumber, "90", 90},
  };
  for (const Case& c : cases) {
    QWidget* form = c.Open();
    SCOPED_TRACE(form->windowTitle().toStdString());
    TDataEdit* entry = c.Entry(form);
    const long double before = c.Field();
    test::TypeInto(entry, "abc");
    {
      TExitGuard messageOnScreen;
      form->setFocus();
    }
    // A page of the window other than the entry's is in front.
    if (auto* methods = qobject_cast<TfrmWaterDepth*>(form)) methods->Pages->setCurrentIndex(0);
    Messages.Clear();
    EXPECT_FALSE(Host.Close(form));
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last().toStdString(), c.Message);
    EXPECT_EQ(entry->text(), "abc");
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(c.Field(), before);

    test::TypeInto(entry, c.Text);
    EXPECT_TRUE(Host.Close(form));
    EXPECT_EQ(c.Field(), c.Typed);
  }
}

TEST_F(InputForm, AfterAChangeOfUnitsEntriesShowTheDigitsTheFileKeepsAndKeepTheExactValues) {
  TProgramData& p = Host.Project();
  p.OuterDiameter = 18;
  p.TotalLength = 60;
  p.IncrementLength = 1;
  p.ElasticModulus = 29000000;
  TfrmShaftpeneta* section = Host.Show<TfrmShaftpeneta>();
  TDlgOptions* options = Host.Show<TDlgOptions>();
  TfrmMaterial* material = Host.Show<TfrmMaterial>();
  ASSERT_TRUE(Host.DeactivateActiveChild());
  Host.SetModified(false);

  // The main window converts the project, then the open windows reload.
  p.SetUnits(kUnitsSI);
  struct {
    long double OuterDiameter, TotalLength, IncrementLength, ElasticModulus;
  } const si{p.OuterDiameter, p.TotalLength, p.IncrementLength, p.ElasticModulus};
  for (TInputForm* form : std::initializer_list<TInputForm*>{section, options, material}) form->FormActivate();
  EXPECT_EQ(section->DataEdit8->text(), "457.2");
  EXPECT_EQ(section->DataEdit10->text(), "18.288");
  EXPECT_EQ(options->DataEdit3->text(), "0.3048");
  EXPECT_EQ(material->deModulus->text(), "199947978.8");
  // Visited and left, or left as they show, the values stay exact.
  Host.Show<TfrmShaftpeneta>();
  section->DataEdit8->setFocus();
  QTest::keyClick(section->DataEdit8, Qt::Key_Tab);
  EXPECT_TRUE(Host.Close(section));
  EXPECT_TRUE(Host.Close(options));
  EXPECT_TRUE(Host.Close(material));
  EXPECT_EQ(p.OuterDiameter, si.OuterDiameter);
  EXPECT_EQ(p.TotalLength, si.TotalLength);
  EXPECT_EQ(p.IncrementLength, si.IncrementLength);
  EXPECT_EQ(p.ElasticModulus, si.ElasticModulus);
  EXPECT_FALSE(Host.IsModified());

  // An entry the user types stores what was typed.
  section = Host.Show<TfrmShaftpeneta>();
  test::TypeInto(section->DataEdit8, "457.2");  // the same text: left as it shows
  test::TypeInto(section->DataEdit10, "18.3");
  EXPECT_TRUE(Host.Close(section));
  EXPECT_EQ(p.OuterDiameter, si.OuterDiameter);
  EXPECT_EQ(p.TotalLength, 18.3L);

  // Back in US units the modulus reads as it was typed.
  p.SetUnits(kUnitsUS);
  material = Host.Show<TfrmMaterial>();
  EXPECT_EQ(material->deModulus->text(), "29000000");
}

TEST_F(InputForm, RefusedEntryKeepsTheWindowActiveWhenAnotherIsChosen) {
  TDlgTZPrint* print = Host.Show<TDlgTZPrint>();
  TfrmWaterDepth* methods = Host.Show<TfrmWaterDepth>();
  methods->Pages->setCurrentIndex(1);
  methods->OptTension->setChecked(true);
  test::TypeInto(methods->deREDUCT, "12");
  Messages.Clear();
  Host.Area.setActiveSubWindow(print->SubWindow());
  EXPECT_EQ(Host.Area.activeSubWindow(), methods->SubWindow());
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Entry must be less than or equal to 10");
  EXPECT_EQ(Host.Project().LoadingType, 0);
  EXPECT_EQ(Host.Project().TensionReduction, 1.0L);
}

TEST_F(InputForm, EachKindOfWindowOpensOnceAndClosingOneLeavesTheOthersUsable) {
  TdlgTitle* title = Host.Show<TdlgTitle>();
  TDlgOptions* options = Host.Show<TDlgOptions>();
  EXPECT_EQ(Host.Show<TdlgTitle>(), title);  // brought to the front, not made again
  EXPECT_EQ(Host.Area.subWindowList().size(), 2);

  EXPECT_TRUE(Host.Close(title));
  EXPECT_EQ(Host.Open<TdlgTitle>(), nullptr);
  ASSERT_EQ(Host.Show<TDlgOptions>(), options);
  test::TypeInto(options->DataEdit2, "12");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Host.Project().PrintEvery, 12);

  // Re-opened, the title window is a new one that loads the project again.
  Host.Project().Title = "Changed meanwhile";
  TdlgTitle* again = Host.Show<TdlgTitle>();
  EXPECT_EQ(again->TitleMemo->text(), "Changed meanwhile");
  EXPECT_EQ(Host.Area.subWindowList().size(), 2);
  EXPECT_EQ(Host.Open<TDlgOptions>(), options);
}

TEST_F(InputForm, FramesHaveAFixedSizeAndFirstShowAtTheirTopEdge) {
  struct Case {
    QWidget* Form;
    int Top;  // -1: where the area places it
  };
  for (const Case& c : {Case{Host.Show<TfrmWaterDepth>(), 0}, Case{Host.Show<TfrmMaterial>(), 10},
                        Case{Host.Show<TfrmShaftpeneta>(), 20}, Case{Host.Show<TDlgTZPrint>(), -1}}) {
    auto* frame = qobject_cast<QMdiSubWindow*>(c.Form->parentWidget());
    ASSERT_NE(frame, nullptr);
    SCOPED_TRACE(frame->windowTitle().toStdString());
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Wide enough for the caption.
    EXPECT_GT(frame->width(), frame->fontMetrics().horizontalAdvance(frame->windowTitle()));
    if (c.Top >= 0) {
      EXPECT_EQ(frame->y(), c.Top);
    }
  }
  // Activated again, a window whose caption is wider than its controls
  // still fills its frame.
  TDlgTZPrint* print = Host.Open<TDlgTZPrint>();
  const QSize filled = print->size();
  Host.Show<TfrmWaterDepth>();
  Host.Show<TDlgTZPrint>();
  EXPECT_EQ(print->size(), filled);
  // A window the user moved stays where it was put when it is activated again.
  QMdiSubWindow* material = Host.Open<TfrmMaterial>()->SubWindow();
  material->move(200, 150);
  Host.Show<TfrmWaterDepth>();
  Host.Show<TfrmMaterial>();
  EXPECT_EQ(material->pos(), QPoint(200, 150));
}

TEST_F(InputForm, OpeningWindowsChangesNothingAndKeepsAnEarlierChange) {
  const auto visitAll = [this] {
    Host.Show<TdlgTitle>();
    Host.Show<TfrmWaterDepth>();
    Host.Show<TfrmMaterial>();
    Host.Show<TfrmShaftpeneta>();
    Host.Show<TDlgOptions>();
    Host.Show<TDlgTZPrint>();
    Host.Show<TfrmNCsection>();
    ASSERT_TRUE(Host.DeactivateActiveChild());
  };
  visitAll();
  EXPECT_FALSE(Host.IsModified());
  EXPECT_EQ(Messages.Count(), 0);

  // A change in one window is not undone by activating the others.
  TdlgTitle* title = Host.Show<TdlgTitle>();
  test::TypeInto(title->DataEdit2, "J-12");
  visitAll();
  EXPECT_TRUE(Host.IsModified());
  EXPECT_EQ(Host.Project().JobNumber, "J-12");
}

TEST_F(InputForm, AValueARuleClearedIsStoredAgainWhenItsEntryShowsIt) {
  // A menu of the main window stores the active window, which stays active
  // with what it shows; a rule may clear a field in that store. When the
  // choice that uses the field comes back, the entry still showing the
  // value is what the project gets.
  TProgramData& p = Host.Project();
  p.PileType = kPileTimber;
  p.TaperAngle = 1.2L;
  p.MethodSelected[kMethodFHWA] = 1;
  TfrmMaterial* material = Host.Show<TfrmMaterial>();
  material->OptSteel->click();
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(p.TaperAngle, 0);
  material->OptTimber->click();
  ASSERT_TRUE(material->deAngle->isEnabled());
  EXPECT_EQ(material->deAngle->text(), "1.2");
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(p.TaperAngle, 1.2L);

  p.LoadingType = 1;
  p.TensionReduction = 0.8L;
  TfrmWaterDepth* methods = Host.Show<TfrmWaterDepth>();
  methods->OptCompression->click();
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(p.TensionReduction, 1.0L);
  methods->OptTension->click();
  EXPECT_EQ(methods->deREDUCT->text(), "0.8");
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(p.LoadingType, 1);
  EXPECT_EQ(p.TensionReduction, 0.8L);
}

TEST_F(InputForm, AMessageDuringAStoreDoesNotStartAnotherStore) {
  TDlgOptions* options = Host.Show<TDlgOptions>();
  TfrmWaterDepth* methods = Host.Show<TfrmWaterDepth>();
  methods->Pages->setCurrentIndex(1);
  methods->OptTension->setChecked(true);
  test::TypeInto(methods->deREDUCT, "0");
  // While the refusal is on screen, something asks the other window to store.
  int messages = 0;
  bool secondStore = true;
  TNotifier::SetHandler([&](const TNotifier::Message&) {
    ++messages;
    secondStore = options->FormDeactivate();
    return QMessageBox::Ok;
  });
  EXPECT_FALSE(methods->FormDeactivate());
  TNotifier::SetHandler({});
  EXPECT_EQ(messages, 1);
  EXPECT_FALSE(secondStore);
  EXPECT_FALSE(TInputForm::Storing());
}

TEST_F(InputForm, WindowsFetchTheProjectAnewAfterItIsReplaced) {
  TdlgTitle* title = Host.Show<TdlgTitle>();
  Host.Show<TDlgTZPrint>();
  auto project = std::make_unique<TProgramData>(Host.Tables());
  project->Title = "Opened project";
  Host.ReplaceProject(std::move(project));
  Host.Show<TdlgTitle>();
  EXPECT_EQ(title->TitleMemo->text(), "Opened project");
}

}  // namespace
}  // namespace korba
