/*
 * Checks that a grid table keeps its columns, nested tables, units, changed flags and windows
 * consistent while rows and choices change. Row operations on the table reach every column. The
 * one-based choice in column 0 picks a template from a table column's TableIds, and the row then
 * gets its own copy, owned by the outer table. Units and changed flags pass from a table down to
 * its nested ones. Tables share one process-wide registry and identifier counter, so the tests
 * compare with counts and identifiers read at run time. Window tests install a static
 * WindowFactory and must remove it afterwards.
 */
#include "grid_table.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "columns.h"
#include "soil_tables.h"

namespace korba {
namespace {

using testing::SoilTables;

// Returns the message of the Exception the action throws, or "<accepted>" when it throws nothing,
// so a failed comparison shows which of the two happened. Exceptions of other types pass through.
std::string RefusalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "<accepted>";
}

// A table with one column of every plain type, each with its own default.
struct PlainTable {
  // Table must be declared before the references, because members are initialised in declaration
  // order and each AddColumn call needs a finished table. The same order gives the columns their
  // indices 0 to 3.
  TGridTable Table;
  TEnumColumn& Choice = Table.AddColumn<TEnumColumn>({"Choice"});
  TIntColumn& Count = Table.AddColumn<TIntColumn>({"Count"});
  TFloatColumn& Depth = Table.AddColumn<TFloatColumn>({"Depth"});
  TStringColumn& Name = Table.AddColumn<TStringColumn>({"Name"});
  PlainTable() {
    // Choice gets no default of its own: a new row then holds 1, the first entry, since choices
    // count from 1.
    Choice.SetChoices({"a", "b"});
    Count.Default = 7;
    Depth.Default = 1.5L;
    Name.Default = "x";
  }
};

TEST(GridTableRows, RowCountChangesKeepEveryColumnInStep) {
  struct Case {
    int Start, Requested, Expected;
  };
  // The cases cover a negative request, which counts as 0, then growing, shrinking, an empty table
  // and an unchanged count.
  for (const Case& c : {Case{2, -3, 0}, Case{2, 5, 5}, Case{5, 2, 2}, Case{0, 0, 0}, Case{3, 3, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.Start << " -> " << c.Requested);
    PlainTable t;
    t.Table.SetRowCount(c.Start);
    for (int r = 0; r < c.Start; ++r) {
      // Every value written here differs from its column default, so a row that was kept can be
      // told from one that was created afresh.
      t.Count.SetInteger(r, 100 + r);
      t.Depth.SetFloat(r, r);
      t.Name.SetText(r, "kept");
      t.Choice.SetInteger(r, 2);
    }
    t.Table.SetRowCount(c.Requested);
    EXPECT_EQ(t.Table.RowCount(), c.Expected);
    // Each column holds its own row count, so agreement has to be checked column by column and not
    // just on the table.
    for (int i = 0; i < t.Table.ColumnCount(); ++i) EXPECT_EQ(t.Table.GetColumn(i).RowCount(), c.Expected);
    for (int r = 0; r < c.Expected; ++r) {
      const bool kept = r < c.Start;
      EXPECT_EQ(t.Count.GetInteger(r), kept ? 100 + r : 7);
      EXPECT_EQ(t.Depth.GetFloat(r), kept ? r : 1.5L);
      EXPECT_EQ(t.Name.GetText(r), kept ? "kept" : "x");
      EXPECT_EQ(t.Choice.GetInteger(r), kept ? 2 : 1);
    }
  }
}

TEST(GridTableRows, RowGroupsAreAddedInsertedAndDeletedWhole) {
  PlainTable t;
  int layouts = 0;
  t.Table.OnFormLayoutChanged = [&] { ++layouts; };
  t.Table.SetRowCount(3);
  EXPECT_EQ(layouts, 0);  // SetRowCount does not notify the window
  for (int r = 0; r < 3; ++r) t.Count.SetInteger(r, r);

  // The counts go from 0, 1, 2 to 0, 7, 1, 2: the new row takes the column default and the later
  // rows move down.
  t.Table.InsertRowGroup(1);
  EXPECT_EQ(t.Table.RowCount(), 4);
  EXPECT_EQ(t.Count.GetInteger(0), 0);
  EXPECT_EQ(t.Count.GetInteger(1), 7);  // the new row goes before row 1
  EXPECT_EQ(t.Count.GetInteger(2), 1);

  // Removing row 0 leaves 7, 1, 2, so the inserted row is now the first.
  t.Table.DeleteRowGroup(0);
  EXPECT_EQ(t.Table.RowCount(), 3);
  EXPECT_EQ(t.Count.GetInteger(0), 7);

  t.Table.AddRowGroup();
  EXPECT_EQ(t.Table.RowCount(), 4);
  EXPECT_EQ(t.Count.GetInteger(3), 7);
  // One notification each for the insertion, the deletion and the addition.
  EXPECT_EQ(layouts, 3);

  // With a group of 2, a single AddRowGroup call takes the table from 4 to 6 rows.
  t.Table.SetRowGroup(2);
  t.Table.AddRowGroup();
  EXPECT_EQ(t.Table.RowCount(), 6);
  t.Table.DeleteRowGroup(5);  // deletes rows 4 and 5
  EXPECT_EQ(t.Table.RowCount(), 4);
  for (int i = 0; i < t.Table.ColumnCount(); ++i) EXPECT_EQ(t.Table.GetColumn(i).RowCount(), 4);

  // Four rows are left, so row 4 is one past the last and is refused.
  EXPECT_THROW(t.Table.DeleteRowGroup(4), EListError);
  // A group of 0 rows would make adding and deleting meaningless; it is stored as 1.
  t.Table.SetRowGroup(0);
  EXPECT_EQ(t.Table.RowGroup(), 1);
}

TEST(GridTableRows, MinRowsMustBePositiveExceptWhileLoading) {
  TGridTable table;
  for (int bad : {0, -5}) {
    try {
      table.SetMinRows(bad);
      FAIL() << "accepted " << bad;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Value must be greater than 0");
    }
    // A refused value leaves the old minimum in place.
    EXPECT_EQ(table.MinRows(), 1);
  }
  table.SetMinRows(3);
  // While loading, the 0 raises no exception but is stored as 1. Starting from 3 shows that the
  // old value is replaced and not merely kept.
  table.SetMinRows(0, /*loading=*/true);
  EXPECT_EQ(table.MinRows(), 1);
}

TEST(GridTableNested, EveryRowGetsACopyOfTheTemplateItsChoiceNames) {
  // New rows start with choice 1, so all three get a copy of the Sand template.
  SoilTables soil(3);
  for (int r = 0; r < 3; ++r) {
    TGridTable* nested = soil.Nested(r);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Caption, "Sand Layer Data");
    // ParentRow counts from 1, while Nested takes a row counted from 0.
    EXPECT_EQ(nested->ParentRow(), r + 1);
    EXPECT_EQ(nested->Owner(), soil.Layers.get());
    // A copy needs an identifier of its own, otherwise a lookup by identifier could find the copy
    // instead of the template.
    EXPECT_NE(nested->Identifier(), soil.Sand->Identifier());
    EXPECT_EQ(nested->ColumnCount(), 2);
    EXPECT_EQ(nested->RowCount(), 1);
    EXPECT_EQ(nested->GetData(0, 0).GetFloat(), 120);  // the column default, not the template's cells
  }
}

TEST(GridTableNested, ChangingTheChoiceReplacesOnlyThatRowsNestedTable) {
  SoilTables soil(3);
  soil.Sand->GetData(1, 0).SetFloat(99);  // template values are not copied
  // These addresses are compared after the loop, to show that the neighbouring rows keep the very
  // same table objects.
  TGridTable* row0 = soil.Nested(0);
  TGridTable* row2 = soil.Nested(2);
  soil.Nested(1)->GetData(1, 0).SetFloat(55);  // an edit that the new choice discards

  struct Case {
    int Choice;
    const char* Caption;
  };
  // Choice 1 comes last, so row 1 returns to the template it began with. Its cell must then read
  // 0: neither the earlier edit of 55 nor the template's 99 may come back.
  for (const Case& c : {Case{2, "Clay Layer Data"}, Case{3, "Silt Layer Data"}, Case{1, "Sand Layer Data"}}) {
    soil.SoilType->SetInteger(1, c.Choice);
    ASSERT_NE(soil.Nested(1), nullptr);
    EXPECT_EQ(soil.Nested(1)->Caption, c.Caption);
    EXPECT_EQ(soil.Nested(1)->GetData(1, 0).GetFloat(), 0);
    EXPECT_EQ(soil.Nested(1)->ParentRow(), 2);
  }
  EXPECT_EQ(soil.Nested(0), row0);
  EXPECT_EQ(soil.Nested(2), row2);

  // Storing the same choice again, or editing another column, keeps the table.
  TGridTable* current = soil.Nested(1);
  // Row 1 already holds choice 1 from the last pass of the loop, so this store changes nothing and
  // must not discard the nested table.
  soil.SoilType->SetInteger(1, 1);
  soil.Bottom->SetFloat(1, 30);
  EXPECT_EQ(soil.Nested(1), current);
}

TEST(GridTableNested, ChoiceOutsideTheListGetsNoNestedTable) {
  SoilTables soil(2);
  // The list has three choices, so 4 is just past its end, and 0 and -1 lie below the first.
  for (int choice : {4, 0, -1, 1000000}) {
    soil.SoilType->SetInteger(0, choice);
    EXPECT_EQ(soil.Nested(0), nullptr) << choice;
    // Without a nested table the button still shows the one-based row number, followed by an empty
    // name.
    EXPECT_EQ(soil.LayerData->ButtonCaption(0), "1: ");
  }
  // A row without a nested table gets one again as soon as its choice is valid.
  soil.SoilType->SetInteger(0, 2);
  ASSERT_NE(soil.Nested(0), nullptr);
  EXPECT_EQ(soil.Nested(0)->Caption, "Clay Layer Data");
}

TEST(GridTableNested, AddedRowHoldsTheFirstChoiceAndItsTemplate) {
  SoilTables soil(1);
  // Row 0 is moved off the first choice, so the 1 found in the added row cannot have been copied
  // from its neighbour.
  soil.SoilType->SetInteger(0, 3);
  soil.Layers->AddRowGroup();
  EXPECT_EQ(soil.SoilType->GetInteger(1), 1);
  ASSERT_NE(soil.Nested(1), nullptr);
  EXPECT_EQ(soil.Nested(1)->Caption, "Sand Layer Data");
}

TEST(GridTableNested, DeletingARowRenumbersTheNestedTablesAndCaptions) {
  SoilTables soil(3);
  soil.SoilType->SetInteger(2, 2);
  // A window caption is the table's Caption and a space, then a space and a number for each parent
  // row. That explains the trailing space here and the two spaces before the 3 below.
  EXPECT_EQ(soil.Layers->WindowCaption(), "Soil Properties ");
  EXPECT_EQ(soil.Nested(2)->WindowCaption(), "Clay Layer Data  3");
  EXPECT_EQ(soil.LayerData->ButtonCaption(0), "1: Sand Layer Data");
  EXPECT_EQ(soil.LayerData->ButtonCaption(2), "3: Clay Layer Data");

  // The clay row moves from index 2 to 1, so its nested table must be told the new ParentRow, 2,
  // from which both captions follow.
  soil.Layers->DeleteRowGroup(0);
  EXPECT_EQ(soil.Nested(1)->ParentRow(), 2);
  EXPECT_EQ(soil.Nested(1)->WindowCaption(), "Clay Layer Data  2");
  EXPECT_EQ(soil.LayerData->ButtonCaption(1), "2: Clay Layer Data");

  soil.Layers->InsertRowGroup(0);
  EXPECT_EQ(soil.Nested(2)->WindowCaption(), "Clay Layer Data  3");
}

TEST(GridTableNested, CaptionOfADeeperTableListsEveryParentRow) {
  TGridTable outer;
  outer.Caption = "Outer";
  // A parent row of 0 means that the table is not inside a row, so Outer adds no number to the
  // captions below it.
  outer.SetParentRow(0);
  TGridTable middle(&outer);
  middle.Caption = "Middle";
  middle.SetParentRow(2);
  TGridTable inner(&middle);
  inner.Caption = "Inner";
  inner.SetParentRow(5);
  // The numbers run from the outermost table inwards: 2 from Middle, then 5 from Inner itself.
  EXPECT_EQ(inner.WindowCaption(), "Inner  2 5");
}

TEST(GridTableNested, TemplateThatContainsItselfDoesNotNestWithoutEnd) {
  TGridTable looping;
  looping.Caption = "Loop";
  auto& column = looping.AddColumn<TTableColumn>({"Again"});
  // A new table column already has one entry, so the list is emptied first to make the added
  // template entry 0, the one for a column without choices before it.
  column.TableIds.Clear();
  column.TableIds.Add(&looping);
  looping.SetRowCount(2);
  // Copying the template would create a row that needs another copy, and so on; the chain is cut
  // by leaving the row empty.
  EXPECT_EQ(column.GetTable(0), nullptr);

  TGridTable user;
  auto& uses = user.AddColumn<TTableColumn>({"Data"});
  uses.TableIds.Clear();
  uses.TableIds.Add(&looping);
  user.SetRowCount(1);
  ASSERT_NE(uses.GetTable(0), nullptr);
  // The copy refers to its own template again; that row stays empty.
  EXPECT_EQ(uses.GetTable(0)->GetColumn(0).GetTable(0), nullptr);
}

TEST(GridTableNested, TemplatesAreFoundAfterAnEarlierTableIsFreed) {
  // Created before the soil tables, so it stands ahead of them in the registry and freeing it
  // moves their indices.
  auto early = std::make_unique<TGridTable>();
  SoilTables soil(0);
  // Entries given as registry indices are held as the tables themselves.
  soil.LayerData->TableIds.Clear();
  soil.LayerData->TableIds.AddIndex(GridTableIndex(soil.Sand.get()));
  soil.LayerData->TableIds.AddIndex(GridTableIndex(soil.Clay.get()));
  // The third template is named by identifier, which does not depend on the position in the
  // registry.
  soil.LayerData->TableIds.AddIdentifier(soil.Silt->Identifier());
  early.reset();  // every later registry index shifts down by one

  soil.Layers->SetRowCount(3);
  soil.SoilType->SetInteger(1, 2);
  soil.SoilType->SetInteger(2, 3);
  EXPECT_EQ(soil.Nested(0)->Caption, "Sand Layer Data");
  EXPECT_EQ(soil.Nested(1)->Caption, "Clay Layer Data");
  EXPECT_EQ(soil.Nested(2)->Caption, "Silt Layer Data");
  // GetIndex answers with the template's present position, not with the index that was passed to
  // AddIndex.
  EXPECT_EQ(soil.LayerData->TableIds.GetIndex(0), GridTableIndex(soil.Sand.get()));

  // A freed template resolves to none.
  soil.Clay.reset();
  EXPECT_EQ(soil.LayerData->TableIds.GetTable(1), nullptr);
  EXPECT_EQ(soil.LayerData->TableIds.GetIndex(1), -1);
  // Row 1 still has the clay copy made earlier. Storing 2 again would keep it, so the choice goes
  // to 1 and back to force a new lookup.
  soil.SoilType->SetInteger(1, 1);
  soil.SoilType->SetInteger(1, 2);
  EXPECT_EQ(soil.Nested(1), nullptr);
}

TEST(GridTableNested, TableColumnsFollowTheChoicesOfColumnZero) {
  SoilTables soil(1);
  soil.SoilType->SetChoices({"sand", "clay", "silt", "rock", "peat"});
  // The list grows from three entries to five. The templates already there keep their places and
  // the new entries hold none.
  EXPECT_EQ(soil.LayerData->TableIds.Count(), 5);
  EXPECT_EQ(soil.LayerData->TableIds.GetTable(4), nullptr);
  EXPECT_EQ(soil.LayerData->TableIds.GetTable(0), soil.Sand.get());
  soil.SoilType->SetChoices({"sand"});
  EXPECT_EQ(soil.LayerData->TableIds.Count(), 1);

  // Without an enumeration column 0 a table column has one template.
  TGridTable plain;
  auto& data = plain.AddColumn<TTableColumn>({"Data"});
  EXPECT_EQ(data.TableIds.Count(), 1);
}

// A row item that is not a grid table, supplied by the table's events.
struct Note : TPersistentItem {
  explicit Note(int row) : Row(row) {}
  int Row;
  bool Edited = false;
};

TEST(GridTableNested, RowItemsOtherThanTablesGoThroughTheTableEvents) {
  TGridTable table;
  std::vector<int> choices;
  // The table asks this event for the item of a new row or a new choice, and takes ownership of
  // what it returns.
  table.OnInitRow = [&](TGridTable&, int column, int row, int choice) {
    EXPECT_EQ(column, 1);
    choices.push_back(choice);
    return std::make_unique<Note>(row);
  };
  // Keeps the item's own row number right after rows are moved; the button caption below relies on
  // it.
  table.OnSetRow = [](TGridTable&, int, int row, TPersistentItem* item) { static_cast<Note*>(item)->Row = row; };
  table.OnGetButtonCaption = [](TGridTable&, int, int, TPersistentItem* item) {
    return "note of row " + std::to_string(static_cast<Note*>(item)->Row);
  };
  table.OnGetChanged = [](TGridTable&, int, int, TPersistentItem* item) { return static_cast<Note*>(item)->Edited; };
  table.OnResetChanged = [](TGridTable&, int, int, TPersistentItem* item) { static_cast<Note*>(item)->Edited = false; };
  int units = 0;
  table.OnSetUnits = [&](TGridTable&, int, int, TPersistentItem*, int u) { units = u; };
  int clicked = -1;
  table.OnButtonClick = [&](TGridTable&, int, int row, TPersistentItem*) { clicked = row; };

  auto& kind = table.AddColumn<TEnumColumn>({"Kind"});
  kind.SetChoices({"a", "b"});
  auto& notes = table.AddColumn<TTableColumn>({"Notes"});
  table.SetRowCount(3);
  kind.SetInteger(2, 2);
  // The three new rows each ask with choice 1, then storing 2 in row 2 asks once more for that
  // row.
  EXPECT_EQ(choices, (std::vector<int>{1, 1, 1, 2}));

  table.DeleteRowGroup(0);
  // The item created for row 2 is now in row 1: the leading 2 is the one-based number from the
  // column, the closing 1 comes from the item.
  EXPECT_EQ(notes.ButtonCaption(1), "2: note of row 1");
  // GetTable refuses an item that is not a grid table, whereas GetObject hands out an item of
  // either kind.
  EXPECT_EQ(RefusalMessage([&] { notes.GetTable(0); }), "Data of wrong type");
  EXPECT_FALSE(table.GetChanged());
  // The flag is set on the item alone, so the table can only learn of it through OnGetChanged.
  static_cast<Note*>(notes.GetObject(0))->Edited = true;
  EXPECT_TRUE(table.GetChanged());
  table.ResetChanged();
  EXPECT_FALSE(table.GetChanged());
  table.SetUnits(2);
  EXPECT_EQ(units, 2);

  QObject grid;
  notes.PlaceEditors(&grid, 0, 2);
  notes.EditorClicked(1);
  EXPECT_EQ(clicked, 1);
}

TEST(GridTableIdentifiers, StoredIdentifierSwapsWithTheTableThatHadIt) {
  std::vector<std::unique_ptr<TGridTable>> tables;
  for (int i = 0; i < 4; ++i) tables.push_back(std::make_unique<TGridTable>());
  const int first = tables[0]->Identifier();
  const int third = tables[2]->Identifier();

  // The two tables exchange identifiers, so taking over a stored one never leaves a duplicate
  // behind.
  tables[0]->SetIdentifier(third);
  EXPECT_EQ(tables[0]->Identifier(), third);
  EXPECT_EQ(tables[2]->Identifier(), first);

  tables[1]->SetIdentifier(-4);  // ignored
  EXPECT_GE(tables[1]->Identifier(), 0);

  std::set<int> seen;
  // The insertion reports false for a value already in the set, so this compares the identifiers
  // of every registered table, not only those made here.
  for (TGridTable* t : GridTableList()) EXPECT_TRUE(seen.insert(t->Identifier()).second) << t->Identifier();
}

TEST(GridTableIdentifiers, CounterNeverHandsOutAnIdentifierInUse) {
  TGridTable stored;
  // A stored identifier the counter has not reached yet.
  const int ahead = NextIdentifier() + 1;
  stored.SetIdentifier(ahead);
  std::vector<std::unique_ptr<TGridTable>> later;
  // Four more tables are enough to carry the counter up to and past the stored identifier, which
  // it has to skip.
  for (int i = 0; i < 4; ++i) later.push_back(std::make_unique<TGridTable>());
  std::set<int> seen;
  for (TGridTable* t : GridTableList()) EXPECT_TRUE(seen.insert(t->Identifier()).second) << t->Identifier();
  EXPECT_EQ(stored.Identifier(), ahead);
}

TEST(GridTableRegistry, LookUpsOutsideTheRegistryAnswerNone) {
  TGridTable table;
  // The registry size is one past the last valid index.
  const int count = static_cast<int>(GridTableList().size());
  EXPECT_EQ(FindGridTable(-1), -1);
  EXPECT_EQ(GridTableByIndex(count), nullptr);
  EXPECT_EQ(GridTableByIndex(-1), nullptr);
  EXPECT_EQ(GridTableIndex(nullptr), -1);
  EXPECT_EQ(GridTableByIndex(GridTableIndex(&table)), &table);
  EXPECT_EQ(GridTableByIndex(FindGridTable(table.Identifier())), &table);

  TGridTableList list;
  list.AddIdentifier(table.Identifier());
  list.Add(nullptr);
  list.AddIndex(count + 10);
  // Inserting at the front moves the real table to entry 1. The other three entries resolve to no
  // table: an unknown identifier, a null pointer and an index beyond the registry.
  list.InsertIdentifier(0, -1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetTable(1), &table);
  EXPECT_EQ(list.GetTable(0), nullptr);
  EXPECT_EQ(list.GetTable(2), nullptr);
  EXPECT_EQ(list.GetTable(3), nullptr);
  // GetTable answers null for a position outside the list, while GetIndex and Delete throw for the
  // same position.
  EXPECT_EQ(list.GetTable(4), nullptr);
  EXPECT_EQ(list.GetTable(-1), nullptr);
  EXPECT_THROW(list.GetIndex(4), EListError);
  EXPECT_THROW(list.Delete(4), EListError);
  list.Delete(0);
  EXPECT_EQ(list.GetTable(0), &table);
}

TEST(GridTableRegistry, FreedTableLeavesTheRegistry) {
  // Other tables may be alive at this point, so only the difference is checked.
  const std::size_t before = GridTableList().size();
  {
    SoilTables soil(2);  // three templates, the layer table and two nested tables
    EXPECT_EQ(GridTableList().size(), before + 6);
  }
  EXPECT_EQ(GridTableList().size(), before);
}

// A table held by an object of static storage that was set up before the
// first table (as a holder that starts empty is) is freed at program exit
// after every other static of the component library: the registry it leaves
// must still be there then.
std::unique_ptr<TGridTable> TableHeldUntilExit;

TEST(GridTableRegistry, TableFreedAtProgramExitStillFindsTheRegistry) {
  // The statement runs in a child process, so its exit does not end the test run. std::exit
  // destroys the static objects, including the held table, and a crash while doing so would give a
  // status other than 0.
  EXPECT_EXIT(
      {
        TableHeldUntilExit = std::make_unique<TGridTable>(nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GridTableUnits, SwitchingUnitsConvertsFloatColumnsAndNestedTables) {
  SoilTables soil(1);
  soil.Layers->SetUnits(2);
  soil.Sand->SetUnits(2);
  TGridTable* nested = soil.Nested(0);
  // The values are written after the switch to SI, so they count as SI numbers and are not
  // converted on entry.
  nested->GetData(1, 0).SetFloat(1);  // 1 kPa
  soil.Bottom->SetFloat(0, 1);        // 1 m

  soil.Layers->SetUnits(1);
  EXPECT_EQ(soil.Layers->Units(), 1);
  EXPECT_EQ(nested->Units(), 1);
  EXPECT_EQ(FormatGeneral(nested->GetData(1, 0).GetFloat(), 15), "20.8854324310251");
  // The cell text is rounded to eight significant digits, but the stored value keeps its full
  // precision, as the line above shows.
  EXPECT_EQ(nested->GetData(1, 0).GetText(), "20.885432");
  EXPECT_EQ(soil.Bottom->GetText(0), "3.2808399");

  soil.Layers->SetUnits(2);
  // Converting there and back can leave a rounding error, hence a tolerance instead of an exact
  // comparison.
  EXPECT_NEAR(static_cast<double>(nested->GetData(1, 0).GetFloat()), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(soil.Bottom->GetFloat(0)), 1.0, 1e-15);
}

TEST(GridTableUnits, TheCurrentSystemChangesNothingAndFiresNothing) {
  SoilTables soil(1);
  soil.Bottom->SetFloat(0, 10);
  int layouts = 0, cells = 0;
  soil.Layers->OnFormLayoutChanged = [&] { ++layouts; };
  soil.Layers->OnFormCellChanged = [&](int, int) { ++cells; };
  // A new table is already in system 1, so this call must return without converting or notifying.
  soil.Layers->SetUnits(1);
  EXPECT_EQ(layouts, 0);
  EXPECT_EQ(cells, 0);
  EXPECT_EQ(soil.Bottom->GetFloat(0), 10);
  soil.Layers->SetUnits(2);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(cells, 1);
}

TEST(GridTableUnits, NestedTableTakesTheUnitsOfItsOwner) {
  SoilTables soil(0);
  // The units are set while there are no rows, so the nested table created next can only get them
  // from its owner.
  soil.Layers->SetUnits(2);
  soil.Layers->SetRowCount(1);
  EXPECT_EQ(soil.Nested(0)->Units(), 2);
}

// A change of units must not carry a number beyond those a file holds: the
// first cell it would, in a row of the table or in a nested one, is found
// before anything is converted.
TEST(GridTableUnits, TheFirstCellAChangeWouldCarryBeyondTheFileNumbersIsFound) {
  struct Case {
    const char* What;
    long double Bottom0, Strength1, Bottom1;  // layer 1's bottom, layer 2's nested strength and bottom, SI
    int To;
    bool Found;
    int Column, Row;  // in the table that holds it
    bool Nested;
  };
  // Going from SI to system 1 multiplies a strength by about 20.885 and a depth by about 3.281, so
  // 1e308 becomes about 2.09e309 or 3.28e308. The limit divided by 20.9 ends at about 0.9993 of
  // the limit and still fits. Where both cells of layer 2 are too large, the row's own cell is
  // reported before the nested one.
  for (const Case& c : {
           Case{"all within", 10, 100, 20, 1, false, 0, 0, false},
           Case{"a strength in kPa beyond in psf", 10, 1e308L, 20, 1, true, 1, 0, true},
           Case{"a depth in m beyond in ft", 10, 100, 1e308L, 1, true, 1, 1, false},
           Case{"layer 2 before its nested table's own", 10, 1e308L, 1e308L, 1, true, 1, 1, false},
           Case{"the largest number at the edge", 10, kLargestFileNumber / 20.9L, 20, 1, false, 0, 0, false},
           Case{"the same system converts nothing", 10, 1e308L, 1e308L, 2, false, 0, 0, false},
       }) {
    SCOPED_TRACE(c.What);
    SoilTables soil(2);
    // The switch comes before the cells are filled, so the numbers of each case are stored as SI
    // values.
    soil.Layers->SetUnits(2);
    soil.Bottom->SetFloat(0, c.Bottom0);
    soil.Bottom->SetFloat(1, c.Bottom1);
    soil.Nested(1)->GetColumn(1).SetFloat(0, c.Strength1);
    const std::optional<TConvertedCell> found = CellBeyondFileRange(*soil.Layers, c.To);
    ASSERT_EQ(found.has_value(), c.Found);
    // Cases without a find end here, because the checks below read the found cell.
    if (!found) continue;
    EXPECT_EQ(found->Table, c.Nested ? soil.Nested(1) : soil.Layers.get());
    EXPECT_EQ(found->Column, c.Column);
    EXPECT_EQ(found->Row, c.Row);
    EXPECT_EQ(found->Value, 1e308L);
    EXPECT_GT(found->Converted, kLargestFileNumber);
    // Nothing was converted.
    EXPECT_EQ(soil.Layers->Units(), 2);
    EXPECT_EQ(soil.Bottom->GetFloat(0), c.Bottom0);
  }
}

TEST(GridTableChanged, ChangedStateCoversNestedTables) {
  SoilTables soil(2);
  EXPECT_FALSE(soil.Layers->GetChanged());
  // Only the nested flag is set, so the outer table has to look into its rows to report a change.
  // Clearing the outer table must clear the nested flag too, or it would report changed again.
  soil.Nested(1)->SetChanged(true);
  EXPECT_TRUE(soil.Layers->GetChanged());
  soil.Layers->SetChanged(false);
  EXPECT_FALSE(soil.Layers->GetChanged());
  EXPECT_FALSE(soil.Nested(1)->GetChanged());
  soil.Layers->SetChanged(true);
  EXPECT_TRUE(soil.Layers->GetChanged());
  soil.Layers->ResetChanged();
  EXPECT_FALSE(soil.Layers->GetChanged());
}

TEST(GridTableColumns, VisibleColumnsAndHeaderRows) {
  PlainTable t;
  t.Count.Visible = false;
  t.Depth.HeaderLines = {"Depth", "below", "ground"};
  // Choice, Depth and Name remain visible. Visible positions skip the hidden Count, so position 1
  // is Depth although its column index is 2.
  EXPECT_EQ(t.Table.VisibleColumnCount(), 3);
  EXPECT_EQ(&t.Table.VisibleColumn(1), &t.Depth);
  EXPECT_EQ(t.Table.VisibleColumnIndex(&t.Count), -1);
  EXPECT_EQ(t.Table.VisibleColumnIndex(&t.Name), 2);
  // The header is as tall as the visible column with the most header lines, here the three of
  // Depth.
  EXPECT_EQ(t.Table.HeaderRowCount(), 3);
  for (int bad : {-1, 3}) {
    try {
      t.Table.VisibleColumn(bad);
      FAIL() << bad;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), "Index out of bounds");
    }
  }
  // Hiding Depth brings the header back to one row, as hidden columns do not count.
  t.Depth.Visible = false;
  EXPECT_EQ(t.Table.HeaderRowCount(), 1);

  TGridTable empty;
  EXPECT_EQ(empty.HeaderRowCount(), 0);
  EXPECT_FALSE(empty.IsValidCell(0, 0));
  EXPECT_THROW(empty.GetColumn(0), EListError);
}

TEST(GridTableColumns, CellHandlesFollowTheirRow) {
  PlainTable t;
  t.Table.SetRowCount(3);
  // The reference is held across the insertion on purpose: the cell object moves along with its
  // row instead of staying at index 2.
  TData& cell = t.Table.GetData(1, 2);
  cell.SetInteger(42);
  t.Table.InsertRowGroup(0);
  EXPECT_EQ(cell.Row(), 3);
  EXPECT_EQ(cell.GetInteger(), 42);
  EXPECT_EQ(t.Table.GetInteger(1, 3), 42);
  // Four rows now exist, so index 4 is one past the last.
  EXPECT_THROW(t.Table.GetData(1, 4), EListError);
}

// A window that records what the table asks of it.
class RecordingWindow : public TTableWindow {
 public:
  explicit RecordingWindow(bool modal) : Modal(modal) {}
  // Showing sets the mode anew, so the mode given at construction does not have to be the final
  // one.
  void ShowWindow(bool modal) override {
    Modal = modal;
    ++Shows;
  }
  bool IsModal() const override { return Modal; }
  void SetCaption(const std::string& caption) override { Caption = caption; }
  void SelectGridCell(int column, int row) override {
    SelectedColumn = column;
    SelectedRow = row;
  }
  bool Modal;
  int Shows = 0;
  std::string Caption;
  int SelectedColumn = -1, SelectedRow = -1;
};

class GridTableWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is static and captures this fixture, so TearDown must reset it; otherwise a
    // later test would call into a destroyed object.
    TGridTable::WindowFactory = [this](TGridTable& table, bool modal) {
      Created.push_back(&table);
      return std::make_unique<RecordingWindow>(modal);
    };
  }
  void TearDown() override { TGridTable::WindowFactory = nullptr; }
  std::vector<TGridTable*> Created;
};

