// Column stream: the binary form in which a grid table's column layout is
// stored (the "Col" property of a table's component stream).
//
// Each value is one type byte followed by its data, multi-byte numbers
// little-endian. The reader accepts any integer width where an integer is
// expected and either string form where a string is expected; the writer
// uses the smallest form that holds the value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "utilities.h"

namespace korba {

class TColumn;
class TGridTable;
class TColumnReader;

// Type bytes of the component stream.
enum class TValueType : std::uint8_t {
  vaNull = 0,      // end of list
  vaList = 1,      // start of list
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,  // 10-byte 80-bit extended float
  vaString = 6,    // 1 length byte
  vaFalse = 8,
  vaTrue = 9,
  vaLString = 12,  // 4-byte length
};

// A malformed or truncated stream.
class EColumnStreamError : public Exception {
 public:
  using Exception::Exception;
};

// 80-bit extended precision as stored in the stream: 64-bit mantissa with an
// explicit integer bit, then the 15-bit exponent biased by 16383 and the sign
// bit. Built with frexp/ldexp, so it does not depend on the machine's own
// long double layout.
std::array<std::uint8_t, 10> EncodeExtended(long double value);
long double DecodeExtended(const std::uint8_t* bytes);

class TColumnWriter {
 public:
  void WriteInteger(std::int32_t value);
  void WriteString(std::string_view text);
  void WriteBoolean(bool value);
  void WriteFloat(long double value);
  void WriteListBegin();
  void WriteListEnd();
  // A property name: a length byte and the name's bytes, no type byte.
  void WritePropertyName(std::string_view name);

  const std::string& Bytes() const { return Bytes_; }

 private:
  void Put(std::uint8_t byte) { Bytes_.push_back(static_cast<char>(byte)); }
  void PutLittleEndian(std::uint64_t value, int size);
  std::string Bytes_;
};

// Reads values from bytes that must outlive the reader.
class TColumnReader {
 public:
  explicit TColumnReader(std::string_view bytes) : Bytes_(bytes) {}

  std::int32_t ReadInteger();
  std::string ReadString();
  bool ReadBoolean();
  long double ReadFloat();
  void ReadListBegin();
  // True when the next value is the end-of-list marker (not consumed).
  bool EndOfList();
  void ReadListEnd();
  std::string ReadPropertyName();
  // Type of the next value without consuming it.
  TValueType NextValue();
  bool AtEnd() const { return Position_ >= Bytes_.size(); }
  std::size_t Position() const { return Position_; }

 private:
  std::uint8_t TakeByte();
  std::uint64_t TakeLittleEndian(int size);
  std::string TakeBytes(std::size_t count);
  TValueType TakeType();
  [[noreturn]] void Invalid(TValueType found) const;
  std::string_view Bytes_;
  std::size_t Position_ = 0;
};

// Column-type registry: maps the type ids of the stream to column classes.
struct TColumnClassInfo {
  const char* Name;
  std::unique_ptr<TColumn> (*CreateFromReader)(TGridTable& table, TColumnReader& reader);
};
using TColumnClass = const TColumnClassInfo*;

struct TColumnTypeStorage {
  TColumnClass ColumnClass;
  std::int32_t TypeId;
};

// The registry, filled with the five column classes (ids 0 to 4) on first use.
std::vector<TColumnTypeStorage>& ColumnTypeList();
void RegisterColumnType(TColumnClass columnClass, std::int32_t id);
void UnregisterColumnType(TColumnClass columnClass);
// Id of the first entry with exactly that class, -1 when none.
std::int32_t ColumnIdFromClass(TColumnClass columnClass);
// Class of the first entry with that id, none when absent.
TColumnClass ColumnClassFromId(std::int32_t id);

// The "Col" property as it stands in a component stream: the property name
// followed by the column values.
std::string EncodeColumnProperty(const TGridTable& table);
// Reads a "Col" property (name and values) into a table without columns.
void DecodeColumnProperty(TGridTable& table, std::string_view bytes);

}  // namespace korba
