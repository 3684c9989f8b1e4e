// A whole engine run. The input is the project file, then a NUL byte and
// the CPT file (no NUL: a CPT file without points). Any input gives a run
// that went through (status 0, results in the plot-data file) or a refused
// run (status 1, an empty plot-data file); never a crash or a hang. A run
// refused only by the last guard against NaN and infinity, or by an internal
// error, is a finding too: its input should have been refused by name.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "run/routines.h"

namespace {

// names.dat in the fuzzing process's folder, which is made current for the
// run only (the fuzzer reads its corpus by paths relative to its own).
void PrepareRunControl() {
  static const bool done = [] {
    const std::string& folder = korba::fuzz::Folder();
    korba::fuzz::WriteFile("names.dat", "2015.7.3\r\n" + folder + "/project.kb7d\r\n" + folder +
                                            "/project.kb7o\r\n" + folder + "/project.kb7p\r\n" + folder +
                                            "/project.cpt\r\n");
    return true;
  }();
  (void)done;
}

int RunInFolder() {
  char previous[4096];
  if (!getcwd(previous, sizeof previous) || chdir(korba::fuzz::Folder().c_str()) != 0) std::abort();
  int status = 0;
  korba::RUN_ANALYSIS(status);
  if (chdir(previous) != 0) std::abort();
  return status;
}

std::string LastLine(const std::string& name) {
  std::FILE* f = std::fopen((korba::fuzz::Folder() + "/" + name).c_str(), "rb");
  if (!f) return {};
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.substr(text.find_last_of('\n') + 1);
}

long FileSize(const std::string& name) {
  std::FILE* f = std::fopen((korba::fuzz::Folder() + "/" + name).c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrepareRunControl();
  const std::string_view input = korba::fuzz::Bytes(data, size);
  const std::size_t split = input.find('\0');
  korba::fuzz::WriteFile("project.kb7d", input.substr(0, split));
  korba::fuzz::WriteFile("project.cpt", split == std::string_view::npos ? " 1 0\r\n" : input.substr(split + 1));
  const int status = RunInFolder();
  const long plot = FileSize("project.kb7p");
  if (status == 0 && plot <= 0) std::abort();  // a run that went through left no results
  if (status != 0 && plot > 0) std::abort();   // a refused run left results to be read
  if (status != 0) {
    const std::string last = LastLine("project.kb7o");
    if (last.find("A COMPUTED VALUE IS") != std::string::npos || last.find("INTERNAL ERROR") != std::string::npos) {
      std::fprintf(stderr, "%s\n", last.c_str());
      std::abort();
    }
  }
  return 0;
}
