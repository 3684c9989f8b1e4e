// The CPT table file (".cpt" beside the project): the engine's second input,
// the CPT profile of the plot `MotionInput` as (depth, qc) points in the
// project's units. Line 1 holds the unit flag and the point count P, then P
// lines hold one point each. Also the unit conversion of the CPT store.
#pragma once

#include <optional>
#include <string>

#include "graph_plot.h"

namespace korba {

// Points of curve 0 the CPT table file holds: the CPT lines read, never more
// than the curve has (none when the store has no curve).
int CptPointCount(const TGraphPlot& store, int linesRead);

// The file's text: " 1 " or " 2 " followed by the count, then per point two
// blanks, the depth, two blanks and qc, CR LF line ends. Each number reads
// back as the very same number (general format of up to 18 significant
// digits, more where a number needs them), so close depths stay apart and
// qc is not rounded.
std::string CptTableText(const TGraphPlot& store, int units, int pointCount);

// Reads a CPT table file into the store (one curve, Y depth, X qc, with the
// captions of a cone resistance profile) and returns the point count.
// Values written in the other unit system are converted into projectUnits.
// A file that cannot be read raises EInOutError and leaves the store alone.
int ReadCptTableFile(const std::string& fileName, TGraphPlot& store, int projectUnits);

// Converts every point of the store from one unit system to the other:
// depths ft and m, qc ksf and kPa (a profile of SPT blow counts keeps its
// values); the captions of a CPT profile follow the unit system.
void ConvertCptStore(TGraphPlot& store, int fromUnits, int toUnits);

// A number of the store, as it is and as a change of unit system would make
// it: the depth (Y) or the value (X) of a point.
struct TConvertedCptPoint {
  int Index = 0;  // the point, 0-based
  bool Depth = false;
  long double Value = 0;
  long double Converted = 0;
};

// The first number of the store that the change of ConvertCptStore would
// carry beyond the numbers a file holds (IsFileNumber); none when it keeps
// them all.
std::optional<TConvertedCptPoint> CptPointBeyondFileRange(const TGraphPlot& store, int fromUnits, int toUnits);

}  // namespace korba
