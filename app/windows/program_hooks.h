// The commands of the main window that other parts of the program carry
// out: the wave-equation input file written after a run, the spreadsheet
// export of the plots, the external editor, help, the manuals, the update
// page and the about box. The main window calls them through this table.
#pragma once

#include <functional>
#include <string>

namespace korba {

class TMainForm;

struct TProgramHooks {
  // After a run whose plot data were read: writes the wave-equation input
  // file of the project.
  std::function<void(TMainForm&)> WriteWaveEquationInput;
  // Opens a file of the project (input, run notes, report, wave-equation
  // file) in the external editor.
  std::function<void(TMainForm&, const std::string& fileName)> OpenInEditor;
  // "Export Plots to Excel": the export dialog, modal.
  std::function<void(TMainForm&)> ShowExportDialog;
  // The "&Help" menu.
  std::function<void(TMainForm&)> ShowHelpContents;
  std::function<void(TMainForm&)> ShowUsersManual;
  std::function<void(TMainForm&)> ShowTechnicalManual;
  std::function<void(TMainForm&)> ShowAboutBox;
  std::function<void(TMainForm&)> CheckForUpdates;
};

// The hooks the program starts with.
TProgramHooks DefaultProgramHooks();

}  // namespace korba
