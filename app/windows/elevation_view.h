// The elevation view, "Elevation View": the project drawn to scale as an
// elevation, with the ground surface, the soil layers with their depth
// ranges and names, and the pile from its head above the ground to its tip.
// The drawing keeps equal horizontal and vertical scales whatever the
// window's shape; the pointer's depth shows in the caption; "Print" prints
// the profile on one landscape page. Every activation draws the project
// afresh, so the view follows edits made in other windows.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "child_form.h"
#include "elevation_geometry.h"

class QLabel;
class QPainter;
class QPrinter;
class QPushButton;

namespace korba {

class TProgramData;

// Draws a picture of the elevation: the area filled with the base colour,
// then lines, labels and filled pile shapes in the text colour.
void DrawElevationScene(QPainter& painter, const TElevationScene& scene, const QPalette& palette);

class TDlgSideView : public QWidget, public TChildForm {
  Q_OBJECT

 public:
  // The project is fetched at every activation: opening a project replaces it.
  using TProjectSource = std::function<TProgramData&()>;
  explicit TDlgSideView(TProjectSource project, QWidget* parent = nullptr);

  // Builds the pile and layer geometry from the project and fits it in.
  void FormActivate() override;
  // "Elevation View", also while the caption reads a depth.
  QString ListName() const override;

  const TElevation& Elevation() const { return Elevation_; }
  // The part of the world the drawing area shows; none while the area has
  // no extent.
  std::optional<TWorldBox> View() const;
  // The drawing area, below the label and the button.
  QWidget* Canvas() const { return Canvas_; }
  QLabel* Label1() const { return Label1_; }
  QPushButton* Button1() const { return Button1_; }

  // "Print": the print dialog, then the profile on one landscape page.
  void Button1Click();
  // Prints on the printer given; a job that cannot be started or fails is
  // reported with the printer or file and the reason, and gives false.
  bool PrintTo(QPrinter& printer);
  // Draws the printed page on a painter of a page pw by ph pixels.
  void Draw2(QPainter& painter, int pw, int ph);

  // The print dialog; a test can answer it (false: cancelled).
  std::function<bool(QPrinter&)> AskPrinter;

  QSize sizeHint() const override;

 private:
  friend class TSideViewCanvas;
  void FormPaint(QPainter& painter);
  void FormMouseMove(QPoint position);

  TProjectSource Project_;
  TElevation Elevation_;
  QLabel* Label1_;
  QPushButton* Button1_;
  QWidget* Canvas_;
};

}  // namespace korba
