/*
 * Runs the window that shows a plot: its menu, the movable legend, zooming with the mouse,
 * printing and saving. The canvas and the legend are thin widgets that hand their events to the
 * form, where FormResize() computes layout_ and painting draws the plot from layout_ and view_.
 * The legend and the curve entries of the menu both follow rows_, and curveActions_ runs parallel
 * to it. The plot is not owned: PlotGone() clears plot_, so handlers test it first, and again
 * after a modal dialog where they go on using it. Printing and saving compute a layout of their
 * own at the target's resolution but share Picture() with the window.
 */
#include "plot_form.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRubberBand>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "bitmap_colors.h"
#include "message_notifier.h"
#include "plot_dialogs.h"
#include "safe_file_writer.h"

namespace korba {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A legend text as a menu caption: an ampersand stays an ampersand.
QString MenuText(const std::string& s) { return Q(s).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Right and Bottom themselves can be reached. The std::max keeps the bounds in order, which
// std::clamp requires: for a rectangle whose Right is less than its Left, x becomes Left.
QPoint ClampInto(QPoint p, const TPixelRect& r) {
  return {std::clamp(p.x(), r.Left, std::max(r.Left, r.Right)), std::clamp(p.y(), r.Top, std::max(r.Top, r.Bottom))};
}

// The legend font is 15 pixels high on a 96-pixel-per-inch screen.
constexpr int kLegendFontPixelsAt96 = 15;
// The width a legend starts from before its rows widen it.
constexpr int kNarrowestLegend = 21;

// An entry of a choice submenu. Value is kept as the action's data and is also the argument its
// click handler receives.
struct TMenuChoice {
  const char* Caption;
  int Value;  // 0 with no caption: a separator
};

}  // namespace

// Finds out why a file could not be written by trying to open it again. Append mode leaves an
// existing file's content alone, and a file that the trial itself created is removed, which is why
// existence is noted before opening. If the trial succeeds the cause lies elsewhere and a general
// text is returned.
QString WriteProblem(const QString& path) {
  QFile file(path);
  const bool existed = file.exists();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return file.errorString();
  file.close();
  if (!existed) file.remove();
  return QObject::tr("the file could not be written");
}

// The client area of the plot window: the picture and the mouse on it.
class TPlotCanvas : public QWidget {
 public:
  TPlotCanvas(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    // Without tracking, move events come only while a button is held, and the readout would not
    // follow the cursor.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so PaintCanvas() has to cover the
    // whole canvas, even when the plot is gone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The window has its size once it is painted: from now on a resize
    // leaves the legend where it is.
    form_.legendToCornerPending_ = false;
    QPainter painter(this);
    form_.PaintCanvas(painter);
  }
  // Until the first paint, each resize puts the legend into a corner; afterwards the pending flag
  // is false and a legend the user has moved keeps its place.
  void resizeEvent(QResizeEvent*) override { form_.FormResize(form_.legendToCornerPending_); }
  void mousePressEvent(QMouseEvent* event) override { form_.CanvasMousePress(event); }
  void mouseMoveEvent(QMouseEvent* event) override { form_.CanvasMouseMove(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { form_.CanvasMouseRelease(event); }

 private:
  TPlotForm& form_;
};

// ---- legend ----

TPlotLegend::TPlotLegend(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  // The chosen sizes are the base from which FitFrame() shrinks; the font in use may be smaller.
  // At 144 pixels per inch the font is 15 * 144 / 96 = 22 pixels and a row 24.
  chosenPixels_ = kLegendFontPixelsAt96 * logicalDpiY() / 96;
  chosenItemHeight_ = 16 * logicalDpiY() / 96;
  ApplyFont(chosenPixels_);
  setCursor(Qt::SizeAllCursor);
  resize(kNarrowestLegend, 3);
}

// Row 0 starts at y = 1, below the frame line. With rows of 16 pixels, y = 16 is still row 0 and y
// = 17 is row 1. The test for y >= 1 is needed because integer division rounds towards zero and
// would put y = 0 into row 0 too. Below the last row the result is -1.
int TPlotLegend::RowAt(QPoint point) const {
  const int row = (point.y() - 1) / itemHeight_;
  return point.y() >= 1 && row < static_cast<int>(form_.rows_.size()) ? row : -1;
}

// Sets a new base size, in points. At 96 pixels per inch, 22 points give 22 * 96 / 72 = 29 pixels
// and a row height of 33. The lower limit of 1 also protects the divisions by chosenPixels_.
void TPlotLegend::SetLegendFont(int points) {
  chosenPixels_ = std::max(1, points * logicalDpiY() / 72);
  chosenItemHeight_ = points * 3 / 2;
  ApplyFont(chosenPixels_);
  FitRowsAfresh();
}

// Scales the row height with the font but never below what the font needs. With a base of 14
// pixels and rows of 16, a 7-pixel font gives 8, or the font's own height if that is greater.
void TPlotLegend::ApplyFont(int pixels) {
  const QFont f = PlotFont(pixels, false);
  setFont(f);
  itemHeight_ = std::max(chosenItemHeight_ * pixels / chosenPixels_, QFontMetrics(f).height());
}

// Starts from the chosen size at each call, not from the present one, so a legend made small by a
// small window grows again with it. A frame without area leaves the chosen size.
void TPlotLegend::FitFrame(const TPixelRect& frame) {
  int pixels = chosenPixels_;
  if (frame.Width() > 0 && frame.Height() > 0) {
    const int rows = static_cast<int>(form_.rows_.size());
    // Measures the box for a trial size without touching the widget. Its row height and box size
    // repeat the rules of ApplyFont() and FitRows(), so a change in one has to be made in the
    // others.
    pixels = FittedLegendFont(chosenPixels_, logicalDpiY(), frame, [&](int px) {
      const QFont f = PlotFont(px, false);
      const QFontMetrics fm(f);
      const int item = std::max(chosenItemHeight_ * px / chosenPixels_, fm.height());
      return TBoxSize{std::max(kNarrowestLegend, WidestRow(fm)), rows * item + 3};
    });
  }
  // With the font unchanged the box is left as it is, so callers that changed the rows must call
  // FitRows() or FitRowsAfresh() themselves.
  if (pixels == font().pixelSize()) return;
  ApplyFont(pixels);
  FitRowsAfresh();
}

// Measures each row with its " *" mark, whether the curve is visible or not, so toggling a curve
// does not change the width. A quarter of an inch is added as room.
int TPlotLegend::WidestRow(const QFontMetrics& fm) const {
  int w = 0;
  for (const TLegendRow& row : form_.rows_)
    w = std::max(w, fm.horizontalAdvance(Q(row.Text) + QStringLiteral(" *")) + logicalDpiX() / 4);
  return w;
}

// FitRows() only ever widens the box; starting again from the narrowest width lets it shrink after
// rows became shorter or fewer.
void TPlotLegend::FitRowsAfresh() {
  resize(kNarrowestLegend, height());
  FitRows();
}

void TPlotLegend::FitRows() {
  // The height follows the rows exactly, for instance 3 * 16 + 3 = 51 pixels for three rows of 16,
  // while the width never falls below the present one.
  resize(std::max(width(), WidestRow(fontMetrics())), static_cast<int>(form_.rows_.size()) * itemHeight_ + 3);
}

void TPlotLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const TGraphPlot* plot = form_.Plot();
  if (!plot) return;
  const QFontMetrics fm = painter.fontMetrics();
  for (int r = 0; r < static_cast<int>(form_.rows_.size()); ++r) {
    const TLegendRow& row = form_.rows_[static_cast<std::size_t>(r)];
    // The rows are a snapshot of the plot's curves, so the index is checked before the curve is
    // read. A row whose curve is hidden stays in the legend but loses its mark.
    const bool visible = row.Curve < plot->LineCount() && plot->GetLine(row.Curve).Visible;
    const QRect cell(1, 1 + r * itemHeight_, width() - 2, itemHeight_);
    painter.setPen(ToQColor(CurveColor(r)));
    // drawText() takes the baseline, so half the spare height and the font's ascent are added to
    // the top of the row, which centres the text.
    painter.drawText(cell.left() + 4, cell.top() + (itemHeight_ - fm.height()) / 2 + fm.ascent(),
                     Q(row.Text) + (visible ? QStringLiteral(" *") : QString()));
  }
}

void TPlotLegend::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  grab_ = event->position().toPoint();
}

void TPlotLegend::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // Keeps the grabbed point under the cursor: held at (5, 5) with the cursor at (105, 45) of the
  // canvas, the legend's corner goes to (100, 40). KeepLegendInside() then pulls back whatever
  // crosses the canvas edge.
  move(mapToParent(event->position().toPoint()) - grab_);
  // From here on FormResize(false) no longer sends the legend to a corner; PlaceLegendInCorner()
  // clears the mark again.
  form_.legendMoved_ = true;
  form_.KeepLegendInside();
}

