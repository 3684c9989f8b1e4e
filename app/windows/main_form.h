// The program's main window: an MDI frame that owns the project, its tables
// and the result plots, carries the menus and the tool bar, keeps the file
// commands (New, Open, Save, Save As), the recent-file list and the modified
// state, opens the input windows on demand, runs the analysis and reads its
// results back, and accepts a project file dropped on it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "desktop_shell.h"
#include "input_host.h"
#include "input_windows.h"
#include "main_tables.h"
#include "program_data.h"
#include "program_hooks.h"
#include "program_settings.h"
#include "result_files.h"
#include "result_plots.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace korba {

// The program's version and the caption's lead.
inline constexpr const char* kProgramVersion = "2015.7.3";
inline constexpr const char* kCaptionLead = "KORBA 2015.7.3 - ";
// The default extension of the project dialogs; a caption drops it.
inline constexpr const char* kDialogDefaultExt = "kb7";

// The file dialogs, replaceable so that a test can answer them.
struct TFileDialogs {
  // The open dialog: the chosen file and the filter index (1 ".kb7d",
  // 2 ".kb6d", 3 ".kbd", 4 "All Files"); nothing when cancelled.
  std::function<std::optional<std::pair<std::string, int>>(QWidget* parent)> Open;
  // The save dialog with its title and the name it starts with; nothing
  // when cancelled.
  std::function<std::optional<std::string>(QWidget* parent, const QString& title, const std::string& preset)> SaveAs;
};
TFileDialogs DefaultFileDialogs();

// The display name of a project file: without its folder, without the
// dialogs' default extension, first letter upper case.
std::string DisplayName(const std::string& fileName);

class TMainForm : public QMainWindow, public TInputHost {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // What the program does when it starts: ignores the file-size signal (a
  // save past the process's file-size limit then fails with its message
  // instead of ending the program with every unsaved edit), reads the
  // settings, then opens the project the first argument names (a name
  // without a point gets ".kb7d") or keeps the new project it started with.
  void Startup(const QStringList& arguments);

  // The project and the data it owns.
  TProgramData& Project() const override { return *Project_; }
  TMainTables& Tables() const override { return *Tables_; }
  TResultPlots& Plots() { return Plots_; }
  bool IsModified() const override;
  void SetModified(bool modified) override;
  // The result plots hold the results of the project's plot-data file.
  bool HasPlots() const { return HasPlots_; }

  // File commands. Each returns whether it completed.
  bool FileNewClick();
  bool FileOpenClick();
  bool FileSaveClick();
  bool FileSaveAsClick();
  // Opens a project file of the generation the filter index names. A file
  // that cannot be read keeps the project that was open and shows why.
  bool OpenFileName(const std::string& fileName, int filterIndex);
  // Asks whether to save a modified project: True when the project may be
  // closed or replaced (saved, or the changes given up).
  bool QuerySaveChanges();
  // A project from the recent-file list (k from 0).
  void OpenRecentFile(int k);
  // Files dropped on the window: the first one opens when it is a project.
  void OpenDroppedFiles(const QStringList& files);
  const TRecentFiles& RecentFiles() const { return Settings_.RecentFiles; }
  void UpdatePrevFile(const std::string& fileName);
  void UpdateRegistry() const;

  // The analysis run: save, check, call the engine, read the results.
  void CompRunClick();
  // Reads the project's plot-data file into the result plots, and notes the
  // input they come from as it lies beside them; with messages a failure is
  // shown to the user.
  bool ReadResults(bool showErrors);
  void SetEngineLibraryPath(std::string path) { EngineLibraryPath_ = std::move(path); }
  const std::string& EngineLibraryPath() const { return EngineLibraryPath_; }

  // Child windows.
  QMdiArea& MdiArea() const { return *Mdi_; }
  // Lets the active child store its edits; False when it refused them (the
  // command that asked stops).
  bool DeactivateActiveChild();
  // Opens an input window: created on first use, else brought to the front.
  QMdiSubWindow* ShowInputWindow(TInputWindow which);
  // The open window of that kind, or null.
  QMdiSubWindow* InputWindow(TInputWindow which) const;
  // Replaces the factory of one kind of window (for example in a test).
  void SetInputWindowFactory(TInputWindow which, TInputWindowFactory factory);
  void CloseChildWindows();
  // Shows a plot in its window; the CPT profile.
  void ShowResultPlot(TGraphPlot& plot);
  void ShowCPTProfile();

