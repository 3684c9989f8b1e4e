// Grid table: the non-visual table that holds most tabular input of the
// program (soil layers, per-soil-type parameter templates, t-z depths,
// cross-section areas). A table is a list of typed columns that all hold the
// same number of rows; cells are addressed by (column, row), both 0-based.
// A table column gives every row its own nested table, a copy of the
// template chosen by the row's value in the enumeration column 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utilities.h"

class QObject;

namespace korba {

class TColumn;
class TGridTable;
class TColumnReader;
class TColumnWriter;

// Anything a table-column row can refer to: a nested grid table or an object
// supplied by the table's OnInitRow event.
class TPersistentItem {
 public:
  virtual ~TPersistentItem() = default;
};

// One cell handle. Its row is its current position in its column, so it
// stays right when rows are inserted or deleted above it.
class TData {
 public:
  explicit TData(TColumn* column) : Column(column) {}
  TColumn* const Column;

  int Row() const;
  TGridTable* GetTable() const;
  long double GetFloat() const;
  std::int32_t GetInteger() const;
  std::string GetText() const;
  void SetFloat(long double value);
  void SetInteger(std::int32_t value);
};

// A list of references to template tables. An entry names a table either by
// its Identifier (resolved on every read, so it finds whatever table carries
// that identifier then) or by the table itself. Registry indices given to
// AddIndex/InsertIndex are resolved to the table at once: an index shifts
// when an earlier table is freed, a table reference does not. A reference to
// a table that has since been freed resolves to none.
class TGridTableList {
 public:
  void Add(const TGridTable* table);
  void AddIndex(int registryIndex);
  void AddIdentifier(int identifier);
  void Insert(int i, const TGridTable* table);
  void InsertIndex(int i, int registryIndex);
  void InsertIdentifier(int i, int identifier);
  void Delete(int i);
  void Clear();
  int Count() const { return static_cast<int>(Items.size()); }
  bool IsIdentifier(int i) const;
  // Registry index of the table entry i refers to, -1 when none.
  int GetIndex(int i) const;
  // The table entry i refers to; none when it refers to none or when i lies
  // outside the list.
  TGridTable* GetTable(int i) const;

 private:
  struct TEntry {
    bool IsIdentifier = false;
    int Identifier = -1;          // when IsIdentifier
    std::uint64_t Serial = 0;     // table reference; 0 refers to none
  };
  static TEntry EntryFor(const TGridTable* table);
  void InsertEntry(int i, TEntry entry);
  const TEntry& Entry(int i) const;
  std::vector<TEntry> Items;
};

// The window in which a table is edited. The table owns it while it is open;
// the widget layer supplies it through TGridTable::WindowFactory.
class TTableWindow {
 public:
  virtual ~TTableWindow() = default;
  virtual void ShowWindow(bool modal) = 0;
  virtual bool IsModal() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Moves the grid cursor to a grid cell (row-label column and header rows
  // included).
  virtual void SelectGridCell(int gridColumn, int gridRow) = 0;
};

// Events for table-column rows whose item is not a grid table. Each receives
// the table, the column index and the row (0-based).
using TButtonClickEvent = std::function<void(TGridTable&, int column, int row, TPersistentItem* item)>;
using TGetButtonCaptionEvent =
    std::function<std::string(TGridTable&, int column, int row, TPersistentItem* item)>;
using TGetChangedEvent = std::function<bool(TGridTable&, int column, int row, TPersistentItem* item)>;
using THideEvent = std::function<void(TGridTable&, int column, int row, TPersistentItem* item)>;
using TInitRowEvent =
    std::function<std::unique_ptr<TPersistentItem>(TGridTable&, int column, int row, int choice)>;
using TResetChangedEvent = std::function<void(TGridTable&, int column, int row, TPersistentItem* item)>;
using TSetRowEvent = std::function<void(TGridTable&, int column, int row, TPersistentItem* item)>;
using TSetUnitsEvent =
    std::function<void(TGridTable&, int column, int row, TPersistentItem* item, int units)>;

class TGridTable : public TPersistentItem {
 public:
  // Units follow an owning table, else 1 (US customary). The table takes a
  // fresh identifier and joins the registry.
  explicit TGridTable(TGridTable* owner = nullptr);
  // A table for one row of a table column: the template's captions, texts,
  // row limits and column layout, a new identifier, rows with the column
  // defaults.
  static std::unique_ptr<TGridTable> CreateCopy(TGridTable* owner, int parentRow,
                                                const TGridTable& templateTable);
  ~TGridTable() override;
  TGridTable(const TGridTable&) = delete;
  TGridTable& operator=(const TGridTable&) = delete;

  // Plain published values.
  std::string Caption;
  std::string Comments;
  std::string TopLeft;
  bool HardwiredButton = false;  // used only by the older table-column stream
  int MaxRows = 0;               // 0 sets no upper bound
  std::string HelpPicture;       // encoded picture shown under the grid
  QObject* FormParent = nullptr; // embed the window in this control

  // Window notifications, set by the open window.
  std::function<void()> OnFormLayoutChanged;
  std::function<void(int column, int row)> OnFormCellChanged;
  std::function<void()> OnResize;

