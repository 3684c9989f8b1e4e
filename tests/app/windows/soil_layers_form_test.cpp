/*
 * Drives the soil layers window as a user would, with clicks, arrow keys and typed text, then
 * compares the grid, the layer tables and, in two tests, the report of the engine run on the saved
 * file. The layer table has one row per layer, and each row owns a nested table of soil
 * parameters. The tests set methods and profiles directly before showing the window. A picked type
 * and an added, inserted or deleted row reach the tables at once, while numbers typed into the
 * grid are stored when the window is deactivated or closed.
 */
#include "soil_layers_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "columns.h"
#include "data_edit.h"
#include "layer_dialog.h"
#include "message_notifier.h"
#include "project_file.h"
#include "soil_layers.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using test::TypeInto;

class SoilLayersWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Host.Shown); }

  TGridTable& Layers() { return *Host.Tables().D; }
  // The index counts from 0, whereas ParentRow() of the returned table and the captions on the
  // screen count from 1.
  TGridTable& Data(int layer) { return *Layers().GetColumn(layer_column::kLayerData).GetTable(layer); }
  // Method constants serve as indexes into MethodSelected. The flags are cleared first, so exactly
  // the given methods remain chosen.
  void Choose(std::vector<int> methods) {
    Host.Project().MethodSelected.fill(0);
    for (int m : methods) Host.Project().MethodSelected[static_cast<std::size_t>(m)] = 1;
  }
  // Layers of the given types, each with its own depth and parameters.
  void Profile(std::vector<int> types) {
    Layers().SetRowCount(static_cast<int>(types.size()));
    for (int k = 0; k < static_cast<int>(types.size()); ++k) {
      Layers().GetColumn(layer_column::kSoilType).SetInteger(k, types[static_cast<std::size_t>(k)]);
      Layers().GetColumn(layer_column::kBottomDepth).SetFloat(k, 10.0L * (k + 1));
      TGridTable& d = Data(k);
      // The value encodes its place as 100 * (k + 1) + 10 * c + r, so a number that lands in the
      // wrong layer, column or row is noticed: layer index 1, column 2, row 1 holds 221. Columns
      // that are not float columns are left as they are.
      for (int c = 0; c < d.ColumnCount(); ++c)
        for (int r = 0; r < 2; ++r)
          if (dynamic_cast<TFloatColumn*>(&d.GetColumn(c))) d.GetColumn(c).SetFloat(r, 100.0L * (k + 1) + 10 * c + r);
    }
    // Cleared last, so that a modified flag seen later comes from the window and not from this
    // setup.
    Host.SetModified(false);
  }
  // Picks a soil type in a row's list as a user does, with the arrow keys.
  static void PickType(QComboBox* combo, int index) {
    // Each key moves one entry, so going from index 2 to 0 also passes through the type at 1. The
    // index must exist in the list, otherwise the loops below would not end.
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
  }
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // The capture outlives the host, so a window closed at the end answers
  // its messages to the capture, not to a real box.
  TNotifierCapture Messages;
  test::TTestHost Host;
};

TEST_F(SoilLayersWindowTest, LayersStayWithinOneToForty) {
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  EXPECT_EQ(w->windowTitle(), "Soill Layers");
  ASSERT_EQ(w->LayerGrid->rowCount(), 1);
  // The last layer cannot be deleted.
  EXPECT_TRUE(w->ButtonAdd->isEnabled());
  EXPECT_TRUE(w->ButtonIns->isEnabled());
  EXPECT_FALSE(w->ButtonDel->isEnabled());

  while (w->ButtonAdd->isEnabled()) Click(w->ButtonAdd);
  // The loop above stops when the window itself disables the button, so this checks that the limit
  // is enforced at exactly kMaxLayers and not a row earlier or later.
  EXPECT_EQ(Layers().RowCount(), kMaxLayers);
  EXPECT_EQ(w->LayerGrid->rowCount(), kMaxLayers);
  EXPECT_EQ(w->Buttons.back()->text(), "Edit Layer 40");
  EXPECT_FALSE(w->ButtonIns->isEnabled());
  EXPECT_TRUE(w->ButtonDel->isEnabled());
  EXPECT_TRUE(Host.IsModified());

  // Deleting without confirmation down to one layer.
  w->CheckBoxDel->setChecked(false);
  while (w->ButtonDel->isEnabled()) Click(w->ButtonDel);
  EXPECT_EQ(Layers().RowCount(), 1);
  EXPECT_EQ(w->LayerGrid->rowCount(), 1);
  EXPECT_TRUE(w->ButtonIns->isEnabled());
  // With the check box cleared, no deletion may have asked for confirmation.
  EXPECT_EQ(Messages.Count(), 0);
}

