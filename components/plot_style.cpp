/*
 * Turns a curve's index and the device resolution into drawing values: a colour from a fixed
 * table, a closed marker outline in pixels and a pen width. The functions share no changing state
 * and may be called in any order.
 */
#include "plot_style.h"

#include <cmath>
#include <numbers>

namespace korba {

const std::array<TRgb, kCurveColorCount> CurveColors = {{
    {0, 0, 0},        // black
    {0, 0, 255},      // blue
    {255, 0, 0},      // red
    {0, 128, 0},      // green
    {128, 0, 128},    // purple
    {128, 0, 0},      // maroon
    {0, 0, 128},      // navy
    {255, 0, 255},    // fuchsia
    {128, 128, 0},    // olive
    {0, 128, 128},    // teal
    {128, 128, 128},  // gray
    {0, 255, 0},      // lime
    {128, 128, 128},  // gray
    {192, 192, 192},  // silver
    {192, 192, 192},  // silver
    {255, 255, 0},    // yellow
    {0, 255, 255},    // aqua
}};

TRgb CurveColor(int k) {
  const int i = k % kCurveColorCount;
  // The remainder takes the sign of k: -1 stays -1 and is shifted to 16, aqua. Without the shift a
  // negative k would index outside the table.
  return CurveColors[static_cast<std::size_t>(i < 0 ? i + kCurveColorCount : i)];
}

std::vector<TPixel> MarkerOutline(int n, int rx, int ry) {
  // s ends between 1 and 10: n = 9 keeps 10, n = 10 gives 11 and so 1 again, and n = 19 gives 20,
  // whose remainder 0 becomes 10.
  int s = (n < 0 ? 0 : n) + 1;
  if (s > 10) {
    s %= 10;
    if (s == 0) s = 10;
  }
  // Corner v lies at an angle measured clockwise from straight up.
  double start = 0;
  double step = 0;
  int corners = s;
  if (s == 1) {
    start = 180;
    step = 120;
    corners = 3;
  } else if (s == 2) {
    start = 45;
    step = 90;
    corners = 4;
  } else {
    step = 360.0 / s;
  }
  std::vector<TPixel> outline;
  outline.reserve(static_cast<std::size_t>(corners) + 1);
  for (int v = 0; v <= corners; ++v) {
    const double a = (start + v * step) * std::numbers::pi / 180;
    // The cosine is negated because pixel rows count downwards. With rx = ry = 10 the square's
    // first corner, at 45 degrees, is (7, -7).
    outline.push_back({static_cast<int>(std::nearbyint(std::sin(a) * rx)),
                       static_cast<int>(-std::nearbyint(std::cos(a) * ry))});
  }
  return outline;
}

int CurvePenWidth(int pixelsPerInch, int widthLine) {
  return (static_cast<int>(std::nearbyint(pixelsPerInch / 300.0)) + 1) * (widthLine < 1 ? 1 : widthLine);
}

}  // namespace korba
