// The column-stream decoder: any bytes give a table with whole columns or
// the component library's own error; what was decoded can be written again.
#include <cstdint>

#include "column_stream.h"
#include "fuzz_files.h"
#include "grid_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korba::TGridTable table;
  try {
    korba::DecodeColumnProperty(table, korba::fuzz::Bytes(data, size));
  } catch (const korba::Exception&) {
    return 0;
  }
  (void)korba::EncodeColumnProperty(table);
  return 0;
}
