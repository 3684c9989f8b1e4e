/*
 * Stores and edits the cells of a grid table, one class per kind of column. Each column keeps its
 * values in a vector parallel to the base class's Rows, so insertions and deletions go through the
 * base method, which checks the index, and then repeat the change on the vector. Setters store a
 * value and then report it through DoChange. Float columns also keep neighbouring top and bottom
 * depths in agreement, and table columns own a nested table or other object per row, made from a
 * template or by the table's handlers. The unit functions at the end turn template codes into
 * factors and display names.
 */
#include "columns.h"

#include <algorithm>
#include <cmath>

#include "string_helpers.h"

namespace korba {

namespace {

const char* const kWrongType = "Data of wrong type";

}  // namespace

// ---------------------------------------------------------------- TColumn

TColumn::~TColumn() = default;

void TColumn::CheckRow(int row) const {
  CheckFmt<EListError>(InRangeInt(row, 0, RowCount() - 1), "List index out of bounds (%d)", row);
}

void TColumn::WrongType() const { throw EInvalidCast(kWrongType); }

// An index equal to the row count appends. A count of zero or less adds nothing, which the derived
// classes match by clamping count to 0 for their own vectors.
void TColumn::InsertRows(int index, int count) {
  CheckFmt<EListError>(InRangeInt(index, 0, RowCount()), "List index out of bounds (%d)", index);
  for (int k = 0; k < count; ++k)
    Rows.insert(Rows.begin() + index + k, std::make_unique<TData>(this));
}

void TColumn::DeleteRow(int index) {
  CheckRow(index);
  Rows.erase(Rows.begin() + index);
}

std::string TColumn::GetHeader(int index) const {
  CheckFmt<EListError>(InRangeInt(index, 0, HeaderCount() - 1), "List index out of bounds (%d)",
                       index);
  return HeaderLines[static_cast<std::size_t>(index)];
}

// The base accessors throw for each kind of data a column does not hold, and a derived class
// overrides those it supports. Text is the exception: reading it gives an empty string and writing
// it does nothing.
TGridTable* TColumn::GetTable(int) const { WrongType(); }
long double TColumn::GetFloat(int) const { WrongType(); }
void TColumn::SetFloat(int, long double) { WrongType(); }
std::int32_t TColumn::GetInteger(int) const { WrongType(); }
void TColumn::SetInteger(int, std::int32_t) { WrongType(); }
TPersistentItem* TColumn::GetObject(int) const { WrongType(); }
std::string TColumn::GetText(int) const { return {}; }
void TColumn::SetText(int, std::string_view) {}

// A handler may put any number into count. The result is at least 1 because GroupRows divides by
// it.
int TColumn::GetRowGroup() const {
  int count = 1;
  if (OnGetRowGroup) OnGetRowGroup(const_cast<TColumn&>(*this), count);
  return std::max(1, count);
}

int TColumn::GetWidth(const TTextWidth& textWidth, int) const {
  int width = 0;
  for (int i = 0; i < HeaderCount(); ++i) width = std::max(width, textWidth(GetHeader(i) + "  "));
  return width;
}

TData& TColumn::GetData(int row) const {
  CheckRow(row);
  return *Rows[static_cast<std::size_t>(row)];
}

// Compares addresses, so it finds the cell object itself; a cell of another column gives -1.
int TColumn::IndexOfData(const TData* cell) const {
  for (std::size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].get() == cell) return static_cast<int>(i);
  return -1;
}

void TColumn::DoChange(int row) {
  if (OnChange) OnChange(*this, row);
}

int TColumn::Index() const { return Table ? Table->IndexOfColumn(this) : -1; }

void TColumn::CopyCommonTo(TColumn& other) const {
  other.HeaderLines = HeaderLines;
  other.Visible = Visible;
}

// Gives the rows that change together with row as a half-open range. In a group of 3, row 7 gives
// 3 * (7 / 3) = 6 as first and 9 as last, or 8 when the column has only 8 rows. Without GroupMode
// the range is the row alone.
void TColumn::GroupRows(int row, int& first, int& last) const {
  if (!GroupMode) {
    first = row;
    last = row + 1;
    return;
  }
  const int group = GetRowGroup();
  first = group * (row / group);
  last = std::min(first + group, RowCount());
}

