/*
 * Locates fixtures, turns a thrown exception into its text, and drives the engine through a names
 * file written beside the project.
 */
#include "app_test_support.h"

#include <stdexcept>
#include <system_error>

namespace korba::apptest {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) { return fs::path(KORBA_SOURCE_DIR) / "tests/app/fixtures" / name; }

std::string ErrorOf(const std::function<void()>& action) {
  try {
    // An exception not derived from std::exception passes through to the caller.
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEngineRun RunEngine(const std::string& projectFile) {
  const fs::path project(projectFile);
  // replace_extension changes the path it is called on, hence the copy: "a/p.kb7d" with ".cpt"
  // gives "a/p.cpt".
  const auto sibling = [&](const char* extension) { return fs::path(project).replace_extension(extension).string(); };
  const std::string eol = "\r\n";
  write_text(project.parent_path() / "names.dat", "2015.7.3" + eol + project.string() + eol + sibling(".kb7o") +
                                                      eol + sibling(".kb7p") + eol + sibling(".cpt") + eol);
  TEngineRun run;
  {
    // The block ends this object's life right after the engine call.
    CurrentFolder here(project.parent_path());
    run.Status = korba::test::call_engine(3);
  }
  std::error_code ec;
  // A missing output leaves its string empty, whatever the status; with ec, exists reports failure
  // without throwing.
  if (fs::exists(sibling(".kb7o"), ec)) run.Report = read_text(sibling(".kb7o"));
  if (fs::exists(sibling(".kb7p"), ec)) run.Plot = read_text(sibling(".kb7p"));
  return run;
}

}  // namespace korba::apptest
