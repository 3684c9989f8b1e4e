// The fills of the soil-layer bars, drawn in code at the target's
// resolution so that screen, bitmap and printout show the same pattern.
#pragma once

class QPainter;
class QRect;

namespace korba {

// Soil pattern codes of a layer bar (the X of its point): 1 diagonal lines
// rising to the right (clay), 2 forward-diagonal hatch, 3 cross hatch,
// 4 diagonal cross hatch, 5 horizontal hatch, 6 vertical hatch, 7 a
// staggered grid of dots (sand), 8 short dashes in staggered rows, 9 brick,
// 10 horizontal lines with staggered diagonal strokes, 11 dots with
// scattered larger blobs, 12 scattered blobs. Any other code: no fill.
inline constexpr int kClayPattern = 1;
inline constexpr int kSandPattern = 7;

// Fills `rect` with the pattern in black, aligned to the device's origin so
// that neighbouring bars meet seamlessly. Nothing for an unknown code.
void FillSoilPattern(QPainter& painter, const QRect& rect, int code, int pixelsPerInch);

}  // namespace korba