// ---------------------------------------------------------------- editors

int TEditorSlots::Row(int i) const {
  CheckFmt<EListError>(InRangeInt(i, 0, static_cast<int>(Rows.size()) - 1), "List index out of bounds (%d)", i);
  return Rows[static_cast<std::size_t>(i)];
}

void TEditorSlots::Clear() {
  Parent = nullptr;
  Rows.clear();
}

// ---------------------------------------------------------------- TEnumColumn

void TEnumColumn::SetChoices(std::vector<std::string> choices) {
  Choices_ = std::move(choices);
  if (OnChoicesChange) OnChoicesChange(*this);
}

void TEnumColumn::InsertRows(int index, int count) {
  TColumn::InsertRows(index, count);
  // New rows start with choice 1, the first one: the values count from 1, not 0.
  Values.insert(Values.begin() + index, static_cast<std::size_t>(std::max(count, 0)), 1);
}

void TEnumColumn::DeleteRow(int index) {
  TColumn::DeleteRow(index);
  Values.erase(Values.begin() + index);
}

std::int32_t TEnumColumn::GetInteger(int row) const {
  CheckRow(row);
  return Values[static_cast<std::size_t>(row)];
}

void TEnumColumn::SetInteger(int row, std::int32_t value) {
  CheckRow(row);
  int first = 0, last = 0;
  GroupRows(row, first, last);
  for (int r = first; r < last; ++r) {
    // A row that already has the value causes no notice, so a handler that sets the same value
    // again does not start another round. The integer, float and string columns report every row
    // they write.
    if (Values[static_cast<std::size_t>(r)] == value) continue;
    Values[static_cast<std::size_t>(r)] = value;
    DoChange(r);
  }
}

std::string TEnumColumn::GetText(int row) const { return std::to_string(GetInteger(row)); }

void TEnumColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  const long double value = EvaluateExpression(text);
  if (!IsWholeNumber(value)) throw ECellEntryError("Value must be an integer.");
  SetInteger(row, static_cast<std::int32_t>(value));
}

int TEnumColumn::GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const {
  return std::max(TColumn::GetWidth(textWidth, pixelsPerInch), pixelsPerInch * 3 / 2);
}

std::unique_ptr<TColumn> TEnumColumn::Clone(TGridTable* table) const {
  auto column = std::make_unique<TEnumColumn>(table);
  CopyCommonTo(*column);
  column->Choices_ = Choices_;
  return column;
}

// Assigns table rows to count editor slots starting at topRow. Slots past the last row hold -1:
// with 10 rows, topRow 8 and count 4, they are 8, 9, -1, -1. The parent stays fixed until
// ClearEditors, and both checks come before anything is changed.
void TEnumColumn::PlaceEditors(QObject* parent, int topRow, int count) {
  FailIf<Exception>(Editors.Parent && parent != Editors.Parent,
                    "Error attempt to change parent with controls already allocated");
  FailIf<Exception>(!parent, "null parent");
  Editors.Parent = parent;
  Editors.Rows.assign(static_cast<std::size_t>(std::max(count, 0)), -1);
  for (int i = 0; i < count; ++i)
    if (InRangeInt(topRow + i, 0, RowCount() - 1)) Editors.Rows[static_cast<std::size_t>(i)] = topRow + i;
}

void TEnumColumn::ClearEditors() { Editors.Clear(); }

int TEnumColumn::EditorRow(int i) const { return Editors.Row(i); }

// The item index counts from 0 and the cell value from 1, hence the -1; EditorSelected adds it
// back. The row is checked again because rows may have been deleted since the editors were placed.
int TEnumColumn::EditorItemIndex(int i) const {
  const int row = EditorRow(i);
  return InRangeInt(row, 0, RowCount() - 1) ? GetInteger(row) - 1 : -1;
}

void TEnumColumn::EditorSelected(int i, int itemIndex) {
  const int row = EditorRow(i);
  FailIf<Exception>(!InRangeInt(row, 0, RowCount() - 1), "Unexpected row for combobox");
  // The comparison with the current value also spares the other rows of a group: they are not
  // rewritten when this row already has the choice.
  if (GetInteger(row) != itemIndex + 1) SetInteger(row, itemIndex + 1);
}

