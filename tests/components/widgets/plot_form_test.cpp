// The plot window in an MDI area: opening and closing with its plot, the
// legend and curve items, mouse zoom and readout, menu commands, dialogs,
// saving a bitmap and printing to a PDF file.
#include "plot_form.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "message_notifier.h"
#include "modal_answer.h"
#include "plot_dialogs.h"
#include "soil_patterns.h"
#include "qstring_print.h"
#include "child_process.h"
#include "picture_ink.h"
#include "test_files.h"

namespace korba {
namespace {

using test::AnswerModal;

// A depth plot: curve i runs from (0, 0) to (100 + 50 i, 100).
void FillCurves(TGraphPlot& plot, int curves) {
  plot.SetLineCount(curves);
  plot.SetPointCount(11);
  for (int i = 0; i < curves; ++i)
    for (int j = 0; j <= 10; ++j) plot.GetPoint(i, j) = {(10.0L + 5 * i) * j, 10.0L * j};
  plot.XCaption = "Capacity";
  plot.XUnits = "F1";
  plot.YCaption = "Depth";
  plot.YUnits = "L2";
  plot.Caption = "Total";
}

void ProcessDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// "Active Curves" on the plot's menu, answered by `choose` and then OK.
template <class Choose>
void ChooseActiveCurves(TPlotForm* form, Choose choose) {
  AnswerModal<TfrmActiveLines>([choose](TfrmActiveLines* d) {
    choose(d);
    d->btnOK->click();
  });
  form->ActiveGraphsClick();
}

// The active state of one curve (its row in the dialog) switched.
void ToggleActiveCurve(TPlotForm* form, int row) {
  ChooseActiveCurves(form, [row](TfrmActiveLines* d) {
    d->lbLines->setCurrentRow(row);
    d->ToggleSelected();
  });
}

class PlotFormTest : public ::testing::Test {
 protected:
  PlotFormTest() {
    area.resize(900, 700);
    area.show();
  }
  TPlotForm* Open(TGraphPlot& plot) {
    TPlotForm* form = ShowPlot(plot, &area);
    EXPECT_NE(form, nullptr);
    QCoreApplication::processEvents();
    return form;
  }
  QAction* Item(TPlotForm* form, const char* name) { return form->findChild<QAction*>(QLatin1String(name)); }

