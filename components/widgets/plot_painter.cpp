#include "plot_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>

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
    p_.setFont(PlotFont(h_, true));
    p_.setPen(Qt::black);
    const QFontMetrics fm = p_.fontMetrics();
    const bool title = !plot_.Title.empty();
    const int titleBand = h_ / 8 + h_;

    const QString x = Q(AxisTitle(plot_.XCaption, plot_.XUnits, plot_.Units()));
    const int xLeft = (std::abs(d.Left + d.Right) - fm.horizontalAdvance(x)) / 2;
    if (plot_.XOnTop)
      TextOut(p_, xLeft, d.Top + (title && plot_.TitleOnTop ? titleBand : 0), x);
    else
      TextOut(p_, xLeft, d.Bottom - fm.height() - (title && !plot_.TitleOnTop ? titleBand : 0), x);

    if (title) {
      const QString t = Q(plot_.Title);
      TextOut(p_, (std::abs(d.Left + d.Right) - fm.horizontalAdvance(t)) / 2,
              plot_.TitleOnTop ? d.Top : d.Bottom - fm.height(), t);
    }

    const QString y = Q(AxisTitle(plot_.YCaption, plot_.YUnits, plot_.Units()));
    TextOutUpwards(p_, d.Left, (d.Bottom + d.Top + fm.horizontalAdvance(y)) / 2, y);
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

  void DrawSoilLayers() {
    if (plot_.LayerCount() == 0 || plot_.GetLayer(0).PointCount() < 1) return;
    const TPixelRect& s = l_.SoilRect;
    p_.save();
    p_.setClipRect(ToQRect(s));
    const int limit = l_.PlotRect.Bottom;
    const auto clampRow = [&](int row) { return plot_.XOnTop ? std::min(row, limit) : std::max(row, l_.PlotRect.Top); };
    int top = map_.YToScreen(plot_.LayerTop);
    for (int i = 0; i < plot_.LayerCount(); ++i) {
      const TLine& layer = plot_.GetLayer(i);
      for (int j = 0; j < layer.PointCount(); ++j) {
        const TFloatPoint& pt = layer.Points[static_cast<std::size_t>(j)];
        if (!std::isfinite(pt.Y)) continue;
        const bool lastBar = i == plot_.LayerCount() - 1 && j == layer.PointCount() - 1;
        const int bottom = clampRow(map_.YToScreen(pt.Y) + (lastBar ? 0 : 1));
        const QRect bar = QRect(QPoint(s.Left, top), QPoint(s.Right - 1, bottom)).normalized();
        p_.fillRect(bar, Qt::white);
        const int code = std::isfinite(pt.X) && std::fabs(pt.X) < 1000 ? static_cast<int>(pt.X) : 0;
        FillSoilPattern(p_, bar, code, l_.PixelsX);
        p_.setPen(QPen(Qt::black, thin_));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(bar.adjusted(0, 0, -1, -1));

        // The label goes in the middle of the part of the bar that shows: in
        // a zoomed view a bar may reach beyond the column, and a bar wholly
        // beyond it (squeezed to the column's edge) has nothing to label.
        const QString label = Q(layer.GetLegendText());
        const QRect shown = bar.intersected(ToQRect(s));
        if (!label.isEmpty() && shown.height() > 1) DrawSoilLabel(label, shown);
        top = bottom;
      }
    }
    p_.restore();
  }

  // A layer's label centred in the part of its bar that shows, on white;
  // written up along the column where that reads larger than across it.
  void DrawSoilLabel(const QString& label, const QRect& shown) {
    const TPixelRect& s = l_.SoilRect;
    const TSoilLabelLayout fit =
        LayOutSoilLabel(p_.device(), label, s.Width() - 2 * thin_, shown.height() - 2 * thin_, pic_.FontPixels);
    p_.setFont(PlotFont(fit.FontPixels, false));
    const int lw = CeilPixels(QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(label));
    const int lh = p_.fontMetrics().height();
    const int midY = shown.top() + shown.height() / 2;
    if (fit.Upwards) {
      const QRect cell((s.Left + s.Right - lh) / 2, midY - lw / 2, lh, lw);
      p_.fillRect(cell, Qt::white);
      TextOutUpwards(p_, cell.left(), cell.bottom() + 1, label);
    } else {
      const QRect cell((s.Left + s.Right - lw) / 2, midY - lh / 2, lw, lh);
      p_.fillRect(cell, Qt::white);
      TextOut(p_, cell.left(), cell.top(), label);
    }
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

TSoilLabelLayout LayOutSoilLabel(QPaintDevice* device, const QString& label, int across, int along,
                                 int fontPixels) {
  // The largest font up to the plot's at which the label's length fits
  // `length` and its line `height`. Across the column only the width
  // counts: in a thin bar the label may reach over the bar's outline, as
  // on screen, and stays read.
  const auto largest = [&](int length, int height) {
    int pixels = std::max(1, fontPixels);
    for (; pixels > 1; --pixels) {
      const QFont font = PlotFont(pixels, false);
      if (CeilPixels(QFontMetricsF(font, device).horizontalAdvance(label)) <= length &&
          QFontMetrics(font, device).height() <= height)
        break;
    }
    return pixels;
  };
  const int flat = largest(across, std::numeric_limits<int>::max());
  if (flat >= fontPixels) return {flat, false};
  const int upwards = largest(along, across);
  return upwards > flat ? TSoilLabelLayout{upwards, true} : TSoilLabelLayout{flat, false};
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
