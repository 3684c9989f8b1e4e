/*
 * Edits the parameters of one soil layer, with one page of paired top and bottom entries for each
 * soil type. The constructor builds all three pages; Execute then loads the layer named by
 * LayerNumber and SoilType, so both must be set before it runs. A list of bindings for each page
 * ties table columns to entries and serves both directions: LoadEntries fills the entries from the
 * layer's table, and Store writes changed ones back. Each load records the text of the entries and
 * the choices made on the page, and Store compares against these records to tell an edit from mere
 * viewing. Closing passes through reject and FormDeactivate, which can refuse and keep the dialog
 * open.
 */
#include "layer_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "columns.h"
#include "data_edit.h"
#include "design_chart_form.h"
#include "expression_evaluator.h"
#include "program_data.h"
#include "soil_layers.h"

namespace korba {

namespace {

// Unit patterns for AddEntryRow. They hold for every unit system, because LoadEntries gives each
// entry the project's own units at load time.
constexpr const char* kStressUnits = "F/L2^2";
constexpr const char* kUnitWeightUnits = "F/L2^3";

// The page is the parent of the entry and so owns it; the dialog's DataEdit pointers only refer to
// it.
TDataEdit* NewEntry(QWidget* page, const QString& name) {
  auto* edit = new TDataEdit(page);
  edit->setObjectName(name);
  edit->SetShownDigits(kCellDigits);  // the digits the file keeps of a cell
  edit->setMinimumWidth(130);
  return edit;
}

QLabel* NewLabel(QWidget* page, const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text, page);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QLabel* Heading(QWidget* page, const QString& text) {
  QLabel* label = NewLabel(page, text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// The two column headings of a page.
void AddValueHeadings(QWidget* page, QGridLayout* grid, int row) {
  // Column 0 stays free for the captions, so the headings stand over the columns AddEntryRow uses
  // for its top and bottom entries.
  for (auto [column, text] : {std::pair{1, "Values at\nTop of Layer"}, std::pair{2, "Values at\nBottom of Layer"}}) {
    QLabel* heading = Heading(page, QString::fromUtf8(text));
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, row, column);
  }
}

// A row of a page: the top entry's label, which shows the caption and the
// units of the project, then the top and bottom entries.
QLabel* AddEntryRow(QWidget* page, QGridLayout* grid, int row, TDataEdit* top, TDataEdit* bottom,
                    const QString& caption, const char* units = "") {
  QLabel* label = NewLabel(page, caption);
  grid->addWidget(label, row, 0);
  grid->addWidget(top, row, 1);
  grid->addWidget(bottom, row, 2);
  // Both entries need the units, since each converts its own number, but the caption and the label
  // below go to the top entry alone: a row has one label.
  for (TDataEdit* edit : {top, bottom}) edit->SetUnitsString(QString::fromUtf8(units));
  top->SetCaption(caption);
  top->SetEditLabel(label);
  return label;
}

// A note under an entry, indented.
QLabel* AddNote(QWidget* page, QGridLayout* grid, int row, const QString& text) {
  QLabel* note = NewLabel(page, text);
  note->setContentsMargins(18, 0, 0, 0);
  // The note spans all three columns, so a long text does not widen the caption column.
  grid->addWidget(note, row, 0, 1, 3);
  return note;
}

QPushButton* AddCloseButton(QWidget* page, QVBoxLayout* layout, const QString& name) {
  auto* button = new QPushButton(QStringLiteral("Close"), page);
  button->setObjectName(name);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(button);
  // The stretch above the button row takes up spare height and keeps the button at the bottom of
  // the page.
  layout->addStretch();
  layout->addLayout(row);
  return button;
}

// Tab runs along the rows of a page, as the user reads them: a quantity's
// value at the top of the layer, then at its bottom, then the next
// quantity; the page's Close button last.
void OrderTabsByRows(const QGridLayout& grid, QWidget* last) {
  // The grid must be complete before this runs, as widgets added later would not be in the chain.
  // Entries that are disabled at the moment are chained too: Qt passes over them when Tab is
  // pressed, so the order holds when a method or strength choice enables them.
  std::vector<QWidget*> chain;
  for (int row = 0; row < grid.rowCount(); ++row) {
    for (int column = 0; column < grid.columnCount(); ++column) {
      QLayoutItem* item = grid.itemAtPosition(row, column);
      QWidget* widget = item ? item->widget() : nullptr;
      if (!widget || !(widget->focusPolicy() & Qt::TabFocus)) continue;
      // A widget that spans several cells is returned for each of them. On the clay page ComboBox1
      // covers columns 0 and 1 of its row, so it is met twice and must be chained once.
      if (std::find(chain.begin(), chain.end(), widget) == chain.end()) chain.push_back(widget);
    }
  }
  chain.push_back(last);
  for (std::size_t k = 1; k < chain.size(); ++k) QWidget::setTabOrder(chain[k - 1], chain[k]);
}

// The entries of one parameter column, top and bottom.
struct TBinding {
  // Column index in the layer's parameter table, taken from the column names of the soil type that
  // owns the page. The same number means another quantity in another type's table, so bindings
  // must not be mixed between types.
  int Column;
  TDataEdit* Top;
  TDataEdit* Bottom;
  // True for a column read and written as whole numbers; Store rounds the entry before writing it.
  bool BlowCount = false;
};

// No pointer may be null. Several callers pass the result of findChild, so the object names set in
// the Build methods must match the names looked up in LoadSand and LoadClay.
void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
  for (QWidget* w : widgets) w->setEnabled(enabled);
}

}  // namespace

// ---------------------------------------------------------------- building

TDlgSoils::TDlgSoils(TProgramData& project, std::function<void()> markModified, QWidget* parent)
    : QDialog(parent), Project(project), MarkModified(std::move(markModified)) {
  setObjectName(QStringLiteral("DlgSoils"));
  auto* layout = new QVBoxLayout(this);
  // The dialog keeps to the size its layout asks for. Hidden pages take no room, so it shrinks or
  // grows to the page that FormActivate shows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (auto [page, name] : {std::pair{&SandPage, "Sand"}, std::pair{&ClayPage, "Clay"}, std::pair{&SiltPage, "Silt"}}) {
    *page = new QWidget(this);
    (*page)->setObjectName(QString::fromUtf8(name));
    (*page)->hide();
    layout->addWidget(*page);
  }
  // All pages are built whatever the soil type, since FormActivate and RememberChoices touch
  // controls of pages that are not shown, such as ComboBox1 for a sand layer.
  BuildSandPage();
  BuildClayPage();
  BuildSiltPage();
}

