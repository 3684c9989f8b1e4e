#include "plot_legend.h"

namespace korba {

void ActivateCurves(TGraphPlot& plot) {
  for (int i = 0; i < plot.LineCount(); ++i)
    plot.GetLine(i).Active = !plot.LimitActive || i < kMaxActiveCurves;
}

std::vector<TLegendRow> BuildLegendRows(const TGraphPlot& plot, bool applyCaptionHook) {
  std::vector<TLegendRow> rows;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.GetLine(i);
    if (!line.Active) continue;
    std::string text = line.GetLegendText();
    if (applyCaptionHook && plot.onGetCaption) plot.onGetCaption(i, text);
    rows.push_back({std::move(text), i});
  }
  return rows;
}

}  // namespace korba
