#include "engine_run.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "app_test_support.h"
#include "child_process.h"
#include "columns.h"
#include "input_checks.h"
#include "plot_file_reader.h"
#include "project_file.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::read_text;
using apptest::TempFolder;

class EngineRun : public ::testing::Test {
 protected:
  EngineRun() : Tables(CreateMainTables()) {
    const fs::path examples = fs::path(KORBA_SOURCE_DIR) / "examples";
    Folder.write("pile.kb7d", read_text(examples / "pipe_pile_layered.kb7d"));
    Folder.write("pile.cpt", read_text(examples / "pipe_pile_layered.cpt"));
    Project = TProgramData::CreateFromFile(*Tables, Folder.file("pile.kb7d").string(), 1);
  }

  TempFolder Folder;
  std::unique_ptr<TMainTables> Tables;
  std::unique_ptr<TProgramData> Project;
};

TEST_F(EngineRun, NamesDatHoldsTheVersionAndTheAbsolutePathsOfTheFourFiles) {
  const std::string base = Folder.file("pile").string();
  EXPECT_EQ(NamesDatText(*Project), "2015.7.3\r\n" + base + ".kb7d\r\n" + base + ".kb7o\r\n" + base + ".kb7p\r\n" +
                                        base + ".cpt\r\n");
}

TEST_F(EngineRun, RunsInAPrivateFolderAndLeavesTheFolderAndLocaleAsTheyWere) {
  const fs::path before = fs::current_path();
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  ASSERT_EQ(run.Outcome, TEngineRun::TOutcome::Ran) << run.Reason;
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), locale);
  EXPECT_FALSE(run.RunFolder.empty());
  EXPECT_FALSE(fs::exists(run.RunFolder));
  EXPECT_FALSE(fs::exists(Folder.file("names.dat")));
  EXPECT_EQ(run.PlotFile, Folder.file("pile.kb7p").string());
  EXPECT_EQ(read_text(run.PlotFile).substr(0, 7), "6 13 1 ");
}

TEST_F(EngineRun, EachRunStartsTheEngineAfresh) {
  const TEngineRun first = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  const std::string plot = read_text(first.PlotFile);
  const TEngineRun second = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(second.Status, 0);
  EXPECT_EQ(read_text(second.PlotFile), plot);
}

TEST_F(EngineRun, RefusesWithoutACallWhenTheLibraryOrAPathCannotServe) {
  TEngineRun run = RunEngine(*Project, Folder.file("KORBA2015_DLL.so").string());
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::LibraryFailed);
  EXPECT_EQ(run.Status, -1);
  EXPECT_FALSE(fs::exists(Folder.file("pile.kb7o")));
  EXPECT_FALSE(fs::exists(run.RunFolder));

  // A library without the entry.
  Folder.write("empty.so", "not a library");
  run = RunEngine(*Project, Folder.file("empty.so").string());
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::LibraryFailed);

  // A project saved under the extension of the report or of the plot data
  // would be overwritten by the run.
  for (const char* name : {"pile.kb7o", "pile.kb7p"}) {
    Folder.write(name, read_text(Folder.file("pile.kb7d")));
    Project->FileName = Folder.file(name).string();
    run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
    EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::NamesFailed) << name;
    EXPECT_EQ(read_text(Folder.file(name)), read_text(Folder.file("pile.kb7d"))) << name;
  }

  Project->FileName = "/" + std::string(260, 'p') + ".kb7d";
  run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::NamesFailed);
  EXPECT_NE(run.Reason.find("255"), std::string::npos);
}

// The analysis reads paths of up to 255 characters: a project at exactly
// that length runs, one character more is refused before the call.
TEST_F(EngineRun, APathOf255CharactersRunsAndOf256IsRefused) {
  const std::string base = (Folder.path() / "").string();
  for (std::size_t length : {std::size_t{255}, std::size_t{256}}) {
    const std::string stem = std::string(length - base.size() - 5, 'p');
    Folder.write(stem + ".kb7d", read_text(Folder.file("pile.kb7d")));
    Folder.write(stem + ".cpt", read_text(Folder.file("pile.cpt")));
    Project->FileName = Folder.file(stem + ".kb7d").string();
    ASSERT_EQ(Project->FileName.size(), length);
    const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
    if (length == 255) {
      EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::Ran) << run.Reason;
      EXPECT_EQ(run.Status, 0);
      EXPECT_EQ(read_text(Folder.file(stem + ".kb7p")).substr(0, 7), "6 13 1 ");
    } else {
      EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::NamesFailed);
      EXPECT_NE(run.Reason.find("255"), std::string::npos) << run.Reason;
    }
  }
}

// The program's checks and the engine agree on a verification depth above
// the ground surface: it passes both, the run lists it without a curve, and
// the plots hold the curves of the other depths.
TEST_F(EngineRun, AVerificationDepthAboveTheGroundPassesTheChecksAndRuns) {
  Project->PrintTZCurves = 1;
  TGridTable& depths = *Tables->TblTZDepth;
  depths.SetRowCount(2);
  depths.GetColumn(kTZDepthColumn).SetFloat(0, -2.5L);
  depths.GetColumn(kTZDepthColumn).SetFloat(1, 10);
  EXPECT_TRUE(CheckInputData(*Project).empty());
  Project->SaveToFile();
  const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  ASSERT_EQ(run.Outcome, TEngineRun::TOutcome::Ran) << run.Reason;
  ASSERT_EQ(run.Status, 0) << read_text(run.ReportFile);
  EXPECT_NE(read_text(run.ReportFile).find("CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE"), std::string::npos);
  TResultPlots plots;
  std::string reason;
  ASSERT_TRUE(ReadPlotFile(run.PlotFile, *Project, plots, &reason)) << reason;
  ASSERT_EQ(plots.PltExtraTZ->LineCount(), 1);
  EXPECT_EQ(plots.PltExtraTZ->GetLine(0).GetLegendText(), "10 ft");
}

