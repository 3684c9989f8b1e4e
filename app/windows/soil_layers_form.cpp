/*
 * Edits the soil layers in a grid with one row of cell widgets per layer. LoadControls copies
 * table D into Rows, PositionControls fits the widgets to Rows, and TakeEntries brings edited
 * numbers back into Rows. Adding, inserting, deleting and changing a soil type act on table D at
 * once and on Rows in the same step, while typed numbers reach the table in StoreControls. Rows,
 * Buttons, Combos, the grid's rows and the groups of edits must therefore stay in step, and
 * pending entries must be taken before the widgets are filled again.
 */
#include "soil_layers_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "columns.h"
#include "data_edit.h"
#include "expression_evaluator.h"
#include "input_rules.h"
#include "layer_dialog.h"
#include "message_notifier.h"
#include "soil_layers.h"

namespace korba {

namespace {

// The layer table's columns for the five numbers of a row, in row order.
constexpr std::array<int, TDlgSoilLayers::kNumberColumns> kLayerColumns{
    layer_column::kBottomDepth, layer_column::kMaxFriction, layer_column::kMaxBearing, layer_column::kSideFactor,
    layer_column::kEndFactor};

// Column widths of the layer table as designed.
constexpr std::array<int, 7> kColumnWidths{131, 72, 94, 106, 106, 135, 135};
constexpr int kGridHeight = 186;
constexpr int kRowHeight = 27;

// The widget property that holds a control's row, by which eventFilter finds the layer that got
// the focus.
const char* const kLayerProperty = "korbaLayer";

}  // namespace

TDlgSoilLayers::TDlgSoilLayers(TInputHost& host) : TInputForm(host, QStringLiteral("Soill Layers")) {
  GroupBoxLayer = new QGroupBox(QStringLiteral("Layers Definition"), this);
  GroupBoxLayer->setObjectName(QStringLiteral("GroupBoxLayer"));
  LayerGrid = new QTableWidget(0, 7, GroupBoxLayer);
  LayerGrid->setObjectName(QStringLiteral("LayerGrid"));
  LayerGrid->verticalHeader()->hide();
  LayerGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Columns cannot be dragged wider; with the horizontal scroll bar off, anything pushed past the
  // edge would be out of reach.
  LayerGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  LayerGrid->horizontalHeader()->setHighlightSections(false);
  LayerGrid->setSelectionMode(QAbstractItemView::NoSelection);
  LayerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LayerGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LayerGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  ButtonAdd = NewButton("ButtonAdd", QStringLiteral("Add Layer"));
  ButtonIns = NewButton("ButtonIns", QStringLiteral("Insert Layer"));
  ButtonDel = NewButton("ButtonDel", QStringLiteral("Delete Layer"));
  CheckBoxDel = new QCheckBox(QStringLiteral("Confirm Deletion"), this);
  CheckBoxDel->setObjectName(QStringLiteral("CheckBoxDel"));
  CheckBoxDel->setChecked(true);
  connect(ButtonAdd, &QPushButton::clicked, this, &TDlgSoilLayers::ButtonAddClick);
  connect(ButtonIns, &QPushButton::clicked, this, &TDlgSoilLayers::ButtonInsClick);
  connect(ButtonDel, &QPushButton::clicked, this, &TDlgSoilLayers::ButtonDelClick);
  Button1 = NewCloseButton("Button1");

  auto* group = new QVBoxLayout(GroupBoxLayer);
  group->addWidget(LayerGrid);
  auto* commands = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(ButtonAdd), static_cast<QWidget*>(ButtonIns),
                     static_cast<QWidget*>(ButtonDel), static_cast<QWidget*>(CheckBoxDel)})
    commands->addWidget(w);
  commands->addStretch();
  group->addLayout(commands);

  auto* notes = new QVBoxLayout;
  notes->setSpacing(2);
  notes->addWidget(NewLabel(QStringLiteral("Notes:"), "Label1"));
  for (auto [text, name] :
       {std::pair{"* Bottom of last layer must be deeper than the pile tip plus two pile diameters.", "Label2"},
        std::pair{"** If entries are left as zero, the program assumes no limits in Side/End Transfers.", "Label3"},
        std::pair{"** Use a very small number (e.g. 0.001) for layers where load transfer should be ignored.", "Label4"},
        std::pair{"*** Reduction factors can be specified for LRFD requirement or for other design considerations "
                  "such as driving strength loss.",
                  "Label5"}}) {
    QLabel* note = NewLabel(QString::fromUtf8(text), name);
    note->setContentsMargins(12, 0, 0, 0);
    notes->addWidget(note);
  }

  auto* layout = new QGridLayout(this);
  layout->addWidget(GroupBoxLayer, 0, 0, 1, 2);
  layout->addLayout(notes, 1, 0);
  layout->addWidget(Button1, 1, 1, Qt::AlignRight | Qt::AlignBottom);

  // Headings come first, because SizeColumns measures the text of the header items.
  SetHeadings();
  SizeColumns();
}

