/*
 * Checks the way of cone penetration data from a user's text file into the project.
 * ReadCptDataFile turns lines of depth and qc into points under a TCptFileLayout, which
 * CptLayoutProblem checks first. CptViewValue and SetCptView derive the plotted quantities, and
 * AdoptCptProfile stores the points that a later save writes. Throughout, a point holds qc in X
 * and depth in Y, the reverse of the column order in the files.
 */
#include "cpt_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app_test_support.h"
#include "cpt_table_file.h"
#include "main_tables.h"
#include "program_data.h"
#include "word_reader.h"

namespace korba {
namespace {

using apptest::ErrorOf;
using apptest::read_text;
using apptest::TempFolder;
using apptest::write_text;

// The arguments are data lines to read, header lines to skip, numbers per line and the factor Ua;
// the default of 1 leaves qc as read.
TCptFileLayout Layout(int n, int h, int c, long double ua = 1) { return {n, h, c, ua}; }

TEST(CptProfile, DataLinesGiveDepthAndUaTimesQc) {
  TempFolder folder;
  write_text(folder.file("cone.txt"),
             "Site 4, sounding 2\r\n"
             "depth  qc\r\n"
             "m  MPa\r\n"
             "1.5\t0.8\r\n"
             "  3.0  1.2  7  9\r\n");
  // Skips three header lines and takes two numbers from each data line, so the 7 and 9 at the end
  // are ignored. The products are compared exactly, in long double.
  const auto points = ReadCptDataFile(folder.file("cone.txt"), Layout(2, 3, 2, 1000));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].Y, 1.5L);
  EXPECT_EQ(points[0].X, 1000 * 0.8L);
  EXPECT_EQ(points[1].Y, 3.0L);
  EXPECT_EQ(points[1].X, 1000 * 1.2L);

  // Points lists qc before depth: the line "1 10" becomes {10, 1}. In the short-line case the
  // first point uses up 1 10 5 and the 6 of the next line; 7 and 8 are dropped, and reading
  // resumes at 2 20.
  struct Case {
    const char* What;
    const char* Text;
    TCptFileLayout Layout;
    std::vector<TFloatPoint> Points;
  };
  for (const Case& c : {
           // Numbers 3 and 4 are read and dropped.
           Case{"four columns", "1 10 77 88\n2 20 77 88\n", Layout(2, 0, 4), {{10, 1}, {20, 2}}},
           // A short line takes its missing numbers from the next line,
           // whose rest is then skipped.
           Case{"short line", "1 10 5\n6 7 8\n2 20 5 6\n3 30 5 6\n", Layout(2, 0, 4), {{10, 1}, {20, 2}}},
           Case{"negative header count", "1 10\n2 20\n", Layout(2, -3, 2), {{10, 1}, {20, 2}}},
           Case{"more lines than read", "1 10\n2 20\n3 x\n", Layout(2, 0, 2), {{10, 1}, {20, 2}}},
       }) {
    SCOPED_TRACE(c.What);
    write_text(folder.file("c.txt"), c.Text);
    const auto read = ReadCptDataFile(folder.file("c.txt"), c.Layout);
    // Stops on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(read.size(), c.Points.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].X, c.Points[i].X);
      EXPECT_EQ(read[i].Y, c.Points[i].Y);
    }
  }
}

TEST(CptProfile, FilesThatDoNotHoldTheLayoutAreRefusedWithTheReason) {
  TempFolder folder;
  struct Case {
    const char* What;
    const char* Text;
    TCptFileLayout Layout;
    const char* Error;
  };
  for (const Case& c : {
           Case{"text in the third column", "h\n1 10 5 5\n2 20 x 5\n", Layout(2, 1, 4),
                "Error on Line 3 Item 3\rA floating point number was expected but not found."},
           Case{"data end early", "1 10\n", Layout(2, 0, 2), "This file either invalid or incomplete."},
           Case{"header beyond the file", "1 10\n", Layout(2, 5, 2), "This file either invalid or incomplete."},
           // Depths read upward (as elevations) would give every depth the
           // first reading's qc.
           Case{"depths going up", "h\n10 100\n10 150\n9.5 200\n", Layout(3, 1, 2),
                "Error on Line 4\rThe depth is less than the depth of the line above it; the depths must increase "
                "down the file."},
           Case{"qc times Ua beyond numbers", "1 1e300\n2 20\n", Layout(2, 0, 2, 1e100L),
                "Error on Line 1\rThe cone resistance times Ua is beyond the range of numbers."},
           // A number the analysis could not read is refused as it is read.
           Case{"qc beyond numbers", "1 1e4900\n2 20\n", Layout(2, 0, 2, 1e100L),
                "Error on Line 1 Item 2\rThe number 1e4900 is beyond the range of numbers the analysis reads."},
       }) {
    SCOPED_TRACE(c.What);
    write_text(folder.file("bad.txt"), c.Text);
    EXPECT_EQ(ErrorOf([&] { ReadCptDataFile(folder.file("bad.txt"), c.Layout); }), c.Error);
  }
  // Any error will do for a missing file; the wording is left open.
  EXPECT_NE(ErrorOf([&] { ReadCptDataFile(folder.file("missing.txt"), Layout(2, 0, 2)); }), "<no error>");
}

