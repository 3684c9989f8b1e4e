#include "project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "app_test_support.h"
#include "child_process.h"
#include "columns.h"
#include "file_call_faults.h"
#include "cpt_profile.h"
#include "cpt_table_file.h"
#include "main_tables.h"
#include "program_data.h"
#include "safe_file_writer.h"
#include "word_reader.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::ErrorOf;
using apptest::Fixture;
using apptest::read_text;
using apptest::TempFolder;
using apptest::write_text;

constexpr const char* kIncomplete = "This file either invalid or incomplete.";

long double Float(const TGridTable& table, int column, int row) { return table.GetColumn(column).GetFloat(row); }
TGridTable& LayerData(const TMainTables& t, int layer) {
  return *t.D->GetColumn(layer_column::kLayerData).GetTable(layer);
}

// The main window's side of a project: its tables and the project itself.
struct Session {
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);

  void Open(const fs::path& file, int filterIndex = kFilterKb7d) {
    Project = TProgramData::CreateFromFile(*Tables, file.string(), filterIndex);
  }
};

// The names of the files in a folder.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A fixture copied into a temporary folder, so the reader finds no stray
// ".cpt" beside it and the writer can write there.
fs::path CopyFixture(const TempFolder& folder, const std::string& name) {
  const fs::path target = folder.path() / name;
  fs::copy_file(Fixture(name), target);
  return target;
}

TEST(ProjectFileWriter, NewProjectWritesTheDocumentedDefaults) {
  TempFolder folder;
  Session s;
  s.Project->FileName = folder.file("new.kb7d");
  s.Tables->SetModified(true);
  s.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("new.kb7d")), read_text(Fixture("new_project.kb7d")));
  EXPECT_EQ(read_text(folder.file("new.cpt")), " 1 0\r\n");
  EXPECT_EQ(s.Project->CptFileName, folder.file("new.cpt"));
  EXPECT_FALSE(s.Tables->IsModified());
}

TEST(ProjectFileReader, LayeredProjectReadsIntoFieldsAndTables) {
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  const TProgramData& p = *s.Project;
  EXPECT_EQ(p.Title, "Layered pipe pile, round trip");
  EXPECT_EQ(p.DesignerName, "A. Engineer  ");
  EXPECT_EQ(p.JobNumber, "JOB-77");
  EXPECT_EQ(p.PrintEvery, 2);
  EXPECT_TRUE(p.ClosedEnd);
  EXPECT_TRUE(p.Circular);
  EXPECT_EQ(p.OuterDiameter, 24);
  EXPECT_EQ(p.InnerDiameter, 22.5L);
  EXPECT_EQ(p.StickupLength, 1.5L);
  EXPECT_EQ(p.LowerSectionLength, 10);
  EXPECT_EQ(p.LowerSectionInnerDiameter, 21);
  EXPECT_EQ(p.IncrementLength, 0.5L);
  EXPECT_EQ(p.TZFactorMode, 1);
  EXPECT_EQ(p.SoilBottomDepth, 45);
  EXPECT_EQ(p.PrintTZCurves, 1);
  EXPECT_EQ(p.ClayDrained, 1);
  EXPECT_EQ(p.PlugCondition, 2);
  EXPECT_EQ(p.AreaMode, 2);
  EXPECT_EQ(p.CriticalDepthMode, 2);
  EXPECT_EQ(p.UserCriticalDepth, 12.5L);
  EXPECT_EQ(p.FileName, folder.file("layered.kb7d"));

  const TGridTable& d = *s.Tables->D;
  ASSERT_EQ(d.RowCount(), 3);
  EXPECT_EQ(d.GetInteger(layer_column::kSoilType, 1), kSoilClay);
  EXPECT_EQ(Float(d, layer_column::kBottomDepth, 2), 45);
  EXPECT_EQ(Float(d, layer_column::kEndFactor, 0), 0.9L);
  EXPECT_EQ(Float(d, layer_column::kSideFactor, 1), 0.85L);
  EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kQc, 1), 180000);
  EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kUserBearing, 0), 40000);
  EXPECT_EQ(Float(LayerData(*s.Tables, 1), clay_column::kYieldStressRatio, 0), 2.5L);
  EXPECT_EQ(Float(LayerData(*s.Tables, 1), clay_column::kPlasticIndex, 1), 28);
  EXPECT_EQ(LayerData(*s.Tables, 1).GetInteger(clay_column::kAdhesionMethod, 1), 2);
  EXPECT_EQ(LayerData(*s.Tables, 2).GetInteger(silt_column::kBlowCount, 1), 18);
  EXPECT_EQ(Float(LayerData(*s.Tables, 2), silt_column::kUndrainedStrength, 0), 600);
  EXPECT_EQ(LayerData(*s.Tables, 2).ParentRow(), 3);
  EXPECT_EQ(s.Tables->TblTZDepth->RowCount(), 3);
  EXPECT_EQ(Float(*s.Tables->TblTZDepth, 0, 1), 25.5L);
  EXPECT_EQ(s.Tables->Sectionaldata->RowCount(), 3);
  EXPECT_EQ(Float(*s.Tables->Sectionaldata, kSectionAreaColumn, 2), 70.25L);
  EXPECT_FALSE(s.Tables->IsModified());
  EXPECT_EQ(s.Tables->D->Identifier(), kSoilPropertiesId);
}

