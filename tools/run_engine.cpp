// korba_run: runs one project through the engine library without the
// desktop program. Writes "names.dat" into a private temporary folder (the
// engine reads it from the current folder), loads KORBA2015_DLL.so from the
// folder of this program, calls its entry once and reports where the report
// and the plot-data file went: beside the project file, with the extensions
// ".kb7o" and ".kb7p". The CPT table is the project's ".cpt" sibling unless
// a second argument names another file.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path with_extension(fs::path p, const char* extension) { return p.replace_extension(extension); }

int fail(const std::string& message) {
  std::fprintf(stderr, "korba_run: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: korba_run PROJECT.kb7d [CPT-FILE]\n");
    return 2;
  }
  std::error_code ec;
  const fs::path project = fs::absolute(argv[1], ec);
  if (ec || !fs::is_regular_file(project)) return fail(std::string("no project file ") + argv[1]);
  const fs::path cpt = argc == 3 ? fs::absolute(argv[2], ec) : with_extension(project, ".cpt");
  const fs::path report = with_extension(project, ".kb7o");
  const fs::path plot = with_extension(project, ".kb7p");
  const fs::path library = fs::canonical("/proc/self/exe", ec).parent_path() / "KORBA2015_DLL.so";

  std::string folder_pattern = (fs::temp_directory_path() / "korba-run-XXXXXX").string();
  if (!mkdtemp(folder_pattern.data())) return fail("cannot create a temporary folder");
  const fs::path folder = folder_pattern;
  {
    std::ofstream names(folder / "names.dat", std::ios::binary);
    names << "2015.7.3\r\n"
          << project.string() << "\r\n"
          << report.string() << "\r\n"
          << plot.string() << "\r\n"
          << cpt.string() << "\r\n";
    if (!names) return fail("cannot write names.dat");
  }

  void* engine = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!engine) {
    fs::remove_all(folder, ec);
    return fail(std::string("cannot load the engine library: ") + dlerror());
  }
  using Entry = std::int32_t (*)(std::int32_t);
  auto entry = reinterpret_cast<Entry>(dlsym(engine, "_IKORBA"));
  int status = -1;
  if (entry) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    status = entry(3);
    fs::current_path(previous);
  }
  dlclose(engine);
  fs::remove_all(folder, ec);
  if (!entry) return fail("the engine library has no entry _IKORBA");

  std::printf("Engine status: %d (%s)\n", status, status == 0 ? "the analysis ran" : "the input was refused");
  std::printf("Report:         %s\n", report.c_str());
  std::printf("Plot-data file: %s\n", plot.c_str());
  return status == 0 ? 0 : 1;
}
