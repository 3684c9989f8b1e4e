/*
 * Keeps tables as lists of typed columns with equal row counts and tracks each live table in one
 * process-wide registry. Constructing a table takes an identifier and a serial and joins the
 * registry; destroying it leaves the registry again. Row changes set RowCount_ first and then go
 * through the columns in order, so column 0 is served before a table column behind it. Columns
 * report back through callbacks wired in AttachColumn, which renew nested tables, resize template
 * lists and notify the open window. Template references are held as serials or identifiers and
 * looked up on each read, so a freed table is found missing rather than followed.
 */
#include "grid_table.h"

#include <algorithm>

#include "columns.h"

namespace korba {

namespace {

// Every live table in creation order, and the identifier counter. The
// registry is never freed: a table held by a static object is freed at
// program exit, possibly after every other static, and leaves the registry then.
std::vector<TGridTable*>& Registry() {
  // Built on the first call, so a table constructed as a static object in another source file
  // finds the registry ready.
  static auto* registry = new std::vector<TGridTable*>;
  return *registry;
}
int& IdentifierCounter() {
  static int counter = 0;
  return counter;
}
std::uint64_t& SerialCounter() {
  static std::uint64_t counter = 0;
  return counter;
}

bool IdentifierInUse(int identifier) { return FindGridTable(identifier) >= 0; }

// The counter skips identifiers already carried by a table (one may have
// taken a stored identifier the counter has not reached yet), so a new table
// never shares an identifier with a live one.
int NewIdentifier() {
  // With the counter at 2 and a live table carrying 2, the loop moves to 3, returns 3 and leaves
  // the counter at 4.
  int& counter = IdentifierCounter();
  while (IdentifierInUse(counter)) ++counter;
  return counter++;
}

}  // namespace

// ---------------------------------------------------------------- registry

const std::vector<TGridTable*>& GridTableList() { return Registry(); }

int NextIdentifier() { return IdentifierCounter(); }

TGridTable* GridTableByIndex(int i) {
  const auto& list = Registry();
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)];
}

int GridTableIndex(const TGridTable* table) {
  if (!table) return -1;
  const auto& list = Registry();
  auto it = std::find(list.begin(), list.end(), table);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int FindGridTable(int identifier) {
  // A negative identifier means none, so a list entry still holding the default -1 matches no
  // table.
  if (identifier < 0) return -1;
  const auto& list = Registry();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->Identifier() == identifier) return static_cast<int>(i);
  return -1;
}

TGridTable* GridTableBySerial(std::uint64_t serial) {
  // Serials start at 1, which leaves 0 free to mean no table.
  if (serial == 0) return nullptr;
  for (TGridTable* table : Registry())
    if (table->Serial() == serial) return table;
  return nullptr;
}

// ---------------------------------------------------------------- TData

int TData::Row() const { return Column->IndexOfData(this); }
TGridTable* TData::GetTable() const { return Column->GetTable(Row()); }
long double TData::GetFloat() const { return Column->GetFloat(Row()); }
std::int32_t TData::GetInteger() const { return Column->GetInteger(Row()); }
std::string TData::GetText() const { return Column->GetText(Row()); }
void TData::SetFloat(long double value) { Column->SetFloat(Row(), value); }
void TData::SetInteger(std::int32_t value) { Column->SetInteger(Row(), value); }

// ---------------------------------------------------------------- TGridTableList

TGridTableList::TEntry TGridTableList::EntryFor(const TGridTable* table) {
  TEntry entry;
  // A null table is stored as serial 0, so the entry keeps its place in the list but resolves to
  // none.
  entry.Serial = table ? table->Serial() : 0;
  return entry;
}

void TGridTableList::InsertEntry(int i, TEntry entry) {
  // The upper limit is Count() rather than Count() - 1, because inserting at Count() appends; Add
  // relies on this.
  CheckFmt<EListError>(InRangeInt(i, 0, Count()), "List index out of bounds (%d)", i);
  Items.insert(Items.begin() + i, entry);
}

const TGridTableList::TEntry& TGridTableList::Entry(int i) const {
  CheckFmt<EListError>(InRangeInt(i, 0, Count() - 1), "List index out of bounds (%d)", i);
  return Items[static_cast<std::size_t>(i)];
}

