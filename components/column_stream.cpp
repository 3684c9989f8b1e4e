/*
 * Turns the column layout of a grid table into bytes and builds the columns again from them.
 * Writing puts out the property name and the column count, then for each column its registry id
 * and the fields of its own WriteData. Reading takes the same path in reverse: the id picks the
 * class, a column of that class is created, and its ReadData fills it before it joins the table.
 * The stream carries neither field names nor sizes, so each ReadData has to ask for values in
 * exactly the order WriteData put them. The registry ids and the two mark strings are part of the
 * stored format.
 */
#include "column_stream.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "columns.h"
#include "grid_table.h"

namespace korba {

namespace {

const char* const kFloatColumnMark = "FLOATCOLUMN2";
const char* const kTableColumnMark = "FLEXCOLUMN2";

constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;

}  // namespace

// ---------------------------------------------------------------- extended floats

std::array<std::uint8_t, 10> EncodeExtended(long double value) {
  std::uint64_t mantissa = 0;
  // signbit, unlike a comparison with 0, also sees the sign of -0.0, which is stored as nine zero
  // bytes followed by 0x80.
  std::uint16_t signAndExponent = std::signbit(value) ? 0x8000 : 0;
  const long double magnitude = std::fabs(value);
  if (std::isnan(value)) {
    signAndExponent |= kExtendedMaxExponent;
    mantissa = 0xC000000000000000ULL;  // quiet NaN
  } else if (std::isinf(value)) {
    signAndExponent |= kExtendedMaxExponent;
    mantissa = 0x8000000000000000ULL;
  } else if (magnitude != 0) {
    int exponent = 0;
    // For 1.0, frexp gives fraction 0.5 and exponent 1. The biased exponent is then 1 - 1 + 16383
    // = 0x3FFF and the mantissa 0.5 * 2^64, which is just the top bit. The extra -1 is there
    // because the format counts its mantissa from 1 up to 2, while frexp returns 0.5 up to 1.
    const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1)
    int biased = exponent - 1 + kExtendedBias;
    // A magnitude too large for the 15-bit exponent field is stored as infinity.
    if (biased >= kExtendedMaxExponent) {
      signAndExponent |= kExtendedMaxExponent;
      mantissa = 0x8000000000000000ULL;
    } else if (biased <= 0) {
      // Denormal: exponent field 0 stands for 2^(1 - bias), no integer bit.
      mantissa = static_cast<std::uint64_t>(std::ldexp(magnitude, kExtendedBias - 1 + 63));
    } else {
      // The conversion to an integer cuts off bits below the 64th instead of rounding them, so the
      // mantissa cannot overflow into the exponent.
      mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
      signAndExponent |= static_cast<std::uint16_t>(biased);
    }
  }
  std::array<std::uint8_t, 10> bytes{};
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signAndExponent & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
  return bytes;
}

// Reads exactly ten bytes, which the caller has to provide. The value is assembled from integers,
// so the bytes need no alignment.
long double DecodeExtended(const std::uint8_t* bytes) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  const unsigned signAndExponent = static_cast<unsigned>(bytes[8]) | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (signAndExponent & 0x8000) != 0;
  const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
  long double magnitude = 0;
  if (exponent == kExtendedMaxExponent) {
    // The shift drops the integer bit. Infinity is whatever has no fraction bits left, and any
    // other mantissa under the top exponent is a NaN.
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // The 64-bit mantissa is taken as a whole number, hence the further 63: for 1.0 the mantissa
    // is 2^63 and the scale 16383 - 16383 - 63 = -63. Exponent field 0 has the same scale as field
    // 1, which is how the encoder stores denormals.
    const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    magnitude = std::ldexp(static_cast<long double>(mantissa), scale);
  }
  return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------- writer