TEST(ProjectFileReader, LayeredProjectWritesBackByteForByte) {
  TempFolder folder;
  const fs::path original = CopyFixture(folder, "layered.kb7d");
  Session s;
  s.Open(original);
  s.Project->FileName = folder.file("copy.kb7d");
  s.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("copy.kb7d")), read_text(original));
}

TEST(ProjectFileReader, OlderGenerationsGiveTheirFields) {
  TempFolder folder;
  {
    SCOPED_TRACE("2014 file");
    Session s;
    s.Open(CopyFixture(folder, "older_2014.kb6d"), kFilterKb6d);
    const TProgramData& p = *s.Project;
    EXPECT_EQ(p.Units, kUnitsSI);
    EXPECT_TRUE(p.ClosedEnd);
    EXPECT_EQ(p.StickupLength, 0.5L);
    EXPECT_EQ(p.MethodSelected[kMethodAPI], 1);
    EXPECT_EQ(p.MethodSelected[kMethodICP], 1);
    EXPECT_EQ(p.MethodSelected[kMethodFHWA], 0);
    EXPECT_EQ(p.ConstantArea, 0.02L);
    EXPECT_EQ(p.AreaMode, 1);  // no area mode in the file, a constant area given
    EXPECT_EQ(p.CriticalDepthMode, 1);
    const TGridTable& d = *s.Tables->D;
    ASSERT_EQ(d.RowCount(), 2);
    EXPECT_EQ(d.Units(), kUnitsSI);
    EXPECT_EQ(LayerData(*s.Tables, 0).GetInteger(sand_column::kBlowCount, 0), 15);
    EXPECT_EQ(LayerData(*s.Tables, 0).GetInteger(sand_column::kBlowCount, 1), 20);
    EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kQc, 1), 9000);
    EXPECT_EQ(Float(LayerData(*s.Tables, 1), clay_column::kRemoldedStrength, 1), 30);
    EXPECT_EQ(LayerData(*s.Tables, 1).GetInteger(clay_column::kAdhesionMethod, 0), 0);
    EXPECT_EQ(Float(d, layer_column::kSideFactor, 1), 0.9L);
    EXPECT_EQ(Float(d, layer_column::kEndFactor, 1), 0.8L);
    EXPECT_EQ(s.Tables->Sectionaldata->RowCount(), 2);  // filled up to its minimum
  }
  {
    SCOPED_TRACE("Plus 5 file");
    Session s;
    s.Open(CopyFixture(folder, "plus5.kbd"), kFilterKbd);
    const TProgramData& p = *s.Project;
    EXPECT_FALSE(p.ClosedEnd);  // three words on line 4
    EXPECT_EQ(p.TotalLength, 40);
    EXPECT_EQ(p.StickupLength, 0);
    EXPECT_EQ(p.SettlementMethod, 5);
    for (int m = 1; m <= 9; ++m) EXPECT_EQ(p.MethodSelected[static_cast<std::size_t>(m)], 1) << m;
    EXPECT_EQ(p.AreaMode, 2);  // only the count, and a table of two rows
    EXPECT_EQ(Float(*s.Tables->Sectionaldata, kSectionDistanceColumn, 1), 40);
    EXPECT_EQ(Float(*s.Tables->D, layer_column::kSideFactor, 0), 1.0L);
    EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kUserFriction, 1), 300);
    EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kUserBearing, 1), 5000);
  }
}

