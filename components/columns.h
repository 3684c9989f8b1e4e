// Column types of the grid table: choices, integers, extended-precision
// numbers with unit templates, nested tables per row, and text. Typed
// entries are evaluated as expressions; refusals are EAssignError with a
// message for the user and leave the stored value alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "column_stream.h"
#include "expression_evaluator.h"
#include "grid_table.h"
#include "utilities.h"

class QObject;

namespace korba {

// A type accessor used on a column of another type ("Data of wrong type").
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};

// A cell entry refused for its value. It is an EAssignError, so callers
// treat it like an expression that cannot be evaluated, but its message is
// the refusal alone ("Value must be an integer.").
class ECellEntryError : public EAssignError {
 public:
  explicit ECellEntryError(std::string message)
      : EAssignError(message), Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

 private:
  std::string Message;
};

// Measures a text in pixels on the grid's canvas.
using TTextWidth = std::function<int(const std::string&)>;

class TColumn {
 public:
  explicit TColumn(TGridTable* table) : Table(table) {}
  virtual ~TColumn();
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  TGridTable* const Table;
  std::vector<std::string> HeaderLines;
  bool GroupMode = false;  // a store into one row stores into its whole row group
  bool Visible = true;
  std::function<void(TColumn&, int row)> OnChange;
  std::function<void(TColumn&, int row)> OnSelect;
  std::function<void(TColumn&, int& count)> OnGetRowGroup;

  virtual TColumnClass ClassOf() const = 0;

  virtual void InsertRows(int index, int count);
  virtual void DeleteRow(int index);
  int HeaderCount() const { return static_cast<int>(HeaderLines.size()); }
  virtual std::string GetHeader(int index) const;
  virtual TGridTable* GetTable(int row) const;
  virtual long double GetFloat(int row) const;
  virtual void SetFloat(int row, long double value);
  virtual std::int32_t GetInteger(int row) const;
  virtual void SetInteger(int row, std::int32_t value);
  virtual TPersistentItem* GetObject(int row) const;
  virtual std::string GetText(int row) const;
  virtual void SetText(int row, std::string_view text);
  virtual bool GetChanged() const { return false; }
  int GetRowGroup() const;
  virtual void Hide() {}
  virtual void ResetChanged() {}
  // Width in pixels: the widest header line with two blanks appended.
  virtual int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const;
  virtual void SetUnits(int /*units*/) {}

  // Editors laid over the grid (drop-down lists, push buttons).
  virtual bool HasEditors() const { return false; }
  virtual bool EditorsPlaced() const { return false; }
  virtual int EditorCount() const { return 0; }
  virtual void PlaceEditors(QObject* /*parent*/, int /*topRow*/, int /*count*/) {}
  virtual void ClearEditors() {}

  // A new column of the same class for another table (header lines and
  // Visible copied, not GroupMode).
  virtual std::unique_ptr<TColumn> Clone(TGridTable* table) const = 0;

  // Column stream: writes the common part and the type's own part; ReadData
  // reads what WriteData wrote (the older forms included).
  virtual void WriteData(TColumnWriter& writer) const;
  virtual void ReadData(TColumnReader& reader);

  int RowCount() const { return static_cast<int>(Rows.size()); }
  TData& GetData(int row) const;
  int IndexOfData(const TData* cell) const;
  void DoChange(int row);
  // Position in the table, -1 when not (yet) one of its columns.
  int Index() const;

 protected:
  void CopyCommonTo(TColumn& other) const;
  void CheckRow(int row) const;
  [[noreturn]] void WrongType() const;
  // Rows of the group that holds row: [first, first + RowGroup) within the
  // column's rows.
  void GroupRows(int row, int& first, int& last) const;
  std::vector<std::unique_ptr<TData>> Rows;
};