void TGridTableList::Add(const TGridTable* table) { InsertEntry(Count(), EntryFor(table)); }
// An index outside the registry gives a null table, so an entry that refers to none is added
// instead of an error being raised.
void TGridTableList::AddIndex(int registryIndex) { Add(GridTableByIndex(registryIndex)); }
void TGridTableList::AddIdentifier(int identifier) { InsertIdentifier(Count(), identifier); }
void TGridTableList::Insert(int i, const TGridTable* table) { InsertEntry(i, EntryFor(table)); }
void TGridTableList::InsertIndex(int i, int registryIndex) {
  Insert(i, GridTableByIndex(registryIndex));
}
void TGridTableList::InsertIdentifier(int i, int identifier) {
  TEntry entry;
  entry.IsIdentifier = true;
  entry.Identifier = identifier;
  InsertEntry(i, entry);
}

void TGridTableList::Delete(int i) {
  // Called only for its range check, which throws EListError before erase could receive an invalid
  // position.
  Entry(i);
  Items.erase(Items.begin() + i);
}

void TGridTableList::Clear() { Items.clear(); }

bool TGridTableList::IsIdentifier(int i) const { return Entry(i).IsIdentifier; }

// Both kinds of entry end as a current registry index, or -1 when the table is gone. The result
// holds only until a table is freed, since later indices then shift.
int TGridTableList::GetIndex(int i) const {
  const TEntry& entry = Entry(i);
  if (entry.IsIdentifier) return FindGridTable(entry.Identifier);
  return GridTableIndex(GridTableBySerial(entry.Serial));
}

TGridTable* TGridTableList::GetTable(int i) const {
  // Unlike GetIndex, a position outside the list gives null here instead of EListError.
  if (i < 0 || i >= Count()) return nullptr;
  return GridTableByIndex(GetIndex(i));
}

// ---------------------------------------------------------------- TGridTable

TGridTable::TWindowFactory TGridTable::WindowFactory;

TGridTable::TGridTable(TGridTable* owner) : Owner_(owner) {
  Units_ = owner ? owner->Units() : 1;
  Identifier_ = NewIdentifier();
  // Incremented before use, so the first table gets serial 1 and no table gets 0.
  Serial_ = ++SerialCounter();
  Registry().push_back(this);
}

std::unique_ptr<TGridTable> TGridTable::CreateCopy(TGridTable* owner, int parentRow,
                                                   const TGridTable& templateTable) {
  auto copy = std::make_unique<TGridTable>(owner);
  copy->CopiedFrom_ = templateTable.Serial();
  copy->Caption = templateTable.Caption;
  copy->Comments = templateTable.Comments;
  copy->TopLeft = templateTable.TopLeft;
  copy->HelpPicture = templateTable.HelpPicture;
  // The columns are cloned into a table without rows. The rows come from the last SetRowCount,
  // when the full column set and the parent row are in place.
  copy->SetRowCount(0);
  copy->SetMinRows(templateTable.MinRows());
  copy->MaxRows = templateTable.MaxRows;
  for (const auto& column : templateTable.Columns) copy->AppendColumn(column->Clone(copy.get()));
  copy->SetParentRow(parentRow);
  copy->SetRowCount(copy->MinRows());
  copy->LayoutChanged();
  return copy;
}

TGridTable::~TGridTable() {
  // The editors are taken down while the window and the columns both still exist.
  if (Form_) {
    ClearEditors();
    Form_.reset();
  }
  try {
    SetRowCount(0);  // frees the rows and their nested tables
  } catch (...) {
    // An item event that fails while rows are renumbered: the columns below
    // free what is left.
  }
  Columns.clear();
  // The table leaves the registry last, so it can still be found while its columns and nested
  // tables are being freed. Nested tables take themselves out in their own destructors, so the
  // position to erase is looked up only now.
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

TColumn& TGridTable::GetColumn(int i) const {
  CheckFmt<EListError>(InRangeInt(i, 0, ColumnCount() - 1), "List index out of bounds (%d)", i);
  return *Columns[static_cast<std::size_t>(i)];
}

int TGridTable::IndexOfColumn(const TColumn* column) const {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].get() == column) return static_cast<int>(i);
  return -1;
}

