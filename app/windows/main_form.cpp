// The main window: its menus, tool bar, child windows and the states of its
// commands. The file commands are in main_form_files.cpp, the analysis run
// and the results in main_form_run.cpp.
#include "main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <filesystem>

#include "child_form.h"
#include "engine_run.h"
#include "message_notifier.h"
#include "plot_form.h"
#include "project_file.h"
#include "table_form.h"
#include "tool_icons.h"
#include "unit_system_change.h"

namespace korba {

namespace {

namespace fs = std::filesystem;

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return !fileName.empty() && fs::is_regular_file(fileName, ec);
}

int Index(TInputWindow which) { return static_cast<int>(which); }

}  // namespace

// Marks that the active child has stored its edits for the window switch
// under way, so that the activations the switch causes do not ask again.
class TMainForm::TStoredScope {
 public:
  explicit TStoredScope(bool& flag) : Flag(flag) { Flag = true; }
  ~TStoredScope() { Flag = false; }
  TStoredScope(const TStoredScope&) = delete;
  TStoredScope& operator=(const TStoredScope&) = delete;

 private:
  bool& Flag;
};

namespace {

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      Tables_(CreateMainTables()),
      Hooks_(DefaultProgramHooks()),
      Dialogs_(DefaultFileDialogs()),
      EngineLibraryPath_(DefaultEngineLibraryPath()) {
  // Every window of the program, and its about box, shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  Project_ = std::make_unique<TProgramData>(*Tables_);
  for (int i = 0; i < kInputWindowCount; ++i) Factories_[static_cast<std::size_t>(i)] = InputWindowFactory(TInputWindow(i));

  Mdi_ = new QMdiArea(this);
  Mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A maximised plot does not maximise the windows activated after it: an
  // input window keeps its fixed frame on top, the plot stays behind it.
  Mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(Mdi_);
  connect(Mdi_, &QMdiArea::subWindowActivated, this, &TMainForm::OnSubWindowActivated);
  // A refusal is shown once for each of the user's attempts to leave a window.
  TUserAttempts::Watch();
  // The tables' own windows are documents of this window too.
  InstallTableWindows(Mdi_);
  setAcceptDrops(true);

  CreateMenus();
  CreateToolBar();
  // Nine tenths of the screen where that is more: the tallest input window
  // (the computation methods) then fits in the area below the tool bar.
  const QSize screen = this->screen() ? this->screen()->availableSize() : QSize();
  resize(QSize(1024, 720).expandedTo(screen * 9 / 10));
  UpdateCaption();
  UpdatePileShapeMenus();
  CheckSpeedButtons();
}

TMainForm::~TMainForm() {
  // Child windows show the project and the plots this window owns: they go
  // before them.
  for (QMdiSubWindow* window : Mdi_->subWindowList()) delete window;
}

bool TMainForm::IsModified() const { return Tables_->IsModified(); }

void TMainForm::SetModified(bool modified) { Tables_->SetModified(modified); }

// ---------------------------------------------------------------- menus

QAction* TMainForm::AddAction(QMenu* menu, const char* name, const QString& text, std::function<void()> handler) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  return action;
}

