// Helpers of the project-model tests: fixture files, a temporary folder,
// whole-file reads and writes, and a run of the real engine library on a
// project the model wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace korba::apptest {

// A file of tests/app/fixtures.
std::filesystem::path Fixture(const std::string& name);

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return Path_; }
  std::string File(const std::string& name) const { return (Path_ / name).string(); }

 private:
  std::filesystem::path Path_;
};

// Makes a folder current for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path Previous_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The message of the exception the action raises; "<no error>" when none.
std::string ErrorOf(const std::function<void()>& action);

struct TEngineRun {
  int Status = -1;
  std::string Report;
  std::string Plot;
};

// Runs the engine library on a saved project the way the program does:
// "names.dat" (version line, project, report, plot-data and CPT paths) in
// the project's folder made current, the library loaded, IKORBA(3) called,
// the library freed, the report and plot-data file read.
TEngineRun RunEngine(const std::string& projectFile);

}  // namespace korba::apptest
