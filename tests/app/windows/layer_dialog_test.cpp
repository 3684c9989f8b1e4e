#include "layer_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "columns.h"
#include "data_edit.h"
#include "design_chart_form.h"
#include "entry_control.h"
#include "main_tables.h"
#include "message_notifier.h"
#include "program_data.h"
#include "project_file.h"
#include "soil_layers.h"

namespace korba {
namespace {

namespace fs = std::filesystem;

// A project of one layer of each soil type, and the dialog of one layer,
// shown and active as a user sees it.
class LayerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tables->D->SetRowCount(3);
    for (int layer : {0, 1, 2}) Tables->D->GetColumn(layer_column::kSoilType).SetInteger(layer, layer + 1);
  }

  TGridTable& Data(int layer) { return *Tables->D->GetColumn(layer_column::kLayerData).GetTable(layer); }
  long double Value(int layer, int column, int row) { return Data(layer).GetColumn(column).GetFloat(row); }
  int Integer(int layer, int column, int row) { return Data(layer).GetInteger(column, row); }
  void Choose(std::vector<int> methods) {
    Project->MethodSelected.fill(0);
    for (int m : methods) Project->MethodSelected[static_cast<std::size_t>(m)] = 1;
  }

  TDlgSoils& Open(int layerNumber) {
    Dialog = std::make_unique<TDlgSoils>(*Project, [this] { ++Marks; });
    Dialog->LayerNumber = layerNumber;
    Dialog->SoilType = Tables->D->GetInteger(layer_column::kSoilType, layerNumber - 1);
    Dialog->FormActivate();
    Dialog->show();
    Dialog->activateWindow();
    QApplication::setActiveWindow(Dialog.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    return *Dialog;
  }

  // Types an entry over the field's text and leaves it with Tab.
  static void Type(TDataEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }

  // A click on the button's circle.
  static void ClickRadio(QRadioButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }

  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);
  std::unique_ptr<TDlgSoils> Dialog;
  TNotifierCapture Messages;
  int Marks = 0;
};

// Each entry shows and stores its own column and row of the layer's table:
// column c, row r is loaded as 10 c + r + 1 and typed over with 50 + that
// (blow counts stay within 0 to 100).
// Friction angles given, they are the choice shown, and the blow counts are
// cleared when the dialog is left changed.
TEST_F(LayerDialogTest, EveryEntryLoadsAndStoresItsOwnColumnAndRow) {
  Choose({kMethodFHWA, kMethodUSACE, kMethodLambda, kMethodAPI, kMethodUserSpecified, kMethodNGI, kMethodICP});
  struct Page {
    int Layer;
    std::vector<std::pair<const char*, const char*>> Entries;  // top, bottom, column by column
    int BlowCountColumn;                                       // cleared on leaving, or -1
  };
  const Page pages[] = {
      {1,
       {{"DataEdit1", "DataEdit2"}, {"DataEdit3", "DataEdit4"}, {"DataEdit5", "DataEdit6"}, {"DataEdit7", "DataEdit8"},
        {"DataEdit9", "DataEdit10"}, {"DataEdit15", "DataEdit16"}, {"DataEdit11", "DataEdit12"},
        {"DataEdit13", "DataEdit14"}},
       sand_column::kBlowCount},
      {2,
       {{"DataEdit17", "DataEdit20"}, {"DataEdit18", "DataEdit21"}, {"DataEdit19", "DataEdit22"},
        {"DataEdit24", "DataEdit26"}, {"DataEdit29", "DataEdit32"}, {"DataEdit23", "DataEdit25"},
        {"DataEdit27", "DataEdit30"}, {"DataEdit28", "DataEdit31"}},
       -1},
      {3,
       {{"DataEdit33", "DataEdit34"}, {"DataEdit35", "DataEdit37"}, {"DataEdit36", "DataEdit38"},
        {"DataEdit39", "DataEdit40"}, {"DataEdit41", "DataEdit43"}},
       silt_column::kBlowCount},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.Layer);
    TGridTable& data = Data(page.Layer - 1);
    for (int c = 0; c < static_cast<int>(page.Entries.size()); ++c)
      for (int r : {0, 1}) data.GetColumn(c).SetText(r, std::to_string(10 * c + r + 1));
    TDlgSoils& d = Open(page.Layer);
    for (int c = 0; c < static_cast<int>(page.Entries.size()); ++c) {
      for (int r : {0, 1}) {
        auto* edit = d.findChild<TDataEdit*>(r == 0 ? page.Entries[c].first : page.Entries[c].second);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::number(10 * c + r + 1)) << edit->objectName().toStdString();
        // With every method that reads the layer chosen, only the blow
        // counts (friction angles given) are closed.
        EXPECT_EQ(edit->isEnabled(), c != page.BlowCountColumn) << edit->objectName().toStdString();
        if (edit->isEnabled()) Type(edit, QString::number(50 + 10 * c + r + 1));
      }
    }
    QTest::keyClick(&d, Qt::Key_Escape);
    ASSERT_FALSE(d.isVisible());
    for (int c = 0; c < static_cast<int>(page.Entries.size()); ++c) {
      for (int r : {0, 1}) {
        const std::string expected = c == page.BlowCountColumn ? "0" : std::to_string(50 + 10 * c + r + 1);
        EXPECT_EQ(data.GetColumn(c).GetText(r), expected) << "column " << c << " row " << r;
      }
    }
  }
}

