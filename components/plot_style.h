// The looks of a plot that do not depend on a drawing device: the colour of
// each curve, the shape of its markers and the width of its pen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plot_axes.h"

namespace korba {

struct TRgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  bool operator==(const TRgb&) const = default;
};

// Curve k among the active curves takes colour k mod 17: black, blue, red,
// green, purple, maroon, navy, fuchsia, olive, teal, gray, lime, gray,
// silver, silver, yellow, aqua.
inline constexpr int kCurveColorCount = 17;
extern const std::array<TRgb, kCurveColorCount> CurveColors;
TRgb CurveColor(int k);

// The corners of marker shape n (a curve's index), relative to the marked
// point, for a marker of radius rx by ry pixels; the first corner is
// repeated at the end, closing the outline. Shapes repeat every ten: 0 a
// triangle pointing down, 1 an upright square, 2 a triangle pointing up,
// 3 a diamond, then regular polygons of 5 to 10 corners with one at the top.
std::vector<TPixel> MarkerOutline(int n, int rx, int ry);

// The width of curve pens in device pixels: one pixel per 300 pixels per
// inch and one more, times the plot's line-width factor.
int CurvePenWidth(int pixelsPerInch, int widthLine);

}  // namespace korba