TData& TGridTable::GetData(int column, int row) const { return GetColumn(column).GetData(row); }

bool TGridTable::IsValidCell(int column, int row) const {
  return InRangeInt(column, 0, ColumnCount() - 1) && InRangeInt(row, 0, RowCount_ - 1);
}

std::int32_t TGridTable::GetInteger(int column, int row) const {
  return GetColumn(column).GetInteger(row);
}

int TGridTable::VisibleColumnCount() const {
  return static_cast<int>(std::count_if(Columns.begin(), Columns.end(),
                                        [](const auto& c) { return c->Visible; }));
}

// Counts visible columns only: with column 0 hidden, index 0 gives column 1. VisibleColumnIndex is
// the inverse and returns -1 for a hidden or foreign column.
TColumn& TGridTable::VisibleColumn(int i) const {
  int seen = 0;
  for (const auto& column : Columns) {
    if (!column->Visible) continue;
    if (seen == i) return *column;
    ++seen;
  }
  throw EListError("Index out of bounds");
}

int TGridTable::VisibleColumnIndex(const TColumn* column) const {
  int seen = 0;
  for (const auto& c : Columns) {
    if (!c->Visible) continue;
    if (c.get() == column) return seen;
    ++seen;
  }
  return -1;
}

// The tallest header among the visible columns sets the height for the whole grid; 0 when none is
// visible.
int TGridTable::HeaderRowCount() const {
  int rows = 0;
  for (const auto& column : Columns)
    if (column->Visible) rows = std::max(rows, column->HeaderCount());
  return rows;
}

void TGridTable::AppendColumn(std::unique_ptr<TColumn> column) {
  Check<Exception>(column && column->Table == this, "Column belongs to another table");
  Columns.push_back(std::move(column));
  try {
    AttachColumn(*Columns.back());
  } catch (...) {
    // Attaching can fail while rows are being created; the column is then dropped so that the
    // table keeps no column with too few rows.
    Columns.pop_back();
    throw;
  }
  SyncTableColumns();
}

void TGridTable::AttachColumn(TColumn& column) {
  // The callbacks are wired before AppendRows, so events raised by the new rows already reach this
  // table. They capture this, which works because the table owns its columns and cannot be copied.
  column.OnChange = [this](TColumn& c, int row) { ColumnChanged(c, row); };
  column.OnSelect = [this](TColumn& c, int row) { SelectCell(IndexOfColumn(&c), row); };
  column.OnGetRowGroup = [this](TColumn&, int& count) { count = RowGroup_; };
  if (auto* enumColumn = dynamic_cast<TEnumColumn*>(&column))
    enumColumn->OnChoicesChange = [this](TColumn& c) { ChoicesChanged(c); };
  AppendRows(column, RowCount_);
  if (EditorForm_ && column.HasEditors())
    column.PlaceEditors(EditorForm_, EditorTopRow_, EditorRowCount_);
}

void TGridTable::SetRowCount(int n) {
  n = std::max(n, 0);
  // Set before the columns are touched, so a callback that runs meanwhile reads the new count.
  RowCount_ = n;
  // Column by column, so that a table column initialising its new rows reads
  // the enumeration column's new values.
  for (const auto& column : Columns) {
    while (column->RowCount() > n) column->DeleteRow(column->RowCount() - 1);
    // With a row group of 3, growing a column from 4 to 9 rows inserts 3 rows and then 2.
    AppendRows(*column, n);
  }
}

// New rows go at the column's end a row group at a time; the last group is cut
// short so that the column ends with exactly n rows.
void TGridTable::AppendRows(TColumn& column, int n) const {
  while (column.RowCount() < n) column.InsertRows(column.RowCount(), std::min(RowGroup_, n - column.RowCount()));
}

void TGridTable::AddRowGroup() {
  RowCount_ += RowGroup_;
  for (const auto& column : Columns) column->InsertRows(column->RowCount(), RowGroup_);
  LayoutChanged();
}

