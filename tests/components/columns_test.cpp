/*
 * Checks the grid's columns through a live TGridTable: which entries they store or refuse, how
 * units show and convert, how layer depths stay linked, and how editors, widths and clones behave.
 * EntryTable holds an enum, an integer, a float and a string column, and is built anew for each
 * entry so that no case sees the cells of the one before. SoilTables adds a column of nested
 * tables. Expected refusals go through RefusalOf, which turns an exception into its message so
 * that a case compares plain text.
 */
#include "columns.h"

#include <gtest/gtest.h>

#include <QObject>
#include <cmath>
#include <functional>

#include "soil_tables.h"

namespace korba {
namespace {

using testing::SoilTables;

// Runs an action that must be refused and answers the message.
template <class E>
std::string RefusalOf(const std::function<void()>& action) {
  // Catches E and what derives from it. Another exception type passes through and fails the test,
  // so the template argument checks the kind of refusal and the comparison checks its wording.
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "<accepted>";
}

// Table must stay the first member, since the references below are initialized by adding columns
// to it. Their order fixes the indexes the case tables use: 0 Choice, 1 Count, 2 Value, 3 Name.
struct EntryTable {
  TGridTable Table;
  TEnumColumn& Choice = Table.AddColumn<TEnumColumn>({"Choice"});
  TIntColumn& Count = Table.AddColumn<TIntColumn>({"Count"});
  TFloatColumn& Value = Table.AddColumn<TFloatColumn>({"Value"});
  TStringColumn& Name = Table.AddColumn<TStringColumn>({"Name"});
  EntryTable() {
    Choice.SetChoices({"one", "two", "three"});
    // Both ends belong to the range: the tests store "4" and refuse "5".
    Count.MinValue = 0;
    Count.MaxValue = 4;
    Table.SetRowCount(2);
    // Only row 0 gets values here. Row 1 keeps its defaults, which later tests rely on: Choice
    // reads 1 there and Value reads 0.
    Count.SetInteger(0, 3);
    Value.SetFloat(0, 7);
  }
};

TEST(ColumnEntries, RefusedEntriesKeepTheStoredValue) {
  struct Case {
    int Column;
    const char* Entry;
    const char* Message;
  };
  // The enum column says "Value" where the integer column says "Entry". In the integer column 1e12
  // is a whole number and so fails on the range, while -0.5, also below the minimum, is reported
  // as not being an integer.
  const Case cases[] = {
      {0, "2.5", "Value must be an integer."},
      {0, "1e10", "Value must be an integer."},
      {0, "-3000000000", "Value must be an integer."},
      {1, "5", "Entry must be between 0 and 4."},
      {1, "-1", "Entry must be between 0 and 4."},
      {1, "1e12", "Entry must be between 0 and 4."},
      {1, "-0.5", "Entry must be an integer."},
      {1, "2.5", "Entry must be an integer."},
      {1, "abc", "Entry could not be evaluated:\rinvalid character(s) in expression"},
      {1, "", "Entry could not be evaluated:\rentry cannot be blank"},
      {2, "abc", "Entry could not be evaluated:\rinvalid character(s) in expression"},
      {2, "(2+3", "Entry could not be evaluated:\rinvalid character(s) in expression"},
      // Beyond double precision, which the analysis reads from the file.
      {2, "1e999", "Entry could not be evaluated:\rnumber out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry);
    EntryTable t;
    TColumn& column = t.Table.GetColumn(c.Column);
    // Read through GetText as well, so that both sides of the later comparison are formatted the
    // same way.
    const std::string before = column.GetText(0);
    // Every refusal is an EAssignError, whether from the evaluator or the column.
    EXPECT_EQ(RefusalOf<EAssignError>([&] { column.SetText(0, c.Entry); }), c.Message);
    EXPECT_EQ(column.GetText(0), before);
  }
}

TEST(ColumnEntries, AcceptedEntriesAreStoredAsTheirValue) {
  struct Case {
    int Column;
    const char* Entry;
    const char* Shown;
  };
  // Integers forgive a tiny distance from a whole number on either side, unlike the 2.5 refused
  // above. Floats show eight significant digits, so 1/3 comes back as 0.33333333. The string
  // column neither evaluates nor trims its text.
  const Case cases[] = {
      {0, "4", "4"},  // not checked against the number of choices
      {0, "3*1", "3"},
      {1, "2.00000000001", "2"},
      {1, "1.99999999999", "2"},
      {1, "1/3*3", "1"},            // 0.999999999999999999 from the evaluator
      {1, "4.00000000001", "4"},    // the range holds the whole number it stands for
      {1, "3*1", "3"},
      {1, "4", "4"},
      {2, "12*2", "24"},
      {2, "1/3", "0.33333333"},
      {2, "1e-7", "1E-7"},
      {3, "  dense sand ", "  dense sand "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry);
    EntryTable t;
    t.Table.GetColumn(c.Column).SetText(1, c.Entry);
    EXPECT_EQ(t.Table.GetColumn(c.Column).GetText(1), c.Shown);
  }
}

TEST(ColumnEntries, AccessorOfAnotherTypeIsRefused) {
  EntryTable t;
  SoilTables soil(1);
  // Nothing is converted between types: even reading an integer column as a float is refused. The
  // lambdas hold references to t and soil, so they must run while both are alive.
  const std::function<void()> misuses[] = {
      [&] { t.Value.GetInteger(0); },       [&] { t.Value.SetInteger(0, 1); },
      [&] { t.Count.GetFloat(0); },         [&] { t.Choice.SetFloat(0, 1); },
      [&] { t.Name.GetFloat(0); },          [&] { t.Name.GetTable(0); },
      [&] { t.Count.GetObject(0); },        [&] { soil.LayerData->GetFloat(0); },
      [&] { soil.LayerData->GetInteger(0); },
  };
  for (const auto& misuse : misuses) EXPECT_EQ(RefusalOf<EInvalidCast>(misuse), "Data of wrong type");
}

TEST(ColumnEntries, StoresReportChangesAsTheColumnTypeSays) {
  EntryTable t;
  std::vector<std::pair<int, int>> changes;
  // Installed after EntryTable's constructor has run, so the stores made there are not recorded.
  t.Table.OnFormCellChanged = [&](int column, int row) { changes.emplace_back(column, row); };
  t.Choice.SetInteger(0, 1);  // already 1: nothing
  t.Count.SetInteger(0, 3);   // integers report even an unchanged value
  t.Choice.SetInteger(1, 2);
  t.Name.SetText(1, "x");
  // Pairs are column, then row. Of the two stores that repeat a value only Count's appears, as {1,
  // 0}; Choice in row 1 goes from its default 1 to 2 and gives {0, 1}.
  const std::vector<std::pair<int, int>> expected{{1, 0}, {0, 1}, {3, 1}};
  EXPECT_EQ(changes, expected);
}

TEST(ColumnEntries, GroupModeStoresIntoTheWholeRowGroup) {
  EntryTable t;
  t.Table.SetRowGroup(2);
  // Four rows in groups of two make the groups 0-1 and 2-3.
  t.Table.SetRowCount(4);
  for (TColumn* column : std::initializer_list<TColumn*>{&t.Choice, &t.Count, &t.Value, &t.Name})
    column->GroupMode = true;
  // Two of these stores name the last row of the group and two name the first, so the value has to
  // spread upwards as well as downwards.
  t.Choice.SetInteger(3, 3);
  t.Count.SetText(2, "2");
  t.Value.SetFloat(3, 8.5L);
  t.Name.SetText(2, "g");
  for (int r = 0; r < 4; ++r) {
    const bool inGroup = r >= 2;
    EXPECT_EQ(t.Choice.GetInteger(r), inGroup ? 3 : 1);
    EXPECT_EQ(t.Name.GetText(r), inGroup ? "g" : "");
  }
  EXPECT_EQ(t.Count.GetInteger(3), 2);
  EXPECT_EQ(t.Value.GetFloat(2), 8.5L);
  // The first group keeps unequal values, 7 from the constructor and the default 0. Neither
  // switching GroupMode on nor a store into the other group evens them out.
  EXPECT_EQ(t.Value.GetFloat(0), 7);
  EXPECT_EQ(t.Value.GetFloat(1), 0);
}

TEST(ColumnUnits, HeaderLastLineShowsTheExpandedTemplate) {
  struct Case {
    const char* Template;
    int Units;
    const char* LastLine;
  };
  // System 1 is US and 2 is SI. A digit after F or L picks another unit of that dimension (L gives
  // in, L2 gives ft), and ^ gives the power. The bracketed units are followed by two spaces; an
  // empty template adds nothing at all.
  const Case cases[] = {
      {"F/L2^3", 2, "Weight (kN/m^3)  "},
      {"F/L2^3", 1, "Weight (lbs/ft^3)  "},
      {"F/L2^2", 1, "Weight (lbs/ft^2)  "},
      {"F1/L2^2", 1, "Weight (kips/ft^2)  "},
      {"L^2", 1, "Weight (in^2)  "},
      {"L1", 2, "Weight (mm)  "},
      {"", 2, "Weight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Template);
    TGridTable table;
    table.SetUnits(c.Units);
    auto& column = table.AddColumn<TFloatColumn>({"Unit", "Weight"});
    column.UnitsTemplate = c.Template;
    // Only the last header line carries the units, so the line above it stays as given.
    EXPECT_EQ(column.GetHeader(0), "Unit");
    EXPECT_EQ(column.GetHeader(1), c.LastLine);
  }
}

TEST(ColumnUnits, DisplayTextNamesTheUnitsOfEachSystem) {
  struct Case {
    const char* Template;
    const char* Us;
    const char* Si;
    const char* Dimensions;
  };
  // System 3 drops the digits and names the bare dimensions, so F/L2^3 becomes F/L^3, while F4
  // comes out as M.
  const Case cases[] = {
      {"F/L2^3", "lbs/ft^3", "kN/m^3", "F/L^3"},
      {"L^2", "in^2", "m^2", "L^2"},
      {"F2/L2^2", "tons/ft^2", "kN/m^2", "F/L^2"},
      {"F4", "lb-sec2/in", "Mg", "M"},
      {"F6-L3", "slug-rad", "Mg-rad", "F-L"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitsDisplayText(c.Template, 1), c.Us);
    EXPECT_EQ(UnitsDisplayText(c.Template, 2), c.Si);
    EXPECT_EQ(UnitsDisplayText(c.Template, 3), c.Dimensions);
  }
}

TEST(ColumnUnits, ConversionFactorsFollowTheTemplate) {
  struct Case {
    const char* Template;
    long double UsPerSi;
  };
  // UsPerSi is what an SI value is multiplied by to get the US one: for F/L2^2 it is 224.8089237 /
  // 3.280839895^2, about 20.885, and the way back is 1 / 20.885, about 0.04788.
  const Case cases[] = {
      {"F/L2^2", 224.8089237L / (3.280839895L * 3.280839895L)},
      {"F/L2^3", 224.8089237L / (3.280839895L * 3.280839895L * 3.280839895L)},
      {"L^2", 39.37007874L * 39.37007874L},
      {"L2", 3.280839895L},
      {"L1", 0.03937007874L},
      {"F1", 0.2248089237L},
      {"F1-L2", 0.2248089237L * 3.280839895L},
      {"F^2", 224.8089237L * 224.8089237L},
      {"L3", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Template);
    // Compared exactly, in long double. Expected values are therefore written as the same products
    // and quotients, since another order of operations could change the last bit.
    EXPECT_EQ(UnitsConversionFactor(2, 1, c.Template), c.UsPerSi);
    EXPECT_EQ(UnitsConversionFactor(1, 2, c.Template), 1 / c.UsPerSi);
    EXPECT_EQ(UnitsConversionFactor(1, 1, c.Template), 1);
    EXPECT_EQ(UnitsConversionFactor(2, 3, c.Template), 1);
  }
  EXPECT_EQ(FormatGeneral(UnitsConversionFactor(1, 2, "F/L2^2"), 9), "0.0478802631");
  // Templates outside the grammar give some factor, never a fault.
  for (const char* odd : {"F", "L", "F^", "L2^", "F1^x", "FL", "/", "F9/L7^"})
    EXPECT_TRUE(std::isfinite(UnitsConversionFactor(2, 1, odd))) << odd;
}

TEST(ColumnTopDepth, TopsAndBottomsStayLinked) {
  TGridTable table;
  auto& name = table.AddColumn<TStringColumn>({"Layer"});
  auto& top = table.AddColumn<TFloatColumn>({"Top"});
  // Links this column to the one added right after it: the bottom of a row and the top of the next
  // row are one depth, and a store to either updates the other.
  top.TopDepth = true;
  auto& bottom = table.AddColumn<TFloatColumn>({"Bottom"});
  table.SetRowCount(3);
  (void)name;
  bottom.SetFloat(0, 10);
  bottom.SetFloat(1, 20);
  EXPECT_EQ(top.GetFloat(1), 10);
  EXPECT_EQ(top.GetFloat(2), 20);

  top.SetFloat(1, 12);
  EXPECT_EQ(bottom.GetFloat(0), 12);
  bottom.SetFloat(1, 25);
  EXPECT_EQ(top.GetFloat(2), 25);
  bottom.SetFloat(2, 40);  // no row below: only the bottom
  EXPECT_EQ(bottom.GetFloat(2), 40);

  // Leaves bottoms of 10, 25 and 40. Deleting row 1 moves the layer ending at 40 up to row 1, and
  // its top changes from 25 to 10 so that no gap remains.
  bottom.SetFloat(0, 10);
  table.DeleteRowGroup(1);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(top.GetFloat(1), 10);
  EXPECT_EQ(bottom.GetFloat(1), 40);

  // A new last layer starts where the layer above ends.
  table.AddRowGroup();
  EXPECT_EQ(top.GetFloat(2), 40);
  // An inserted layer starts where the layer above ends and ends where the
  // layer below starts.
  table.InsertRowGroup(1);
  // The neighbours met at 10, so the inserted layer starts with zero thickness. The layer that was
  // in row 1 is now in row 2, its top still 10.
  EXPECT_EQ(top.GetFloat(1), 10);
  EXPECT_EQ(bottom.GetFloat(1), 10);
  EXPECT_EQ(top.GetFloat(2), 10);
}

TEST(ColumnTopDepth, TheNextColumnMustHoldFloats) {
  TGridTable table;
  auto& top = table.AddColumn<TFloatColumn>({"Top"});
  top.TopDepth = true;
  table.AddColumn<TIntColumn>({"Count"});
  // The flag and the integer column are both accepted on their own; the pairing is checked once
  // rows are created.
  EXPECT_EQ(RefusalOf<Exception>([&] { table.SetRowCount(1); }),
            "If column if a topdepth then the next column must be a float column");
}

TEST(ColumnEditors, TableColumnButtonsAreCheckedBeforeTheyArePlaced) {
  SoilTables soil(3);
  QObject grid, other;
  TTableColumn& buttons = *soil.LayerData;
  // With three rows, the valid top rows are 0 to 2. Starting at row 1 leaves room for two buttons,
  // so a count of 3 is refused. The messages name the offending value, and a refused call places
  // nothing.
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(nullptr, 0, 1); }), "null parent");
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(&grid, 3, 1); }), "ATopRow 3");
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(&grid, -1, 1); }), "ATopRow -1");
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(&grid, 1, 0); }), "ACount 0");
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(&grid, 1, 3); }), "ACount 3");
  EXPECT_FALSE(buttons.EditorsPlaced());

  buttons.PlaceEditors(&grid, 1, 2);
  EXPECT_TRUE(buttons.EditorsPlaced());
  EXPECT_EQ(buttons.EditorCount(), 2);
  // Captions count rows from 1, so the button on row 1 reads "2:".
  EXPECT_EQ(buttons.EditorCaption(0), "2: Sand Layer Data");
  EXPECT_EQ(RefusalOf<Exception>([&] { buttons.PlaceEditors(&other, 0, 1); }),
            "Attempt to change parent with controls already allocated");
  // Placing again under the same parent replaces the earlier buttons, so the count drops from two
  // to one.
  buttons.PlaceEditors(&grid, 0, 1);
  EXPECT_EQ(buttons.EditorCount(), 1);
  EXPECT_EQ(buttons.EditorRow(0), 0);
  EXPECT_THROW(buttons.EditorRow(1), EListError);
  buttons.ClearEditors();
  EXPECT_FALSE(buttons.EditorsPlaced());
  EXPECT_THROW(buttons.EditorRow(0), EListError);
  // Clearing released the old parent, so a new one is accepted; an exception here would fail the
  // test.
  buttons.PlaceEditors(&other, 0, 1);
}

