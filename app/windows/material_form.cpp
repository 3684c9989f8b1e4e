/*
 * Builds the pile material window and carries its entries between the controls and the project.
 * LoadControls fills the controls, EnableControls greys out what the chosen type and area mode do
 * not use, and StoreControls writes the choices back and clears values that no longer apply. The
 * radio groups drive EnableControls, so it runs on each toggle, before anything is stored; it
 * therefore takes the pile type from the buttons and the rest from the project. StoreControls
 * depends on its order, since the rules it asks look at the project it has just changed.
 */
#include "material_form.h"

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

namespace korba {

namespace {

// The indent of the choices that belong to a pile type.
constexpr int kIndent = 24;

// Within one parent Qt treats radio buttons without a group as a single exclusive set. The
// explicit group is what lets several independent choices stand in the same box.
QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& text, QButtonGroup& group, int id) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  group.addButton(radio, id);
  return radio;
}

// Two choices side by side, indented under the choice they belong to.
QHBoxLayout* IndentedPair(QWidget* first, QWidget* second, int indent) {
  // The row has no parent yet; addLayout in the constructor takes ownership of it. The stretch at
  // the end keeps the pair at the left.
  auto* row = new QHBoxLayout;
  row->addSpacing(indent);
  row->addWidget(first);
  row->addWidget(second);
  row->addStretch(1);
  return row;
}

}  // namespace

