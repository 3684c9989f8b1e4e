/*
 * Draws a side elevation of the project's pile and soil in a window and on a printer. FormActivate
 * builds the elevation from the current project and stores it; painting, the depth readout under
 * the pointer and printing all work from that stored elevation, so it has to run before there is
 * something to show and again after the project changes. Screen and paper get separate scenes, in
 * pixels of their own device, which the same DrawScene routine then paints.
 */
#include "elevation_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "message_notifier.h"
#include "plot_form.h"
#include "program_data.h"

namespace korba {

namespace {

constexpr const char* kCaption = "Elevation View";
constexpr const char* kPrintJobTitle = "Soil-Pile Profile";
// Lines on paper are 12 pixels wide on a printer of 600 pixels per inch,
// and as wide on any other.
constexpr int kPaperPenWidth = 12;
constexpr int kPaperPenResolution = 600;

void DrawScene(QPainter& painter, const TElevationScene& scene, const QColor& background, const QColor& ink,
               int penWidth) {
  const TPixelRect& f = scene.Frame;
  // Right and Bottom lie one past the last pixel, while a QRect made from two corners includes
  // both: a frame from 0 to 400 fills pixels 0 to 399.
  painter.fillRect(QRect(QPoint(f.Left, f.Top), QPoint(f.Right - 1, f.Bottom - 1)), background);
  painter.setPen(QPen(ink, penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  for (const TSceneLine& line : scene.Lines)
    painter.drawLine(QPoint(line.From.X, line.From.Y), QPoint(line.To.X, line.To.Y));
  // A label covers the lines behind it (those of thin layers run through
  // the labels stacked beside them).
  const int ascent = painter.fontMetrics().ascent();
  painter.setBackground(background);
  painter.setBackgroundMode(Qt::OpaqueMode);
  // drawText places the baseline, so the ascent is added to the label's top: top 20 with ascent 12
  // gives a baseline at 32.
  for (const TSceneLabel& label : scene.Labels)
    painter.drawText(QPoint(label.TopLeft.X, label.TopLeft.Y + ascent), QString::fromStdString(label.Text));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setBrush(ink);
  for (const auto& polygon : scene.Polygons) {
    QPolygon shape;
    for (const TPixel& p : polygon) shape << QPoint(p.X, p.Y);
    painter.drawPolygon(shape);
  }
  for (const TPixelRect& bar : scene.Bars)
    painter.drawRect(QRect(QPoint(bar.Left, bar.Top), QPoint(bar.Right, bar.Bottom)));
  painter.setBrush(Qt::NoBrush);
}

// Widths of texts in the painter's font, on its device.
TTextWidth TextWidth(const QPainter& painter) {
  // The metrics are captured by value when the function is made, so the painter's font has to be
  // set first, as FormPaint and Draw2 do.
  return [metrics = painter.fontMetrics()](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
}

}  // namespace

void DrawElevationScene(QPainter& painter, const TElevationScene& scene, const QPalette& palette) {
  DrawScene(painter, scene, palette.color(QPalette::Base), palette.color(QPalette::Text), 1);
}

// The drawing area: paints the elevation and reads the depth under the pointer.
class TSideViewCanvas : public QWidget {
 public:
  TSideViewCanvas(TDlgSideView& view, QWidget* parent) : QWidget(parent), View_(view) {
    // Without tracking, Qt sends move events only while a mouse button is down, and the depth
    // readout would not follow the pointer.
    setMouseTracking(true);
    setObjectName("Canvas");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    View_.FormPaint(painter);
  }
  void mouseMoveEvent(QMouseEvent* event) override { View_.FormMouseMove(event->position().toPoint()); }

 private:
  TDlgSideView& View_;
};

TDlgSideView::TDlgSideView(TProjectSource project, QWidget* parent) : QWidget(parent), Project_(std::move(project)) {
  setWindowTitle(kCaption);
  Label1_ = new QLabel(tr("Pile Geometry"), this);
  Label1_->setObjectName("Label1");
  Button1_ = new QPushButton(tr("Print"), this);
  Button1_->setObjectName("Button1");
  Canvas_ = new TSideViewCanvas(*this, this);
  Canvas_->setMinimumSize(120, 160);

  auto* bar = new QHBoxLayout;
  bar->addWidget(Label1_);
  bar->addStretch();
  bar->addWidget(Button1_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(Canvas_, 1);

  connect(Button1_, &QPushButton::clicked, this, &TDlgSideView::Button1Click);
}

// A window taller than wide, as piles and soil profiles are.
QSize TDlgSideView::sizeHint() const { return {420, 560}; }

void TDlgSideView::FormActivate() {
  Elevation_ = BuildElevation(Project_(), Elevation_.World);
  Canvas_->update();
}

// Taken from the constant, since FormMouseMove replaces the window title with a depth.
QString TDlgSideView::ListName() const { return QString(kCaption); }

// Worked out afresh from the canvas size, so that painting and the pointer's depth use the same
// mapping after a resize. The result can be empty, and callers check for that.
std::optional<TWorldBox> TDlgSideView::View() const {
  return FitView(Elevation_.World, Canvas_->width(), Canvas_->height());
}

void TDlgSideView::FormPaint(QPainter& painter) {
  const std::optional<TWorldBox> view = View();
  TElevationScene scene;
  if (view) {
    painter.setFont(font());
    scene = ScreenScene(Elevation_, *view, Canvas_->width(), Canvas_->height(), painter.fontMetrics().height(),
                        TextWidth(painter));
  }
  // A drawing area without extent shows its background only.
  scene.Frame = {0, 0, Canvas_->width(), Canvas_->height()};
  DrawElevationScene(painter, scene, palette());
}

void TDlgSideView::FormMouseMove(QPoint position) {
  const std::optional<TWorldBox> view = View();
  if (!view) return;
  if (const auto world = ScreenToWorld(*view, Canvas_->width(), Canvas_->height(), position.x(), position.y()))
    setWindowTitle(QString::fromStdString(DepthReadout(world->Y)));
}

void TDlgSideView::Button1Click() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  const bool accepted = AskPrinter ? AskPrinter(printer) : [&] {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  }();
  if (accepted) PrintTo(printer);
}

bool TDlgSideView::PrintTo(QPrinter& printer) {
  const bool toFile = !printer.outputFileName().isEmpty();
  const QString target = toFile ? printer.outputFileName() : printer.printerName();
  const auto fail = [&] {
    const QString reason = toFile ? WriteProblem(target) : tr("the printer did not take the job");
    TNotifier::MessageDlg(tr("The elevation view could not be printed to %1: %2.").arg(target, reason),
                          TMsgDlgType::Error, QMessageBox::Ok, this);
    return false;
  };
  // Set again here because the print dialog, or another caller, may have left the page upright; it
  // has to precede begin() and the reading of the page's width and height.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(kPrintJobTitle);
  QPainter painter;
  if (!painter.begin(&printer)) return fail();
  Draw2(painter, printer.width(), printer.height());
  // A job can still fail while it is being finished, so success is reported only after end() and a
  // look at the printer's state.
  if (!painter.end() || printer.printerState() == QPrinter::Error) return fail();
  return true;
}

void TDlgSideView::Draw2(QPainter& painter, int pw, int ph) {
  // The label's font, in points, at the page's resolution.
  painter.setFont(QFont(Label1_->font(), painter.device()));
  const int resolution = painter.device()->logicalDpiY();
  // The integer division gives 24 pixels at 1200 per inch and 6 at 300; at 40 it would give 0,
  // which max raises to 1.
  const int penWidth = std::max(1, kPaperPenWidth * resolution / kPaperPenResolution);
  const TElevationScene scene = PaperScene(Elevation_, pw, ph, painter.fontMetrics().height(), TextWidth(painter));
  DrawScene(painter, scene, Qt::white, Qt::black, penWidth);
}

}  // namespace korba