void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu("&File");
  file->setObjectName("FileMenu");
  AddAction(file, "FileNew", "&New", [this] { FileNewClick(); })->setShortcut(QKeySequence("Ctrl+N"));
  AddAction(file, "FileOpen", "&Open...", [this] { FileOpenClick(); })->setShortcut(QKeySequence("Ctrl+O"));
  AddAction(file, "FileSave", "&Save", [this] { FileSaveClick(); })->setShortcut(QKeySequence("Ctrl+S"));
  AddAction(file, "FileSaveAs", "Save &As...", [this] { FileSaveAsClick(); });
  file->addSeparator();
  for (int k = 0; k < kRecentFileCount; ++k) {
    QAction* item = AddAction(file, "", "", [this, k] { OpenRecentFile(k); });
    item->setObjectName(QStringLiteral("RecentFile%1").arg(k + 1));
    item->setVisible(false);
    RecentItems_[static_cast<std::size_t>(k)] = item;
  }
  RecentSeparator_ = file->addSeparator();
  RecentSeparator_->setVisible(false);
  AddAction(file, "FileExit", "E&xit", [this] { close(); });
  connect(file, &QMenu::aboutToShow, this, &TMainForm::FileMenuDropDown);

  QMenu* data = bar->addMenu("Da&ta");
  data->setObjectName("DataMenu");
  AddAction(data, "DataTitle", "&Title", [this] { ShowInputWindow(TInputWindow::Title); });
  data->addSeparator();
  AddAction(data, "DataMethods", "Computational &Method", [this] { ShowInputWindow(TInputWindow::Methods); });
  AddAction(data, "DataMaterial", "&Pile Material", [this] { ShowInputWindow(TInputWindow::Material); });
  CircularItem_ = AddAction(data, "DataCircular", "&Circular-Section Pile",
                            [this] { ShowInputWindow(TInputWindow::CircularPile); });
  NoncircularItem_ = AddAction(data, "DataNoncircular", "&Noncircular-Section Pile",
                               [this] { ShowInputWindow(TInputWindow::NoncircularPile); });
  data->addSeparator();
  AddAction(data, "DataSoilLayers", "Soi&l Layers", [this] { ShowInputWindow(TInputWindow::SoilLayers); });
  AddAction(data, "DataCpt", "CPT Data File (optional for cone-based method)",
            [this] { ShowInputWindow(TInputWindow::CptData); });
  connect(data, &QMenu::aboutToShow, this, &TMainForm::DataMenuDropDown);

  QMenu* options = bar->addMenu("Options");
  options->setObjectName("OptionsMenu");
  QMenu* units = options->addMenu("&Units");
  auto* unitGroup = new QActionGroup(this);
  EnglishUnitsItem_ = AddAction(units, "UnitsEnglish", "&English Units (kips, ft, in)", [this] { SetUnits(kUnitsUS); });
  SIUnitsItem_ = AddAction(units, "UnitsSI", "&S.I. Units (kN, m, mm)", [this] { SetUnits(kUnitsSI); });
  for (QAction* item : {EnglishUnitsItem_, SIUnitsItem_}) {
    item->setCheckable(true);
    unitGroup->addAction(item);
  }
  connect(units, &QMenu::aboutToShow, this, &TMainForm::UnitsMenuDropDown);
  options->addSeparator();
  PrintTZItem_ = AddAction(options, "OptionsPrintTZ", "Print t-z Curves at Additional Depths ",
                           [this] { ShowInputWindow(TInputWindow::TZPrint); });
  PrintTZItem_->setCheckable(true);
  AddAction(options, "OptionsControl", "Control &Options", [this] { ShowInputWindow(TInputWindow::Options); });
  connect(options, &QMenu::aboutToShow, this, &TMainForm::DataMenuDropDown);

  QMenu* computation = bar->addMenu("&Computation");
  computation->setObjectName("ComputationMenu");
  AddAction(computation, "CompRun", "&Run Analysis", [this] { CompRunClick(); });
  computation->addSeparator();
  EditInputItem_ = AddAction(computation, "CompEditInput", "Edit &Input Text", [this] { EditProjectFile(TProjectTextFile::Input); });
  EditNotesItem_ =
      AddAction(computation, "CompEditNotes", "Edit &Processor-Run Notes", [this] { EditProjectFile(TProjectTextFile::RunNotes); });
  EditOutputItem_ = AddAction(computation, "CompEditOutput", "Edit &Output Text", [this] { EditProjectFile(TProjectTextFile::Output); });
  computation->addSeparator();
  AddAction(computation, "CompSideView", "&View Soil Layer Coordinates",
            [this] { ShowInputWindow(TInputWindow::SideView); });
  EditGwiItem_ = AddAction(computation, "CompEditGwi", "Edit GRLWeap Data File", [this] { EditProjectFile(TProjectTextFile::WaveEquation); });
  connect(computation, &QMenu::aboutToShow, this, &TMainForm::ComputationMenuDropDown);

  QMenu* graphics = bar->addMenu("&Graphics");
  graphics->setObjectName("GraphicsMenu");
  const std::vector<TGraphPlot*> plots = Plots_.InMenuOrder();
  const char* const graphicsNames[] = {"GraphUnitSkin", "GraphSkin", "GraphTip",   "GraphTotal", "GraphLoad",
                                       "GraphCombine",  "GraphAxial", "GraphTZ", "GraphExtraTZ", "GraphQw"};
  const char* const graphicsTexts[] = {"Unit Skin Friction vs Depth",
                                       "Accumulated &Skin Friction vs Depth",
                                       "&Tip Resistance vs Depth",
                                       "Total &Capacity vs Depth",
                                       "Load &Distribution",
                                       "Combined &Plot",
                                       "&Axial Load vs Settlement",
                                       "Internally-Generated t-z Curves",
                                       "Extra t-z curves at User Specified Depths",
                                       "Internally-Generated Q-w Curve"};
  for (std::size_t i = 0; i < GraphicsItems_.size(); ++i) {
    if (i == 4 || i == 10) graphics->addSeparator();
    TGraphPlot* plot = plots[i];
    GraphicsItems_[i] = AddAction(graphics, graphicsNames[i], graphicsTexts[i], [this, plot] { ShowResultPlot(*plot); });
  }
  graphics->addSeparator();
  ExportItem_ = AddAction(graphics, "GraphExport", "Export Plots to Excel", [this] { Hooks_.ShowExportDialog(*this); });
  connect(graphics, &QMenu::aboutToShow, this, &TMainForm::GraphicsMenuDropDown);

  QMenu* window = bar->addMenu("&Window");
  window->setObjectName("WindowMenu");
  AddAction(window, "WindowCascade", "&Cascade", [this] { Mdi_->cascadeSubWindows(); });
  AddAction(window, "WindowArrange", "&Arrange Icons", [this] { ArrangeIcons(); });
  WindowSeparator_ = window->addSeparator();
  for (std::size_t i = 0; i < WindowItems_.size(); ++i) {
    WindowItems_[i] = AddAction(window, "", "", [this, i] {
      const QList<QMdiSubWindow*> children = Mdi_->subWindowList(QMdiArea::CreationOrder);
      if (static_cast<qsizetype>(i) < children.size()) Mdi_->setActiveSubWindow(children[static_cast<qsizetype>(i)]);
    });
    WindowItems_[i]->setVisible(false);
  }
  connect(window, &QMenu::aboutToShow, this, &TMainForm::WindowMenuDropDown);

  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("HelpMenu");
  AddAction(help, "HelpContents", "&Contents", [this] { Hooks_.ShowHelpContents(*this); });
  help->addSeparator();
  AddAction(help, "HelpUsersManual", "User's Manual", [this] { Hooks_.ShowUsersManual(*this); });
  AddAction(help, "HelpTechnicalManual", "Technical Manual", [this] { Hooks_.ShowTechnicalManual(*this); });
  AddAction(help, "HelpAbout", "&About...", [this] { Hooks_.ShowAboutBox(*this); });
  AddAction(help, "HelpUpdates", "Check for Updates", [this] { Hooks_.CheckForUpdates(*this); });
  connect(help, &QMenu::aboutToShow, this, [this] { DeactivateActiveChild(); });
}

