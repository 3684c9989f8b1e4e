// The soil layers window in the program's main window: opened from its menu
// item and tool button, and a layer edited in its dialog carried by the run
// into the project file and the engine's report.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <vector>

#include "columns.h"
#include "data_edit.h"
#include "layer_dialog.h"
#include "main_form_fixture.h"
#include "soil_layers.h"
#include "soil_layers_form.h"
#include "support/input_test_host.h"

namespace korba::apptest {
namespace {

class SoilLayersInMainForm : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    ShowActive();
  }
  TDlgSoilLayers* Active() const {
    QMdiSubWindow* window = Form->MdiArea().activeSubWindow();
    return window ? qobject_cast<TDlgSoilLayers*>(window->widget()) : nullptr;
  }
};

TEST_F(SoilLayersInMainForm, MenuItemAndToolButtonOpenTheOneWindow) {
  Form->findChild<QAction*>("DataSoilLayers")->trigger();
  TDlgSoilLayers* window = Active();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Form->MdiArea().activeSubWindow()->windowTitle(), "Soill Layers");
  Form->findChild<QAction*>("ButtonSoilLayers")->trigger();
  EXPECT_EQ(Active(), window);
  EXPECT_EQ(Form->MdiArea().subWindowList().size(), 1);
  EXPECT_FALSE(Form->IsModified());
}

TEST_F(SoilLayersInMainForm, ALayerEditedInItsDialogReachesTheRun) {
  const std::string file = CopyExample("pile");
  ASSERT_TRUE(Form->OpenFileName(file, 1));
  Form->findChild<QAction*>("DataSoilLayers")->trigger();
  TDlgSoilLayers* window = Active();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Combos.size(), 3);
  EXPECT_EQ(window->Combos[0]->currentText(), "Clay");

  // The first clay layer: a softer top and Tomlinson's graph B.
  bool edited = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TDlgSoils*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    test::TypeInto(dialog->DataEdit18, "650");
    dialog->ComboBox1->setCurrentIndex(2);
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    edited = !dialog->isVisible();
  });
  QTest::mouseClick(window->Buttons[0], Qt::LeftButton);
  ASSERT_TRUE(edited);
  EXPECT_TRUE(Form->IsModified());

  Form->CompRunClick();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), "Computations are completed. Please, check output file for results or error messages.");
  const std::string project = read_text(file);
  EXPECT_NE(project.find("0 0 650 400 2.5 30 15000 0 0 1 1 2 \r\n"), std::string::npos) << project;
  const std::string report = read_text(Folder.file("pile.kb7o"));
  EXPECT_NE(report.find("    0.650     0.400"), std::string::npos) << report;
}

// A sand layer as a file may hold it, with blow counts beside its friction
// angles (the analysis takes the angles): looking at it in its dialog
// changes neither the layer, nor the project's modified state, nor the
// capacities of the next run, in either unit system.
TEST_F(SoilLayersInMainForm, LookingAtALayerChangesNeitherItNorTheRun) {
  for (const char* name : {"us", "si"}) {
    SCOPED_TRACE(name);
    const std::string file = CopyExample(name);
    std::string text = read_text(file);
    for (auto [from, to] : {std::pair{"2000 100000 0.0 0 0.0 0.0 150000", "2000 100000 0.0 22 0.0 0.0 150000"},
                            std::pair{"2000 100000 0.0 0 0.0 0.0 250000", "2000 100000 0.0 30 0.0 0.0 250000"}}) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at, std::string(from).size(), to);
    }
    Folder.write(std::string(name) + ".kb7d", text);
    ASSERT_TRUE(Form->OpenFileName(file, 1));
    if (std::string(name) == "si") {
      emit Form->findChild<QMenu*>("OptionsMenu")->aboutToShow();
      Form->findChild<QAction*>("UnitsSI")->trigger();
    }
    Form->CompRunClick();
    ASSERT_TRUE(Form->HasPlots()) << Messages.Last().toStdString();
    const TGraphPlot& total = *Form->Plots().pltTotal;
    ASSERT_EQ(total.GetLine(0).GetLegendText(), "FHWA");
    std::vector<std::vector<TFloatPoint>> capacities;
    for (int i = 0; i < total.LineCount(); ++i) capacities.push_back(total.GetLine(i).Points);
    const TGridTable& sand = *Form->Tables().D->GetColumn(layer_column::kLayerData).GetTable(1);
    const std::vector<long double> layer = TableValues(sand);
    ASSERT_FALSE(Form->IsModified());

    Form->findChild<QAction*>("DataSoilLayers")->trigger();
    TDlgSoilLayers* window = Active();
    ASSERT_NE(window, nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TDlgSoils*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Data for Layer 2");
      EXPECT_TRUE(dialog->RadioButton1->isChecked());
      EXPECT_EQ(dialog->DataEdit3->text(), "32");
      EXPECT_EQ(dialog->DataEdit6->text(), "30");
      EXPECT_FALSE(dialog->DataEdit6->isEnabled());
      QTest::mouseClick(dialog->Button1, Qt::LeftButton);
      shown = !dialog->isVisible();
    });
    QTest::mouseClick(window->Buttons[1], Qt::LeftButton);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(Form->DeactivateActiveChild());
    EXPECT_FALSE(Form->IsModified());
    EXPECT_EQ(TableValues(sand), layer);

    Messages.Clear();
    Form->CompRunClick();
    ASSERT_TRUE(Form->HasPlots()) << Messages.Last().toStdString();
    ASSERT_EQ(total.LineCount(), static_cast<int>(capacities.size()));
    for (int i = 0; i < total.LineCount(); ++i) {
      SCOPED_TRACE(total.GetLine(i).GetLegendText());
      ASSERT_EQ(total.GetLine(i).PointCount(), static_cast<int>(capacities[i].size()));
      for (int j = 0; j < total.GetLine(i).PointCount(); ++j) EXPECT_EQ(total.GetPoint(i, j).X, capacities[i][j].X) << j;
    }
  }
}