void TGridTable::InsertRowGroup(int row) {
  // The limit is held at 0 or above so that row 0 is accepted in an empty table.
  CheckFmt<EListError>(InRangeInt(row, 0, std::max(RowCount_ - 1, 0)),
                       "List index out of bounds (%d)", row);
  // Rounds down to the start of the group: with groups of 3, row 7 gives 6, and the new rows go in
  // before the whole group.
  const int first = RowGroup_ * (row / RowGroup_);
  RowCount_ += RowGroup_;
  for (const auto& column : Columns) column->InsertRows(first, RowGroup_);
  LayoutChanged();
}

void TGridTable::DeleteRowGroup(int row) {
  CheckFmt<EListError>(InRangeInt(row, 0, RowCount_ - 1), "List index out of bounds (%d)", row);
  const int first = RowGroup_ * (row / RowGroup_);
  // The last group may be short: with 8 rows in groups of 3, row 7 gives first 6 and count 2.
  const int count = std::min(RowGroup_, RowCount_ - first);
  RowCount_ -= count;
  // The same position is deleted each time, because the rows below move up by one after every
  // deletion.
  for (const auto& column : Columns)
    for (int k = 0; k < count; ++k) column->DeleteRow(first);
  LayoutChanged();
}

void TGridTable::SetIdentifier(int value) {
  if (value < 0) return;
  // A stored identifier that another table already carries: that table takes
  // this one's identifier, so no two tables ever share one.
  for (TGridTable* other : Registry())
    if (other != this && other->Identifier_ == value) other->Identifier_ = Identifier_;
  // Assigned after the loop, which still needs the old value to hand over: if this table has 4 and
  // another has 7, SetIdentifier(7) leaves them with 7 and 4.
  Identifier_ = value;
}

void TGridTable::SetMinRows(int value, bool loading) {
  if (value <= 0) {
    FailIf<Exception>(!loading, "Value must be greater than 0");
    value = 1;
  }
  MinRows_ = value;
}

// At least 1, because InsertRowGroup and DeleteRowGroup divide by it and AppendRows would loop
// forever on a group of 0.
void TGridTable::SetRowGroup(int value) { RowGroup_ = std::max(1, value); }

void TGridTable::SetParentRow(int row) {
  ParentRow_ = row;
  if (Form_) Form_->SetCaption(WindowCaption());
}

void TGridTable::SetUnits(int units) {
  if (units == Units_) return;
  // Columns convert from the system the values are still held in.
  for (const auto& column : Columns) column->SetUnits(units);
  Units_ = units;
  LayoutChanged();
}

bool TGridTable::GetChanged() const {
  if (Changed_) return true;
  return std::any_of(Columns.begin(), Columns.end(), [](const auto& c) { return c->GetChanged(); });
}

// Not symmetric: true marks only the table itself, while false also clears the flags of its
// columns.
void TGridTable::SetChanged(bool changed) {
  if (changed)
    Changed_ = true;
  else
    ResetChanged();
}

void TGridTable::ResetChanged() {
  Changed_ = false;
  for (const auto& column : Columns) column->ResetChanged();
}

std::string TGridTable::WindowCaption() const {
  std::vector<const TGridTable*> chain;
  // The owners are collected from the inside out and read backwards. A table at parent row 2 whose
  // owner has parent row 3 gets its caption, two blanks and "3 2"; a parent row of 0 adds nothing.
  for (const TGridTable* t = this; t; t = t->Owner_) chain.push_back(t);
  std::string prefix;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->ParentRow_ != 0) prefix += " " + std::to_string((*it)->ParentRow_);
  return Caption + " " + prefix;
}

// ---------------------------------------------------------------- windows

void TGridTable::ShowWindow(bool modal) {
  if (VisibleColumnCount() == 0) return;
  if (!Form_) {
    if (!WindowFactory) return;
    // The factory may return no window, in which case the table simply stays closed. A window that
    // is already open is reused with the new modal flag.
    Form_ = WindowFactory(*this, modal);
    if (!Form_) return;
  }
  Form_->ShowWindow(modal);
}

void TGridTable::ShowTable() { ShowWindow(false); }
void TGridTable::ShowTableModal() { ShowWindow(true); }

bool TGridTable::IsShownModal() const { return Form_ && Form_->IsModal(); }