void TPlotLegend::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// Leads to CurveMenuClick(), so a double click on a row shows or hides its curve just as the menu
// entry does.
void TPlotLegend::mouseDoubleClickEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  if (row >= 0) emit RowDoubleClicked(row);
}

// ---- window ----

TPlotForm::TPlotForm(TGraphPlot& plot, QWidget* parent)
    : QWidget(parent), plot_(&plot), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // Closing the window deletes it, so the form has to be created with new, as ShowPlot() does.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(plot.Caption.empty() ? QStringLiteral("PlotForm") : Q(plot.Caption));
  // The plot points back to its window, which is how ShowPlot() finds a window already open; the
  // destructor clears the link.
  plot.PlotForm = this;
  plot.FormCreated = true;

  // If no range can be computed, a small one around zero gives the view a usable width and height.
  // full_ keeps the unzoomed range as the reference for both directions of zooming.
  if (!ComputeRange(plot, view_)) view_ = {-0.01L, 0.01L, -0.01L, 0.01L};
  full_ = view_;
  ActivateCurves(plot);

  // The canvas comes first because the legend and the rubber band are its children. The menu must
  // exist before the readout is placed in its bar and before RebuildLegend() adds the curve
  // entries.
  canvas_ = new TPlotCanvas(*this, this);
  legend_ = new TPlotLegend(*this, canvas_);
  connect(legend_, &TPlotLegend::RowDoubleClicked, this, &TPlotForm::CurveMenuClick);
  rubberBand_ = new QRubberBand(QRubberBand::Rectangle, canvas_);
  BuildMenu();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(canvas_);
  // The cursor's position in the plot's values, at the right end of the
  // menu bar, where it takes nothing from the picture: the window keeps the
  // plot's name, under which the "Window" menu lists it.
  readout_ = new QLabel(menuBar_);
  readout_->setObjectName(QStringLiteral("Readout"));
  readout_->setContentsMargins(6, 0, 10, 0);
  // Room for a long reading, so the label does not change its width with every few digits while
  // the mouse moves.
  readout_->setMinimumWidth(readout_->fontMetrics().horizontalAdvance(QStringLiteral("X: -0.00012345 Y: -0.00012345")));
  menuBar_->setCornerWidget(readout_, Qt::TopRightCorner);

  // Converts 15 pixels at 96 per inch to points; the 48 rounds to the nearest: (1080 + 48) / 96 =
  // 11. SizeFont counts tenths of the default, so 20 gives a legend of 22 points, and 10 keeps the
  // font the legend was built with.
  plot.LegendFont = (kLegendFontPixelsAt96 * 72 + 48) / 96;
  if (plot.SizeFont != 10) legend_->SetLegendFont(plot.SizeFont * plot.LegendFont / 10);
  RebuildLegend(true);
  legend_->setVisible(LegendShown());

  // Margins are held in thousandths of an inch here, so 1000 is one inch on each side.
  pageSetup_.SetOptions({TPageSetupFlag::poDefaultMinMargins, TPageSetupFlag::poThousandthsOfInches});
  pageSetup_.SetMarginLeft(1000);
  pageSetup_.SetMarginTop(1000);
  pageSetup_.SetMarginRight(1000);
  pageSetup_.SetMarginBottom(1000);

  // The two questions to the user are callable members, used by PlotPrintClick() and
  // PlotSaveClick(). False, or an empty file name, means the user cancelled.
  AskPrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  AskSaveFileName = [this] {
    QFileDialog dialog(this, tr("Save To Disk"));
    SetUpBitmapFileDialog(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // ShowPlot() passes this size on to the MDI frame as the one to return to when the window is
  // restored.
  resize(800, 600);
}

// Inside an MDI area the window asks for three quarters of the visible area; on its own, for a
// canvas of 6 by 4 inches plus the menu bar.
QSize TPlotForm::sizeHint() const {
  const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
  if (const QMdiArea* area = sub ? sub->mdiArea() : nullptr) return area->viewport()->size() * 3 / 4;
  return {6 * logicalDpiX(), 4 * logicalDpiY() + menuBar_->sizeHint().height()};
}

TPlotForm::~TPlotForm() {
  // After PlotGone() the pointer is null and the plot is not touched any more.
  if (plot_) {
    plot_->PlotForm = nullptr;
    plot_->FormCreated = false;
  }
}

void TPlotForm::PlotGone() {
  // Cleared before closing, since paint or mouse events may still arrive before the window is
  // deleted, and the destructor must not write to the plot. Inside an MDI area the frame is
  // closed, so no empty frame is left behind.
  plot_ = nullptr;
  rows_.clear();
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  (frame ? frame : this)->close();
}

void TPlotForm::BuildMenu() {
  menuBar_ = new QMenuBar(this);
  plotMenu_ = menuBar_->addMenu(tr("&Plot"));
  connect(plotMenu_, &QMenu::aboutToShow, this, &TPlotForm::PlotMenuClick);

  const auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TPlotForm::*slot)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // A submenu whose items carry their numbers; a click hands the number on.
  const auto choices = [this](const QString& caption, const char* name, std::initializer_list<TMenuChoice> list,
                              void (TPlotForm::*slot)(int), bool radio) {
    QMenu* sub = plotMenu_->addMenu(caption);
    sub->menuAction()->setObjectName(QLatin1String(name));
    QActionGroup* group = radio ? new QActionGroup(sub) : nullptr;
    // Lets the group have no checked entry at all, which is the case when the plot's Markers value
    // matches none of the choices.
    if (group) group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TMenuChoice& c : list) {
      if (!c.Caption) {
        sub->addSeparator();
        continue;
      }
      QAction* a = sub->addAction(tr(c.Caption));
      a->setData(c.Value);
      if (group) {
        a->setCheckable(true);
        group->addAction(a);
      }
      // Copied for the handler, because the list that c refers to is gone once this call ends.
      const int value = c.Value;
      connect(a, &QAction::triggered, this, [this, slot, value] { (this->*slot)(value); });
    }
    return sub;
  };

  plotLegend_ = item(plotMenu_, tr("Show &Legend"), "PlotLegend", &TPlotForm::PlotLegendClick);
  plotLegend_->setCheckable(true);
  plotSoilLayer_ = item(plotMenu_, tr("Show &Soil Layer"), "PlotSoilLayer", &TPlotForm::PlotSoilLayerClick);
  plotSoilLayer_->setCheckable(true);
  markersMenu_ = choices(tr("Show &Markers"), "PlotMarkers",
                         {{"&Never", 0}, {nullptr, 0}, {"Every &Increment", 1}, {"Every &2 Increments", 2},
                          {"Every &3 Incrments", 3}, {"Every &5 Increments", 5}, {"Every &10 Incements", 10}},
                         &TPlotForm::MarkClick, true);
  // The check marks are set from the plot at each opening. Clicking the entry already checked
  // unchecks it in the group but still applies its value, and the next opening shows it checked
  // again.
  connect(markersMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : markersMenu_->actions())
      if (a->isCheckable()) a->setChecked(plot_ && a->data().toInt() == plot_->Markers);
  });
  // The numbers are tenths of the default size, so 15 stands for 1.5 times.
  fontSize_ = choices(tr("&Font Size"), "FontSize",
                      {{"&Default", 10}, {nullptr, 0}, {"1.5 * Default", 15}, {"2 * Default", 20},
                       {"2.5 * Default", 25}, {"3 * Default", 30}, {"4 * Default", 40}},
                      &TPlotForm::SizeClick, false)
                  ->menuAction();
  lineWidth_ = choices(tr("&Line Width"), "LineWidth",
                       {{"&Default", 1}, {nullptr, 0}, {"2 * Default", 2}, {"4 * Default", 4}, {"6 * Default", 6},
                        {"10 * Default", 10}},
                       &TPlotForm::WidthClick, false)
                   ->menuAction();
  item(plotMenu_, tr("&Graph Title"), "PlotCaption", &TPlotForm::PlotCaptionClick);
  item(plotMenu_, tr("&Edit Legend"), "mLineName", &TPlotForm::mLineNameClick);
  item(plotMenu_, tr("&Active Curves"), "ActiveGraphs", &TPlotForm::ActiveGraphsClick);
  plotMenu_->addSeparator();
  item(plotMenu_, tr("&Print..."), "PlotPrint", &TPlotForm::PlotPrintClick);
  item(plotMenu_, tr("P&age Setup"), "PlotPage", &TPlotForm::PlotPageClick);
  item(plotMenu_, tr("&Save To Disk..."), "PlotSave", &TPlotForm::PlotSaveClick);
  // The curve entries are appended below this separator by RebuildLegend().
  plotMenu_->addSeparator();
}