  // The unit system of the project: converts it and reloads the windows
  // that show converted values.
  void SetUnits(int units);

  // States of menus and buttons.
  void VisibleOffshoreColumns();
  void CheckSpeedButtons();
  void UpdatePileShapeMenus() override;
  void UpdateCaption();
  // Whether the result plots may be shown: read, and their file exists.
  bool ResultsAvailable() const;
  // Whether item i (0 to 9, menu order) of the "&Graphics" menu is enabled:
  // results are available, and the plot is one the run that gave them has
  // (extra t-z curves only when it wrote some, no tip resistance or q-w
  // curve of an uplift run).
  bool GraphicsItemEnabled(int i) const;

  // The external editor's path and the hooks of the commands other parts carry out.
  const std::string& WordProcessorPath() const override { return Settings_.WordProcessorPath; }
  void SetWordProcessorPath(std::string path) override { Settings_.WordProcessorPath = std::move(path); }
  TProgramHooks& Hooks() { return Hooks_; }
  void SetFileDialogs(TFileDialogs dialogs) { Dialogs_ = std::move(dialogs); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  QAction* AddAction(QMenu* menu, const char* name, const QString& text, std::function<void()> handler);
  void FileMenuDropDown();
  void DataMenuDropDown();
  void ComputationMenuDropDown();
  void GraphicsMenuDropDown();
  void WindowMenuDropDown();
  void UnitsMenuDropDown();
  void ArrangeIcons();
  void ReplaceProject(std::unique_ptr<TProgramData> project);
  // Save and Save As; a failure is shown after failureLead.
  bool SaveProject(const QString& failureLead);
  bool SaveProjectAs(const QString& failureLead);
  bool WriteProject(const QString& failureLead);
  void OnSubWindowActivated(QMdiSubWindow* window);
  // Stores what a child window shows. Switching: another child becomes the
  // active one, a store the user did not ask for.
  bool CommitChild(QMdiSubWindow* window, bool switching = false);
  void ActivateChild(QMdiSubWindow* window);
  void EditProjectFile(TProjectTextFile which);

  std::unique_ptr<TMainTables> Tables_;
  std::unique_ptr<TProgramData> Project_;
  TResultPlots Plots_;
  TProgramSettings Settings_;
  TProgramHooks Hooks_;
  TFileDialogs Dialogs_;
  std::string EngineLibraryPath_;
  bool HasPlots_ = false;
  // Where the results held come from; every save keeps them beside the
  // project only when it saves that input.
  std::optional<TResultSource> ResultSource_;

  QMdiArea* Mdi_ = nullptr;
  QPointer<QMdiSubWindow> ActiveChild_;
  bool Committing_ = false;  // a child is storing its edits
  bool Stored_ = false;      // the active child stored them for the switch under way
  // The last switch away from a child that its store refused, and in which
  // of the user's attempts.
  QPointer<QMdiSubWindow> RefusedSwitch_;
  unsigned long long RefusedSwitchAttempt_ = 0;
  class TStoredScope;
  std::array<QPointer<QMdiSubWindow>, kInputWindowCount> Windows_;
  std::array<TInputWindowFactory, kInputWindowCount> Factories_;

  // Menu items and buttons whose state changes.
  std::array<QAction*, kRecentFileCount> RecentItems_{};
  QAction* RecentSeparator_ = nullptr;
  QAction* CircularItem_ = nullptr;
  QAction* NoncircularItem_ = nullptr;
  QAction* CircularButton_ = nullptr;
  QAction* NoncircularButton_ = nullptr;
  QAction* EnglishUnitsItem_ = nullptr;
  QAction* SIUnitsItem_ = nullptr;
  QAction* PrintTZItem_ = nullptr;
  QAction* EditInputItem_ = nullptr;
  QAction* EditNotesItem_ = nullptr;
  QAction* EditOutputItem_ = nullptr;
  QAction* EditGwiItem_ = nullptr;
  std::array<QAction*, 10> GraphicsItems_{};  // in menu order
  QAction* ExportItem_ = nullptr;
  std::array<QAction*, 4> PlotButtons_{};
  QAction* WindowSeparator_ = nullptr;
  std::array<QAction*, 50> WindowItems_{};
};

}  // namespace korba
