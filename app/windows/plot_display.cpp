/*
 * Shows a plot in a window of the MDI area and paints its axes, grid, curves and legend. ShowPlot
 * brings forward the subwindow that already belongs to the plot, or creates one around a
 * TPlotView. The view keeps a reference to the plot and reads it afresh at each paint, so the plot
 * has to outlive its window. A paint first finds the extent of the visible lines, rounds it with
 * NiceRange, and then maps data to pixels through the two axis ranges.
 */
#include "plot_display.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph_plot.h"

namespace korba {

namespace {

constexpr const char* kPlotProperty = "korbaPlot";

// An axis range rounded out to a step of 1, 2 or 5 times a power of ten.
struct TAxisRange {
  double Low = 0;
  double High = 1;
  double Step = 0.2;
};

// Takes the first of 1, 2, 5 or 10 times the power of ten that is not smaller than a fifth of the
// span. For 0 to 37 the raw step is 7.4 and the power 1, so the step becomes 10 and the axis runs
// from 0 to 40.
TAxisRange NiceRange(double low, double high) {
  // A single value has no span to take the logarithm of; 5 to 5 is widened to 4 to 6.
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  const double raw = (high - low) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= raw) break;
  }
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

QString AxisTitle(const std::string& caption, const std::string& units, int unitSystem) {
  QString title = QString::fromStdString(caption).trimmed();
  if (!units.empty()) title += " (" + QString::fromStdString(ExpandUnitTokens(units, unitSystem)) + ")";
  return title;
}

const QColor kCurveColours[] = {Qt::blue, Qt::red, QColor(0, 140, 0), Qt::magenta, QColor(0, 150, 150),
                                QColor(200, 120, 0), Qt::black, QColor(120, 60, 160), Qt::darkGray};

class TPlotView : public QWidget {
 public:
  TPlotView(TGraphPlot& plot, QWidget* parent) : QWidget(parent), Plot(plot) {
    setMinimumSize(480, 360);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int legendWidth = LegendWidth(fm);
    const int h = fm.height();
    const bool top = Plot.XOnTop;
    const QRect area(8 * h / 2 + fm.horizontalAdvance("-00000"), top ? 3 * h : h, 0, 0);
    // The deep margin of three text heights goes to the side where the x axis has its labels and
    // title.
    QRect frame(area.left(), area.top(), width() - area.left() - legendWidth - h, height() - area.top() - (top ? h : 3 * h));
    if (frame.width() < 50 || frame.height() < 50) return;

    double xLow = std::numeric_limits<double>::max(), xHigh = -xLow, yLow = xLow, yHigh = -xLow;
    bool any = false;
    for (int i = 0; i < Plot.LineCount(); ++i) {
      const TLine& line = Plot.GetLine(i);
      if (!line.Visible) continue;
      for (const TFloatPoint& p : line.Points) {
        xLow = std::min(xLow, double(p.X));
        xHigh = std::max(xHigh, double(p.X));
        yLow = std::min(yLow, double(p.Y));
        yHigh = std::max(yHigh, double(p.Y));
        any = true;
      }
    }
    painter.setPen(Qt::black);
    painter.drawRect(frame);
    if (!any) {
      painter.drawText(frame, Qt::AlignCenter, "No results");
      return;
    }
    // Only the lower end is pulled to zero, so values from 12 to 37 are drawn on 0 to 40; the
    // upper end follows the data.
    const TAxisRange x = NiceRange(std::min(0.0, xLow), xHigh);
    const TAxisRange y = NiceRange(std::min(0.0, yLow), yHigh);
    const auto px = [&](double v) { return frame.left() + (v - x.Low) / (x.High - x.Low) * frame.width(); };
    // With the x axis on top, y grows downwards from the top edge, otherwise upwards from the
    // bottom.
    const auto py = [&](double v) {
      const double f = (v - y.Low) / (y.High - y.Low);
      return top ? frame.top() + f * frame.height() : frame.bottom() - f * frame.height();
    };

    // Grid and tick labels.
    painter.setPen(QPen(QColor(220, 220, 220), 0));
    // Adding the step repeatedly gathers rounding error; the half step of allowance keeps the last
    // grid line from being lost.
    for (double v = x.Low; v <= x.High + x.Step / 2; v += x.Step) painter.drawLine(QPointF(px(v), frame.top()), QPointF(px(v), frame.bottom()));
    for (double v = y.Low; v <= y.High + y.Step / 2; v += y.Step) painter.drawLine(QPointF(frame.left(), py(v)), QPointF(frame.right(), py(v)));
    painter.setPen(Qt::black);
    painter.drawRect(frame);
    for (double v = x.Low; v <= x.High + x.Step / 2; v += x.Step) {
      // The same error can leave a tiny remainder where the tick should be zero, which is printed
      // as 0.
      const QString text = QString::number(std::abs(v) < x.Step / 1e6 ? 0 : v, 'g', 6);
      const double cx = px(v) - fm.horizontalAdvance(text) / 2.0;
      painter.drawText(QPointF(cx, top ? frame.top() - h / 4.0 : frame.bottom() + h), text);
    }
    for (double v = y.Low; v <= y.High + y.Step / 2; v += y.Step) {
      const QString text = QString::number(std::abs(v) < y.Step / 1e6 ? 0 : v, 'g', 6);
      painter.drawText(QPointF(frame.left() - fm.horizontalAdvance(text) - h / 3.0, py(v) + fm.ascent() / 2.0), text);
    }

    // Axis titles: x above or below the frame, y turned along the left edge.
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics bm(bold);
    const QString xTitle = AxisTitle(Plot.XCaption, Plot.XUnits, Plot.Units());
    const double xt = frame.center().x() - bm.horizontalAdvance(xTitle) / 2.0;
    painter.drawText(QPointF(xt, top ? frame.top() - 1.6 * h : frame.bottom() + 2.3 * h), xTitle);
    const QString yTitle = AxisTitle(Plot.YCaption, Plot.YUnits, Plot.Units());
    painter.save();
    // The origin moves half the title's length below the middle, because after the turn by -90
    // degrees the text runs upwards from it.
    painter.translate(h * 1.2, frame.center().y() + bm.horizontalAdvance(yTitle) / 2.0);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yTitle);
    painter.restore();
    painter.setFont(font());