TEST(ProjectFileReader, AllFilesTakesTheGenerationFromTheExtension) {
  struct Case {
    const char* Name;
    int Filter;
    TProjectGeneration Expected;
  };
  for (const Case& c : {Case{"a.kb7d", kFilterAllFiles, TProjectGeneration::Kb7d},
                        Case{"A.KB7D", kFilterAllFiles, TProjectGeneration::Kb7d},
                        Case{"a.Kb6d", kFilterAllFiles, TProjectGeneration::Kb6d},
                        Case{"a.kbd", kFilterAllFiles, TProjectGeneration::Kbd},
                        Case{"a.txt", kFilterAllFiles, TProjectGeneration::Kbd},
                        Case{"a.kbd", kFilterKb7d, TProjectGeneration::Kb7d},
                        Case{"a.kb7d", kFilterKb6d, TProjectGeneration::Kb6d}}) {
    EXPECT_EQ(ProjectGeneration(c.Name, c.Filter), c.Expected) << c.Name << " " << c.Filter;
  }
  // A current file opened through "All Files" reads in full.
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"), kFilterAllFiles);
  EXPECT_EQ(s.Project->CriticalDepthMode, 2);
  EXPECT_EQ(LayerData(*s.Tables, 1).GetInteger(clay_column::kAdhesionMethod, 1), 2);
}

// The message of a project file that cannot be read: the file, then why.
std::string Unreadable(const fs::path& file, const std::string& reason) {
  return "Cannot read the file " + file.string() + "\r" + reason;
}

// A session holding the layered project, to be kept when another open fails.
void ExpectLayeredProjectKept(const Session& s) {
  EXPECT_EQ(s.Project->Title, "Layered pipe pile, round trip");
  ASSERT_EQ(s.Tables->D->RowCount(), 3);
  EXPECT_EQ(Float(*s.Tables->D, layer_column::kBottomDepth, 2), 45);
  EXPECT_EQ(&s.Project->Tables(), s.Tables.get());
  for (TGridTable* t : s.Tables->GridTables()) EXPECT_EQ(FindGridTable(t->Identifier()), GridTableIndex(t));
  EXPECT_EQ(s.Tables->D->Identifier(), kSoilPropertiesId);
  EXPECT_EQ(s.Tables->tblDataSand->Identifier(), kSandTemplateId);
}

TEST(ProjectFileReader, TruncatedFileIsRefusedAndNotAdopted) {
  TempFolder folder;
  const std::string whole = read_text(Fixture("layered.kb7d"));
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  // Cut at every line end: each shorter file is refused, the open project kept.
  for (std::size_t cut = whole.find('\n', 200); cut != std::string::npos && cut + 1 < whole.size();
       cut = whole.find('\n', cut + 1)) {
    SCOPED_TRACE(cut);
    write_text(folder.file("cut.kb7d"), whole.substr(0, cut + 1));
    EXPECT_EQ(ErrorOf([&] { s.Open(folder.file("cut.kb7d")); }), Unreadable(folder.file("cut.kb7d"), kIncomplete));
    ExpectLayeredProjectKept(s);
  }
  write_text(folder.file("cut.kb7d"), whole.substr(0, 150));
  EXPECT_EQ(ErrorOf([&] { s.Open(folder.file("cut.kb7d")); }), Unreadable(folder.file("cut.kb7d"), kIncomplete));
  ExpectLayeredProjectKept(s);
}