void TColumnWriter::PutLittleEndian(std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) Put(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The type byte depends on the value: 127 takes one data byte, 128 becomes a vaInt16 with bytes 80
// 00, and 40000 needs a vaInt32. The same column can therefore differ in length from one save to
// the next, and its fields have no fixed offsets.
void TColumnWriter::WriteInteger(std::int32_t value) {
  if (value >= -128 && value <= 127) {
    Put(static_cast<std::uint8_t>(TValueType::vaInt8));
    PutLittleEndian(static_cast<std::uint8_t>(static_cast<std::int8_t>(value)), 1);
  } else if (value >= -32768 && value <= 32767) {
    Put(static_cast<std::uint8_t>(TValueType::vaInt16));
    PutLittleEndian(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
  } else {
    Put(static_cast<std::uint8_t>(TValueType::vaInt32));
    PutLittleEndian(static_cast<std::uint32_t>(value), 4);
  }
}

// A length of 255 still fits the one-byte form; from 256 on the four-byte length is used. The
// length counts bytes, not characters.
void TColumnWriter::WriteString(std::string_view text) {
  if (text.size() < 256) {
    Put(static_cast<std::uint8_t>(TValueType::vaString));
    Put(static_cast<std::uint8_t>(text.size()));
  } else {
    Put(static_cast<std::uint8_t>(TValueType::vaLString));
    PutLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
  }
  Bytes_.append(text);
}

void TColumnWriter::WriteBoolean(bool value) {
  Put(static_cast<std::uint8_t>(value ? TValueType::vaTrue : TValueType::vaFalse));
}

void TColumnWriter::WriteFloat(long double value) {
  Put(static_cast<std::uint8_t>(TValueType::vaExtended));
  for (std::uint8_t byte : EncodeExtended(value)) Put(byte);
}

void TColumnWriter::WriteListBegin() { Put(static_cast<std::uint8_t>(TValueType::vaList)); }
void TColumnWriter::WriteListEnd() { Put(static_cast<std::uint8_t>(TValueType::vaNull)); }

// The length has to fit one byte, so both it and the name are cut at 255 and stay in agreement.
void TColumnWriter::WritePropertyName(std::string_view name) {
  Put(static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255)));
  Bytes_.append(name.substr(0, 255));
}

// ---------------------------------------------------------------- reader

std::uint8_t TColumnReader::TakeByte() {
  if (AtEnd()) throw EColumnStreamError("Stream read error");
  return static_cast<std::uint8_t>(Bytes_[Position_++]);
}

std::uint64_t TColumnReader::TakeLittleEndian(int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(TakeByte()) << (8 * i);
  return value;
}

// Position_ never passes the end of the bytes, so the subtraction cannot wrap. Comparing with what
// is left, rather than adding count to Position_, keeps a huge stored length from overflowing, and
// nothing is allocated before the check.
std::string TColumnReader::TakeBytes(std::size_t count) {
  if (count > Bytes_.size() - Position_) throw EColumnStreamError("Stream read error");
  std::string text(Bytes_.substr(Position_, count));
  Position_ += count;
  return text;
}

TValueType TColumnReader::TakeType() { return static_cast<TValueType>(TakeByte()); }

TValueType TColumnReader::NextValue() {
  if (AtEnd()) throw EColumnStreamError("Stream read error");
  return static_cast<TValueType>(static_cast<std::uint8_t>(Bytes_[Position_]));
}

void TColumnReader::Invalid(TValueType) const { throw EColumnStreamError("Invalid property value"); }

// The cast to the signed type of the stored width brings the sign back: a vaInt8 byte FF is -1,
// while a vaInt16 with bytes FF 00 is 255.
std::int32_t TColumnReader::ReadInteger() {
  const TValueType type = TakeType();
  switch (type) {
    case TValueType::vaInt8:
      return static_cast<std::int8_t>(TakeLittleEndian(1));
    case TValueType::vaInt16:
      return static_cast<std::int16_t>(TakeLittleEndian(2));
    case TValueType::vaInt32:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(TakeLittleEndian(4)));
    default:
      Invalid(type);
  }
}