void TEnumColumn::EditorEntered(int i) {
  const int row = EditorRow(i);
  if (row >= 0 && OnSelect) OnSelect(*this, row);
}

// ---------------------------------------------------------------- TIntColumn

void TIntColumn::InsertRows(int index, int count) {
  TColumn::InsertRows(index, count);
  Values.insert(Values.begin() + index, static_cast<std::size_t>(std::max(count, 0)), Default);
}

void TIntColumn::DeleteRow(int index) {
  TColumn::DeleteRow(index);
  Values.erase(Values.begin() + index);
}

std::int32_t TIntColumn::GetInteger(int row) const {
  CheckRow(row);
  return Values[static_cast<std::size_t>(row)];
}

// MinValue and MaxValue are applied to typed entries in SetText; a value set here is stored as
// given.
void TIntColumn::SetInteger(int row, std::int32_t value) {
  CheckRow(row);
  int first = 0, last = 0;
  GroupRows(row, first, last);
  for (int r = first; r < last; ++r) {
    Values[static_cast<std::size_t>(r)] = value;
    DoChange(r);
  }
}

std::string TIntColumn::GetText(int row) const { return std::to_string(GetInteger(row)); }

// The entry must lie within 1e-10 of a whole number and within the column's
// range; both are checked on the real value, before it is converted, whether
// or not a window is open.
void TIntColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  const long double value = EvaluateExpression(text);
  if (!std::isfinite(value) || std::fabs(value - std::round(value)) > 1e-10L)
    throw ECellEntryError("Entry must be an integer.");
  const long double rounded = std::round(value);
  // The limits are compared as real numbers, so an entry far beyond 32 bits is turned away before
  // the cast below could meet it.
  if (rounded < MinValue || rounded > MaxValue)
    throw ECellEntryError(FormatText("Entry must be between %d and %d.",
                                     {std::to_string(MinValue), std::to_string(MaxValue)}));
  SetInteger(row, static_cast<std::int32_t>(rounded));
}

int TIntColumn::GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const {
  return std::max(TColumn::GetWidth(textWidth, pixelsPerInch), pixelsPerInch / 2);
}

std::unique_ptr<TColumn> TIntColumn::Clone(TGridTable* table) const {
  auto column = std::make_unique<TIntColumn>(table);
  CopyCommonTo(*column);
  column->Default = Default;
  column->MinValue = MinValue;
  column->MaxValue = MaxValue;
  return column;
}

// ---------------------------------------------------------------- TFloatColumn

