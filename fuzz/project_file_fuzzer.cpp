// The program's project-file reader. The first byte chooses the generation
// (".kb7d", ".kb6d" or ".kbd", as the open dialog's filter does), the rest
// is the file. Any file opens as a project or is refused with the reader's
// own error (EInOutError) leaving the current project's tables alone; an
// opened project can be written again.
#include <cstdint>

#include "fuzz_files.h"
#include "main_tables.h"
#include "program_data.h"
#include "project_file.h"
#include "word_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"project.kb7d", "project.kb6d", "project.kbd"};
  const int filter = data[0] % 3 + 1;
  const std::string path = korba::fuzz::WriteFile(kNames[filter - 1], korba::fuzz::Bytes(data + 1, size - 1));
  std::unique_ptr<korba::TMainTables> tables = korba::CreateMainTables();
  try {
    std::unique_ptr<korba::TProgramData> project = korba::TProgramData::CreateFromFile(*tables, path, filter);
    (void)korba::ProjectFileText(*project);
  } catch (const korba::EInOutError&) {
  }
  return 0;
}
