#include "input_windows.h"

namespace korba {

const char* InputWindowCaption(TInputWindow which) {
  switch (which) {
    case TInputWindow::Title: return "Project Title";
    case TInputWindow::Methods: return "Computation Methods";
    case TInputWindow::Material: return "Pile Material";
    case TInputWindow::CircularPile: return "Circular Pile Properties";
    case TInputWindow::NoncircularPile: return "Noncircular Pile Properties";
    case TInputWindow::SoilLayers: return "Soill Layers";
    case TInputWindow::CptData: return "Data of Cone Penetration Test";
    case TInputWindow::TZPrint: return "Option of Printing t-z Curves";
    case TInputWindow::Options: return "Control Options";
    case TInputWindow::SideView: return "Elevation View";
  }
  return "";
}

TInputWindowFactory InputWindowFactory(TInputWindow which) {
  switch (which) {
    default:
      return {};
  }
}

}  // namespace korba
