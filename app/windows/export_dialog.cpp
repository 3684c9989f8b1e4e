/*
 * Shows the plots as a check list and writes the checked ones to a single workbook. Showing the
 * dialog rebuilds the list, with row i standing for Plots_[i], and the rows' check states are the
 * only record of the choice. Changes by hand, by the two select buttons or by a rebuild all end in
 * CheckGenerateBtn, which keeps the Generate button in step. Generating turns checked rows into
 * plot pointers, asks for a file name, writes the workbook and then opens it.
 */
#include "export_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "busy_cursor.h"
#include "desktop_shell.h"
#include "message_notifier.h"
#include "plot_workbook.h"
#include "utilities.h"

namespace korba {

namespace {

QString AskWorkbookFileName(QWidget* parent, const QString& proposed) {
  QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Export to Excel"), proposed,
                                              QStringLiteral("Excel Workbook (*.xlsx);;All Files (*)"));
  // A cancelled dialog gives an empty name, which must stay empty because Button3Click takes that
  // as a cancel. Any suffix counts: "pile" becomes "pile.xlsx", while "pile.dat" is kept.
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xlsx");
  return name;
}

}  // namespace

// The list stays empty here; FormActivate fills it when the dialog is shown.
TDlgExport::TDlgExport(std::vector<TExportPlot> plots, QWidget* parent)
    : QDialog(parent), AskFileName(AskWorkbookFileName), Plots_(std::move(plots)) {
  setWindowTitle(QStringLiteral("Export to Excel"));

  auto* group = new QGroupBox(QStringLiteral("Available Plots"), this);
  CheckListBoxPlots = new QListWidget(group);
  CheckListBoxPlots->setObjectName(QStringLiteral("CheckListBoxPlots"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(CheckListBoxPlots);
  // Checking or unchecking one plot by hand updates the Generate button at once.
  connect(CheckListBoxPlots, &QListWidget::itemChanged, this, [this] { CheckGenerateBtn(); });

  SelectAllButton = new QPushButton(QStringLiteral("Select All"), this);
  UnselectAllButton = new QPushButton(QStringLiteral("Unselect All"), this);
  GenerateButton = new QPushButton(QStringLiteral("Generate Excel File"), this);
  CloseButton = new QPushButton(QStringLiteral("Close Window"), this);
  connect(SelectAllButton, &QPushButton::clicked, this, &TDlgExport::Button1Click);
  connect(UnselectAllButton, &QPushButton::clicked, this, &TDlgExport::Button2Click);
  connect(GenerateButton, &QPushButton::clicked, this, &TDlgExport::Button3Click);
  connect(CloseButton, &QPushButton::clicked, this, &TDlgExport::Button4Click);
  // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
  // them while the user works in the list.
  for (QPushButton* button : {SelectAllButton, UnselectAllButton, GenerateButton, CloseButton})
    button->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(SelectAllButton);
  buttons->addWidget(UnselectAllButton);
  buttons->addSpacing(12);
  buttons->addWidget(GenerateButton);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);

  auto* top = new QHBoxLayout;
  top->addWidget(group, 1);
  top->addLayout(buttons);

  auto* notes = new QLabel(QStringLiteral("The workbook is saved to the file you choose, then opened in the "
                                          "spreadsheet program (if available).\n"
                                          "Please wait until all the data has been exported to Excel."),
                           this);
  notes->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(notes);
  // The height is taken from Plots_ because the parameter has been moved from; ten plots reserve
  // twelve text lines.
  CheckListBoxPlots->setMinimumSize(fontMetrics().averageCharWidth() * 46,
                                    fontMetrics().height() * static_cast<int>(Plots_.size() + 2));
}

// The rebuild drops the checks of an earlier showing and restores the default choice.
void TDlgExport::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TDlgExport::FormActivate() {
  // Setting a check state emits itemChanged, which would recount the list for every row; the
  // single call at the end replaces those.
  const QSignalBlocker quiet(CheckListBoxPlots);
  CheckListBoxPlots->clear();
  for (const TExportPlot& entry : Plots_) {
    // An entry without a plot still gets a row, with an empty caption, so that row numbers keep
    // matching Plots_ for GetPlotPt. The list owns the item, and clear() deletes it.
    auto* item = new QListWidgetItem(QString::fromStdString(entry.Plot ? entry.Plot->Caption : std::string()),
                                     CheckListBoxPlots);
    const bool results = entry.Plot && entry.HasResults && entry.HasResults();
    // Without ItemIsEnabled the user cannot check the row, and CheckEnabled skips it, so a plot
    // without results stays unchecked and out of the count.
    item->setFlags(results ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
    item->setCheckState(results ? Qt::Checked : Qt::Unchecked);
  }
  CheckGenerateBtn();
}

// Index 1 gives Plots_[0]. The result is also null for an entry that has no plot, so callers must
// test it.
const TGraphPlot* TDlgExport::GetPlotPt(int index) const {
  if (!InRangeInt(index, 1, static_cast<int>(Plots_.size()))) return nullptr;
  return Plots_[static_cast<std::size_t>(index - 1)].Plot;
}

int TDlgExport::GetNPlots() const {
  int checked = 0;
  for (int i = 0; i < CheckListBoxPlots->count(); ++i)
    if (CheckListBoxPlots->item(i)->checkState() == Qt::Checked) ++checked;
  return checked;
}

void TDlgExport::CheckGenerateBtn() { GenerateButton->setEnabled(GetNPlots() > 0); }

void TDlgExport::CheckEnabled(bool checked) {
  {
    // The inner block ends the signal blocking before the one recount below. With ten rows of
    // which four are enabled, Select All gives a count of 4.
    const QSignalBlocker quiet(CheckListBoxPlots);
    for (int i = 0; i < CheckListBoxPlots->count(); ++i) {
      QListWidgetItem* item = CheckListBoxPlots->item(i);
      if (item->flags() & Qt::ItemIsEnabled) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  CheckGenerateBtn();
}

void TDlgExport::Button1Click() { CheckEnabled(true); }

void TDlgExport::Button2Click() { CheckEnabled(false); }

void TDlgExport::Button3Click() {
  std::vector<const TGraphPlot*> chosen;
  // Rows count from 0 but GetPlotPt counts from 1, hence i + 1.
  for (int i = 0; i < CheckListBoxPlots->count(); ++i)
    if (CheckListBoxPlots->item(i)->checkState() == Qt::Checked && GetPlotPt(i + 1)) chosen.push_back(GetPlotPt(i + 1));
  if (chosen.empty()) return;
  const QString fileName = AskFileName ? AskFileName(this, FileName_) : QString();
  if (fileName.isEmpty()) return;
  // Kept before writing, so that after a failed export the next attempt proposes the same file.
  FileName_ = fileName;
  try {
    // Destroyed on leaving the try block, also when an exception is thrown, so it is gone before
    // the message box or OpenDocument runs.
    const TBusyCursor busy;
    WritePlotWorkbook(QDir::toNativeSeparators(fileName).toStdString(), chosen);
  } catch (const Exception& e) {
    TNotifier::MessageDlg(QString::fromStdString(e.what()), TMsgDlgType::Error, QMessageBox::Ok, this);
    return;
  }
  // Reached only after a successful write. The path is made absolute because a file URL built from
  // a relative one would not locate the file.
  OpenDocument(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()), QStringLiteral("spreadsheet program"),
               this);
}

void TDlgExport::Button4Click() { close(); }

}  // namespace korba