void TMainForm::CreateToolBar() {
  QToolBar* tools = addToolBar("Tools");
  tools->setObjectName("ToolBar");
  tools->setMovable(false);
  tools->setIconSize(QSize(24, 24));
  const auto button = [&](const char* name, TToolIcon icon, const char* hint, std::function<void()> handler) {
    QAction* action = tools->addAction(ToolIcon(icon), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
  };
  // New, Open, Save and Run commit the active child themselves.
  button("ButtonNew", TToolIcon::New, "New File", [this] { FileNewClick(); });
  button("ButtonOpen", TToolIcon::Open, "Open File", [this] { FileOpenClick(); });
  button("ButtonSave", TToolIcon::Save, "Save File", [this] { FileSaveClick(); });
  tools->addSeparator();
  button("ButtonTitle", TToolIcon::Title, "Title", [this] { ShowInputWindow(TInputWindow::Title); });
  button("ButtonMethods", TToolIcon::Methods, "Computational Method", [this] { ShowInputWindow(TInputWindow::Methods); });
  button("ButtonMaterial", TToolIcon::Material, "Pile Material", [this] { ShowInputWindow(TInputWindow::Material); });
  CircularButton_ = button("ButtonCircular", TToolIcon::Circular, "Circular Section",
                           [this] { ShowInputWindow(TInputWindow::CircularPile); });
  NoncircularButton_ = button("ButtonNoncircular", TToolIcon::Noncircular, "Non-Circular",
                              [this] { ShowInputWindow(TInputWindow::NoncircularPile); });
  button("ButtonSoilLayers", TToolIcon::SoilLayers, "Soil layer Data", [this] { ShowInputWindow(TInputWindow::SoilLayers); });
  tools->addSeparator();
  button("ButtonRun", TToolIcon::Run, "Run Data File", [this] { CompRunClick(); });
  button("ButtonViewOutput", TToolIcon::ViewOutput, "View Output", [this] { EditProjectFile(TProjectTextFile::Output); });
  button("ButtonSoilProfile", TToolIcon::SoilProfile, "View Soil Profile", [this] { ShowInputWindow(TInputWindow::SideView); });
  tools->addSeparator();
  PlotButtons_[0] = button("ButtonTotal", TToolIcon::TotalCapacity, "Total Capacity", [this] { ShowResultPlot(*Plots_.pltTotal); });
  PlotButtons_[1] = button("ButtonCombined", TToolIcon::CombinedPlot, "Combined Plot", [this] { ShowResultPlot(*Plots_.pltCombine); });
  PlotButtons_[2] = button("ButtonTZ", TToolIcon::TZCurves, "t-z Curves", [this] { ShowResultPlot(*Plots_.pltTZcurves); });
  PlotButtons_[3] = button("ButtonAxial", TToolIcon::LoadSettlement, "Load vs. Settlement", [this] { ShowResultPlot(*Plots_.pltAxial); });
  for (QAction* plotButton : PlotButtons_) plotButton->setEnabled(false);
}

void TMainForm::FileMenuDropDown() {
  DeactivateActiveChild();
  std::error_code ec;
  const std::string here = fs::current_path(ec).string();
  const TRecentFiles& recent = Settings_.RecentFiles;
  for (int k = 0; k < kRecentFileCount; ++k) {
    QAction* item = RecentItems_[static_cast<std::size_t>(k)];
    item->setVisible(k < recent.Count());
    // A "&" in a path is a character of the name, not a shortcut mark.
    item->setText(QString::fromStdString(recent.MenuCaption(k, here)).replace("&", "&&"));
  }
  RecentSeparator_->setVisible(recent.Count() > 0);
}

void TMainForm::DataMenuDropDown() {
  DeactivateActiveChild();
  UpdatePileShapeMenus();
  PrintTZItem_->setChecked(Project_->PrintTZCurves == 1);
}

void TMainForm::UnitsMenuDropDown() {
  EnglishUnitsItem_->setChecked(Project_->Units == kUnitsUS);
  SIUnitsItem_->setChecked(Project_->Units == kUnitsSI);
}

void TMainForm::ComputationMenuDropDown() {
  DeactivateActiveChild();
  const auto exists = [this](TProjectTextFile which) {
    return FileExists(ProjectTextFileName(Project_->FileName, which));
  };
  EditInputItem_->setEnabled(exists(TProjectTextFile::Input));
  EditNotesItem_->setEnabled(exists(TProjectTextFile::RunNotes));
  EditOutputItem_->setEnabled(exists(TProjectTextFile::Output));
  EditGwiItem_->setEnabled(exists(TProjectTextFile::WaveEquation));
}

void TMainForm::GraphicsMenuDropDown() {
  for (std::size_t i = 0; i < GraphicsItems_.size(); ++i) GraphicsItems_[i]->setEnabled(GraphicsItemEnabled(int(i)));
  ExportItem_->setEnabled(ResultsAvailable());
}

bool TMainForm::GraphicsItemEnabled(int i) const {
  if (!ResultsAvailable()) return false;
  // The run's results decide, not the input changed since: extra t-z
  // curves only when the run wrote some, and no tip resistance or q-w curve
  // of an uplift run.
  if (i == 8) return Plots_.PltExtraTZ->LineCount() > 0;
  if (i == 2 || i == 9) return Plots_.LoadingType <= 0;
  return true;
}

void TMainForm::WindowMenuDropDown() {
  const QList<QMdiSubWindow*> children = Mdi_->subWindowList(QMdiArea::CreationOrder);
  WindowSeparator_->setVisible(!children.isEmpty());
  for (std::size_t i = 0; i < WindowItems_.size(); ++i) {
    const bool shown = static_cast<qsizetype>(i) < children.size();
    WindowItems_[i]->setVisible(shown);
    if (!shown) continue;
    QMdiSubWindow* child = children[static_cast<qsizetype>(i)];
    const auto* form = dynamic_cast<const TChildForm*>(child->widget());
    QString name = form ? form->ListName() : QString();
    if (name.isEmpty()) name = child->windowTitle();
    WindowItems_[i]->setText(name.replace("&", "&&"));
  }
}

// Minimised children in a row along the bottom of the frame.
void TMainForm::ArrangeIcons() {
  int left = 0;
  for (QMdiSubWindow* child : Mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isMinimized()) continue;
    const QSize size = child->size();
    child->move(left, Mdi_->viewport()->height() - size.height());
    left += size.width();
  }
}

