#include "plot_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>

#include "label_stack.h"
#include "soil_patterns.h"

namespace korba {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QRect ToQRect(const TPixelRect& r) { return QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1); }

int CeilPixels(qreal length) { return static_cast<int>(std::ceil(length)); }

// Text with its cell's top-left corner at (x, y).
void TextOut(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

// Text turned a quarter to the left, reading upwards from (x, y); its cell
// lies right of x and above y.
void TextOutUpwards(QPainter& painter, int x, int y, const QString& text) {
  painter.save();
  painter.translate(x, y);
  painter.rotate(-90);
  painter.drawText(0, painter.fontMetrics().ascent(), text);
  painter.restore();
}

// The largest font from `wanted` down to the smallest readable font on a
// target of `pixelsPerInch` at which a text is no longer than `room`, as
// the device measures it; the smallest when none is.
int FittedTextFont(QPaintDevice* device, const QString& text, bool bold, int room, int wanted, int pixelsPerInch) {
  const int smallest = std::min(wanted, SmallestReadableFont(pixelsPerInch));
  return LargestFittingFont(wanted, smallest, [&](int pixels) {
           return CeilPixels(QFontMetricsF(PlotFont(pixels, bold), device).horizontalAdvance(text)) <= room;
         }).value_or(smallest);
}

QString XTitle(const TGraphPlot& plot) { return Q(AxisTitle(plot.XCaption, plot.XUnits, plot.Units())); }
QString YTitle(const TGraphPlot& plot) { return Q(AxisTitle(plot.YCaption, plot.YUnits, plot.Units())); }

// One bar of the soil column: the pixels it covers, its fill pattern and
// the layer it belongs to.
struct TSoilBar {
  QRect Rect;
  int Code = 0;
  int Layer = 0;
};

// The bars of the soil column, top to bottom of the layers: each from the
// bottom of the one before (the first from LayerTop) to its own bottom
// depth, one row lower so that neighbours share their line (the last
// exactly), never beyond the frame's far edge.
std::vector<TSoilBar> SoilBars(const TGraphPlot& plot, const TPlotPicture& picture) {
  std::vector<TSoilBar> bars;
  if (plot.LayerCount() == 0 || plot.GetLayer(0).PointCount() < 1) return bars;
  const TPlotLayout& l = picture.Layout;
  const TPixelRect& s = l.SoilRect;
  const TPlotMapping map(picture.View, l.PlotRect, plot.XOnTop);
  const auto clampRow = [&](int row) {
    return plot.XOnTop ? std::min(row, l.PlotRect.Bottom) : std::max(row, l.PlotRect.Top);
  };
  int top = map.YToScreen(plot.LayerTop);
  for (int i = 0; i < plot.LayerCount(); ++i) {
    const TLine& layer = plot.GetLayer(i);
    for (int j = 0; j < layer.PointCount(); ++j) {
      const TFloatPoint& pt = layer.Points[static_cast<std::size_t>(j)];
      if (!std::isfinite(pt.Y)) continue;
      const bool lastBar = i == plot.LayerCount() - 1 && j == layer.PointCount() - 1;
      const int bottom = clampRow(map.YToScreen(pt.Y) + (lastBar ? 0 : 1));
      const int code = std::isfinite(pt.X) && std::fabs(pt.X) < 1000 ? static_cast<int>(pt.X) : 0;
      bars.push_back({QRect(QPoint(s.Left, top), QPoint(s.Right - 1, bottom)).normalized(), code, i});
      top = bottom;
    }
  }
  return bars;
}

class TPlotDrawer {
 public:
  TPlotDrawer(QPainter& painter, const TGraphPlot& plot, const TPlotPicture& picture)
      : p_(painter),
        plot_(plot),
        pic_(picture),
        l_(picture.Layout),
        map_(picture.View, picture.Layout.PlotRect, plot.XOnTop),
        h_(std::max(1, picture.Layout.H)),
        thin_(std::max(1, picture.Layout.PixelsX / 300)) {}

  void Draw() {
    const TPixelRect& d = l_.DrawRect;
    p_.fillRect(QRect(d.Left, d.Top, d.Width(), d.Height()), Qt::white);
    if (d.Width() < l_.PixelsX || d.Height() < l_.PixelsY) return;
    DrawTitles();
    TTicks ticks;
    if (ComputeTicks(pic_.View, l_.PlotRect, l_.H, ticks)) DrawAxes(ticks);
    DrawCurves();
    if (pic_.LegendInCanvas) DrawLegendBox();
    if (plot_.ShowLayers) DrawSoilLayers();
    p_.setPen(QPen(Qt::black, thin_));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRect(l_.PlotRect.Left, l_.PlotRect.Top, l_.PlotRect.Width(), l_.PlotRect.Height()));
  }

 private:
  void DrawTitles() {
    const TPixelRect& d = l_.DrawRect;
    const TTitleFonts fonts = LayOutTitleFonts(p_.device(), plot_, l_);
    p_.setPen(Qt::black);
    const bool title = !plot_.Title.empty();
    const int titleBand = h_ / 8 + h_;

    p_.setFont(PlotFont(fonts.X, true));
    const QString x = XTitle(plot_);
    const int xLeft = (std::abs(d.Left + d.Right) - p_.fontMetrics().horizontalAdvance(x)) / 2;
    if (plot_.XOnTop)
      TextOut(p_, xLeft, d.Top + (title && plot_.TitleOnTop ? titleBand : 0), x);
    else
      TextOut(p_, xLeft, d.Bottom - p_.fontMetrics().height() - (title && !plot_.TitleOnTop ? titleBand : 0), x);

    if (title) {
      p_.setFont(PlotFont(fonts.Title, true));
      const QString t = Q(plot_.Title);
      TextOut(p_, (std::abs(d.Left + d.Right) - p_.fontMetrics().horizontalAdvance(t)) / 2,
              plot_.TitleOnTop ? d.Top : d.Bottom - p_.fontMetrics().height(), t);
    }

    p_.setFont(PlotFont(fonts.Y, true));
    const QString y = YTitle(plot_);
    TextOutUpwards(p_, d.Left, (d.Bottom + d.Top + p_.fontMetrics().horizontalAdvance(y)) / 2, y);
  }

  void DrawAxes(const TTicks& ticks) {
    const TPixelRect& r = l_.PlotRect;
    p_.setFont(PlotFont(h_, false));
    const QFontMetrics fm = p_.fontMetrics();
    const QPen solid(Qt::black, thin_);
    const QPen dotted(Qt::black, thin_, Qt::DotLine);
    int first = 0;
    int last = 0;

    if (ticks.LastX > ticks.FirstX) {
      VisibleTickIndices(ticks.Step.X, ticks.FirstX, ticks.LastX, pic_.View.XMin, pic_.View.XMax, first, last);
      const int markEnd = plot_.XOnTop ? r.Top + l_.PixelsY / 16 : r.Bottom - l_.PixelsY / 16;
      const int axisY = plot_.XOnTop ? r.Top : r.Bottom;
      for (int k = first; k <= last; ++k) {
        const long double v = k * ticks.Step.X;
        const int px = map_.XToScreen(v);
        if (px < r.Left || px > r.Right) continue;
        if (k % 5 == 0) {
          p_.setPen(dotted);
          p_.drawLine(px, axisY, px, plot_.XOnTop ? r.Bottom : r.Top);
          p_.setPen(solid);
          const QString label = Q(FormatPlotNumber(v, 4));
          const int ly = plot_.XOnTop ? r.Top - fm.height() - l_.PixelsY / 32 : r.Bottom + l_.PixelsY / 16;
          TextOut(p_, px - fm.horizontalAdvance(label) / 2, ly, label);
        }
        p_.setPen(solid);
        p_.drawLine(px, axisY, px, markEnd);
      }
    }

    if (ticks.LastY > ticks.FirstY) {
      VisibleTickIndices(ticks.Step.Y, ticks.FirstY, ticks.LastY, pic_.View.YMin, pic_.View.YMax, first, last);
      for (int k = first; k <= last; ++k) {
        const long double v = k * ticks.Step.Y;
        const int py = map_.YToScreen(v);
        if (py < r.Top || py > r.Bottom) continue;
        if (k % 5 == 0) {
          p_.setPen(dotted);
          p_.drawLine(r.Left, py, r.Right, py);
          p_.setPen(solid);
          const QString label = Q(FormatPlotNumber(v, 4));
          TextOutUpwards(p_, r.Left - fm.height() - l_.PixelsX / 32, py + fm.horizontalAdvance(label) / 2, label);
        }
        p_.setPen(solid);
        p_.drawLine(r.Left, py, r.Left + l_.PixelsX / 16, py);
      }
    }
  }

  // A closed outline of shape n around (x, y) in the current pen.
  void DrawMarker(const std::vector<TPixel>& outline, int x, int y) {
    marker_.resize(static_cast<int>(outline.size()));
    for (std::size_t v = 0; v < outline.size(); ++v)
      marker_[static_cast<int>(v)] = QPoint(x + outline[v].X, y + outline[v].Y);
    p_.drawPolyline(marker_);
  }

  std::vector<TPixel> Outline(int shape) const { return MarkerOutline(shape, l_.PixelsX / 32, l_.PixelsY / 32); }

  void DrawCurves() {
    if (plot_.LineCount() == 0 || plot_.GetLine(0).PointCount() <= 1) return;
    p_.save();
    p_.setClipRect(ToQRect(l_.PlotRect));
    const int width = CurvePenWidth(l_.PixelsX, plot_.WidthLine);
    const int every = plot_.Markers;
    QPolygon run;
    int k = 0;
    for (int i = 0; i < plot_.LineCount(); ++i) {
      const TLine& line = plot_.GetLine(i);
      if (!line.Active) continue;
      const int slot = k++;
      if (!line.Visible) continue;
      const QColor colour = ToQColor(CurveColor(slot));
      p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p_.setBrush(colour);
      const std::vector<TPixel> outline = Outline(i);
      run.clear();
      for (int j = 0; j < line.PointCount(); ++j) {
        const TFloatPoint& pt = line.Points[static_cast<std::size_t>(j)];
        if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) {  // a gap in the curve
          FlushRun(run);
          continue;
        }
        const TPixel px = map_.PointToScreen(pt);
        run.append(QPoint(px.X, px.Y));
        if (every > 0 && j % every == 0) DrawMarker(outline, px.X, px.Y);
      }
      FlushRun(run);
    }
    p_.restore();
  }

  void FlushRun(QPolygon& run) {
    if (run.size() > 1) p_.drawPolyline(run);
    run.clear();
  }

  void DrawLegendBox() {
    const TLegendBoxLayout box = LayOutLegendBox(p_.device(), plot_, pic_);
    if (box.Shown.empty()) return;
    p_.setFont(PlotFont(box.FontPixels, false));
    p_.setPen(QPen(Qt::black, thin_));
    p_.setBrush(Qt::white);
    p_.drawRect(box.Box.left(), box.Box.top(), box.Box.width() - 1, box.Box.height() - 1);

    const int h = box.TextHeight;
    const int gapX = l_.PixelsX / 16;
    const int gapY = l_.PixelsY / 32;
    const int x = box.Box.left() + gapX;
    int y = box.Box.top() + gapY;
    const int width = CurvePenWidth(l_.PixelsX, 1);
    for (int r : box.Shown) {
      const TLegendRow& row = pic_.Legend[static_cast<std::size_t>(r)];
      const QColor colour = ToQColor(CurveColor(r));
      // The marker of the row's own curve, as the curve draws it.
      p_.setPen(QPen(colour, width));
      DrawMarker(Outline(row.Curve), x, y + h / 2);
      TextOut(p_, x + gapX, y, Q(row.Text));
      y += gapY + h;
    }
    p_.setPen(Qt::black);
  }

  // The bars with their patterns and outlines, then the labels over them:
  // a label reaching beyond a thin layer's bar stays on top of its
  // neighbours.
  void DrawSoilLayers() {
    const std::vector<TSoilBar> bars = SoilBars(plot_, pic_);
    if (bars.empty()) return;
    p_.save();
    p_.setClipRect(ToQRect(l_.SoilRect));
    for (const TSoilBar& bar : bars) {
      p_.fillRect(bar.Rect, Qt::white);
      FillSoilPattern(p_, bar.Rect, bar.Code, l_.PixelsX);
      p_.setPen(QPen(Qt::black, thin_));
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(bar.Rect.adjusted(0, 0, -1, -1));
    }
    for (const TSoilLabelPlace& label : LayOutSoilLabels(p_.device(), plot_, pic_)) {
      p_.setFont(PlotFont(label.FontPixels, false));
      p_.fillRect(label.Cell, Qt::white);
      if (label.Upwards)
        TextOutUpwards(p_, label.Cell.left(), label.Cell.bottom() + 1, label.Text);
      else
        TextOut(p_, label.Cell.left(), label.Cell.top(), label.Text);
    }
    p_.restore();
  }

  QPainter& p_;
  const TGraphPlot& plot_;
  const TPlotPicture& pic_;
  const TPlotLayout& l_;
  TPlotMapping map_;
  int h_;
  int thin_;  // frame, ticks and grid: a pixel on screen, as fine on paper
  QPolygon marker_;
};

}  // namespace

