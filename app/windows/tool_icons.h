// The pictures of the main window's tool buttons and the program's icon,
// drawn in code.
#pragma once

#include <QIcon>

namespace korba {

enum class TToolIcon {
  New, Open, Save, Title, Methods, Material, Circular, Noncircular, SoilLayers,
  Run, ViewOutput, SoilProfile, TotalCapacity, CombinedPlot, TZCurves, LoadSettlement,
};

QIcon ToolIcon(TToolIcon which);

// The program's icon, for its windows and its about box: a pile driven
// through layers of sand, clay and silt, loaded at its head.
QIcon ProgramIcon();

}  // namespace korba