TEST_F(LayerDialogTest, TabGoesFromAQuantitysTopValueToItsBottomValueThenToTheNextQuantity) {
  // A user types each quantity's top and bottom value in turn, leaving each
  // entry with Tab; the values land where the rows of the page say.
  Choose({kMethodFHWA, kMethodUSACE, kMethodLambda, kMethodAPI, kMethodUserSpecified, kMethodNGI, kMethodICP});
  struct Page {
    int Layer;
    std::vector<const char*> Order;  // the entries in use, row by row, top then bottom
    const char* Close;
  };
  const Page pages[] = {
      {1,
       {"DataEdit1", "DataEdit2", "DataEdit3", "DataEdit4", "DataEdit7", "DataEdit8", "DataEdit9", "DataEdit10",
        "DataEdit11", "DataEdit12", "DataEdit13", "DataEdit14", "DataEdit15", "DataEdit16"},
       "Button1"},
      {2,
       {"DataEdit17", "DataEdit20", "DataEdit18", "DataEdit21", "DataEdit19", "DataEdit22", "DataEdit27", "DataEdit30",
        "DataEdit28", "DataEdit31", "DataEdit23", "DataEdit25", "DataEdit24", "DataEdit26", "DataEdit29", "DataEdit32"},
       "Button2"},
      {3,
       {"DataEdit33", "DataEdit34", "DataEdit35", "DataEdit37", "DataEdit39", "DataEdit40", "DataEdit41", "DataEdit43"},
       "Button3"},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.Layer);
    TDlgSoils& d = Open(page.Layer);
    d.findChild<TDataEdit*>(page.Order.front())->setFocus();
    std::vector<std::string> typed;
    for (int step = 0; step < 40; ++step) {
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      if (focused->objectName() == page.Close) break;
      if (auto* edit = qobject_cast<TDataEdit*>(focused)) {
        typed.push_back(edit->objectName().toStdString());
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(100 + typed.size()));
      }
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(typed, std::vector<std::string>(page.Order.begin(), page.Order.end()));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(Messages.Count(), 0);
  }
  // The first four values typed into the clay page: unit weight at the top
  // and the bottom, then the undrained shear strength.
  EXPECT_EQ(Value(1, clay_column::kUnitWeight, 0), 101);
  EXPECT_EQ(Value(1, clay_column::kUnitWeight, 1), 102);
  EXPECT_EQ(Value(1, clay_column::kUndrainedStrength, 0), 103);
  EXPECT_EQ(Value(1, clay_column::kUndrainedStrength, 1), 104);
}