TLegendBoxLayout LayOutLegendBox(QPaintDevice* device, const TGraphPlot& plot, const TPlotPicture& picture) {
  TLegendBoxLayout box;
  for (int r = 0; r < static_cast<int>(picture.Legend.size()); ++r) {
    const int curve = picture.Legend[static_cast<std::size_t>(r)].Curve;
    if (curve >= 0 && curve < plot.LineCount() && plot.GetLine(curve).Visible) box.Shown.push_back(r);
  }
  if (box.Shown.empty()) return box;
  const TPlotLayout& l = picture.Layout;
  const int rows = static_cast<int>(box.Shown.size());
  // The box as drawn from its origin covers one pixel more than its size
  // each way. Its texts are measured on the device drawn on, to the fraction
  // of a pixel and rounded up: a printer lays text out with its own
  // metrics, and the box must hold the text as the printer draws it.
  const auto sizeAt = [&](int pixels) {
    const QFont font = PlotFont(pixels, false);
    const QFontMetricsF fm(font, device);
    int w = 0;
    for (int r : box.Shown)
      w = std::max(w, CeilPixels(fm.horizontalAdvance(Q(picture.Legend[static_cast<std::size_t>(r)].Text))));
    const int h = QFontMetrics(font, device).height();
    return TBoxSize{w + 3 * l.PixelsX / 16 + 1, (l.PixelsY / 32 + h) * rows + l.PixelsY / 32 + 1};
  };
  box.FontPixels = FittedLegendFont(std::max(1, l.H), l.PixelsY, l.PlotRect, sizeAt);
  box.TextHeight = QFontMetrics(PlotFont(box.FontPixels, false), device).height();
  const TBoxSize size = sizeAt(box.FontPixels);

  // A legend the user has not moved takes the corner that hides the least;
  // one the user has placed keeps its place. A box that even at the
  // smallest font is larger than the frame (many rows in a small bitmap)
  // stays inside the picture, so that its first rows are not lost.
  TPixel at;
  if (picture.LegendInCorner) {
    const TLegendCorner corner =
        LeastCoveredCorner(plot, picture.View, l.PlotRect, size.Width, size.Height, l.PixelsX / 32);
    at = KeepBoxInside(LegendCornerOrigin(corner, l.PlotRect, size.Width, size.Height), size.Width, size.Height,
                       l.DrawRect);
  } else {
    at = LegendBoxOrigin(l, size.Width - 1, size.Height - 1, picture.LegendInWindow, picture.WindowPlotRect);
  }
  box.Box = QRect(at.X, at.Y, size.Width, size.Height);
  return box;
}

