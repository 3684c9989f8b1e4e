/*
 * Checks the .cpt table kept beside a project: a first line with unit system and point count, then
 * one line of depth and qc per point. CptTableText writes it, ReadCptTableFile reads it into a
 * plot and converts it to the project's units, and ConvertCptStore converts points already held.
 * The later tests go through TProgramData, whose SaveToFile and CreateFromFile carry the table
 * along with the project. They also fix what happens to a table that cannot be read: opening still
 * succeeds, and the file is kept until new data replace it.
 */
#include "cpt_table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app_test_support.h"
#include "cpt_profile.h"
#include "main_tables.h"
#include "program_data.h"
#include "project_file.h"
#include "word_reader.h"

namespace korba {
namespace {

using apptest::ErrorOf;
using apptest::read_text;
using apptest::TempFolder;
using apptest::write_text;

// Leaves the store with a single curve of these points, qc in X and depth in Y. Captions are not
// touched, and neither is a project's CptLinesRead.
void SetProfile(TGraphPlot& store, const std::vector<TFloatPoint>& points) {
  store.SetLineCount(1);
  store.GetLine(0).Points = points;
}

TEST(CptTableFile, TextKeepsCloseDepthsApartAndQcUnrounded) {
  TGraphPlot store;
  // The first two points differ only in the last digit shown, so rounding the text to fewer digits
  // would merge them.
  SetProfile(store, {{1234.5678L, 10.0001L}, {1234.5679L, 10.0002L}, {0.5L, 0}, {1e-7L, 1e6L}});
  EXPECT_EQ(CptTableText(store, 1, 4),
            " 1 4\r\n"
            "  10.0001  1234.5678\r\n"
            "  10.0002  1234.5679\r\n"
            "  0  0.5\r\n"
            "  1000000  1E-7\r\n");
  // The count never reaches past the points the store holds.
  EXPECT_EQ(CptTableText(store, 2, 9).substr(0, 6), " 2 4\r\n");
  // A plot without a curve gives a count of 0, and a negative count is raised to 0 as well.
  EXPECT_EQ(CptTableText(TGraphPlot(), 2, 25), " 2 0\r\n");
  EXPECT_EQ(CptTableText(store, 1, -3), " 1 0\r\n");
}

TEST(CptTableFile, WrittenPointsReadBackExactly) {
  TempFolder folder;
  TGraphPlot store;
  std::vector<TFloatPoint> points;
  // Thirds, sevenths and the like have no finite decimal form, and the added 1e-9 puts digits far
  // behind the point, so a text with too few digits would show up.
  for (int k = 0; k < 30; ++k) points.push_back({1.0L / (k + 3), 0.1L * k + 1e-9L});
  SetProfile(store, points);
  write_text(folder.file("p.cpt"), CptTableText(store, 1, 30));

  TGraphPlot back;
  EXPECT_EQ(ReadCptTableFile(folder.file("p.cpt"), back, 1), 30);
  ASSERT_EQ(back.LineCount(), 1);
  ASSERT_EQ(back.GetLine(0).PointCount(), 30);
  for (int k = 0; k < 30; ++k) {
    EXPECT_NEAR(static_cast<double>(back.GetPoint(0, k).X / points[k].X), 1.0, 1e-17);
    // The difference is taken in long double before it is narrowed; narrowing the two depths first
    // would hide errors of this size.
    EXPECT_NEAR(static_cast<double>(back.GetPoint(0, k).Y - points[k].Y), 0.0, 1e-17);
  }
  EXPECT_EQ(back.Caption, "CPT Profile");
  EXPECT_EQ(back.XCaption, "Qc, ksf");
  EXPECT_EQ(back.YCaption, "Depth, ft");
  // What was read back is written again unchanged.
  EXPECT_EQ(CptTableText(back, 1, 30), read_text(folder.file("p.cpt")));
}

TEST(CptTableFile, PointsOfTheOtherUnitSystemAreConverted) {
  TempFolder folder;
  // The leading 2 marks SI while the project is in US units: 3.048 m becomes 10 ft and 47.88 kPa
  // becomes 1 ksf. The qc tolerance is wider because 47.88 is itself a rounded factor.
  write_text(folder.file("si.cpt"), " 2 1\r\n  3.048  47.88\r\n");
  TGraphPlot store;
  EXPECT_EQ(ReadCptTableFile(folder.file("si.cpt"), store, kUnitsUS), 1);
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).Y), 10.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).X), 1.0, 1e-4);
  EXPECT_EQ(store.XCaption, "Qc, ksf");
  EXPECT_EQ(store.YCaption, "Depth, ft");
}