// Replaces the rows and their menu entries together, so that rows_[r] and curveActions_[r] belong
// to the same curve; other methods index both with one number. Without a plot both end up empty.
void TPlotForm::RebuildLegend(bool applyCaptionHook) {
  for (QAction* a : curveActions_) {
    plotMenu_->removeAction(a);
    a->deleteLater();
  }
  curveActions_.clear();
  rows_ = plot_ ? BuildLegendRows(*plot_, applyCaptionHook) : std::vector<TLegendRow>{};
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const TLegendRow& row = rows_[static_cast<std::size_t>(r)];
    QAction* a = plotMenu_->addAction(MenuText(row.Text));
    a->setCheckable(true);
    a->setChecked(plot_->GetLine(row.Curve).Visible);
    a->setData(row.Curve);
    // The handler keeps the row number, not the curve. It stays valid because the next rebuild
    // takes this entry out of the menu.
    connect(a, &QAction::triggered, this, [this, r] { CurveMenuClick(r); });
    curveActions_.push_back(a);
  }
  legend_->FitRows();
  KeepLegendInside();
}

// A legend without rows (every curve inactive) would be an empty box.
bool TPlotForm::LegendShown() const { return plot_ && !rows_.empty() && plot_->ShowLegend; }

// A legend that had no rows, or one the user has not moved, is placed as a
// new one: as wide as its rows and in the corner that hides the fewest
// points. One the user has put somewhere stays there.
void TPlotForm::LegendRowsChanged(bool hadRows) {
  legend_->setVisible(LegendShown());
  if (!hadRows || !legendMoved_) {
    legend_->FitRowsAfresh();
    PlaceLegendInCorner();
  } else {
    // At the present font the box may now be too large for the frame, so FitFrame() comes after
    // FitRows(), and the position is corrected last, when the final size is known.
    legend_->FitRows();
    legend_->FitFrame(layout_.PlotRect);
    KeepLegendInside();
  }
}

