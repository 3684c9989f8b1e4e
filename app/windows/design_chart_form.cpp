/*
 * Turns the engine's adhesion chart tables into curves and paints them as graphs of alpha against
 * undrained shear strength, shown one at a time in a modal dialog. AdhesionGraph copies a table
 * into named curves; a chart view calls it on each repaint and maps the points to pixels through
 * PlotArea and ToPixel, so the drawing follows the widget's size. The dialog owns three such views
 * and hides all but the selected one. ChartFormOf finds or creates the dialog under a top-level
 * window, after which ShowGraph selects a graph and blocks until the dialog is closed.
 */
#include "design_chart_form.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>

#include "adhesion_charts.h"
#include "utilities.h"

namespace korba {

namespace {

// The chart's frame: strength in ksf along x, alpha along y.
constexpr double kMaxStrength = 4.5;
constexpr double kStrengthStep = 0.5;
constexpr double kMaxAlpha = 1.2;
constexpr double kAlphaStep = 0.2;
// kPa per ksf, for the second strength scale along the top.
constexpr double kKpaPerKsf = 47.88;
// The scale ends at 4.5 * 47.88 = 215.46 kPa, so the last tick stands at 200 kPa, short of the
// right edge.
constexpr double kKpaStep = 25;

// Margins around the plot area, in pixels.
constexpr double kLeft = 72;
constexpr double kRight = 24;
constexpr double kTop = 96;
constexpr double kBottom = 58;

// The curve names: below the first ratio the first curve holds, above the
// last the last one, and between two curves alpha is read linearly in the
// ratio.
template <std::size_t N, std::size_t C>
TAdhesionGraph GraphOf(const ChartFamily<N, C>& chart, const char* title, const char* situation) {
  TAdhesionGraph graph;
  graph.Title = QString::fromUtf8(title);
  graph.Situation = QString::fromUtf8(situation);
  for (std::size_t c = 0; c < C; ++c) {
    TAdhesionCurve curve;
    const QString ratio = QString::number(chart.parameter[c]);
    curve.Name = c == 0       ? QStringLiteral("D/b = %1 or less").arg(ratio)
                 : c + 1 == C ? QStringLiteral("D/b = %1 or more").arg(ratio)
                              : QStringLiteral("D/b = %1").arg(ratio);
    for (std::size_t i = 0; i < N; ++i) curve.Points.emplace_back(chart.x[i], chart.y[c][i]);
    graph.Curves.push_back(std::move(curve));
  }
  return graph;
}

}  // namespace

// Any number other than kGraphA and kGraphB yields Graph C, the same fallback SelectGraph uses, so
// both agree on a number out of range.
TAdhesionGraph AdhesionGraph(int graph) {
  switch (graph) {
    case kGraphA:
      return GraphOf(kAlphaCase1Chart, "Graph A", "Sands or sandy gravels overlying stiff cohesive soils");
    case kGraphB:
      return GraphOf(kAlphaCase2Chart, "Graph B", "Soft clays or silts overlying stiff cohesive soils");
    default:
      return GraphOf(kAlphaCase3Chart, "Graph C", "Stiff cohesive soils without different overlying strata");
  }
}

// ---------------------------------------------------------------- one graph

TAdhesionChartView::TAdhesionChartView(int graph, QWidget* parent) : QWidget(parent), Graph_(graph) {
  setMinimumSize(520, 400);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

QRectF TAdhesionChartView::PlotArea() const {
  return QRectF(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
}

// Pixel y grows downwards, so alpha is measured up from the bottom edge. In a 640 x 470 widget the
// plot area is 544 x 316 pixels from (72, 96); 2.25 ksf and alpha 0.6, half of each scale, land at
// (344, 254). Nothing is clamped: a point beyond the scales would fall outside the frame.
QPointF TAdhesionChartView::ToPixel(double shearStrengthKsf, double alpha) const {
  const QRectF area = PlotArea();
  return {area.left() + area.width() * shearStrengthKsf / kMaxStrength,
          area.bottom() - area.height() * alpha / kMaxAlpha};
}

// The colours repeat after three curves: index 3 gets the blue of index 0. Curves and legend both
// take their colour here, which keeps them matched.
QColor TAdhesionChartView::CurveColor(int curve) {
  static const QColor colors[] = {QColor(0, 70, 200), QColor(210, 30, 30), QColor(0, 140, 60)};
  return colors[static_cast<std::size_t>(curve) % 3];
}

void TAdhesionChartView::paintEvent(QPaintEvent*) {
  const TAdhesionGraph graph = AdhesionGraph(Graph_);
  const QRectF area = PlotArea();
  QPainter p(this);
  QFont font = p.font();
  const QFontMetricsF metrics(font);
  const double line = metrics.height();

  // Title and the soil situation above the top scale.
  QFont titleFont = font;
  titleFont.setBold(true);
  titleFont.setPointSizeF(font.pointSizeF() * 1.25);
  p.setFont(titleFont);
  p.setPen(Qt::black);
  const double titleHeight = QFontMetricsF(titleFont).height();
  p.drawText(QRectF(0, 4, width(), titleHeight), Qt::AlignHCenter, graph.Title);
  p.setFont(font);
  p.drawText(QRectF(0, 4 + titleHeight, width(), line), Qt::AlignHCenter, graph.Situation);

  // Grid and the strength scale in ksf along the bottom.
  const QPen gridPen(QColor(205, 205, 205), 1);
  const QPen axisPen(Qt::black, 1);
  for (double su = 0; su <= kMaxStrength + 1e-9; su += kStrengthStep) {
    const double x = ToPixel(su, 0).x();
    p.setPen(gridPen);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.setPen(axisPen);
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 5));
    p.drawText(QRectF(x - 30, area.bottom() + 6, 60, line), Qt::AlignHCenter, QString::number(su));
  }
  // Adding 0.2 repeatedly is inexact in binary, so the small tolerance makes sure the line at 1.2
  // is drawn. The fixed single decimal writes whole values as 0.0 and 1.0.
  for (double alpha = 0; alpha <= kMaxAlpha + 1e-9; alpha += kAlphaStep) {
    const double y = ToPixel(0, alpha).y();
    p.setPen(gridPen);
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(axisPen);
    p.drawLine(QPointF(area.left() - 5, y), QPointF(area.left(), y));
    p.drawText(QRectF(area.left() - 50, y - line / 2, 42, line), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(alpha, 'f', 1));
  }
  // The same strengths in kPa along the top.
  for (double kpa = 0; kpa / kKpaPerKsf <= kMaxStrength + 1e-9; kpa += kKpaStep) {
    // The tick is converted back to ksf because ToPixel takes only that unit: 100 kPa is about
    // 2.09 ksf. The axis pen left by the alpha loop still applies.
    const double x = ToPixel(kpa / kKpaPerKsf, 0).x();
    p.drawLine(QPointF(x, area.top() - 5), QPointF(x, area.top()));
    p.drawText(QRectF(x - 30, area.top() - 6 - line, 60, line), Qt::AlignHCenter, QString::number(kpa));
  }
  p.setPen(axisPen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);

  // Axis captions.
  p.drawText(QRectF(area.left(), area.bottom() + 8 + line, area.width(), line), Qt::AlignHCenter,
             QStringLiteral("Undrained Shear Strength, Su (ksf)"));
  p.drawText(QRectF(area.left(), area.top() - 8 - 2 * line, area.width(), line), Qt::AlignHCenter,
             QStringLiteral("Undrained Shear Strength, Su (kPa)"));
  // The origin moves left of the axis at mid-height and turns a quarter anticlockwise, so the
  // caption reads upwards, centred on the plot's height. The restore is needed because the curves
  // and legend use unrotated coordinates.
  p.save();
  p.translate(area.left() - 52, area.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-area.height() / 2, -line, area.height(), line), Qt::AlignHCenter,
             QStringLiteral("Adhesion Factor, \u03B1"));
  p.restore();

