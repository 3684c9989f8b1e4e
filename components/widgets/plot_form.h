// The plot window: shows a TGraphPlot, lets the user zoom with the mouse,
// drag the legend, switch curves, legend, soil column, markers, font size
// and line width from its "&Plot" menu, edit the title and legend, choose
// the active curves, print and save the picture as a bitmap. It reads the
// plot at every paint and writes its settings back into the plot, where
// they outlive the window.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "bitmap_colors.h"
#include "graph_plot.h"
#include "page_setup_dialog.h"
#include "plot_axes.h"
#include "plot_layout.h"
#include "plot_legend.h"
#include "plot_painter.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPrinter;
class QRubberBand;

namespace korba {

class TPlotForm;

// The legend: one row per active curve in its curve's colour, " *" after
// the curves shown. A double click on a row shows or hides its curve; the
// box can be dragged anywhere inside the window.
class TPlotLegend : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotLegend(TPlotForm& form, QWidget* parent);

  int ItemHeight() const { return itemHeight_; }
  // The row at a point of the box, -1 below the last.
  int RowAt(QPoint point) const;
  // Font of `points` points; rows half as high again, never lower than
  // the font's lines.
  void SetLegendFont(int points);
  // The font made smaller, down to the smallest readable font, where the box
  // in the chosen font would not fit inside the plot frame (a small window);
  // back to the chosen font where it fits again. A frame not laid out yet
  // takes the chosen font.
  void FitFrame(const TPixelRect& frame);
  // Height for every row; width grown (never shrunk) to the widest row.
  void FitRows();
  // Height for every row; width that of the widest row, as a new legend.
  void FitRowsAfresh();

 signals:
  void RowDoubleClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The font in pixels and the row height at it; the rows of a smaller
  // font shrink with it.
  void ApplyFont(int pixels);
  int WidestRow(const QFontMetrics& fm) const;

  TPlotForm& form_;
  int chosenPixels_ = 15;      // the font the user chose
  int chosenItemHeight_ = 16;  // the least row height at that font
  int itemHeight_ = 16;
  bool dragging_ = false;
  QPoint grab_;
};

class TPlotForm : public QWidget, public TPlotWindow {
  Q_OBJECT
 public:
  // Opens on the plot: the view range from its curves, the first 20 curves
  // active (all, without the plot's limit), the legend and the curve items.
  explicit TPlotForm(TGraphPlot& plot, QWidget* parent = nullptr);
  ~TPlotForm() override;

  // The size "Cascade" gives every window: three quarters of the MDI area
  // each way, room left for the steps of the cascade; without an area a
  // plot of 6 by 4 inches, the size of the default bitmap.
  QSize sizeHint() const override;

  // Null once the plot has gone.
  TGraphPlot* Plot() const { return plot_; }

  // Geometry of the window picture.
  const TPlotRange& ViewRange() const { return view_; }
  const TPlotRange& FullRange() const { return full_; }
  const TPlotLayout& Layout() const { return layout_; }
  const std::vector<TLegendRow>& LegendRows() const { return rows_; }