TEST(ColumnEditors, DropDownListsStoreThePickedChoice) {
  SoilTables soil(2);
  QObject grid, other;
  TEnumColumn& lists = *soil.SoilType;
  EXPECT_EQ(RefusalOf<Exception>([&] { lists.PlaceEditors(nullptr, 0, 1); }), "null parent");
  lists.PlaceEditors(&grid, 1, 2);  // the second list lies beyond the rows
  EXPECT_EQ(RefusalOf<Exception>([&] { lists.PlaceEditors(&other, 0, 1); }),
            "Error attempt to change parent with controls already allocated");
  EXPECT_EQ(lists.EditorRow(0), 1);
  // List items count from 0 and stored choices from 1, so choice 1 shows as item 0 and picking
  // item 1 below stores 2.
  EXPECT_EQ(lists.EditorItemIndex(0), 0);
  // A list past the last row still exists and answers -1, and picking in it is refused. Index 2
  // has no list at all, hence the different exception at the end.
  EXPECT_EQ(lists.EditorRow(1), -1);

  TGridTable* before = soil.Nested(1);
  lists.EditorSelected(0, 1);
  EXPECT_EQ(lists.GetInteger(1), 2);
  EXPECT_EQ(lists.EditorItemIndex(0), 1);
  // Changing the choice replaces the row's nested table, so a pointer fetched earlier must not be
  // used afterwards; here it is only compared.
  EXPECT_NE(soil.Nested(1), before);
  EXPECT_EQ(soil.Nested(1)->Caption, "Clay Layer Data");
  EXPECT_EQ(RefusalOf<Exception>([&] { lists.EditorSelected(1, 0); }), "Unexpected row for combobox");
  EXPECT_THROW(lists.EditorRow(2), EListError);
}