  QMdiArea area;
  TNotifierCapture messages;
};

TEST_F(PlotFormTest, ShowPlotOpensOneMaximisedWindowAndBringsItBack) {
  TGraphPlot plot;
  FillCurves(plot, 3);
  TPlotForm* form = Open(plot);
  EXPECT_TRUE(plot.FormCreated);
  ASSERT_EQ(area.subWindowList().size(), 1);
  QMdiSubWindow* sub = area.subWindowList().first();
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(sub->widget(), form);
  EXPECT_EQ(form->windowTitle(), "Total");

  sub->showMinimized();
  EXPECT_EQ(ShowPlot(plot, &area), form);
  EXPECT_EQ(area.subWindowList().size(), 1);
  EXPECT_FALSE(sub->isMinimized());

  // Closing frees the window; the plot keeps its data and opens again.
  sub->close();
  ProcessDeletes();
  EXPECT_FALSE(plot.FormCreated);
  EXPECT_EQ(plot.PlotForm, nullptr);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_NE(Open(plot), nullptr);
  EXPECT_EQ(plot.LineCount(), 3);
}

TEST_F(PlotFormTest, AWindowWhosePlotGoesAwayClosesWithoutIt) {
  auto plot = std::make_unique<TGraphPlot>();
  FillCurves(*plot, 2);
  QPointer<TPlotForm> form = Open(*plot);
  plot.reset();
  EXPECT_EQ(form->Plot(), nullptr);
  form->Canvas()->repaint();  // nothing left to draw, nothing read
  ProcessDeletes();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(PlotFormTest, ValuesTooLargeToDrawGetAMessageAndNoWindow) {
  TGraphPlot plot;
  FillCurves(plot, 1);
  plot.GetPoint(0, 3).X = -std::numeric_limits<long double>::max();
  plot.GetPoint(0, 4).X = std::numeric_limits<long double>::max();
  EXPECT_EQ(ShowPlot(plot, &area), nullptr);
  EXPECT_EQ(messages.Last(), "The plot holds values too large to draw.");
  EXPECT_FALSE(plot.FormCreated);
}

TEST_F(PlotFormTest, TwentyFiveCurvesOpenWithTwentyRowsThatDoNotOverlap) {
  TGraphPlot plot;
  FillCurves(plot, 25);
  TPlotForm* form = Open(plot);
  EXPECT_EQ(form->LegendRows().size(), 20u);
  EXPECT_EQ(form->CurveActions().size(), 20u);
  EXPECT_FALSE(plot.GetLine(20).Active);
  EXPECT_EQ(form->CurveActions()[19]->text(), "Curve #20");

  TPlotLegend* legend = form->Legend();
  EXPECT_TRUE(legend->isVisible());
  EXPECT_GE(legend->ItemHeight(), legend->fontMetrics().height());
  EXPECT_EQ(legend->height(), 20 * legend->ItemHeight() + 3);
  EXPECT_TRUE(form->Canvas()->rect().contains(legend->geometry()));
  EXPECT_GE(legend->width(), legend->fontMetrics().horizontalAdvance("Curve #20 *"));
  // In the bottom-right corner of the frame at first.
  EXPECT_EQ(legend->geometry().right() + 1, form->Layout().PlotRect.Right);
  EXPECT_EQ(legend->geometry().bottom() + 1, form->Layout().PlotRect.Bottom);
  for (int r = 0; r < 20; ++r) {
    const QPoint middle(legend->width() / 2, 1 + r * legend->ItemHeight() + legend->ItemHeight() / 2);
    EXPECT_EQ(legend->RowAt(middle), r);
  }
}

TEST_F(PlotFormTest, CurveItemsAndLegendRowsShowAndHideTheirCurves) {
  TGraphPlot plot;
  FillCurves(plot, 3);
  TPlotForm* form = Open(plot);
  form->CurveActions()[1]->trigger();
  EXPECT_FALSE(plot.GetLine(1).Visible);
  EXPECT_FALSE(form->CurveActions()[1]->isChecked());

  TPlotLegend* legend = form->Legend();
  QTest::mouseDClick(legend, Qt::LeftButton, {}, QPoint(10, 1 + legend->ItemHeight() + 3));
  EXPECT_TRUE(plot.GetLine(1).Visible);
  EXPECT_TRUE(form->CurveActions()[1]->isChecked());

  // Dragging the legend keeps it inside the window.
  QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(-2000, -2000), legend->mapToGlobal(QPointF(-2000, -2000)),
                   Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(legend, &move);
  QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(legend->pos(), QPoint(0, 0));
}

TEST_F(PlotFormTest, ShowLegendIsOfferedEvenWhenTheLegendStartsHidden) {
  TGraphPlot plot;
  FillCurves(plot, 2);
  plot.ShowLegend = false;
  TPlotForm* form = Open(plot);
  EXPECT_FALSE(form->Legend()->isVisible());
  form->PlotMenuClick();
  QAction* showLegend = Item(form, "PlotLegend");
  ASSERT_NE(showLegend, nullptr);
  EXPECT_TRUE(showLegend->isVisible());
  EXPECT_FALSE(showLegend->isChecked());
  showLegend->trigger();
  EXPECT_TRUE(plot.ShowLegend);
  EXPECT_TRUE(form->Legend()->isVisible());

  // The soil-column item is there only for a plot with layers.
  form->PlotMenuClick();
  EXPECT_FALSE(Item(form, "PlotSoilLayer")->isVisible());
}

TEST_F(PlotFormTest, RubberBandZoomsToTheBandAndRightClicksZoomBackOut) {
  TGraphPlot plot;
  FillCurves(plot, 1);  // 0..100 both ways
  TPlotForm* form = Open(plot);
  QWidget* canvas = form->Canvas();
  const TPlotRange full = form->FullRange();
  EXPECT_EQ(full, (TPlotRange{0, 100, 0, 100}));
  const TPixelRect frame = form->Layout().PlotRect;
  const TPlotMapping map(full, frame, true);

  // A band over the middle fifth of each axis.
  const QPoint from(map.XToScreen(40), map.YToScreen(40));
  const QPoint to(map.XToScreen(60), map.YToScreen(60));
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
  EXPECT_NEAR(form->ViewRange().XMin, 40, 0.5);
  EXPECT_NEAR(form->ViewRange().XMax, 60, 0.5);
  EXPECT_NEAR(form->ViewRange().YMin, 40, 0.5);

  // A band of one pixel in height does nothing.
  const TPlotRange zoomed = form->ViewRange();
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(30, 0));
  EXPECT_EQ(form->ViewRange(), zoomed);

  // A tiny band: a twentieth of the full range, at the edge where needed.
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(frame.Left + 1, frame.Top + 1));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(frame.Left + 3, frame.Top + 3));
  EXPECT_NEAR(form->ViewRange().XMax - form->ViewRange().XMin, 5, 1e-9);
  EXPECT_NEAR(form->ViewRange().YMax - form->ViewRange().YMin, 5, 1e-9);
  EXPECT_GE(form->ViewRange().XMin, 0);

