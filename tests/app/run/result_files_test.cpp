#include "result_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app_test_support.h"
#include "plot_file_reader.h"

namespace korba {
namespace {

namespace fs = std::filesystem;

using apptest::read_text;
using apptest::TempFolder;

// A project "p" with its CPT table and the results of a run of it, as the
// run left them: the plot-data file written after the input.
class ResultFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.write("p.kb7d", "input\r\n");
    Folder.write("p.cpt", " 1 0");
    Folder.write("p.kb7p", "results");
    fs::last_write_time(Folder.file("p.kb7p"), fs::last_write_time(Folder.file("p.kb7d")) + std::chrono::seconds(1));
    const std::optional<TResultSource> read = ReadResultSource(Project("p"));
    ASSERT_TRUE(read.has_value());
    Source = *read;
  }

  std::string Project(const std::string& name) const { return Folder.file(name + ".kb7d").string(); }
  // Whether the results lie beside the project as its own, by the rule a
  // project is opened with.
  bool ResultsBeside(const std::string& name) const {
    return PlotFileIsCurrent(Folder.file(name + ".kb7p").string(), Project(name)) &&
           read_text(Folder.file(name + ".kb7p")) == "results";
  }

  TempFolder Folder;
  TResultSource Source;
};

TEST_F(ResultFiles, TheSourceIsTheInputAndTheResultsAsTheyLie) {
  EXPECT_EQ(Source.Input.Project, "input\r\n");
  EXPECT_EQ(Source.Input.CptWords, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(Source.PlotData, "results");

  fs::remove(Folder.file("p.cpt"));
  ASSERT_TRUE(ReadRunInput(Project("p")).has_value());
  EXPECT_EQ(ReadRunInput(Project("p"))->CptWords, std::nullopt);
  EXPECT_EQ(ReadRunInput(Project("none")), std::nullopt);
  fs::remove(Folder.file("p.kb7p"));
  EXPECT_EQ(ReadResultSource(Project("p")), std::nullopt);
}

// The CPT table is compared as the engine reads it: digits beyond its
// double precision (left by a switch of units there and back), the way the
// words are parted and the engine's other spellings of a number make no
// other input; another number or word does.
TEST_F(ResultFiles, TheCptTableIsTheNumbersTheEngineReads) {
  const auto input = [&](const std::string& cpt) {
    Folder.write("c.kb7d", "input\r\n");
    Folder.write("c.cpt", cpt);
    return ReadRunInput(Project("c"));
  };
  const std::string written = " 1 2\r\n  14.5  24\r\n  15.5  140\r\n";
  const struct {
    const char* What;
    std::string Cpt;
    bool Same;
  } cases[] = {
      {"digits beyond double precision", " 1 2\r\n  14.499999999999999999  24.00000000000000005\r\n  15.5  140\r\n",
       true},
      {"words parted otherwise", "1\t2\n14.5,24\n  15.5 140", true},
      {"a plus sign and a D exponent", " +1 2\r\n  1.45D1  24\r\n  15.5  1.4e+02\r\n", true},
      {"another depth", " 1 2\r\n  14.6  24\r\n  15.5  140\r\n", false},
      {"a digit within double precision", " 1 2\r\n  14.50000000001  24\r\n  15.5  140\r\n", false},
      {"a point less", " 1 1\r\n  14.5  24\r\n", false},
      {"a word for a number", " 1 2\r\n  14.5  24\r\n  15.5  l40\r\n", false},
  };
  const std::optional<TRunInput> saved = input(written);
  ASSERT_TRUE(saved.has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(input(c.Cpt) == saved, c.Same);
  }
}

// Saved again as the input of the run, under its own name or another: the
// results go with it, written where they are missing or other, and dated
// no earlier than the project file.
TEST_F(ResultFiles, TheInputOfTheRunKeepsItsResultsUnderAnyName) {
  const struct {
    const char* What;
    const char* Name;
    const char* Beside;  // the plot-data file there before; null: none
  } cases[] = {{"the same name, a second later", "p", "results"},
               {"a new name", "q", nullptr},
               {"another project's name", "r", "other results"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Beside) Folder.write(std::string(c.Name) + ".kb7p", c.Beside);
    Folder.write(std::string(c.Name) + ".kb7d", "input\r\n");
    Folder.write(std::string(c.Name) + ".cpt", " 1 0");
    fs::last_write_time(Folder.file(std::string(c.Name) + ".kb7d"),
                        fs::last_write_time(Folder.file(std::string(c.Name) + ".kb7d")) + std::chrono::seconds(5));
    EXPECT_TRUE(KeepResultsBeside(Project(c.Name), &Source));
    EXPECT_TRUE(ResultsBeside(c.Name));
  }
}

// Saved as other input, or with no results held: no plot-data file is left
// beside the project to pass for its results.
TEST_F(ResultFiles, OtherInputLeavesNoResultsBeside) {
  const struct {
    const char* What;
    const char* Project;
    const char* Cpt;  // null: none
    bool Held;
  } cases[] = {{"another project text", "changed\r\n", " 1 0", true},
               {"another CPT table", "input\r\n", " 1 1\r\n  1.00E+00  2.00E+01", true},
               {"no CPT table", "input\r\n", nullptr, true},
               {"no results held", "input\r\n", " 1 0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Folder.write("s.kb7p", "results");
    Folder.write("s.kb7d", c.Project);
    fs::remove(Folder.file("s.cpt"));
    if (c.Cpt) Folder.write("s.cpt", c.Cpt);
    EXPECT_FALSE(KeepResultsBeside(Project("s"), c.Held ? &Source : nullptr));
    EXPECT_FALSE(fs::exists(Folder.file("s.kb7p")));
    EXPECT_EQ(read_text(Folder.file("s.kb7d")), c.Project);
  }
}

// A project saved under the plot-data file's own name, or with the
// plot-data name linked to its input, is never written over or removed.
TEST_F(ResultFiles, TheProjectItselfIsNeverTakenForItsPlotDataFile) {
  Folder.write("t.kb7p", "input\r\n");
  EXPECT_FALSE(KeepResultsBeside(Folder.file("t.kb7p").string(), &Source));
  EXPECT_FALSE(KeepResultsBeside(Folder.file("t.kb7p").string(), nullptr));
  EXPECT_EQ(read_text(Folder.file("t.kb7p")), "input\r\n");

  // The input of the run, whose results would be written through the link.
  Folder.write("u.kb7d", "input\r\n");
  Folder.write("u.cpt", " 1 0");
  fs::create_symlink(Folder.file("u.kb7d"), Folder.file("u.kb7p"));
  EXPECT_FALSE(KeepResultsBeside(Project("u"), &Source));
  EXPECT_EQ(read_text(Folder.file("u.kb7d")), "input\r\n");
}

}  // namespace
}  // namespace korba