TEST_F(LayerDialogTest, BlowCountsRoundHalvesToEvenAndTheOtherChoiceIsCleared) {
  // Blow counts without friction angles: the layer is described by them.
  for (int row : {0, 1}) Data(0).GetColumn(sand_column::kBlowCount).SetInteger(row, 12 + 3 * row);
  TDlgSoils& d = Open(1);
  EXPECT_EQ(d.windowTitle(), "Data for Layer 1");
  EXPECT_TRUE(d.SandPage->isVisible());
  EXPECT_FALSE(d.ClayPage->isVisible());
  EXPECT_TRUE(d.RadioButton2->isChecked());
  EXPECT_FALSE(d.DataEdit3->isEnabled());
  EXPECT_FALSE(d.DataEdit3->EditLabel()->isEnabled());
  EXPECT_TRUE(d.DataEdit5->isEnabled());
  EXPECT_EQ(d.DataEdit6->text(), "15");

  // Blow counts lie within what the layer's table holds.
  Type(d.DataEdit5, "101");
  EXPECT_EQ(Messages.Last(), "Entry must be less than or equal to 100");
  Type(d.DataEdit5, "7.5");
  Type(d.DataEdit6, "6.5");
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 0), 8);
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 1), 6);
  EXPECT_EQ(Value(0, sand_column::kFrictionAngle, 0), 0);
  EXPECT_EQ(Value(0, sand_column::kFrictionAngle, 1), 0);
  EXPECT_EQ(Marks, 1);

  // Friction angles there as well (a file may hold both): the blow counts
  // chosen clear them.
  for (int row : {0, 1}) Data(0).GetColumn(sand_column::kFrictionAngle).SetFloat(row, 30);
  TDlgSoils& blows = Open(1);
  EXPECT_TRUE(blows.RadioButton1->isChecked());
  ClickRadio(blows.RadioButton2);
  EXPECT_FALSE(blows.DataEdit3->isEnabled());
  QTest::mouseClick(blows.Button1, Qt::LeftButton);
  EXPECT_EQ(Value(0, sand_column::kFrictionAngle, 0), 0);
  EXPECT_EQ(Value(0, sand_column::kFrictionAngle, 1), 0);
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 0), 8);
  EXPECT_EQ(Marks, 2);

  // The friction angle chosen instead clears the blow counts.
  TDlgSoils& again = Open(1);
  ClickRadio(again.RadioButton1);
  EXPECT_TRUE(again.DataEdit3->isEnabled());
  EXPECT_FALSE(again.DataEdit5->isEnabled());
  Type(again.DataEdit3, "33");
  QTest::mouseClick(again.Button1, Qt::LeftButton);
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 0), 0);
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 1), 0);
  EXPECT_EQ(Value(0, sand_column::kFrictionAngle, 0), 33);

  // A silt layer follows the same rules on its own page.
  TDlgSoils& silt = Open(3);
  EXPECT_TRUE(silt.SiltPage->isVisible());
  EXPECT_TRUE(silt.RadioButton3->isChecked());
  ClickRadio(silt.RadioButton4);
  Type(silt.DataEdit36, "7.5");
  QTest::mouseClick(silt.Button3, Qt::LeftButton);
  EXPECT_EQ(Integer(2, silt_column::kBlowCount, 0), 8);
}

// Every page labels its entries in the project's units, the silt page too.
TEST_F(LayerDialogTest, EveryPageShowsTheUnitsOfTheProject) {
  struct Case {
    int Units;
    const char* Weight;
    const char* Stress;
  };
  for (const Case& c : {Case{kUnitsSI, "(kN/m^3)", "(kN/m^2)"}, Case{kUnitsUS, "(lbs/ft^3)", "(lbs/ft^2)"}}) {
    Project->SetUnits(c.Units);
    SCOPED_TRACE(c.Units);
    TDlgSoils& sand = Open(1);
    EXPECT_EQ(sand.DataEdit1->EditLabel()->text(), QString("1. Effective Unit Weight ") + c.Weight);
    EXPECT_EQ(sand.DataEdit15->EditLabel()->text(), QString("5. Qc from Cone Penetration Data ") + c.Stress);
    QTest::mouseClick(sand.Button1, Qt::LeftButton);
    TDlgSoils& clay = Open(2);
    EXPECT_EQ(clay.DataEdit18->EditLabel()->text(), QString("2. Undrained Shear Strength ") + c.Stress);
    QTest::mouseClick(clay.Button2, Qt::LeftButton);
    TDlgSoils& silt = Open(3);
    EXPECT_EQ(silt.DataEdit33->EditLabel()->text(), QString("1. Effective Unit Weight ") + c.Weight);
    EXPECT_EQ(silt.DataEdit41->EditLabel()->text(), QString("4. Undrained Shear Strength ") + c.Stress);
    EXPECT_EQ(silt.DataEdit35->EditLabel()->text(), "2. Friction Angle (Degrees)");
    QTest::mouseClick(silt.Button3, Qt::LeftButton);
  }
  EXPECT_EQ(Marks, 0);
}

