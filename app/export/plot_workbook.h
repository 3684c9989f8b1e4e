// The spreadsheet export of result plots: an .xlsx workbook with a "Legend"
// sheet listing what was exported and, per plot, a data sheet "Page_k" with
// its curves as columns of numbers and a chart sheet "Plot_k" that draws
// them as an XY scatter chart with straight lines and markers.
#pragma once

#include <string>
#include <vector>

#include "graph_plot.h"

namespace korba {

// The sheet texts of the Legend page's header row (their blanks set the
// column widths).
inline constexpr const char* kLegendHeaders[] = {
    "     N    ", "                             Plot Name                             ", "  Sheet Name  ",
    "  Chart Name  ", "          Status          "};

// Spreadsheet column letters of a 1-based column number: 1 is A, 26 is Z,
// 27 is AA, 702 is ZZ, 703 is AAA. Empty for a number below 1.
std::string GetExcelCol(int column);

// Writes the plots, in the order given, to the workbook fileName (through a
// temporary file renamed into place, so that a failure leaves no half-written
// workbook). Raises EInOutError with the reason; a plot too large for a
// worksheet is refused before anything is written.
void WritePlotWorkbook(const std::string& fileName, const std::vector<const TGraphPlot*>& plots);

}  // namespace korba
