#include "engine_run.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "app_test_support.h"
#include "columns.h"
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

  // A project saved under the report's extension would be overwritten.
  Project->FileName = Folder.file("pile.kb7o").string();
  run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::NamesFailed);

  Project->FileName = "/" + std::string(260, 'p') + ".kb7d";
  run = RunEngine(*Project, KORBA_ENGINE_LIBRARY);
  EXPECT_EQ(run.Outcome, TEngineRun::TOutcome::NamesFailed);
  EXPECT_NE(run.Reason.find("255"), std::string::npos);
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