// The column after a TopDepth column holds the bottoms of the same layers.
TFloatColumn* TFloatColumn::BottomColumn() const {
  if (!TopDepth) return nullptr;
  const int c = Index();
  if (c < 0 || c + 1 >= Table->ColumnCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(&Table->GetColumn(c + 1));
}

// The counterpart of BottomColumn, seen from the bottoms: the column to the left counts only if it
// is a float column marked TopDepth.
TFloatColumn* TFloatColumn::TopColumn() const {
  const int c = Index();
  if (c < 1) return nullptr;
  auto* top = dynamic_cast<TFloatColumn*>(&Table->GetColumn(c - 1));
  return top && top->TopDepth ? top : nullptr;
}

// With layers 0 to 5 and 5 to 12, a row inserted at 1 in the top column takes 5 from bottom row 0.
// When the bottom column then gets its row, it takes 5 from top row 2, the old layer that has
// moved down, so the new layer begins with no thickness. This relies on the top column being
// extended first. Rows without such a neighbour get Default.
void TFloatColumn::InsertRows(int index, int count) {
  const int c = Index();
  FailIf<Exception>(TopDepth && c >= 0 && c + 1 < Table->ColumnCount() && !BottomColumn(),
                    "If column if a topdepth then the next column must be a float column");
  TFloatColumn* bottom = BottomColumn();
  TFloatColumn* top = TopColumn();
  TColumn::InsertRows(index, count);
  for (int k = 0; k < count; ++k) {
    const int d = index + k;
    long double value = Default;
    if (bottom) {
      // A new layer starts where the layer above it ends.
      if (d >= 1 && d - 1 < bottom->RowCount()) value = bottom->Values[static_cast<std::size_t>(d - 1)];
    } else if (top) {
      if (d + 1 < top->RowCount()) value = top->Values[static_cast<std::size_t>(d + 1)];
    }
    Values.insert(Values.begin() + d, value);
  }
}

// Removing the middle one of the layers 0 to 5, 5 to 12 and 12 to 20 sets the top of the last to
// 5, leaving 0 to 5 and 5 to 20. This has to happen before the row is erased, since index + 1
// still counts the old rows. Removing the first or last layer leaves no gap to close.
void TFloatColumn::DeleteRow(int index) {
  CheckRow(index);
  // Keep the chain closed over the removed layer: the layer below now starts
  // where the layer above ends.
  TFloatColumn* bottom = BottomColumn();
  if (bottom && index > 0 && index < RowCount() - 1 && index - 1 < bottom->RowCount())
    Values[static_cast<std::size_t>(index + 1)] = bottom->Values[static_cast<std::size_t>(index - 1)];
  TColumn::DeleteRow(index);
  Values.erase(Values.begin() + index);
}

std::string TFloatColumn::GetHeader(int index) const {
  std::string line = TColumn::GetHeader(index);
  // Only the last header line carries the units, and they are worked out on each call, so the
  // header follows the table's unit system.
  if (index == HeaderCount() - 1 && !UnitsTemplate.empty())
    line = FormatText("%s (%s)  ", {line, UnitsDisplayText(UnitsTemplate, Table->Units())});
  return line;
}

long double TFloatColumn::GetFloat(int row) const {
  CheckRow(row);
  return Values[static_cast<std::size_t>(row)];
}

// In group mode the value goes to the whole group and the depth chain is left alone. Otherwise a
// depth shared by two layers is written to both columns: setting top row 1 to 6 also sets bottom
// row 0 to 6. The neighbour's Values are written directly, because its own SetFloat would come
// back to this column. Both values are in place before the first DoChange runs, so handlers see
// layers that agree.
void TFloatColumn::SetFloat(int row, long double value) {
  CheckRow(row);
  if (GroupMode) {
    int first = 0, last = 0;
    GroupRows(row, first, last);
    for (int r = first; r < last; ++r) {
      Values[static_cast<std::size_t>(r)] = value;
      DoChange(r);
    }
    return;
  }
  Values[static_cast<std::size_t>(row)] = value;
  TFloatColumn* bottom = BottomColumn();
  TFloatColumn* top = TopColumn();
  if (bottom && InRangeInt(row - 1, 0, bottom->RowCount() - 1)) {
    // The top of this layer is the bottom of the layer above.
    bottom->Values[static_cast<std::size_t>(row - 1)] = value;
    bottom->DoChange(row - 1);
    DoChange(row);
  } else if (top && InRangeInt(row + 1, 0, top->RowCount() - 1)) {
    // The bottom of this layer is the top of the layer below.
    top->Values[static_cast<std::size_t>(row + 1)] = value;
    top->DoChange(row + 1);
    DoChange(row);
  } else {
    DoChange(row);
  }
}

std::string TFloatColumn::GetText(int row) const { return FormatGeneral(GetFloat(row), kCellDigits); }

void TFloatColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  SetFloat(row, EvaluateEntry(text));
}

int TFloatColumn::GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const {
  return std::max(TColumn::GetWidth(textWidth, pixelsPerInch), pixelsPerInch / 2);
}

// The factor starts from Table->Units(), so the table has to keep its old unit system until its
// columns are converted; otherwise the factor would be 1. Values are scaled in place and not
// through SetFloat, which would write shared depths and grouped rows more than once.
void TFloatColumn::SetUnits(int units) {
  const long double factor = UnitsConversionFactor(Table->Units(), units, UnitsTemplate);
  for (std::size_t r = 0; r < Values.size(); ++r) {
    Values[r] *= factor;
    DoChange(static_cast<int>(r));
  }
}

std::unique_ptr<TColumn> TFloatColumn::Clone(TGridTable* table) const {
  auto column = std::make_unique<TFloatColumn>(table);
  CopyCommonTo(*column);
  column->TopDepth = TopDepth;
  column->UnitsTemplate = UnitsTemplate;
  column->Default = Default;
  return column;
}