TEST(ProjectFileReader, DamagedFilesAreRefusedCleanly) {
  const std::string whole = read_text(Fixture("layered.kb7d"));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* What;
    std::string Text;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"huge soil row count", replaced("1 2 6 1 ", "1 2 2000000000 1 "), kIncomplete},
      {"negative soil row count", replaced("1 2 6 1 ", "1 2 -6 1 "), kIncomplete},
      {"soil type outside sand, clay and silt", replaced("15 2 0.0 50", "15 7 0.0 50"), kIncomplete},
      {"a layer of two soil types", replaced("30 2 0.0 55", "30 3 0.0 55"), kIncomplete},
      {"huge t-z depth count", replaced("1\r\n3\r\n10 ", "1\r\n300000\r\n10 "), kIncomplete},
      {"huge section count", replaced("3 2\r\n0 85.5", "2000000000 2\r\n0 85.5"), kIncomplete},
      {"text for a number", replaced("0 0 24 22.5", "0 0 abc 22.5"),
       "Error on Line 5 Item 3\rA floating point number was expected but not found."},
      {"a real for an integer", replaced("0 0.5 1 0 4", "0 0.5 1.5 0 4"),
       "Error on Line 7 Item 3\rAn integer was expected but not found."},
      // Numbers the analysis could not read: the file must not reopen
      // silently with them, to be shown and saved again.
      {"a diameter beyond double precision", replaced("0 0 24 22.5", "0 0 2.54E309 22.5"),
       "Error on Line 5 Item 3\rThe number 2.54E309 is beyond the range of numbers the analysis reads."},
      {"a maximum side friction beyond it",
       replaced("2000 100000 0.0 0 0.0 0.0 180000", "2.09E309 100000 0.0 0 0.0 0.0 180000"),
       "Error on Line 13 Item 1\rThe number 2.09E309 is beyond the range of numbers the analysis reads."},
      {"a t-z depth too small for it", replaced("1\r\n3\r\n10 ", "1\r\n3\r\n1e-330 "),
       "Error on Line 24 Item 1\rThe number 1e-330 is beyond the range of numbers the analysis reads."},
      {"an empty file", "", kIncomplete},
      {"only the three text lines", "Title\r\nDesigner\r\nJob\r\n", kIncomplete},
  };
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    write_text(folder.file("bad.kb7d"), c.Text);
    EXPECT_EQ(ErrorOf([&] { s.Open(folder.file("bad.kb7d")); }), Unreadable(folder.file("bad.kb7d"), c.Message));
    ExpectLayeredProjectKept(s);
  }
  EXPECT_NE(ErrorOf([&] { s.Open(folder.file("missing.kb7d")); }), "<no error>");
  ExpectLayeredProjectKept(s);
}

TEST(ProjectFileWriter, WriterAdjustmentsAreMadeInTheProjectToo) {
  TempFolder folder;
  Session s;
  TProgramData& p = *s.Project;
  p.FileName = folder.file("adjust.kb7d");
  p.PrintEvery = 0;
  p.IncrementLength = 0;
  p.TipArea = 12;
  p.Perimeter = 5;  // a circular section writes no perimeter
  p.SaveToFile();
  EXPECT_EQ(p.PrintEvery, 1);
  EXPECT_EQ(p.IncrementLength, 1.0L);
  EXPECT_EQ(p.TipArea, 0);
  const std::string text = read_text(p.FileName);
  EXPECT_NE(text.find("\r\n1 1 2 0 \r\n0 0 0 0 0 0 0\r\n0 0\r\n0 1 1 0"), std::string::npos);

  // A non-circular section: perimeter and tip area as given; reading it
  // back makes the project non-circular.
  p.Circular = false;
  p.TipArea = 144;
  p.SaveToFile();
  Session back;
  back.Open(p.FileName);
  EXPECT_FALSE(back.Project->Circular);
  EXPECT_EQ(back.Project->Perimeter, 5);
  EXPECT_EQ(back.Project->TipArea, 144);
}

