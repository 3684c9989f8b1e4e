/*
 * Builds the ten result plots with fixed captions, unit templates and axis placement, and empties
 * them between results. The constructor makes each plot through NewPlot, directly or by way of
 * DepthPlot, and the object owns them from then on. InMenuOrder is the one list that Clear and
 * ClearTitles walk, so a plot missing from it would keep its old curves and title. MethodLegend
 * uses none of this state.
 */
#include "result_plots.h"

namespace korba {

namespace {

struct TAxis {
  const char* Caption;
  const char* Units;
};

std::unique_ptr<TGraphPlot> NewPlot(const char* caption, TAxis x, TAxis y, bool xOnTop) {
  auto plot = std::make_unique<TGraphPlot>();
  plot->Caption = caption;
  plot->XCaption = x.Caption;
  plot->XUnits = x.Units;
  plot->YCaption = y.Caption;
  plot->YUnits = y.Units;
  plot->XOnTop = xOnTop;
  return plot;
}

// Depth plots: the quantity along the top, depth growing downwards.
std::unique_ptr<TGraphPlot> DepthPlot(const char* caption, TAxis x, const char* depthCaption = "Depth ") {
  // The default depth caption ends in a blank; pltUSkin and pltCombine pass their own without it.
  return NewPlot(caption, x, {depthCaption, "L2"}, true);
}

}  // namespace

TResultPlots::TResultPlots()
    : pltSkin(DepthPlot("Accumulated Skin Friction vs Depth", {"Accumulated Skin Friction ", "F1"})),
      pltTip(DepthPlot("Tip Resistance vs Depth", {"Tip Resistance ", "F1"})),
      pltTotal(DepthPlot("Total Capacity vs Depth", {"Total Capacity ", "F1"})),
      pltUSkin(DepthPlot("Unit Skin Friction vs Depth", {"Unit Skin Friction", "F1/L2^2"}, "Depth")),
      pltCombine(DepthPlot("Combine Plot", {"Axial Capacity", "F1"}, "Depth")),
      pltLoad(DepthPlot("Load Distribution", {"Axial Load ", "F1"})),
      pltAxial(NewPlot("Axial Load vs Settlement", {"Axial Load ", "F1"}, {"Settlement ", ""}, true)),
      PltQw(NewPlot("Internally-Generated Q-w Curve", {"Tip Resistance, Q", "F1"}, {"Tip Movement,w", "L1"}, true)),
      pltTZcurves(NewPlot("Internally-Generated t-z Curves", {"Displacement, z", "L"},
                          {"Unit Load Transfer, t", "F/L^2"}, false)),
      PltExtraTZ(NewPlot("Extra t-z curves at User Specified Depths", {"Displacement, z", "L"},
                         {"Unit Load Transfer, t", "F/L^2"}, false)) {}

std::vector<TGraphPlot*> TResultPlots::InMenuOrder() const {
  // The pointers are borrowed: they stay good only while this object holds the same plots.
  return {pltUSkin.get(), pltSkin.get(),     pltTip.get(),      pltTotal.get(), pltLoad.get(),
          pltCombine.get(), pltAxial.get(), pltTZcurves.get(), PltExtraTZ.get(), PltQw.get()};
}

void TResultPlots::Clear() {
  for (TGraphPlot* plot : InMenuOrder()) {
    plot->SetLineCount(0);
    plot->SetLayerCount(0);
  }
  // Back to the value of a new object, so that emptied plots do not carry the last run's loading.
  // Titles are left to ClearTitles.
  LoadingType = 0;
}

void TResultPlots::ClearTitles() {
  for (TGraphPlot* plot : InMenuOrder()) plot->Title.clear();
}

std::string MethodLegend(int method) {
  switch (method) {
    case 1: return "FHWA";
    case 2: return "USACE";
    case 3: return "Lambda";
    case 4: return "API";
    case 5: return "User Spec.";
    case 6: return "NGI";
    case 7: return "MTD";
    case 8: return "FUGRO";
    case 9: return "UWA";
    default: return {};
  }
}

}  // namespace korba