  for (int i = 0; i < 6; ++i) QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(frame.Left + 5, frame.Top + 5));
  EXPECT_EQ(form->ViewRange(), full);

  // The readout of a point left of the frame shows the frame's left edge;
  // it goes to the right end of the menu bar, the window keeps the plot's name.
  const int y = map.YToScreen(50);
  QTest::mouseMove(canvas, QPoint(frame.Left - 20, y));
  const long double shown = map.ScreenToPoint({frame.Left, y}).Y;
  EXPECT_NEAR(shown, 50, 0.2);
  EXPECT_EQ(form->Readout()->text(), QString::fromStdString("X: 0 Y: " + FormatPlotNumber(shown, 5)));
  EXPECT_EQ(form->windowTitle(), "Total");
  EXPECT_EQ(area.subWindowList().first()->windowTitle(), "Total");
  EXPECT_EQ(form->MenuBar()->cornerWidget(Qt::TopRightCorner), form->Readout());

  // Left of the frame the readout gives the frame's left edge.
  QTest::mouseMove(canvas, QPoint(frame.Left - 10, y));
  EXPECT_EQ(form->Readout()->text(), QString::fromStdString("X: 0 Y: " + FormatPlotNumber(shown, 5)));
}

TEST_F(PlotFormTest, MenuChoicesGoBackIntoThePlot) {
  TGraphPlot plot;
  FillCurves(plot, 2);
  plot.SetLayerCount(1);
  plot.SetLayerPointCount(1);
  plot.GetLayerPoint(0, 0) = {7, 60};
  TPlotForm* form = Open(plot);
  const int right = form->Layout().PlotRect.Right;
  Item(form, "PlotSoilLayer")->trigger();
  EXPECT_TRUE(plot.ShowLayers);
  EXPECT_EQ(form->Layout().PlotRect.Right, right - form->Layout().PixelsX);

  QMenu* markers = Item(form, "PlotMarkers")->menu();
  markers->actions()[5]->trigger();  // every 5
  EXPECT_EQ(plot.Markers, 5);
  Item(form, "FontSize")->menu()->actions()[3]->trigger();  // 2 * default
  EXPECT_EQ(plot.SizeFont, 20);
  EXPECT_EQ(form->Layout().H, 2 * PlotFontPixels(form->Canvas()->logicalDpiY()));
  Item(form, "LineWidth")->menu()->actions()[2]->trigger();
  EXPECT_EQ(plot.WidthLine, 2);
}

TEST_F(PlotFormTest, GraphTitleIsTakenHoweverTheDialogCloses) {
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  const int top = form->Layout().PlotRect.Top;
  AnswerModal<TfrmGraphCaption>([](TfrmGraphCaption* d) {
    d->edtCaption->setText("Pile 1");
    d->rbTop->setChecked(true);
    d->close();  // the close box, not OK
  });
  form->PlotCaptionClick();
  EXPECT_EQ(plot.Title, "Pile 1");
  EXPECT_TRUE(plot.TitleOnTop);
  EXPECT_GT(form->Layout().PlotRect.Top, top);
}

TEST_F(PlotFormTest, EditedLegendTextsLandOnTheRowsOfTheirOwnCurves) {
  TGraphPlot plot;
  FillCurves(plot, 3);
  TPlotForm* form = Open(plot);
  // Curve 2 (the second) made inactive: rows are curves 1 and 3.
  ToggleActiveCurve(form, 1);
  ASSERT_EQ(form->LegendRows().size(), 2u);

  AnswerModal<TfrmLineNames>([](TfrmLineNames* d) {
    d->lbLines->setCurrentRow(2);
    d->edLine->setText("Tip & toe");
    QTest::keyClick(d->edLine, Qt::Key_Return);
    d->btnOK->click();
  });
  form->mLineNameClick();
  EXPECT_EQ(plot.GetLine(2).Name, "Tip & toe");
  EXPECT_EQ(plot.GetLine(0).Name, "Curve #1");
  EXPECT_EQ(form->LegendRows()[1].Text, "Tip & toe");
  EXPECT_EQ(form->CurveActions()[1]->text(), "Tip && toe");

  // A cancelled dialog changes nothing.
  AnswerModal<TfrmLineNames>([](TfrmLineNames* d) {
    d->lbLines->item(0)->setText("Lost");
    d->btnCancel->click();
  });
  form->mLineNameClick();
  EXPECT_EQ(plot.GetLine(0).Name, "Curve #1");
}

TEST_F(PlotFormTest, DeactivatingEveryCurveEmptiesLegendAndMenuAndActivatingRebuildsThem) {
  TGraphPlot plot;
  FillCurves(plot, 4);
  TPlotForm* form = Open(plot);
  ChooseActiveCurves(form, [](TfrmActiveLines* d) {
    d->DesactivateButton->click();
  });
  EXPECT_TRUE(form->LegendRows().empty());
  EXPECT_TRUE(form->CurveActions().empty());
  EXPECT_EQ(form->Legend()->height(), 3);

  ChooseActiveCurves(form, [](TfrmActiveLines* d) {
    d->ActivateButton->click();
  });
  EXPECT_EQ(form->LegendRows().size(), 4u);
  EXPECT_EQ(form->CurveActions().size(), 4u);
  EXPECT_EQ(form->Legend()->height(), 4 * form->Legend()->ItemHeight() + 3);
}

