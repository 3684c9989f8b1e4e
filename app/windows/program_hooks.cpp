/*
 * Fills the table of commands the main window calls. DefaultProgramHooks binds each entry to a
 * function or a lambda that captures nothing and receives the form at call time, so the table
 * holds no form and can be built before one exists.
 */
#include "program_hooks.h"

#include <QString>

#include "about_box.h"
#include "desktop_shell.h"
#include "export_dialog.h"
#include "main_form.h"
#include "message_notifier.h"
#include "project_file.h"
#include "wave_equation_file.h"

namespace korba {

namespace {

void WriteWaveEquationFile(TMainForm& form) {
  try {
    // An exception ends here as a message over the form, so the caller of the hook carries on.
    WriteWaveEquationInput(form.Project());
  } catch (const std::exception& e) {
    TNotifier::ShowMessage(QString::fromStdString(e.what()), &form);
  }
}

void ShowExport(TMainForm& form) {
  std::vector<TExportPlot> plots;
  const std::vector<TGraphPlot*> inMenuOrder = form.Plots().InMenuOrder();
  // The check runs later, so i is captured by value; a plot's place in the menu order is also its
  // graphics item index. The form may be captured by reference because the dialog is gone before
  // this function returns.
  for (std::size_t i = 0; i < inMenuOrder.size(); ++i)
    plots.push_back({inMenuOrder[i], [&form, i] { return form.GraphicsItemEnabled(static_cast<int>(i)); }});
  TDlgExport dialog(std::move(plots), &form);
  dialog.SetFileName(QString::fromStdString(ChangeFileExt(form.Project().FileName, ".xlsx")));
  dialog.exec();
}

}  // namespace

TProgramHooks DefaultProgramHooks() {
  TProgramHooks hooks;
  hooks.WriteWaveEquationInput = WriteWaveEquationFile;
  hooks.OpenInEditor = [](TMainForm& form, const std::string& fileName) {
    EditTextFile(QString::fromStdString(form.WordProcessorPath()), QString::fromStdString(fileName), &form);
  };
  hooks.ShowExportDialog = ShowExport;
  hooks.ShowHelpContents = [](TMainForm& form) { ShowHelpContents(&form); };
  hooks.ShowUsersManual = [](TMainForm& form) { ShowUsersManual(&form); };
  hooks.ShowTechnicalManual = [](TMainForm& form) { ShowTechnicalManual(&form); };
  hooks.ShowAboutBox = [](TMainForm& form) { TAboutBox(&form).exec(); };
  hooks.CheckForUpdates = [](TMainForm& form) { CheckForUpdates(&form); };
  return hooks;
}

}  // namespace korba