TEST(CptTableFile, DamagedFilesAreRefusedAndLeaveTheStoreAlone) {
  TempFolder folder;
  struct Case {
    const char* What;
    const char* Text;
  };
  for (const Case& c : {Case{"count beyond the points", " 1 3\r\n  1  2\r\n  2  3\r\n"},
                        Case{"negative count", " 1 -1\r\n"}, Case{"huge count", " 1 2000000000\r\n  1  2\r\n"},
                        Case{"text for a number", " 1 1\r\n  x  2\r\n"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.What);
    write_text(folder.file("bad.cpt"), c.Text);
    TGraphPlot store;
    // A recognisable point put in beforehand: a refused file must leave it in place, so the reader
    // may not change the store until the whole table has proved good.
    SetProfile(store, {{7, 8}});
    EXPECT_NE(ErrorOf([&] { ReadCptTableFile(folder.file("bad.cpt"), store, 1); }), "<no error>");
    ASSERT_EQ(store.GetLine(0).PointCount(), 1);
    EXPECT_EQ(store.GetPoint(0, 0).X, 7);
  }
}

// A point the analysis could not read, as the file holds it or once it is
// converted into the project's units, is refused with its line.
TEST(CptTableFile, NumbersBeyondTheAnalysisAreRefusedWithTheirLine) {
  TempFolder folder;
  struct Case {
    const char* What;
    const char* Text;
    int ProjectUnits;
    const char* Message;
  };
  for (const Case& c : {
           Case{"a qc beyond double precision", " 1 2\r\n  1  2\r\n  5  1e999\r\n", kUnitsUS,
                "Error on Line 3 Item 2\rThe number 1e999 is beyond the range of numbers the analysis reads."},
           Case{"a qc in ksf beyond it in kPa", " 1 2\r\n  1  2\r\n  5  1e308\r\n", kUnitsSI,
                "Error on Line 3\rThe cone resistance 1E308, converted into the units of the project, is beyond "
                "the range of numbers the analysis reads."},
           Case{"a depth in m beyond it in ft", " 2 2\r\n  1E308  2\r\n  5  3\r\n", kUnitsUS,
                "Error on Line 2\rThe depth 1E308, converted into the units of the project, is beyond the range "
                "of numbers the analysis reads."},
       }) {
    SCOPED_TRACE(c.What);
    write_text(folder.file("big.cpt"), c.Text);
    TGraphPlot store;
    SetProfile(store, {{7, 8}});
    EXPECT_EQ(ErrorOf([&] { ReadCptTableFile(folder.file("big.cpt"), store, c.ProjectUnits); }), c.Message);
    ASSERT_EQ(store.GetLine(0).PointCount(), 1);
    EXPECT_EQ(store.GetPoint(0, 0).X, 7);
  }
  // The same qc in the project's own units is read as it stands.
  write_text(folder.file("big.cpt"), " 1 2\r\n  1  2\r\n  5  1e308\r\n");
  TGraphPlot store;
  EXPECT_EQ(ReadCptTableFile(folder.file("big.cpt"), store, kUnitsUS), 2);
  EXPECT_EQ(store.GetPoint(0, 1).X, 1e308L);
}

TEST(CptTableFile, UnitChangeConvertsDepthAndQcButNotBlowCounts) {
  TGraphPlot store;
  SetProfile(store, {{2.0L, 10.0L}});
  store.XCaption = "Qc, ksf";
  store.YCaption = "Depth, ft";
  // The arguments are the old system, then the new one: 2 ksf becomes 95.76 kPa and 10 ft becomes
  // 3.048 m, and the axis captions change with them.
  ConvertCptStore(store, kUnitsUS, kUnitsSI);
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).X), 95.76, 0.001);
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).Y), 3.048, 1e-10);
  EXPECT_EQ(store.XCaption, "Qc, kPa");
  EXPECT_EQ(store.YCaption, "Depth, m");
  ConvertCptStore(store, kUnitsSI, kUnitsSI);  // no change of system, no change
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).Y), 3.048, 1e-10);

  // The caption is what marks X as blow counts, which have no unit: 12 must stay 12 while the
  // depth goes back to 10 ft.
  store.Caption = "Converted SPT from CPT Data";
  store.GetPoint(0, 0).X = 12;
  ConvertCptStore(store, kUnitsSI, kUnitsUS);
  EXPECT_EQ(store.GetPoint(0, 0).X, 12);
  EXPECT_NEAR(static_cast<double>(store.GetPoint(0, 0).Y), 10.0, 1e-9);
}