void TDlgSoils::BuildSandPage() {
  QWidget* page = SandPage;
  for (int i = 1; i <= 16; ++i) {
    TDataEdit* edit = NewEntry(page, QStringLiteral("DataEdit%1").arg(i));
    // The slots are in number order, so entry i goes to slot[i - 1]: DataEdit5 is created with i =
    // 5 and stored through slot[4].
    TDataEdit** slot[] = {&DataEdit1,  &DataEdit2,  &DataEdit3,  &DataEdit4,  &DataEdit5,  &DataEdit6,
                          &DataEdit7,  &DataEdit8,  &DataEdit9,  &DataEdit10, &DataEdit11, &DataEdit12,
                          &DataEdit13, &DataEdit14, &DataEdit15, &DataEdit16};
    *slot[i - 1] = edit;
  }
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);
  // Each line placed on the grid takes the current row and moves the counter on, so inserting a
  // line shifts those below it without renumbering.
  int row = 0;
  AddValueHeadings(page, grid, row++);
  AddEntryRow(page, grid, row++, DataEdit1, DataEdit2, QStringLiteral("1. Effective Unit Weight"), kUnitWeightUnits);

  RadioButton1 = new QRadioButton(QStringLiteral("Enter Friction Angle (Preferred)"), page);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  // Checked before the signal is connected, so no handler runs while the page is still being
  // built.
  RadioButton1->setChecked(true);
  grid->addWidget(RadioButton1, row++, 0, 1, 3);
  AddEntryRow(page, grid, row++, DataEdit3, DataEdit4, QStringLiteral("2. Friction Angle (Degrees)"));
  AddNote(page, grid, row++, QStringLiteral("(See Manuals for conversion reference)"));
  RadioButton2 = new QRadioButton(QStringLiteral("Enter Blow Counts from SPT"), page);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  // The radio button stands where other rows have their label, so this row is laid out by hand and
  // its entries get no caption or units.
  grid->addWidget(RadioButton2, row, 0);
  grid->addWidget(DataEdit5, row, 1);
  grid->addWidget(DataEdit6, row++, 2);
  for (TDataEdit* blows : {DataEdit5, DataEdit6}) {
    blows->SetMinVal(kMinBlowCount);
    blows->SetMaxVal(kMaxBlowCount);
  }
  // One connection is enough. The two buttons share a parent and are exclusive, so choosing either
  // one toggles RadioButton1, and by the time its signal arrives both buttons have their new
  // state.
  connect(RadioButton1, &QRadioButton::toggled, this, &TDlgSoils::RadioButton1Click);

  Label8 = Heading(page, QStringLiteral("3. Data for API Computation Method"));
  Label8->setObjectName(QStringLiteral("Label8"));
  grid->addWidget(Label8, row++, 0, 1, 3);
  Label9 = AddNote(page, grid, row++, QStringLiteral("(Ko also used for Lambda Method)"));
  Label9->setObjectName(QStringLiteral("Label9"));
  Label11 = AddNote(page, grid, row++, QStringLiteral("(API recommends Ko=1 for full displacement"));
  Label11->setObjectName(QStringLiteral("Label11"));
  Label12 = AddNote(page, grid, row++, QStringLiteral("piles and Ko=0.8 for open ended pipe piles)"));
  Label12->setObjectName(QStringLiteral("Label12"));
  Label10 = AddEntryRow(page, grid, row++, DataEdit7, DataEdit8,
                        QStringLiteral("3a. Coefficient of Lateral Earth Pressure, Ko"));
  Label10->setObjectName(QStringLiteral("Label10"));
  AddEntryRow(page, grid, row++, DataEdit9, DataEdit10, QStringLiteral("3b. Bearing Capacity Factor, Nq"));
  QLabel* nqNote = AddNote(page, grid, row++,
                           QStringLiteral("(API has a range of values for Nq from 8 to\n"
                                          "50 according to density of sand)"));
  // LoadSand finds this note by its name to grey it together with the Nq entries; the headings and
  // notes below are named for the same purpose.
  nqNote->setObjectName(QStringLiteral("NqNote"));

  QLabel* userHeading = Heading(page, QStringLiteral("4. Data for User-Specified Load Transfers"));
  userHeading->setObjectName(QStringLiteral("SandUserHeading"));
  grid->addWidget(userHeading, row++, 0, 1, 3);
  QLabel* userNote = AddNote(page, grid, row++, QStringLiteral("(Not used in other methods)"));
  userNote->setObjectName(QStringLiteral("SandUserNote"));
  AddEntryRow(page, grid, row++, DataEdit11, DataEdit12, QStringLiteral("4a. Unit Skin Friction"), kStressUnits);
  AddEntryRow(page, grid, row++, DataEdit13, DataEdit14, QStringLiteral("4b. Unit End Bearing"), kStressUnits);
  AddEntryRow(page, grid, row++, DataEdit15, DataEdit16, QStringLiteral("5. Qc from Cone Penetration Data"),
              kStressUnits);
  QLabel* qcNote = AddNote(page, grid, row++, QStringLiteral("(Only used in Offshore Computation Methods)"));
  qcNote->setObjectName(QStringLiteral("SandQcNote"));

  Button1 = AddCloseButton(page, layout, QStringLiteral("Button1"));
  // Called once every row is in the grid; the Close button is outside the grid and is therefore
  // passed separately.
  OrderTabsByRows(*grid, Button1);
  connect(Button1, &QPushButton::clicked, this, &TDlgSoils::CloseClick);
}

