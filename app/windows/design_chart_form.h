// The design-chart window: Tomlinson's adhesion factor graphs A, B and C of
// the FHWA method for clay, drawn from the very tables the engine computes
// with, so the picture can never disagree with the computation. The layer
// dialog shows one graph at a time, modally; the window is kept hidden
// between uses.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

namespace korba {

// Graph A (1), B (2) or C (3): the adhesion choices 1 to 3 of a clay layer.
inline constexpr int kGraphA = 1;
inline constexpr int kGraphB = 2;
inline constexpr int kGraphC = 3;

// What one graph shows: its curves (one per penetration ratio), read from
// the engine's chart tables; strengths in ksf.
struct TAdhesionCurve {
  QString Name;                 // the penetration ratio it holds for
  std::vector<QPointF> Points;  // (undrained shear strength in ksf, alpha)
};
struct TAdhesionGraph {
  QString Title;      // "Graph A"
  QString Situation;  // the soil the graph is meant for
  std::vector<TAdhesionCurve> Curves;
};
TAdhesionGraph AdhesionGraph(int graph);

// One graph drawn with its axes, captions and curves.
class TAdhesionChartView : public QWidget {
  Q_OBJECT
 public:
  TAdhesionChartView(int graph, QWidget* parent = nullptr);
  int Graph() const { return Graph_; }
  // The colour of curve i.
  static QColor CurveColor(int curve);
  QSize sizeHint() const override { return {640, 470}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF PlotArea() const;
  // Where a chart point lies in the widget at its present size.
  QPointF ToPixel(double shearStrengthKsf, double alpha) const;
  int Graph_;
};

class TChartForm : public QDialog {
  Q_OBJECT
 public:
  explicit TChartForm(QWidget* parent = nullptr);

  // Makes graph 1, 2 or 3 the one visible picture; the others are hidden.
  void SelectGraph(int graph);
  // Selects the graph and shows the window modally until it is closed.
  void ShowGraph(int graph);

  TAdhesionChartView* ChartA;
  TAdhesionChartView* ChartB;
  TAdhesionChartView* ChartC;
  QPushButton* Button1;
};

// The one design-chart window of a top-level window (the main window in the
// program): created with it on first use, kept until it is freed.
TChartForm& ChartFormOf(QWidget* owner);

}  // namespace korba
