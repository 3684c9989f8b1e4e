// Helpers of the project-model tests: fixture files, the shared temporary
// folders and file reads, and a run of the real engine library on a project
// the model wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "test_files.h"

namespace korba::apptest {

// A file of tests/app/fixtures.
std::filesystem::path Fixture(const std::string& name);

using korba::test::CurrentFolder;
using korba::test::read_text;
using korba::test::TempFolder;
using korba::test::write_text;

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