void TDlgSoils::BuildClayPage() {
  QWidget* page = ClayPage;
  TDataEdit** slot[] = {&DataEdit17, &DataEdit18, &DataEdit19, &DataEdit20, &DataEdit21, &DataEdit22,
                        &DataEdit23, &DataEdit24, &DataEdit25, &DataEdit26, &DataEdit27, &DataEdit28,
                        &DataEdit29, &DataEdit30, &DataEdit31, &DataEdit32};
  // The slots start at 17, so entry 20 goes to slot[3].
  for (int i = 17; i <= 32; ++i) *slot[i - 17] = NewEntry(page, QStringLiteral("DataEdit%1").arg(i));
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);
  int row = 0;
  AddValueHeadings(page, grid, row++);
  // Entry numbers do not run top, bottom on this page: the bottom entry is three above its top one
  // in most rows (17 and 20), but two above for Qc (23 and 25) and PI (24 and 26). ClayBindings
  // must repeat exactly these pairs, or a value would be stored at the wrong end of the layer or
  // in another column.
  AddEntryRow(page, grid, row++, DataEdit17, DataEdit20, QStringLiteral("1. Effective Unit Weight"), kUnitWeightUnits);
  AddEntryRow(page, grid, row++, DataEdit18, DataEdit21, QStringLiteral("2. Undrained Shear Strength"), kStressUnits);
  AddEntryRow(page, grid, row++, DataEdit19, DataEdit22, QStringLiteral("3. Remolded Shear Strength"), kStressUnits);
  QLabel* remoldedNote =
      AddNote(page, grid, row++,
              QStringLiteral("- Used for open-ended piipe piles to compute the\n"
                             "  resistance in skin friction along the inner surface of\n"
                             "  the pipe as the soil plug enter the pipe. A reduced\n"
                             "  strength may account for the fact that the internal plug\n"
                             "  may be highly disturbed as soil enters the pile.\n"
                             "- Also used in Offshore Computation Methods."));
  remoldedNote->setObjectName(QStringLiteral("RemoldedNote"));

  QLabel* userHeading = Heading(page, QStringLiteral("4. Data for User-Specified Load Transfers"));
  userHeading->setObjectName(QStringLiteral("ClayUserHeading"));
  grid->addWidget(userHeading, row++, 0, 1, 3);
  AddEntryRow(page, grid, row++, DataEdit27, DataEdit30, QStringLiteral("4a. Unit Skin Friction"), kStressUnits);
  AddEntryRow(page, grid, row++, DataEdit28, DataEdit31, QStringLiteral("4b. Unit End Bearing"), kStressUnits);
  AddEntryRow(page, grid, row++, DataEdit23, DataEdit25, QStringLiteral("5. Qc from Cone Penetration Data"),
              kStressUnits);
  QLabel* icpHeading = Heading(page, QStringLiteral("6. Data for ICP/MTD Computation Method"));
  icpHeading->setObjectName(QStringLiteral("IcpHeading"));
  grid->addWidget(icpHeading, row++, 0, 1, 3);
  AddEntryRow(page, grid, row++, DataEdit24, DataEdit26, QStringLiteral("6a. Plasticity Index, PI(%)"));
  AddEntryRow(page, grid, row++, DataEdit29, DataEdit32, QStringLiteral("6b. Yield STress Ratio, YSR"));

  QLabel* adhesion = Heading(page, QStringLiteral("7. Estimation of Adhesion Factor "));
  adhesion->setObjectName(QStringLiteral("AdhesionLabel"));
  grid->addWidget(adhesion, row++, 0, 1, 3);
  QLabel* adhesionNote = AddNote(page, grid, row++, QStringLiteral("(Only for FHWA Method)"));
  adhesionNote->setObjectName(QStringLiteral("AdhesionNote"));
  ComboBox1 = new QComboBox(page);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  Button4 = new QPushButton(QStringLiteral("Show Graph"), page);
  Button4->setObjectName(QStringLiteral("Button4"));
  // The box takes the caption and top columns and the button takes the bottom one; only the second
  // call moves to the next row.
  grid->addWidget(ComboBox1, row, 0, 1, 2);
  grid->addWidget(Button4, row++, 2);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TDlgSoils::ComboBox1Change);
  connect(Button4, &QPushButton::clicked, this, &TDlgSoils::Button4Click);

  Button2 = AddCloseButton(page, layout, QStringLiteral("Button2"));
  OrderTabsByRows(*grid, Button2);
  connect(Button2, &QPushButton::clicked, this, &TDlgSoils::CloseClick);
}

