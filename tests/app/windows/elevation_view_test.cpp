// The elevation view on its own: geometry from the project at activation,
// the picture, the depth read-out, a window without height, and printing
// to a PDF file.
#include "elevation_view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app_test_support.h"
#include "columns.h"
#include "main_tables.h"
#include "message_notifier.h"
#include "program_data.h"

namespace korba {
namespace {

// One sand layer down to depth 80 and a pile 60 long with 5 of it above ground, so the pile runs
// from depth -5 to depth 55. The depths checked in the tests follow from these numbers.
struct Session {
  Session() {
    TGridTable& d = *Tables->D;
    d.SetRowCount(1);
    d.GetColumn(layer_column::kSoilType).SetInteger(0, kSoilSand);
    d.GetColumn(layer_column::kBottomDepth).SetFloat(0, 80);
    Project->OuterDiameter = 24;
    Project->TotalLength = 60;
    Project->StickupLength = 5;
  }
  // Tables must stay declared before Project: members are built in this order and destroyed in
  // reverse, and Project is constructed on the tables.
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);
  // The callback captures this Session, so the Session must outlive the view. The tests declare it
  // first for that reason. Without a parent, the caller owns the view.
  TDlgSideView* NewView(QWidget* parent = nullptr) {
    return new TDlgSideView([this]() -> TProgramData& { return *Project; }, parent);
  }
};

// Share of dark pixels in a column of the picture.
double DarkShare(const QImage& image, int x, int fromY, int toY) {
  // Dark means a lightness below 100 on Qt's scale of 0 to 255. Row toY is not counted and must
  // lie below fromY, or the division has a zero or negative count.
  int dark = 0;
  for (int y = fromY; y < toY; ++y) dark += image.pixelColor(x, y).lightness() < 100;
  return static_cast<double>(dark) / (toY - fromY);
}

TEST(ElevationView, DrawsThePileToScaleAndReadsTheDepthUnderThePointer) {
  Session s;
  QMdiArea area;
  area.resize(900, 900);
  TDlgSideView* view = s.NewView();
  QMdiSubWindow* frame = area.addSubWindow(view);
  area.show();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  view->FormActivate();
  const TWorldBox& world = view->Elevation().World;
  // The diameter of 24 inches is 2 feet, so half of it is 1, and 1.05 is that plus 5 percent. In
  // the same way 84 is the layer bottom of 80 plus 5 percent.
  EXPECT_NEAR(static_cast<double>(world.XMin), -1.05, 1e-12);
  EXPECT_NEAR(static_cast<double>(world.YMax), 84, 1e-12);

  // Equal scales: the depth range fills the height, the width grows.
  QWidget* canvas = view->Canvas();
  const auto fitted = view->View();
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->YMin, world.YMin);
  EXPECT_NEAR(static_cast<double>((fitted->XMax - fitted->XMin) / (fitted->YMax - fitted->YMin)),
              static_cast<double>(canvas->width()) / canvas->height(), 1e-12);

  // The pile is dark on its axis from its head to its tip, light below.
  const QImage picture = canvas->grab().toImage();
  const int cx = canvas->width() / 2;
  // Turns a depth into a pixel row of the canvas: YMin falls on row 0 and YMax on the canvas
  // height, with fractions cut off.
  const auto row = [&](double depth) {
    return static_cast<int>((depth - static_cast<double>(fitted->YMin)) /
                            static_cast<double>(fitted->YMax - fitted->YMin) * canvas->height());
  };
  // The head is at -5 and the tip at 55. Both ranges stop 1 short of these edges, so rounding to
  // whole rows cannot spoil the shares.
  EXPECT_GT(DarkShare(picture, cx, row(-4), row(54)), 0.99);
  EXPECT_LT(DarkShare(picture, cx, row(56), row(79)), 0.05);

