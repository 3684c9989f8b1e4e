#include "app_test_support.h"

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

namespace korba::apptest {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) { return fs::path(KORBA_SOURCE_DIR) / "tests/app/fixtures" / name; }

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "korba-app-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  Path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(Path_, ec);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : Previous_(fs::current_path()) { fs::current_path(folder); }

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  fs::current_path(Previous_, ec);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEngineRun RunEngine(const std::string& projectFile) {
  const fs::path project(projectFile);
  const auto sibling = [&](const char* extension) { return fs::path(project).replace_extension(extension).string(); };
  const std::string eol = "\r\n";
  WriteBytes(project.parent_path() / "names.dat", "2015.7.3" + eol + project.string() + eol + sibling(".kb7o") +
                                                      eol + sibling(".kb7p") + eol + sibling(".cpt") + eol);
  TEngineRun run;
  {
    CurrentFolder here(project.parent_path());
    void* library = dlopen(KORBA_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("cannot load the engine library: ") + dlerror());
    using Entry = std::int32_t (*)(std::int32_t);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "_IKORBA"));
    if (!entry) {
      dlclose(library);
      throw std::runtime_error("the engine library has no _IKORBA");
    }
    run.Status = entry(3);
    dlclose(library);
  }
  std::error_code ec;
  if (fs::exists(sibling(".kb7o"), ec)) run.Report = ReadBytes(sibling(".kb7o"));
  if (fs::exists(sibling(".kb7p"), ec)) run.Plot = ReadBytes(sibling(".kb7p"));
  return run;
}

}  // namespace korba::apptest
