/*
 * Builds the two-page window of computation methods, one page for the single load-settlement
 * method and one for the capacity methods, of which several may be chosen. Both pages share the
 * method numbers 1 to 9, held at index 0 to 8 in the control arrays. Toggling a choice runs
 * EnableControls, which also keeps the settlement method ticked among the capacity methods.
 * StoreControls writes the methods first and then applies the rules that depend on them: taper
 * angle, soil table columns, silt layers and an open material window.
 */
#include "methods_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data_edit.h"
#include "input_rules.h"
#include "material_form.h"

namespace korba {

namespace {

// The methods in the project's numbering, as the two pages name them.
struct TMethodTexts {
  // An ampersand marks the keyboard letter. The (*) and (**) refer to the notes on curve shape,
  // which stand on the settlement page alone, so the capacity texts go without them.
  const char* Settlement;
  const char* Capacity;
};
// The position is the method number less one: USACE stands at index 1 and is method 2. The loops
// count on this order, so moving a row would put its text on another method's button.
constexpr std::array<TMethodTexts, 9> kMethods{{
    {"&FHWA (Federal Highway Administration) (*)", "&FHWA (Federal Highway Administration) "},
    {"USACE (U.S. Army &Corps of Engineers) (*)", "USACE (U.S. Army &Corps of Engineers) "},
    {"Revised &Lambda (*)", "Revised Lambda "},
    {"&API RP 2A (American Petroleum Institute) (**)", "&API RP 2A (American Petroleum Institute) "},
    {"Load-transfer Units specified by &User (*)", "Load-transfer Units specified by &User"},
    {"&NGI (Norwegian Geotechnical Institute) (**)", "&NGI (Norwegian Geotechnical Institute) "},
    {"&ICP/MTD (Imperial College of London) (**)", "&ICP/MTD (Imperial College of London) "},
    {"Fugro (Offshore Driven Piles in Sand) (**)", "Fugro (Offshore Driven Piles in Sand) "},
    {"UWA (University of Western Australia) (**)", "UWA (University of Western Australia) "},
}};
// Runs parallel to kMethods: the same index must mean the same method in both.
constexpr std::array<const char*, 9> kSettlementNames{"OptFHWA", "OptUSCOE",  "OptLamda", "OptAPI", "OptUserSpecified",
                                                      "OptNGI",  "OptMTD",    "OptFugro", "OptUWA"};

// Limits of the tension reduction entry. The lower one keeps out zero; the upper one also lets
// through factors above 1.
constexpr long double kMinReduction = 0.001L;
constexpr long double kMaxReduction = 10;

// The group, not the parent, decides which buttons exclude each other. Critical depth and clay
// condition both sit directly on the capacity page and stay independent that way.
QRadioButton* NewRadio(QWidget* parent, const QString& name, const QString& text, QButtonGroup& group, int id) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  group.addButton(radio, id);
  return radio;
}

}  // namespace

