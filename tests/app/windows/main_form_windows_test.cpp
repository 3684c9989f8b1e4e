// The main window's child windows together: plot windows and input windows
// sharing the MDI area, the windows that show converted values after a
// change of unit system, and the result plots the "&Graphics" menu offers.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "columns.h"
#include "cpt_data_form.h"
#include "data_edit.h"
#include "elevation_view.h"
#include "export_dialog.h"
#include "layer_dialog.h"
#include "options_form.h"
#include "main_form_fixture.h"
#include "main_tables.h"
#include "pile_section_forms.h"
#include "plot_form.h"
#include "table_form.h"
#include "tz_print_form.h"
#include "support/input_test_host.h"

namespace korba::apptest {
namespace {

class MainFormWindows : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Form->show();
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  QAction* Item(const char* name) const { return Form->findChild<QAction*>(name); }
  QMdiSubWindow* Trigger(const char* command) {
    Item(command)->trigger();
    return Form->MdiArea().activeSubWindow();
  }
  // The child windows the "&Window" menu lists (the items after its
  // separator), as the menu shows them when it drops down.
  QStringList WindowMenuList() const {
    QMenu* menu = Form->findChild<QMenu*>("WindowMenu");
    emit menu->aboutToShow();
    QStringList listed;
    bool children = false;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) children = true;
      else if (children && action->isVisible()) listed << action->text();
    }
    return listed;
  }
  QMdiSubWindow* PlotFrame(const TGraphPlot& plot) const {
    for (QMdiSubWindow* window : Form->MdiArea().subWindowList())
      if (auto* form = qobject_cast<TPlotForm*>(window->widget()); form && form->Plot() == &plot) return window;
    return nullptr;
  }
  void ChangeUnits(const char* item) {
    emit Form->findChild<QMenu*>("OptionsMenu")->aboutToShow();
    Item(item)->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(MainFormWindows, AnInputWindowOverAMaximisedPlotKeepsItsFrameAndThePlotItsSize) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Form->ShowCPTProfile();
  QMdiSubWindow* plot = PlotFrame(*Form->Tables().MotionInput);
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->isMaximized());

  // A fixed-size input window opens in its own frame on top of the plot;
  // the plot behind it stays as it was.
  for (const char* command : {"DataTitle", "OptionsPrintTZ"}) {
    SCOPED_TRACE(command);
    QMdiSubWindow* input = Trigger(command);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->isMaximized());
    EXPECT_TRUE(plot->isMaximized());
  }
  // Restored, the plot window still has room for its picture.
  plot->showNormal();
  EXPECT_GE(plot->width(), 400);
  EXPECT_GE(plot->height(), 300);
}

TEST_F(MainFormWindows, AUnitChangeRedrawsTheElevationAndTheCptProfileInTheNewUnits) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  auto* cpt = qobject_cast<TDlgInputMotion*>(Trigger("DataCpt")->widget());
  ASSERT_NE(cpt, nullptr);
  QTest::mouseClick(cpt->Image1, Qt::LeftButton);
  ASSERT_NE(PlotFrame(*Form->Tables().MotionInput), nullptr);
  auto* view = qobject_cast<TDlgSideView*>(Trigger("CompSideView")->widget());
  ASSERT_NE(view, nullptr);
  ASSERT_NEAR(static_cast<double>(view->Elevation().World.YMax), 70 * 1.05, 1e-9);

  ChangeUnits("UnitsSI");
  // Layers to 70 ft, that is 21.336 m.
  EXPECT_NEAR(static_cast<double>(view->Elevation().World.YMax), 21.336 * 1.05, 1e-6);
  EXPECT_EQ(cpt->ProfileLabel->text(), "The project's CPT profile: 18 points, depth 0 to 21.336 m.");
  // The profile's window had its scales in feet and ksf: it goes.
  EXPECT_EQ(PlotFrame(*Form->Tables().MotionInput), nullptr);
  EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
}

