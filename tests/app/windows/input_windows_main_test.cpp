// The input windows in the program's main window: opened from its
// commands, reloaded by a change of unit system, storing before a project is
// replaced, and the section window of the other shape going while the
// pile material is stored.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "columns.h"
#include "data_edit.h"
#include "expression_evaluator.h"
#include "input_rules.h"
#include "main_form_fixture.h"
#include "material_form.h"
#include "methods_form.h"
#include "options_form.h"
#include "pile_section_forms.h"
#include "soil_layers_form.h"
#include "support/input_test_host.h"
#include "table_form.h"
#include "title_form.h"
#include "tz_print_form.h"

namespace korba::apptest {
namespace {

class InputWindowsInMainForm : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    ShowActive();
  }
  template <class TForm>
  TForm* Show(TInputWindow which) {
    QMdiSubWindow* window = Form->ShowInputWindow(which);
    return window ? qobject_cast<TForm*>(window->widget()) : nullptr;
  }
  QAction* Item(const char* name) const { return Form->findChild<QAction*>(name); }
  void DropDown(const char* menu) const { emit Form->findChild<QMenu*>(menu)->aboutToShow(); }
};

TEST_F(InputWindowsInMainForm, EveryCommandOpensItsWindow) {
  const std::pair<const char*, const QMetaObject*> commands[] = {
      {"DataTitle", &TdlgTitle::staticMetaObject},          {"DataMethods", &TfrmWaterDepth::staticMetaObject},
      {"DataMaterial", &TfrmMaterial::staticMetaObject},    {"DataCircular", &TfrmShaftpeneta::staticMetaObject},
      {"OptionsControl", &TDlgOptions::staticMetaObject},   {"OptionsPrintTZ", &TDlgTZPrint::staticMetaObject}};
  for (const auto& [command, form] : commands) {
    SCOPED_TRACE(command);
    Item(command)->trigger();
    QMdiSubWindow* active = Form->MdiArea().activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->metaObject(), form);
  }
  EXPECT_EQ(Form->MdiArea().subWindowList().size(), 6);
  EXPECT_FALSE(Form->IsModified());
}

TEST_F(InputWindowsInMainForm, AUnitChangeReloadsTheOpenWindowsValuesAndLabels) {
  Form->Project().OuterDiameter = 24;
  Form->Project().InnerDiameter = 23;
  Form->Project().ElasticModulus = 29e6;
  Form->Project().UserCriticalDepth = 10;
  auto* methods = Show<TfrmWaterDepth>(TInputWindow::Methods);
  auto* material = Show<TfrmMaterial>(TInputWindow::Material);
  auto* options = Show<TDlgOptions>(TInputWindow::Options);
  ASSERT_TRUE(methods && material && options);
  EXPECT_EQ(material->DeAutoSection->text(), "36.9138");

  DropDown("OptionsMenu");
  Item("UnitsSI")->trigger();
  const long double modulus = Form->Project().ElasticModulus;  // kN/m^2 now
  const long double increment = Form->Project().IncrementLength;
  const long double criticalDepth = Form->Project().UserCriticalDepth;
  EXPECT_NEAR(modulus, 1.9995e8L, 1e4L);
  EXPECT_EQ(material->deModulus->EditLabel()->text(), "Modulus of &Elasticity, E (kN/m²)");
  EXPECT_NEAR(material->deModulus->Number(), modulus, 1e-6L);
  EXPECT_NEAR(material->DeAutoSection->Number(), 36.9138e-6L * 645.16L, 1e-9L);
  EXPECT_EQ(methods->DataEdit1->EditLabel()->text(), " (m)");
  EXPECT_NEAR(methods->DataEdit1->Number(), 3.048L, 1e-9L);
  // The control options show a length too: the active window follows as well.
  EXPECT_EQ(options->DataEdit3->EditLabel()->text(), "Length of each computation &increment  (m)");
  EXPECT_NEAR(options->DataEdit3->Number(), 0.3048L, 1e-9L);

  // Leaving them now keeps the converted values, not the old ones.
  ASSERT_TRUE(Form->DeactivateActiveChild());
  Form->ShowInputWindow(TInputWindow::Material);
  Form->ShowInputWindow(TInputWindow::Methods);
  ASSERT_TRUE(Form->DeactivateActiveChild());
  EXPECT_EQ(Form->Project().ElasticModulus, modulus);
  EXPECT_EQ(Form->Project().IncrementLength, increment);
  EXPECT_EQ(Form->Project().UserCriticalDepth, criticalDepth);
}