// The check boxes are connected as they are made, before the controls further down exist. Ticking
// a box inside this constructor would run EnableControls on pointers not yet set, so first states
// are given to radio buttons only, whose groups are connected at the end.
TfrmWaterDepth::TfrmWaterDepth(TInputHost& host) : TInputForm(host, QStringLiteral("Computation Methods"), 0) {
  Pages = new QTabWidget(this);
  Pages->setObjectName("PageControl1");

  // ------------------------------------------------ load settlement
  auto* settlementPage = new QWidget;
  settlementPage->setObjectName("TabSheet1");
  auto* transfers = new QGroupBox(QStringLiteral("Method for Unit Load Transfers"), settlementPage);
  transfers->setObjectName("GroupBox1");
  auto* settlementGroup = new QButtonGroup(this);
  auto* transferLayout = new QVBoxLayout(transfers);
  transferLayout->addWidget(new QLabel(QStringLiteral("(and shape of Load-Transfer Curves)"), transfers));
  for (int k = 0; k < 9; ++k) {
    // The id is the method number, k + 1, as in CheckedSettlementMethod.
    SettlementRadios[k] = NewRadio(transfers, kSettlementNames[k], kMethods[k].Settlement, *settlementGroup, k + 1);
    transferLayout->addWidget(SettlementRadios[k]);
  }
  SettlementRadios[0]->setChecked(true);

  auto* factors = new QGroupBox(QStringLiteral("Factors for t-z and Q-w Curves"), settlementPage);
  factors->setObjectName("GroupBox5");
  auto* factorGroup = new QButtonGroup(this);
  OptHigh = NewRadio(factors, "OptHigh", "Use Unfactored Unit Side Friction and Unit Tip Resistance", *factorGroup, 0);
  OptLow = NewRadio(factors, "OptLow", "Use Reduced Unit Side Friction and Unit Tip Resistance", *factorGroup, 1);
  OptHigh->setChecked(true);
  auto* factorLayout = new QVBoxLayout(factors);
  factorLayout->addWidget(OptHigh);
  factorLayout->addWidget(OptLow);

  auto* settlementLayout = new QVBoxLayout(settlementPage);
  settlementLayout->addWidget(transfers);
  settlementLayout->addWidget(new QLabel(QStringLiteral("Notes on shape of load-transfer curves:"), settlementPage));
  settlementLayout->addWidget(new QLabel(QStringLiteral("(*) Uses Reese/Skepmton/Mosher curves"), settlementPage));
  settlementLayout->addWidget(new QLabel(QStringLiteral("(**) Uses API RP 2A Curves"), settlementPage));
  settlementLayout->addWidget(factors);
  settlementLayout->addStretch(1);
  settlementLayout->addWidget(NewCloseButton("Button2"), 0, Qt::AlignRight);

  // ------------------------------------------------ capacity
  auto* capacityPage = new QWidget;
  capacityPage->setObjectName("TabSheet2");
  GroupBox2 = new QGroupBox(QStringLiteral("Computation Methods for Pile Capacity"), capacityPage);
  GroupBox2->setObjectName("GroupBox2");
  // Lets eventFilter see mouse presses on the box itself, including those its child widgets pass
  // up unhandled.
  GroupBox2->installEventFilter(this);
  auto* methodLayout = new QGridLayout(GroupBox2);
  methodLayout->addWidget(new QLabel(QStringLiteral("Select one or more method(s)"), GroupBox2), 0, 0, 1, 2);
  for (int k = 0; k < 9; ++k) {
    MethodBoxes[k] = new QCheckBox(kMethods[k].Capacity, GroupBox2);
    MethodBoxes[k]->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
    // "LS" marks the capacity method that is also the load-settlement method. EnableControls shows
    // one of the nine marks and hides the others.
    SettlementMarks[k] = new QLabel(QStringLiteral("LS"), GroupBox2);
    // Gives the names Label21 for k = 0 to Label29 for k = 8.
    SettlementMarks[k]->setObjectName(QStringLiteral("Label%1").arg(21 + k));
    // A hidden mark keeps its place, so the boxes do not move.
    QSizePolicy policy = SettlementMarks[k]->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    SettlementMarks[k]->setSizePolicy(policy);
    // Row 0 holds the heading, so the nine methods fill rows 1 to 9 and the selection buttons go
    // into row 10. Another method would need that row moved down.
    methodLayout->addWidget(MethodBoxes[k], k + 1, 0);
    methodLayout->addWidget(SettlementMarks[k], k + 1, 1);
    connect(MethodBoxes[k], &QCheckBox::toggled, this, &TfrmWaterDepth::EnableControls);
  }
  Button1 = NewButton("Button1", QStringLiteral("Select All"));
  Button3 = NewButton("Button3", QStringLiteral("Clear Selections"));
  connect(Button1, &QPushButton::clicked, this, &TfrmWaterDepth::SelectAllClick);
  connect(Button3, &QPushButton::clicked, this, &TfrmWaterDepth::ClearSelectionsClick);
  auto* selectRow = new QHBoxLayout;
  selectRow->addWidget(Button1);
  selectRow->addWidget(Button3);
  selectRow->addStretch(1);
  methodLayout->addLayout(selectRow, 10, 0, 1, 2);
  methodLayout->setColumnStretch(2, 1);

  auto* depthGroup = new QButtonGroup(this);
  RadioButton1 = NewRadio(capacityPage, "RadioButton1", "Original Recommendations ", *depthGroup, 0);
  RadioButton2 = NewRadio(capacityPage, "RadioButton2",
                          "At Effective Stress of 3,500 psf (167.58 kPa)", *depthGroup, 1);
  RadioButton3 = NewRadio(capacityPage, "RadioButton3", "At User-Specified Critical Depth", *depthGroup, 2);
  RadioButton1->setChecked(true);
  Label13 = NewLabel(QStringLiteral("(10 to 20 Pile Diameter based on the Density)"), "Label13");
  DataEdit1 = NewEntry("DataEdit1", QString(), QStringLiteral("L2"));
  DataEdit1->EditLabel()->setObjectName("Label12");

  auto* clayGroup = new QButtonGroup(this);
  // The ids are the stored ClayDrained values, 1 for drained and 0 for undrained, so the first
  // button does not have id 0 here.
  OptDrain = NewRadio(capacityPage, "OptDrain", "Use Drained Condition for Clay", *clayGroup, 1);
  OptUndrain = NewRadio(capacityPage, "OptUndrain", "Use Undrained Condition for Clay", *clayGroup, 0);
  OptDrain->setChecked(true);

  auto* loading = new QGroupBox(QStringLiteral("Type of Loading"), capacityPage);
  loading->setObjectName("GroupBox3");
  auto* loadingGroup = new QButtonGroup(this);
  OptCompression = NewRadio(loading, "OptCompression", "&Compression", *loadingGroup, 0);
  OptTension = NewRadio(loading, "OptTension", "&Tension", *loadingGroup, 1);
  OptCompression->setChecked(true);
  deREDUCT = NewEntry("deREDUCT", QStringLiteral("&Reduction factor for tension loading"));
  deREDUCT->EditLabel()->setObjectName("Label1");
  deREDUCT->SetMinVal(kMinReduction);
  deREDUCT->SetMaxVal(kMaxReduction);
  // A factor of 1 changes nothing; it is also what StoreControls writes for compression.
  deREDUCT->SetNumber(1);
  Label5 = NewLabel(QStringLiteral("(only applied to API RP 2A method)"), "Label5");
  auto* loadingLayout = new QGridLayout(loading);
  loadingLayout->addWidget(OptCompression, 0, 0);
  loadingLayout->addWidget(OptTension, 0, 1);
  loadingLayout->addWidget(deREDUCT->EditLabel(), 1, 0);
  loadingLayout->addWidget(deREDUCT, 1, 1);
  loadingLayout->addWidget(Label5, 2, 0, 1, 2);

  // Created without a parent. Adding it to capacityLayout below hands over the layout and makes
  // its widgets children of the capacity page.
  auto* depthLayout = new QGridLayout;
  depthLayout->addWidget(NewLabel(QStringLiteral("Critical Depth Method for Sand"), "Label11"), 0, 0, 1, 3);
  depthLayout->addWidget(RadioButton1, 1, 0);
  depthLayout->addWidget(Label13, 1, 1, 1, 2);
  depthLayout->addWidget(RadioButton2, 2, 0, 1, 3);
  depthLayout->addWidget(RadioButton3, 3, 0);
  depthLayout->addWidget(DataEdit1, 3, 1);
  depthLayout->addWidget(DataEdit1->EditLabel(), 3, 2);
  depthLayout->setColumnStretch(2, 1);

  auto* capacityLayout = new QVBoxLayout(capacityPage);
  capacityLayout->addWidget(GroupBox2);
  capacityLayout->addLayout(depthLayout);
  capacityLayout->addWidget(OptDrain);
  capacityLayout->addWidget(OptUndrain);
  capacityLayout->addWidget(loading);
  capacityLayout->addStretch(1);
  capacityLayout->addWidget(NewCloseButton("Button4"), 0, Qt::AlignRight);

  Pages->addTab(settlementPage, QStringLiteral("Method for Load Settlement"));
  Pages->addTab(capacityPage, QStringLiteral("Method for Pile Capacity"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);

  for (QButtonGroup* group : {settlementGroup, factorGroup, depthGroup, clayGroup, loadingGroup})
    connect(group, &QButtonGroup::buttonToggled, this, &TfrmWaterDepth::EnableControls);
}

// Returns the number 1 to 9 of the checked button; if none is checked the first method stands in,
// so callers can use the result less one as an index.
int TfrmWaterDepth::CheckedSettlementMethod() const {
  for (int k = 0; k < 9; ++k)
    if (SettlementRadios[k]->isChecked()) return k + 1;
  return kMethodFHWA;
}

void TfrmWaterDepth::LoadControls() {
  const TProgramData& project = Project();
  // Set before the check boxes: each box that toggles runs EnableControls, which ticks the box of
  // the settlement method checked at that moment. Loaded the other way round, the former method's
  // box could be ticked again. A number out of range leaves the button as it is.
  if (project.SettlementMethod >= kMethodFHWA && project.SettlementMethod <= kMethodUWA)
    SettlementRadios[project.SettlementMethod - 1]->setChecked(true);
  // MethodSelected is indexed by method number, so k = 0 reads element 1. A value other than 1
  // counts as not selected.
  for (int k = 0; k < 9; ++k) MethodBoxes[k]->setChecked(project.MethodSelected[k + 1] == 1);
  (project.LoadingType == 1 ? OptTension : OptCompression)->setChecked(true);
  LoadNumber(*deREDUCT, project.TensionReduction);
  (project.ClayDrained == 1 ? OptDrain : OptUndrain)->setChecked(true);
  (project.TZFactorMode == 1 ? OptLow : OptHigh)->setChecked(true);
  // The call that passes true makes the change, since Qt does not uncheck the checked button of an
  // exclusive group by setChecked(false).
  RadioButton1->setChecked(project.CriticalDepthMode == 0);
  RadioButton2->setChecked(project.CriticalDepthMode == 1);
  RadioButton3->setChecked(project.CriticalDepthMode == 2);
  LoadNumber(*DataEdit1, project.UserCriticalDepth);
}

// May call itself once through the toggled signal when it ticks the settlement method's box. The
// inner call finds the box ticked already, causes no further signal and ends there. This is also
// why unticking that box by hand brings the tick straight back.
void TfrmWaterDepth::EnableControls() {
  const int settlement = CheckedSettlementMethod();
  for (int k = 0; k < 9; ++k) SettlementMarks[k]->setVisible(k + 1 == settlement);
  // The load-settlement method is always a capacity method too.
  MethodBoxes[settlement - 1]->setChecked(true);
  // Read after the tick above, so that choosing USACE for settlement opens the critical depth
  // choices at once.
  const bool usace = MethodBoxes[kMethodUSACE - 1]->isChecked();
  // The casts give the list a single element type; without them the compiler could not deduce one
  // from radio buttons and a label.
  for (QWidget* control : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                           static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(Label13)})
    control->setEnabled(usace);
  DataEdit1->setEnabled(usace && RadioButton3->isChecked());
  // The clay condition can be chosen only while the ICP method is ticked.
  const bool icp = MethodBoxes[kMethodICP - 1]->isChecked();
  OptDrain->setEnabled(icp);
  OptUndrain->setEnabled(icp);
  // The reduction entry needs both tension loading and the API method; with either missing it is
  // greyed out along with its note.
  const bool reduced = OptTension->isChecked() && MethodBoxes[kMethodAPI - 1]->isChecked();
  deREDUCT->setEnabled(reduced);
  Label5->setEnabled(reduced);
}