// The columns as designed for a table 817 pixels wide, each widened where
// its heading needs more in the font shown; the table keeps the width of
// its columns.
void TDlgSoilLayers::SizeColumns() {
  const QFontMetrics metrics(LayerGrid->horizontalHeader()->font());
  int width = 0;
  for (int c = 0; c < LayerGrid->columnCount(); ++c) {
    int needed = kColumnWidths[static_cast<std::size_t>(c)];
    // Each line of a heading is measured by itself, as the lines stand one below the other. In a
    // column designed 135 wide, a widest line of 140 gives 156, while one of 100 needs 116 and
    // leaves the 135.
    for (const QString& line : LayerGrid->horizontalHeaderItem(c)->text().split('\n'))
      needed = std::max(needed, metrics.horizontalAdvance(line) + 16);
    LayerGrid->setColumnWidth(c, needed);
    width += needed;
  }
  // Adds the vertical scroll bar and both frame edges to the columns, so the last column is not
  // covered.
  LayerGrid->setFixedSize(width + LayerGrid->verticalScrollBar()->sizeHint().width() + 2 * LayerGrid->frameWidth(),
                          kGridHeight);
}

// ---------------------------------------------------------------- loading

void TDlgSoilLayers::SetHeadings() {
  const bool si = Project().Units == kUnitsSI;
  const QString stress = si ? QStringLiteral("(kN/m^2)") : QStringLiteral("(lb/ft^2)");
  const QStringList headings{QStringLiteral("Layer"),
                             QStringLiteral("Soil Type"),
                             QStringLiteral("Depth at Bottom *\nof each layer %1").arg(si ? "(m)" : "(ft)"),
                             QStringLiteral("Max. Side Friction **\n") + stress,
                             QStringLiteral("Max. End Bearing **\n") + stress,
                             QStringLiteral("Reduction/Resistance ***\nFactors on Side Friction"),
                             QStringLiteral("Reduction/Resistance ***\nFactors on End Bearing")};
  LayerGrid->setHorizontalHeaderLabels(headings);
}

void TDlgSoilLayers::LoadControls() {
  // Set before PositionControls, because ShowRow reads it to decide whether to offer silt.
  SiltAllowed = KeepsSiltLayers(Project());
  SetHeadings();
  const TGridTable& layers = *Tables().D;
  // Starts from fresh rows, so neither values nor shown texts of an earlier load survive.
  Rows.assign(static_cast<std::size_t>(layers.RowCount()), TLayerRow{});
  for (int k = 0; k < layers.RowCount(); ++k) {
    TLayerRow& row = Rows[static_cast<std::size_t>(k)];
    row.Type = layers.GetInteger(layer_column::kSoilType, k);
    for (int c = 0; c < kNumberColumns; ++c)
      row.Values[static_cast<std::size_t>(c)] = layers.GetColumn(kLayerColumns[static_cast<std::size_t>(c)]).GetFloat(k);
  }
  PositionControls();
  CurrentLayer = 0;
  ShowButtons();
}

void TDlgSoilLayers::PositionControls() {
  // The size of Rows decides how many controls there are, and every row is then filled again from
  // Rows. Text not yet taken is overwritten, which is why the button handlers call TakeEntries
  // first.
  const int layers = static_cast<int>(Rows.size());
  // Surplus rows go from the end, with their controls.
  while (Buttons.size() > layers) {
    // Even when a layer in the middle was deleted, the last row's controls go and the values move
    // up through ShowRow. The names, properties and row numbers captured by the remaining controls
    // so stay right.
    Buttons.removeLast();
    Combos.removeLast();
    // Edits holds five per row: going from 4 rows to 3 takes it from 20 to 15.
    for (int c = 0; c < kNumberColumns; ++c) Edits.removeLast();
    LayerGrid->removeRow(LayerGrid->rowCount() - 1);
  }
  while (Buttons.size() < layers) CreateRowControls(static_cast<int>(Buttons.size()));
  for (int k = 0; k < layers; ++k) ShowRow(k);
}

