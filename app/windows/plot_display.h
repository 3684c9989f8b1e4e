// Shows a plot of the main window in an MDI child window: one window per
// plot, created on first use and brought to the front after that. The
// plot's data stay in the plot; the window only draws them.
#pragma once

class QMdiArea;

namespace korba {

class TGraphPlot;

void ShowPlot(TGraphPlot& plot, QMdiArea& area);

}  // namespace korba