  // Events for table-column rows whose item is not a grid table.
  TButtonClickEvent OnButtonClick;
  TGetButtonCaptionEvent OnGetButtonCaption;
  TGetChangedEvent OnGetChanged;
  THideEvent OnHide;
  TInitRowEvent OnInitRow;
  TResetChangedEvent OnResetChanged;
  TSetRowEvent OnSetRow;
  TSetUnitsEvent OnSetUnits;

  // The table that owns this one (a nested table's table), or none.
  TGridTable* Owner() const { return Owner_; }

  // Columns and cells.
  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  TColumn& GetColumn(int i) const;
  int IndexOfColumn(const TColumn* column) const;
  TData& GetData(int column, int row) const;
  bool IsValidCell(int column, int row) const;
  std::int32_t GetInteger(int column, int row) const;
  int VisibleColumnCount() const;
  TColumn& VisibleColumn(int i) const;
  int VisibleColumnIndex(const TColumn* column) const;
  int HeaderRowCount() const;

  // Adds a column built in code: attaches it, gives it the table's rows and
  // keeps the table columns in step with the choices of column 0.
  template <class C>
  C& AddColumn(std::vector<std::string> headerLines = {}) {
    auto column = std::make_unique<C>(this);
    column->HeaderLines = std::move(headerLines);
    C& added = *column;
    AppendColumn(std::move(column));
    return added;
  }
  void AppendColumn(std::unique_ptr<TColumn> column);
  // Wires a column to this table and gives it the table's rows.
  void AttachColumn(TColumn& column);

  // Rows.
  int RowCount() const { return RowCount_; }
  void SetRowCount(int n);
  void AddRowGroup();
  void InsertRowGroup(int row);
  void DeleteRowGroup(int row);

  // Properties with behaviour.
  int Identifier() const { return Identifier_; }
  void SetIdentifier(int value);
  int MinRows() const { return MinRows_; }
  // Refuses 0 or less with "Value must be greater than 0", except while
  // loading from a stored form, where it becomes 1.
  void SetMinRows(int value, bool loading = false);
  int RowGroup() const { return RowGroup_; }
  void SetRowGroup(int value);
  int ParentRow() const { return ParentRow_; }
  void SetParentRow(int row);
  int Units() const { return Units_; }
  void SetUnits(int units);
  bool GetChanged() const;
  void SetChanged(bool changed);
  void ResetChanged();

  // The window caption: the caption, a blank and, from the outermost table
  // inward, a blank and the parent row of every nested table in the chain.
  std::string WindowCaption() const;

  // Windows.
  using TWindowFactory = std::function<std::unique_ptr<TTableWindow>(TGridTable& table, bool modal)>;
  static TWindowFactory WindowFactory;
  void ShowTable();
  void ShowTableModal();
  void HideTable();
  bool IsShowing() const { return Form_ != nullptr; }
  TTableWindow* Form() const { return Form_.get(); }
  bool IsShownModal() const;
  void UpdateView();
  // The window registers itself: its editors are laid over rows
  // topRow .. topRow + count - 1 of every column with editors.
  void PlaceEditors(QObject* editorForm, std::function<void()> layoutChanged,
                    std::function<void(int, int)> cellChanged, int topRow, int count);
  void ClearEditors();
  QObject* EditorForm() const { return EditorForm_; }
  // The window closed itself: the table lets go of it without freeing it.
  TTableWindow* ReleaseForm();
  void SelectCell(int column, int row);

  // Column stream (the "Col" property).
  void ReadColumns(TColumnReader& reader);
  void WriteColumns(TColumnWriter& writer) const;

  // Keeps every table column's template list as long as column 0 has choices.
  void SyncTableColumns();

  // Serial number that is never handed out twice (table references).
  std::uint64_t Serial() const { return Serial_; }
  // Serial of the template this table was copied from, 0 when none.
  std::uint64_t CopiedFrom() const { return CopiedFrom_; }

 private:
  friend class TColumn;
  void ColumnChanged(TColumn& column, int row);
  void ChoicesChanged(TColumn& column);
  void ShowWindow(bool modal);
  void LayoutChanged();
  void AppendRows(TColumn& column, int n) const;

  TGridTable* Owner_ = nullptr;
  int ParentRow_ = 0;
  int Identifier_ = -1;
  int MinRows_ = 1;
  int RowCount_ = 0;
  int RowGroup_ = 1;
  int Units_ = 1;
  bool Changed_ = false;
  std::uint64_t Serial_ = 0;
  std::uint64_t CopiedFrom_ = 0;
  std::vector<std::unique_ptr<TColumn>> Columns;
  std::unique_ptr<TTableWindow> Form_;
  QObject* EditorForm_ = nullptr;
  int EditorTopRow_ = 0;
  int EditorRowCount_ = 0;
};

// Registry of every live table, in creation order.
const std::vector<TGridTable*>& GridTableList();
// The next identifier the counter will consider (skips identifiers in use).
int NextIdentifier();
TGridTable* GridTableByIndex(int i);
int GridTableIndex(const TGridTable* table);
// Registry index of the first table with that identifier, -1 when none.
int FindGridTable(int identifier);
// The live table with that serial, none when it has been freed.
TGridTable* GridTableBySerial(std::uint64_t serial);

}  // namespace korba
