// The windows the main window opens on demand, each once: created on first
// use, then brought to the front, freed when closed.
#pragma once

#include <QWidget>

#include <functional>

namespace korba {

class TMainForm;

enum class TInputWindow {
  Title,            // "Project Title"
  Methods,          // "Computation Methods"
  Material,         // "Pile Material"
  CircularPile,     // "Circular Pile Properties"
  NoncircularPile,  // "Noncircular Pile Properties"
  SoilLayers,       // "Soill Layers"
  CptData,          // "Data of Cone Penetration Test"
  TZPrint,          // "Option of Printing t-z Curves"
  Options,          // "Control Options"
  SideView,         // "Elevation View"
};
inline constexpr int kInputWindowCount = 10;

// The caption of each window.
const char* InputWindowCaption(TInputWindow which);

// Makes the widget of one window; the main window puts it into an MDI
// child. A window that is also a TChildForm loads and stores the project
// as it is activated and left.
using TInputWindowFactory = std::function<QWidget*(TMainForm&)>;

// The factory of each window; an empty one for a window that has none yet,
// which then opens as an empty window with its caption.
TInputWindowFactory InputWindowFactory(TInputWindow which);

}  // namespace korba