// Editors of one column: the control they are laid on and, per editor, the
// row it edits (-1: none).
struct TEditorSlots {
  QObject* Parent = nullptr;
  std::vector<int> Rows;
  // Row edited by editor i; EListError for an editor that does not exist.
  int Row(int i) const;
  // Forgets the parent and every editor.
  void Clear();
};

// A choice from a list; value 1 is the first choice. Values are not checked
// against the number of choices.
class TEnumColumn : public TColumn {
 public:
  explicit TEnumColumn(TGridTable* table) : TColumn(table) {}
  static TColumnClass Class();
  TColumnClass ClassOf() const override { return Class(); }

  const std::vector<std::string>& Choices() const { return Choices_; }
  void SetChoices(std::vector<std::string> choices);
  std::function<void(TColumn&)> OnChoicesChange;

  void InsertRows(int index, int count) override;
  void DeleteRow(int index) override;
  std::int32_t GetInteger(int row) const override;
  void SetInteger(int row, std::int32_t value) override;
  std::string GetText(int row) const override;
  void SetText(int row, std::string_view text) override;
  int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone(TGridTable* table) const override;
  void WriteData(TColumnWriter& writer) const override;
  void ReadData(TColumnReader& reader) override;

  bool HasEditors() const override { return true; }
  bool EditorsPlaced() const override { return Editors.Parent != nullptr; }
  int EditorCount() const override { return static_cast<int>(Editors.Rows.size()); }
  void PlaceEditors(QObject* parent, int topRow, int count) override;
  void ClearEditors() override;
  // Row edited by drop-down list i (-1: none) and the item it shows.
  int EditorRow(int i) const;
  int EditorItemIndex(int i) const;
  // The user picked item itemIndex in list i: stores itemIndex + 1.
  void EditorSelected(int i, int itemIndex);
  // List i received the focus: the grid cursor follows.
  void EditorEntered(int i);

 private:
  std::vector<std::string> Choices_;
  std::vector<std::int32_t> Values;
  TEditorSlots Editors;
};

// Integers within MinValue..MaxValue.
class TIntColumn : public TColumn {
 public:
  explicit TIntColumn(TGridTable* table) : TColumn(table) {}
  static TColumnClass Class();
  TColumnClass ClassOf() const override { return Class(); }

  std::int32_t Default = 0;
  std::int32_t MinValue = INT32_MIN;
  std::int32_t MaxValue = INT32_MAX;

  void InsertRows(int index, int count) override;
  void DeleteRow(int index) override;
  std::int32_t GetInteger(int row) const override;
  void SetInteger(int row, std::int32_t value) override;
  std::string GetText(int row) const override;
  void SetText(int row, std::string_view text) override;
  int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone(TGridTable* table) const override;
  void WriteData(TColumnWriter& writer) const override;
  void ReadData(TColumnReader& reader) override;

 private:
  std::vector<std::int32_t> Values;
};

// Extended-precision numbers held in the table's unit system and converted
// by the units template when it changes. A TopDepth column holds layer tops
// and the next column the bottoms, kept linked: top(i + 1) = bottom(i).
class TFloatColumn : public TColumn {
 public:
  explicit TFloatColumn(TGridTable* table) : TColumn(table) {}
  static TColumnClass Class();
  TColumnClass ClassOf() const override { return Class(); }

  long double Default = 0;
  bool TopDepth = false;
  std::string UnitsTemplate;

  void InsertRows(int index, int count) override;
  void DeleteRow(int index) override;
  std::string GetHeader(int index) const override;
  long double GetFloat(int row) const override;
  void SetFloat(int row, long double value) override;
  std::string GetText(int row) const override;
  void SetText(int row, std::string_view text) override;
  int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const override;
  void SetUnits(int units) override;
  std::unique_ptr<TColumn> Clone(TGridTable* table) const override;
  void WriteData(TColumnWriter& writer) const override;
  void ReadData(TColumnReader& reader) override;