TEST_F(MainFormWindows, AUnitChangeWaitsForAnEntryTheActiveWindowRefuses) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  auto* pile = qobject_cast<TfrmShaftpeneta*>(Trigger("DataCircular")->widget());
  ASSERT_NE(pile, nullptr);
  test::TypeInto(pile->DataEdit10, "80");  // total length, ft
  test::TypeInto(pile->DataEdit8, "2 ft");

  // The window cannot store: the project keeps its units, the window what was typed.
  ChangeUnits("UnitsSI");
  EXPECT_EQ(Form->Project().Units, kUnitsUS);
  EXPECT_EQ(pile->DataEdit10->text(), "80");
  EXPECT_EQ(pile->DataEdit8->text(), "2 ft");
  EXPECT_GE(Messages.Count(), 1);

  test::TypeInto(pile->DataEdit8, "24");
  ChangeUnits("UnitsSI");
  EXPECT_EQ(Form->Project().Units, kUnitsSI);
  EXPECT_NEAR(static_cast<double>(Form->Project().TotalLength), 80 * 0.3048, 1e-9);
}

TEST_F(MainFormWindows, AUnitChangeLeavesNoLabelOfAnOpenWindowCut) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Form->Project().Circular = false;
  Form->UpdatePileShapeMenus();
  for (const char* command : {"DataNoncircular", "DataMaterial", "DataMethods", "OptionsControl"}) Trigger(command);
  ChangeUnits("UnitsSI");
  QApplication::processEvents();
  for (QMdiSubWindow* window : Form->MdiArea().subWindowList()) {
    for (const QLabel* label : window->widget()->findChildren<QLabel*>()) {
      if (label->isVisibleTo(window)) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
      }
    }
  }
}

TEST_F(MainFormWindows, TheLayerDialogShowsTheLeadingDigitsOfConvertedValues) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  // Converted values show the 8 digits the file keeps of a cell: a small
  // strength keeps a long text (leading zeros and eight digits) in either
  // unit system.
  TGridTable& clay = *Form->Tables().D->GetColumn(layer_column::kLayerData).GetTable(0);
  clay.GetColumn(clay_column::kRemoldedStrength).SetFloat(0, 0.0123456789L);
  ChangeUnits("UnitsSI");
  TDlgSoils dialog(Form->Project(), [] {});
  dialog.LayerNumber = 1;
  dialog.SoilType = 2;
  dialog.FormActivate();
  dialog.show();
  int longNumbers = 0;
  for (const TDataEdit* edit : dialog.findChildren<TDataEdit*>()) {
    if (!edit->isVisibleTo(&dialog) || edit->text().size() < 12) continue;
    ++longNumbers;
    EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString() << " " << edit->text().toStdString();
  }
  EXPECT_GT(longNumbers, 0);
}

TEST_F(MainFormWindows, TheExtraTZCurvesAreOfferedOnlyWhenTheResultsHoldThem) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Item("CompRun")->trigger();
  ASSERT_TRUE(Form->HasPlots());
  constexpr int kExtraTZ = 8;
  EXPECT_FALSE(Form->GraphicsItemEnabled(kExtraTZ));

  // Asked for after the run: the results still hold none.
  Form->Project().PrintTZCurves = 1;
  Form->Tables().TblTZDepth->SetRowCount(1);
  Form->Tables().TblTZDepth->GetData(0, 0).SetFloat(30);
  emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
  EXPECT_FALSE(Item("GraphExtraTZ")->isEnabled());

  Item("CompRun")->trigger();
  ASSERT_TRUE(Form->HasPlots());
  ASSERT_EQ(Form->Plots().PltExtraTZ->LineCount(), 1);
  emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
  EXPECT_TRUE(Item("GraphExtraTZ")->isEnabled());
}