// Moves the legend by dragging it so that its top-left corner lands on `to`.
void DragLegend(TPlotLegend* legend, QPoint to) {
  const QPoint grab(5, 5);
  QTest::mousePress(legend, Qt::LeftButton, {}, grab);
  const QPointF at = QPointF(to + grab - legend->pos());
  QMouseEvent move(QEvent::MouseMove, at, legend->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(legend, &move);
  QTest::mouseRelease(legend, Qt::LeftButton, {}, legend->mapFromParent(to + grab));
}

// The curves of FillCurves grow with depth: the last one ends in the
// bottom-right corner of the frame, at the pile tip.
TEST_F(PlotFormTest, ANewLegendLeavesThePileTipInSightAndAMovedOneStaysPut) {
  TGraphPlot plot;
  FillCurves(plot, 3);
  TPlotForm* form = Open(plot);
  TPlotLegend* legend = form->Legend();
  const TPixelRect frame = form->Layout().PlotRect;
  EXPECT_EQ(legend->geometry().right() + 1, frame.Right);
  EXPECT_EQ(legend->y(), frame.Top + 1);
  const QRect box = legend->geometry();
  EXPECT_EQ(PointsUnderBox(plot, TPlotMapping(form->ViewRange(), frame, true),
                           {box.left(), box.top(), box.right(), box.bottom()}, 0),
            0);

  // The saved 6 by 4 inch bitmap keeps the legend in that corner: the
  // points near the tip show in their curve's colour.
  const QImage image = form->RenderImage(432, 288, 72);
  TLayoutSettings s;
  s.PixelsX = s.PixelsY = 72;
  s.H = ScaledFontHeight(PlotFontPixels(72), plot.SizeFont);
  const TPlotLayout bitmap = ComputeLayout(TPlotTarget::Bitmap, {0, 0, 432, 288}, s);
  const TPixel nearTip = TPlotMapping(form->FullRange(), bitmap.PlotRect, true).PointToScreen(plot.GetPoint(2, 9));
  EXPECT_EQ(image.pixelColor(nearTip.X, nearTip.Y).name().toStdString(), "#ff0000");

  // Dragged elsewhere, it stays there through a resize of the window and a
  // change of the active curves.
  const QPoint put(120, 150);
  DragLegend(legend, put);
  ASSERT_EQ(legend->pos(), put);
  QMdiSubWindow* sub = area.subWindowList().first();
  sub->showNormal();
  sub->resize(640, 480);
  QCoreApplication::processEvents();
  EXPECT_EQ(legend->pos(), put);
  ToggleActiveCurve(form, 0);
  EXPECT_EQ(form->LegendRows().size(), 2u);
  EXPECT_EQ(legend->pos(), put);
}

// "Cascade" gives every window its size hint: a plot that is read, not a
// title bar. A legend the user has not moved takes the best corner of the
// smaller frame, in a font made small enough for the frame where the
// chosen one is too large, and is back in its first corner in the chosen
// font when the window is maximised again.
TEST_F(PlotFormTest, CascadedWindowsShowTheirPlotsAndTheirLegendsKeepTheirCorners) {
  std::array<TGraphPlot, 3> plots;
  std::vector<TPlotForm*> forms;
  for (TGraphPlot& plot : plots) {
    FillCurves(plot, 6);
    forms.push_back(Open(plot));
  }
  Item(forms[2], "FontSize")->menu()->actions()[6]->trigger();  // 4 * default
  const int chosen = forms[2]->Legend()->font().pixelSize();
  // The corner of the frame the legend sits in, inside the frame's lines.
  const auto cornerOf = [](TPlotForm* form) {
    const TPixelRect frame = form->Layout().PlotRect;
    const QRect legend = form->Legend()->geometry();
    EXPECT_TRUE(QRect(frame.Left + 1, frame.Top + 1, frame.Width() - 1, frame.Height() - 1).contains(legend));
    for (TLegendCorner corner :
         {TLegendCorner::BottomRight, TLegendCorner::TopRight, TLegendCorner::BottomLeft, TLegendCorner::TopLeft}) {
      const TPixel at = LegendCornerOrigin(corner, frame, legend.width(), legend.height());
      if (legend.topLeft() == QPoint(at.X, at.Y)) return static_cast<int>(corner);
    }
    return -1;
  };
  std::vector<int> corners;
  for (TPlotForm* form : forms) corners.push_back(cornerOf(form));
  ASSERT_NE(corners[2], -1);

  area.cascadeSubWindows();
  QCoreApplication::processEvents();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const QWidget* canvas = forms[i]->Canvas();
    EXPECT_GE(canvas->width(), 4 * canvas->logicalDpiX());
    EXPECT_GE(canvas->height(), 3 * canvas->logicalDpiY());
    const QSize legend = forms[i]->Legend()->size();
    const TLegendCorner best = LeastCoveredCorner(plots[i], forms[i]->ViewRange(), forms[i]->Layout().PlotRect,
                                                  legend.width(), legend.height(), canvas->logicalDpiX() / 32);
    EXPECT_EQ(cornerOf(forms[i]), static_cast<int>(best)) << "window " << i;
  }
  EXPECT_LT(forms[2]->Legend()->font().pixelSize(), chosen);

  auto* sub = qobject_cast<QMdiSubWindow*>(forms[2]->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(cornerOf(forms[2]), corners[2]);
  EXPECT_EQ(forms[2]->Legend()->font().pixelSize(), chosen);
}

// A capacity plot whose tip lies a little left of the bottom-right corner:
// clear of the legend in the window, but not of the legend of a 6 by 4 inch
// bitmap, which takes a fifth of the plot. A legend the user has not moved
// goes to another corner of the bitmap; one the user moved keeps its place.
TEST_F(PlotFormTest, ASavedBitmapKeepsThePileTipInSightUnlessTheUserPutTheLegendOverIt) {
  TGraphPlot plot;
  plot.SetLineCount(2);
  plot.SetPointCount(11);
  for (int j = 0; j <= 10; ++j) {
    plot.GetPoint(0, j) = {10.0L * j, 10.0L * j};
    plot.GetPoint(1, j) = {j <= 5 ? 40.0L * j : 200 - 8.0L * (j - 5), 10.0L * j};
  }
  plot.GetLine(0).Name = "Skin Friction";
  plot.GetLine(1).Name = "Total Capacity";
  TPlotForm* form = Open(plot);
  TPlotLegend* legend = form->Legend();
  const TPixelRect frame = form->Layout().PlotRect;
  ASSERT_EQ(legend->geometry().bottomRight(), QPoint(frame.Right - 1, frame.Bottom - 1));

  TLayoutSettings s;
  s.PixelsX = s.PixelsY = 72;
  s.H = ScaledFontHeight(PlotFontPixels(72), plot.SizeFont);
  const TPlotLayout bitmap = ComputeLayout(TPlotTarget::Bitmap, {0, 0, 432, 288}, s);
  const TPlotMapping map(form->FullRange(), bitmap.PlotRect, true);
  const TPixel nearTip = map.PointToScreen(plot.GetPoint(1, 9));
  EXPECT_EQ(form->RenderImage(432, 288, 72).pixelColor(nearTip.X, nearTip.Y).name().toStdString(), "#0000ff");

  DragLegend(legend, legend->pos() - QPoint(1, 1));
  EXPECT_NE(form->RenderImage(432, 288, 72).pixelColor(nearTip.X, nearTip.Y).name().toStdString(), "#0000ff");
}

// With every curve inactive there is no legend to show. The soil column,
// switched off and on meanwhile, moves the layout; the legend rebuilt by
// "Activate All" is then placed as a new one, inside the frame.
TEST_F(PlotFormTest, NoLegendWithoutActiveCurvesAndTheRebuiltOneIsPlacedAsANewOne) {
  TGraphPlot plot;
  FillCurves(plot, 4);
  plot.SetLayerCount(1);
  plot.SetLayerPointCount(1);
  plot.GetLayerPoint(0, 0) = {1, 100};
  plot.ShowLayers = true;
  TPlotForm* form = Open(plot);
  TPlotLegend* legend = form->Legend();
  const QRect fresh = legend->geometry();

  ChooseActiveCurves(form, [](TfrmActiveLines* d) {
    d->DesactivateButton->click();
  });
  EXPECT_FALSE(legend->isVisible());
  Item(form, "PlotSoilLayer")->trigger();
  Item(form, "PlotSoilLayer")->trigger();

  ChooseActiveCurves(form, [](TfrmActiveLines* d) {
    d->ActivateButton->click();
  });
  EXPECT_TRUE(legend->isVisible());
  EXPECT_EQ(legend->geometry(), fresh);
  const TPixelRect frame = form->Layout().PlotRect;
  EXPECT_TRUE(QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom)).contains(legend->geometry()));
  const TPixelRect soil = form->Layout().SoilRect;
  EXPECT_FALSE(legend->geometry().intersects(QRect(QPoint(soil.Left, soil.Top), QPoint(soil.Right, soil.Bottom))));
}