  // The curves, the first one at the bottom of the drawing; the grid and
  // frame stay sharp, the curves are smoothed.
  p.setRenderHint(QPainter::Antialiasing);
  for (std::size_t c = 0; c < graph.Curves.size(); ++c) {
    QPainterPath path;
    const auto& points = graph.Curves[c].Points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const QPointF at = ToPixel(points[i].x(), points[i].y());
      if (i == 0)
        path.moveTo(at);
      else
        path.lineTo(at);
    }
    p.setPen(QPen(CurveColor(static_cast<int>(c)), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
  }

  // Legend in the lower left, where no curve runs.
  const QString heading = QStringLiteral("D = penetration into the clay, b = pile diameter");
  // The width is the larger of the heading and the widest curve row. A name starts 34 pixels after
  // the heading's left edge, leaving room for the colour sample, hence the 34 added to it.
  double legendWidth = metrics.horizontalAdvance(heading);
  for (const TAdhesionCurve& curve : graph.Curves)
    legendWidth = std::max(legendWidth, 34 + metrics.horizontalAdvance(curve.Name));
  const double rows = static_cast<double>(graph.Curves.size()) + 1;
  // The box grows upwards from 10 pixels above the bottom axis. With three curves there are four
  // rows, so a 16 pixel text line gives a height of 4 * 16 + 10 = 74.
  const QRectF box(area.left() + 10, area.bottom() - 10 - rows * line - 10, legendWidth + 16, rows * line + 10);
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  p.setPen(Qt::black);
  p.drawText(QRectF(box.left() + 8, box.top() + 5, legendWidth, line), Qt::AlignLeft, heading);
  for (std::size_t c = 0; c < graph.Curves.size(); ++c) {
    const double y = box.top() + 5 + line * static_cast<double>(c + 1);
    p.setPen(QPen(CurveColor(static_cast<int>(c)), 2.5));
    p.drawLine(QPointF(box.left() + 8, y + line / 2), QPointF(box.left() + 34, y + line / 2));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 42, y, legendWidth, line), Qt::AlignLeft, graph.Curves[c].Name);
  }
}