// Brings the entries up to date each time the menu opens, since the plot's settings can change in
// other ways than through this menu. Entries with nothing to act on are hidden, not greyed.
void TPlotForm::PlotMenuClick() {
  if (!plot_) return;
  plotLegend_->setChecked(plot_->ShowLegend);
  // Offered whenever there are curves, so a legend turned off can come back.
  plotLegend_->setVisible(plot_->LineCount() > 0);
  plotSoilLayer_->setChecked(plot_->ShowLayers);
  plotSoilLayer_->setVisible(plot_->LayerCount() > 0);
  fontSize_->setVisible(plot_->ShowFontWidth);
  lineWidth_->setVisible(plot_->ShowFontWidth);
  for (std::size_t r = 0; r < curveActions_.size() && r < rows_.size(); ++r)
    curveActions_[r]->setChecked(plot_->GetLine(rows_[r].Curve).Visible);
}

// The legend is a widget of its own and is told separately. This only schedules painting; changes
// that alter the layout go through FormResize().
void TPlotForm::RepaintAll() {
  canvas_->update();
  legend_->update();
}

void TPlotForm::PlotLegendClick() {
  if (!plot_) return;
  plot_->ShowLegend = !plot_->ShowLegend;
  legend_->setVisible(LegendShown());
  RepaintAll();
}

