/*
 * Checks the byte format in which a grid table's column definitions are stored, in both
 * directions. Bytes and the helpers after it spell streams out by hand; DecodeColumnProperty turns
 * them into columns of a TGridTable, and EncodeColumnProperty must give the bytes of the current
 * layout back. Further tests cover older column layouts, refused streams, and the number and
 * string forms of TColumnWriter and TColumnReader. Table columns find their templates by
 * identifier or registry index, and column classes go by registered number, so templates must be
 * alive when looked up and a test that changes the class registry has to restore it.
 */
#include "column_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "columns.h"
#include "grid_table.h"

namespace korba {
namespace {

// Builds a byte string from a mix of single bytes and texts.
struct Bytes {
  std::string Data;
  // Braced numbers pick this overload and literals the text one; both return the object, so a
  // chain of calls reads in stream order.
  Bytes& operator()(std::initializer_list<int> bytes) {
    for (int b : bytes) Data.push_back(static_cast<char>(b));
    return *this;
  }
  Bytes& operator()(const std::string& text) {
    Data += text;
    return *this;
  }
  // Zero bytes are added by count because a literal passed to the text overload would end at its
  // first zero.
  Bytes& Zeros(int count) {
    Data.append(static_cast<std::size_t>(count), '\0');
    return *this;
  }
};

// The first three columns of the soil-layer table as the form stores them
// (with the column count set to 3).
std::string SoilLayerExample() {
  Bytes b;
  // The stream starts with the property name and the number of columns, here 3. Each column then
  // opens with its class number, its header lines as a list, and the Visible and GroupMode flags,
  // before the fields of its own class.
  b({0x03})("Col")({0x02, 0x03});
  b({0x02, 0x00})({0x01, 0x06, 0x09})("Soil Type")({0x00, 0x09, 0x08});
  b({0x01, 0x06, 0x04})("sand")({0x06, 0x04})("clay")({0x06, 0x04})("silt")({0x00});
  b({0x02, 0x02})({0x01, 0x06, 0x10})("Depth at Bottom ")({0x06, 0x0D})("of each Layer")({0x00, 0x09, 0x08});
  // The text FLOATCOLUMN2 marks the current layout, in which the units and a ten-byte default
  // follow. The older layout has the units text directly in its place.
  b({0x08})({0x06, 0x0C})("FLOATCOLUMN2")({0x06, 0x02})("L2")({0x05}).Zeros(10);
  b({0x02, 0x03})({0x01, 0x06, 0x0A})("Layer Data")({0x00, 0x09, 0x08});
  // After its own mark the column lists its template entries as one-byte integers: 1, 2 and 0x13,
  // which is 19, the identifiers ExampleTemplates hands out.
  b({0x06, 0x0B})("FLEXCOLUMN2")({0x01, 0x02, 0x01, 0x02, 0x02, 0x02, 0x13, 0x00});
  return b.Data;
}

// Three templates carrying the identifiers the example refers to.
struct ExampleTemplates {
  TGridTable Sand, Clay, Rock;
  ExampleTemplates() {
    Sand.SetIdentifier(1);
    Clay.SetIdentifier(2);
    Rock.SetIdentifier(19);
  }
};

// The message of a refused stream; columns read before the failure stay, the
// failing one does not.
std::string ReadFailure(std::string_view bytes, int columnsBefore = 0) {
  TGridTable table;
  try {
    DecodeColumnProperty(table, bytes);
  } catch (const Exception& e) {
    EXPECT_EQ(table.ColumnCount(), columnsBefore);
    for (int i = 0; i < table.ColumnCount(); ++i) EXPECT_EQ(table.GetColumn(i).RowCount(), table.RowCount());
    return e.what();
  }
  // Reached when nothing was thrown; the text matches none of the expected messages, so the
  // calling test fails.
  return "<read>";
}

TEST(ColumnStream, DecodesTheSoilLayerExample) {
  ExampleTemplates templates;
  TGridTable table;
  DecodeColumnProperty(table, SoilLayerExample());
  ASSERT_EQ(table.ColumnCount(), 3);

  auto& soilType = dynamic_cast<TEnumColumn&>(table.GetColumn(0));
  EXPECT_EQ(soilType.HeaderLines, std::vector<std::string>{"Soil Type"});
  EXPECT_TRUE(soilType.Visible);
  EXPECT_FALSE(soilType.GroupMode);
  EXPECT_EQ(soilType.Choices(), (std::vector<std::string>{"sand", "clay", "silt"}));

  auto& bottom = dynamic_cast<TFloatColumn&>(table.GetColumn(1));
  EXPECT_EQ(bottom.HeaderLines, (std::vector<std::string>{"Depth at Bottom ", "of each Layer"}));
  EXPECT_FALSE(bottom.TopDepth);
  EXPECT_EQ(bottom.UnitsTemplate, "L2");
  EXPECT_EQ(bottom.Default, 0);

  auto& layerData = dynamic_cast<TTableColumn&>(table.GetColumn(2));
  EXPECT_EQ(layerData.HeaderLines, std::vector<std::string>{"Layer Data"});
  ASSERT_EQ(layerData.TableIds.Count(), 3);
  EXPECT_TRUE(layerData.TableIds.IsIdentifier(0));
  EXPECT_EQ(layerData.TableIds.GetTable(0), &templates.Sand);
  EXPECT_EQ(layerData.TableIds.GetTable(1), &templates.Clay);
  EXPECT_EQ(layerData.TableIds.GetTable(2), &templates.Rock);

  // Rows start with the column defaults and the first template.
  table.SetRowCount(1);
  // Enumeration values count from 1, so the default 1 means "sand" and selects the first template
  // entry.
  EXPECT_EQ(soilType.GetInteger(0), 1);
  EXPECT_EQ(bottom.GetFloat(0), 0);
  ASSERT_NE(layerData.GetTable(0), nullptr);
}

TEST(ColumnStream, WritingTheExampleGivesItsBytes) {
  ExampleTemplates templates;
  TGridTable table;
  DecodeColumnProperty(table, SoilLayerExample());
  EXPECT_EQ(EncodeColumnProperty(table), SoilLayerExample());
}

TEST(ColumnStream, WriteThenReadGivesTheSameDefinitionAndBytes) {
  TGridTable sand, clay;
  TGridTable table;
  auto& choice = table.AddColumn<TEnumColumn>({"Type", ""});
  choice.SetChoices({"sand", "clay", std::string(300, 'x')});  // a long string form too
  auto& count = table.AddColumn<TIntColumn>({"Count"});
  count.Default = -5;
  count.MinValue = -40000;  // four-byte integer
  count.MaxValue = 300;     // two-byte integer
  count.GroupMode = true;
  auto& top = table.AddColumn<TFloatColumn>({"Top"});
  top.TopDepth = true;
  top.UnitsTemplate = "L2";
  top.Default = -2.5e-300L;
  auto& bottom = table.AddColumn<TFloatColumn>({"Bottom"});
  bottom.UnitsTemplate = "F/L2^2";
  bottom.Default = 20.8854324310251L;
  bottom.Visible = false;
  auto& data = table.AddColumn<TTableColumn>({"Data"});
  // Cleared first so that the three entries added below, the null one included, are the whole list
  // that is counted after reading.
  data.TableIds.Clear();
  data.TableIds.Add(&sand);
  data.TableIds.Add(&clay);
  data.TableIds.Add(nullptr);
  auto& name = table.AddColumn<TStringColumn>({"Name"});
  name.Default = "layer";
  name.MinWidth = 1.75L;

  const std::string written = EncodeColumnProperty(table);
  TGridTable read;
  DecodeColumnProperty(read, written);
  // Equal bytes would not reveal a field that both directions leave out, so the fields are also
  // compared one by one below.
  EXPECT_EQ(EncodeColumnProperty(read), written);

  ASSERT_EQ(read.ColumnCount(), 6);
  EXPECT_EQ(dynamic_cast<TEnumColumn&>(read.GetColumn(0)).Choices(), choice.Choices());
  EXPECT_EQ(read.GetColumn(0).HeaderLines, choice.HeaderLines);
  auto& c = dynamic_cast<TIntColumn&>(read.GetColumn(1));
  EXPECT_EQ(c.Default, -5);
  EXPECT_EQ(c.MinValue, -40000);
  EXPECT_EQ(c.MaxValue, 300);
  EXPECT_TRUE(c.GroupMode);
  auto& t = dynamic_cast<TFloatColumn&>(read.GetColumn(2));
  EXPECT_TRUE(t.TopDepth);
  EXPECT_EQ(t.Default, -2.5e-300L);
  auto& b = dynamic_cast<TFloatColumn&>(read.GetColumn(3));
  EXPECT_EQ(b.UnitsTemplate, "F/L2^2");
  EXPECT_EQ(b.Default, 20.8854324310251L);
  EXPECT_FALSE(b.Visible);
  auto& d = dynamic_cast<TTableColumn&>(read.GetColumn(4));
  ASSERT_EQ(d.TableIds.Count(), 3);
  EXPECT_EQ(d.TableIds.GetTable(0), &sand);
  EXPECT_EQ(d.TableIds.GetTable(1), &clay);
  EXPECT_EQ(d.TableIds.GetTable(2), nullptr);
  auto& n = dynamic_cast<TStringColumn&>(read.GetColumn(5));
  EXPECT_EQ(n.Default, "layer");
  EXPECT_EQ(n.MinWidth, 1.75L);
}

TEST(ColumnStream, OlderFloatColumnHoldsOnlyItsTemplate) {
  Bytes b;
  b({0x03})("Col")({0x02, 0x02});
  // The text after the TopDepth flag is not the current mark, so it is itself the units template
  // "L2"; no default follows and Default stays 0.
  b({0x02, 0x02})({0x01, 0x06, 0x05})("Depth")({0x00, 0x09, 0x08})({0x09})({0x06, 0x02})("L2");
  b({0x02, 0x04})({0x01, 0x00, 0x09, 0x08})({0x06, 0x01})("d")({0x05}).Zeros(10);
  TGridTable table;
  DecodeColumnProperty(table, b.Data);
  ASSERT_EQ(table.ColumnCount(), 2);
  auto& depth = dynamic_cast<TFloatColumn&>(table.GetColumn(0));
  EXPECT_TRUE(depth.TopDepth);
  EXPECT_EQ(depth.UnitsTemplate, "L2");
  EXPECT_EQ(depth.Default, 0);
  EXPECT_EQ(dynamic_cast<TStringColumn&>(table.GetColumn(1)).Default, "d");
}

// An older table column: header "Data", a text other than the current mark,
// then one stored registry index.
std::string OlderTableColumn(int storedIndex) {
  Bytes b;
  b({0x02, 0x03})({0x01, 0x06, 0x04})("Data")({0x00, 0x09, 0x08})({0x06, 0x03})("old")({0x02, storedIndex});
  return b.Data;
}

std::string EnumColumn(int choices) {
  Bytes b;
  b({0x02, 0x00})({0x01, 0x00, 0x09, 0x08, 0x01});
  for (int k = 0; k < choices; ++k) b({0x06, 0x01})(std::string(1, static_cast<char>('a' + k)));
  b({0x00});
  return b.Data;
}

TEST(ColumnStream, OlderTableColumnAfterAnEnumerationUsesIdentifiersPerChoice) {
  TGridTable stored;
  const int storedIndex = GridTableIndex(&stored);
  // OlderTableColumn writes the index as a one-byte signed integer, which holds 127 at most; a
  // higher index would read back negative.
  ASSERT_LT(storedIndex, 128);
  for (bool hardwired : {false, true}) {
    SCOPED_TRACE(hardwired);
    TGridTable table;
    // The flag must be set before decoding, which builds the entries from it. With it, each of the
    // three choices gets the stored table itself; without it, entry k gets the identifier k + 1 in
    // place of the stored index.
    table.HardwiredButton = hardwired;
    DecodeColumnProperty(table, Bytes()({0x03})("Col")({0x02, 0x02}).Data + EnumColumn(3) +
                                    OlderTableColumn(storedIndex));
    auto& data = dynamic_cast<TTableColumn&>(table.GetColumn(1));
    ASSERT_EQ(data.TableIds.Count(), 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(data.TableIds.IsIdentifier(k), !hardwired);
      if (hardwired) {
        EXPECT_EQ(data.TableIds.GetTable(k), &stored);
      }
    }
  }
  // Without hard-wired buttons the entries are the identifiers 1, 2 and 3.
  TGridTable one, two, three;
  one.SetIdentifier(1);
  two.SetIdentifier(2);
  three.SetIdentifier(3);
  TGridTable table;
  DecodeColumnProperty(table, Bytes()({0x03})("Col")({0x02, 0x02}).Data + EnumColumn(3) +
                                  OlderTableColumn(storedIndex));
  auto& data = dynamic_cast<TTableColumn&>(table.GetColumn(1));
  EXPECT_EQ(data.TableIds.GetTable(0), &one);
  EXPECT_EQ(data.TableIds.GetTable(1), &two);
  EXPECT_EQ(data.TableIds.GetTable(2), &three);
}

// With no enumeration before it, the column has no choices to spread over, so the stored index
// becomes its single entry, a direct table reference rather than an identifier.
TEST(ColumnStream, OlderTableColumnAloneHoldsItsStoredIndex) {
  TGridTable stored;
  const int storedIndex = GridTableIndex(&stored);
  TGridTable table;
  DecodeColumnProperty(table, Bytes()({0x03})("Col")({0x02, 0x01}).Data + OlderTableColumn(storedIndex));
  auto& data = dynamic_cast<TTableColumn&>(table.GetColumn(0));
  ASSERT_EQ(data.TableIds.Count(), 1);
  EXPECT_FALSE(data.TableIds.IsIdentifier(0));
  EXPECT_EQ(data.TableIds.GetTable(0), &stored);
  table.SetRowCount(1);
  EXPECT_NE(data.GetTable(0), nullptr);
}

TEST(ColumnStream, TemplateEntryMinusOneGivesRowsWithoutNestedTable) {
  ExampleTemplates templates;
  std::string bytes = SoilLayerExample();
  // The last byte closes the list, so the one before it is the value of the last entry; 0xFF in a
  // one-byte integer reads as -1.
  bytes[bytes.size() - 2] = static_cast<char>(0xFF);  // identifier 19 becomes -1
  TGridTable table;
  DecodeColumnProperty(table, bytes);
  auto& data = dynamic_cast<TTableColumn&>(table.GetColumn(2));
  EXPECT_TRUE(data.TableIds.IsIdentifier(2));
  EXPECT_EQ(data.TableIds.GetTable(2), nullptr);
  table.SetRowCount(2);
  // Row 1 takes choice 3 and so the third entry, which has no template; row 0 keeps choice 1 and
  // its nested table.
  table.GetColumn(0).SetInteger(1, 3);
  EXPECT_NE(data.GetTable(0), nullptr);
  EXPECT_EQ(data.GetTable(1), nullptr);
}

TEST(ColumnStream, EmptyColumnListGivesATableWithoutColumns) {
  TGridTable table;
  DecodeColumnProperty(table, Bytes()({0x03})("Col")({0x02, 0x00}).Data);
  EXPECT_EQ(table.ColumnCount(), 0);
  EXPECT_EQ(EncodeColumnProperty(table), Bytes()({0x03})("Col")({0x02, 0x00}).Data);
}

TEST(ColumnStream, MalformedStreamsAreRefusedWithTheirMessages) {
  const std::string col = Bytes()({0x03})("Col").Data;
  struct Case {
    std::string Stream;
    std::string Message;
    int ColumnsBefore = 0;
  };
  // In order: class numbers 7 and -1, which are not registered; no count; text where the count
  // belongs; a second column missing after a good first one, hence ColumnsBefore 1; a flag byte
  // where the header list should start; a wrong and an absent property name.
  const Case cases[] = {
      {col + Bytes()({0x02, 0x01, 0x02, 0x07}).Data,
       "Error occured when creating column 0: Error Column Class not defined"},
      {col + Bytes()({0x02, 0x01, 0x02, 0xFF}).Data,
       "Error occured when creating column 0: Error Column Class not defined"},
      {col, "Error reading column count"},
      {col + Bytes()({0x06, 0x01})("7").Data, "Error reading column count"},
      {col + Bytes()({0x02, 0x02}).Data + EnumColumn(1),
       "Error occured when creating column 1: Stream read error", 1},
      {col + Bytes()({0x02, 0x01, 0x02, 0x00, 0x09}).Data,
       "Error occured when creating column 0: Invalid property value"},
      {Bytes()({0x03})("Row").Data, "Property Col expected"},
      {"", "Property Col expected"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFailure(c.Stream, c.ColumnsBefore), c.Message);
}

TEST(ColumnStream, EveryTruncatedStreamIsRefusedCleanly) {
  ExampleTemplates templates;
  const std::string whole = SoilLayerExample();
  // Cuts at each length from 0 to one byte short of the whole, so the data ends inside names,
  // counts, lists, texts and the ten-byte number in turn.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    TGridTable table;
    EXPECT_THROW(DecodeColumnProperty(table, std::string_view(whole).substr(0, size)), Exception) << size;
  }
}

TEST(ColumnStream, UnregisteredClassIsWrittenAsMinusOneAndRefused) {
  TGridTable table;
  table.AddColumn<TStringColumn>({"Name"});
  UnregisterColumnType(TStringColumn::Class());
  EXPECT_EQ(ColumnIdFromClass(TStringColumn::Class()), -1);
  EXPECT_EQ(ColumnClassFromId(4), nullptr);
  // Encoding has to happen while the class is unregistered, since that is what puts -1 in the
  // stream.
  const std::string written = EncodeColumnProperty(table);
  // The registry outlives this test, so the class goes back under 4. The refusal below then stems
  // from the written -1 and not from a class that is still missing.
  RegisterColumnType(TStringColumn::Class(), 4);
  EXPECT_EQ(ColumnClassFromId(4), TStringColumn::Class());
  EXPECT_EQ(ReadFailure(written), "Error occured when creating column 0: Error Column Class not defined");
}

TEST(ColumnStream, ExtendedFloatsUseTheTenByteLayout) {
  // The significand comes first, low byte first, then exponent and sign: the last two bytes of 1.0
  // read as 0x3FFF, the exponent bias, and those of -2.0 as 0xC000, the sign bit plus 0x4000.
  const std::array<std::uint8_t, 10> one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(EncodeExtended(1.0L), one);
  const std::array<std::uint8_t, 10> minusTwo{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  EXPECT_EQ(EncodeExtended(-2.0L), minusTwo);

  const long double values[] = {0.0L,
                                -0.0L,
                                1.0L,
                                0.1L,
                                -3.5L,
                                20.8854324310251L,
                                1e-4940L,  // denormal
                                std::numeric_limits<long double>::min(),
                                std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::denorm_min(),
                                std::numeric_limits<long double>::infinity(),
                                -std::numeric_limits<long double>::infinity()};
  for (long double v : values) {
    const auto bytes = EncodeExtended(v);
    const long double back = DecodeExtended(bytes.data());
    EXPECT_EQ(back, v) << static_cast<double>(v);
    // -0.0 equals 0.0 in a comparison, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  // NaN compares unequal even to itself, so it cannot go through the loop.
  EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::numeric_limits<long double>::quiet_NaN()).data())));
}