// The group signals are connected at the very end. The setChecked calls that set the first choices
// would otherwise run EnableControls while some of the controls it uses are not yet created.
TfrmMaterial::TfrmMaterial(TInputHost& host) : TInputForm(host, QStringLiteral("Pile Material"), 10) {
  auto* types = new QGroupBox(QStringLiteral("Select Pile Type"), this);
  types->setObjectName("GroupBox1");
  // Pile type, steel end, concrete shape and concrete end have a group each, though all the
  // buttons share one box. With a single group, picking "Close-Ended Pile" would uncheck the pile
  // type.
  auto* typeGroup = new QButtonGroup(this);
  OptSteel = NewRadio(types, "OptSteel", "&Steel pipe piles and non-tapered portion of monotube piles", *typeGroup,
                      kPileSteelPipe);
  OptTimber = NewRadio(types, "OptTimber", "&Timber piles", *typeGroup, kPileTimber);
  OptConcrete = NewRadio(types, "OptConcrete", "&Precast concrete piles", *typeGroup, kPilePrecastConcrete);
  OptRaymond = NewRadio(types, "OptRaymond", "&Raymond step-taper piles", *typeGroup, kPileRaymondStepTaper);
  OptUniform = NewRadio(types, "OptUniform", "&Raymond &Uniform taper piles", *typeGroup, kPileRaymondUniformTaper);
  OptHpile = NewRadio(types, "OptHpile", "&H-Piles/Steel Piles", *typeGroup, kPileHPile);
  OptMonotube = NewRadio(types, "OptMonotube", "Tapered portion of &Monotube piles", *typeGroup, kPileMonotubeTaper);
  OptSteel->setChecked(true);

  auto* steelEnd = new QButtonGroup(this);
  OpenEnded = NewRadio(types, "OpenEnded", "Open-Ended Pile", *steelEnd, 0);
  CloseEnded = NewRadio(types, "CloseEnded", "Close-Ended Pile", *steelEnd, 1);
  OpenEnded->setChecked(true);
  auto* concreteShape = new QButtonGroup(this);
  OptDrain = NewRadio(types, "OptDrain", "Circular/Tubular", *concreteShape, 0);
  OptUndrain = NewRadio(types, "OptUndrain", "Square/Rectangular/Orthogonal", *concreteShape, 1);
  OptDrain->setChecked(true);
  auto* concreteEnd = new QButtonGroup(this);
  OpenEndedPrecast = NewRadio(types, "OpenEndedPrecast", "Open-Ended Pile", *concreteEnd, 0);
  CloseEndedPrecast = NewRadio(types, "CloseEndedPrecast", "Close-Ended Pile", *concreteEnd, 1);
  OpenEndedPrecast->setChecked(true);

  auto* typeLayout = new QVBoxLayout(types);
  typeLayout->addWidget(OptSteel);
  typeLayout->addLayout(IndentedPair(OpenEnded, CloseEnded, kIndent));
  typeLayout->addWidget(OptTimber);
  typeLayout->addWidget(OptConcrete);
  typeLayout->addLayout(IndentedPair(OptDrain, OptUndrain, kIndent));
  typeLayout->addLayout(IndentedPair(OpenEndedPrecast, CloseEndedPrecast, 2 * kIndent));
  typeLayout->addWidget(OptRaymond);
  typeLayout->addWidget(OptUniform);
  typeLayout->addWidget(OptHpile);
  typeLayout->addWidget(OptMonotube);

  deAngle = NewEntry("deAngle", QStringLiteral("&Angle of taper for a tapered pile "), QStringLiteral("degrees"));
  deAngle->EditLabel()->setObjectName("lblAngle1");
  lblAngle2 = NewLabel(QStringLiteral("( Only used by the FHWA Method for Pile Capacity)"), "lblAngle2");

  auto* stiffness = new QGroupBox(QStringLiteral("Data for Axial Stiffness"), this);
  stiffness->setObjectName("GroupBox2");
  deModulus = NewEntry("deModulus", QStringLiteral("Modulus of &Elasticity, E"), QStringLiteral("F/L²"));
  deModulus->EditLabel()->setObjectName("Label1");
  // A starting value, until LoadControls loads the project's modulus.
  deModulus->SetNumber(3500000);
  // The ids equal the AreaMode numbers, which do not follow the button names: RadioButton3 is 0,
  // RadioButton1 is 1 and RadioButton2 is 2.
  auto* areaGroup = new QButtonGroup(this);
  RadioButton3 = NewRadio(stiffness, "RadioButton3", "Calculate from Pile Section", *areaGroup, 0);
  RadioButton1 = NewRadio(stiffness, "RadioButton1", "Constant Cross Section Area", *areaGroup, 1);
  RadioButton2 = NewRadio(stiffness, "RadioButton2", "Non-constant Cross Section Area", *areaGroup, 2);
  SectionButton1 = NewButton("SectionButton1", QStringLiteral("Data Button"));
  connect(SectionButton1, &QPushButton::clicked, this, &TfrmMaterial::SectionButton1Click);
  DeSection = NewEntry("DeSection", QString(), QStringLiteral("L²"));
  DeSection->EditLabel()->setObjectName("Label4");
  DeAutoSection = NewEntry("DeAutoSection", QString(), QStringLiteral("L²"));
  DeAutoSection->EditLabel()->setObjectName("Label6");
  // Disabled for good: EnableControls refreshes the number and StoreControls does not read it.
  DeAutoSection->setEnabled(false);

  // Rows 4 to 6 put each area choice beside the control it governs: the computed area, the
  // constant area and the button for the table.
  auto* stiffnessLayout = new QGridLayout(stiffness);
  stiffnessLayout->addWidget(deModulus->EditLabel(), 0, 0);
  stiffnessLayout->addWidget(deModulus, 0, 1);
  stiffnessLayout->addWidget(
      NewLabel(QStringLiteral("(These entries are only used for computations of elastic deformation)"), "Label3"), 1,
      0, 1, 3);
  stiffnessLayout->setRowMinimumHeight(2, 6);
  stiffnessLayout->addWidget(NewLabel(QStringLiteral("Cross Section Area"), "Label5"), 3, 0);
  stiffnessLayout->addWidget(RadioButton3, 4, 0);
  stiffnessLayout->addWidget(DeAutoSection, 4, 1);
  stiffnessLayout->addWidget(DeAutoSection->EditLabel(), 4, 2);
  stiffnessLayout->addWidget(RadioButton1, 5, 0);
  stiffnessLayout->addWidget(DeSection, 5, 1);
  stiffnessLayout->addWidget(DeSection->EditLabel(), 5, 2);
  stiffnessLayout->addWidget(RadioButton2, 6, 0);
  stiffnessLayout->addWidget(SectionButton1, 6, 1);
  stiffnessLayout->addWidget(NewLabel(QStringLiteral("(enter the area as a function of depth.)"), "Label2"), 7, 0,
                             1, 3);
  stiffnessLayout->setColumnStretch(2, 1);

  Button4 = NewButton("Button4", QStringLiteral("Close"));
  connect(Button4, &QPushButton::clicked, this, &TfrmMaterial::Button4Click);

  auto* angleRow = new QHBoxLayout;
  angleRow->addWidget(deAngle->EditLabel());
  angleRow->addWidget(deAngle);
  angleRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(types);
  layout->addLayout(angleRow);
  layout->addWidget(lblAngle2);
  layout->addWidget(stiffness);
  layout->addWidget(Button4, 0, Qt::AlignRight);

  // Every choice re-runs the enabling routine.
  for (QButtonGroup* group : {typeGroup, steelEnd, concreteShape, concreteEnd, areaGroup})
    connect(group, &QButtonGroup::buttonToggled, this, &TfrmMaterial::EnableControls);
}