void TDlgSoils::BuildSiltPage() {
  QWidget* page = SiltPage;
  TDataEdit** slot[] = {&DataEdit33, &DataEdit34, &DataEdit35, &DataEdit36, &DataEdit37,
                        &DataEdit38, &DataEdit39, &DataEdit40, &DataEdit41, &DataEdit43};
  // The numbering skips 42, so the names come from this list, which must stay in step with the
  // slots: index 9 creates DataEdit43, not DataEdit42.
  const int numbers[] = {33, 34, 35, 36, 37, 38, 39, 40, 41, 43};
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    *slot[i] = NewEntry(page, QStringLiteral("DataEdit%1").arg(numbers[i]));
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);
  int row = 0;
  AddValueHeadings(page, grid, row++);
  AddEntryRow(page, grid, row++, DataEdit33, DataEdit34, QStringLiteral("1. Effective Unit Weight"), kUnitWeightUnits);
  RadioButton3 = new QRadioButton(QStringLiteral("Enter Friction Angle (Preferred)"), page);
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  RadioButton3->setChecked(true);
  grid->addWidget(RadioButton3, row++, 0, 1, 3);
  AddEntryRow(page, grid, row++, DataEdit35, DataEdit37, QStringLiteral("2. Friction Angle (Degrees)"));
  RadioButton4 = new QRadioButton(QStringLiteral("Enter Blow Counts from SPT"), page);
  RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
  grid->addWidget(RadioButton4, row, 0);
  grid->addWidget(DataEdit36, row, 1);
  grid->addWidget(DataEdit38, row++, 2);
  for (TDataEdit* blows : {DataEdit36, DataEdit38}) {
    blows->SetMinVal(kMinBlowCount);
    blows->SetMaxVal(kMaxBlowCount);
  }
  connect(RadioButton3, &QRadioButton::toggled, this, &TDlgSoils::RadioButton3Click);
  AddEntryRow(page, grid, row++, DataEdit39, DataEdit40, QStringLiteral("3. Coefficient of Lateral Earth Pressure, Ko"));
  AddNote(page, grid, row++,
          QStringLiteral("Used only for USACE Method\n"
                         "(USACE recommends Ko=1.25 for compression\n"
                         "and Ko=0.5 to 0.7 for tension)"));
  AddEntryRow(page, grid, row++, DataEdit41, DataEdit43, QStringLiteral("4. Undrained Shear Strength"), kStressUnits);
  Button3 = AddCloseButton(page, layout, QStringLiteral("Button3"));
  OrderTabsByRows(*grid, Button3);
  connect(Button3, &QPushButton::clicked, this, &TDlgSoils::CloseClick);
}