// ---------------------------------------------------------------- TTableColumn

TTableColumn::~TTableColumn() {
  ClearEditors();
  Items.clear();
}

void TTableColumn::InsertRows(int index, int count) {
  TColumn::InsertRows(index, count);
  // All the slots are made before the first row is filled, so Items already matches Rows when
  // InitRow calls out to handlers. The rows below the new ones are renumbered last.
  for (int k = 0; k < count; ++k) Items.insert(Items.begin() + index + k, nullptr);
  for (int k = 0; k < count; ++k) InitRow(index + k);
  Renumber(index + count);
}

void TTableColumn::DeleteRow(int index) {
  TColumn::DeleteRow(index);
  // The item is taken out of the list before it is destroyed, so code run by its destructor no
  // longer finds it in this column. Renumber then gives the rows that moved up their new numbers.
  std::unique_ptr<TPersistentItem> item = std::move(Items[static_cast<std::size_t>(index)]);
  Items.erase(Items.begin() + index);
  item.reset();
  Renumber(index);
}

// An empty cell gives null, but an object that is not a grid table throws.
TGridTable* TTableColumn::GetTable(int row) const {
  TPersistentItem* item = GetObject(row);
  if (!item) return nullptr;
  auto* table = dynamic_cast<TGridTable*>(item);
  if (!table) WrongType();
  return table;
}

TPersistentItem* TTableColumn::GetObject(int row) const {
  CheckRow(row);
  return Items[static_cast<std::size_t>(row)].get();
}

// A nested table answers for itself, while any other object is left to the owning table's handler.
// Without a handler it counts as unchanged. Hide, ResetChanged and SetUnits divide the work in the
// same way.
bool TTableColumn::GetChanged() const {
  for (std::size_t r = 0; r < Items.size(); ++r) {
    TPersistentItem* item = Items[r].get();
    if (auto* table = dynamic_cast<TGridTable*>(item)) {
      if (table->GetChanged()) return true;
    } else if (item && Table->OnGetChanged) {
      if (Table->OnGetChanged(*Table, Index(), static_cast<int>(r), item)) return true;
    }
  }
  return false;
}

void TTableColumn::Hide() {
  for (std::size_t r = 0; r < Items.size(); ++r) {
    TPersistentItem* item = Items[r].get();
    if (auto* table = dynamic_cast<TGridTable*>(item))
      table->HideTable();
    else if (item && Table->OnHide)
      Table->OnHide(*Table, Index(), static_cast<int>(r), item);
  }
}

void TTableColumn::ResetChanged() {
  for (std::size_t r = 0; r < Items.size(); ++r) {
    TPersistentItem* item = Items[r].get();
    if (auto* table = dynamic_cast<TGridTable*>(item))
      table->ResetChanged();
    else if (item && Table->OnResetChanged)
      Table->OnResetChanged(*Table, Index(), static_cast<int>(r), item);
  }
}

void TTableColumn::SetUnits(int units) {
  for (std::size_t r = 0; r < Items.size(); ++r) {
    TPersistentItem* item = Items[r].get();
    if (auto* table = dynamic_cast<TGridTable*>(item))
      table->SetUnits(units);
    else if (item && Table->OnSetUnits)
      Table->OnSetUnits(*Table, Index(), static_cast<int>(r), item, units);
  }
}

int TTableColumn::GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const {
  return std::max(TColumn::GetWidth(textWidth, pixelsPerInch), pixelsPerInch * 2);
}

// Only the layout and the templates are copied; the nested objects in Items remain with this
// column.
std::unique_ptr<TColumn> TTableColumn::Clone(TGridTable* table) const {
  auto column = std::make_unique<TTableColumn>(table);
  CopyCommonTo(*column);
  for (int i = 0; i < TableIds.Count(); ++i) column->TableIds.Add(TableIds.GetTable(i));
  return column;
}