TEST_F(SoilLayersWindowTest, SiltIsOfferedOnlyWhenUsaceIsTheOnlyMethod) {
  Profile({kSoilSand, kSoilClay});
  // A count of 3 means that silt is in the list. Adding a second method to USACE is enough to
  // remove it.
  for (auto [methods, silt] : {std::pair{std::vector<int>{kMethodUSACE}, true},
                               std::pair{std::vector<int>{kMethodUSACE, kMethodFHWA}, false},
                               std::pair{std::vector<int>{kMethodAPI}, false}}) {
    Choose(methods);
    TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
    for (QComboBox* combo : w->Combos) EXPECT_EQ(combo->count(), silt ? 3 : 2);
    EXPECT_EQ(w->Combos[1]->currentText(), "Clay");
    ASSERT_TRUE(Host.Close(w));
  }
  // Building the lists with and without silt and closing the window three times must not count as
  // an edit.
  EXPECT_FALSE(Host.IsModified());
}

TEST_F(SoilLayersWindowTest, InsertingAboveTwoSiltLayersMovesBothIntact) {
  Choose({kMethodUSACE});
  Profile({kSoilSand, kSoilSilt, kSoilSilt});
  // Taken before the insertion for comparison afterwards. Profile() gives the two silt layers
  // different numbers, starting at 200 and 300, so exchanged or doubly copied tables would not
  // pass.
  const auto upper = TableValues(Data(1)), lower = TableValues(Data(2));
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  EXPECT_EQ(w->Combos[2]->currentText(), "Silt");

  // The second layer is made current by entering its depth.
  TypeInto(w->Edit(1, 0), "20");
  // The new layer goes in at the current row, index 1, as sand with depth 0. The silt layers move
  // from rows 1 and 2 to rows 2 and 3, and their depths 20 and 30 go with them.
  Click(w->ButtonIns);
  ASSERT_EQ(Layers().RowCount(), 4);
  EXPECT_EQ(w->Combos[1]->currentText(), "Sand");
  EXPECT_EQ(w->Edit(1, 0)->text(), "0");
  EXPECT_EQ(w->Edit(1, 3)->text(), "1");
  for (int k : {2, 3}) EXPECT_EQ(w->Combos[k]->currentText(), "Silt");
  EXPECT_EQ(w->Edit(2, 0)->text(), "20");
  EXPECT_EQ(w->Edit(3, 0)->text(), "30");
  // The nested parameter tables must travel with their rows, and the link back to the parent has
  // to follow: the layer now at index 3 reports row 4.
  EXPECT_EQ(TableValues(Data(2)), upper);
  EXPECT_EQ(TableValues(Data(3)), lower);
  EXPECT_EQ(Data(3).ParentRow(), 4);

  // Leaving the window writes the grid entries to the table, so the checks below show that the
  // defaults of the new row and the moved depths are stored and not just displayed.
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(1), 0);
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(3), 30);
  EXPECT_EQ(Layers().GetColumn(layer_column::kEndFactor).GetFloat(1), 1);
}