// ---------------------------------------------------------------- bindings

namespace {

// Each pair must match the row it was given in BuildSandPage, because loading and storing both
// rely on this list alone to know which quantity an entry shows.
std::vector<TBinding> SandBindings(const TDlgSoils& d) {
  using namespace sand_column;
  return {{kUnitWeight, d.DataEdit1, d.DataEdit2},     {kFrictionAngle, d.DataEdit3, d.DataEdit4},
          {kBlowCount, d.DataEdit5, d.DataEdit6, true}, {kKo, d.DataEdit7, d.DataEdit8},
          {kNq, d.DataEdit9, d.DataEdit10},             {kUserFriction, d.DataEdit11, d.DataEdit12},
          {kUserBearing, d.DataEdit13, d.DataEdit14},   {kQc, d.DataEdit15, d.DataEdit16}};
}

// The adhesion choice is a table column too but has no entry, so it is absent here; LoadClay reads
// it and StoreChoices writes it.
std::vector<TBinding> ClayBindings(const TDlgSoils& d) {
  using namespace clay_column;
  return {{kUnitWeight, d.DataEdit17, d.DataEdit20},       {kUndrainedStrength, d.DataEdit18, d.DataEdit21},
          {kRemoldedStrength, d.DataEdit19, d.DataEdit22}, {kPlasticIndex, d.DataEdit24, d.DataEdit26},
          {kYieldStressRatio, d.DataEdit29, d.DataEdit32}, {kQc, d.DataEdit23, d.DataEdit25},
          {kUserFriction, d.DataEdit27, d.DataEdit30},     {kUserBearing, d.DataEdit28, d.DataEdit31}};
}

// Serves every layer that is neither sand nor clay, as the page selection in FormActivate does.
std::vector<TBinding> SiltBindings(const TDlgSoils& d) {
  using namespace silt_column;
  return {{kUnitWeight, d.DataEdit33, d.DataEdit34},
          {kFrictionAngle, d.DataEdit35, d.DataEdit37},
          {kBlowCount, d.DataEdit36, d.DataEdit38, true},
          {kKo, d.DataEdit39, d.DataEdit40},
          {kUndrainedStrength, d.DataEdit41, d.DataEdit43}};
}

// The text an entry was loaded with: an entry the user left as it was keeps
// the table's own value (no round trip through its text).
const char* const kLoadedText = "korbaLoadedText";

void LoadEntries(const std::vector<TBinding>& bindings, const TGridTable& data, int units) {
  for (const TBinding& b : bindings) {
    for (auto [edit, row] : {std::pair{b.Top, kLayerTopRow}, std::pair{b.Bottom, kLayerBottomRow}}) {
      // The units are set before the number, so that the number is shown in the project's units
      // from the start.
      edit->SetUnits(units);
      const TColumn& column = data.GetColumn(b.Column);
      edit->SetLoading(true);  // show the stored value even beyond an entry's limits
      edit->SetNumber(b.BlowCount ? column.GetInteger(row) : column.GetFloat(row));
      edit->SetLoading(false);
      edit->setCursorPosition(0);  // a long number shows its leading digits
      // Taken from the entry after formatting, not from the table: the text may have fewer digits
      // than the stored value, and only text compared with text shows whether the user typed
      // something.
      edit->setProperty(kLoadedText, edit->text());
    }
  }
}

// Only the final text counts. An entry that was changed and then typed back to its loaded text is
// treated as unchanged, and the table keeps its full value.
bool Untouched(const TDataEdit* edit) { return edit->text() == edit->property(kLoadedText).toString(); }

}  // namespace

// Looks the layer up afresh on each call instead of keeping a pointer. LayerNumber counts from 1,
// so layer 3 is row 2, and 0 gives row -1, which is refused with EListError like a number past the
// last row.
TGridTable& TDlgSoils::LayerData() const {
  const TGridTable& layers = *Project.Tables().D;
  const int row = LayerNumber - 1;
  CheckFmt<EListError>(row >= 0 && row < layers.RowCount(), "There is no soil layer %d.", LayerNumber);
  TGridTable* data = layers.GetColumn(layer_column::kLayerData).GetTable(row);
  CheckFmt<EListError>(data != nullptr, "Soil layer %d has no soil data.", LayerNumber);
  return *data;
}

// ---------------------------------------------------------------- activation