// ---------------------------------------------------------------- the window

TChartForm::TChartForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChartForm"));
  setWindowTitle(QStringLiteral("ChartForm"));
  ChartA = new TAdhesionChartView(kGraphA, this);
  ChartA->setObjectName(QStringLiteral("ChartA"));
  ChartB = new TAdhesionChartView(kGraphB, this);
  ChartB->setObjectName(QStringLiteral("ChartB"));
  ChartC = new TAdhesionChartView(kGraphC, this);
  ChartC->setObjectName(QStringLiteral("ChartC"));
  Button1 = new QPushButton(QStringLiteral("Close"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Accepting ends the exec() in ShowGraph and only hides the dialog, so the same object can be
  // shown again.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  // A hidden widget takes no room in a Qt layout, so the one visible chart gets all the height the
  // three share here.
  for (QWidget* chart : {static_cast<QWidget*>(ChartA), static_cast<QWidget*>(ChartB), static_cast<QWidget*>(ChartC)})
    layout->addWidget(chart, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  layout->addLayout(buttons);
  SelectGraph(kGraphA);
}

void TChartForm::SelectGraph(int graph) {
  ChartA->hide();
  ChartB->hide();
  ChartC->hide();
  TAdhesionChartView* chosen = graph == kGraphA ? ChartA : graph == kGraphB ? ChartB : ChartC;
  chosen->show();
}

void TChartForm::ShowGraph(int graph) {
  SelectGraph(graph);
  exec();
}

// A dialog counts as a window of its own in Qt, so an owner inside a dialog gets a form belonging
// to that dialog. Having top as its parent lets the next call find the form among the direct
// children; the parent also deletes it, so callers must not.
TChartForm& ChartFormOf(QWidget* owner) {
  FailIf(owner == nullptr, "A design-chart window needs a window to belong to.");
  QWidget* top = owner->window();
  if (auto* form = top->findChild<TChartForm*>(QString(), Qt::FindDirectChildrenOnly)) return *form;
  return *new TChartForm(top);
}

}  // namespace korba
