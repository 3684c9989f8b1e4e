/*
 * Lets the user name a cone test file, describe its layout and plot the data as cone resistance,
 * blow count or undrained strength. A graphics button leads to GraphicsButtonClick, which first
 * has the focused entry checked, then reads the file or falls back on the project's profile, and
 * last shows a plot. Read replaces the project's profile only after the whole file has been read,
 * and the derived views are computed from that profile, not from the file. Those two views live in
 * Display_, owned by the window; the cone resistance plot belongs to the project's tables.
 */
#include "cpt_data_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <utility>
#include <limits>

#include "data_edit.h"
#include "desktop_shell.h"
#include "expression_evaluator.h"
#include "message_notifier.h"
#include "numeric_entry.h"
#include "plot_form.h"
#include "word_reader.h"

namespace korba {

namespace {

constexpr const char* kCaption = "Data of Cone Penetration Test";
constexpr const char* kReadError = "There was an error reading the input CPT file.";
constexpr long double kMaxUa = 1e100L;

// The enumerator's value serves as the index into Display_, so a new view needs a slot there too.
int ViewIndex(TCptView view) { return static_cast<int>(view); }

// The picture of a graphics button: a depth plot with a curve.
QIcon GraphicsIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(4, 4, 24, 24);
  p.drawLine(4, 9, 28, 9);
  p.setPen(QPen(QColor(0, 0, 200), 2));
  const QPointF curve[] = {{7, 10}, {12, 14}, {10, 18}, {18, 22}, {15, 25}, {24, 27}};
  p.drawPolyline(curve, 6);
  return QIcon(pixmap);
}

// An entry's value rounded to the nearest integer, halves to even.
int RoundedCount(long double value) { return static_cast<int>(std::nearbyint(ClampToInteger(value))); }

}  // namespace

TGraphicsButton::TGraphicsButton(QWidget* parent) : QToolButton(parent) {
  setIcon(GraphicsIcon());
  setIconSize(QSize(32, 32));
  // The button takes no focus itself, so a mouse press hands it on to the form, which accepts
  // click focus. The entry being typed loses the focus that way and is checked before the click
  // arrives.
  setFocusPolicy(Qt::NoFocus);
}

// Reading the mark also clears it, so one press answers for one click. A click made without the
// mouse finds it unset.
bool TGraphicsButton::TakePressed() { return std::exchange(Pressed_, false); }

void TGraphicsButton::mousePressEvent(QMouseEvent* event) {
  // Set before the base class handles the press, so it is already there when the clicked signal
  // follows on release.
  Pressed_ = true;
  QToolButton::mousePressEvent(event);
}

