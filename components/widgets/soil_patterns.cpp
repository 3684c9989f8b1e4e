#include "soil_patterns.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

namespace korba {
namespace {

// One repeat of a pattern: lines, dots (filled squares) and blobs (filled
// ellipses), in pixels from the tile's top-left corner.
struct TPatternTile {
  int Width = 0;
  int Height = 0;
  std::vector<QLine> Lines;
  std::vector<QRect> Dots;
  std::vector<QRect> Blobs;
};

// s is the pattern's spacing: a twelfth of an inch on any device.
TPatternTile TileOf(int code, int s) {
  TPatternTile t;
  t.Width = t.Height = s;
  const int dot = std::max(1, s / 4);
  const auto dotAt = [&](int x, int y) { t.Dots.push_back(QRect(x - dot / 2, y - dot / 2, dot, dot)); };
  const auto blobAt = [&](int x, int y, int d) { t.Blobs.push_back(QRect(x - d / 2, y - d / 2, d, d * 3 / 4)); };
  switch (code) {
    case 1:  // rising to the right
      t.Lines = {QLine(0, s, s, 0)};
      break;
    case 2:  // falling to the right
      t.Lines = {QLine(0, 0, s, s)};
      break;
    case 3:
      t.Lines = {QLine(0, 0, s, 0), QLine(0, 0, 0, s)};
      break;
    case 4:
      t.Lines = {QLine(0, 0, s, s), QLine(0, s, s, 0)};
      break;
    case 5:
      t.Lines = {QLine(0, 0, s, 0)};
      break;
    case 6:
      t.Lines = {QLine(0, 0, 0, s)};
      break;
    case 7:  // rows of dots, every other row shifted by half a step
      t.Height = 2 * s;
      dotAt(s / 2, s / 2);
      dotAt(0, s + s / 2);
      break;
    case 8:
      t.Height = 2 * s;
      t.Lines = {QLine(0, s / 2, s / 2, s / 2), QLine(s / 2, s + s / 2, s, s + s / 2)};
      break;
    case 9:  // courses of bricks two steps long, joints staggered
      t.Width = 2 * s;
      t.Height = 2 * s;
      t.Lines = {QLine(0, 0, 2 * s, 0), QLine(0, s, 2 * s, s), QLine(0, 0, 0, s), QLine(s, s, s, 2 * s)};
      break;
    case 10:
      t.Width = 2 * s;
      t.Height = 2 * s;
      t.Lines = {QLine(0, 0, 2 * s, 0), QLine(0, s, 2 * s, s), QLine(s / 2, s, s, 0),
                 QLine(s + s / 2, 2 * s, 2 * s, s)};
      break;
    case 11:  // fine dots with a few larger grains
      t.Width = 4 * s;
      t.Height = 4 * s;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) dotAt(x * s + (y % 2) * s / 2, y * s + s / 2);
      blobAt(s + s / 4, s + s / 3, s);
      blobAt(3 * s + s / 3, 3 * s, s);
      break;
    case 12:
      t.Width = 4 * s;
      t.Height = 4 * s;
      blobAt(s / 2 + s / 4, s / 2, s);
      blobAt(2 * s + s / 2, s + s / 2, s + s / 3);
      blobAt(s + s / 3, 3 * s, s + s / 4);
      blobAt(3 * s + s / 2, 3 * s + s / 2, s);
      break;
    default:
      t.Width = t.Height = 0;
  }
  return t;
}

// The first tile corner at or before v on a grid of the given pitch.
int GridStart(int v, int pitch) {
  const int q = v / pitch;
  return (v < 0 && q * pitch != v ? q - 1 : q) * pitch;
}

}  // namespace

void FillSoilPattern(QPainter& painter, const QRect& rect, int code, int pixelsPerInch) {
  const int s = std::max(4, pixelsPerInch / 12);
  const TPatternTile tile = TileOf(code, s);
  if (tile.Width == 0 || rect.isEmpty()) return;

  std::vector<QLine> lines;
  std::vector<QRect> dots;
  std::vector<QRect> blobs;
  for (int ty = GridStart(rect.top(), tile.Height) - tile.Height; ty <= rect.bottom(); ty += tile.Height) {
    for (int tx = GridStart(rect.left(), tile.Width) - tile.Width; tx <= rect.right(); tx += tile.Width) {
      const QPoint at(tx, ty);
      for (const QLine& l : tile.Lines) lines.push_back(l.translated(at));
      for (const QRect& d : tile.Dots) dots.push_back(d.translated(at));
      for (const QRect& b : tile.Blobs) blobs.push_back(b.translated(at));
    }
  }

  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setPen(QPen(Qt::black, std::max(1, pixelsPerInch / 96)));
  painter.setBrush(Qt::black);
  if (!lines.empty()) painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  painter.setPen(Qt::NoPen);
  if (!dots.empty()) painter.drawRects(dots.data(), static_cast<int>(dots.size()));
  for (const QRect& b : blobs) painter.drawEllipse(b);
  painter.restore();
}

}  // namespace korba