TEST_F(PlotFormTest, DialogsOpenSafelyOnAnEmptyPlot) {
  TGraphPlot plot;  // no curves, no points
  TPlotForm* form = Open(plot);
  EXPECT_FALSE(form->Legend()->isVisible());
  AnswerModal<TfrmLineNames>([](TfrmLineNames* d) {
    QTest::keyClick(d->edLine, Qt::Key_Return);
    d->btnOK->click();
  });
  form->mLineNameClick();
  ChooseActiveCurves(form, [](TfrmActiveLines* d) {
    d->ActivateDesactivateButton->click();
    d->ActivateButton->click();
  });
  AnswerModal<TfrmGraphCaption>([](TfrmGraphCaption* d) { d->btnOK->click(); });
  form->PlotCaptionClick();
  form->PlotMenuClick();
  EXPECT_FALSE(Item(form, "PlotLegend")->isVisible());
  EXPECT_EQ(messages.Count(), 0);
  EXPECT_FALSE(form->RenderImage(300, 300, 96).isNull());
}

TEST_F(PlotFormTest, SaveToDiskWritesABitmapOfTheSizeAsked) {
  test::TempFolder folder;
  TGraphPlot plot;
  FillCurves(plot, 2);
  TPlotForm* form = Open(plot);
  const QString path = QString::fromStdString(folder.file("plot.bmp").string());
  form->AskSaveFileName = [&] { return path; };
  AnswerModal<TdlgFormat>([](TdlgFormat* d) {
    d->deHeight->setText("2");
    d->deWidth->setText("1+1");
    d->dePPI->setText("10");
    d->btnOK->click();
  });
  form->PlotSaveClick();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(2), "BM");
  const QImage saved(path);
  EXPECT_EQ(saved.size(), QSize(20, 20));

  // A larger one shows the plot: its blue curve is there.
  const QString png = QString::fromStdString(folder.file("plot.png").string());
  TBitmapSize size;
  ASSERT_TRUE(ComputeBitmapSize(6, 4, 72, size));
  ASSERT_TRUE(form->SaveBitmap(png, size, 72));
  const QImage picture(png, "png");
  ASSERT_EQ(picture.size(), QSize(432, 288));
  int blue = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) blue += picture.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(messages.Count(), 0);
}