TEST(ColumnLayout, WidthsHaveTheirTypesMinimum) {
  SoilTables soil(1);
  EntryTable t;
  const TTextWidth sevenPerChar = [](const std::string& text) { return static_cast<int>(7 * text.size()); };
  const int ppi = 96;
  t.Name.MinWidth = 1.25L;
  t.Count.HeaderLines = {"N"};
  t.Value.HeaderLines = {"A much longer header"};
  // At 96 pixels per inch the minimums are 1.5 inches for the enum column, 0.5 for the integer and
  // 2 for the table buttons. The float header has 20 characters and is measured as 22, which beats
  // its minimum. MinWidth is in inches: 1.25 * 96 = 120.
  EXPECT_EQ(soil.SoilType->GetWidth(sevenPerChar, ppi), 144);
  EXPECT_EQ(t.Count.GetWidth(sevenPerChar, ppi), 48);
  EXPECT_EQ(t.Value.GetWidth(sevenPerChar, ppi), 7 * 22);
  EXPECT_EQ(soil.LayerData->GetWidth(sevenPerChar, ppi), 192);
  EXPECT_EQ(t.Name.GetWidth(sevenPerChar, ppi), 120);
  t.Name.HeaderLines.clear();
  t.Name.MinWidth = 0;
  EXPECT_EQ(t.Name.GetWidth(sevenPerChar, ppi), 0);
}

