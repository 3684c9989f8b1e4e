// The analysis run of the main window and the reading of its results.
#include <QApplication>
#include <QCursor>

#include "busy_cursor.h"
#include "engine_run.h"
#include "input_checks.h"
#include "main_form.h"
#include "message_notifier.h"
#include "plot_file_reader.h"
#include "project_file.h"
#include "result_files.h"

namespace korba {

namespace {

// Shown for a run that returns status 0, before the plot data is read, so it does not promise that
// there are plots to show.
constexpr const char* kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

}  // namespace

// Reads the plot data beside the project file: "pier.kb7d" leads to "pier.kb7p". The caller keeps
// the returned value in HasPlots_. With showErrors false a failure is silent, as when a project is
// opened.
bool TMainForm::ReadResults(bool showErrors) {
  std::string reason;
  const bool read = ReadPlotFile(ChangeFileExt(Project_->FileName, ".kb7p"), *Project_, Plots_, &reason);
  // Dropped first, so that a failed read leaves no source behind and a later save hands
  // KeepResultsBeside a null pointer.
  ResultSource_.reset();
  if (read) ResultSource_ = ReadResultSource(Project_->FileName);
  if (!read && showErrors) TNotifier::ShowMessage(QString(kPlotReadFailure) + "\r" + QString::fromStdString(reason));
  return read;
}

void TMainForm::CompRunClick() {
  if (!DeactivateActiveChild()) return;
  // A new project, or one not named .kb7d, goes through Save As here. A cancelled dialog returns
  // false and ends the command before the engine starts.
  const bool saved = SaveProject("An error occured during saving");
  if (!saved || Project_->FileName == kNewProjectFileName) return;
  const std::vector<std::string> warnings = CheckInputData(*Project_);
  // Each warning gets its own box before the run is given up, so all of them can be mended in one
  // go.
  for (const std::string& warning : warnings)
    TNotifier::MessageDlg(QString::fromStdString(warning), TMsgDlgType::Warning, QMessageBox::Ok, this);
  if (!warnings.empty()) return;

  // Declared outside the block because the outcome is needed after the busy cursor's scope has
  // ended, which comes before the first message box.
  TEngineRun run;
  {
    TBusyCursor busy;
    run = RunEngine(*Project_, EngineLibraryPath_);
  }
  const QString reason = QString::fromStdString(run.Reason);
  // The four failures return with the child windows, Plots_ and HasPlots_ untouched by the run.
  switch (run.Outcome) {
    case TEngineRun::TOutcome::NamesFailed:
      TNotifier::ShowMessage("An error occured while writing file names\r" + reason, this);
      return;
    case TEngineRun::TOutcome::ReportFailed:
      TNotifier::ShowMessage("The analysis did not run: its report cannot be written.\r" + reason, this);
      return;
    case TEngineRun::TOutcome::PlotFileFailed:
      TNotifier::ShowMessage("The analysis did not run: its plot-data file cannot be written.\r" + reason, this);
      return;
    case TEngineRun::TOutcome::LibraryFailed:
      TNotifier::ShowMessage("Attempt to initialize DLL failed\r" + reason, this);
      return;
    case TEngineRun::TOutcome::Ran:
      break;
  }
  // The windows go before the results change under them.
  CloseChildWindows();

  if (run.Status == 0) {
    TNotifier::ShowMessage(kCompleted, this);
    HasPlots_ = ReadResults(true);
    // The wave equation input is written only after the plot data of this run was read.
    if (HasPlots_) Hooks_.WriteWaveEquationInput(*this);
  } else {
    // A refused run leaves no results of this project; an older plot-data
    // file may still lie beside it and must not be shown as its results.
    Plots_.Clear();
    HasPlots_ = false;
    ResultSource_.reset();
    QString message = "The analysis did not run: the input was refused.\r"
                      "The reason is at the end of the report " +
                      QString::fromStdString(run.ReportFile);
    if (!reason.isEmpty()) message += "\r" + reason;
    TNotifier::ShowMessage(message, this);
  }
  CheckSpeedButtons();
}

void TMainForm::EditProjectFile(TProjectTextFile which) {
  Hooks_.OpenInEditor(*this, ProjectTextFileName(Project_->FileName, which));
}

}  // namespace korba