// A change of units that would carry a value beyond the numbers a project
// file holds does not go ahead: the user is told what and where, and the
// project, its windows and the menu keep the units they had. With the
// value mended the change goes ahead.
TEST_F(InputWindowsInMainForm, AUnitChangeThatWouldCarryAValueBeyondTheFileIsRefusedWithWhatAndWhere) {
  struct Case {
    const char* What;
    int From;
    TInputWindow Window;
    std::function<TDataEdit*(QWidget*)> Entry;
    const char* Label;  // the entry's label, in the units it keeps
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"an outer diameter in in", kUnitsUS, TInputWindow::CircularPile,
       [](QWidget* w) { return qobject_cast<TfrmShaftpeneta*>(w)->DataEdit8; }, "&Outer Diameter, OD (in)",
       "Outer Diameter, OD: 1E308 in would be 2.54E309 mm in S.I. units, beyond the range of numbers a project "
       "file holds.\rThe project keeps its English units.\rPlease check input data (Circular Pile Properties)"},
      {"a maximum side friction in kPa", kUnitsSI, TInputWindow::SoilLayers,
       [](QWidget* w) { return qobject_cast<TDlgSoilLayers*>(w)->Edit(0, 1); }, nullptr,
       "Max. Side Friction of soil layer 1: 1E308 kN/m^2 would be 2.088543243E309 lbs/ft^2 in English units, beyond "
       "the range of numbers a project file holds.\rThe project keeps its S.I. units.\rPlease check input data "
       "(Soil Layers Window)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Form->SetModified(false);
    ASSERT_TRUE(Form->FileNewClick());
    if (c.From == kUnitsSI) Item("UnitsSI")->trigger();
    ASSERT_EQ(Form->Project().Units, c.From);
    QMdiSubWindow* window = Form->ShowInputWindow(c.Window);
    ASSERT_NE(window, nullptr);
    TDataEdit* entry = c.Entry(window->widget());
    test::TypeInto(entry, "1e308");
    Messages.Clear();
    const char* other = c.From == kUnitsUS ? "UnitsSI" : "UnitsEnglish";
    DropDown("OptionsMenu");
    Item(other)->trigger();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last().toStdString(), c.Message);
    EXPECT_EQ(Form->Project().Units, c.From);
    EXPECT_EQ(Item("UnitsEnglish")->isChecked(), c.From == kUnitsUS);
    EXPECT_EQ(Item("UnitsSI")->isChecked(), c.From == kUnitsSI);
    EXPECT_EQ(entry->text(), "1E308");
    if (c.Label) {
      EXPECT_EQ(entry->EditLabel()->text(), c.Label);
    }

    // Mended, the change goes ahead.
    Form->ShowInputWindow(c.Window);
    test::TypeInto(entry, "24");
    Item(other)->trigger();
    EXPECT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Form->Project().Units, 3 - c.From);
  }
}

TEST_F(InputWindowsInMainForm, AnEditIsStoredBeforeTheProjectIsReplaced) {
  auto* title = Show<TdlgTitle>(TInputWindow::Title);
  test::TypeInto(title->DataEdit1, "C. Checker");
  Form->SetModified(false);  // only the store can tell now
  Messages.Answer(QMessageBox::Cancel);
  EXPECT_FALSE(Form->FileNewClick());
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Do you want to save any changes?");
  EXPECT_EQ(Form->Project().DesignerName, "C. Checker");
}

