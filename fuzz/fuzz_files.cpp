/*
 * Turns input bytes into files on disk: WriteFile puts each one in the single folder that Folder
 * makes on first call.
 */
#include "fuzz_files.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korba::fuzz {

namespace fs = std::filesystem;

const std::string& Folder() {
  // Never freed: the exit handler that removes the folder needs its name.
  static const std::string* const folder = [] {
    std::string pattern = (fs::temp_directory_path() / "korba-fuzz-XXXXXX").string();
    // Fills in the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) {
      std::perror("korba fuzz: cannot create a temporary folder");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Folder(), ec);
    });
    return new std::string(pattern);
  }();
  return *folder;
}

std::string WriteFile(const std::string& name, std::string_view bytes) {
  const std::string path = (fs::path(Folder()) / name).string();
  // Truncates, so a shorter input keeps no tail of the previous one.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // fclose is checked too, since buffered bytes may fail only when flushed.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror("korba fuzz: cannot write an input file");
    std::abort();
  }
  return path;
}

}  // namespace korba::fuzz