std::string TColumnReader::ReadString() {
  const TValueType type = TakeType();
  switch (type) {
    case TValueType::vaString:
      return TakeBytes(TakeByte());
    case TValueType::vaLString:
      return TakeBytes(static_cast<std::size_t>(TakeLittleEndian(4)));
    default:
      Invalid(type);
  }
}

bool TColumnReader::ReadBoolean() {
  const TValueType type = TakeType();
  if (type == TValueType::vaTrue) return true;
  if (type == TValueType::vaFalse) return false;
  Invalid(type);
}

// An integer is accepted where a float is expected. The type is only peeked at first, because
// ReadInteger has to consume the type byte itself; it also rejects types that are no number.
long double TColumnReader::ReadFloat() {
  const TValueType type = NextValue();
  if (type != TValueType::vaExtended) return ReadInteger();
  TakeType();
  const std::string bytes = TakeBytes(10);
  return DecodeExtended(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

void TColumnReader::ReadListBegin() {
  const TValueType type = TakeType();
  if (type != TValueType::vaList) Invalid(type);
}

// At the end of the bytes NextValue throws, so a loop over a list that lacks its end marker stops
// with an error instead of running on.
bool TColumnReader::EndOfList() { return NextValue() == TValueType::vaNull; }

void TColumnReader::ReadListEnd() {
  const TValueType type = TakeType();
  if (type != TValueType::vaNull) Invalid(type);
}

std::string TColumnReader::ReadPropertyName() { return TakeBytes(TakeByte()); }

// ---------------------------------------------------------------- column classes

namespace {

template <class C>
std::unique_ptr<TColumn> CreateColumnFromReader(TGridTable& table, TColumnReader& reader) {
  auto column = std::make_unique<C>(&table);
  column->HeaderLines.clear();
  column->ReadData(reader);
  return column;
}

// A class is identified by the address of its object here. The registry compares these pointers
// and not the names, so each class needs exactly one such object.
const TColumnClassInfo kEnumColumnClass{"TEnumColumn", &CreateColumnFromReader<TEnumColumn>};
const TColumnClassInfo kIntColumnClass{"TIntColumn", &CreateColumnFromReader<TIntColumn>};
const TColumnClassInfo kFloatColumnClass{"TFloatColumn", &CreateColumnFromReader<TFloatColumn>};
const TColumnClassInfo kTableColumnClass{"TTableColumn", &CreateColumnFromReader<TTableColumn>};
const TColumnClassInfo kStringColumnClass{"TStringColumn", &CreateColumnFromReader<TStringColumn>};

std::vector<std::string> ReadStringList(TColumnReader& reader) {
  std::vector<std::string> list;
  reader.ReadListBegin();
  while (!reader.EndOfList()) list.push_back(reader.ReadString());
  reader.ReadListEnd();
  return list;
}

void WriteStringList(TColumnWriter& writer, const std::vector<std::string>& list) {
  writer.WriteListBegin();
  for (const std::string& text : list) writer.WriteString(text);
  writer.WriteListEnd();
}

}  // namespace

TColumnClass TEnumColumn::Class() { return &kEnumColumnClass; }
TColumnClass TIntColumn::Class() { return &kIntColumnClass; }
TColumnClass TFloatColumn::Class() { return &kFloatColumnClass; }
TColumnClass TTableColumn::Class() { return &kTableColumnClass; }
TColumnClass TStringColumn::Class() { return &kStringColumnClass; }

// The list lives inside the function, so it is complete on first use, even when that comes from
// the initialisation of another static object.
std::vector<TColumnTypeStorage>& ColumnTypeList() {
  static std::vector<TColumnTypeStorage> list{
      {TEnumColumn::Class(), 0}, {TIntColumn::Class(), 1},    {TFloatColumn::Class(), 2},
      {TTableColumn::Class(), 3}, {TStringColumn::Class(), 4},
  };
  return list;
}

// New entries go to the end and lookups stop at the first match, so a class or id that is already
// present keeps its earlier entry.
void RegisterColumnType(TColumnClass columnClass, std::int32_t id) {
  ColumnTypeList().push_back({columnClass, id});
}

// Removes every entry of the class, not just the first, so that no later duplicate takes over in
// the lookups.
void UnregisterColumnType(TColumnClass columnClass) {
  auto& list = ColumnTypeList();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const TColumnTypeStorage& e) { return e.ColumnClass == columnClass; }),
             list.end());
}