TEST_F(InputWindowsInMainForm, TheOtherSectionWindowGoesWhileTheMaterialIsStored) {
  auto* circular = Show<TfrmShaftpeneta>(TInputWindow::CircularPile);
  auto* material = Show<TfrmMaterial>(TInputWindow::Material);
  ASSERT_TRUE(circular && material);
  QPointer<QMdiSubWindow> circularFrame = circular->SubWindow();
  material->OptHpile->click();
  // The user clicks the circular window, which the store of the material closes.
  Form->MdiArea().setActiveSubWindow(circularFrame);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form->Project().Circular);
  EXPECT_EQ(circularFrame, nullptr);
  EXPECT_EQ(Form->InputWindow(TInputWindow::CircularPile), nullptr);
  EXPECT_FALSE(Item("DataCircular")->isEnabled());
  EXPECT_TRUE(Item("DataNoncircular")->isEnabled());
  // The material window stays usable.
  Form->ShowInputWindow(TInputWindow::Material);
  EXPECT_TRUE(material->OptHpile->isChecked());
  Item("DataNoncircular")->trigger();
  EXPECT_NE(Form->InputWindow(TInputWindow::NoncircularPile), nullptr);
}

TEST_F(InputWindowsInMainForm, ACellRefusedAsTheUserClicksAnotherWindowShowsOneBox) {
  auto* print = Show<TDlgTZPrint>(TInputWindow::TZPrint);
  ASSERT_NE(print, nullptr);
  if (!print->ChkPrint->isChecked()) print->ChkPrint->click();
  print->EditDepths->click();
  auto* depths = dynamic_cast<TTableForm*>(Form->Tables().TblTZDepth->Form());
  ASSERT_NE(depths, nullptr);
  auto* table = qobject_cast<QMdiSubWindow*>(depths->parentWidget());
  ASSERT_EQ(Form->MdiArea().activeSubWindow(), table);
  depths->CellEditor->setFocus();
  depths->CellEditor->selectAll();
  QTest::keyClicks(depths->CellEditor, "abc");

  // A click on the title bar of the window that opened the table: the
  // press takes the focus from the cell, which refuses its entry; when the
  // box has closed, the clicked window asks to become the active one (it
  // may ask more than once). One click, one box.
  QMdiSubWindow* printFrame = print->SubWindow();
  const auto printAsksToBeActive = [&] { emit Form->MdiArea().subWindowActivated(printFrame); };
  depths->BtnAdd->setFocus(Qt::MouseFocusReason);
  printAsksToBeActive();
  printAsksToBeActive();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Entry could not be evaluated:\rinvalid character(s) in expression");
  EXPECT_EQ(Form->MdiArea().activeSubWindow(), table);
  EXPECT_EQ(depths->CellEditor->text(), "abc");
  EXPECT_TRUE(depths->CellEditor->hasFocus());

  // Another entry refused as another window becomes the active one: once.
  depths->CellEditor->selectAll();
  QTest::keyClicks(depths->CellEditor, "xyz");
  printAsksToBeActive();
  printAsksToBeActive();
  EXPECT_EQ(Messages.Count(), 2);
  EXPECT_EQ(Form->MdiArea().activeSubWindow(), table);
  // A command the user asks for tells it whatever was shown before.
  EXPECT_FALSE(Form->DeactivateActiveChild());
  EXPECT_EQ(Messages.Count(), 3);

  depths->CellEditor->selectAll();
  QTest::keyClicks(depths->CellEditor, "12");
  printAsksToBeActive();
  EXPECT_EQ(Messages.Count(), 3);
  EXPECT_EQ(Form->Tables().TblTZDepth->GetColumn(kTZDepthColumn).GetFloat(0), 12.0L);
}

