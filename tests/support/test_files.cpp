/*
 * Gives tests scratch folders, a scoped current folder, binary file access and a one-shot engine
 * call. The two folder classes undo their work in destructors, so a CurrentFolder declared after
 * its TempFolder leaves the folder before it is removed.
 */
#include "test_files.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifndef KORBA_ENGINE_LIBRARY
#error "KORBA_ENGINE_LIBRARY must name the engine library file"
#endif

namespace korba::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : TempFolder(fs::temp_directory_path()) {}

TempFolder::TempFolder(const fs::path& parent) {
  std::string pattern = (parent / "korba-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (std::getenv("KORBA_KEEP_TEST_FILES")) return;
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which in a destructor would
  // end the program.
  fs::remove_all(path_, ec);
}

void TempFolder::write(const std::string& name, const std::string& text) const { write_text(file(name), text); }

// The old folder is read in the initializer, before the body changes it.
CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The engine library the calls load: this build's, or another build named by
// KORBA_ENGINE_LIBRARY in the environment (the unit-change check compares
// builds with it).
static const char* engine_library() {
  const char* other = std::getenv("KORBA_ENGINE_LIBRARY");
  // A variable that is set but empty counts as unset.
  return other && *other ? other : KORBA_ENGINE_LIBRARY;
}

int call_engine(int option) {
  void* library = dlopen(engine_library(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(std::string("cannot load the engine library: ") + dlerror());
  using Entry = std::int32_t (*)(std::int32_t);
  auto entry = reinterpret_cast<Entry>(dlsym(library, "_IKORBA"));
  if (!entry) {
    dlclose(library);
    throw std::runtime_error("the engine library has no _IKORBA");
  }
  // The entry's address is valid only while the library is loaded, so the status is taken before
  // dlclose.
  const int status = entry(option);
  dlclose(library);
  return status;
}

}  // namespace korba::test