TEST_F(GridTableWindows, TableWithoutVisibleColumnNeverOpens) {
  TGridTable empty;
  empty.ShowTable();
  PlainTable hidden;
  for (int i = 0; i < hidden.Table.ColumnCount(); ++i) hidden.Table.GetColumn(i).Visible = false;
  hidden.Table.ShowTableModal();
  // The factory was never called, so the refusal happens before a window is created.
  EXPECT_TRUE(Created.empty());
  EXPECT_FALSE(empty.IsShowing());
}

TEST_F(GridTableWindows, NestedTableOpensModallyFromAModalWindow) {
  SoilTables soil(2);
  QObject gridControl;
  QObject* grid = &gridControl;
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal);
    // Both passes use the same tables, so the second also shows that a hidden table can be opened
    // again in the other mode.
    modal ? soil.Layers->ShowTableModal() : soil.Layers->ShowTable();
    soil.Layers->PlaceEditors(grid, nullptr, nullptr, 0, 2);
    soil.LayerData->EditorClicked(1);
    // The cast gives null when there is no window as well as when it is of another type, so the
    // assertion below covers both.
    auto* window = dynamic_cast<RecordingWindow*>(soil.Nested(1)->Form());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Modal, modal);
    soil.Layers->HideTable();  // also closes the nested windows
    EXPECT_FALSE(soil.Layers->IsShowing());
    EXPECT_FALSE(soil.Nested(1)->IsShowing());
    EXPECT_FALSE(soil.LayerData->EditorsPlaced());
  }
}