// A closed end puts the lower end section out of use; the program keeps it,
// greyed, for the day the end is opened again. Nothing unused and out of
// reach holds the engineer in the circular window, and the run takes the
// project; once the end is open the section is checked again where it can
// be corrected.
TEST_F(InputWindowsInMainForm, AClosedEndsUnusedEndSectionHoldsNoOneAndTheRunTakesIt) {
  struct Case {
    int Units;
    const char *Outer, *Inner;  // typed over the example's 24 and 22.5 in (609.6 and 571.5 mm)
    const char* Message;        // once the end is open: the kept bore 30 in (762 mm) against the outer diameter
  };
  const char* kEndInner = "Inner Diameter of Lower-End Section, EID must be at least 0 and less than the outer diameter ";
  for (const Case& c : {Case{kUnitsUS, nullptr, nullptr, "24 in."}, Case{kUnitsUS, "20", "18", "20 in."},
                        Case{kUnitsSI, nullptr, nullptr, "609.6 mm."}, Case{kUnitsSI, "508", "457.2", "508 mm."}}) {
    SCOPED_TRACE(std::string(c.Units == kUnitsUS ? "US " : "SI ") + (c.Outer ? c.Outer : "as opened"));
    // A closed end (last word of line 4) with the end section 10 ft x 30 in.
    const std::string file = CopyExample("closed");
    std::string text = read_text(file);
    text.replace(text.find("1 5 6 0 "), 8, "1 5 6 1 ");
    text.replace(text.find("\r\n0 0\r\n"), 7, "\r\n10 30\r\n");
    write_text(file, text);
    ASSERT_TRUE(Form->OpenFileName(file, 1));
    ASSERT_TRUE(Form->Project().ClosedEnd);
    if (c.Units == kUnitsSI) {
      DropDown("OptionsMenu");
      Item("UnitsSI")->trigger();
    }
    Messages.Clear();
    Item("ButtonCircular")->trigger();
    auto* pile = qobject_cast<TfrmShaftpeneta*>(Form->MdiArea().activeSubWindow()->widget());
    ASSERT_NE(pile, nullptr);
    EXPECT_FALSE(pile->DataEdit12->isEnabled());
    if (c.Outer) {
      test::TypeInto(pile->DataEdit9, c.Inner);
      test::TypeInto(pile->DataEdit8, c.Outer);
    }
    // The way to the Pile Material window is free.
    Item("ButtonMaterial")->trigger();
    EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
    auto* material = qobject_cast<TfrmMaterial*>(Form->MdiArea().activeSubWindow()->widget());
    ASSERT_NE(material, nullptr);
    if (c.Outer) {
      EXPECT_EQ(FormatShownNumber(Form->Project().OuterDiameter), c.Outer);
    }

    Form->CompRunClick();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Computations are completed. Please, check output file for results or error messages.");
    EXPECT_TRUE(Form->HasPlots());

    // Opened, the end uses its section: the bore is refused in the circular
    // window, where it can now be typed.
    Messages.Clear();
    Item("ButtonMaterial")->trigger();
    material = qobject_cast<TfrmMaterial*>(Form->MdiArea().activeSubWindow()->widget());
    ASSERT_NE(material, nullptr);
    material->OpenEnded->click();
    Item("ButtonCircular")->trigger();
    pile = qobject_cast<TfrmShaftpeneta*>(Form->MdiArea().activeSubWindow()->widget());
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->DataEdit12->isEnabled());
    Item("ButtonMaterial")->trigger();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), kEndInner + QString(c.Message));
    EXPECT_EQ(Form->MdiArea().activeSubWindow(), pile->SubWindow());
    EXPECT_TRUE(pile->DataEdit12->hasFocus());
    test::TypeInto(pile->DataEdit12, "0");
    Item("ButtonMaterial")->trigger();
    EXPECT_EQ(Messages.Count(), 1);
    Form->CloseChildWindows();
  }
}

TEST_F(InputWindowsInMainForm, TheEditorChosenInTheOptionsIsAProgramSetting) {
  auto* options = Show<TDlgOptions>(TInputWindow::Options);
  test::TypeInto(options->EdtWord, "/usr/bin/kwrite");
  options->CloseWindow();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form->WordProcessorPath(), "/usr/bin/kwrite");
  EXPECT_FALSE(Form->IsModified());
  Form->UpdateRegistry();
  Form.reset();
  Form = std::make_unique<TMainForm>();
  Form->Startup({});
  EXPECT_EQ(Form->WordProcessorPath(), "/usr/bin/kwrite");
}

}  // namespace
}  // namespace korba::apptest