TEST(ProjectFileWriter, UserSpecifiedValuesKeptOnlyWhenAUserMethodIsChosen) {
  struct Case {
    int CapacityFlag, SettlementMethod;
    bool Kept;
  };
  for (const Case& c : {Case{0, 4, false}, Case{1, 4, true}, Case{0, 5, true}}) {
    SCOPED_TRACE(::testing::Message() << c.CapacityFlag << " " << c.SettlementMethod);
    TempFolder folder;
    Session s;
    s.Open(CopyFixture(folder, "layered.kb7d"));
    s.Project->MethodSelected[kMethodUserSpecified] = c.CapacityFlag;
    s.Project->SettlementMethod = c.SettlementMethod;
    s.Project->SaveToFile();
    const long double expected = c.Kept ? 1500 : 0;
    EXPECT_EQ(Float(LayerData(*s.Tables, 0), sand_column::kUserFriction, 1), expected);
    EXPECT_EQ(Float(LayerData(*s.Tables, 1), clay_column::kUserBearing, 0), c.Kept ? 20000 : 0);
    Session back;
    back.Open(s.Project->FileName);
    EXPECT_EQ(Float(LayerData(*back.Tables, 0), sand_column::kUserFriction, 1), expected);
  }
}

TEST(ProjectFileWriter, ProjectWithoutLayersStillSaves) {
  TempFolder folder;
  Session s;
  s.Project->FileName = folder.file("empty.kb7d");
  s.Tables->D->SetRowCount(0);
  ASSERT_FALSE(s.Project->EngineInputProblems().empty());
  s.Project->SaveToFile();
  const std::string text = read_text(s.Project->FileName);
  EXPECT_NE(text.find("\r\n1 1 0 0 \r\n"), std::string::npos);
  EXPECT_NE(text.find(" \r\n0 0\r\n0\r\n0 1\r\n"), std::string::npos);  // line 9, then the options
  // It opens again, with the one fresh layer a table cannot go without.
  Session back;
  back.Open(s.Project->FileName);
  EXPECT_EQ(back.Tables->D->RowCount(), 1);
}

TEST(ProjectFileWriter, TextLinesStayOneLineEach) {
  TempFolder folder;
  Session s;
  s.Project->FileName = folder.file("title.kb7d");
  s.Project->Title = "Pier 4\r\nnorth";
  s.Project->SaveToFile();
  Session back;
  back.Open(s.Project->FileName);
  EXPECT_EQ(back.Project->Title, "Pier 4  north");
  EXPECT_EQ(back.Project->PrintEvery, 1);
}

TEST(ProjectFileWriter, FailedSaveKeepsTheOldFilesAndReportsTheError) {
  TempFolder folder;
  const fs::path project = CopyFixture(folder, "layered.kb7d");
  const std::string old = read_text(project);
  Session s;
  s.Open(project);
  s.Project->Title = "Changed";
  s.Tables->SetModified(true);

  // The CPT table file cannot be written (a folder stands in its place):
  // neither file is replaced.
  fs::create_directory(folder.path() / "layered.cpt");
  const std::string error = ErrorOf([&] { s.Project->SaveToFile(); });
  EXPECT_NE(error.find("Cannot write the file " + folder.file("layered.cpt").string()), std::string::npos) << error;
  EXPECT_EQ(read_text(project), old);
  EXPECT_TRUE(s.Tables->IsModified());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 2u) << "no temporary file is left behind";

  // The project's folder is a file.
  s.Project->FileName = (project / "inside.kb7d").string();
  EXPECT_NE(ErrorOf([&] { s.Project->SaveToFile(); }).find("Cannot write the file " + s.Project->FileName),
            std::string::npos);
  EXPECT_EQ(read_text(project), old);
  EXPECT_TRUE(s.Tables->IsModified());

  // Once the obstacle is gone the save goes through.
  fs::remove(folder.path() / "layered.cpt");
  s.Project->FileName = project.string();
  s.Project->SaveToFile();
  EXPECT_EQ(read_text(project).rfind("Changed\r\n", 0), 0u);
  EXPECT_FALSE(s.Tables->IsModified());
}