// The engine tells why it refused a run at the end of its report. A report
// it cannot write would leave the reason nowhere the user looks, so the run
// stops before the call, naming the report and the reason, and changes no
// file.
TEST_F(EngineRun, AReportThatCannotBeWrittenStopsTheRunBeforeTheCall) {
  const fs::path report = Folder.file("pile.kb7o");
  const std::string project = read_text(Folder.file("pile.kb7d"));
  const auto expectStopped = [&](const TEngineRun& run, const std::string& reason) {
    EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::ReportFailed);
    EXPECT_EQ(run.Reason, "Cannot write the file " + report.string() + "\r" + reason);
    EXPECT_FALSE(fs::exists(Folder.file("pile.kb7p"))) << "the engine was called";
    EXPECT_EQ(read_text(Folder.file("pile.kb7d")), project);
  };

  fs::create_directory(report);
  expectStopped(RunEngine(*Project, KORBA_ENGINE_LIBRARY), "It is not a regular file.");
  fs::remove(report);

  fs::create_symlink(Folder.file("pile.kb7d"), report);
  expectStopped(RunEngine(*Project, KORBA_ENGINE_LIBRARY),
                "It is the same file as " + Folder.file("pile.kb7d").string() + ".");
  fs::remove(report);

  // A folder the user may not write in.
  test::give_to_ordinary_user(Folder.path());
  fs::permissions(Folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const test::ChildOutcome outcome = test::run_in_child(
      [&] {
        const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
        return std::to_string(static_cast<int>(run.Outcome)) + "|" + run.Reason;
      },
      {.file_size = {}, .ordinary_user = true});
  fs::permissions(Folder.path(), fs::perms::owner_all);
  if (outcome.skipped) GTEST_SKIP() << "an ordinary user's rights cannot be taken on here";
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, std::to_string(static_cast<int>(TEngineRun::TOutcome::ReportFailed)) +
                              "|Cannot write the file " + report.string() + "\rPermission denied");
  EXPECT_FALSE(fs::exists(report));

  // Once the report can be written the run goes through.
  const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::Ran) << run.Reason;
  EXPECT_EQ(run.Status, 0);
}

// A plot-data file the engine could not write (a folder in its place, a
// read-only file) would make the engine refuse the run for a reason that is
// not the input's: the run stops before the call, naming the file and the
// reason, and leaves the report and the plot-data file as they were.
TEST_F(EngineRun, APlotDataFileThatCannotBeWrittenStopsTheRunBeforeTheCall) {
  const fs::path plot = Folder.file("pile.kb7p");
  const std::string expectedOutcome = std::to_string(static_cast<int>(TEngineRun::TOutcome::PlotFileFailed));
  const auto runText = [&] {
    const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
    return std::to_string(static_cast<int>(run.Outcome)) + "|" + run.Reason;
  };

  fs::create_directory(plot);
  EXPECT_EQ(runText(), expectedOutcome + "|Cannot write the file " + plot.string() + "\rIt is not a regular file.");
  EXPECT_FALSE(fs::exists(Folder.file("pile.kb7o"))) << "the engine was called";
  EXPECT_TRUE(fs::is_directory(plot));
  fs::remove(plot);

  // A read-only plot-data file of an earlier run, for a user who may not
  // write it.
  Folder.write("pile.kb7p", "earlier results");
  test::give_to_ordinary_user(Folder.path());
  test::give_to_ordinary_user(plot);
  fs::permissions(plot, fs::perms::owner_read);
  const test::ChildOutcome outcome = test::run_in_child(runText, {.file_size = {}, .ordinary_user = true});
  fs::permissions(plot, fs::perms::owner_read | fs::perms::owner_write);
  if (outcome.skipped) GTEST_SKIP() << "an ordinary user's rights cannot be taken on here";
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, expectedOutcome + "|Cannot write the file " + plot.string() + "\rPermission denied");
  EXPECT_EQ(read_text(plot), "earlier results");
  EXPECT_FALSE(fs::exists(Folder.file("pile.kb7o")));
}

// A report name may be a link to a file not written yet; the engine writes
// through it. The check before the run keeps the link and leaves no file of
// its own behind, also when the run stops after the check.
TEST_F(EngineRun, AReportLinkedToAFileNotYetWrittenStaysALink) {
  const fs::path report = Folder.file("pile.kb7o");
  const fs::path linked = Folder.file("reports") / "pile report.kb7o";
  fs::create_directory(Folder.file("reports"));
  fs::create_symlink(fs::path("reports") / "pile report.kb7o", report);

  TEngineRun run = RunEngine(*Project, Folder.file("missing.so").string());
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::LibraryFailed) << run.Reason;
  EXPECT_TRUE(fs::is_symlink(report));
  EXPECT_FALSE(fs::exists(linked)) << "the check left the file it made";

  run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  ASSERT_EQ(run.Outcome, TEngineRun::TOutcome::Ran) << run.Reason;
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(fs::is_symlink(report));
  EXPECT_NE(read_text(linked).find("KORBA for Windows"), std::string::npos);
}

TEST_F(EngineRun, ARefusedInputGivesStatusOne) {
  // A soil profile that ends above the pile tip.
  TGridTable& layers = *Tables->D;
  for (int i = 0; i < layers.RowCount(); ++i)
    layers.GetColumn(layer_column::kBottomDepth).SetFloat(i, 4.0L * (i + 1));
  Project->SaveToFile();
  const TEngineRun run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::Ran);
  EXPECT_EQ(run.Status, 1);
}

}  // namespace
}  // namespace korba
