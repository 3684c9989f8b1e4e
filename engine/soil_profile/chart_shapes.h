// The shapes of the design charts: one curve y(x), or a family of curves
// over one abscissa axis with one curve per parameter value. Plain constant
// data in standard C++ with nothing of the engine's state, so that the
// program can include the charts it draws and show the very numbers the
// engine computes with.
#pragma once

#include <array>
#include <cstddef>

namespace korba {

// One curve y(x), abscissas ascending.
template <std::size_t N>
struct ChartCurve {
  std::array<double, N> x;
  std::array<double, N> y;
};

// A family of C curves over one abscissa axis, one curve per parameter value
// (parameters ascending). Between two curves the chart is read linearly in the
// parameter itself; beyond the first or last parameter the end curve holds.
template <std::size_t N, std::size_t C>
struct ChartFamily {
  std::array<double, C> parameter;
  std::array<double, N> x;
  std::array<std::array<double, N>, C> y;
};

}  // namespace korba