std::int32_t ColumnIdFromClass(TColumnClass columnClass) {
  for (const TColumnTypeStorage& entry : ColumnTypeList())
    if (entry.ColumnClass == columnClass) return entry.TypeId;
  return -1;
}

TColumnClass ColumnClassFromId(std::int32_t id) {
  for (const TColumnTypeStorage& entry : ColumnTypeList())
    if (entry.TypeId == id) return entry.ColumnClass;
  return nullptr;
}

// ---------------------------------------------------------------- per column

// Common part: header lines, Visible, GroupMode.
void TColumn::WriteData(TColumnWriter& writer) const {
  WriteStringList(writer, HeaderLines);
  writer.WriteBoolean(Visible);
  writer.WriteBoolean(GroupMode);
}

void TColumn::ReadData(TColumnReader& reader) {
  HeaderLines = ReadStringList(reader);
  Visible = reader.ReadBoolean();
  GroupMode = reader.ReadBoolean();
}

void TEnumColumn::WriteData(TColumnWriter& writer) const {
  TColumn::WriteData(writer);
  WriteStringList(writer, Choices_);
}

void TEnumColumn::ReadData(TColumnReader& reader) {
  TColumn::ReadData(reader);
  // Goes through SetChoices and not straight to Choices_, so OnChoicesChange runs when it is set.
  SetChoices(ReadStringList(reader));
}

void TIntColumn::WriteData(TColumnWriter& writer) const {
  TColumn::WriteData(writer);
  writer.WriteInteger(Default);
  writer.WriteInteger(MinValue);
  writer.WriteInteger(MaxValue);
}

void TIntColumn::ReadData(TColumnReader& reader) {
  TColumn::ReadData(reader);
  Default = reader.ReadInteger();
  MinValue = reader.ReadInteger();
  MaxValue = reader.ReadInteger();
}

void TFloatColumn::WriteData(TColumnWriter& writer) const {
  TColumn::WriteData(writer);
  writer.WriteBoolean(TopDepth);
  // The mark stands where the older form has its units template, which lets ReadData tell the two
  // forms apart by one string.
  writer.WriteString(kFloatColumnMark);
  writer.WriteString(UnitsTemplate);
  writer.WriteFloat(Default);
}

// The older form has the units template right after TopDepth and no default.
void TFloatColumn::ReadData(TColumnReader& reader) {
  TColumn::ReadData(reader);
  TopDepth = reader.ReadBoolean();
  const std::string text = reader.ReadString();
  if (text == kFloatColumnMark) {
    UnitsTemplate = reader.ReadString();
    Default = reader.ReadFloat();
  } else {
    // Default keeps the value the column was constructed with.
    UnitsTemplate = text;
  }
}

// Templates are written by identifier, -1 for an entry that refers to none.
void TTableColumn::WriteData(TColumnWriter& writer) const {
  TColumn::WriteData(writer);
  writer.WriteString(kTableColumnMark);
  writer.WriteListBegin();
  for (int i = 0; i < TableIds.Count(); ++i) {
    const TGridTable* table = TableIds.GetTable(i);
    // An entry without a table still takes its place in the list, because InitRow picks a template
    // by position: leaving it out would shift the templates of all later choices.
    writer.WriteInteger(table ? table->Identifier() : -1);
  }
  writer.WriteListEnd();
}