// ---------------------------------------------------------------- states

bool TMainForm::ResultsAvailable() const {
  return HasPlots_ && FileExists(ChangeFileExt(Project_->FileName, ".kb7p"));
}

void TMainForm::CheckSpeedButtons() {
  const bool available = ResultsAvailable();
  for (QAction* plotButton : PlotButtons_) plotButton->setEnabled(available);
  GraphicsMenuDropDown();
}

void TMainForm::UpdatePileShapeMenus() {
  const bool circular = Project_->Circular;
  CircularItem_->setEnabled(circular);
  CircularButton_->setEnabled(circular);
  NoncircularItem_->setEnabled(!circular);
  NoncircularButton_->setEnabled(!circular);
  // The window of the other shape has nothing to edit. It goes without
  // storing, and only once the event at hand is over: the store that changed
  // the shape may run while that very window is being activated.
  const TInputWindow other = circular ? TInputWindow::NoncircularPile : TInputWindow::CircularPile;
  QPointer<QMdiSubWindow>& slot = Windows_[static_cast<std::size_t>(Index(other))];
  if (QMdiSubWindow* window = slot) {
    slot = nullptr;
    window->hide();
    window->deleteLater();
  }
}

void TMainForm::VisibleOffshoreColumns() { korba::VisibleOffshoreColumns(*Tables_, Project_->KeepsUserSpecifiedValues()); }