TEST_F(SoilLayersWindowTest, SiltToClayCarriesTheShearStrength) {
  Choose({kMethodUSACE});
  // Profile() fills column c, row r of this layer with 100 + 10 * c + r. Silt column 4 therefore
  // holds 140 and 141, and column 0 holds 100 and 101, which are the numbers to look for after the
  // change to clay.
  Profile({kSoilSilt});
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  PickType(w->Combos[0], 1);
  EXPECT_EQ(w->Combos[0]->currentText(), "Clay");
  EXPECT_EQ(Layers().GetInteger(layer_column::kSoilType, 0), kSoilClay);
  EXPECT_EQ(Data(0).Caption, "Clay Layer Data");
  // Silt column 4 (undrained shear strength) into clay column 1; the unit
  // weights stay; the friction angle has no place in clay.
  EXPECT_EQ(Data(0).GetColumn(clay_column::kUndrainedStrength).GetFloat(0), 140);
  EXPECT_EQ(Data(0).GetColumn(clay_column::kUndrainedStrength).GetFloat(1), 141);
  EXPECT_EQ(Data(0).GetColumn(clay_column::kUnitWeight).GetFloat(1), 101);
  EXPECT_EQ(Data(0).GetColumn(clay_column::kRemoldedStrength).GetFloat(0), 0);
  EXPECT_TRUE(Host.IsModified());
}

TEST_F(SoilLayersWindowTest, DeletionAsksForTheLayerAndLeavingUnchangedMarksNothing) {
  Profile({kSoilSand, kSoilClay});
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  // Leaving stores the entries even when nobody typed anything. Writing back equal values must not
  // set the modified flag.
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_FALSE(Host.IsModified());

  // The answer is set before the click because the question is asked, and answered, while the
  // click is being handled.
  Messages.Answer(QMessageBox::No);
  Click(w->ButtonDel);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Do you want to delete soil layer in row 1");
  EXPECT_EQ(Layers().RowCount(), 2);
  EXPECT_FALSE(Host.IsModified());

  Messages.Answer(QMessageBox::Yes);
  Click(w->ButtonDel);
  ASSERT_EQ(Layers().RowCount(), 1);
  // The sand row is gone, so the clay layer moves up to index 0 and brings along its depth of 20,
  // which Profile() computed as 10 * (1 + 1).
  EXPECT_EQ(Layers().GetInteger(layer_column::kSoilType, 0), kSoilClay);
  EXPECT_EQ(w->Combos[0]->currentText(), "Clay");
  EXPECT_EQ(w->Edit(0, 0)->text(), "20");
  EXPECT_TRUE(Host.IsModified());

  // A number typed into a row is stored when the window is left, and marks
  // the project modified only when it changed.
  Host.SetModified(false);
  TypeInto(w->Edit(0, 1), "2.5*2");
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Layers().GetColumn(layer_column::kMaxFriction).GetFloat(0), 5);
  EXPECT_TRUE(Host.IsModified());

  // An entry that is no number keeps the window and stores nothing.
  Host.SetModified(false);
  // Both ways out, deactivating and closing, are refused while the text cannot be evaluated. The
  // table keeps 20 until 25 is typed, and only then does the window close.
  TypeInto(w->Edit(0, 0), "deep");
  EXPECT_FALSE(Host.DeactivateActiveChild());
  EXPECT_FALSE(Host.Close(w));
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(0), 20);
  EXPECT_FALSE(Host.IsModified());
  TypeInto(w->Edit(0, 0), "25");
  EXPECT_TRUE(Host.Close(w));
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(0), 25);
}

TEST_F(SoilLayersWindowTest, HeadingsShowTheProjectsUnits) {
  Host.Project().SetUnits(kUnitsSI);
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  EXPECT_EQ(w->LayerGrid->horizontalHeaderItem(2)->text(), "Depth at Bottom *\nof each layer (m)");
  EXPECT_EQ(w->LayerGrid->horizontalHeaderItem(4)->text(), "Max. End Bearing **\n(kN/m^2)");
}

