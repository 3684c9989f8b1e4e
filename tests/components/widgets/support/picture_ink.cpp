/*
 * Scans an area pixel by pixel and unites the one-pixel rectangles of those that count as ink.
 */
#include "picture_ink.h"

#include <QColor>

namespace korba::test {

QRect InkBounds(const QImage& image, const QRect& area) {
  QRect ink;
  // Clipping to the image keeps pixelColor in range; an area wholly outside yields an empty box.
  const QRect shown = area & image.rect();
  for (int y = shown.top(); y <= shown.bottom(); ++y)
    for (int x = shown.left(); x <= shown.right(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
  return ink;
}

QRect AddedInkBounds(const QImage& after, const QImage& before, const QRect& area) {
  QRect ink;
  // Only pixels that both images have can be compared.
  const QRect shown = area & after.rect() & before.rect();
  for (int y = shown.top(); y <= shown.bottom(); ++y)
    for (int x = shown.left(); x <= shown.right(); ++x) {
      const QColor c = after.pixelColor(x, y);
      if (c != before.pixelColor(x, y) && c != QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
    }
  return ink;
}

}  // namespace korba::test
