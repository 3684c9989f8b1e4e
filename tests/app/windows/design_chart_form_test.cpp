#include "design_chart_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "adhesion_charts.h"

namespace korba {
namespace {

bool Dark(QColor c) {
  const int high = std::max({c.red(), c.green(), c.blue()}), low = std::min({c.red(), c.green(), c.blue()});
  return high < 90 && high - low < 40;
}

// The plot frame as drawn: from a point inside it, the first black pixel
// each way (grid lines are grey, curves coloured).
struct TFrame {
  double Left, Right, Top, Bottom;
};
TFrame FrameOf(const QImage& image) {
  TFrame f{};
  const int row = image.height() * 2 / 5, column = image.width() * 4 / 5;
  int x = image.width() / 2;
  while (x > 0 && !Dark(image.pixelColor(x, row))) --x;
  f.Left = x;
  x = image.width() / 2;
  while (x < image.width() - 1 && !Dark(image.pixelColor(x, row))) ++x;
  f.Right = x;
  int y = image.height() / 2;
  while (y > 0 && !Dark(image.pixelColor(column, y))) --y;
  f.Top = y;
  y = image.height() / 2;
  while (y < image.height() - 1 && !Dark(image.pixelColor(column, y))) ++y;
  f.Bottom = y;
  return f;
}

// The axes run from 0 to 4.5 ksf and from alpha 0 to 1.2, as labelled.
QPointF PixelOf(const TFrame& f, double su, double alpha) {
  return {f.Left + (f.Right - f.Left) * su / 4.5, f.Bottom - (f.Bottom - f.Top) * alpha / 1.2};
}

// A pixel within two pixels of p that has the curve's colour.
bool CurveAt(const QImage& image, QPointF p, QColor colour) {
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = image.pixelColor(static_cast<int>(std::lround(p.x())) + dx, static_cast<int>(std::lround(p.y())) + dy);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60)
        return true;
    }
  return false;
}

// Each curve passes through the points of the engine's own table. Where a
// curve drawn later lies on the same point, that one is seen instead.
template <std::size_t N, std::size_t C>
void ExpectCurvesOfTable(int graph, const ChartFamily<N, C>& table) {
  TAdhesionChartView view(graph);
  view.resize(640, 470);
  const QImage image = view.grab().toImage();
  const TFrame frame = FrameOf(image);
  EXPECT_GT(frame.Right - frame.Left, 400);
  EXPECT_GT(frame.Bottom - frame.Top, 250);
  int checked = 0;
  for (std::size_t c = 0; c < C; ++c) {
    for (std::size_t i = 0; i < N; ++i) {
      bool covered = false;
      for (std::size_t later = c + 1; later < C; ++later) covered |= std::abs(table.y[later][i] - table.y[c][i]) < 0.05;
      if (covered) continue;
      ++checked;
      EXPECT_TRUE(CurveAt(image, PixelOf(frame, table.x[i], table.y[c][i]), TAdhesionChartView::CurveColor(static_cast<int>(c))))
          << "graph " << graph << " curve " << c << " at " << table.x[i] << " ksf";
    }
  }
  EXPECT_GE(checked, static_cast<int>(N));
  // Well below the lowest curve near the right edge there is no curve.
  const QPointF empty = PixelOf(frame, table.x[N - 1] - 0.25, table.y[0][N - 1] - 0.1);
  for (std::size_t c = 0; c < C; ++c)
    EXPECT_FALSE(CurveAt(image, empty, TAdhesionChartView::CurveColor(static_cast<int>(c)))) << graph;
}

TEST(DesignChart, GraphsAreDrawnThroughTheEnginesChartPoints) {
  ExpectCurvesOfTable(kGraphA, kAlphaCase1Chart);
  ExpectCurvesOfTable(kGraphB, kAlphaCase2Chart);
  ExpectCurvesOfTable(kGraphC, kAlphaCase3Chart);
  EXPECT_EQ(AdhesionGraph(kGraphB).Title, "Graph B");
  EXPECT_EQ(AdhesionGraph(kGraphC).Curves.back().Name, "D/b = 40 or more");
}

TEST(DesignChart, ShowingGraphBAfterGraphAShowsOnlyGraphB) {
  QWidget owner;
  TChartForm& form = ChartFormOf(&owner);
  EXPECT_EQ(&ChartFormOf(&owner), &form);  // one window, kept between uses
  EXPECT_EQ(form.windowTitle(), "ChartForm");

  for (int graph : {kGraphA, kGraphB}) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      seen = true;
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(form.isModal());
      EXPECT_EQ(form.ChartA->isVisible(), graph == kGraphA);
      EXPECT_EQ(form.ChartB->isVisible(), graph == kGraphB);
      EXPECT_FALSE(form.ChartC->isVisible());
      QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    form.ShowGraph(graph);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(form.isVisible());
  }
}

}  // namespace
}  // namespace korba