  // The drawing area (the client area), the legend, the menu and its items.
  QWidget* Canvas() const { return canvas_; }
  TPlotLegend* Legend() const { return legend_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QMenu* PlotMenu() const { return plotMenu_; }
  // The cursor's position, shown at the right end of the menu bar; it keeps
  // the last position when the cursor leaves the picture.
  QLabel* Readout() const { return readout_; }
  // The curve items of the menu, one per legend row.
  const std::vector<QAction*>& CurveActions() const { return curveActions_; }

  // Menu commands.
  void PlotLegendClick();
  void PlotSoilLayerClick();
  void MarkClick(int every);
  void SizeClick(int sizeFont);
  void WidthClick(int widthLine);
  void PlotCaptionClick();
  void mLineNameClick();
  void ActiveGraphsClick();
  void PlotPrintClick();
  void PlotPageClick();
  void PlotSaveClick();
  // Shows or hides the curve of legend row `row`.
  void CurveMenuClick(int row);
  // Brings the menu's checks and visible items up to date.
  void PlotMenuClick();

  // The printer and its page setup, kept while the window lives.
  QPrinter& Printer() { return *printer_; }
  TPageSetupDialog& PageSetupDialog() { return pageSetup_; }

  // Prints the picture on the printer's page within the page setup's
  // margins. A job that cannot start or fails is reported with the printer
  // or file and the reason; false then.
  bool PrintTo(QPrinter& printer);
  // The picture as an image of the size given, drawn for `ppi` pixels per
  // inch; a null image when there is no memory for it.
  QImage RenderImage(int width, int height, int ppi);
  // Draws the picture into a bitmap of the size given and writes it as BMP,
  // or PNG when the file name ends in .png, in the colours chosen. A failure
  // is reported with the path and the reason; false then.
  bool SaveBitmap(const QString& path, const TBitmapSize& size, int ppi,
                  TBitmapColors colors = TBitmapColors::TrueColor);

  // The questions the window asks through a standard dialog; a test can
  // answer them instead. AskPrinter runs the print dialog (false: cancel);
  // AskSaveFileName the save dialog (empty: cancel).
  std::function<bool(QPrinter&)> AskPrinter;
  std::function<QString()> AskSaveFileName;

  // TPlotWindow: the plot is going away; the window closes without it.
  void PlotGone() override;

  // The window's layout after a resize or a change of fonts, title or soil
  // column; the legend moves into a corner of the plot when asked.
  void FormResize(bool legendToCorner);

 private:
  friend class TPlotCanvas;
  friend class TPlotLegend;

  void BuildMenu();
  void RebuildLegend(bool applyCaptionHook);
  void LegendRowsChanged(bool hadRows);
  void PlaceLegendInCorner();
  void KeepLegendInside();
  void UpdateReadout(QPoint position);
  void RepaintAll();
  int WindowFontPixels() const;
  TLayoutSettings SettingsFor(int pixelsX, int pixelsY, int fontPixels) const;
  bool LegendShown() const;
  void PaintCanvas(QPainter& painter);
  void CanvasMousePress(QMouseEvent* event);
  void CanvasMouseMove(QMouseEvent* event);
  void CanvasMouseRelease(QMouseEvent* event);
  TPlotPicture Picture(const TPlotLayout& layout, int fontPixels, bool legendInCanvas) const;

  TGraphPlot* plot_;
  TPlotRange view_;
  TPlotRange full_;
  TPlotLayout layout_;
  std::vector<TLegendRow> rows_;
  bool legendToCornerPending_ = true;
  bool legendMoved_ = false;  // dragged by the user since it was placed

  QMenuBar* menuBar_ = nullptr;
  QMenu* plotMenu_ = nullptr;
  QAction* plotLegend_ = nullptr;
  QAction* plotSoilLayer_ = nullptr;
  QMenu* markersMenu_ = nullptr;
  QAction* fontSize_ = nullptr;
  QAction* lineWidth_ = nullptr;
  std::vector<QAction*> curveActions_;

  QWidget* canvas_ = nullptr;
  TPlotLegend* legend_ = nullptr;
  QLabel* readout_ = nullptr;
  QRubberBand* rubberBand_ = nullptr;
  bool banding_ = false;
  QPoint bandStart_;

  std::unique_ptr<QPrinter> printer_;
  TPageSetupDialog pageSetup_;
};

// Shows the plot's window in the MDI area (a top-level window without
// one): creates it the first time, opening maximised; afterwards brings it
// forward, restoring it when minimised. A plot whose values are too large
// to draw gets a message and no window. The window closes itself with the
// plot or when the user closes it; the plot keeps its data and settings.
TPlotForm* ShowPlot(TGraphPlot& plot, QMdiArea* area);

// Why a file cannot be written, for the message of a failed print or save:
// the system's reason when it has one. The file is left as it was.
QString WriteProblem(const QString& path);

}  // namespace korba