// A change of unit system converts the layers; the open window shows them
// converted, and leaving it afterwards does not write the old numbers back.
TEST_F(SoilLayersInMainForm, AUnitChangeReloadsTheOpenWindow) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Form->findChild<QAction*>("DataSoilLayers")->trigger();
  TDlgSoilLayers* window = Active();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Edit(0, 0)->text(), "15");

  emit Form->findChild<QMenu*>("OptionsMenu")->aboutToShow();
  Form->findChild<QAction*>("UnitsSI")->trigger();
  EXPECT_NEAR(window->Edit(0, 0)->text().toDouble(), 4.572, 1e-9);
  EXPECT_EQ(window->LayerGrid->horizontalHeaderItem(2)->text(), "Depth at Bottom *\nof each layer (m)");
  ASSERT_TRUE(Form->DeactivateActiveChild());
  EXPECT_NEAR(static_cast<double>(Form->Tables().D->GetColumn(layer_column::kBottomDepth).GetFloat(0)), 4.572, 1e-9);
}

TEST_F(SoilLayersInMainForm, ConvertedValuesShowShortAndEntriesLeftAsTheyShowKeepTheirExactValues) {
  // The grid shows a converted value with the 8 digits the file keeps of a
  // cell, as saved; a user who goes through every entry without typing
  // leaves every value exact.
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  emit Form->findChild<QMenu*>("OptionsMenu")->aboutToShow();
  Form->findChild<QAction*>("UnitsSI")->trigger();
  TGridTable& layers = *Form->Tables().D;
  const int columns[] = {layer_column::kBottomDepth, layer_column::kMaxFriction, layer_column::kMaxBearing};
  std::vector<long double> before;
  for (int layer = 0; layer < layers.RowCount(); ++layer)
    for (int column : columns) before.push_back(layers.GetColumn(column).GetFloat(layer));
  Form->findChild<QAction*>("DataSoilLayers")->trigger();
  TDlgSoilLayers* window = Active();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Edit(0, 0)->text(), "4.572");
  EXPECT_EQ(window->Edit(1, 1)->text(), "95.760526");
  for (int layer = 0; layer < layers.RowCount(); ++layer)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(window->Edit(layer, c)->text().toStdString(), layers.GetColumn(columns[c]).GetText(layer));
  for (int layer = 0; layer < layers.RowCount(); ++layer)
    for (int c = 0; c < TDlgSoilLayers::kNumberColumns; ++c) {
      window->Edit(layer, c)->setFocus();
      QTest::keyClick(window->Edit(layer, c), Qt::Key_Tab);
    }
  Form->SetModified(false);
  ASSERT_TRUE(Form->DeactivateActiveChild());
  std::size_t k = 0;
  for (int layer = 0; layer < layers.RowCount(); ++layer)
    for (int column : columns) EXPECT_EQ(layers.GetColumn(column).GetFloat(layer), before[k++]) << layer;
  EXPECT_FALSE(Form->IsModified());
}

}  // namespace
}  // namespace korba::apptest
