// The pictures of the main window's tool buttons, drawn in code.
#pragma once

#include <QIcon>

namespace korba {

enum class TToolIcon {
  New, Open, Save, Title, Methods, Material, Circular, Noncircular, SoilLayers,
  Run, ViewOutput, SoilProfile, TotalCapacity, CombinedPlot, TZCurves, LoadSettlement,
};

QIcon ToolIcon(TToolIcon which);

}  // namespace korba