    // Curves, clipped to the frame.
    painter.save();
    painter.setClipRect(frame);
    for (int i = 0; i < Plot.LineCount(); ++i) {
      const TLine& line = Plot.GetLine(i);
      if (!line.Visible || line.Points.empty()) continue;
      QPainterPath path;
      path.moveTo(px(double(line.Points[0].X)), py(double(line.Points[0].Y)));
      for (const TFloatPoint& p : line.Points) path.lineTo(px(double(p.X)), py(double(p.Y)));
      // The index counts hidden lines too, so hiding one leaves the colours of the others alone,
      // and the legend must use the same index. There are nine colours; the tenth line is blue
      // again.
      const QColor colour = kCurveColours[i % std::size(kCurveColours)];
      painter.setPen(QPen(colour, 1.5));
      painter.drawPath(path);
      for (const TFloatPoint& p : line.Points) painter.drawRect(QRectF(px(double(p.X)) - 2, py(double(p.Y)) - 2, 4, 4));
    }
    painter.restore();

    // Legend beside the frame.
    int row = frame.top();
    const int left = frame.right() + h;
    for (int i = 0; i < Plot.LineCount(); ++i) {
      const TLine& line = Plot.GetLine(i);
      if (!line.Visible) continue;
      painter.setPen(QPen(kCurveColours[i % std::size(kCurveColours)], 2));
      painter.drawLine(left, row + h / 2, left + 2 * h, row + h / 2);
      painter.setPen(Qt::black);
      painter.drawText(left + 2 * h + h / 2, row + fm.ascent(), QString::fromStdString(line.GetLegendText()));
      row += h + h / 3;
    }
  }

 private:
  // Hidden lines are measured as well, so the frame keeps its width when one is switched off.
  int LegendWidth(const QFontMetrics& fm) const {
    int widest = 0;
    for (int i = 0; i < Plot.LineCount(); ++i)
      widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(Plot.GetLine(i).GetLegendText())));
    return widest + 4 * fm.height();
  }

  TGraphPlot& Plot;
};

// Finds the window by the plot's address, kept as a property; a window without the property gives
// 0 and matches no plot.
QMdiSubWindow* WindowOf(const TGraphPlot& plot, QMdiArea& area) {
  for (QMdiSubWindow* window : area.subWindowList())
    if (window->property(kPlotProperty).value<quintptr>() == reinterpret_cast<quintptr>(&plot)) return window;
  return nullptr;
}

}  // namespace

void ShowPlot(TGraphPlot& plot, QMdiArea& area) {
  QMdiSubWindow* window = WindowOf(plot, area);
  if (!window) {
    window = area.addSubWindow(new TPlotView(plot, nullptr));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(plot.Caption));
    window->setProperty(kPlotProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&plot)));
    plot.FormCreated = true;
    // Closing deletes the window, which clears the flag here, and the next ShowPlot builds a new
    // one. The plot is captured by reference and must still exist at that moment.
    QObject::connect(window, &QObject::destroyed, [&plot] { plot.FormCreated = false; });
    window->showMaximized();
  } else {
    if (window->isMinimized()) window->showNormal();
    window->show();
  }
  area.setActiveSubWindow(window);
}

}  // namespace korba