// The "&Graphics" menu and the export offer the plots of the run held, not
// of the input changed since: an uplift run has no tip resistance and no
// q-w curve even once compression is set, a compression run keeps them once
// uplift is set, and extra t-z curves the run wrote stay on offer when they
// are no longer asked for.
TEST_F(MainFormWindows, TheGraphicsMenuAndTheExportOfferThePlotsOfTheRunHeld) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  constexpr int kTip = 2, kTotal = 3, kExtraTZ = 8, kQw = 9;
  // The items the export dialog checks, read while it is up.
  const auto offered = [this] {
    auto items = std::make_shared<std::vector<bool>>();
    QTimer::singleShot(0, [items] {
      auto* dialog = qobject_cast<TDlgExport*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      for (int i = 0; i < dialog->CheckListBoxPlots->count(); ++i)
        items->push_back(dialog->CheckListBoxPlots->item(i)->checkState() == Qt::Checked);
      dialog->close();
    });
    Item("GraphExport")->trigger();
    return *items;
  };
  for (const int loading : {1, 0}) {
    SCOPED_TRACE(loading);
    Form->Project().LoadingType = loading;
    Item("CompRun")->trigger();
    ASSERT_TRUE(Form->HasPlots());
    Form->Project().LoadingType = 1 - loading;
    Form->SetModified(true);

    const bool tip = loading == 0;
    emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
    EXPECT_EQ(Item("GraphTip")->isEnabled(), tip);
    EXPECT_EQ(Item("GraphQw")->isEnabled(), tip);
    EXPECT_TRUE(Item("GraphTotal")->isEnabled());
    const std::vector<bool> items = offered();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[kTip], tip);
    EXPECT_EQ(items[kQw], tip);
    EXPECT_TRUE(items[kTotal]);
  }

  Form->Project().PrintTZCurves = 1;
  Form->Tables().TblTZDepth->SetRowCount(1);
  Form->Tables().TblTZDepth->GetData(0, 0).SetFloat(30);
  Item("CompRun")->trigger();
  ASSERT_EQ(Form->Plots().PltExtraTZ->LineCount(), 1);
  Form->Project().PrintTZCurves = 0;
  emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
  EXPECT_TRUE(Item("GraphExtraTZ")->isEnabled());
  EXPECT_TRUE(offered()[kExtraTZ]);
}

// Maximised children put back the frame's title they found when they
// close; after Save As, New and Open the frame still names the project.
TEST_F(MainFormWindows, TheCaptionNamesTheProjectAfterSaveAsNewAndOpenOverMaximisedPlots) {
  const std::string pile = CopyExample("pile");
  ASSERT_TRUE(Form->OpenFileName(pile, 1));
  Item("CompRun")->trigger();
  ASSERT_TRUE(Form->HasPlots());
  const std::string copy = Folder.file("copy.kb7d").string();
  Form->SetFileDialogs({[&](QWidget*) { return std::optional<std::pair<std::string, int>>({copy, 1}); },
                        [&](QWidget*, const QString&, const std::string&) { return std::optional<std::string>(copy); }});
  struct Case {
    const char* command;
    const char* caption;
  };
  for (const Case& c : {Case{"FileSaveAs", "KORBA 2015.7.3 - Copy.kb7d"}, Case{"FileNew", "KORBA 2015.7.3 - NewKORBA.kb7d"},
                        Case{"FileOpen", "KORBA 2015.7.3 - Copy.kb7d"}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(Form->OpenFileName(pile, 1));
    for (const char* plot : {"GraphUnitSkin", "GraphLoad"}) {
      Item(plot)->trigger();
      ASSERT_NE(Form->MdiArea().activeSubWindow(), nullptr);
      EXPECT_TRUE(Form->MdiArea().activeSubWindow()->isMaximized());
    }
    Item(c.command)->trigger();
    EXPECT_TRUE(Form->MdiArea().subWindowList().isEmpty());
    EXPECT_EQ(Caption(), c.caption);
  }
}

// The cursor's readout stays out of the window names: the "&Window" menu
// lists each plot by its own name after the mouse has moved over it.
TEST_F(MainFormWindows, TheWindowMenuListsEachPlotByItsNameAfterMouseMoves) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Item("CompRun")->trigger();
  ASSERT_TRUE(Form->HasPlots());
  Item("GraphUnitSkin")->trigger();
  Item("GraphLoad")->trigger();
  // A move to where the mouse already is makes no event: each plot gets
  // its own point.
  int shift = 0;
  for (const TGraphPlot* plot : {Form->Plots().pltUSkin.get(), Form->Plots().pltLoad.get()}) {
    QMdiSubWindow* frame = PlotFrame(*plot);
    ASSERT_NE(frame, nullptr);
    Form->MdiArea().setActiveSubWindow(frame);
    auto* plotForm = qobject_cast<TPlotForm*>(frame->widget());
    QTest::mouseMove(plotForm->Canvas(), plotForm->Canvas()->rect().center() + QPoint(shift, shift));
    shift += 20;
    EXPECT_TRUE(plotForm->Readout()->text().startsWith("X: ")) << plot->Caption;
  }
  EXPECT_EQ(WindowMenuList(), (QStringList{"Unit Skin Friction vs Depth", "Load Distribution"}));
}