void TPlotForm::PlotSoilLayerClick() {
  if (!plot_) return;
  plot_->ShowLayers = !plot_->ShowLayers;
  // The soil column takes room from the plot, so the layout is computed anew, and the legend goes
  // to a corner of the new frame even if the user had moved it.
  FormResize(true);
}

void TPlotForm::MarkClick(int every) {
  if (!plot_) return;
  plot_->Markers = every;
  canvas_->update();
}

void TPlotForm::SizeClick(int sizeFont) {
  if (!plot_) return;
  plot_->SizeFont = sizeFont;
  // Always computed from LegendFont, not from the present size, so repeated choices do not add up:
  // with a LegendFont of 11, choosing 15 gives 165 / 10 = 16 points.
  legend_->SetLegendFont(sizeFont * plot_->LegendFont / 10);
  FormResize(true);
}

void TPlotForm::WidthClick(int widthLine) {
  if (!plot_) return;
  plot_->WidthLine = widthLine;
  canvas_->update();
}

void TPlotForm::PlotCaptionClick() {
  if (!plot_) return;
  TfrmGraphCaption dialog(Q(plot_->Title), plot_->TitleOnTop, this);
  dialog.exec();
  // exec() runs its own event loop, during which PlotGone() may have cleared the pointer.
  if (!plot_) return;
  // However the dialog closed, the title it shows is taken.
  plot_->Title = dialog.Title().toStdString();
  plot_->TitleOnTop = dialog.OnTop();
  // Whether there is a title, and on which side, changes the frame, so a repaint alone is not
  // enough. A legend the user has moved is not sent to a corner.
  FormResize(false);
}

void TPlotForm::mLineNameClick() {
  if (!plot_) return;
  QStringList names;
  // Every curve is listed, inactive ones too, so a row of the dialog is a curve index and not a
  // legend row.
  for (int i = 0; i < plot_->LineCount(); ++i) names << Q(plot_->GetLine(i).GetLegendText());
  TfrmLineNames dialog(names, this);
  if (dialog.exec() != QDialog::Accepted || !plot_) return;
  const QStringList edited = dialog.Names();
  for (int i = 0; i < plot_->LineCount() && i < edited.size(); ++i) plot_->GetLine(i).Name = edited[i].toStdString();
  // The same curves stay in the legend, so their texts are replaced in place and the menu entries
  // are kept.
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    rows_[r].Text = plot_->GetLine(rows_[r].Curve).Name;
    curveActions_[r]->setText(MenuText(rows_[r].Text));
  }
  LegendRowsChanged(!rows_.empty());
  RepaintAll();
}

void TPlotForm::ActiveGraphsClick() {
  if (!plot_) return;
  QStringList names;
  std::vector<bool> active;
  for (int i = 0; i < plot_->LineCount(); ++i) {
    names << Q(plot_->GetLine(i).GetLegendText());
    active.push_back(plot_->GetLine(i).Active);
  }
  TfrmActiveLines dialog(names, active, this);
  if (dialog.exec() != QDialog::Accepted || !plot_) return;
  for (int i = 0; i < plot_->LineCount(); ++i) plot_->GetLine(i).Active = dialog.Active()[static_cast<std::size_t>(i)];
  // Noted before the rebuild replaces rows_. LegendRowsChanged() needs it to tell a legend that
  // appears from nothing, which gets a fresh corner, from one that only changed its rows.
  const bool hadRows = !rows_.empty();
  RebuildLegend(false);
  LegendRowsChanged(hadRows);
  RepaintAll();
}