// A template that is this table, one of the tables that own it, or the
// template one of them was copied from would nest copies without end.
bool TTableColumn::TemplateWouldRecurse(const TGridTable& templateTable) const {
  // A copy is a different object from its template, so comparing addresses is not enough. If table
  // A is copied and the copy has a column that names A again, the copy's CopiedFrom equals A's
  // serial number and the nesting stops there.
  for (const TGridTable* t = Table; t; t = t->Owner())
    if (t == &templateTable || t->CopiedFrom() == templateTable.Serial()) return true;
  return false;
}

// Fills one cell anew, replacing what it held. The choice comes from column 0 when that is an
// enumeration column that already has the row, and is 1 otherwise. Choice 2 asks for template 1,
// since templates count from 0. Without a usable template OnInitRow may supply an object, and
// without that handler the cell stays empty.
void TTableColumn::InitRow(int row) {
  CheckRow(row);
  int choice = 1;
  if (Table->ColumnCount() > 0) {
    if (auto* choices = dynamic_cast<TEnumColumn*>(&Table->GetColumn(0)))
      if (row < choices->RowCount()) choice = choices->GetInteger(row);
  }
  // A value outside the choices names no template (GetTable answers none).
  TGridTable* templateTable = TableIds.GetTable(choice - 1);
  if (templateTable && TemplateWouldRecurse(*templateTable)) templateTable = nullptr;
  auto& slot = Items[static_cast<std::size_t>(row)];
  if (templateTable) {
    slot = TGridTable::CreateCopy(Table, row + 1, *templateTable);
  } else if (Table->OnInitRow) {
    std::unique_ptr<TPersistentItem> item = Table->OnInitRow(*Table, Index(), row, choice);
    if (item && Table->OnSetRow) Table->OnSetRow(*Table, Index(), row, item.get());
    // Items is indexed again instead of using slot, because the handlers ran in between and a
    // change to the vector would have left that reference dangling.
    Items[static_cast<std::size_t>(row)] = std::move(item);
  } else {
    slot.reset();
  }
}

// The number shown counts from 1, so row 2 with the caption "Clay" reads "3: Clay". The caption
// handler is also asked for an empty cell and then gets a null item.
std::string TTableColumn::ButtonCaption(int row) const {
  TPersistentItem* item = GetObject(row);
  std::string text;
  if (auto* table = dynamic_cast<TGridTable*>(item))
    text = table->Caption;
  else if (Table->OnGetButtonCaption)
    text = Table->OnGetButtonCaption(*Table, Index(), row, item);
  return FormatText("%d: %s", {std::to_string(row + 1), text});
}

// Tells each item from fromRow on which row it is in now. Nested tables are given the row counted
// from 1, the handler the row counted from 0.
void TTableColumn::Renumber(int fromRow) {
  for (int i = std::max(fromRow, 0); i < static_cast<int>(Items.size()); ++i) {
    TPersistentItem* item = Items[static_cast<std::size_t>(i)].get();
    if (auto* table = dynamic_cast<TGridTable*>(item))
      table->SetParentRow(i + 1);
    else if (item && Table->OnSetRow)
      Table->OnSetRow(*Table, Index(), i, item);
  }
}

void TTableColumn::PlaceEditors(QObject* parent, int topRow, int count) {
  FailIf<Exception>(Editors.Parent && parent != Editors.Parent,
                    "Attempt to change parent with controls already allocated");
  FailIf<Exception>(!parent, "null parent");
  // Unlike the enumeration column, this one takes only a range in which each slot has a row, so no
  // slot holds -1 and a column without rows is refused.
  FailIfFmt<Exception>(topRow < 0 || topRow >= RowCount(), "ATopRow %d", topRow);
  FailIfFmt<Exception>(count <= 0 || topRow + count > RowCount(), "ACount %d", count);
  Editors.Parent = parent;
  Editors.Rows.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) Editors.Rows[static_cast<std::size_t>(i)] = topRow + i;
}

void TTableColumn::ClearEditors() { Editors.Clear(); }

int TTableColumn::EditorRow(int i) const { return Editors.Row(i); }

std::string TTableColumn::EditorCaption(int i) const { return ButtonCaption(EditorRow(i)); }