  QTest::mouseMove(canvas, QPoint(cx, row(30)));
  const QString caption = frame->windowTitle();
  ASSERT_TRUE(caption.startsWith("  Depth: ")) << caption.toStdString();
  const double pixelDepth = static_cast<double>(fitted->YMax - fitted->YMin) / canvas->height();
  // The prefix takes 9 characters and the rest must parse as a number. Cutting off the row costs
  // up to one pixel of depth; the 0.05 leaves room for a caption rounded to one decimal.
  EXPECT_NEAR(caption.mid(9).toDouble(), 30, pixelDepth + 0.05);
}

TEST(ElevationView, AWindowWithoutHeightDrawsNothingAndRecovers) {
  Session s;
  std::unique_ptr<TDlgSideView> view(s.NewView());
  view->show();
  view->FormActivate();
  QWidget* canvas = view->Canvas();
  canvas->setMinimumSize(0, 0);
  canvas->setFixedHeight(0);
  QApplication::processEvents();
  ASSERT_EQ(canvas->height(), 0);
  EXPECT_FALSE(view->View());
  (void)canvas->grab();
  // A canvas without height has no point inside it to aim at, so the event is built by hand and
  // sent straight to the canvas.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 0), canvas->mapToGlobal(QPointF(5, 0)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  EXPECT_EQ(view->windowTitle(), "Elevation View");
  // Given its height back, the view draws again.
  canvas->setMaximumHeight(QWIDGETSIZE_MAX);
  canvas->resize(200, 300);
  EXPECT_TRUE(view->View());

  // No layers: no pile, the last world stays.
  s.Tables->D->SetRowCount(0);
  view->FormActivate();
  EXPECT_TRUE(view->Elevation().Polygons.empty());
  EXPECT_NEAR(static_cast<double>(view->Elevation().World.YMax), 84, 1e-12);
}

// Pages and page size of a PDF file, as pdfinfo reports them.
QString PdfInfo(const QString& pdf) {
  // A pdfinfo that is missing, too slow or unsuccessful yields a text that matches none of the
  // caller's checks, so the test fails and prints it.
  QProcess info;
  info.start("pdfinfo", {pdf});
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return "pdfinfo failed";
  return QString::fromLatin1(info.readAllStandardOutput());
}

TEST(ElevationView, PrintsOneLandscapePage) {
  TNotifierCapture messages;
  apptest::TempFolder folder;
  Session s;
  std::unique_ptr<TDlgSideView> view(s.NewView());
  view->FormActivate();
  const QString pdf = QString::fromStdString(folder.file("profile.pdf").string());
  // Takes the place of the printer dialog: it directs the output to the PDF file and returns true
  // to go ahead.
  view->AskPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  QTest::mouseClick(view->Button1(), Qt::LeftButton);
  EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
  const QString info = PdfInfo(pdf);
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
  EXPECT_TRUE(info.contains("Title:           Soil-Pile Profile")) << info.toStdString();

  // The page shows the pile as a bar in its middle.
  const QString stem = QString::fromStdString(folder.file("page").string());
  QProcess render;
  // With -singlefile the picture is named stem.png, without a page number.
  render.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, stem});
  ASSERT_TRUE(render.waitForFinished(30000));
  const QImage page(stem + ".png");
  ASSERT_FALSE(page.isNull());
  const int top = page.height() / 10;
  // The drawing is expected to fill the middle 80 percent of the page height. The pile takes 60 of
  // the 85 from its head to the layer bottom: on a page 400 pixels high, top is 40 and tip is 40 +
  // 225 = 265.
  const int tip = top + static_cast<int>(60.0 / 85 * 0.8 * page.height());
  EXPECT_GT(DarkShare(page, page.width() / 2, top + 3, tip - 3), 0.95);
  EXPECT_LT(DarkShare(page, page.width() / 2, tip + 5, page.height() * 9 / 10 - 5), 0.1);

  // A folder that does not exist: the failure is reported.
  const QString nowhere = QString::fromStdString(folder.file("no/such/folder/p.pdf").string());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(nowhere);
  // PrintTo is called directly, without AskPrinter. The count of 1 below holds because the first
  // printing left no message.
  EXPECT_FALSE(view->PrintTo(printer));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_TRUE(messages.Last().startsWith("The elevation view could not be printed to " + nowhere))
      << messages.Last().toStdString();
}

}  // namespace
}  // namespace korba
