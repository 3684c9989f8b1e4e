// The CPT table file reader. The first byte chooses the project's unit
// system, the rest is the file. Any file gives a CPT profile or the reader's
// own error (EInOutError), never a crash or another exception.
#include <cstdint>

#include "cpt_table_file.h"
#include "fuzz_files.h"
#include "graph_plot.h"
#include "word_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int units = data[0] % 2 + 1;
  const std::string path = korba::fuzz::WriteFile("table.cpt", korba::fuzz::Bytes(data + 1, size - 1));
  korba::TGraphPlot store;
  try {
    korba::ReadCptTableFile(path, store, units);
  } catch (const korba::EInOutError&) {
  }
  return 0;
}