TEST_F(LayerDialogTest, EntriesAreEnabledForTheMethodsThatUseThem) {
  // Sand: the Ko and Nq section belongs to API, else USACE, else Lambda.
  struct SandCase {
    std::vector<int> Methods;
    const char* Heading;
    const char* Note;
    bool Ko, Nq, Qc;
  };
  for (const SandCase& c :
       {SandCase{{kMethodAPI, kMethodUSACE}, "3. Data for API Computation Method",
                 "(API recommends Ko=1 for full displacement", true, true, false},
        SandCase{{kMethodUSACE, kMethodNGI}, "3. Data for USACE Computation Method",
                 "(USACE recommends Ko=1.25 for compression", true, false, true},
        SandCase{{kMethodLambda}, "3. Data for Revised Lambda Computation Method",
                 "(API recommends Ko=1 for full displacement", true, false, false},
        SandCase{{kMethodFHWA}, "3. Data for API Computation Method", "(API recommends Ko=1 for full displacement",
                 false, false, false}}) {
    Choose(c.Methods);
    SCOPED_TRACE(c.Heading);
    TDlgSoils& d = Open(1);
    EXPECT_EQ(d.Label8->text(), c.Heading);
    EXPECT_EQ(d.Label11->text(), c.Note);
    EXPECT_EQ(d.Label8->isEnabled(), c.Ko);
    EXPECT_EQ(d.DataEdit8->isEnabled(), c.Ko);
    EXPECT_EQ(d.Label10->isEnabled(), c.Ko);
    EXPECT_EQ(d.DataEdit9->isEnabled(), c.Nq);
    EXPECT_EQ(d.DataEdit16->isEnabled(), c.Qc);
    EXPECT_FALSE(d.DataEdit11->isEnabled());
    EXPECT_TRUE(d.DataEdit1->isEnabled());
    QTest::mouseClick(d.Button1, Qt::LeftButton);
  }
  EXPECT_EQ(Project->MethodSelected[kMethodLambda], 0);

  // Clay with FHWA alone: the adhesion choice; nothing of the offshore or
  // user-specified methods.
  Choose({kMethodFHWA});
  TDlgSoils& fhwa = Open(2);
  EXPECT_TRUE(fhwa.ComboBox1->isVisible());
  EXPECT_TRUE(fhwa.Button4->isVisible());
  EXPECT_TRUE(fhwa.DataEdit19->isEnabled());
  for (TDataEdit* e : {fhwa.DataEdit24, fhwa.DataEdit32, fhwa.DataEdit23, fhwa.DataEdit27, fhwa.DataEdit31})
    EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
  QTest::mouseClick(fhwa.Button2, Qt::LeftButton);

  // ICP/MTD and the user-specified method: PI, YSR, Qc and the user values;
  // no adhesion choice without FHWA.
  Choose({kMethodICP, kMethodUserSpecified});
  TDlgSoils& icp = Open(2);
  EXPECT_FALSE(icp.ComboBox1->isVisible());
  for (TDataEdit* e : {icp.DataEdit24, icp.DataEdit32, icp.DataEdit23, icp.DataEdit27, icp.DataEdit31})
    EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
  QTest::mouseClick(icp.Button2, Qt::LeftButton);
}