std::string DisplayName(const std::string& fileName) {
  std::string name = fs::path(fileName).filename().string();
  std::string extension = fs::path(name).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == std::string(".") + kDialogDefaultExt) name = name.substr(0, name.find('.'));
  if (name.size() > 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

void TMainForm::UpdateCaption() {
  setWindowTitle(QString::fromStdString(kCaptionLead + DisplayName(Project_->FileName)));
}

void TMainForm::SetUnits(int units) {
  if (units == Project_->Units) return;
  // The values are converted as stored: a window that cannot store its
  // entries keeps them, and the project its units.
  if (!DeactivateActiveChild()) return;
  // A value the change would carry beyond the numbers a project file holds
  // keeps the project in its units: the user is told what and where.
  if (const std::string problem = UnitChangeProblem(*Project_, units); !problem.empty()) {
    TNotifier::ShowMessage(QString::fromStdString(problem));
    UnitsMenuDropDown();
    return;
  }
  Project_->SetUnits(units);
  SetModified(true);
  // The windows that show converted values load them again.
  // (The control options show the increment length, a converted length too;
  // the soil layers window its depths and limits, which it would otherwise
  // store back in the old units when it is left; the elevation view draws
  // and reads out depths that are converted lengths too, and the CPT window
  // tells the depths of the profile.)
  for (TInputWindow which : {TInputWindow::Methods, TInputWindow::CircularPile, TInputWindow::NoncircularPile,
                             TInputWindow::Material, TInputWindow::Options, TInputWindow::SoilLayers,
                             TInputWindow::CptData, TInputWindow::SideView})
    if (QMdiSubWindow* window = InputWindow(which))
      if (auto* form = dynamic_cast<TChildForm*>(window->widget())) form->FormActivate();
  // The CPT profile was converted under its plot window, whose scales were
  // fixed when it opened: the window goes, the profile shows afresh when
  // asked for.
  if (auto* plotForm = dynamic_cast<QWidget*>(Tables_->MotionInput->PlotForm)) {
    QPointer<QWidget> frame = plotForm->parentWidget() ? plotForm->parentWidget() : plotForm;
    if (frame->close() && frame) delete frame;
  }
}

// ---------------------------------------------------------------- child windows

QMdiSubWindow* TMainForm::InputWindow(TInputWindow which) const { return Windows_[static_cast<std::size_t>(Index(which))]; }

void TMainForm::SetInputWindowFactory(TInputWindow which, TInputWindowFactory factory) {
  Factories_[static_cast<std::size_t>(Index(which))] = std::move(factory);
}

QMdiSubWindow* TMainForm::ShowInputWindow(TInputWindow which) {
  // The active child stores first; a refused entry keeps it in front.
  if (!DeactivateActiveChild()) return ActiveChild_;
  QPointer<QMdiSubWindow>& slot = Windows_[static_cast<std::size_t>(Index(which))];
  const TStoredScope stored(Stored_);
  if (!slot) {
    const TInputWindowFactory& factory = Factories_[static_cast<std::size_t>(Index(which))];
    QWidget* widget = factory ? factory(*this) : nullptr;
    if (!widget) {
      // No window edits this yet: an empty one with its caption.
      widget = new QWidget;
      widget->setMinimumSize(360, 200);
    }
    slot = Mdi_->addSubWindow(widget);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    slot->setWindowTitle(InputWindowCaption(which));
  }
  slot->show();
  if (slot->isMinimized()) slot->showNormal();
  Mdi_->setActiveSubWindow(slot);
  return slot;
}

void TMainForm::CloseChildWindows() {
  // A closed window goes at once: it shows a project or results that are
  // about to be replaced.
  for (QMdiSubWindow* child : Mdi_->subWindowList()) {
    QPointer<QMdiSubWindow> window = child;
    if (window->close() && window) delete window;
  }
  // A maximised child puts back the frame's caption it found when it was
  // maximised, which may name the project as it was before a Save As: the
  // caption names the project again.
  UpdateCaption();
}

void TMainForm::ShowResultPlot(TGraphPlot& plot) {
  if (!ResultsAvailable() || !DeactivateActiveChild()) return;
  const TStoredScope stored(Stored_);
  ShowPlot(plot, Mdi_);
}

void TMainForm::ShowCPTProfile() {
  if (!DeactivateActiveChild()) return;
  const TStoredScope stored(Stored_);
  ShowPlot(*Tables_->MotionInput, Mdi_);
}

bool TMainForm::CommitChild(QMdiSubWindow* window, bool switching) {
  auto* form = window ? dynamic_cast<TChildForm*>(window->widget()) : nullptr;
  // A table window stores the entry being typed in its cell, so that a
  // shortcut (Save, Run) sees it as a menu does. One click on another
  // window may activate it more than once (the refusal's box takes the
  // activation away and gives it back): a switch shows a refusal once.
  auto* table = window ? dynamic_cast<TTableForm*>(window->widget()) : nullptr;
  if (!form && !table) return true;
  // A message box of the store moves the activation; that must not start
  // a second store.
  if (Committing_) return false;
  Committing_ = true;
  const bool stored = form ? form->FormDeactivate() : table->CommitCell(switching);
  Committing_ = false;
  return stored;
}

void TMainForm::ActivateChild(QMdiSubWindow* window) {
  if (auto* form = window ? dynamic_cast<TChildForm*>(window->widget()) : nullptr) form->FormActivate();
}

bool TMainForm::DeactivateActiveChild() {
  if (Committing_ || TNotifier::IsShowing()) return false;
  QMdiSubWindow* active = ActiveChild_ ? ActiveChild_.data() : Mdi_->currentSubWindow();
  return CommitChild(active);
}

void TMainForm::OnSubWindowActivated(QMdiSubWindow* window) {
  // Null: the frame itself lost the focus (another program, a message box);
  // the active child stays what it was.
  if (!window || window == ActiveChild_ || Committing_ || TNotifier::IsShowing()) return;
  const QPointer<QMdiSubWindow> target = window;
  QMdiSubWindow* previous = ActiveChild_;
  // One click on another window may ask for the switch more than once (the
  // refusal's box takes the activation away and gives it back as it
  // closes): for the rest of that attempt the refusal shown holds without
  // a second box. The user's next attempt is checked, and told, anew.
  const unsigned long long attempt = TUserAttempts::Current();
  const bool refusedAlready = previous && previous == RefusedSwitch_ && attempt == RefusedSwitchAttempt_;
  const bool stored = !previous || Stored_ || (!refusedAlready && CommitChild(previous, true));
  if (!stored) {
    RefusedSwitch_ = previous;
    RefusedSwitchAttempt_ = attempt;
  }
  // A refused entry keeps its window the active child; so does a store that
  // closed the window being activated (a section window of the shape the
  // pile no longer has).
  if (!stored || !target || target->isHidden()) {
    if (previous) {
      Committing_ = true;
      Mdi_->setActiveSubWindow(previous);
      Committing_ = false;
    }
    return;
  }
  ActiveChild_ = target;
  ActivateChild(target);
}

}  // namespace korba