// The notifications are dropped before the window is destroyed, so no later change calls into it.
// The columns are told to hide even when this table has no window.
void TGridTable::HideTable() {
  if (Form_) {
    ClearEditors();
    OnFormLayoutChanged = nullptr;
    OnFormCellChanged = nullptr;
    Form_.reset();
  }
  for (const auto& column : Columns) column->Hide();
}

void TGridTable::UpdateView() {
  if (!IsShowing()) return;
  // Read before HideTable, which destroys the window that knows the answer.
  const bool modal = IsShownModal();
  HideTable();
  ShowWindow(modal);
}

void TGridTable::PlaceEditors(QObject* editorForm, std::function<void()> layoutChanged,
                              std::function<void(int, int)> cellChanged, int topRow, int count) {
  // The form and row range are kept so that AttachColumn can place editors for a column added
  // while the window is open.
  EditorForm_ = editorForm;
  OnFormLayoutChanged = std::move(layoutChanged);
  OnFormCellChanged = std::move(cellChanged);
  EditorTopRow_ = topRow;
  EditorRowCount_ = count;
  for (const auto& column : Columns)
    if (column->HasEditors()) column->PlaceEditors(editorForm, topRow, count);
}

void TGridTable::ClearEditors() {
  for (const auto& column : Columns) column->ClearEditors();
  EditorForm_ = nullptr;
}

// Ownership passes to the caller with the returned pointer, and IsShowing is false from here on.
TTableWindow* TGridTable::ReleaseForm() {
  ClearEditors();
  OnFormLayoutChanged = nullptr;
  OnFormCellChanged = nullptr;
  return Form_.release();
}

void TGridTable::SelectCell(int column, int row) {
  if (!Form_ || !InRangeInt(column, 0, ColumnCount() - 1)) return;
  const int visible = VisibleColumnIndex(Columns[static_cast<std::size_t>(column)].get());
  if (visible < 0) return;
  // The 1 skips the row-label column. With column 0 hidden and two header rows, table cell (2, 4)
  // becomes grid cell (2, 6).
  Form_->SelectGridCell(visible + 1, row + HeaderRowCount());
}

void TGridTable::LayoutChanged() {
  if (OnFormLayoutChanged) OnFormLayoutChanged();
}

// ---------------------------------------------------------------- cell changes

void TGridTable::ColumnChanged(TColumn& column, int row) {
  const int index = IndexOfColumn(&column);
  // A new choice in the enumeration column 0 gives the row a fresh nested
  // table from the matching template; the first table column only.
  if (index == 0 && dynamic_cast<TEnumColumn*>(&column)) {
    for (const auto& c : Columns) {
      if (auto* tableColumn = dynamic_cast<TTableColumn*>(c.get())) {
        // Column 0 gets its new rows before the table column does, so a change reported during
        // growth may name a row the table column does not have yet.
        if (row < tableColumn->RowCount()) tableColumn->InitRow(row);
        break;
      }
    }
  }
  // Sent after InitRow, so a window that redraws the cell finds the new nested table in place.
  if (OnFormCellChanged && index >= 0) OnFormCellChanged(index, row);
}

void TGridTable::ChoicesChanged(TColumn& column) {
  if (IndexOfColumn(&column) == 0) SyncTableColumns();
}

void TGridTable::SyncTableColumns() {
  // Without an enumeration in column 0 each table column keeps a single template entry; an
  // enumeration without choices empties the lists.
  int n = 1;
  if (!Columns.empty())
    if (auto* enumColumn = dynamic_cast<TEnumColumn*>(Columns.front().get()))
      n = static_cast<int>(enumColumn->Choices().size());
  for (const auto& c : Columns) {
    auto* tableColumn = dynamic_cast<TTableColumn*>(c.get());
    if (!tableColumn) continue;
    while (tableColumn->TableIds.Count() < n) tableColumn->TableIds.Add(nullptr);
    // Entries are cut from the end, so the remaining choices keep their templates by position.
    // Missing ones are added as references to none.
    while (tableColumn->TableIds.Count() > n)
      tableColumn->TableIds.Delete(tableColumn->TableIds.Count() - 1);
  }
}

}  // namespace korba