// The layer must be the next free row, since the controls are appended to the lists and found
// again by position.
void TDlgSoilLayers::CreateRowControls(int layer) {
  LayerGrid->insertRow(layer);
  auto* button = new QPushButton(QStringLiteral("Edit Layer %1").arg(layer + 1));
  button->setObjectName(QStringLiteral("EditLayer%1").arg(layer + 1));
  button->setProperty(kLayerProperty, layer);
  // The row is captured by value and stays valid because controls are never moved to another row.
  connect(button, &QPushButton::clicked, this, [this, layer] { ButtonClick(layer); });
  LayerGrid->setCellWidget(layer, kButtonColumn, button);
  Buttons.append(button);

  auto* combo = new QComboBox;
  combo->setObjectName(QStringLiteral("SoilType%1").arg(layer + 1));
  combo->setProperty(kLayerProperty, layer);
  // The activated signal comes from a user's choice only, so filling the box in ShowRow does not
  // count as a change of type.
  connect(combo, &QComboBox::activated, this, [this, layer](int index) { ComboChange(layer, index); });
  combo->installEventFilter(this);
  LayerGrid->setCellWidget(layer, kTypeColumn, combo);
  Combos.append(combo);

  for (int c = 0; c < kNumberColumns; ++c) {
    auto* edit = new TDataEdit;
    edit->setObjectName(QStringLiteral("Layer%1Value%2").arg(layer + 1).arg(c + 1));
    edit->SetShownDigits(kCellDigits);  // the digits the file keeps of a cell
    edit->setProperty(kLayerProperty, layer);
    edit->setFrame(false);
    edit->installEventFilter(this);
    LayerGrid->setCellWidget(layer, kFirstNumberColumn + c, edit);
    Edits.append(edit);
  }
}

void TDlgSoilLayers::ShowRow(int layer) {
  const TLayerRow& row = Rows[static_cast<std::size_t>(layer)];
  QComboBox* combo = Combos[layer];
  {
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems({QStringLiteral("Sand"), QStringLiteral("Clay")});
    // A silt layer shows its type even where silt is no longer offered.
    if (SiltAllowed || row.Type == kSoilSilt) combo->addItem(QStringLiteral("Silt"));
    // Types count from 1 and items from 0, so type 2 selects item 1, "Clay". A type below 1 is
    // shown as the first item.
    combo->setCurrentIndex(std::max(row.Type, 1) - 1);
  }
  for (int c = 0; c < kNumberColumns; ++c) {
    TDataEdit* edit = Edit(layer, c);
    edit->SetNumber(row.Values[static_cast<std::size_t>(c)]);
    // Shows the start of a number that is too long for its cell.
    edit->setCursorPosition(0);
    // Remembers the text as the edit shows it, which may have fewer digits than the value.
    // TakeEntries compares against it, so a cell nobody touched keeps its full precision.
    Rows[static_cast<std::size_t>(layer)].Shown[static_cast<std::size_t>(c)] = edit->text();
  }
}

void TDlgSoilLayers::ShowButtons() {
  const int layers = static_cast<int>(Rows.size());
  // The handlers repeat these tests, so the limits hold even if a button's state is out of date.
  ButtonAdd->setEnabled(CanAddLayer(layers));
  ButtonIns->setEnabled(CanInsertLayer(layers));
  ButtonDel->setEnabled(CanDeleteLayer(layers));
}

// ---------------------------------------------------------------- the rows

bool TDlgSoilLayers::eventFilter(QObject* watched, QEvent* event) {
  // Entering a row's soil type or number makes its layer the current one.
  if (event->type() == QEvent::FocusIn) {
    const QVariant layer = watched->property(kLayerProperty);
    // CurrentLayer keeps its value when the focus moves on to a button, so Insert and Delete still
    // know which row was meant.
    if (layer.isValid()) CurrentLayer = layer.toInt();
  }
  return TInputForm::eventFilter(watched, event);
}

// A button can be clicked while the focus stays in a number cell. If that cell's text is not
// valid, the command must not go on and rebuild the rows over it.
bool TDlgSoilLayers::RefusalPending() const {
  auto* edit = qobject_cast<TDataEdit*>(QApplication::focusWidget());
  return edit && Edits.contains(edit) && !edit->Valid();
}

// Stops at the first entry that cannot be read and returns false; cells before it have been taken,
// those after it have not.
bool TDlgSoilLayers::TakeEntries() {
  for (int k = 0; k < static_cast<int>(Rows.size()); ++k) {
    TLayerRow& row = Rows[static_cast<std::size_t>(k)];
    for (int c = 0; c < kNumberColumns; ++c) {
      TDataEdit* edit = Edit(k, c);
      const auto i = static_cast<std::size_t>(c);
      if (edit->text() == row.Shown[i]) continue;
      try {
        // Number() comes first: if it throws, neither the value nor the remembered text has
        // changed, and the cell still counts as edited.
        row.Values[i] = edit->Number();
        row.Shown[i] = edit->text();
      } catch (const EAssignError&) {
        edit->DoExit();
        return false;
      }
    }
  }
  return true;
}

