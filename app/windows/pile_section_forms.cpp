#include "pile_section_forms.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data_edit.h"
#include "expression_evaluator.h"
#include "input_rules.h"
#include "message_notifier.h"
#include "section_sketch.h"

namespace korba {

namespace {

// A stick-up below the ground surface makes no sense: leaving the entry with
// a negative length puts 0 in its place.
void StickupRule(TDataEdit* edit) {
  QObject::connect(edit, &TDataEdit::Exited, edit, [edit] {
    long double value = 0;
    try {
      value = edit->Number();
    } catch (const EAssignError&) {
      return;  // the entry's own check reports it
    }
    if (value >= 0) return;
    TNotifier::MessageDlg(QStringLiteral("Pile Stickup Length should be a positive number\rIt will be set as 0"),
                          TMsgDlgType::Information, QMessageBox::Ok, edit);
    edit->SetNumber(0);
    edit->setFocus();
  });
}

// The entries one under the other, each with its label to the left.
void AddEntryRows(QGridLayout& layout, std::initializer_list<TDataEdit*> entries, int firstRow = 0) {
  int row = firstRow;
  for (TDataEdit* edit : entries) {
    layout.addWidget(edit->EditLabel(), row, 0);
    layout.addWidget(edit, row, 1);
    ++row;
  }
}

}  // namespace

// ---------------------------------------------------------------- circular

TfrmShaftpeneta::TfrmShaftpeneta(TInputHost& host) : TInputForm(host, QStringLiteral("Circular Pile Properties"), 20) {
  DataEdit1 = NewEntry("DataEdit1", QStringLiteral("&Pile Stickup Length, PSL"), QStringLiteral("L2"));
  DataEdit8 = NewEntry("DataEdit8", QStringLiteral("&Outer Diameter, OD"), QStringLiteral("L1"));
  DataEdit9 = NewEntry("DataEdit9", QStringLiteral("&Inner Diameter, ID"), QStringLiteral("L1"));
  DataEdit10 = NewEntry("DataEdit10", QStringLiteral("&Total Length, TL"), QStringLiteral("L2"));
  DataEdit11 = NewEntry("DataEdit11", QStringLiteral("&Lower End Section Length, ESL"), QStringLiteral("L2"));
  DataEdit12 = NewEntry("DataEdit12", QStringLiteral("Inner &Diameter of Lower-End Section, EID"), QStringLiteral("L1"));
  DataEdit13 = NewEntry("DataEdit13", QStringLiteral("Zero-&Friction Length from Ground, ZFL"), QStringLiteral("L2"));
  StickupRule(DataEdit1);
  // An end section is as long as it is, or none (0); a negative length
  // would be saved and taken by the analysis as none.
  DataEdit11->SetMinVal(0);
  Label1 = NewLabel(QStringLiteral("(Note: leave values of end section as zero if none is present)"), "Label1");

  GroupBox4 = new QGroupBox(QStringLiteral("Plugged / Unplugged Conditions "), this);
  GroupBox4->setObjectName("GroupBox4");
  auto* plugGroup = new QButtonGroup(this);
  OptIntPlug = new QRadioButton(QStringLiteral("Internal Pile Plug Calculated by Program"), GroupBox4);
  OptIntPlug->setObjectName("OptIntPlug");
  OptPlug = new QRadioButton(QStringLiteral("Plugged for open-ended pile"), GroupBox4);
  OptPlug->setObjectName("OptPlug");
  OptUnplug = new QRadioButton(QStringLiteral("Unplugged for open-ended pile"), GroupBox4);
  OptUnplug->setObjectName("OptUnplug");
  auto* plugLayout = new QVBoxLayout(GroupBox4);
  int id = 0;
  for (QRadioButton* radio : {OptIntPlug, OptPlug, OptUnplug}) {
    plugGroup->addButton(radio, id++);
    plugLayout->addWidget(radio);
  }

  auto* sketch = new TPileElevationSketch(this);
  sketch->setObjectName("PileSketch");
  // Each dimension of the sketch leads to its entry.
  sketch->SetEntries({{TPileElevationSketch::PSL, DataEdit1},
                      {TPileElevationSketch::OD, DataEdit8},
                      {TPileElevationSketch::ID, DataEdit9},
                      {TPileElevationSketch::TL, DataEdit10},
                      {TPileElevationSketch::ESL, DataEdit11},
                      {TPileElevationSketch::EID, DataEdit12},
                      {TPileElevationSketch::ZFL, DataEdit13}});

  auto* entries = new QGridLayout;
  AddEntryRows(*entries, {DataEdit1, DataEdit8, DataEdit9, DataEdit10, DataEdit11, DataEdit12, DataEdit13});
  entries->addWidget(Label1, 7, 0, 1, 2);
  entries->setRowMinimumHeight(8, 6);
  entries->addWidget(GroupBox4, 9, 0, 1, 2);
  entries->setRowStretch(10, 1);
  entries->addWidget(NewCloseButton("Button1"), 11, 1, Qt::AlignRight);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(entries);
  layout->addWidget(sketch);
}

void TfrmShaftpeneta::LoadControls() {
  const TProgramData& project = Project();
  const bool inner = HasInnerDiameter(project);
  const bool endSection = HasLowerEndSection(project);
  // A section without a wall has no inner diameter nor lower end section:
  // they are 0 (a value the user could not reach would still be checked by
  // the analysis). A closed end only puts the end section out of use: it
  // keeps its values for the day the pipe is open-ended again.
  LoadNumber(*DataEdit1, project.StickupLength);
  LoadNumber(*DataEdit8, project.OuterDiameter);
  LoadNumber(*DataEdit9, project.InnerDiameter, inner ? project.InnerDiameter : 0);
  LoadNumber(*DataEdit10, project.TotalLength);
  LoadNumber(*DataEdit11, project.LowerSectionLength, inner ? project.LowerSectionLength : 0);
  LoadNumber(*DataEdit12, project.LowerSectionInnerDiameter, inner ? project.LowerSectionInnerDiameter : 0);
  LoadNumber(*DataEdit13, project.ZeroFrictionLength);
  DataEdit9->setEnabled(inner);
  DataEdit11->setEnabled(endSection);
  DataEdit12->setEnabled(endSection);
  Label1->setEnabled(endSection);
  // The plug of an open-ended pipe.
  GroupBox4->setVisible(endSection);
  OptIntPlug->setChecked(project.PlugCondition == 0);
  OptPlug->setChecked(project.PlugCondition == 1);
  OptUnplug->setChecked(project.PlugCondition == 2);
  if (auto* sketch = findChild<TPileElevationSketch*>()) sketch->SetSection(inner, endSection);
}

bool TfrmShaftpeneta::CheckEntries() {
  // A bore must leave a wall: an inner diameter not below the outer one
  // gives a section of no or negative area, which the analysis refuses. No
  // bore (0) is always taken, as is a section not given yet. The bore of
  // the lower end section counts only where the pile uses one: a closed end
  // keeps it greyed and unused, and neither the window nor the analysis
  // holds the user to it then. The values compared are those the project
  // file will hold: an entry shows and the file keeps ten digits, so a bore
  // a hair below the outer diameter is the outer diameter to the analysis.
  const auto number = [](TDataEdit& edit, long double& value) {
    try {
      value = ProjectFileValue(edit.Number());
      return true;
    } catch (const EAssignError&) {
      return false;  // its own check reports it
    }
  };
  long double outer = 0, endLength = 0;
  if (!DataEdit9->isEnabled() || !number(*DataEdit8, outer)) return true;
  const bool endSection = DataEdit12->isEnabled() && number(*DataEdit11, endLength) && endLength > 0;
  for (TDataEdit* bore : {DataEdit9, endSection ? DataEdit12 : nullptr}) {
    long double inner = 0;
    if (!bore || !number(*bore, inner) || inner == 0 || (inner > 0 && inner < outer)) continue;
    TNotifier::ShowMessage(QString(bore->Caption()).remove('&') + " must be at least 0 and less than the outer diameter " +
                               QString::fromStdString(FormatShownNumber(outer)) + " " + DataEdit8->GetUnitsText() + ".",
                           this);
    bore->setFocus();
    bore->selectAll();
    return false;
  }
  return true;
}

void TfrmShaftpeneta::StoreControls() {
  TProgramData& project = Project();
  StoreNumber(*DataEdit1, project.StickupLength);
  StoreNumber(*DataEdit8, project.OuterDiameter);
  StoreNumber(*DataEdit9, project.InnerDiameter);
  StoreNumber(*DataEdit10, project.TotalLength);
  StoreNumber(*DataEdit11, project.LowerSectionLength);
  StoreNumber(*DataEdit12, project.LowerSectionInnerDiameter);
  StoreNumber(*DataEdit13, project.ZeroFrictionLength);
  if (OptIntPlug->isChecked()) Store(project.PlugCondition, 0);
  if (OptPlug->isChecked()) Store(project.PlugCondition, 1);
  if (OptUnplug->isChecked()) Store(project.PlugCondition, 2);
}

// ---------------------------------------------------------------- non-circular

TfrmNCsection::TfrmNCsection(TInputHost& host) : TInputForm(host, QStringLiteral("Noncircular Pile Properties"), 30) {
  DataEdit1 = NewEntry("DataEdit1", QStringLiteral("&Pile Stickup Length, PSL"), QStringLiteral("L2"));
  DataEdit3 = NewEntry("DataEdit3", QStringLiteral("&Perimeter for Noncircular Section "), QStringLiteral("L1"));
  DataEdit4 = NewEntry("DataEdit4", QStringLiteral("Tip &Area for Noncircular Section "), QStringLiteral("L²"));
  DataEdit5 = NewEntry("DataEdit5", QStringLiteral("&Total Length, TL"), QStringLiteral("L2"));
  DataEdit6 = NewEntry("DataEdit6", QStringLiteral("Zero-&Friction from Length Ground, ZFL"), QStringLiteral("L2"));
  StickupRule(DataEdit1);

  auto* examples = new TSectionExamples(this);
  examples->setObjectName("SectionExamples");

  auto* entries = new QGridLayout;
  AddEntryRows(*entries, {DataEdit1, DataEdit3, DataEdit4, DataEdit5, DataEdit6});
  entries->setRowStretch(5, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(entries);
  layout->addWidget(examples);
  layout->addWidget(NewCloseButton("Button1"), 0, Qt::AlignRight);
}

void TfrmNCsection::LoadControls() {
  const TProgramData& project = Project();
  LoadNumber(*DataEdit1, project.StickupLength);
  LoadNumber(*DataEdit3, project.Perimeter);
  LoadNumber(*DataEdit4, project.TipArea);
  LoadNumber(*DataEdit5, project.TotalLength);
  LoadNumber(*DataEdit6, project.ZeroFrictionLength);
}

void TfrmNCsection::StoreControls() {
  TProgramData& project = Project();
  StoreNumber(*DataEdit1, project.StickupLength);
  StoreNumber(*DataEdit3, project.Perimeter);
  StoreNumber(*DataEdit4, project.TipArea);
  StoreNumber(*DataEdit5, project.TotalLength);
  StoreNumber(*DataEdit6, project.ZeroFrictionLength);
}

}  // namespace korba