TEST_F(GridTableWindows, ParentRowAndCursorReachTheOpenWindow) {
  SoilTables soil(3);
  soil.Nested(2)->ShowTable();
  auto* window = dynamic_cast<RecordingWindow*>(soil.Nested(2)->Form());
  ASSERT_NE(window, nullptr);
  // Row 2 becomes row 1 while its nested window is open, so the window has to receive the caption
  // ending in 2 at once.
  soil.Layers->DeleteRowGroup(0);
  EXPECT_EQ(window->Caption, "Sand Layer Data  2");

  soil.Layers->ShowTable();
  auto* layers = dynamic_cast<RecordingWindow*>(soil.Layers->Form());
  soil.Layers->SelectCell(1, 1);  // second visible column, below two header rows
  // The grid column is the visible column plus one, 1 + 1 = 2, and the grid row adds the header
  // rows, 1 + 2 = 3.
  EXPECT_EQ(layers->SelectedColumn, 2);
  EXPECT_EQ(layers->SelectedRow, 3);

  // The window closes itself: the table lets go without freeing it.
  std::unique_ptr<TTableWindow> closed(soil.Layers->ReleaseForm());
  // ReleaseForm hands the window over to the caller, here a unique_ptr that frees it; the table no
  // longer refers to it.
  EXPECT_EQ(closed.get(), layers);
  EXPECT_FALSE(soil.Layers->IsShowing());
}

}  // namespace
}  // namespace korba