// The colours chosen in "Save Attributes" set the depth of the file:
// 16 colours when nothing is chosen.
TEST_F(PlotFormTest, SaveToDiskWritesTheColourDepthChosen) {
  test::TempFolder folder;
  TGraphPlot plot;
  FillCurves(plot, 3);
  TPlotForm* form = Open(plot);
  const QString path = QString::fromStdString(folder.file("plot.bmp").string());
  form->AskSaveFileName = [&] { return path; };
  const struct {
    QRadioButton* TdlgFormat::*Choice;  // null: the dialog as it opens
    int Bits;
    int Colours;
  } cases[] = {{nullptr, 4, 16},
               {&TdlgFormat::rbBW, 1, 2},
               {&TdlgFormat::rb256, 8, 256},
               {&TdlgFormat::rbHigh, 16, 0},
               {&TdlgFormat::rbTrue, 24, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bits);
    AnswerModal<TdlgFormat>([&](TdlgFormat* d) {
      if (c.Choice) (d->*c.Choice)->click();
      d->btnOK->click();
    });
    form->PlotSaveClick();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    ASSERT_EQ(header.size(), 30);
    EXPECT_EQ(static_cast<int>(header[28]), c.Bits);
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(432, 288));
    EXPECT_EQ(saved.colorCount(), c.Colours);
  }
  EXPECT_EQ(messages.Count(), 0);
}