void TDlgSoilLayers::ButtonClick(int layer) {
  CurrentLayer = layer;
  // Entries are taken before the dialog opens, because PositionControls fills the cells from Rows
  // once it has closed.
  if (RefusalPending() || !TakeEntries()) return;
  TDlgSoils dialog(Project(), [this] { MarkModified(); }, this);
  // The dialog counts layers from 1, the table from 0.
  dialog.LayerNumber = layer + 1;
  dialog.SoilType = Tables().D->GetInteger(layer_column::kSoilType, layer);
  dialog.Execute();
  PositionControls();
}

void TDlgSoilLayers::ComboChange(int layer, int index) {
  CurrentLayer = layer;
  const int type = index + 1;
  TLayerRow& row = Rows[static_cast<std::size_t>(layer)];
  // Choosing the type the layer already has leaves the table alone and does not mark the project
  // modified.
  if (type == row.Type) return;
  // Changes the table at once rather than in StoreControls, so the layer dialog, which gets its
  // type from the table, sees the new one.
  ChangeSoilType(*Tables().D, layer, type);
  row.Type = type;
  MarkModified();
}

void TDlgSoilLayers::ButtonAddClick() {
  // TakeEntries has to succeed before Rows grows, as PositionControls then rewrites every cell.
  if (RefusalPending() || !TakeEntries() || !CanAddLayer(static_cast<int>(Rows.size()))) return;
  AddSoilLayer(*Tables().D);
  Rows.emplace_back();
  PositionControls();
  // The new row becomes the current one, so a following Insert or Delete acts on it unless another
  // cell gets the focus.
  CurrentLayer = static_cast<int>(Rows.size()) - 1;
  LayerGrid->scrollToBottom();
  ShowButtons();
  MarkModified();
}

void TDlgSoilLayers::ButtonInsClick() {
  if (RefusalPending() || !TakeEntries() || !CanInsertLayer(static_cast<int>(Rows.size()))) return;
  // The new layer takes the current row's place and pushes that row down. With CurrentLayer = 2 of
  // 4 layers, the blank row is the third and the old third becomes the fourth.
  const int at = std::clamp(CurrentLayer, 0, static_cast<int>(Rows.size()) - 1);
  InsertSoilLayer(*Tables().D, at);
  Rows.insert(Rows.begin() + at, TLayerRow{});
  PositionControls();
  ShowButtons();
  MarkModified();
}

void TDlgSoilLayers::ButtonDelClick() {
  if (RefusalPending() || !TakeEntries()) return;
  const int layers = static_cast<int>(Rows.size());
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs a lower bound
  // that is not above the upper one.
  const int at = std::clamp(CurrentLayer, 0, std::max(layers - 1, 0));
  if (CanDeleteLayer(layers)) {
    // With the box unchecked the first test is already true and no question is asked.
    const bool confirmed =
        !CheckBoxDel->isChecked() ||
        TNotifier::MessageDlg(QStringLiteral("Do you want to delete soil layer in row %1").arg(at + 1),
                              TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
                              this) == QMessageBox::Yes;
    if (confirmed) {
      DeleteSoilLayer(*Tables().D, at);
      Rows.erase(Rows.begin() + at);
      MarkModified();
    }
  }
  PositionControls();
  ShowButtons();
  // Deleting the last row would leave CurrentLayer past the end: with 3 layers and CurrentLayer =
  // 2, it becomes 1.
  CurrentLayer = std::clamp(CurrentLayer, 0, std::max(static_cast<int>(Rows.size()) - 1, 0));
}

// ---------------------------------------------------------------- storing

void TDlgSoilLayers::StoreControls() {
  TakeEntries();
  TGridTable& layers = *Tables().D;
  // The row count is matched first, so that each row index used below exists in the table.
  if (layers.RowCount() != static_cast<int>(Rows.size())) {
    layers.SetRowCount(static_cast<int>(Rows.size()));
    MarkModified();
  }
  for (int k = 0; k < static_cast<int>(Rows.size()); ++k) {
    const TLayerRow& row = Rows[static_cast<std::size_t>(k)];
    // Writes only what differs, so storing an unchanged form does not mark the project modified.
    if (layers.GetInteger(layer_column::kSoilType, k) != row.Type) {
      ChangeSoilType(layers, k, row.Type);
      MarkModified();
    }
    for (int c = 0; c < kNumberColumns; ++c) {
      TColumn& column = layers.GetColumn(kLayerColumns[static_cast<std::size_t>(c)]);
      const long double value = row.Values[static_cast<std::size_t>(c)];
      // An exact comparison is right here: an untouched value was copied from this column and
      // never passed through its rounded text.
      if (column.GetFloat(k) == value) continue;
      column.SetFloat(k, value);
      MarkModified();
    }
  }
}

}  // namespace korba