 private:
  TFloatColumn* BottomColumn() const;
  TFloatColumn* TopColumn() const;
  std::vector<long double> Values;
};

// Every row refers to a nested table (a copy of the template chosen by the
// enumeration column 0) or to an object supplied by the table's OnInitRow.
class TTableColumn : public TColumn {
 public:
  explicit TTableColumn(TGridTable* table) : TColumn(table) {}
  ~TTableColumn() override;
  static TColumnClass Class();
  TColumnClass ClassOf() const override { return Class(); }

  // Template per choice of column 0 (one entry when column 0 is no
  // enumeration column).
  TGridTableList TableIds;

  void InsertRows(int index, int count) override;
  void DeleteRow(int index) override;
  TGridTable* GetTable(int row) const override;
  TPersistentItem* GetObject(int row) const override;
  bool GetChanged() const override;
  void Hide() override;
  void ResetChanged() override;
  void SetUnits(int units) override;
  int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone(TGridTable* table) const override;
  void WriteData(TColumnWriter& writer) const override;
  void ReadData(TColumnReader& reader) override;

  // Replaces the row's item by a fresh copy of the template its choice names
  // (or by what OnInitRow supplies); the old item is freed.
  void InitRow(int row);
  // "1: Sand Layer Data": 1-based row and the nested table's caption.
  std::string ButtonCaption(int row) const;

  bool HasEditors() const override { return true; }
  bool EditorsPlaced() const override { return Editors.Parent != nullptr; }
  int EditorCount() const override { return static_cast<int>(Editors.Rows.size()); }
  void PlaceEditors(QObject* parent, int topRow, int count) override;
  void ClearEditors() override;
  int EditorRow(int i) const;
  std::string EditorCaption(int i) const;
  // Button i was clicked: opens the row's nested table (modally when the
  // owning table's window is modal) or fires OnButtonClick.
  void EditorClicked(int i);

 private:
  void Renumber(int fromRow);
  bool TemplateWouldRecurse(const TGridTable& templateTable) const;
  std::vector<std::unique_ptr<TPersistentItem>> Items;
  TEditorSlots Editors;
};

// Text.
class TStringColumn : public TColumn {
 public:
  explicit TStringColumn(TGridTable* table) : TColumn(table) {}
  static TColumnClass Class();
  TColumnClass ClassOf() const override { return Class(); }

  std::string Default;
  long double MinWidth = 1.0L;  // inches

  void InsertRows(int index, int count) override;
  void DeleteRow(int index) override;
  std::string GetText(int row) const override;
  void SetText(int row, std::string_view text) override;
  int GetWidth(const TTextWidth& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone(TGridTable* table) const override;
  void WriteData(TColumnWriter& writer) const override;
  void ReadData(TColumnReader& reader) override;

 private:
  std::vector<std::string> Values;
};

// Unit templates: "F/L2^2" (stress), "F/L2^3" (unit weight), "L2" (depth),
// "L^2" (area), empty (dimensionless). Unit systems: 1 US customary, 2 SI,
// 3 dimension names (conversions with it use the factor 1).
long double UnitsCodeFactor(std::string_view side);
long double UnitsConversionFactor(int fromUnits, int toUnits, std::string_view unitsTemplate);
std::string UnitsDisplayText(std::string_view unitsTemplate, int units);

// A number of a floating-point column, as it is and as a change of unit
// system would make it.
struct TConvertedCell {
  const TGridTable* Table = nullptr;  // the table that holds it
  int Column = 0;
  int Row = 0;
  long double Value = 0;
  long double Converted = 0;
};

// The first number of the table, or of a table nested in one of its rows,
// that a change into the unit system would carry beyond the numbers a file
// holds (IsFileNumber); none when the change keeps them all. Rows are taken
// top to bottom and each row's columns left to right, a nested table where
// its column stands.
std::optional<TConvertedCell> CellBeyondFileRange(const TGridTable& table, int units);

}  // namespace korba
