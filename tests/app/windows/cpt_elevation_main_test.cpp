// The CPT window and the elevation view in the program's main window: opened
// from its commands, the CPT profile of an opened project shown and saved
// back unchanged, the plot windows of the profile and its derived views, and
// the elevation of the project the main window holds.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "cpt_data_form.h"
#include "cpt_table_file.h"
#include "data_edit.h"
#include "elevation_view.h"
#include "main_form_fixture.h"
#include "plot_form.h"
#include "support/input_test_host.h"

namespace korba::apptest {
namespace {

class CptAndElevationInMainForm : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    ShowActive();
  }
  QWidget* Trigger(const char* command) {
    Form->findChild<QAction*>(command)->trigger();
    QMdiSubWindow* active = Form->MdiArea().activeSubWindow();
    return active ? active->widget() : nullptr;
  }
  // The plot window showing the plot, or null.
  TPlotForm* PlotWindow(const TGraphPlot& plot) const {
    for (QMdiSubWindow* window : Form->MdiArea().subWindowList())
      if (auto* form = qobject_cast<TPlotForm*>(window->widget()); form && form->Plot() == &plot) return form;
    return nullptr;
  }
};

TEST_F(CptAndElevationInMainForm, AnOpenedProjectsProfileIsShownAndSavedBackUnchanged) {
  const std::string project = CopyExample("pile");
  TGraphPlot example;
  ASSERT_EQ(ReadCptTableFile(Folder.file("pile.cpt").string(), example, kUnitsUS), 18);
  ASSERT_TRUE(Form->OpenFileName(project, 1));

  auto* cpt = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt"));
  ASSERT_NE(cpt, nullptr);
  EXPECT_EQ(cpt->EdtWord->text(), "");
  EXPECT_EQ(cpt->ProfileLabel->text(), "The project's CPT profile: 18 points, depth 0 to 70 ft.");
  // No file named: the graphics button shows the project's own profile.
  QTest::mouseClick(cpt->Image1, Qt::LeftButton);
  EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
  TGraphPlot& store = *Form->Tables().MotionInput;
  EXPECT_NE(PlotWindow(store), nullptr);
  ASSERT_EQ(store.GetLine(0).PointCount(), 18);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(store.GetPoint(0, k).X, example.GetPoint(0, k).X);
    EXPECT_EQ(store.GetPoint(0, k).Y, example.GetPoint(0, k).Y);
  }
  EXPECT_FALSE(Form->IsModified());

  // Saved, re-opened through the window and saved again: the same table.
  ASSERT_TRUE(Form->FileSaveClick());
  const std::string saved = read_text(Folder.file("pile.cpt"));
  ASSERT_TRUE(Form->OpenFileName(project, 1));
  cpt = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt"));
  ASSERT_NE(cpt, nullptr);
  ASSERT_TRUE(Form->DeactivateActiveChild());
  ASSERT_TRUE(Form->FileSaveClick());
  EXPECT_EQ(read_text(Folder.file("pile.cpt")), saved);
  TGraphPlot back;
  ASSERT_EQ(ReadCptTableFile(Folder.file("pile.cpt").string(), back, kUnitsUS), 18);
  EXPECT_EQ(back.GetPoint(0, 17).X, example.GetPoint(0, 17).X);
}

// A CPT table with a typo in one number: the open names the file and the
// line; the table stays as it is on disk through Save, a change of units,
// a run and Save As, and a run stops with the reader's reason before the
// engine, until CPT data are read anew in the CPT window.
TEST_F(CptAndElevationInMainForm, AnUnreadableCptTableStaysAsItIsAndStopsTheRun) {
  for (const std::string name : {"us", "si"}) {
    SCOPED_TRACE(name);
    const std::string project = CopyExample(name);
    const std::filesystem::path cpt = Folder.file(name + ".cpt");
    std::string table = read_text(cpt);
    const std::size_t at = table.find("  1.00E+01  2.00E+01\r\n");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::count(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(at), '\n'), 4);  // line 5
    table.replace(at, 20, "  1.00E+01  2.0O+01");
    Folder.write(name + ".cpt", table);
    const auto stamp = std::filesystem::last_write_time(cpt) - std::chrono::minutes(5);
    std::filesystem::last_write_time(cpt, stamp);

    Messages.Clear();
    ASSERT_TRUE(Form->OpenFileName(project, 1));
    ASSERT_EQ(Messages.Count(), 1);
    const QString warning = Messages.Last();
    EXPECT_TRUE(warning.startsWith(QString::fromStdString("The CPT data of the project could not be read from " +
                                                          cpt.string() + "\rError on Line 5 Item 2\r")))
        << warning.toStdString();
    EXPECT_FALSE(Form->IsModified());
    if (name == "si") Form->findChild<QAction*>("UnitsSI")->trigger();

    ASSERT_TRUE(Form->FileSaveClick());
    EXPECT_EQ(read_text(cpt), table);
    EXPECT_EQ(std::filesystem::last_write_time(cpt), stamp);

    Messages.Clear();
    Form->CompRunClick();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Messages()[0].Type, TMsgDlgType::Warning);
    EXPECT_TRUE(Messages.Last().startsWith(warning + "\r")) << Messages.Last().toStdString();
    EXPECT_FALSE(std::filesystem::exists(Folder.file(name + ".kb7o")));
    EXPECT_FALSE(Form->HasPlots());
    EXPECT_EQ(read_text(cpt), table);

    // The CPT window tells what became of the table.
    auto* window = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ProfileLabel->text().startsWith(
        QString::fromStdString("The CPT table file " + name + ".cpt could not be read")))
        << window->ProfileLabel->text().toStdString();

    // Saved under a new name, the project takes the table along as it is.
    const std::string copy = Folder.file(name + "_copy.kb7d").string();
    Form->SetFileDialogs({nullptr, [&](QWidget*, const QString&, const std::string&) { return std::optional(copy); }});
    ASSERT_TRUE(Form->FileSaveAsClick());
    EXPECT_EQ(read_text(Folder.file(name + "_copy.cpt")), table);
    EXPECT_EQ(read_text(cpt), table);
    Messages.Clear();
    ASSERT_TRUE(Form->OpenFileName(copy, 1));
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_TRUE(Messages.Last().contains("_copy.cpt\rError on Line 5 Item 2\r")) << Messages.Last().toStdString();

    // CPT data read anew replace it: saved, and the run goes ahead.
    Folder.write("cone.txt", "0 10\n35 20\n70 30\n");
    window = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt"));
    ASSERT_NE(window, nullptr);
    test::TypeInto(window->EdtWord, QString::fromStdString(Folder.file("cone.txt").string()));
    test::TypeInto(window->DataEdit1, "3");
    test::TypeInto(window->DataEdit4, "0");
    test::TypeInto(window->DataEdit5, "2");
    window->EdtWord->setFocus();
    QTest::mouseClick(window->Image1, Qt::LeftButton);
    ASSERT_EQ(Messages.Count(), 1) << Messages.Last().toStdString();
    EXPECT_EQ(window->ProfileLabel->text().toStdString(),
              "The project's CPT profile: 3 points, depth 0 to 70 " + std::string(name == "si" ? "m." : "ft."));
    ASSERT_TRUE(Form->FileSaveClick());
    EXPECT_EQ(read_text(Folder.file(name + "_copy.cpt")).rfind(name == "si" ? " 2 3\r\n" : " 1 3\r\n", 0), 0u);
    Messages.Clear();
    Form->CompRunClick();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Computations are completed. Please, check output file for results or error messages.");
    EXPECT_TRUE(Form->HasPlots());
  }
}