void TDlgSoils::FormActivate() {
  // Fetched first, so that a layer number without a table fails before the title or the pages
  // change.
  const TGridTable& data = LayerData();
  setWindowTitle(QStringLiteral("Data for Layer %1").arg(LayerNumber));
  // Clears what an earlier clay layer left behind. For sand and silt the box stays at -1; for
  // clay, LoadClay fills it again and selects the stored choice.
  ComboBox1->setCurrentIndex(-1);
  Button4->setEnabled(false);
  for (QWidget* page : {SandPage, ClayPage, SiltPage}) page->hide();
  QWidget* page = SoilType == kSoilSand ? SandPage : SoilType == kSoilClay ? ClayPage : SiltPage;
  page->show();
  if (SoilType == kSoilSand)
    LoadSand(data);
  else if (SoilType == kSoilClay)
    LoadClay(data);
  else
    LoadSilt(data);
  // Must follow the load, which itself sets the radio buttons and the box; remembered earlier, the
  // loaded state would look like a change by the user.
  RememberChoices();
}

void TDlgSoils::LoadSand(const TGridTable& data) {
  LoadEntries(SandBindings(*this), data, Project.Units);
  const bool blows = DescribedByBlowCounts(data);
  // The order of these two calls does not matter: Qt refuses to uncheck the checked button of an
  // exclusive pair, and checking the other one unchecks it.
  RadioButton2->setChecked(blows);
  RadioButton1->setChecked(!blows);
  // Called directly because toggled is sent only on a change. If the previous layer had the same
  // choice, no signal comes and the entries would keep an outdated enabled state.
  RadioButton1Click();

  const bool qc = UsesQc(Project);
  // Entries that no chosen method reads are still loaded and show their values; they are only
  // disabled, so their stored numbers survive a change of methods.
  SetEnabled({DataEdit15, DataEdit16, SandPage->findChild<QLabel*>(QStringLiteral("SandQcNote"))}, qc);

  const TSandKoUse use = SandKoUse(Project);
  // Every case sets both texts, since the dialog can be activated again after the methods have
  // changed and would otherwise show the previous wording.
  switch (use.Section) {
    case TSandKoSection::Api:
      Label8->setText(QStringLiteral("3. Data for API Computation Method"));
      Label9->setText(QStringLiteral("(Ko also used for Lambda Method)"));
      break;
    case TSandKoSection::Usace:
      Label8->setText(QStringLiteral("3. Data for USACE Computation Method"));
      Label9->setText(QStringLiteral("(Ko also used for Lambda Method)"));
      break;
    case TSandKoSection::Lambda:
      Label8->setText(QStringLiteral("3. Data for Revised Lambda Computation Method"));
      Label9->setText(QStringLiteral("(Not used in other methods)"));
      break;
  }
  // The revised Lambda section shares the API wording of these two lines; only USACE has its own.
  if (use.Section == TSandKoSection::Usace) {
    Label11->setText(QStringLiteral("(USACE recommends Ko=1.25 for compression"));
    Label12->setText(QStringLiteral("and Ko=0.5 to 0.7 for tension)"));
  } else {
    Label11->setText(QStringLiteral("(API recommends Ko=1 for full displacement"));
    Label12->setText(QStringLiteral("piles and Ko=0.8 for open ended pipe piles)"));
  }
  // Ko and Nq are switched separately, as a method may read one without the other.
  SetEnabled({DataEdit7, DataEdit8, Label8, Label9, Label11, Label12}, use.Ko);
  SetEnabled({DataEdit9, DataEdit10, SandPage->findChild<QLabel*>(QStringLiteral("NqNote"))}, use.Nq);

  const bool user = Project.KeepsUserSpecifiedValues();
  SetEnabled({DataEdit11, DataEdit12, DataEdit13, DataEdit14,
              SandPage->findChild<QLabel*>(QStringLiteral("SandUserHeading")),
              SandPage->findChild<QLabel*>(QStringLiteral("SandUserNote"))},
             user);
}

