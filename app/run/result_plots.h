// The ten result plots of the main window: what the engine's plot-data file
// is read into after a run, kept between runs and shown on request. Each is
// created with its captions, unit templates and axis placement; the reader
// gives them their curves, legends and unit system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph_plot.h"

namespace korba {

class TResultPlots {
 public:
  TResultPlots();
  TResultPlots(const TResultPlots&) = delete;
  TResultPlots& operator=(const TResultPlots&) = delete;

  std::unique_ptr<TGraphPlot> pltSkin;      // accumulated skin friction against depth, per method
  std::unique_ptr<TGraphPlot> pltTip;       // tip resistance against depth, per method
  std::unique_ptr<TGraphPlot> pltTotal;     // total capacity against depth, per method
  std::unique_ptr<TGraphPlot> pltUSkin;     // unit skin friction against depth, per method
  std::unique_ptr<TGraphPlot> pltCombine;   // skin, tip and total of the load-transfer method
  std::unique_ptr<TGraphPlot> pltLoad;      // axial load along the pile at the nine tip movements
  std::unique_ptr<TGraphPlot> pltAxial;     // head load against settlement
  std::unique_ptr<TGraphPlot> PltQw;        // tip load against tip movement
  std::unique_ptr<TGraphPlot> pltTZcurves;  // t-z curves at the pile's stations
  std::unique_ptr<TGraphPlot> PltExtraTZ;   // t-z curves at the depths the user asked for

  // The ten plots in the order of the "&Graphics" menu.
  std::vector<TGraphPlot*> InMenuOrder() const;

  // The loading of the run the results come from (0 compression, 1
  // tension): the plots held, not the project's current input, decide
  // which of them have anything to show.
  int LoadingType = 0;

  // Every curve and layer marker removed: no results are held.
  void Clear();
  // The graph titles typed for a project's plots removed; the display
  // settings (fonts, legend, markers) stay.
  void ClearTitles();
};

// The legend of a capacity method (1 to 9) as the plots name its curve;
// empty for another number.
std::string MethodLegend(int method);

// The methods in the order the engine writes their capacity curves.
inline constexpr int kCurveOrder[9] = {5, 1, 2, 3, 4, 6, 7, 8, 9};

}  // namespace korba