void TTableColumn::EditorClicked(int i) {
  const int row = EditorRow(i);
  TPersistentItem* item = GetObject(row);
  if (auto* table = dynamic_cast<TGridTable*>(item)) {
    // A nested table opens in the same manner as its owner: modal from a modal window, otherwise
    // as an ordinary one.
    if (Table->IsShownModal())
      table->ShowTableModal();
    else
      table->ShowTable();
  } else if (Table->OnButtonClick) {
    Table->OnButtonClick(*Table, Index(), row, item);
  }
}

// ---------------------------------------------------------------- TStringColumn

void TStringColumn::InsertRows(int index, int count) {
  TColumn::InsertRows(index, count);
  Values.insert(Values.begin() + index, static_cast<std::size_t>(std::max(count, 0)), Default);
}

void TStringColumn::DeleteRow(int index) {
  TColumn::DeleteRow(index);
  Values.erase(Values.begin() + index);
}

std::string TStringColumn::GetText(int row) const {
  CheckRow(row);
  return Values[static_cast<std::size_t>(row)];
}

void TStringColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  int first = 0, last = 0;
  GroupRows(row, first, last);
  for (int r = first; r < last; ++r) {
    Values[static_cast<std::size_t>(r)] = std::string(text);
    DoChange(r);
  }
}

int TStringColumn::GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const {
  const long double inches = MinWidth * pixelsPerInch;
  // The width is checked while it is still a real number, because a NaN, infinite or oversized
  // MinWidth has no valid integer conversion; such a value sets no minimum. A MinWidth of 1.5 at
  // 96 pixels per inch gives 144.
  const int minimum = std::isfinite(inches) && inches > 0 && FitsInt32(inches)
                          ? static_cast<int>(std::lround(inches))
                          : 0;
  return std::max(TColumn::GetWidth(textWidth, pixelsPerInch), minimum);
}

std::unique_ptr<TColumn> TStringColumn::Clone(TGridTable* table) const {
  auto column = std::make_unique<TStringColumn>(table);
  CopyCommonTo(*column);
  column->Default = Default;
  column->MinWidth = MinWidth;
  return column;
}

// ---------------------------------------------------------------- unit templates

namespace {

// One row of the unit table: the code, the unit names in systems 1 (US
// customary), 2 (SI) and 3 (dimensions), and US units per SI unit.
struct TUnitCode {
  const char* Code;
  const char* Names[3];
  long double UsPerSi;
};

// In the order the display text replaces them: longer codes before the codes
// they begin with.
const TUnitCode kUnitCodes[] = {
    {"F2", {"tons", "kN", "F"}, 0.1124044745L},
    {"F1", {"kips", "kN", "F"}, 0.2248089237L},
    {"F4", {"lb-sec2/in", "Mg", "M"}, 5.7101483L},
    {"F5", {"sec", "sec", "T"}, 1.0L},
    {"F6", {"slug", "Mg", "F"}, 68.364249L},
    {"F", {"lbs", "kN", "F"}, 224.8089237L},
    {"L3", {"rad", "rad", "L"}, 1.0L},
    {"L2", {"ft", "m", "L"}, 3.280839895L},
    {"L1", {"in", "mm", "L"}, 0.03937007874L},
    {"L", {"in", "m", "L"}, 39.37007874L},
};

long double CodeFactor(char letter, char digit) {
  // Digit 0 stands for the bare letter, so F and 0 look up "F". A code that is not in the table
  // gives 1, which leaves values unscaled.
  const std::string code = digit == '0' ? std::string(1, letter) : std::string{letter, digit};
  for (const TUnitCode& unit : kUnitCodes)
    if (code == unit.Code) return unit.UsPerSi;
  return 1.0L;
}

long double IntegerPower(long double base, int power) {
  long double result = 1.0L;
  for (int i = 0; i < power; ++i) result *= base;
  return result;
}

// The power digit after "^" at position caret, 1 when there is none.
int PowerAt(const std::string& side, std::size_t caret) {
  if (side.size() > caret + 1 && side[caret] == '^' && side[caret + 1] >= '0' && side[caret + 1] <= '9')
    return side[caret + 1] - '0';
  return 1;
}

}  // namespace