// The elevation view reads the depth under the pointer in its caption; the
// "&Window" menu still lists it by its name.
TEST_F(MainFormWindows, TheWindowMenuListsTheElevationViewByItsNameWhileItsCaptionReadsADepth) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  QMdiSubWindow* frame = Form->ShowInputWindow(TInputWindow::SideView);
  ASSERT_NE(frame, nullptr);
  auto* view = qobject_cast<TDlgSideView*>(frame->widget());
  ASSERT_NE(view, nullptr);
  QTest::mouseMove(view->Canvas(), view->Canvas()->rect().center());
  ASSERT_TRUE(frame->windowTitle().startsWith("  Depth: ")) << frame->windowTitle().toStdString();
  Item("DataTitle")->trigger();
  EXPECT_EQ(WindowMenuList(), (QStringList{"Elevation View", "Project Title"}));
  // The entry still brings the view to the front.
  Form->findChild<QMenu*>("WindowMenu")->actions()[3]->trigger();
  EXPECT_EQ(Form->MdiArea().activeSubWindow(), frame);
}

// The message boxes as the user meets them: real boxes, each answered as it
// comes up and its text recorded. A box takes the activation from the
// window under it and gives it back when it closes, and that hand-over is
// part of what is tested here.
class MainFormRefusals : public MainFormWindows {
 protected:
  void SetUp() override {
    MainFormWindows::SetUp();
    TNotifier::SetHandler({});
    QObject::connect(&Closer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Boxes << box->text();
        box->accept();
      }
    });
    Closer.start(10);
  }
  void TearDown() override {
    Closer.stop();
    MainFormWindows::TearDown();
  }
  // A click on the title bar of a window, or on an empty part of the window
  // itself, as the user leaves the active one for it.
  static void ClickTitle(QMdiSubWindow* frame) {
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
    QTest::qWait(50);
  }
  static void ClickEmptyPart(QMdiSubWindow* frame) {
    QWidget* form = frame->widget();
    const QPoint corner(form->width() - 4, form->height() - 4);
    ASSERT_EQ(form->childAt(corner), nullptr);
    QTest::mouseClick(form, Qt::LeftButton, {}, corner);
    QTest::qWait(50);
  }
  QMdiSubWindow* Active() const { return Form->MdiArea().activeSubWindow(); }
  // Opens the example in a unit system.
  void OpenExample(int units) {
    ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
    if (units == kUnitsSI) ChangeUnits("UnitsSI");
    ASSERT_EQ(Form->Project().Units, units);
  }

  QTimer Closer;
  QStringList Boxes;
};