TEST(ColumnStream, IntegersAndStringsTakeTheirSmallestForm) {
  struct Case {
    std::int32_t Value;
    std::string Bytes;
  };
  // The values sit at the limits of each form: 127 fits one byte, 128 takes two (0x80 0x00, low
  // byte first), -32768 is the lowest two-byte value and 32768 takes four.
  const Case cases[] = {
      {0, Bytes()({0x02, 0x00}).Data},
      {-128, Bytes()({0x02, 0x80}).Data},
      {127, Bytes()({0x02, 0x7F}).Data},
      {128, Bytes()({0x03, 0x80, 0x00}).Data},
      {-32768, Bytes()({0x03, 0x00, 0x80}).Data},
      {32768, Bytes()({0x04, 0x00, 0x80, 0x00, 0x00}).Data},
      {INT32_MIN, Bytes()({0x04, 0x00, 0x00, 0x00, 0x80}).Data},
  };
  for (const Case& c : cases) {
    TColumnWriter writer;
    writer.WriteInteger(c.Value);
    EXPECT_EQ(writer.Bytes(), c.Bytes) << c.Value;
    TColumnReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInteger(), c.Value);
    EXPECT_TRUE(reader.AtEnd());
  }
  for (std::size_t length : {0u, 255u, 256u, 70000u}) {
    const std::string text(length, 'q');
    TColumnWriter writer;
    writer.WriteString(text);
    // Code 6 carries a one-byte length and so ends at 255 characters; 256 needs code 12, with a
    // four-byte length.
    EXPECT_EQ(static_cast<std::uint8_t>(writer.Bytes()[0]), length < 256 ? 6 : 12);
    TColumnReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadString(), text);
    EXPECT_TRUE(reader.AtEnd());
  }
  // A long string whose length runs past the end of the stream.
  const std::string overlong = Bytes()({0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0x41}).Data;
  TColumnReader reader(overlong);
  EXPECT_THROW(reader.ReadString(), EColumnStreamError);
}

}  // namespace
}  // namespace korba