TTitleFonts LayOutTitleFonts(QPaintDevice* device, const TGraphPlot& plot, const TPlotLayout& layout) {
  const TPixelRect& d = layout.DrawRect;
  const int h = std::max(1, layout.H);
  TTitleFonts fonts;
  const QString y = YTitle(plot);
  fonts.Y = FittedTextFont(device, y, true, d.Height(), h, layout.PixelsY);
  const int yBand = y.isEmpty() ? 0 : QFontMetrics(PlotFont(fonts.Y, true), device).height();
  const int across = d.Width() - 2 * yBand;
  fonts.X = FittedTextFont(device, XTitle(plot), true, across, h, layout.PixelsX);
  fonts.Title = FittedTextFont(device, Q(plot.Title), true, across, h, layout.PixelsX);
  return fonts;
}

TSoilLabelLayout LayOutSoilLabel(QPaintDevice* device, const QString& label, int across, int along, int fontPixels,
                                 int smallest) {
  const int wanted = std::max(1, fontPixels);
  smallest = std::clamp(smallest, 1, wanted);
  const auto length = [&](int pixels) {
    return CeilPixels(QFontMetricsF(PlotFont(pixels, false), device).horizontalAdvance(label));
  };
  const auto line = [&](int pixels) { return QFontMetrics(PlotFont(pixels, false), device).height(); };
  // Across the column only the width counts: in a thin bar the label may
  // reach over the bar's outline, as on screen, and stays read.
  const std::optional<int> flat = LargestFittingFont(wanted, smallest, [&](int px) { return length(px) <= across; });
  if (flat == wanted) return {wanted, false};
  const std::optional<int> upwards =
      LargestFittingFont(wanted, smallest, [&](int px) { return length(px) <= along && line(px) <= across; });
  if (upwards && (!flat || *upwards > *flat)) return {*upwards, true};
  if (flat) return {*flat, false};
  // Too thin a layer: the label runs along the column beyond its bar, in
  // the font the labels of thicker layers take where the column is wide
  // enough for that.
  const std::optional<int> beyond = LargestFittingFont(wanted, smallest, [&](int px) { return line(px) <= across; });
  if (beyond) return {*beyond, true};
  return {0, false};
}