// "&Save To Disk..." with the "Save Attributes" dialog as it opens: a 6 by
// 4 inch bitmap at 72 pixels per inch, in 16 colours.
QImage SaveDefaultBitmap(TPlotForm* form, const QString& path) {
  form->AskSaveFileName = [path] { return path; };
  AnswerModal<TdlgFormat>([](TdlgFormat* d) { d->btnOK->click(); });
  form->PlotSaveClick();
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The t-z curves at 2.5 and 3 times the font: in that bold font the y
// title, with its units, is longer than the default bitmap is high. The
// saved bitmap has it whole, off the picture's top and bottom edges, in
// US and SI units.
TEST_F(PlotFormTest, TheSavedBitmapOfTheTzCurvesHoldsTheWholeYTitleAtLargeFonts) {
  test::TempFolder folder;
  for (int units : {1, 2})
    for (int choice : {4, 5}) {  // "2.5 * Default", "3 * Default"
      TGraphPlot plot;
      FillCurves(plot, 3);
      plot.XOnTop = false;
      plot.XCaption = "Displacement, z";
      plot.XUnits = "L";
      plot.YCaption = "Unit Load Transfer, t";
      plot.YUnits = "F/L^2";
      plot.SetUnits(units);
      TPlotForm* form = Open(plot);
      QAction* size = Item(form, "FontSize")->menu()->actions()[choice];
      size->trigger();
      const std::string what = (units == 1 ? "US, " : "SI, ") + size->text().toStdString();
      const QImage saved = SaveDefaultBitmap(form, QString::fromStdString(folder.file("tz.bmp").string()));
      ASSERT_EQ(saved.size(), QSize(432, 288)) << what;
      const int h = ScaledFontHeight(PlotFontPixels(72), plot.SizeFont);
      const QRect title = test::InkBounds(saved, QRect(0, 0, h, saved.height()));
      ASSERT_FALSE(title.isEmpty()) << what;
      EXPECT_TRUE(title.top() > 0 && title.bottom() < saved.height() - 1)
          << what << ": the y title runs from " << title.top() << " to " << title.bottom();
      area.closeAllSubWindows();
      ProcessDeletes();
    }
  EXPECT_EQ(messages.Count(), 0);
}

// A total capacity plot with its soil column: clay, a sand layer one foot
// thick at 15 ft, clay to 70 ft. In the default bitmap the column is 0.3
// inch wide and the sand layer 3 pixels thick: its label is written no
// smaller than the smallest font a plot writes in (8 points, capitals some
// 5 pixels high), or not at all, in US and SI units.
TEST_F(PlotFormTest, TheSavedBitmapWritesNoSoilLabelTooSmallToRead) {
  test::TempFolder folder;
  const QString path = QString::fromStdString(folder.file("total.bmp").string());
  for (int units : {1, 2}) {
    const long double foot = units == 1 ? 1 : 0.3048L;
    TGraphPlot plot;
    plot.SetLineCount(2);
    plot.SetPointCount(11);
    for (int j = 0; j <= 10; ++j) {
      plot.GetPoint(0, j) = {30.0L * j, 7.0L * j * foot};
      plot.GetPoint(1, j) = {50.0L * j, 7.0L * j * foot};
    }
    plot.XCaption = "Total Capacity ";
    plot.XUnits = "F1";
    plot.YCaption = "Depth ";
    plot.YUnits = "L2";
    plot.SetUnits(units);
    plot.SetLayerCount(3);
    plot.SetLayerPointCount(1);
    const long double bottoms[] = {15, 16, 70};
    const long double codes[] = {kClayPattern, kSandPattern, kClayPattern};
    for (int k = 0; k < 3; ++k) plot.GetLayerPoint(k, 0) = {codes[k], bottoms[k] * foot};
    TPlotForm* form = Open(plot);
    Item(form, "PlotSoilLayer")->trigger();
    ASSERT_TRUE(plot.ShowLayers);

    const QImage bare = SaveDefaultBitmap(form, path);
    plot.GetLayer(1).Name = " SAND ";
    const QImage labelled = SaveDefaultBitmap(form, path);
    TLayoutSettings s;
    s.PixelsX = s.PixelsY = 72;
    s.H = ScaledFontHeight(PlotFontPixels(72), plot.SizeFont);
    s.ShowLayers = true;
    const TPixelRect column = ComputeLayout(TPlotTarget::Bitmap, {0, 0, 432, 288}, s).SoilRect;
    const QRect ink =
        test::AddedInkBounds(labelled, bare, QRect(QPoint(column.Left, column.Top), QPoint(column.Right, column.Bottom)));
    const int cap = static_cast<int>(QFontMetricsF(PlotFont(8, false), &labelled).capHeight());
    if (!ink.isEmpty()) {
      EXPECT_GE(std::min(ink.width(), ink.height()), cap)
          << (units == 1 ? "US" : "SI") << ": the sand label is " << ink.width() << " by " << ink.height();
    }
    area.closeAllSubWindows();
    ProcessDeletes();
  }
  EXPECT_EQ(messages.Count(), 0);
}

TEST_F(PlotFormTest, AFailedSaveIsReportedWithThePathAndTheReason) {
  test::TempFolder folder;
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  const QString path = QString::fromStdString(folder.file("missing/plot.bmp").string());
  TBitmapSize size;
  ASSERT_TRUE(ComputeBitmapSize(2, 2, 50, size));
  EXPECT_FALSE(form->SaveBitmap(path, size, 50));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_TRUE(messages.Last().contains(path)) << messages.Last().toStdString();
  EXPECT_TRUE(messages.Last().contains("No such file or directory")) << messages.Last().toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

// On a full disk (a file-size limit just above the old bitmap's size) the
// save fails with the path and the reason, and the old bitmap stays.
TEST_F(PlotFormTest, SaveOnAFullDiskKeepsTheOldBitmap) {
  test::TempFolder folder;
  const std::string old(2000, 'b');
  test::write_text(folder.file("plot.bmp"), old);
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  const QString path = QString::fromStdString(folder.file("plot.bmp").string());
  TBitmapSize size;
  ASSERT_TRUE(ComputeBitmapSize(4, 3, 100, size));
  const test::ChildOutcome outcome = test::run_in_child(
      [&] {
        const bool saved = form->SaveBitmap(path, size, 100);
        return std::string(saved ? "saved" : "refused") + "|" + messages.Last().toStdString();
      },
      {.file_size = old.size() + 100});
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "refused|The bitmap could not be saved to " + path.toStdString() + ": File too large.");
  EXPECT_EQ(test::read_text(folder.file("plot.bmp")), old);
}

TEST_F(PlotFormTest, SaveAttributesRefusesTooLargeABitmapAndStaysOpen) {
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  form->AskSaveFileName = [] { return QStringLiteral("/nowhere/plot.bmp"); };
  bool stayedOpen = false;
  AnswerModal<TdlgFormat>([&](TdlgFormat* d) {
    d->dePPI->setText("2147483647");
    d->btnOK->click();
    stayedOpen = d->isVisible();
    d->btnCancel->click();
  });
  form->PlotSaveClick();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_TRUE(messages.Last().startsWith("A bitmap of 12884901882 by 8589934588 pixels is too large"))
      << messages.Last().toStdString();
}

TEST_F(PlotFormTest, PrintingToAPdfFileShowsThePlot) {
  test::TempFolder folder;
  TGraphPlot plot;
  FillCurves(plot, 2);
  plot.ShowLayers = true;
  plot.SetLayerCount(1);
  plot.SetLayerPointCount(1);
  plot.GetLayerPoint(0, 0) = {1, 100};
  TPlotForm* form = Open(plot);
  const QString pdf = QString::fromStdString(folder.file("plot.pdf").string());
  form->AskPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  Item(form, "PlotPrint")->trigger();
  EXPECT_EQ(messages.Count(), 0);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(4), "%PDF");
  file.close();

  const QString stem = QString::fromStdString(folder.file("page").string());
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, stem});
  ASSERT_TRUE(pdftoppm.waitForFinished(30000));
  ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
  const QImage page(stem + ".png");
  ASSERT_FALSE(page.isNull());
  int blue = 0;
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
      dark += c.lightness() < 80;
    }
  EXPECT_GT(blue, 20);  // the second curve
  EXPECT_GT(dark, 500);  // frame, labels and the clay hatch
}

