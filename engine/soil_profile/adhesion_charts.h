// The FHWA adhesion factor charts of clay (Tomlinson's graphs A, B and C):
// adhesion factor alpha against undrained shear strength in ksf, one curve
// per ratio of the pile's penetration into the clay to its diameter. The
// engine reads them (design_charts.h) and the program's design-chart window
// draws them, both from these tables.
#pragma once

#include "chart_shapes.h"

namespace korba {

// Graph A: sands or sandy gravels overlying stiff cohesive soil.
inline constexpr ChartFamily<10, 3> kAlphaCase1Chart{
    {10, 20, 40},
    {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5},
    {{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 0.95, 0.875, 0.75, 0.75, 0.75, 0.75},
      {1, 1, 0.9, 0.815, 0.68, 0.5, 0.44, 0.4, 0.4, 0.4}}}};

// Graph B: soft clays or silts overlying stiff cohesive soil.
inline constexpr ChartFamily<10, 2> kAlphaCase2Chart{
    {10, 20},
    {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5},
    {{{0.7, 0.519, 0.398, 0.334, 0.298, 0.272, 0.246, 0.226, 0.206, 0.186},
      {0.97, 0.84, 0.746, 0.694, 0.675, 0.656, 0.626, 0.599, 0.568, 0.54}}}};

// Graph C: stiff cohesive soil without a different soil above it.
inline constexpr ChartFamily<10, 2> kAlphaCase3Chart{
    {10, 40},
    {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5},
    {{{1, 0.984, 0.923, 0.829, 0.688, 0.443, 0.303, 0.245, 0.238, 0.238},
      {1, 1, 1, 1, 0.9, 0.701, 0.502, 0.388, 0.315, 0.299}}}};

}  // namespace korba