std::vector<TSoilLabelPlace> LayOutSoilLabels(QPaintDevice* device, const TGraphPlot& plot,
                                              const TPlotPicture& picture) {
  const TPlotLayout& l = picture.Layout;
  const TPixelRect& s = l.SoilRect;
  const QRect column = ToQRect(s);
  const int thin = std::max(1, l.PixelsX / 300);
  struct TWanted {
    TSoilLabelPlace Place;
    QRect Shown;  // the part of the layer's bar that shows
    int Gap = 0;  // rows kept clear before and after the label
  };
  std::vector<TWanted> wanted;
  for (const TSoilBar& bar : SoilBars(plot, picture)) {
    // The label goes in the middle of the part of the bar that shows: in a
    // zoomed view a bar may reach beyond the column, and a bar wholly
    // beyond it (squeezed to the column's edge) has nothing to label.
    const QString text = Q(plot.GetLayer(bar.Layer).GetLegendText());
    const QRect shown = bar.Rect.intersected(column);
    if (text.isEmpty() || shown.height() <= 1) continue;
    const TSoilLabelLayout fit = LayOutSoilLabel(device, text, s.Width() - 2 * thin, shown.height() - 2 * thin,
                                                 picture.FontPixels, SmallestReadableFont(l.PixelsY));
    if (fit.FontPixels == 0) continue;
    const QFont font = PlotFont(fit.FontPixels, false);
    const int lw = CeilPixels(QFontMetricsF(font, device).horizontalAdvance(text));
    const int lh = QFontMetrics(font, device).height();
    const int midY = shown.top() + shown.height() / 2;
    const QRect cell = fit.Upwards ? QRect((s.Left + s.Right - lh) / 2, midY - lw / 2, lh, lw)
                                   : QRect((s.Left + s.Right - lw) / 2, midY - lh / 2, lw, lh);
    // Labels across the column stand one below the other as lines of text
    // do; labels along it, end to end, would read as one text: a quarter
    // of a line at each end keeps them apart as words.
    wanted.push_back({{bar.Layer, text, fit.FontPixels, fit.Upwards, cell}, shown, fit.Upwards ? lh / 4 : 0});
  }

  // Down the column, top to bottom whichever way depth runs. A label moved
  // by the one above so far that it no longer covers the middle of its own
  // layer would seem to name the layer it now stands beside: it is left
  // out, as is one that would run out of the column.
  std::stable_sort(wanted.begin(), wanted.end(),
                   [](const TWanted& a, const TWanted& b) { return a.Place.Cell.top() < b.Place.Cell.top(); });
  std::vector<TSoilLabelPlace> placed;
  TLabelStack stack;
  for (TWanted& w : wanted) {
    QRect& cell = w.Place.Cell;
    const int top = stack.TopFor(std::max(cell.top(), column.top() + w.Gap) - w.Gap) + w.Gap;
    cell.moveTop(top);
    const int middle = w.Shown.top() + w.Shown.height() / 2;
    if (cell.bottom() > column.bottom() || cell.top() > middle) continue;
    stack.Take(top - w.Gap, cell.height() + 2 * w.Gap);
    placed.push_back(std::move(w.Place));
  }
  return placed;
}

QFont PlotFont(int pixelHeight, bool bold) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(std::max(1, pixelHeight));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QColor ToQColor(TRgb rgb) { return QColor(rgb.R, rgb.G, rgb.B); }

void DrawPlot(QPainter& painter, const TGraphPlot& plot, const TPlotPicture& picture) {
  TPlotDrawer(painter, plot, picture).Draw();
}

}  // namespace korba