TEST_F(LayerDialogTest, AdhesionChoiceShowsItsGraphAndAStoredValueStays) {
  Choose({kMethodFHWA});
  for (int row : {0, 1}) Data(1).GetColumn(clay_column::kAdhesionMethod).SetInteger(row, 2);
  TDlgSoils& d = Open(2);
  EXPECT_EQ(d.ComboBox1->count(), 4);
  EXPECT_EQ(d.ComboBox1->currentText(), "2 - Using Tomlinson Graph B");
  EXPECT_EQ(d.Button4->text(), "Show Graph B");
  EXPECT_TRUE(d.Button4->isEnabled());
  d.ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(d.Button4->text(), "Show Graph");
  EXPECT_FALSE(d.Button4->isEnabled());

  // The graph the choice names, in the design-chart window.
  d.ComboBox1->setCurrentIndex(3);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    TChartForm& chart = ChartFormOf(&d);
    shown = chart.isVisible() && chart.ChartC->isVisible() && !chart.ChartA->isVisible();
    QTest::mouseClick(chart.Button1, Qt::LeftButton);
  });
  QTest::mouseClick(d.Button4, Qt::LeftButton);
  EXPECT_TRUE(shown);
  QTest::mouseClick(d.Button2, Qt::LeftButton);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 0), 3);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 1), 3);
  EXPECT_EQ(Marks, 1);

  // A value outside the choices, as a file may hold it: shown as it is and
  // left alone unless another choice is made.
  for (int row : {0, 1}) Data(1).GetColumn(clay_column::kAdhesionMethod).SetInteger(row, 4);
  TDlgSoils& stored = Open(2);
  EXPECT_EQ(stored.ComboBox1->count(), 5);
  EXPECT_TRUE(stored.ComboBox1->currentText().startsWith("4 - "));
  EXPECT_FALSE(stored.Button4->isEnabled());
  QTest::mouseClick(stored.Button2, Qt::LeftButton);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 1), 4);
  EXPECT_EQ(Marks, 1);

  // Rows that disagree (a file edited by hand) show the bottom row's choice
  // and stay as they are while the layer is only looked at.
  Data(1).GetColumn(clay_column::kAdhesionMethod).SetInteger(0, 0);
  Data(1).GetColumn(clay_column::kAdhesionMethod).SetInteger(1, 2);
  TDlgSoils& mixed = Open(2);
  EXPECT_EQ(mixed.Button4->text(), "Show Graph B");
  QTest::mouseClick(mixed.Button2, Qt::LeftButton);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 0), 0);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 1), 2);
  EXPECT_EQ(Marks, 1);

  // The page changed, they take the choice shown: the engine would
  // otherwise read charts between the two.
  TDlgSoils& changed = Open(2);
  Type(changed.DataEdit18, "650");
  QTest::mouseClick(changed.Button2, Qt::LeftButton);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 0), 2);
  EXPECT_EQ(Integer(1, clay_column::kAdhesionMethod, 1), 2);
  EXPECT_EQ(Marks, 2);
}

// A sand or silt layer read from a file may hold friction angles and blow
// counts both; the analysis takes the angles. The page shows that choice,
// and closing it unchanged leaves the layer and the project as they were,
// in either unit system. A change on the page makes the choice exclusive.
TEST_F(LayerDialogTest, AnglesAndBlowCountsBothGivenShowTheAnglesAndLookingChangesNothing) {
  Choose({kMethodFHWA, kMethodUSACE, kMethodLambda, kMethodAPI, kMethodNGI, kMethodICP});
  struct Page {
    int Layer;
    int Angle, Blows, Weight;  // columns
    const char *AngleTop, *BlowsTop, *WeightTop, *AngleRadio, *BlowsRadio, *Close;
  };
  const Page pages[] = {
      {1, sand_column::kFrictionAngle, sand_column::kBlowCount, sand_column::kUnitWeight, "DataEdit3", "DataEdit5",
       "DataEdit1", "RadioButton1", "RadioButton2", "Button1"},
      {3, silt_column::kFrictionAngle, silt_column::kBlowCount, silt_column::kUnitWeight, "DataEdit35", "DataEdit36",
       "DataEdit33", "RadioButton3", "RadioButton4", "Button3"},
  };
  for (int units : {kUnitsUS, kUnitsSI}) {
    Project->SetUnits(units);
    for (const Page& page : pages) {
      SCOPED_TRACE(std::to_string(units) + ", layer " + std::to_string(page.Layer));
      TGridTable& data = Data(page.Layer - 1);
      for (int row : {0, 1}) {
        data.GetColumn(page.Angle).SetFloat(row, 32 + 2 * row);
        data.GetColumn(page.Blows).SetInteger(row, 22 + 8 * row);
        data.GetColumn(page.Weight).SetFloat(row, 62.4L / 3 + row);
      }
      const std::vector<long double> before = TableValues(data);
      Marks = 0;
      const auto child = [&](const char* name) { return Dialog->findChild<QWidget*>(name); };

      Open(page.Layer);
      EXPECT_TRUE(static_cast<QRadioButton*>(child(page.AngleRadio))->isChecked());
      EXPECT_FALSE(static_cast<QRadioButton*>(child(page.BlowsRadio))->isChecked());
      EXPECT_TRUE(child(page.AngleTop)->isEnabled());
      EXPECT_FALSE(child(page.BlowsTop)->isEnabled());
      EXPECT_EQ(static_cast<TDataEdit*>(child(page.BlowsTop))->text(), "22");
      QTest::mouseClick(static_cast<QPushButton*>(child(page.Close)), Qt::LeftButton);
      ASSERT_FALSE(Dialog->isVisible());
      EXPECT_EQ(TableValues(data), before);
      EXPECT_EQ(Marks, 0);

      // Escape leaves it as it was too.
      Open(page.Layer);
      QTest::keyClick(Dialog.get(), Qt::Key_Escape);
      EXPECT_EQ(TableValues(data), before);
      EXPECT_EQ(Marks, 0);

      // A value typed: the angles chosen, the blow counts go.
      Open(page.Layer);
      Type(static_cast<TDataEdit*>(child(page.WeightTop)), "120");
      QTest::mouseClick(static_cast<QPushButton*>(child(page.Close)), Qt::LeftButton);
      EXPECT_EQ(data.GetColumn(page.Weight).GetFloat(0), 120);
      EXPECT_EQ(data.GetColumn(page.Angle).GetFloat(0), 32);
      EXPECT_EQ(data.GetColumn(page.Angle).GetFloat(1), 34);
      EXPECT_EQ(data.GetInteger(page.Blows, 0), 0);
      EXPECT_EQ(data.GetInteger(page.Blows, 1), 0);
      EXPECT_EQ(Marks, 1);
    }
  }
}