// The choices are stored first because the rules at the end are asked of the project and must find
// the new methods there.
void TfrmWaterDepth::StoreControls() {
  TProgramData& project = Project();
  Store(project.SettlementMethod, CheckedSettlementMethod());
  for (int k = 0; k < 9; ++k) Store(project.MethodSelected[k + 1], MethodBoxes[k]->isChecked() ? 1 : 0);
  if (OptTension->isChecked()) {
    Store(project.LoadingType, 1);
    StoreNumber(*deREDUCT, project.TensionReduction);
  } else {
    Store(project.LoadingType, 0);
    // Compression resets the factor. With 0.7 entered for tension, a store under compression
    // writes 1, and the 0.7 is not kept in the project.
    Store(project.TensionReduction, 1.0L);
  }
  Store(project.ClayDrained, OptUndrain->isChecked() ? 0 : 1);
  Store(project.TZFactorMode, OptHigh->isChecked() ? 0 : 1);
  // Mode 2 is the user-specified depth, 1 the effective stress limit and 0 the original
  // recommendations, matching LoadControls.
  Store(project.CriticalDepthMode, RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0);
  // Stored whatever the mode, so a depth typed earlier is not reset by choosing another critical
  // depth method.
  StoreNumber(*DataEdit1, project.UserCriticalDepth);

  // The taper angle follows the pile material's rule with the methods now chosen.
  if (!KeepsTaperAngle(project.PileType, project)) Store(project.TaperAngle, 0.0L);
  // Passes on whether the project, with the methods just stored, keeps user-specified values.
  VisibleOffshoreColumns(Tables(), project.KeepsUserSpecifiedValues());
  // This changes the soil data itself: once the layers have become sand, choosing the former
  // method again does not turn them back here.
  if (!KeepsSiltLayers(project)) ConvertSiltLayersToSand(Tables());
  // The material window enables its taper entry from the stored methods.
  if (auto* material = OpenForm<TfrmMaterial>()) material->FormActivate();
}