// On a full disk (a file-size limit just above the old project file's size)
// the save fails: both old files stay byte for byte, the project stays
// modified, and the message names the file and the reason. The project file
// grows past the limit in one case, the CPT table file in the other.
TEST(ProjectFileWriter, SaveOnAFullDiskKeepsTheOldFilesAndTheProjectModified) {
  struct Case {
    const char* name;
    const char* failing;  // the file that does not fit
    std::function<void(TProgramData&)> change;
  };
  const Case cases[] = {
      {"longer title", "layered.kb7d", [](TProgramData& p) { p.Title = std::string(3000, 'T'); }},
      {"many CPT points", "layered.cpt",
       [](TProgramData& p) {
         TGraphPlot& cpt = *p.Tables().MotionInput;
         cpt.SetLineCount(1);
         cpt.SetPointCount(200);
         for (int k = 0; k < 200; ++k) cpt.GetPoint(0, k) = {20.0L + k / 3.0L, k / 7.0L};
         p.CptLinesRead = 200;
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const fs::path project = CopyFixture(folder, "layered.kb7d");
    write_text(folder.file("layered.cpt"), " 1 0\r\n");
    const std::string old = read_text(project);
    const test::ChildOutcome outcome = test::run_in_child(
        [&] {
          Session s;
          s.Open(project);
          c.change(*s.Project);
          s.Tables->SetModified(true);
          const std::string error = ErrorOf([&] { s.Project->SaveToFile(); });
          return error + (s.Tables->IsModified() ? "|modified" : "|saved");
        },
        {.file_size = read_text(project).size() + 64});
    ASSERT_TRUE(outcome.finished) << c.name << outcome.text;
    EXPECT_EQ(outcome.text, "Cannot write the file " + folder.file(c.failing).string() + "\rFile too large|modified")
        << c.name;
    EXPECT_EQ(read_text(project), old) << c.name;
    EXPECT_EQ(read_text(folder.file("layered.cpt")), " 1 0\r\n") << c.name;
  }
}

// The save puts the project file and then its CPT table file into place.
// When the second step fails (an input/output error, a full disk) the
// project file gets its old contents back: the failed save leaves both old
// files (or, saved under a new name, none), and no temporary file.
TEST(ProjectFileWriter, ACptTableThatCannotBePutInPlaceLeavesBothOldFiles) {
  const struct {
    const char* name;
    int code;
    const char* saveAs;  // another name for the project, or none
  } cases[] = {{"input/output error", EIO, nullptr},
               {"full disk", ENOSPC, nullptr},
               {"saved under a new name", EIO, "renamed.kb7d"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path project = CopyFixture(folder, "layered.kb7d");
    write_text(folder.file("layered.cpt"), " 1 0\r\n");
    const std::string old = read_text(project);
    Session s;
    s.Open(project);
    s.Project->Title = "Changed";
    s.Tables->SetModified(true);
    if (c.saveAs) s.Project->FileName = folder.file(c.saveAs).string();
    const std::string cpt = ChangeFileExt(s.Project->FileName, ".cpt");
    std::string error;
    {
      test::TFileCallFaults fault(".cpt", c.code);
      error = ErrorOf([&] { s.Project->SaveToFile(); });
    }
    EXPECT_EQ(error, "Cannot write the file " + cpt + "\r" + std::strerror(c.code));
    EXPECT_EQ(read_text(project), old);
    EXPECT_EQ(read_text(folder.file("layered.cpt")), " 1 0\r\n");
    EXPECT_TRUE(s.Tables->IsModified());
    EXPECT_EQ(FileNames(folder.path()), (std::set<std::string>{"layered.kb7d", "layered.cpt"}));
  }
}

// The program ignores SIGXFSZ at start-up, so that a save past the
// process's file-size limit fails with its message like one on a full disk
// instead of ending the program with every unsaved edit.
TEST(ProjectFileWriter, SavePastTheFileSizeLimitFailsWithItsMessage) {
  TempFolder folder;
  const fs::path project = CopyFixture(folder, "layered.kb7d");
  const std::string old = read_text(project);
  const test::ChildOutcome outcome = test::run_in_child(
      [&] {
        IgnoreFileSizeSignal();
        Session s;
        s.Open(project);
        s.Project->Title = std::string(3000, 'T');
        return ErrorOf([&] { s.Project->SaveToFile(); });
      },
      {.file_size = old.size() + 64, .default_file_size_signal = true});
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "Cannot write the file " + project.string() + "\rFile too large");
  EXPECT_EQ(read_text(project), old);
  EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{"layered.kb7d"});
}

// A project name may use all 255 bytes a file name can have.
TEST(ProjectFileWriter, AProjectWithTheLongestFileNameSaves) {
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  const std::string name = std::string(250, 'n') + ".kb7d";
  s.Project->FileName = folder.file(name).string();
  for (int save = 0; save < 2; ++save) {  // written new, then replaced
    s.Project->Title = "Save " + std::to_string(save);
    ASSERT_EQ(ErrorOf([&] { s.Project->SaveToFile(); }), "<no error>");
  }
  Session back;
  back.Open(folder.file(name));
  EXPECT_EQ(back.Project->Title, "Save 1");
  EXPECT_EQ(FileNames(folder.path()),
            (std::set<std::string>{"layered.kb7d", name, std::string(250, 'n') + ".cpt"}));
}

// A project name of 255 bytes with a short extension (".k") is legal, but
// its CPT table's name (".cpt") would be longer than a file name can be.
// The save is refused, naming that file and the reason, before any file is
// written or put into place: the old project stays as it was.
TEST(ProjectFileWriter, ACptTableNameTooLongForTheFolderStopsTheSaveBeforeAnyWrite) {
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  const std::string name = std::string(253, 'n') + ".k";
  const fs::path project = folder.file(name);
  write_text(project, "old project");
  s.Project->FileName = project.string();
  s.Project->Title = "Changed";
  s.Tables->SetModified(true);
  std::string error;
  {
    test::TFileCallFaults record("", 0);
    error = ErrorOf([&] { s.Project->SaveToFile(); });
    EXPECT_TRUE(test::TFileCallFaults::From.empty()) << "a file was put into place";
  }
  EXPECT_EQ(error, "Cannot write the file " + folder.file(std::string(253, 'n') + ".cpt").string() +
                       "\rFile name too long");
  EXPECT_EQ(read_text(project), "old project");
  EXPECT_TRUE(s.Tables->IsModified());
  EXPECT_EQ(FileNames(folder.path()), (std::set<std::string>{"layered.kb7d", name}));
}

// A save killed between putting its files into place leaves a temporary
// file or the old project's second name beside the project, under names of
// the dead process. Neither stops the next open or save, and neither is
// touched: such a file may be all that is left of an old project.
TEST(ProjectFileWriter, FilesLeftByAKilledSaveDoNotStopTheNextOpenOrSave) {
  TempFolder folder;
  const fs::path project = CopyFixture(folder, "layered.kb7d");
  const std::string pid = std::to_string(getpid());
  const std::string left[] = {"layered.kb7d.tmp-" + pid + "-a1", "layered.kb7d.old-" + pid + "-b2",
                              "layered.cpt.tmp-" + pid + "-c3", "layered.cpt.old-1-d4"};
  for (const std::string& name : left) write_text(folder.file(name), "left by " + name);
  for (int round = 0; round < 2; ++round) {
    Session s;
    s.Open(project);
    s.Project->Title = "Round " + std::to_string(round);
    ASSERT_EQ(ErrorOf([&] { s.Project->SaveToFile(); }), "<no error>");
  }
  Session back;
  back.Open(project);
  EXPECT_EQ(back.Project->Title, "Round 1");
  std::set<std::string> expected(std::begin(left), std::end(left));
  expected.insert({"layered.kb7d", "layered.cpt"});
  EXPECT_EQ(FileNames(folder.path()), expected);
  for (const std::string& name : left) EXPECT_EQ(read_text(folder.file(name)), "left by " + name);
}

// Every file the program reads (the project, its CPT table file, a CPT
// record file) is refused by name, before it is read, when it is no regular
// file or larger than the analysis accepts.
TEST(ProjectFileReader, NoRegularFileAndAHugeFileAreRefusedByName) {
  TempFolder folder;
  const fs::path zero = folder.file("zero.kb7d");
  fs::create_symlink("/dev/zero", zero);
  // A valid project followed by more than 8 MiB of words.
  const fs::path huge = CopyFixture(folder, "layered.kb7d");
  {
    std::ofstream out(huge, std::ios::binary | std::ios::app);
    const std::string words(1 << 20, 'w');
    for (int k = 0; k < 9; ++k) out << words << "\r\n";
  }
  const std::string notRegular = "It is not a regular file.";
  const std::string tooLarge = "It is larger than the 8388608 bytes (8 MiB) the program reads from a file.";
  const std::function<void(const fs::path&)> readers[] = {
      [](const fs::path& f) { Session().Open(f); },
      [](const fs::path& f) {
        TGraphPlot store;
        ReadCptTableFile(f.string(), store, kUnitsUS);
      },
      [](const fs::path& f) { ReadCptDataFile(f.string(), TCptFileLayout{.LineCount = 2, .Columns = 2}); },
  };
  for (const auto& read : readers) {
    EXPECT_EQ(ErrorOf([&] { read(zero); }), "Cannot read the file " + zero.string() + "\r" + notRegular);
    EXPECT_EQ(ErrorOf([&] { read(huge); }), "Cannot read the file " + huge.string() + "\r" + tooLarge);
  }
}

TEST(ProjectFileWriter, ProjectNamedLikeItsCptTableIsRefused) {
  // Saved as "pile.cpt", the project would be written and then replaced by
  // its own CPT table file of the same name: the project would be lost.
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  s.Tables->SetModified(true);
  s.Project->FileName = folder.file("pile.cpt");
  const std::string error = ErrorOf([&] { s.Project->SaveToFile(); });
  EXPECT_EQ(error.rfind("Cannot write the file " + folder.file("pile.cpt").string() + "\r", 0), 0u) << error;
  EXPECT_FALSE(fs::exists(folder.file("pile.cpt")));
  EXPECT_TRUE(s.Tables->IsModified());
  // Any other extension keeps the two files apart.
  s.Project->FileName = folder.file("pile.cpt.kb7d");
  s.Project->SaveToFile();
  Session back;
  back.Open(folder.file("pile.cpt.kb7d"));
  EXPECT_EQ(back.Project->Title, "Layered pipe pile, round trip");
  EXPECT_EQ(back.Tables->D->RowCount(), 3);
}

TEST(ProjectFileNames, AreStoredAbsolute) {
  TempFolder folder;
  CopyFixture(folder, "layered.kb7d");
  apptest::CurrentFolder here(folder.path());
  Session s;
  s.Open("layered.kb7d", kFilterAllFiles);
  EXPECT_EQ(s.Project->FileName, folder.file("layered.kb7d"));
  s.Project->FileName = "./sub/../saved.kb7d";
  s.Project->SaveToFile();
  EXPECT_EQ(s.Project->FileName, folder.file("saved.kb7d"));
  EXPECT_EQ(s.Project->CptFileName, folder.file("saved.cpt"));
  EXPECT_TRUE(fs::exists(folder.file("saved.cpt")));
}

TEST(ProjectFileAndEngine, WrittenProjectRunsThroughTheEngine) {
  TempFolder folder;
  Session s;
  s.Open(CopyFixture(folder, "layered.kb7d"));
  // A CPT profile for the cone-based methods, in ksf against ft.
  TGraphPlot& cpt = *s.Tables->MotionInput;
  cpt.SetLineCount(1);
  cpt.SetPointCount(46);
  for (int k = 0; k < 46; ++k) cpt.GetPoint(0, k) = {20.0L + 2.5L * k, static_cast<long double>(k)};
  s.Project->CptLinesRead = 46;
  s.Project->FileName = folder.file("engine.kb7d");
  ASSERT_TRUE(s.Project->EngineInputProblems().empty());
  s.Project->SaveToFile();

  const apptest::TEngineRun run = apptest::RunEngine(s.Project->FileName);
  EXPECT_EQ(run.Status, 0) << run.Report;
  EXPECT_NE(run.Report.find("Layered pipe pile, round trip"), std::string::npos);
  EXPECT_FALSE(run.Plot.empty());

  // The same project in SI units runs too.
  s.Project->SetUnits(kUnitsSI);
  s.Project->FileName = folder.file("engine_si.kb7d");
  s.Project->SaveToFile();
  const apptest::TEngineRun si = apptest::RunEngine(s.Project->FileName);
  EXPECT_EQ(si.Status, 0) << si.Report;
}

}  // namespace
}  // namespace korba