// Tables must be declared before Project: members are initialised in this order and the project is
// built on *Tables. On destruction the project goes first, while its tables still exist.
struct Session {
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);
};

TEST(CptTableFile, OpeningAProjectReadsItsCptPointsBack) {
  TempFolder folder;
  Session s;
  SetProfile(*s.Tables->MotionInput, {{20, 1}, {35.5L, 2}, {60, 3.25L}});
  // Set by hand, because SetProfile fills only the plot, unlike AdoptCptProfile.
  s.Project->CptLinesRead = 3;
  s.Project->FileName = folder.file("with_cpt.kb7d");
  s.Project->SaveToFile();

  // A second session with tables of its own, so the points found there can have come only from the
  // files.
  Session other;
  std::string warning;
  other.Project = TProgramData::CreateFromFile(*other.Tables, s.Project->FileName, kFilterKb7d, &warning);
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(other.Project->CptLinesRead, 3);
  EXPECT_EQ(other.Project->CptFileName, folder.file("with_cpt.cpt"));
  ASSERT_EQ(other.Tables->MotionInput->PointCount(), 3);
  EXPECT_EQ(other.Tables->MotionInput->GetPoint(0, 1).X, 35.5L);
  EXPECT_EQ(other.Tables->MotionInput->GetPoint(0, 2).Y, 3.25L);
  // Loading the points must not count as an edit.
  EXPECT_FALSE(other.Tables->IsModified());

  // The next save writes the same points again.
  const std::string cpt = read_text(folder.file("with_cpt.cpt"));
  other.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("with_cpt.cpt")), cpt);
}

TEST(CptTableFile, ADamagedCptFileDoesNotStopTheOpen) {
  TempFolder folder;
  Session s;
  s.Project->FileName = folder.file("p.kb7d");
  s.Project->SaveToFile();
  // Written after the save, which would otherwise be free to put its own table there. The count
  // says 5 but one point follows.
  write_text(folder.file("p.cpt"), " 1 5\r\n  1  2\r\n");
  Session other;
  // A point left in the tables beforehand must be gone after the open, or it would pass for data
  // of the opened project.
  SetProfile(*other.Tables->MotionInput, {{1, 1}});
  std::string warning;
  other.Project = TProgramData::CreateFromFile(*other.Tables, s.Project->FileName, kFilterKb7d, &warning);
  // rfind with position 0 tests for a prefix; the rest of the warning is left open.
  EXPECT_EQ(warning.rfind("The CPT data of the project could not be read from " + folder.file("p.cpt").string(), 0), 0u)
      << warning;
  EXPECT_EQ(other.Project->CptLinesRead, 0);
  EXPECT_EQ(other.Tables->MotionInput->PointCount(), 0);
}