// The boxes that change have already run EnableControls through their signal; the call at the end
// covers the case where all were ticked and none changed.
void TfrmWaterDepth::SelectAllClick() {
  for (QCheckBox* box : MethodBoxes) box->setChecked(true);
  EnableControls();
}

// The settlement method survives the clearing. With API chosen for settlement, its box is the one
// left ticked, whatever was selected before.
void TfrmWaterDepth::ClearSelectionsClick() {
  for (QCheckBox* box : MethodBoxes) box->setChecked(false);
  // The toggled signal has normally put this tick back during the loop; setting it here makes the
  // result independent of that.
  MethodBoxes[CheckedSettlementMethod() - 1]->setChecked(true);
  EnableControls();
}

// Acts on the press and then passes the event to the base class, so the group box still receives
// it as usual.
bool TfrmWaterDepth::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GroupBox2 && event->type() == QEvent::MouseButtonPress) GroupBox2Click();
  return TInputForm::eventFilter(watched, event);
}

// Writes straight to the project without the follow-up rules of StoreControls, so the taper angle,
// silt layers and columns stay as they are until the full store.
void TfrmWaterDepth::GroupBox2Click() {
  // The first seven methods checked so far are selected at once; nothing is
  // cleared (the full store comes when the window is left).
  for (int k = 0; k < 7; ++k)
    if (MethodBoxes[k]->isChecked()) Store(Project().MethodSelected[k + 1], 1);
}

}  // namespace korba
