// The main window's project file commands: start-up, New, Open, Save,
// Save As, the save question, the recent-file list, dropped files and the
// close of the program.
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

#include <filesystem>

#include "main_form.h"
#include "message_notifier.h"
#include "plot_file_reader.h"
#include "project_file.h"
#include "result_files.h"
#include "safe_file_writer.h"

namespace korba {

namespace {

namespace fs = std::filesystem;

const QStringList kOpenFilters = {"KORBA 2015(*.kb7d)", "KORBA 2014(*.kb6d)", "KORBA Plus 5(*.kbd)",
                                  "All Files(*.*)"};
const QStringList kSaveFilters = {"KORBA 2015(*.kb7d)", "All files (*.*)"};

std::string LowerExtension(const std::string& fileName) {
  std::string extension = fs::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The filter index a project file opens with from a list, the command line
// or a drop: 1 for ".kb7d", 2 for ".kb6d", 0 for a file that is not opened
// that way.
int FilterOfProject(const std::string& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".kb7d") return kFilterKb7d;
  if (extension == ".kb6d") return kFilterKb6d;
  return 0;
}

}  // namespace

TFileDialogs DefaultFileDialogs() {
  TFileDialogs dialogs;
  dialogs.Open = [](QWidget* parent) -> std::optional<std::pair<std::string, int>> {
    QFileDialog dialog(parent, "Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(kOpenFilters);
    dialog.setDefaultSuffix(kDialogDefaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const int filter = static_cast<int>(kOpenFilters.indexOf(dialog.selectedNameFilter())) + 1;
    return std::make_pair(dialog.selectedFiles().front().toStdString(), filter > 0 ? filter : kFilterAllFiles);
  };
  dialogs.SaveAs = [](QWidget* parent, const QString& title,
                      const std::string& preset) -> std::optional<std::string> {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(kSaveFilters);
    // A name typed without an extension becomes a project file; with the
    // three-letter default it would be one the Save command cannot keep.
    dialog.setDefaultSuffix("kb7d");
    dialog.selectFile(QString::fromStdString(preset));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  };
  return dialogs;
}

void TMainForm::Startup(const QStringList& arguments) {
  IgnoreFileSizeSignal();
  ReadProgramSettings(Settings_);
  if (!arguments.isEmpty()) {
    std::string name = arguments.front().toStdString();
    if (fs::path(name).filename().string().find('.') == std::string::npos) name += ".kb7d";
    const int filter = FilterOfProject(name);
    // A name that is there but no regular file (a pipe, a device, a folder)
    // is refused by the open with its reason.
    std::error_code ec;
    if (!fs::exists(name, ec))
      TNotifier::ShowMessage(QString("The project file %1 does not exist.").arg(QString::fromStdString(name)));
    else if (filter == 0)
      TNotifier::ShowMessage(QString("%1 is not a KORBA 2015 (.kb7d) or KORBA 2014 (.kb6d) project file.")
                                 .arg(QString::fromStdString(name)));
    else
      OpenFileName(name, filter);
  }
  VisibleOffshoreColumns();
  UpdateCaption();
  UpdatePileShapeMenus();
  CheckSpeedButtons();
}

void TMainForm::ReplaceProject(std::unique_ptr<TProgramData> project) {
  Project_ = std::move(project);
  // Graph titles are typed for one project's plots, the CPT profile's too.
  Plots_.Clear();
  Plots_.ClearTitles();
  Tables_->MotionInput->Title.clear();
  HasPlots_ = false;
  ResultSource_.reset();
  UpdateCaption();
}

bool TMainForm::FileNewClick() {
  if (!DeactivateActiveChild() || !QuerySaveChanges()) return false;
  CloseChildWindows();
  Project_.reset();
  ReplaceProject(std::make_unique<TProgramData>(*Tables_));
  UpdatePileShapeMenus();
  CheckSpeedButtons();
  VisibleOffshoreColumns();
  return true;
}

bool TMainForm::FileOpenClick() {
  if (!DeactivateActiveChild() || !QuerySaveChanges()) return false;
  bool opened = false;
  if (const auto choice = Dialogs_.Open(this)) opened = OpenFileName(choice->first, choice->second);
  UpdateRegistry();
  VisibleOffshoreColumns();
  CheckSpeedButtons();
  UpdatePileShapeMenus();
  return opened;
}

bool TMainForm::OpenFileName(const std::string& fileName, int filterIndex) {
  const std::string path = AbsolutePath(fileName);
  // The windows show the project that is replaced; they store and go first.
  CloseChildWindows();
  std::string cptWarning;
  std::unique_ptr<TProgramData> project;
  try {
    project = TProgramData::CreateFromFile(*Tables_, path, filterIndex, &cptWarning);
  } catch (const std::exception& e) {
    // The project that was open stays open.
    TNotifier::ShowMessage(QString::fromStdString(e.what()));
    return false;
  }
  ReplaceProject(std::move(project));
  if (!cptWarning.empty()) TNotifier::ShowMessage(QString::fromStdString(cptWarning));
  std::error_code ec;
  fs::current_path(fs::path(Project_->FileName).parent_path(), ec);
  // Results are shown only when they are the saved project's; otherwise it
  // opens as one never run.
  const std::string plotFile = ChangeFileExt(Project_->FileName, ".kb7p");
  if (PlotFileIsCurrent(plotFile, Project_->FileName)) HasPlots_ = ReadResults(false);
  if (!HasPlots_) Plots_.Clear();
  CheckSpeedButtons();
  UpdatePrevFile(Project_->FileName);
  return true;
}

bool TMainForm::WriteProject(const QString& failureLead) {
  try {
    Project_->SaveToFile();
  } catch (const std::exception& e) {
    const QString reason = QString::fromStdString(e.what());
    TNotifier::ShowMessage(failureLead.isEmpty() ? reason : failureLead + "\r" + reason);
    return false;
  }
  // Whatever was saved, Save As included, the results beside the saved name
  // are the ones held when it is the input they come from, and none else.
  KeepResultsBeside(Project_->FileName, ResultSource_ ? &*ResultSource_ : nullptr);
  return true;
}

bool TMainForm::FileSaveClick() { return DeactivateActiveChild() && SaveProject({}); }

bool TMainForm::FileSaveAsClick() { return DeactivateActiveChild() && SaveProjectAs({}); }

bool TMainForm::SaveProject(const QString& failureLead) {
  const std::string& name = Project_->FileName;
  if (name == kNewProjectFileName || LowerExtension(name) != ".kb7d") return SaveProjectAs(failureLead);
  const bool saved = WriteProject(failureLead);
  // The results may have gone from beside the project, or come back to it.
  CheckSpeedButtons();
  return saved;
}

bool TMainForm::SaveProjectAs(const QString& failureLead) {
  std::string preset = Project_->FileName;
  if (fs::path(preset).extension() != ".kb7d") preset = ChangeFileExt(preset, ".kb7d");
  const QString title = QString::fromStdString("Save " + DisplayName(Project_->FileName) + " As");
  const std::optional<std::string> chosen = Dialogs_.SaveAs(this, title, preset);
  bool saved = false;
  if (chosen) {
    const std::string previous = Project_->FileName;
    Project_->FileName = AbsolutePath(*chosen);
    saved = WriteProject(failureLead);
    // A project that could not be written keeps the name it had.
    if (!saved) Project_->FileName = previous;
    UpdateCaption();
    if (saved) UpdateRegistry();
  }
  CheckSpeedButtons();
  CloseChildWindows();
  return saved;
}

bool TMainForm::QuerySaveChanges() {
  if (!IsModified()) return true;
  switch (TNotifier::MessageDlg("Do you want to save any changes?", TMsgDlgType::Confirmation,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this)) {
    case QMessageBox::No:
      return true;
    case QMessageBox::Yes:
      // Only a save that really took place lets the project go.
      return FileSaveClick() && Project_->FileName != kNewProjectFileName;
    default:
      return false;
  }
}

void TMainForm::UpdatePrevFile(const std::string& fileName) {
  if (Settings_.RecentFiles.UpdatePrevFile(fileName)) UpdateRegistry();
}

void TMainForm::UpdateRegistry() const { WriteProgramSettings(Settings_); }

void TMainForm::OpenRecentFile(int k) {
  if (!DeactivateActiveChild() || !QuerySaveChanges()) return;
  const std::string name = Settings_.RecentFiles.Entry(k);
  if (const int filter = FilterOfProject(name)) OpenFileName(name, filter);
  UpdatePileShapeMenus();
}

void TMainForm::OpenDroppedFiles(const QStringList& files) {
  if (!files.isEmpty() && DeactivateActiveChild() && QuerySaveChanges()) {
    const std::string name = files.front().toStdString();
    if (const int filter = FilterOfProject(name)) OpenFileName(name, filter);
  }
  UpdatePileShapeMenus();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  event->acceptProposedAction();
  OpenDroppedFiles(files);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!DeactivateActiveChild() || !QuerySaveChanges()) {
    event->ignore();
    return;
  }
  UpdateRegistry();
  CloseChildWindows();
  event->accept();
}

}  // namespace korba