// The array follows the pile type numbers, with type 1 at index 0: when OptConcrete is checked,
// index 2 matches and the result is 3. LoadControls holds the same array, and the two must stay in
// the same order.
int TfrmMaterial::CheckedPileType() const {
  const QRadioButton* radios[] = {OptSteel, OptTimber, OptConcrete, OptRaymond, OptUniform, OptHpile, OptMonotube};
  for (int type = kPileSteelPipe; type <= kPileMonotubeTaper; ++type)
    if (radios[type - 1]->isChecked()) return type;
  // Reached only if no button is checked, which the exclusive group prevents once one has been
  // set.
  return kPileSteelPipe;
}

void TfrmMaterial::LoadControls() {
  const TProgramData& project = Project();
  // A taper the pile does not take, or a constant area the project does not
  // use, shows 0 (and is stored as 0).
  LoadNumber(*deModulus, project.ElasticModulus);
  // The last argument is the number to show. With a stored constant area of 120 and AreaMode 0,
  // the area entry below shows 0, not 120.
  LoadNumber(*deAngle, project.TaperAngle, KeepsTaperAngle(project.PileType, project) ? project.TaperAngle : 0);
  LoadNumber(*DeSection, project.ConstantArea, project.AreaMode == 1 ? project.ConstantArea : 0);
  // EnableControls replaces this number with the area worked out for the checked type whenever it
  // runs.
  DeAutoSection->SetNumber(project.ConstantArea);

  QRadioButton* const radios[] = {OptSteel, OptTimber, OptConcrete, OptRaymond, OptUniform, OptHpile, OptMonotube};
  // The range test guards the index: a stored type of 0 would reach radios[-1]. A type out of
  // range leaves the current button checked.
  if (project.PileType >= kPileSteelPipe && project.PileType <= kPileMonotubeTaper)
    radios[project.PileType - 1]->setChecked(true);
  // End and shape are loaded only for the type that uses them, so the buttons of the other types
  // keep the state they had.
  if (project.PileType == kPileSteelPipe) (project.ClosedEnd ? CloseEnded : OpenEnded)->setChecked(true);
  if (project.PileType == kPilePrecastConcrete) {
    (project.Circular ? OptDrain : OptUndrain)->setChecked(true);
    (project.ClosedEnd ? CloseEndedPrecast : OpenEndedPrecast)->setChecked(true);
  }
  // Qt ignores setChecked(false) on the checked button of an exclusive group, so the call that
  // passes true makes the change. A mode other than 0, 1 or 2 leaves the choice as it was.
  RadioButton3->setChecked(project.AreaMode == 0);
  RadioButton1->setChecked(project.AreaMode == 1);
  RadioButton2->setChecked(project.AreaMode == 2);
}