TDlgInputMotion::TDlgInputMotion(TInputHost& host) : TInputForm(host, kCaption) {
  QLabel* fileLabel = NewLabel(QStringLiteral("Name of file for input cone data"), "Label1");
  EdtWord = NewTextEntry("EdtWord");
  EdtWord->setMinimumWidth(EdtWord->fontMetrics().averageCharWidth() * 48);
  fileLabel->setBuddy(EdtWord);
  BtnBrowse = NewButton("BtnBrowse", QStringLiteral("&Browse..."));
  Button1 = NewButton("Button1", QStringLiteral("Edit File"));

  DataEdit1 = NewEntry("DataEdit1", QStringLiteral("Number of data lines to be read from the file"));
  DataEdit1->SetIntegerOnly(true);
  DataEdit1->SetMinVal(kMinCptLines);
  // The analysis holds at most this many CPT points.
  DataEdit1->SetMaxVal(kMaxCptPoints);
  DataEdit4 = NewEntry("DataEdit4", QStringLiteral("Number of header lines in file containing cone data"));
  DataEdit4->SetIntegerOnly(true);
  DataEdit4->SetMaxVal(kMaxCptHeaderLines);
  DataEdit5 = NewEntry("DataEdit5", QStringLiteral("Number of data columns per line to be read from the data file"));
  DataEdit5->SetIntegerOnly(true);
  DataEdit5->SetMinVal(kMinCptColumns);
  DataEdit5->SetMaxVal(kMaxCptColumns);
  DataEdit6 = NewEntry("DataEdit6", QStringLiteral("Unit conversion factor for stress, Ua"));
  DataEdit6->SetMaxVal(kMaxUa);
  // Starts at a factor of 1. LoadControls and StoreControls both pass this entry by, so the factor
  // is used for reading but is not stored with the project.
  DataEdit6->SetNumber(1.0L);

  Image1 = new TGraphicsButton(this);
  Image1->setObjectName("Image1");
  SpeedButton1 = new TGraphicsButton(this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton2 = new TGraphicsButton(this);
  SpeedButton2->setObjectName("SpeedButton2");
  // A click anywhere in the window takes the focus from the entry being
  // typed, which checks it, whether or not the window sits in an MDI frame.
  setFocusPolicy(Qt::ClickFocus);
  ProfileLabel = NewLabel({}, "ProfileLabel");
  Button2 = NewCloseButton("Button2");

  auto* layout = new QGridLayout(this);
  int row = 0;
  layout->addWidget(fileLabel, row++, 0, 1, 3);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(EdtWord, 1);
  fileRow->addWidget(BtnBrowse);
  fileRow->addWidget(Button1);
  layout->addLayout(fileRow, row++, 0, 1, 3);
  layout->setRowMinimumHeight(row++, 6);
  // The row number advances only with the second widget, so that label and entry share a row. The
  // lambdas capture row by reference, which makes the order of the calls below the order on
  // screen.
  const auto entryRow = [&](TDataEdit* edit) {
    layout->addWidget(edit->EditLabel(), row, 0);
    layout->addWidget(edit, row++, 1);
  };
  const auto note = [&](const char* text, const char* name) {
    QLabel* label = NewLabel(QString::fromLatin1(text), name);
    label->setIndent(12);
    layout->addWidget(label, row++, 0, 1, 3);
  };
  entryRow(DataEdit1);
  entryRow(DataEdit4);
  entryRow(DataEdit5);
  note("( The first two columns are reserved for Depth and  Qc )", "Label5");
  entryRow(DataEdit6);
  note("( ksf is required for English units and kPa is used for S.I. units)", "Label6");
  note("(Ex. Ua=1000 if MPa instead of kPa is used in the field CPT data.)", "Label7");
  layout->setRowMinimumHeight(row++, 6);
  const auto graphicsRow = [&](QToolButton* button, const char* text, const char* name) {
    auto* line = new QHBoxLayout;
    line->addWidget(button);
    line->addWidget(NewLabel(QString::fromLatin1(text), name), 1);
    layout->addLayout(line, row++, 0, 1, 3);
  };
  graphicsRow(Image1, " Graphics Button - Qc versus depth", "Label8");
  graphicsRow(SpeedButton1, " Graphics Button - Converted SPT versus depth", "Label9");
  graphicsRow(SpeedButton2, " Graphics Button - Converted Su versus depth", "Label10");
  layout->setRowMinimumHeight(row++, 6);
  layout->addWidget(ProfileLabel, row, 0, 1, 2);
  layout->addWidget(Button2, row, 2, Qt::AlignRight);
  layout->setColumnStretch(2, 1);

  connect(EdtWord, &QLineEdit::textChanged, this, [this](const QString& text) { Button1->setEnabled(!text.isEmpty()); });
  connect(BtnBrowse, &QPushButton::clicked, this, &TDlgInputMotion::BtnBrowseClick);
  connect(Button1, &QPushButton::clicked, this, &TDlgInputMotion::Button1Click);
  connect(Image1, &QToolButton::clicked, this, &TDlgInputMotion::Image1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TDlgInputMotion::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TDlgInputMotion::SpeedButton2Click);
  // The field is still empty here and no textChanged has been sent for it, so the starting state
  // has to be set by hand.
  Button1->setEnabled(false);
}

TDlgInputMotion::~TDlgInputMotion() = default;

void TDlgInputMotion::LoadControls() {
  LoadText(*EdtWord, Project().CptDataFile);
  // Set directly because Qt sends no textChanged when the loaded name equals the one already
  // shown.
  Button1->setEnabled(!EdtWord->text().isEmpty());
  // The counts show what the project holds, also before they were set
  // (0 in a new project); reading checks them.
  TDataEdit* counts[3] = {DataEdit1, DataEdit4, DataEdit5};
  // The order line count, header lines, columns must match the entries above and the index that
  // StoreCount works out for LoadedCounts_.
  const int values[3] = {Project().CptLineCount, Project().CptHeaderLines, Project().CptColumns};
  for (int k = 0; k < 3; ++k) {
    counts[k]->SetLoading(true);
    counts[k]->SetNumber(values[k]);
    counts[k]->SetLoading(false);
    // The text is kept as the entry formats it, not the number, because StoreCount compares texts
    // to tell whether the user changed it.
    LoadedCounts_[k] = counts[k]->text();
  }
  ShowProfileSummary();
  // A derived view of the other unit system no longer matches the project's
  // profile: it goes, with its window.
  for (auto& plot : Display_)
    if (plot && plot->Units() != Project().Units) plot.reset();
}

void TDlgInputMotion::StoreCount(TDataEdit& edit, int& field) {
  // Position of the entry in LoadedCounts_: 0 for the line count, 1 for the header lines, 2 for
  // the columns. An entry other than these three would be taken for the columns.
  const int k = &edit == DataEdit1 ? 0 : (&edit == DataEdit4 ? 1 : 2);
  // An entry the user left as it was loaded keeps the project's value.
  if (edit.text() == LoadedCounts_[k]) return;
  StoreInteger(edit, field);
}

void TDlgInputMotion::StoreControls() {
  StoreText(*EdtWord, Project().CptDataFile);
  StoreCount(*DataEdit1, Project().CptLineCount);
  StoreCount(*DataEdit4, Project().CptHeaderLines);
  StoreCount(*DataEdit5, Project().CptColumns);
}

void TDlgInputMotion::ShowProfileSummary() {
  // Y holds the depth of a point, so the first and last points give the depth range shown below.
  const std::vector<TFloatPoint> profile = ProjectCptProfile(Project());
  if (profile.empty()) {
    // A table that could not be read stays the project's CPT data.
    if (const auto& kept = Project().UnreadableCptTable)
      ProfileLabel->setText(QStringLiteral("The CPT table file %1 could not be read; it is kept as it is\n"
                                           "until CPT data are read here.")
                                .arg(QFileInfo(QString::fromStdString(kept->FileName)).fileName()));
    else
      ProfileLabel->setText(QStringLiteral("The project holds no CPT profile."));
    return;
  }
  const char* unit = Project().Units == kUnitsSI ? "m" : "ft";
  // The number of points fills %1 first; the call with three strings then fills %2 to %4 in a
  // single pass.
  ProfileLabel->setText(QStringLiteral("The project's CPT profile: %1 points, depth %2 to %3 %4.")
                            .arg(profile.size())
                            .arg(QString::fromStdString(FormatGeneral(profile.front().Y, 8)),
                                 QString::fromStdString(FormatGeneral(profile.back().Y, 8)), unit));
}

void TDlgInputMotion::BtnBrowseClick() {
  const QString preset = EdtWord->text();
  // When AskFileName is set, it answers in place of the file dialog.
  const QString chosen = AskFileName ? AskFileName(preset)
                                     : QFileDialog::getOpenFileName(
                                           this, QStringLiteral("Open"), preset,
                                           QStringLiteral("CPT recors(.txt) (*.txt *.acc);;All Files (*.*) (*)"), nullptr,
                                           QFileDialog::ReadOnly);
  // An empty answer means the choice was cancelled. Choosing the same name again is no change
  // either, so the project is not marked as modified.
  if (chosen.isEmpty() || chosen == EdtWord->text()) return;
  EdtWord->setText(chosen);
  MarkModified();
}

void TDlgInputMotion::Button1Click() {
  EditTextFile(QString::fromStdString(Host().WordProcessorPath()), EdtWord->text(), this);
}

bool TDlgInputMotion::EntryLayout(TCptFileLayout& layout) {
  try {
    // Number() may raise EAssignError, which leaves the layout partly filled; callers use it only
    // when the result is true. Rounding turns 12.5 into 12 and 13.5 into 14.
    layout.LineCount = RoundedCount(DataEdit1->Number());
    layout.HeaderLines = RoundedCount(DataEdit4->Number());
    layout.Columns = RoundedCount(DataEdit5->Number());
    layout.Ua = DataEdit6->Number();
  } catch (const EAssignError& e) {
    TNotifier::ShowMessage(QString::fromStdString(e.what()), this);
    return false;
  }
  // The entries are checked together here, after each has given a number; an empty text means that
  // the layout can be used.
  const std::string problem = CptLayoutProblem(layout);
  if (problem.empty()) return true;
  TNotifier::ShowMessage(QString::fromStdString(problem), this);
  return false;
}

bool TDlgInputMotion::Read(TCptView view, const QString& fileName, bool showErrors) {
  TCptFileLayout layout;
  // Problems with the entries are reported even when showErrors is false; that flag silences only
  // the errors of reading the file.
  if (!EntryLayout(layout)) return false;
  std::vector<TFloatPoint> profile;
  try {
    // Read into a local list, so a failure part way through leaves the project's profile as it
    // was.
    profile = ReadCptDataFile(fileName.toStdString(), layout);
  } catch (const EInOutError& e) {
    if (showErrors) TNotifier::ShowMessage(QString(kReadError) + "\r" + QString::fromStdString(e.what()), this);
    return false;
  }
  // The whole file was read: the profile becomes the project's.
  AdoptCptProfile(Project(), profile);
  MarkModified();
  ShowProfileSummary();
  // Has to follow the adoption of the profile, since the display is computed from what the project
  // now holds.
  FillDisplay(view);
  return true;
}

void TDlgInputMotion::FillDisplay(TCptView view) {
  // Cone resistance needs no derived plot: GraphicsButtonClick shows the project's own MotionInput
  // plot for it.
  if (view == TCptView::ConeResistance) return;
  // A fresh display plot: a window still showing the last one closes with
  // it, and the next one opens on the new values.
  auto plot = std::make_unique<TGraphPlot>();
  plot->XOnTop = true;
  SetCptView(*plot, view, ProjectCptProfile(Project()), Project().Units);
  // The assignment destroys the previous plot of this view, so pointers obtained from DisplayPlot
  // before are no longer valid.
  Display_[static_cast<std::size_t>(ViewIndex(view))] = std::move(plot);
}

bool TDlgInputMotion::ReadMotionData(const QString& fileName, bool showErrors) {
  return Read(TCptView::ConeResistance, fileName, showErrors);
}

bool TDlgInputMotion::ReadMotionDataSPT(const QString& fileName, bool showErrors) {
  return Read(TCptView::BlowCount, fileName, showErrors);
}

bool TDlgInputMotion::ReadMotionDataSu(const QString& fileName, bool showErrors) {
  return Read(TCptView::UndrainedStrength, fileName, showErrors);
}

// Null until FillDisplay has made the view, and again after LoadControls has dropped it for a
// change of units.
TGraphPlot* TDlgInputMotion::DisplayPlot(TCptView view) const {
  return Display_[static_cast<std::size_t>(ViewIndex(view))].get();
}

bool TDlgInputMotion::CheckFocusedEntry(TGraphicsButton& button) {
  // Null when the focus is elsewhere or on a widget that is not a TDataEdit.
  auto* entry = qobject_cast<TDataEdit*>(focusWidget());
  // The press took the focus from the entry and checked it; an entry that
  // has the focus now was refused, with its message.
  if (button.TakePressed()) return entry == nullptr;
  // No mouse press came before this click, so the focus never moved and the entry has not been
  // checked yet.
  return ValidateDataControl(entry);
}

void TDlgInputMotion::GraphicsButtonClick(TGraphicsButton& button, TCptView view) {
  // Comes first because the read takes its layout from the entries; a refused one stops the
  // command before any file is touched.
  if (!CheckFocusedEntry(button)) return;
  const QString name = EdtWord->text();
  if (name.isEmpty() && !ProjectCptProfile(Project()).empty()) {
    // No file named: the project's own profile (of an opened project) is shown.
    FillDisplay(view);
  } else if (!QFileInfo::exists(name)) {
    // A name that is there but is no regular file (a pipe, a device) is
    // refused by the read, with its reason.
    TNotifier::ShowMessage(QStringLiteral("File %1 does not exists").arg(name), this);
    // An empty name ends here as well when the project has no profile to fall back on.
    return;
  } else if (!Read(view, name, true)) {
    return;
  }
  // By now the view was filled either from the project's profile or by Read.
  TGraphPlot* plot = view == TCptView::ConeResistance ? Tables().MotionInput.get() : DisplayPlot(view);
  if (!plot) return;
  // A handler in OnShowPlot takes over the showing. Otherwise the plot opens in the MDI area of
  // this window, or without one when the window stands alone.
  if (OnShowPlot)
    OnShowPlot(*plot);
  else
    korba::ShowPlot(*plot, SubWindow() ? SubWindow()->mdiArea() : nullptr);
}

}  // namespace korba