// Each click that tries to leave a window whose entries are refused shows
// the refusal once, and the window stays the active one; corrected, the
// next click leaves it without a box.
TEST_F(MainFormRefusals, EachAttemptToLeaveARefusedWindowShowsOneBox) {
  for (const int units : {kUnitsUS, kUnitsSI}) {
    SCOPED_TRACE(units == kUnitsUS ? "US" : "SI");
    OpenExample(units);
    const bool us = units == kUnitsUS;

    // A bore beyond the outer diameter, then the Pile Material window.
    QMdiSubWindow* material = Form->ShowInputWindow(TInputWindow::Material);
    QMdiSubWindow* circular = Form->ShowInputWindow(TInputWindow::CircularPile);
    material->move(circular->geometry().right() + 10, 0);
    auto* pile = qobject_cast<TfrmShaftpeneta*>(circular->widget());
    test::TypeInto(pile->DataEdit9, us ? "30" : "762");
    test::TypeInto(pile->DataEdit8, us ? "24" : "609.6");
    const QString bore = QString("Inner Diameter, ID must be at least 0 and less than the outer diameter ") +
                         (us ? "24 in." : "609.6 mm.");
    Boxes.clear();
    ClickTitle(material);
    EXPECT_EQ(Boxes, QStringList{bore});
    EXPECT_EQ(Active(), circular);
    ClickEmptyPart(material);
    EXPECT_EQ(Boxes, (QStringList{bore, bore}));
    EXPECT_EQ(Active(), circular);
    test::TypeInto(pile->DataEdit9, us ? "22.5" : "571.5");
    ClickTitle(material);
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Active(), material);

    // No increment, then the circular window.
    QMdiSubWindow* options = Form->ShowInputWindow(TInputWindow::Options);
    options->move(circular->geometry().right() + 10, circular->geometry().bottom() - options->height());
    test::TypeInto(qobject_cast<TDlgOptions*>(options->widget())->DataEdit3, "0");
    Boxes.clear();
    ClickTitle(circular);
    EXPECT_EQ(Boxes, QStringList{"Entry must be greater than 0."});
    EXPECT_EQ(Active(), options);
    ClickTitle(circular);
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Active(), options);
    test::TypeInto(qobject_cast<TDlgOptions*>(options->widget())->DataEdit3, "1");
    ClickTitle(circular);
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Active(), circular);
    Form->CloseChildWindows();
  }
}

// A cell of the t-z depth table that cannot be read holds its window at
// every click on another one, with its box each time, never silently.
TEST_F(MainFormRefusals, ARefusedDepthCellIsToldAtEveryAttemptToLeaveIt) {
  for (const int units : {kUnitsUS, kUnitsSI}) {
    SCOPED_TRACE(units == kUnitsUS ? "US" : "SI");
    OpenExample(units);
    QMdiSubWindow* circular = Form->ShowInputWindow(TInputWindow::CircularPile);
    QMdiSubWindow* printFrame = Form->ShowInputWindow(TInputWindow::TZPrint);
    printFrame->move(circular->geometry().right() + 10, circular->geometry().bottom() + 10);
    auto* print = qobject_cast<TDlgTZPrint*>(printFrame->widget());
    ASSERT_NE(print, nullptr);
    if (!print->ChkPrint->isChecked()) print->ChkPrint->click();
    print->EditDepths->click();
    auto* depths = dynamic_cast<TTableForm*>(Form->Tables().TblTZDepth->Form());
    ASSERT_NE(depths, nullptr);
    QMdiSubWindow* table = Active();
    ASSERT_EQ(table->widget(), depths);
    table->move(circular->geometry().right() + 10, 0);
    depths->CellEditor->setFocus();
    depths->CellEditor->selectAll();
    QTest::keyClicks(depths->CellEditor, "abc");

    const QString unreadable = "Entry could not be evaluated:\ninvalid character(s) in expression";
    Boxes.clear();
    for (int click = 1; click <= 3; ++click) {
      SCOPED_TRACE(click);
      ClickTitle(circular);
      EXPECT_EQ(Boxes.size(), click);
      EXPECT_EQ(Boxes.back(), unreadable);
      EXPECT_EQ(Active(), table);
    }
    depths->CellEditor->selectAll();
    QTest::keyClicks(depths->CellEditor, "12");
    ClickTitle(circular);
    EXPECT_EQ(Boxes.size(), 3);
    EXPECT_EQ(Active(), circular);
    EXPECT_EQ(Form->Tables().TblTZDepth->GetColumn(kTZDepthColumn).GetFloat(0), 12.0L);
    Form->CloseChildWindows();
  }
}

}  // namespace
}  // namespace korba::apptest
