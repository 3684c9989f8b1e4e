#include "soil_layers_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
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
  TGridTable& Data(int layer) { return *Layers().GetColumn(layer_column::kLayerData).GetTable(layer); }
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
      for (int c = 0; c < d.ColumnCount(); ++c)
        for (int r = 0; r < 2; ++r)
          if (dynamic_cast<TFloatColumn*>(&d.GetColumn(c))) d.GetColumn(c).SetFloat(r, 100.0L * (k + 1) + 10 * c + r);
    }
    Host.SetModified(false);
  }
  // Picks a soil type in a row's list as a user does, with the arrow keys.
  static void PickType(QComboBox* combo, int index) {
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
  EXPECT_EQ(Messages.Count(), 0);
}

TEST_F(SoilLayersWindowTest, SiltIsOfferedOnlyWhenUsaceIsTheOnlyMethod) {
  Profile({kSoilSand, kSoilClay});
  for (auto [methods, silt] : {std::pair{std::vector<int>{kMethodUSACE}, true},
                               std::pair{std::vector<int>{kMethodUSACE, kMethodFHWA}, false},
                               std::pair{std::vector<int>{kMethodAPI}, false}}) {
    Choose(methods);
    TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
    for (QComboBox* combo : w->Combos) EXPECT_EQ(combo->count(), silt ? 3 : 2);
    EXPECT_EQ(w->Combos[1]->currentText(), "Clay");
    ASSERT_TRUE(Host.Close(w));
  }
  EXPECT_FALSE(Host.IsModified());
}

TEST_F(SoilLayersWindowTest, InsertingAboveTwoSiltLayersMovesBothIntact) {
  Choose({kMethodUSACE});
  Profile({kSoilSand, kSoilSilt, kSoilSilt});
  const auto upper = TableValues(Data(1)), lower = TableValues(Data(2));
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();
  EXPECT_EQ(w->Combos[2]->currentText(), "Silt");

  // The second layer is made current by entering its depth.
  TypeInto(w->Edit(1, 0), "20");
  Click(w->ButtonIns);
  ASSERT_EQ(Layers().RowCount(), 4);
  EXPECT_EQ(w->Combos[1]->currentText(), "Sand");
  EXPECT_EQ(w->Edit(1, 0)->text(), "0");
  EXPECT_EQ(w->Edit(1, 3)->text(), "1");
  for (int k : {2, 3}) EXPECT_EQ(w->Combos[k]->currentText(), "Silt");
  EXPECT_EQ(w->Edit(2, 0)->text(), "20");
  EXPECT_EQ(w->Edit(3, 0)->text(), "30");
  EXPECT_EQ(TableValues(Data(2)), upper);
  EXPECT_EQ(TableValues(Data(3)), lower);
  EXPECT_EQ(Data(3).ParentRow(), 4);

  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(1), 0);
  EXPECT_EQ(Layers().GetColumn(layer_column::kBottomDepth).GetFloat(3), 30);
  EXPECT_EQ(Layers().GetColumn(layer_column::kEndFactor).GetFloat(1), 1);
}

TEST_F(SoilLayersWindowTest, SiltToClayCarriesTheShearStrength) {
  Choose({kMethodUSACE});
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
  ASSERT_TRUE(Host.DeactivateActiveChild());
  EXPECT_FALSE(Host.IsModified());

  Messages.Answer(QMessageBox::No);
  Click(w->ButtonDel);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Do you want to delete soil layer in row 1");
  EXPECT_EQ(Layers().RowCount(), 2);
  EXPECT_FALSE(Host.IsModified());

  Messages.Answer(QMessageBox::Yes);
  Click(w->ButtonDel);
  ASSERT_EQ(Layers().RowCount(), 1);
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
  apptest::TempFolder folder;
  const fs::path file = folder.path() / "layered.kb7d";
  fs::copy_file(apptest::Fixture("layered.kb7d"), file);
  Host.ReplaceProject(TProgramData::CreateFromFile(Host.Tables(), file.string(), kFilterKb7d));
  Choose({kMethodFHWA, kMethodAPI});
  TDlgSoilLayers* w = Host.Show<TDlgSoilLayers>();

  bool edited = false;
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

  Host.Project().SaveToFile();
  const std::string text = apptest::read_text(file);
  EXPECT_NE(text.find("0.0 1 0.8 62.5 36.5 20 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("16 1 0.8 64 38.25 25 \r\n"), std::string::npos) << text;
  const apptest::TEngineRun run = apptest::RunEngine(file.string());
  EXPECT_EQ(run.Status, 0) << run.Report;
  // The echo of the soil profile: depth, type, Ko, unit weight, friction angle.
  EXPECT_NE(run.Report.find("   0.00   SAND      0.80        62.50        36.50"), std::string::npos) << run.Report;
  EXPECT_NE(run.Report.find("  16.00   SAND      0.80        64.00        38.25"), std::string::npos) << run.Report;
}

}  // namespace
}  // namespace korba