// A layer edited in its dialog, opened from the row's button, reaches the
// project file and the engine.
TEST_F(SoilLayersWindowTest, ALayerEditedInItsDialogReachesTheFileAndTheEngine) {
  // The project is saved over its own file later, so the test works on a copy and leaves the
  // fixture unchanged.
  apptest::TempFolder folder;
  const fs::path file = folder.path() / "layered.kb7d";
  fs::copy_file(apptest::Fixture("layered.kb7d"), file);
  Host.ReplaceProject(TProgramData::CreateFromFile(Host.Tables(), file.string(), kFilterKb7d));
  // This has to follow ReplaceProject(), since the flags belong to the project object that was
  // just put in place.
  Choose({kMethodFHWA, kMethodAPI});
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();

  bool edited = false;
  // The click on the layer button does not return until the modal dialog closes. The timer is
  // therefore queued first and fires inside the dialog's own event loop. A failed ASSERT in the
  // lambda leaves just the lambda, so edited stays false and the check after the click reports it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TDlgSoils*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Data for Layer 1");
    TypeInto(dialog->DataEdit3, "36.5");
    TypeInto(dialog->DataEdit4, "38.25");
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    edited = !dialog->isVisible();
  });
  Click(w->Buttons[0]);
  EXPECT_TRUE(edited);
  EXPECT_TRUE(Host.IsModified());
  TypeInto(w->Edit(0, 0), "16");
  ASSERT_TRUE(Host.DeactivateActiveChild());

  // Saving comes after the deactivation, because the depth of 16 typed into the grid is not in the
  // table before that.
  Host.Project().SaveToFile();
  const std::string text = apptest::read_text(file);
  // A layer is written as two lines, its top and its bottom. The first carries the 36.5 typed into
  // the dialog, the second the new depth 16 and the 38.25.
  EXPECT_NE(text.find("0.0 1 0.8 62.5 36.5 20 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("16 1 0.8 64 38.25 25 \r\n"), std::string::npos) << text;
  const apptest::TEngineRun run = apptest::RunEngine(file.string());
  EXPECT_EQ(run.Status, 0) << run.Report;
  // The echo of the soil profile: depth, type, Ko, unit weight, friction angle.
  EXPECT_NE(run.Report.find("   0.00   SAND      0.80        62.50        36.50"), std::string::npos) << run.Report;
  EXPECT_NE(run.Report.find("  16.00   SAND      0.80        64.00        38.25"), std::string::npos) << run.Report;
}

// A profile of sand, clay and silt for USACE alone, built from one layer in
// the window and its dialogs, in either unit system: what was typed is what
// the engine reads back and echoes.
TEST_F(SoilLayersWindowTest, ALayeredProfileTypedInEitherUnitSystemIsWhatTheEngineEchoes) {
  // Weight, Strength, Second and Blows hold the value at the top of the layer and then the one at
  // its bottom. Limits and Factors instead fill neighbouring entries of one grid row.
  struct Layer {
    const char* Depth;
    const char* Limits[2];
    const char* Factors[2];
    const char* Weight[2];
    const char* Strength[2];  // sand friction angle, clay and silt undrained shear strength
    const char* Second[2];    // sand and silt Ko, clay remolded shear strength
    const char* Blows[2];     // silt
  };
  struct Case {
    int Units;
    Layer Sand, Clay, Silt;
    // Pieces of text that must occur somewhere in the report. Spacing and number of decimals
    // count, since the search is for the exact string.
    std::vector<std::string> Echo;
  };
  // The top of a layer is the depth typed for the layer above: clay with depth 30 is echoed at
  // 12.00 and 30.00. In US units limits and strengths are echoed divided by 1000, so 2000 appears
  // as 0.200E+01 and 800 as 0.800, while SI values keep their size. A clay limit typed as 0 is
  // echoed as 0.100E+08 with a star.
  const Case cases[] = {
      {kUnitsUS,
       {"12", {"2000", "90000"}, {"1", "1"}, {"110", "115"}, {"32", "34"}, {"1.25", "1.3"}, {}},
       {"30", {"0", "0"}, {"0.9", "0.8"}, {"55", "58"}, {"800", "1200"}, {"400", "600"}, {}},
       {"48", {"1500", "60000"}, {"1", "1"}, {"60", "62"}, {"500", "700"}, {"0.9", "1"}, {"14", "19"}},
       {"   0.00   SAND      1.25       110.00        32.00      0.00",
        "  12.00   SAND      1.30       115.00        34.00      0.00",
        "  12.00   CLAY      0.00        55.00         0.00      0.00",
        "  30.00   CLAY      0.00        58.00         0.00      0.00",
        "  30.00   SILT      0.90        60.00         0.00      0.00",
        "  48.00   SILT      1.00        62.00         0.00      0.00",
        "0.200E+01  0.900E+02     0.000     0.000   0.00",
        "0.100E+08* 0.100E+08*    0.800     0.400   0.00", "0.100E+08* 0.100E+08*    1.200     0.600   0.00",
        "0.150E+01  0.600E+02     0.500     0.000  14.00", "0.150E+01  0.600E+02     0.700     0.000  19.00",
        "  12.00    0.900       0.800", "  30.00    0.900       0.800"}},
      {kUnitsSI,
       {"4", {"95", "4300"}, {"1", "1"}, {"17.3", "18.1"}, {"32", "34"}, {"1.25", "1.3"}, {}},
       {"9", {"0", "0"}, {"0.9", "0.8"}, {"8.6", "9.1"}, {"38", "57"}, {"19", "29"}, {}},
       {"15", {"72", "2900"}, {"1", "1"}, {"9.4", "9.7"}, {"24", "34"}, {"0.9", "1"}, {"14", "19"}},
       {"   0.00   SAND      1.25        17.30        32.00      0.00",
        "   4.00   SAND      1.30        18.10        34.00      0.00",
        "   4.00   CLAY      0.00         8.60         0.00      0.00",
        "   9.00   CLAY      0.00         9.10         0.00      0.00",
        "   9.00   SILT      0.90         9.40         0.00      0.00",
        "  15.00   SILT      1.00         9.70         0.00      0.00",
        "0.950E+02  0.430E+04      0.00      0.00   0.00",
        "0.100E+08* 0.100E+08*    38.00     19.00   0.00", "0.100E+08* 0.100E+08*    57.00     29.00   0.00",
        "0.720E+02  0.290E+04     24.00      0.00  14.00", "0.720E+02  0.290E+04     34.00      0.00  19.00",
        "   4.00    0.900       0.800", "   9.00    0.900       0.800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Units);
    apptest::TempFolder folder;
    const fs::path file = folder.path() / "typed.kb7d";
    fs::copy_file(apptest::Fixture("layered.kb7d"), file);
    Host.ReplaceProject(TProgramData::CreateFromFile(Host.Tables(), file.string(), kFilterKb7d));
    if (c.Units != Host.Project().Units) Host.Project().SetUnits(c.Units);
    // USACE must be the sole method before the window is shown. Otherwise silt is not in the lists
    // and picking index 2 below would never finish.
    Choose({kMethodUSACE});
    TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();

    // Down to one layer (the deepest, silt), then two more added below it.
    w->CheckBoxDel->setChecked(false);
    while (w->ButtonDel->isEnabled()) Click(w->ButtonDel);
    Click(w->ButtonAdd);
    Click(w->ButtonAdd);
    ASSERT_EQ(Layers().RowCount(), 3);
    // Row k gets list entry k: sand, clay, silt. The types come before the numbers because
    // changing a type rearranges the layer's parameters and decides which page its dialog shows.
    for (int k : {0, 1, 2}) PickType(w->Combos[k], k);
    const Layer* layers[] = {&c.Sand, &c.Clay, &c.Silt};
    for (int k = 0; k < 3; ++k) {
      const Layer& l = *layers[k];
      TypeInto(w->Edit(k, 0), l.Depth);
      for (int i = 0; i < 2; ++i) {
        TypeInto(w->Edit(k, 1 + i), l.Limits[i]);
        TypeInto(w->Edit(k, 3 + i), l.Factors[i]);
      }
      bool edited = false;
      // k is captured by value and the rest by reference. That holds because the timer fires
      // during the click further down, while l and edited of this pass still exist.
      QTimer::singleShot(0, [&, k] {
        auto* d = qobject_cast<TDlgSoils*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE((k == 0 ? d->SandPage : k == 1 ? d->ClayPage : d->SiltPage)->isVisible());
        std::vector<std::pair<TDataEdit*, const char*>> typed;
        if (k == 0) {
          typed = {{d->DataEdit1, l.Weight[0]},   {d->DataEdit2, l.Weight[1]}, {d->DataEdit3, l.Strength[0]},
                   {d->DataEdit4, l.Strength[1]}, {d->DataEdit7, l.Second[0]}, {d->DataEdit8, l.Second[1]}};
        } else if (k == 1) {
          typed = {{d->DataEdit17, l.Weight[0]},   {d->DataEdit20, l.Weight[1]}, {d->DataEdit18, l.Strength[0]},
                   {d->DataEdit21, l.Strength[1]}, {d->DataEdit19, l.Second[0]}, {d->DataEdit22, l.Second[1]}};
        } else {
          // The click aims near the left edge, where the indicator is drawn, because the middle of
          // a wide radio button can lie outside the area that reacts. It comes before the typing,
          // as the loop below expects every entry it fills to be enabled.
          QTest::mouseClick(d->RadioButton4, Qt::LeftButton, {}, QPoint(8, d->RadioButton4->height() / 2));
          typed = {{d->DataEdit33, l.Weight[0]},   {d->DataEdit34, l.Weight[1]}, {d->DataEdit41, l.Strength[0]},
                   {d->DataEdit43, l.Strength[1]}, {d->DataEdit39, l.Second[0]}, {d->DataEdit40, l.Second[1]},
                   {d->DataEdit36, l.Blows[0]},    {d->DataEdit38, l.Blows[1]}};
        }
        for (auto [edit, text] : typed) {
          EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
          TypeInto(edit, text);
        }
        // Each page has its own button to close the dialog. Once it is hidden, the modal loop ends
        // and the click that opened it returns.
        QTest::mouseClick(k == 0 ? d->Button1 : k == 1 ? d->Button2 : d->Button3, Qt::LeftButton);
        edited = !d->isVisible();
      });
      Click(w->Buttons[k]);
      ASSERT_TRUE(edited) << k;
    }
    // Closing stores the grid entries, so it has to succeed before the project is saved and the
    // engine reads the file.
    ASSERT_TRUE(Host.Close(w));

    Host.Project().SaveToFile();
    const apptest::TEngineRun run = apptest::RunEngine(file.string());
    ASSERT_EQ(run.Status, 0) << run.Report;
    for (const std::string& line : c.Echo) EXPECT_NE(run.Report.find(line), std::string::npos) << line << "\n" << run.Report;
  }
}

TEST_F(SoilLayersWindowTest, TabOffARefusedEntryLeavesTheFocusInItsCellForTheCorrection) {
  // A message box takes the activation from the window while it shows and
  // the window manager gives it back after: the focus then goes where the
  // window last put it.
  auto boxes = std::make_shared<int>(0);
  // The handler holds a shared pointer to the counter, not a reference to a local, so it stays
  // valid if a message arrives after the test body has ended.
  TNotifier::SetHandler([boxes](const TNotifier::Message&) {
    ++*boxes;
    QApplication::setActiveWindow(nullptr);
    return QMessageBox::Ok;
  });
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  struct Case {
    Qt::Key Key;
    int Next;  // the entry the key goes to once the cell is corrected
  };
  for (const Case& c : {Case{Qt::Key_Tab, 2}, Case{Qt::Key_Backtab, 0}}) {
    SCOPED_TRACE(c.Key);
    *boxes = 0;
    TDataEdit* refused = w->Edit(0, 1);
    // Remembered to prove that the Backspace sent later edits the refused cell and not its
    // neighbour.
    const QString next = w->Edit(0, c.Next)->text();
    TypeInto(refused, "1e999");
    QTest::keyClick(refused, c.Key);
    // Plays the part of the window manager giving the activation back. The focus must then be in
    // the refused cell, although Tab or Backtab had been pressed to leave it.
    QApplication::setActiveWindow(&Host.Area);
    EXPECT_EQ(*boxes, 1);
    EXPECT_EQ(QApplication::focusWidget(), refused);
    EXPECT_EQ(w->LayerGrid->currentColumn(), TDlgSoilLayers::kFirstNumberColumn + 1);
    // Removing one character from 1e999 leaves 1e99, so the cursor stands at the end of the text
    // with nothing selected. A selected entry would have been emptied.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(refused->text(), "1e99");
    EXPECT_EQ(w->Edit(0, c.Next)->text(), next);

    // The corrected entry is evaluated to 80 as the key leaves it, the focus reaches the intended
    // neighbour, and the message count stays at 1.
    TypeInto(refused, "2*40");
    QTest::keyClick(refused, c.Key);
    EXPECT_EQ(refused->text(), "80");
    EXPECT_EQ(QApplication::focusWidget(), w->Edit(0, c.Next));
    EXPECT_EQ(*boxes, 1);
  }
}

}  // namespace
}  // namespace korba
