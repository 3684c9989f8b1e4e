// The input file of the outside wave-equation program (".gwi" beside the
// project): the pile's section and material and a static soil-resistance
// profile taken from the selected method's unit skin friction and tip
// resistance of the last run. Written after every run whose plot data was
// read; the program never reads it back.
#pragma once

#include <string>
#include <vector>

#include "program_data.h"

namespace korba {

// The result-array indices of the depth points that get a soil line, in
// order, for a curve of pointCount points: every point below 100 points;
// else every (C+1)-th point from 0, C = pointCount / 100, followed by the
// deepest point when the sampling stops short of it.
std::vector<int> WaveEquationSamplePoints(int pointCount);

// The perimeter the file uses: for a circular section the circumference
// 3.1416 x outside diameter, else the project's perimeter (in or mm).
long double WaveEquationPerimeter(const TProgramData& project);

// The whole file as the project, its soil layers and its result arrays
// stand: CR LF line ends, "." as decimal separator. Raises EInOutError when
// the project holds no result points (no run has given a capacity curve of
// the load-transfer method).
std::string WaveEquationInputText(const TProgramData& project);

// Writes the file beside the project (its file name with ".gwi") through a
// temporary file renamed into place, so that a failure leaves no half-written
// file; stores the name in GwiFileName and, for a circular section, the
// circumference in Perimeter. Raises EInOutError with the reason.
void WriteWaveEquationInput(TProgramData& project);

}  // namespace korba