// One change of choice toggles two buttons, the old one off and the new one on, so this runs twice
// and must give the same result when repeated.
void TfrmMaterial::EnableControls() {
  const int type = CheckedPileType();
  const bool taper = KeepsTaperAngle(type, Project());
  deAngle->setEnabled(taper);
  lblAngle2->setEnabled(taper);
  OpenEnded->setEnabled(type == kPileSteelPipe);
  CloseEnded->setEnabled(type == kPileSteelPipe);
  OptDrain->setEnabled(type == kPilePrecastConcrete);
  OptUndrain->setEnabled(type == kPilePrecastConcrete);
  // Precast piles have an end condition to choose only when circular. This reads the enabled state
  // set two statements above, so it must stay below it.
  const bool concreteEnd = OptDrain->isEnabled() && OptDrain->isChecked();
  OpenEndedPrecast->setEnabled(concreteEnd);
  CloseEndedPrecast->setEnabled(concreteEnd);
  DeSection->setEnabled(RadioButton1->isChecked());
  SectionButton1->setEnabled(RadioButton2->isChecked());
  // Uses the type and shape now checked, so the area follows a choice before it is stored.
  DeAutoSection->SetNumber(DisplayedSectionArea(type, OptDrain->isChecked(), Project()));
}

void TfrmMaterial::StoreControls() {
  TProgramData& project = Project();
  const int type = CheckedPileType();
  // Type, shape and end are stored before HasInnerDiameter is asked, so that it judges the section
  // now chosen and not the previous one.
  Store(project.PileType, type);
  // Only precast piles let the user choose the shape; H-piles are stored as not circular and the
  // rest as circular. Types other than steel pipe and precast concrete leave ClosedEnd as it was.
  switch (type) {
    case kPileSteelPipe:
      Store(project.Circular, true);
      Store(project.ClosedEnd, CloseEnded->isChecked());
      break;
    case kPilePrecastConcrete:
      Store(project.Circular, OptDrain->isChecked());
      Store(project.ClosedEnd, CloseEndedPrecast->isChecked());
      break;
    case kPileHPile:
      Store(project.Circular, false);
      break;
    default:
      Store(project.Circular, true);
      break;
  }
  // A section without a wall now has no inner diameter nor lower end
  // section: 0, as the pile section window shows them (the analysis takes
  // any pile with an inner diameter for a pipe). A closed end keeps them.
  if (!HasInnerDiameter(project)) {
    Store(project.InnerDiameter, 0.0L);
    Store(project.LowerSectionLength, 0.0L);
    Store(project.LowerSectionInnerDiameter, 0.0L);
  }
  // The entry is stored first and overruled next. In the reverse order StoreNumber could put back
  // an angle that the type does not take.
  StoreNumber(*deAngle, project.TaperAngle);
  if (!KeepsTaperAngle(type, project)) Store(project.TaperAngle, 0.0L);
  StoreNumber(*deModulus, project.ElasticModulus);
  // The same numbers as in LoadControls: 1 for a constant area, 2 for the table along the pile,
  // otherwise 0.
  Store(project.AreaMode, RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 0);
  StoreNumber(*DeSection, project.ConstantArea);
  // Comes last, so that the menus are updated from the finished pile data.
  Host().UpdatePileShapeMenus();
}

void TfrmMaterial::Button4Click() {
  long double modulus = 0;
  try {
    modulus = deModulus->Number();
  } catch (const EAssignError&) {
    // An entry that cannot be read as a number counts as 0 and so gets the same warning as a
    // modulus of zero or less.
    modulus = 0;
  }
  if (modulus > 0) {
    CloseWindow();
    return;
  }
  TNotifier::MessageDlg(QStringLiteral("Modulus of Elasticity should be greater than zero.\rPlease check"),
                        TMsgDlgType::Warning, QMessageBox::Ok, this);
  // The window stays open with the focus on the entry to be corrected.
  deModulus->setFocus();
}

void TfrmMaterial::SectionButton1Click() { Tables().Sectionaldata->ShowTable(); }

}  // namespace korba