void TDlgSoils::LoadClay(const TGridTable& data) {
  LoadEntries(ClayBindings(*this), data, Project.Units);
  const bool user = Project.KeepsUserSpecifiedValues();
  SetEnabled({DataEdit27, DataEdit28, DataEdit30, DataEdit31,
              ClayPage->findChild<QLabel*>(QStringLiteral("ClayUserHeading"))},
             user);
  SetEnabled({DataEdit23, DataEdit25}, UsesQc(Project));
  SetEnabled({DataEdit24, DataEdit26, DataEdit29, DataEdit32, ClayPage->findChild<QLabel*>(QStringLiteral("IcpHeading"))},
             Project.MethodSelected[kMethodICP] == 1);

  const bool fhwa = Project.MethodSelected[kMethodFHWA] == 1;
  // The adhesion controls are hidden, not just disabled, when FHWA is not chosen. The casts give
  // the list a single element type, which the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(ClayPage->findChild<QLabel*>(QStringLiteral("AdhesionLabel"))),
                     static_cast<QWidget*>(ClayPage->findChild<QLabel*>(QStringLiteral("AdhesionNote"))),
                     static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Button4)})
    w->setVisible(fhwa);

  // The choices the engine computes; a value outside them that a file holds
  // is shown as it is and kept unless another choice is made.
  const int stored = data.GetInteger(clay_column::kAdhesionMethod, kLayerBottomRow);
  // Without this, clearing and refilling the box would run ComboBox1Change on passing selections,
  // as Qt selects the first item added to an empty box. The block lasts to the end of the method,
  // hence the direct call on the last line.
  const QSignalBlocker quiet(ComboBox1);
  ComboBox1->clear();
  // Each item carries its table value as data, and that value, not the position in the box, is
  // what gets stored.
  ComboBox1->addItem(QStringLiteral("0 - Estimated by the program"), 0);
  ComboBox1->addItem(QStringLiteral("1 - Using Tomlinson Graph A"), 1);
  ComboBox1->addItem(QStringLiteral("2 - Using Tomlinson Graph B"), 2);
  ComboBox1->addItem(QStringLiteral("3 - Using Tomlinson Graph C"), 3);
  if (!IsAdhesionChoice(stored))
    ComboBox1->addItem(QStringLiteral("%1 - Read from the file (estimated by the program)").arg(stored), stored);
  // Searches by value because position and value can differ: a stored 7 that IsAdhesionChoice
  // refuses is appended as the fifth item, so findData(7) gives index 4.
  ComboBox1->setCurrentIndex(ComboBox1->findData(stored));
  ComboBox1Change();
}

// The strength choice is the only thing that enables or disables entries on this page.
void TDlgSoils::LoadSilt(const TGridTable& data) {
  LoadEntries(SiltBindings(*this), data, Project.Units);
  const bool blows = DescribedByBlowCounts(data);
  RadioButton4->setChecked(blows);
  RadioButton3->setChecked(!blows);
  RadioButton3Click();
}

// ---------------------------------------------------------------- controls

void TDlgSoils::RadioButton1Click() {
  // The entries of the strength not chosen are disabled but keep their text, so switching back and
  // forth before leaving loses nothing.
  SetEnabled({DataEdit3, DataEdit4}, RadioButton1->isChecked());
  SetEnabled({DataEdit5, DataEdit6}, RadioButton2->isChecked());
}

void TDlgSoils::RadioButton3Click() {
  SetEnabled({DataEdit35, DataEdit37}, RadioButton3->isChecked());
  SetEnabled({DataEdit36, DataEdit38}, RadioButton4->isChecked());
}

void TDlgSoils::ComboBox1Change() {
  // With nothing selected the data is an invalid variant, which toInt turns into 0.
  const int choice = ComboBox1->currentData().toInt();
  const bool graph = choice >= kGraphA && choice <= kGraphC;
  // The letter is counted from the choice: 2 gives 'A' + 2 - 1 = 'B', so the button reads "Show
  // Graph B".
  Button4->setText(graph ? QStringLiteral("Show Graph %1").arg(QChar('A' + choice - 1)) : QStringLiteral("Show Graph"));
  Button4->setEnabled(graph);
}

void TDlgSoils::Button4Click() {
  const int choice = ComboBox1->currentData().toInt();
  if (choice < kGraphA || choice > kGraphC) return;
  // The chart is requested for the window that opened the dialog, or for the dialog itself when it
  // has no parent.
  ChartFormOf(parentWidget() ? parentWidget() : this).ShowGraph(choice);
}

// ---------------------------------------------------------------- leaving

void TDlgSoils::CloseClick() {
  // A click that an entry's refusal took the focus back from: the entry has
  // spoken already, and the dialog stays.
  if (auto* edit = qobject_cast<TDataEdit*>(QApplication::focusWidget()); edit && !edit->Valid() && isAncestorOf(edit))
    return;
  // Closing does not discard anything here: reject stores the page before the dialog ends.
  reject();
}

// Every way of leaving (Close, Escape, the window's close box) stores first.
void TDlgSoils::reject() {
  // Returning without calling the base class leaves the dialog open, with the entries as the user
  // typed them.
  if (!FormDeactivate()) return;
  QDialog::reject();
}

int TDlgSoils::Execute() {
  // Runs before the modal loop, so an EListError from a bad layer number reaches the caller
  // without the dialog being shown.
  FormActivate();
  return exec();
}

bool TDlgSoils::FormDeactivate() {
  QWidget* focused = QApplication::focusWidget();
  // Escape leaves the focus where it is, so the entry being typed in has not yet been checked by a
  // loss of focus; it is checked here, before anything is stored.
  if (focused && isAncestorOf(focused) && !ValidateDataControl(focused)) return false;
  return Store();
}