TEST(ColumnClone, CloneCopiesTheDefinitionButNotTheCells) {
  EntryTable t;
  // The fields get values set apart from the cells, so that a field the clone fails to carry over
  // shows up below.
  t.Count.Default = 2;
  t.Value.UnitsTemplate = "L2";
  t.Value.TopDepth = true;
  t.Value.Default = 3.5L;
  t.Name.Default = "n";
  t.Name.MinWidth = 2;
  t.Count.GroupMode = true;
  t.Count.Visible = false;
  TGridTable copy;
  auto choice = t.Choice.Clone(&copy);
  auto count = t.Count.Clone(&copy);
  auto value = t.Value.Clone(&copy);
  auto name = t.Name.Clone(&copy);
  // Clone hands back the base type. Casting to a reference throws std::bad_cast if the clone is of
  // another class, so the cast checks the type too.
  EXPECT_EQ(dynamic_cast<TEnumColumn&>(*choice).Choices(), t.Choice.Choices());
  auto& c = dynamic_cast<TIntColumn&>(*count);
  EXPECT_EQ(c.Default, 2);
  EXPECT_EQ(c.MinValue, 0);
  EXPECT_EQ(c.MaxValue, 4);
  // GroupMode is the exception: it was switched on in the source and is off in the clone, whereas
  // Visible is carried over.
  EXPECT_FALSE(c.GroupMode);
  EXPECT_FALSE(c.Visible);
  EXPECT_EQ(c.HeaderLines, t.Count.HeaderLines);
  EXPECT_EQ(c.RowCount(), 0);
  auto& v = dynamic_cast<TFloatColumn&>(*value);
  EXPECT_EQ(v.UnitsTemplate, "L2");
  EXPECT_TRUE(v.TopDepth);
  EXPECT_EQ(v.Default, 3.5L);
  auto& n = dynamic_cast<TStringColumn&>(*name);
  EXPECT_EQ(n.Default, "n");
  EXPECT_EQ(n.MinWidth, 2);
}

}  // namespace
}  // namespace korba
