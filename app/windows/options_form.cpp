/*
 * Lays out two number entries and an editor path in two group boxes and moves their values between
 * the window and their owners. LoadControls fills the numbers from the project and the path from
 * the host, and StoreControls writes them back the same way. StoreControls does not test the
 * increment length itself, so CheckEntries has to accept it first. The Browse button changes only
 * the path shown in the window; the host gets it when StoreControls runs.
 */
#include "options_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data_edit.h"
#include "expression_evaluator.h"
#include "message_notifier.h"

namespace korba {

namespace {

constexpr long double kMaxPrintEvery = 500;
constexpr long double kMaxIncrementLength = 500;
// An increment length this small counts as none given: the window shows 1.
constexpr long double kNoIncrementLength = 1e-6L;

QString ChooseProgram(QWidget* parent, const QString& current) {
  const QString programs = QStringLiteral("Programs (*.exe *.com)");
  const QString all = QStringLiteral("All Files (*)");
  // Programs here mostly have no extension: start with all files unless the
  // current one is named like a program.
  const QString suffix = QFileInfo(current).suffix().toLower();
  // The filter passed by address preselects an entry of the list: C:\Windows\notepad.exe has the
  // suffix exe and starts with programs, a path without a suffix starts with all files.
  // Lower-casing makes NOTEPAD.EXE count as well.
  QString filter = (suffix == "exe" || suffix == "com") ? programs : all;
  return QFileDialog::getOpenFileName(parent, QString(), current, programs + ";;" + all, &filter,
                                      QFileDialog::ReadOnly);
}

}  // namespace

TDlgOptions::TDlgOptions(TInputHost& host) : TInputForm(host, QStringLiteral("Control Options")), Browser(ChooseProgram) {
  DataEdit2 = NewEntry("DataEdit2", QStringLiteral("&Print only every "));
  DataEdit2->EditLabel()->setObjectName("Label2");
  // Any number from 1 to 500; it is rounded to a whole one when stored.
  DataEdit2->SetMinVal(1);
  DataEdit2->SetMaxVal(kMaxPrintEvery);
  DataEdit2->SetNumber(1);
  DataEdit3 = NewEntry("DataEdit3", QStringLiteral("Length of each computation &increment "), QStringLiteral("L2"));
  DataEdit3->EditLabel()->setObjectName("Label3");
  // Only the upper limit is set here; zero and negative lengths are refused in CheckEntries.
  DataEdit3->SetMaxVal(kMaxIncrementLength);
  DataEdit3->SetNumber(1);
  // The editor is a program setting: editing it does not change the project.
  EdtWord = new QLineEdit(this);
  EdtWord->setObjectName("EdtWord");
  EdtWord->setText(QStringLiteral("C:\\Windows\\notepad.exe"));
  EdtWord->setMinimumWidth(EdtWord->fontMetrics().averageCharWidth() * 48);
  BtnBrowse = NewButton("BtnBrowse", QStringLiteral("&Browse..."));
  connect(BtnBrowse, &QPushButton::clicked, this, &TDlgOptions::BtnBrowseClick);

  auto* print = new QGroupBox(QStringLiteral("Print Controls"), this);
  print->setObjectName("GroupBox1");
  auto* printLayout = new QGridLayout(print);
  printLayout->addWidget(DataEdit2->EditLabel(), 0, 0);
  printLayout->addWidget(DataEdit2, 0, 1);
  printLayout->addWidget(NewLabel(QStringLiteral("computation increment(s)"), "Label4"), 0, 2);
  printLayout->addWidget(DataEdit3->EditLabel(), 1, 0);
  printLayout->addWidget(DataEdit3, 1, 1);
  printLayout->setColumnStretch(2, 1);

  auto* editor = new QGroupBox(QStringLiteral("Text Editor"), this);
  editor->setObjectName("GroupBox2");
  auto* editorLayout = new QHBoxLayout(editor);
  editorLayout->addWidget(EdtWord, 1);
  editorLayout->addWidget(BtnBrowse);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(print);
  layout->addWidget(editor);
  layout->addWidget(NewCloseButton("Button4"), 0, Qt::AlignRight);
}

void TDlgOptions::LoadControls() {
  LoadNumber(*DataEdit2, Project().PrintEvery);
  const long double increment = Project().IncrementLength;
  // A stored length of 0 is below the threshold and shows as 1, while 0.5 shows as it is.
  LoadNumber(*DataEdit3, increment, increment < kNoIncrementLength ? 1.0L : increment);
  LoadText(*EdtWord, Host().WordProcessorPath());
}

bool TDlgOptions::CheckEntries() {
  // The pile is cut into increments of this length: it must have one.
  long double increment = 0;
  // Text that gives no number throws and leaves increment at 0, so it ends in the same message as
  // a zero or negative length.
  try {
    increment = DataEdit3->Number();
  } catch (const EAssignError&) {
  }
  if (increment > 0) return true;
  TNotifier::ShowMessage(QStringLiteral("Entry must be greater than 0."), this);
  DataEdit3->setFocus();
  DataEdit3->selectAll();
  return false;
}

void TDlgOptions::StoreControls() {
  Host().SetWordProcessorPath(EdtWord->text().toStdString());
  StoreInteger(*DataEdit2, Project().PrintEvery);
  StoreNumber(*DataEdit3, Project().IncrementLength);
}

void TDlgOptions::BtnBrowseClick() {
  // An empty std::function throws when called, so it is tested first and then counts as a
  // cancelled choice, which leaves the path alone.
  const QString chosen = Browser ? Browser(this, EdtWord->text()) : QString();
  if (!chosen.isEmpty()) EdtWord->setText(chosen);
}

}  // namespace korba
