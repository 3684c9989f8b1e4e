/*
 * Maps each input window kind to its caption and to a function that builds its widget for a given
 * main window. Looking up a factory creates nothing; the widget comes into being when the caller
 * runs it. Most kinds share one template, while the CPT and elevation windows have their own
 * builders because they need extra wiring. A new kind needs a case in both switches.
 */
#include "input_windows.h"

#include "cpt_data_form.h"
#include "elevation_view.h"
#include "main_form.h"
#include "material_form.h"
#include "methods_form.h"
#include "options_form.h"
#include "plot_form.h"
#include "pile_section_forms.h"
#include "soil_layers_form.h"
#include "title_form.h"
#include "tz_print_form.h"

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
  // Reached only by a value outside the cases above. With no default case, a compiler that checks
  // enum switches can report a forgotten kind.
  return "";
}

namespace {

// An input window bound to the main window's project.
template <class TForm>
QWidget* NewInputForm(TMainForm& main) {
  return new TForm(main);
}

// The CPT window: its qc profile is the main window's CPT plot, its derived
// views open beside it in the main window's area.
QWidget* NewCptDataForm(TMainForm& main) {
  auto* form = new TDlgInputMotion(main);
  // The callback holds main by reference, so main must outlive the form. The plot is recognised by
  // its address, and the tables are fetched at each call rather than when the form is built.
  form->OnShowPlot = [&main](TGraphPlot& plot) {
    if (&plot == main.Tables().MotionInput.get())
      main.ShowCPTProfile();
    else
      ShowPlot(plot, &main.MdiArea());
  };
  return form;
}

// The elevation view draws whatever project the main window holds.
QWidget* NewSideView(TMainForm& main) {
  // The explicit reference return type matters: without it the lambda would return a copy of the
  // project by value.
  return new TDlgSideView([&main]() -> TProgramData& { return main.Project(); });
}

}  // namespace

TInputWindowFactory InputWindowFactory(TInputWindow which) {
  switch (which) {
    case TInputWindow::Title: return NewInputForm<TdlgTitle>;
    case TInputWindow::Methods: return NewInputForm<TfrmWaterDepth>;
    case TInputWindow::Material: return NewInputForm<TfrmMaterial>;
    case TInputWindow::CircularPile: return NewInputForm<TfrmShaftpeneta>;
    case TInputWindow::NoncircularPile: return NewInputForm<TfrmNCsection>;
    case TInputWindow::SoilLayers: return NewInputForm<TDlgSoilLayers>;
    case TInputWindow::TZPrint: return NewInputForm<TDlgTZPrint>;
    case TInputWindow::Options: return NewInputForm<TDlgOptions>;
    case TInputWindow::CptData: return NewCptDataForm;
    case TInputWindow::SideView: return NewSideView;
    // A kind without a builder gives an empty factory, which the caller must test before running
    // it.
    default:
      return {};
  }
}

}  // namespace korba