TEST_F(PlotFormTest, AFailedPrintIsReported) {
  test::TempFolder folder;
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(folder.file("no/such/folder/plot.pdf").string());
  printer.setOutputFileName(pdf);
  EXPECT_FALSE(form->PrintTo(printer));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_TRUE(messages.Last().startsWith("The plot could not be printed to " + pdf)) << messages.Last().toStdString();
  EXPECT_TRUE(messages.Last().contains("No such file or directory"));
}

TEST_F(PlotFormTest, PageSetupChoosesThePaperAndOrientationThePrinterUses) {
  TGraphPlot plot;
  FillCurves(plot, 1);
  TPlotForm* form = Open(plot);
  form->Printer().setOutputFormat(QPrinter::PdfFormat);
  AnswerModal<TPageSetupForm>([](TPageSetupForm* d) {
    d->PaperBox()->setCurrentIndex(d->PaperBox()->findData(static_cast<int>(QPageSize::A4)));
    d->LandscapeButton()->setChecked(true);
    d->MarginBox(0)->setValue(0.5);
    d->accept();
  });
  Item(form, "PlotPage")->trigger();
  const QPageLayout layout = form->Printer().pageLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(form->PageSetupDialog().MarginLeft(), 500);
  EXPECT_EQ(form->PageSetupDialog().PaperWidth(), 11693);
  EXPECT_EQ(form->PageSetupDialog().PaperLength(), 8268);

  // Margins that leave no paper are refused and the dialog stays.
  bool stayedOpen = false;
  AnswerModal<TPageSetupForm>([&](TPageSetupForm* d) {
    d->MarginBox(0)->setValue(6);
    d->MarginBox(2)->setValue(5);
    d->accept();
    stayedOpen = d->isVisible();
    d->reject();
  });
  EXPECT_FALSE(form->PageSetupDialog().Execute(&form->Printer(), form));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(messages.Last(), "The margins leave less than an inch of the paper to print on.");
  EXPECT_EQ(form->PageSetupDialog().MarginLeft(), 500);

  EXPECT_FALSE(form->PageSetupDialog().Execute(nullptr));
  EXPECT_EQ(messages.Last().count('\n'), 3);
}

}  // namespace
}  // namespace korba