bool TDlgSoils::Store() {
  const std::vector<TBinding> bindings =
      SoilType == kSoilSand ? SandBindings(*this) : SoilType == kSoilClay ? ClayBindings(*this) : SiltBindings(*this);
  // Every entry in use that the user changed is checked before anything is
  // stored (the focus may have left it without its check): one that is not
  // a number, or lies beyond its limits, stops the store with its message.
  // An entry no longer in use (the other strength choice) that holds no
  // number leaves the layer's value as it was.
  std::vector<std::pair<TDataEdit*, long double>> values;
  // First pass: check and collect only. Nothing is written until every entry has passed, so a
  // refusal at the last one cannot leave the layer half updated.
  for (const TBinding& b : bindings) {
    for (TDataEdit* edit : {b.Top, b.Bottom}) {
      if (Untouched(edit)) continue;
      if (edit->isEnabled() && !edit->DoExit()) return false;
      try {
        // Number is evaluated before the pair is added, so an entry that throws adds nothing and
        // is passed over in the second pass.
        values.emplace_back(edit, edit->Number());
      } catch (const EAssignError&) {
      }
    }
  }

  TGridTable& data = LayerData();
  // A copy of the values from before the write; the comparisons below tell real changes from
  // entries whose new text yields the value already stored.
  const std::vector<long double> before = TableValues(data);
  for (const TBinding& b : bindings) {
    for (auto [edit, row] : {std::pair{b.Top, kLayerTopRow}, std::pair{b.Bottom, kLayerBottomRow}}) {
      // Finds the number collected for this entry; entries left alone have none and are skipped.
      // The capture e = edit is needed because a structured binding cannot be captured directly in
      // C++17.
      const auto it = std::find_if(values.begin(), values.end(), [e = edit](const auto& v) { return v.first == e; });
      if (it == values.end()) continue;
      if (b.BlowCount)
        data.GetColumn(b.Column).SetInteger(row, RoundBlowCount(it->second));
      else
        data.GetColumn(b.Column).SetFloat(row, it->second);
    }
  }
  // Looking at a layer changes nothing: a layer read from a file may hold
  // both friction angles and blow counts, or rows with different adhesion
  // charts, and stays so until the engineer changes the page.
  const bool valuesChanged = TableValues(data) != before;
  // A changed value is enough to apply the choices, even if the choice itself stayed the same:
  // editing the friction angle of a layer that also holds blow counts settles it on the strength
  // shown.
  if (valuesChanged || ChoiceChanged()) StoreChoices(data);
  // The entries and choices now show what the layer holds.
  for (const TBinding& b : bindings)
    for (TDataEdit* edit : {b.Top, b.Bottom}) edit->setProperty(kLoadedText, edit->text());
  // With the texts recorded above, this makes the stored state the new starting point, so a second
  // store without further edits writes nothing.
  RememberChoices();
  // Compared again rather than reusing valuesChanged, because StoreChoices may have altered the
  // table after that was computed. The callback may be empty, in which case the change is stored
  // without notice.
  if (TableValues(data) != before && MarkModified) MarkModified();
  return true;
}

bool TDlgSoils::ChoiceChanged() const {
  if (SoilType == kSoilSand) return RadioButton2->isChecked() != LoadedByBlowCounts;
  if (SoilType == kSoilSilt) return RadioButton4->isChecked() != LoadedByBlowCounts;
  // Positions can be compared because the box is filled only in LoadClay, and its items stay the
  // same until the next load.
  return ComboBox1->currentIndex() != LoadedAdhesion;
}

void TDlgSoils::RememberChoices() {
  // For a clay layer this reads the silt page's button, which has no effect: ChoiceChanged looks
  // only at the box for clay.
  LoadedByBlowCounts = SoilType == kSoilSand ? RadioButton2->isChecked() : RadioButton4->isChecked();
  LoadedAdhesion = ComboBox1->currentIndex();
}

void TDlgSoils::StoreChoices(TGridTable& data) const {
  // Silt and sand share the rule but not the button, so each type must read the button of its own
  // page.
  if (SoilType == kSoilSand) KeepStrengthChoice(data, RadioButton2->isChecked());
  if (SoilType == kSoilSilt) KeepStrengthChoice(data, RadioButton4->isChecked());
  if (SoilType == kSoilClay) {
    // Both rows take the choice shown (a stored value outside the choices
    // stays as it is): the engine reads the chart between the top and the
    // bottom of the layer, so rows that disagree would mix two charts.
    const int choice = ComboBox1->currentData().toInt();
    // A value kept from the file goes the same way: with 7 selected, the item's data is 7 and both
    // rows receive 7.
    for (int row : {kLayerTopRow, kLayerBottomRow}) data.GetColumn(clay_column::kAdhesionMethod).SetInteger(row, choice);
  }
}

}  // namespace korba
