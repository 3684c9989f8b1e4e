#include "program_hooks.h"

#include <QString>

#include "message_notifier.h"

namespace korba {

namespace {

std::function<void(TMainForm&)> NotAvailable(const char* what) {
  return [what](TMainForm&) { TNotifier::ShowMessage(QString("%1 is not available in this version.").arg(what)); };
}

}  // namespace

TProgramHooks DefaultProgramHooks() {
  TProgramHooks hooks;
  hooks.WriteWaveEquationInput = [](TMainForm&) {};
  hooks.OpenInEditor = [](TMainForm&, const std::string&) {
    TNotifier::ShowMessage("The external editor is not available in this version.");
  };
  hooks.ShowExportDialog = NotAvailable("Exporting the plots to a spreadsheet");
  hooks.ShowHelpContents = NotAvailable("The help");
  hooks.ShowUsersManual = NotAvailable("The user's manual");
  hooks.ShowTechnicalManual = NotAvailable("The technical manual");
  hooks.ShowAboutBox = NotAvailable("The about box");
  hooks.CheckForUpdates = NotAvailable("The check for updates");
  return hooks;
}

}  // namespace korba