TEST(CptProfile, LayoutsOutsideTheLimitsAreRefusedBeforeReading) {
  struct Case {
    TCptFileLayout Layout;
    const char* Problem;
  };
  // The layout of all zeros breaks two limits, and the line count is the one reported.
  for (const Case& c : {
           Case{Layout(1001, 0, 2), "The number of data lines to be read from the file is 1001; the analysis takes "
                                    "at most 1000 CPT points."},
           Case{Layout(0, 0, 0), "The number of data lines to be read from the file is 0; it must be at least 2."},
           Case{Layout(5, 51, 2), "The number of header lines is 51; it must be at most 50."},
           Case{Layout(5, 0, 1), "The number of data columns per line is 1; it must be from 2 to 20 (the first two "
                                 "columns are depth and Qc)."},
           Case{Layout(5, 0, 21), "The number of data columns per line is 21; it must be from 2 to 20 (the first "
                                  "two columns are depth and Qc)."},
       }) {
    SCOPED_TRACE(c.Problem);
    EXPECT_EQ(CptLayoutProblem(c.Layout), c.Problem);
    // No such file is set up, so getting the layout message shows that the check comes before the
    // attempt to open it.
    EXPECT_EQ(ErrorOf([&] { ReadCptDataFile("never-opened.txt", c.Layout); }), c.Problem);
  }
  // The largest accepted values, then the smallest; a negative header count passes.
  EXPECT_EQ(CptLayoutProblem(Layout(1000, 50, 20)), "");
  EXPECT_EQ(CptLayoutProblem(Layout(2, -4, 2)), "");
}

TEST(CptProfile, ViewsDeriveBlowCountAndStrengthFromQc) {
  // The SI value amounts to N = qc / 280, as 560 / 280 = 2. In US units 10 ksf is about 479 kPa,
  // which gives roughly 1.71. Su is qc / 15 in both systems, so 30 gives 2.
  EXPECT_NEAR(static_cast<double>(CptViewValue(TCptView::BlowCount, 10, kUnitsUS)), 1.7098, 5e-5);
  EXPECT_EQ(CptViewValue(TCptView::BlowCount, 560, kUnitsSI), 2);
  EXPECT_EQ(CptViewValue(TCptView::UndrainedStrength, 30, kUnitsUS), 2);
  EXPECT_EQ(CptViewValue(TCptView::UndrainedStrength, 30, kUnitsSI), 2);
  EXPECT_EQ(CptViewValue(TCptView::ConeResistance, 30, kUnitsSI), 30);

  TGraphPlot plot;
  SetCptView(plot, TCptView::UndrainedStrength, {{30, 1.5L}, {60, 3}}, kUnitsSI);
  EXPECT_EQ(plot.Caption, "Converted Undrained Shear Strength Su from CPT Data");
  EXPECT_EQ(plot.XCaption, "Undrained Shear Strength Su, kPa");
  EXPECT_EQ(plot.YCaption, "Depth, m");
  ASSERT_EQ(plot.LineCount(), 1);
  EXPECT_EQ(plot.GetLine(0).GetLegendText(), "Converted Su");
  ASSERT_EQ(plot.GetLine(0).PointCount(), 2);
  // The second point has qc 60, and 60 / 15 = 4; its depth passes through unchanged.
  EXPECT_EQ(plot.GetPoint(0, 1).X, 4);
  EXPECT_EQ(plot.GetPoint(0, 1).Y, 3);

  // Uses the same plot again: the two earlier points must be replaced, not added to.
  SetCptView(plot, TCptView::BlowCount, {{10, 2}}, kUnitsUS);
  EXPECT_EQ(plot.Caption, "Converted SPT from CPT Data");
  EXPECT_EQ(plot.XCaption, "SPT, N");
  EXPECT_EQ(plot.YCaption, "Depth, ft");
  EXPECT_EQ(plot.GetLine(0).PointCount(), 1);
}

TEST(CptProfile, AnAdoptedProfileIsWhatTheNextSaveWrites) {
  TempFolder folder;
  auto tables = CreateMainTables();
  auto project = std::make_unique<TProgramData>(*tables);
  // Set before the profile is adopted, because the caption takes its unit from the project.
  project->Units = kUnitsSI;
  AdoptCptProfile(*project, {{800, 1.5L}, {1200, 3}});
  EXPECT_EQ(project->CptLinesRead, 2);
  EXPECT_EQ(tables->MotionInput->Caption, "CPT Profile");
  EXPECT_EQ(tables->MotionInput->XCaption, "Qc, kPa");
  const auto profile = ProjectCptProfile(*project);
  ASSERT_EQ(profile.size(), 2u);
  EXPECT_EQ(profile[1].X, 1200);

  // The .cpt file takes its folder and stem from the project's file name, so the name must be set
  // before saving.
  project->FileName = folder.file("p.kb7d");
  project->SaveToFile();
  // The first line holds the unit system and the point count; each further line holds depth, then
  // qc.
  EXPECT_EQ(read_text(folder.file("p.cpt")), " 2 2\r\n  1.5  800\r\n  3  1200\r\n");
}

}  // namespace
}  // namespace korba