// Serves both the menu entry and the double click on the legend. The check mark is set explicitly
// because a double click does not toggle the entry. Only Visible changes, so the curve keeps its
// row; Active is what decides about rows.
void TPlotForm::CurveMenuClick(int row) {
  if (!plot_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  TLine& line = plot_->GetLine(rows_[static_cast<std::size_t>(row)].Curve);
  line.Visible = !line.Visible;
  curveActions_[static_cast<std::size_t>(row)]->setChecked(line.Visible);
  RepaintAll();
}

// ---- layout, paint and mouse ----

int TPlotForm::WindowFontPixels() const { return PlotFontPixels(canvas_->logicalDpiY()); }

// Shared by window, printer and bitmap: the caller supplies the target's resolution and font size,
// and everything else comes from the plot, so the three pictures are laid out by the same rules.
TLayoutSettings TPlotForm::SettingsFor(int pixelsX, int pixelsY, int fontPixels) const {
  TLayoutSettings s;
  s.PixelsX = pixelsX;
  s.PixelsY = pixelsY;
  s.H = ScaledFontHeight(fontPixels, plot_ ? plot_->SizeFont : 10);
  if (plot_) {
    s.XOnTop = plot_->XOnTop;
    s.HasTitle = !plot_->Title.empty();
    s.TitleOnTop = plot_->TitleOnTop;
    // A soil column without layers would only take room.
    s.ShowLayers = plot_->ShowLayers && plot_->LayerCount() > 0;
  }
  return s;
}

void TPlotForm::FormResize(bool legendToCorner) {
  // Comes first, because fitting and placing the legend both work on the new plot frame.
  layout_ = ComputeLayout(TPlotTarget::Window, {0, 0, canvas_->width(), canvas_->height()},
                          SettingsFor(canvas_->logicalDpiX(), canvas_->logicalDpiY(), WindowFontPixels()));
  legend_->FitFrame(layout_.PlotRect);
  // A legend the user has not moved takes the best corner of the frame at
  // every size: in a smaller window (a cascade) it covers more of the plot,
  // and when the window grows again it is back where it was.
  if (legendToCorner || !legendMoved_) PlaceLegendInCorner();
  KeepLegendInside();
  canvas_->update();
}

void TPlotForm::PlaceLegendInCorner() {
  // The font is fitted before the size is read, since choosing the corner depends on the width and
  // height the legend will really have.
  legend_->FitFrame(layout_.PlotRect);
  const TPixelRect& frame = layout_.PlotRect;
  const int w = legend_->width();
  const int h = legend_->height();
  // The last argument is one thirty-second of an inch in pixels, 3 at 96 pixels per inch.
  const TLegendCorner corner = plot_ ? LeastCoveredCorner(*plot_, view_, frame, w, h, layout_.PixelsX / 32)
                                     : TLegendCorner::BottomRight;
  const TPixel at = LegendCornerOrigin(corner, frame, w, h);
  legend_->move(at.X, at.Y);
  // Back under automatic placing: later resizes choose the corner again until the user drags the
  // legend.
  legendMoved_ = false;
  KeepLegendInside();
}

// The limit is the whole canvas, not the plot frame, so the user may put the legend over the axes
// or the title.
void TPlotForm::KeepLegendInside() {
  const TPixel at = KeepBoxInside({legend_->x(), legend_->y()}, legend_->width(), legend_->height(),
                                  {0, 0, canvas_->width(), canvas_->height()});
  legend_->move(at.X, at.Y);
}

// Gathers what DrawPlot() needs. The window passes false for legendInCanvas because there the
// legend is a separate widget lying over the canvas.
TPlotPicture TPlotForm::Picture(const TPlotLayout& layout, int fontPixels, bool legendInCanvas) const {
  TPlotPicture picture;
  picture.Layout = layout;
  picture.View = view_;
  picture.FontPixels = fontPixels;
  // Printing and saving draw the legend into the picture when it is shown.
  picture.LegendInCanvas = legendInCanvas && LegendShown();
  picture.LegendInCorner = !legendMoved_;
  picture.Legend = rows_;
  const QRect legend = legend_->geometry();
  // QRect::right() and bottom() are the last pixels inside, so 1 is added to get the edge past the
  // end: left 10 and width 50 give 59, stored as 60.
  picture.LegendInWindow = {legend.left(), legend.top(), legend.right() + 1, legend.bottom() + 1};
  // Always the window's own frame, even when the layout is that of a printer or bitmap, because
  // the legend rectangle above is in window pixels too.
  picture.WindowPlotRect = layout_.PlotRect;
  return picture;
}

void TPlotForm::PaintCanvas(QPainter& painter) {
  if (!plot_) {
    painter.fillRect(canvas_->rect(), Qt::white);
    return;
  }
  DrawPlot(painter, *plot_, Picture(layout_, WindowFontPixels(), false));
}

void TPlotForm::UpdateReadout(QPoint position) {
  if (!plot_) return;
  const TFloatPoint p = TPlotMapping(view_, layout_.PlotRect, plot_->XOnTop).ScreenToPoint({position.x(), position.y()});
  readout_->setText(Q("X: " + FormatPlotNumber(p.X, 5) + " Y: " + FormatPlotNumber(p.Y, 5)));
}

void TPlotForm::CanvasMousePress(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Zooming starts only inside the plot frame; presses on axes or title are ignored.
  if (!plot_ || !layout_.PlotRect.Contains(pos.x(), pos.y())) return;
  if (event->button() == Qt::LeftButton) {
    banding_ = true;
    bandStart_ = pos;
    rubberBand_->setGeometry(QRect(pos, QSize()));
    rubberBand_->show();
  } else if (event->button() == Qt::RightButton) {
    const TPlotMapping map(view_, layout_.PlotRect, plot_->XOnTop);
    // Zooms out around the value under the cursor, with the full range handed over as reference.
    // The layout does not depend on the view, so a repaint is enough.
    view_ = ZoomOut(view_, full_, map.ScreenToPoint({pos.x(), pos.y()}));
    canvas_->update();
  }
}

void TPlotForm::CanvasMouseMove(QMouseEvent* event) {
  // While a button is held, Qt also sends moves from outside the canvas. Limited to the frame, the
  // band ends at its edge and the readout shows the edge's values.
  const QPoint pos = ClampInto(event->position().toPoint(), layout_.PlotRect);
  // normalized() allows a drag up or to the left, where the start is not the top left corner.
  if (banding_) rubberBand_->setGeometry(QRect(bandStart_, pos).normalized());
  UpdateReadout(pos);
}

void TPlotForm::CanvasMouseRelease(QMouseEvent* event) {
  if (!banding_ || event->button() != Qt::LeftButton) return;
  // The band is ended and hidden before any further test, so it cannot stay on the screen when the
  // release leads to no zoom.
  banding_ = false;
  rubberBand_->hide();
  const QPoint release = event->position().toPoint();
  // A click without a drag, or a drag straight along one axis, spans no area and leaves the view
  // alone.
  if (!plot_ || release.x() == bandStart_.x() || release.y() == bandStart_.y()) return;
  const QPoint end = ClampInto(release, layout_.PlotRect);
  // Both corners are converted with the mapping of the old view, before view_ is replaced.
  const TPlotMapping map(view_, layout_.PlotRect, plot_->XOnTop);
  view_ = ZoomToBand(full_, map.ScreenToPoint({bandStart_.x(), bandStart_.y()}), map.ScreenToPoint({end.x(), end.y()}));
  canvas_->update();
}

// ---- printing and saving ----

void TPlotForm::PlotPrintClick() {
  if (!plot_ || !AskPrinter(*printer_)) return;
  PrintTo(*printer_);
}

// Works on the same printer object as PlotPrintClick(), so the paper and orientation chosen here
// hold for the next print, while PrintTo() takes the margins from pageSetup_.
void TPlotForm::PlotPageClick() { pageSetup_.Execute(printer_.get(), this); }

bool TPlotForm::PrintTo(QPrinter& printer) {
  if (!plot_) return false;
  const bool toFile = !printer.outputFileName().isEmpty();
  const QString target = toFile ? printer.outputFileName() : printer.printerName();
  // Names the target in the message. For a file the cause is looked up by WriteProblem(); a real
  // printer gets a general text.
  const auto fail = [&] {
    const QString reason = toFile ? WriteProblem(target) : tr("the printer did not take the job");
    TNotifier::MessageDlg(tr("The plot could not be printed to %1: %2.").arg(target, reason), TMsgDlgType::Error,
                          QMessageBox::Ok, this);
    return false;
  };
  printer.setDocName(Q(plot_->Caption));
  QPainter painter;
  if (!painter.begin(&printer)) return fail();

  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  TPrintablePage printable;
  printable.PaperWidth = paper.width();
  printable.PaperHeight = paper.height();
  // The part of the paper the printer cannot reach on each side. Taken as differences between the
  // two rectangles, the values do not depend on which of them holds the origin.
  printable.OffsetLeft = page.left() - paper.left();
  printable.OffsetTop = page.top() - paper.top();
  printable.OffsetRight = paper.right() - page.right();
  printable.OffsetBottom = paper.bottom() - page.bottom();
  printable.PixelsX = printer.logicalDpiX();
  printable.PixelsY = printer.logicalDpiY();
  TPageMargins margins;
  // Converted here, because the settings may be in another unit than the thousandths of an inch
  // used for the page.
  margins.Left = pageSetup_.MarginInThousandths(pageSetup_.MarginLeft());
  margins.Top = pageSetup_.MarginInThousandths(pageSetup_.MarginTop());
  margins.Right = pageSetup_.MarginInThousandths(pageSetup_.MarginRight());
  margins.Bottom = pageSetup_.MarginInThousandths(pageSetup_.MarginBottom());

  // The font is chosen for the printer's resolution, not the screen's; window pixels would come
  // out tiny on paper.
  const int fontPixels = PlotFontPixels(printable.PixelsY);
  const TPlotLayout layout =
      ComputeLayout(TPlotTarget::Printer, PrintDrawRect(printable, margins),
                    SettingsFor(printable.PixelsX, printable.PixelsY, fontPixels));
  DrawPlot(painter, *plot_, Picture(layout, fontPixels, true));
  // The job is only completed by end(), so a failure may show up there or in the printer's state
  // after all drawing calls have gone through.
  if (!painter.end() || printer.printerState() == QPrinter::Error) return fail();
  return true;
}

// The image is null when it could not be allocated, which the caller must check. Nothing of the
// window's size goes into it: the layout is computed for the given width, height and resolution.
QImage TPlotForm::RenderImage(int width, int height, int ppi) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull() || !plot_) return image;
  // Qt stores the resolution in dots per metre, and an inch is 0.0254 m: 72 pixels per inch become
  // 2834.6, rounded to 2835.
  const int dotsPerMeter = static_cast<int>(std::lround(ppi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  const int fontPixels = PlotFontPixels(ppi);
  const TPlotLayout layout =
      ComputeLayout(TPlotTarget::Bitmap, {0, 0, width, height}, SettingsFor(ppi, ppi, fontPixels));
  QPainter painter(&image);
  DrawPlot(painter, *plot_, Picture(layout, fontPixels, true));
  return image;
}

bool TPlotForm::SaveBitmap(const QString& path, const TBitmapSize& size, int ppi, TBitmapColors colors) {
  const QImage image = RenderImage(size.Width, size.Height, ppi);
  if (image.isNull()) {
    TNotifier::MessageDlg(tr("There is not enough memory to complete this task."), TMsgDlgType::Information,
                          QMessageBox::Ok, this);
    return false;
  }
  // Encoded in memory, then written beside the target and put in its place
  // only when every byte reached the disk: a failed save (a full disk) leaves
  // an older file as it was.
  const QByteArray format = QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0
                                ? QByteArrayLiteral("png")
                                : QByteArrayLiteral("bmp");
  QByteArray bytes;
  QString reason;
  // Success is judged by the reason alone, so each step that fails has to leave a text in it.
  // Commit() is reached only after opening and writing have both succeeded.
  if (EncodeBitmap(image, format, colors, bytes, reason)) {
    TSafeFileWriter file(path);
    if (!(file.Open() && file.Write(bytes) && file.Commit())) reason = file.Reason();
  }
  if (reason.isEmpty()) return true;
  TNotifier::MessageDlg(tr("The bitmap could not be saved to %1: %2.").arg(path, reason), TMsgDlgType::Error,
                        QMessageBox::Ok, this);
  return false;
}

// Asks for the name first and the attributes second; cancelling either ends here with nothing
// written.
void TPlotForm::PlotSaveClick() {
  if (!plot_) return;
  const QString path = AskSaveFileName();
  if (path.isEmpty()) return;
  TdlgFormat dialog(this);
  if (dialog.exec() != QDialog::Accepted || !plot_) return;
  SaveBitmap(path, dialog.Size(), dialog.PixelsPerInch(), dialog.Colors());
}

// ---- showing ----

TPlotForm* ShowPlot(TGraphPlot& plot, QMdiArea* area) {
  // Each plot has one window at most. An open one is restored if minimized, brought to the front
  // and returned, and no second form is made.
  if (auto* form = dynamic_cast<TPlotForm*>(plot.PlotForm)) {
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : form;
    if (frame->isMinimized())
      frame->showNormal();
    else
      frame->show();
    if (sub && area) area->setActiveSubWindow(sub);
    frame->activateWindow();
    return form;
  }
  // Only a test, made before any window exists; the form computes its range again itself. Callers
  // must expect a null result when it fails.
  TPlotRange range;
  if (!ComputeRange(plot, range)) {
    TNotifier::MessageDlg(QObject::tr("The plot holds values too large to draw."), TMsgDlgType::Warning,
                          QMessageBox::Ok);
    return nullptr;
  }
  auto* form = new TPlotForm(plot);
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(form);
    // Closing the frame deletes it together with the form inside, whose destructor clears the
    // plot's link, so the next call opens a new window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The size the window takes when the user restores it.
    sub->resize(form->size());
    sub->showMaximized();
  } else {
    form->showMaximized();
  }
  return form;
}

}  // namespace korba