// A table that could not be read stays the project's CPT data as it is on
// disk: a save leaves it, a save under a new name takes its bytes along, the
// analysis is refused with the reader's reason, and new CPT data replace it.
// A table whose bytes cannot be read either (a folder in its place) cannot
// go along: a save under a new name is refused and writes nothing.
TEST(CptTableFile, AnUnreadableTableStaysAsItIsUntilNewCptDataAreGiven) {
  TempFolder folder;
  Session s;
  s.Project->FileName = folder.file("p.kb7d");
  s.Project->SaveToFile();
  const std::string damaged = " 1 3\r\n  1  2\r\n  2  x\r\n  3  4\r\n";
  write_text(folder.file("p.cpt"), damaged);

  Session other;
  other.Project = TProgramData::CreateFromFile(*other.Tables, s.Project->FileName, kFilterKb7d);
  ASSERT_TRUE(other.Project->UnreadableCptTable.has_value());
  const std::string reason =
      "The CPT data of the project could not be read from " + folder.file("p.cpt").string() + "\rError on Line 3 Item 2\r";
  std::vector<std::string> problems = other.Project->EngineInputProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind(reason, 0), 0u) << problems[0];
  other.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("p.cpt")), damaged);
  // Changing FileName and then saving is how a save under a new name is done.
  other.Project->FileName = folder.file("q.kb7d");
  other.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("q.cpt")), damaged);
  problems = other.Project->EngineInputProblems();
  ASSERT_EQ(problems.size(), 1u);
  // After the save under the new name the reason refers to q.cpt, so the project now follows the
  // copy and not the file it was opened from.
  EXPECT_NE(problems[0].find(folder.file("q.cpt").string() + "\rError on Line 3 Item 2\r"), std::string::npos);

  // New data end the unreadable state: the analysis has no more objections and the next save
  // overwrites q.cpt. The damaged p.cpt under the old name stays as it was.
  AdoptCptProfile(*other.Project, {{5, 1}, {6, 2}});
  EXPECT_TRUE(other.Project->EngineInputProblems().empty());
  other.Project->SaveToFile();
  EXPECT_EQ(read_text(folder.file("q.cpt")), " 1 2\r\n  1  5\r\n  2  6\r\n");
  EXPECT_EQ(read_text(folder.file("p.cpt")), damaged);

  std::filesystem::remove(folder.file("p.cpt"));
  // A folder in place of the table has no bytes to copy, unlike the damaged text above.
  std::filesystem::create_directory(folder.file("p.cpt"));
  Session third;
  third.Project = TProgramData::CreateFromFile(*third.Tables, s.Project->FileName, kFilterKb7d);
  ASSERT_TRUE(third.Project->UnreadableCptTable.has_value());
  // Saving under the same name still works, since the table is simply left where it is.
  third.Project->SaveToFile();
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("p.cpt")));
  third.Project->FileName = folder.file("r.kb7d");
  EXPECT_EQ(ErrorOf([&] { third.Project->SaveToFile(); }),
            "Cannot write the file " + folder.file("r.cpt").string() + "\rThe CPT table file " +
                folder.file("p.cpt").string() +
                " could not be read, so it cannot go beside the project under its new name.\r"
                "Read the CPT data anew (Data of Cone Penetration Test), then save again.");
  // Neither file may exist, so the table has to be dealt with before the project file is written.
  EXPECT_FALSE(std::filesystem::exists(folder.file("r.kb7d")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("r.cpt")));
}

TEST(CptTableFile, MoreThanTheEngineHoldsStillSavesEveryPoint) {
  TempFolder folder;
  Session s;
  std::vector<TFloatPoint> points;
  // 1200 points are more than the 1000 the analysis takes.
  for (int k = 0; k < 1200; ++k) points.push_back({100.0L + k, 0.05L * k});
  SetProfile(*s.Tables->MotionInput, points);
  s.Project->CptLinesRead = 1200;
  s.Project->FileName = folder.file("long.kb7d");
  s.Project->SaveToFile();
  const std::string text = read_text(folder.file("long.cpt"));
  EXPECT_EQ(text.rfind(" 1 1200\r\n", 0), 0u);
  // One line for units and count plus 1200 points, each ended by a line feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1201);
  // The excess is reported as a problem for the analysis, while the save before it went through.
  ASSERT_EQ(s.Project->EngineInputProblems().size(), 1u);

  Session back;
  back.Project = TProgramData::CreateFromFile(*back.Tables, s.Project->FileName, kFilterKb7d);
  // Opening keeps the full count too and does not cut it to the analysis limit.
  EXPECT_EQ(back.Project->CptLinesRead, 1200);
}

}  // namespace
}  // namespace korba