// The older form holds one registry index (or, with an enumeration column 0
// and no hard-wired button, implies the identifiers 1, 2, ... per choice).
void TTableColumn::ReadData(TColumnReader& reader) {
  TColumn::ReadData(reader);
  // In the older form this string carries nothing that is kept; the index follows it.
  if (reader.ReadString() == kTableColumnMark) {
    reader.ReadListBegin();
    while (!reader.EndOfList()) TableIds.AddIdentifier(reader.ReadInteger());
    reader.ReadListEnd();
    return;
  }
  const int stored = reader.ReadInteger();
  // The column being read is not yet in the table, so ColumnCount counts the columns before it,
  // and column 0 is available only if this is not the first.
  if (Table->ColumnCount() == 0) {
    TableIds.AddIndex(stored);
  } else if (auto* choices = dynamic_cast<TEnumColumn*>(&Table->GetColumn(0))) {
    const int count = static_cast<int>(choices->Choices().size());
    // One entry is added per choice, so that choice k + 1 finds its template at position k. With
    // three choices and no hard-wired button the identifiers are 1, 2 and 3; with the button all
    // three entries hold the stored index.
    for (int k = 0; k < count; ++k) {
      if (Table->HardwiredButton)
        TableIds.AddIndex(stored);
      else
        TableIds.AddIdentifier(k + 1);
    }
  } else {
    TableIds.AddIndex(stored);
  }
}

void TStringColumn::WriteData(TColumnWriter& writer) const {
  TColumn::WriteData(writer);
  writer.WriteString(Default);
  writer.WriteFloat(MinWidth);
}

void TStringColumn::ReadData(TColumnReader& reader) {
  TColumn::ReadData(reader);
  Default = reader.ReadString();
  MinWidth = reader.ReadFloat();
}

// ---------------------------------------------------------------- the property

void TGridTable::WriteColumns(TColumnWriter& writer) const {
  writer.WriteInteger(ColumnCount());
  for (const auto& column : Columns) {
    writer.WriteInteger(ColumnIdFromClass(column->ClassOf()));
    column->WriteData(writer);
  }
}

// Adds count columns to those the table already has; a count of zero or less adds none. When a
// column fails, the ones finished before it stay in the table and LayoutChanged is not reached.
void TGridTable::ReadColumns(TColumnReader& reader) {
  int count = 0;
  try {
    count = reader.ReadInteger();
  } catch (const std::exception&) {
    throw Exception("Error reading column count");
  }
  for (int i = 0; i < count; ++i) {
    try {
      const TColumnClass columnClass = ColumnClassFromId(reader.ReadInteger());
      Check<Exception>(columnClass != nullptr, "Error Column Class not defined");
      std::unique_ptr<TColumn> column = columnClass->CreateFromReader(*this, reader);
      // Rows read from a stream start with the column defaults in the
      // table's unit system; the column joins the table only when whole.
      Columns.push_back(std::move(column));
      try {
        AttachColumn(*Columns.back());
      } catch (...) {
        Columns.pop_back();
        throw;
      }
    } catch (const std::exception& failure) {
      // The column number in the message counts from 0, and the text of the inner failure is kept
      // behind it.
      throw Exception(FormatText("Error occured when creating column %d: %s",
                                 {std::to_string(i), failure.what()}));
    }
    SyncTableColumns();
  }
  LayoutChanged();
}

std::string EncodeColumnProperty(const TGridTable& table) {
  TColumnWriter writer;
  writer.WritePropertyName("Col");
  table.WriteColumns(writer);
  return writer.Bytes();
}

void DecodeColumnProperty(TGridTable& table, std::string_view bytes) {
  TColumnReader reader(bytes);
  std::string name;
  try {
    name = reader.ReadPropertyName();
  } catch (const std::exception&) {
  }
  Check<Exception>(name == "Col", "Property Col expected");
  table.ReadColumns(reader);
}

}  // namespace korba
