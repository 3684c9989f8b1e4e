// Where a picture holds ink: the pixels that are not white, or that a
// change of the drawing made different.
#pragma once

#include <QImage>
#include <QRect>

namespace korba::test {

// The bounding box of the pixels of `area` that are not white; empty when
// there are none.
QRect InkBounds(const QImage& image, const QRect& area);

// The bounding box of the pixels of `area` that `after` shows differently
// from `before` and not in white: what a drawing added on top of a picture.
QRect AddedInkBounds(const QImage& after, const QImage& before, const QRect& area);

}  // namespace korba::test