// A side is an optional force part "F[digit][^power]" followed by one
// separator character and an optional length part "L[digit][^power]".
long double UnitsCodeFactor(std::string_view sideText) {
  // "F-L2" becomes "F0-L2" so that digit and power have fixed places. F gives 224.8089237, three
  // characters are cut to leave "L2" with 3.280839895, and the product is about 737.56. An empty
  // side gives 1.
  std::string side(sideText);
  long double force = 1.0L;
  if (!side.empty() && side[0] == 'F') {
    if (side.size() < 2 || std::string_view("012456").find(side[1]) == std::string_view::npos)
      side.insert(1, "0");
    const int power = PowerAt(side, 2);
    force = IntegerPower(CodeFactor('F', side[1]), power);
    // The cut covers letter, digit and separator, or five characters when a power stands before
    // the separator. It is limited to the length of the side, because the separator may be absent.
    const std::size_t cut = side.size() > 2 && side[2] == '^' ? 5 : 3;
    side.erase(0, std::min(cut, side.size()));
  }
  long double length = 1.0L;
  if (!side.empty() && side[0] == 'L') {
    if (side.size() < 2 || side[1] < '0' || side[1] > '3') side.insert(1, "0");
    length = IntegerPower(CodeFactor('L', side[1]), PowerAt(side, 2));
  }
  return force * length;
}

// The ratio is US units per SI unit, so going from system 1 to 2 divides by it. For "F1/L2" it is
// 0.2248089237 / 3.280839895, about 0.06852, and 100 kN/m become 6.852 kips/ft. A template without
// a slash has an empty denominator, which counts as 1. Equal systems, and any pair involving
// system 3, convert nothing.
long double UnitsConversionFactor(int fromUnits, int toUnits, std::string_view unitsTemplate) {
  const std::size_t slash = unitsTemplate.find('/');
  const std::string_view numerator = unitsTemplate.substr(0, slash);
  const std::string_view denominator =
      slash == std::string_view::npos ? std::string_view() : unitsTemplate.substr(slash + 1);
  const long double ratio = UnitsCodeFactor(numerator) / UnitsCodeFactor(denominator);
  if (fromUnits == 1 && toUnits == 2) return 1.0L / ratio;
  if (fromUnits == 2 && toUnits == 1) return ratio;
  return 1.0L;
}

// "F1/L2" reads "kips/ft" in system 1, "kN/m" in 2 and "F/L" in 3. Names already put in are not
// replaced again, as those of systems 1 and 2 contain no capital F or L, and in system 3 a bare
// letter is replaced by itself. The range check guards the index into Names.
std::string UnitsDisplayText(std::string_view unitsTemplate, int units) {
  std::string text(unitsTemplate);
  if (units < 1 || units > 3) return text;
  for (const TUnitCode& unit : kUnitCodes)
    text = ReplaceAll(text, unit.Code, unit.Names[units - 1]);
  return text;
}

// Looks for the first cell, row by row, whose value could not be stored after a conversion to
// units, and changes nothing itself. It uses the same factor as TFloatColumn::SetUnits, so it can
// be called before converting. For a cell in a nested table the result names that inner table,
// with the column and row counted there.
std::optional<TConvertedCell> CellBeyondFileRange(const TGridTable& table, int units) {
  // A table already in that system converts nothing, nor do the tables
  // nested in it (TGridTable::SetUnits).
  if (table.Units() == units) return std::nullopt;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < table.ColumnCount(); ++column) {
      const TColumn& cells = table.GetColumn(column);
      // A column may have fewer rows than the table reports; its missing cells are skipped.
      if (row >= cells.RowCount()) continue;
      if (const auto* numbers = dynamic_cast<const TFloatColumn*>(&cells)) {
        const long double value = numbers->GetFloat(row);
        const long double converted = value * UnitsConversionFactor(table.Units(), units, numbers->UnitsTemplate);
        if (!IsFileNumber(converted)) return TConvertedCell{&table, column, row, value, converted};
      } else if (const auto* nested = dynamic_cast<const TTableColumn*>(&cells)) {
        const auto* inner = dynamic_cast<const TGridTable*>(nested->GetObject(row));
        if (!inner) continue;
        if (auto found = CellBeyondFileRange(*inner, units)) return found;
      }
    }
  }
  return std::nullopt;
}

}  // namespace korba