TEST_F(CptAndElevationInMainForm, DerivedViewsOpenBesideTheProfileAndGoWithTheWindow) {
  Folder.write("cone.txt", "1 10\n2 20\n3 30\n");
  auto* cpt = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt"));
  ASSERT_NE(cpt, nullptr);
  test::TypeInto(cpt->EdtWord, QString::fromStdString(Folder.file("cone.txt").string()));
  test::TypeInto(cpt->DataEdit1, "3");
  test::TypeInto(cpt->DataEdit4, "0");
  test::TypeInto(cpt->DataEdit5, "2");
  cpt->EdtWord->setFocus();
  QTest::mouseClick(cpt->SpeedButton1, Qt::LeftButton);
  ASSERT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
  TGraphPlot* spt = cpt->DisplayPlot(TCptView::BlowCount);
  ASSERT_NE(spt, nullptr);
  EXPECT_NE(PlotWindow(*spt), nullptr);
  EXPECT_EQ(Form->Tables().MotionInput->GetPoint(0, 2).X, 30);
  EXPECT_EQ(Form->Project().CptLinesRead, 3);
  EXPECT_TRUE(Form->IsModified());

  // The window stored its entries; closing it closes the derived view.
  QMdiSubWindow* frame = cpt->SubWindow();
  ASSERT_TRUE(frame->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form->InputWindow(TInputWindow::CptData), nullptr);
  for (QMdiSubWindow* window : Form->MdiArea().subWindowList())
    EXPECT_EQ(qobject_cast<TPlotForm*>(window->widget()), nullptr);
  EXPECT_EQ(Form->Project().CptLineCount, 3);
  EXPECT_EQ(Form->Project().CptColumns, 2);
  EXPECT_EQ(Form->Tables().MotionInput->GetPoint(0, 2).X, 30);
}

TEST_F(CptAndElevationInMainForm, TheElevationViewDrawsTheProjectTheMainWindowHolds) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  auto* view = qobject_cast<TDlgSideView*>(Trigger("CompSideView"));
  ASSERT_NE(view, nullptr);
  // 24 in pile, 62 ft long with 2 ft above the ground, layers to 70 ft.
  const TWorldBox& world = view->Elevation().World;
  EXPECT_NEAR(static_cast<double>(world.XMax), 1.05, 1e-12);
  EXPECT_NEAR(static_cast<double>(world.YMin), -2.1, 1e-12);
  EXPECT_NEAR(static_cast<double>(world.YMax), 73.5, 1e-12);
  EXPECT_EQ(view->Elevation().Layers.size(), 3u);

  // The tool button brings the same window forward; an edit made in
  // another window shows when the view is activated again.
  Trigger("DataTitle");
  Form->Project().TotalLength = 80;
  Form->findChild<QAction*>("ButtonSoilProfile")->trigger();
  EXPECT_EQ(Form->MdiArea().activeSubWindow()->widget(), view);
  EXPECT_NEAR(static_cast<double>(view->Elevation().World.YMax), 78 * 1.05, 1e-12);
  EXPECT_FALSE(Form->IsModified());
}

TEST_F(CptAndElevationInMainForm, AUnitChangeRedrawsTheElevationViewInTheNewUnits) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  auto* view = qobject_cast<TDlgSideView*>(Trigger("CompSideView"));
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(static_cast<double>(view->Elevation().PileLength), 62, 1e-9);
  // The view stays the active child: only the unit change can redraw it.
  Form->findChild<QAction*>("UnitsSI")->trigger();
  EXPECT_EQ(Form->MdiArea().activeSubWindow()->widget(), view);
  EXPECT_NEAR(static_cast<double>(view->Elevation().PileLength), 62 * 0.3048, 1e-9);
  EXPECT_NEAR(static_cast<double>(view->Elevation().Layers.back().Bottom), 70 * 0.3048, 1e-9);
}

}  // namespace
}  // namespace korba::apptest