TEST_F(LayerDialogTest, ARefusedEntryKeepsTheDialogAndLeavingUnchangedMarksNothing) {
  Data(0).GetColumn(sand_column::kUnitWeight).SetFloat(0, 1.0L / 3);
  TDlgSoils& d = Open(1);
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Marks, 0);
  EXPECT_EQ(Value(0, sand_column::kUnitWeight, 0), 1.0L / 3);

  TDlgSoils& again = Open(1);
  again.DataEdit1->setFocus();
  again.DataEdit1->selectAll();
  QTest::keyClicks(again.DataEdit1, "12x");
  QTest::mouseClick(again.Button1, Qt::LeftButton);
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(again.isVisible());
  QTest::keyClick(again.DataEdit1, Qt::Key_Escape);
  EXPECT_EQ(Messages.Count(), 2);
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(Value(0, sand_column::kUnitWeight, 0), 1.0L / 3);

  Type(again.DataEdit1, "120");
  QTest::keyClick(again.DataEdit2, Qt::Key_Escape);
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(Value(0, sand_column::kUnitWeight, 0), 120);
  EXPECT_EQ(Marks, 1);
}

TEST_F(LayerDialogTest, AnEntryTheFocusLeftUncheckedIsCheckedBeforeTheDialogCloses) {
  // The focus moves on while a message is on screen, so the entry is not
  // checked then: closing checks it, keeps the dialog and the layer's value.
  for (int row : {0, 1}) Data(0).GetColumn(sand_column::kBlowCount).SetInteger(row, 12);
  TDlgSoils& d = Open(1);
  ASSERT_TRUE(d.DataEdit5->isEnabled());
  d.DataEdit5->setFocus();
  d.DataEdit5->selectAll();
  QTest::keyClicks(d.DataEdit5, "500");
  {
    TExitGuard messageOnScreen;
    d.Button1->setFocus();
  }
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Entry must be less than or equal to 100");
  EXPECT_TRUE(d.DataEdit5->hasFocus());
  EXPECT_EQ(Integer(0, sand_column::kBlowCount, 0), 12);
  EXPECT_EQ(Marks, 0);
}

// What the dialog stores reaches the project file and the engine.
TEST_F(LayerDialogTest, ValuesTypedReachTheFileAndTheEngine) {
  apptest::TempFolder folder;
  const fs::path file = folder.path() / "layered.kb7d";
  fs::copy_file(apptest::Fixture("layered.kb7d"), file);
  Project = TProgramData::CreateFromFile(*Tables, file.string(), kFilterKb7d);
  Choose({kMethodFHWA});

  TDlgSoils& d = Open(2);
  Type(d.DataEdit18, "2340");
  Type(d.DataEdit21, "3560");
  QTest::mouseClick(d.Button2, Qt::LeftButton);
  Project->SaveToFile();
  const std::string text = apptest::read_text(file);
  EXPECT_NE(text.find("0 0 2340 400 "), std::string::npos) << text;
  EXPECT_NE(text.find("0 0 3560 700 "), std::string::npos) << text;

  const apptest::TEngineRun run = apptest::RunEngine(file.string());
  EXPECT_EQ(run.Status, 0) << run.Report;
  // The strength echo in ksf: undrained, then remolded shear strength.
  EXPECT_NE(run.Report.find("    2.340     0.400"), std::string::npos) << run.Report;
  EXPECT_NE(run.Report.find("    3.560     0.700"), std::string::npos) << run.Report;
}

}  // namespace
}  // namespace korba
