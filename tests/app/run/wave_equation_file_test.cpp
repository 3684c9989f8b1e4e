#include "wave_equation_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app_test_support.h"
#include "columns.h"
#include "main_tables.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::ErrorOf;
using apptest::Fixture;
using apptest::read_text;
using apptest::TempFolder;

struct TLayer {
  int SoilType;
  long double Bottom;
};

// A project with its soil layers and the result arrays of a run.
struct TRunProject {
  explicit TRunProject(const std::vector<TLayer>& layers, int units = kUnitsUS)
      : Tables(CreateMainTables()), Project(std::make_unique<TProgramData>(*Tables)) {
    if (units != kUnitsUS) Project->SetUnits(units);
    TGridTable& d = *Tables->D;
    d.SetRowCount(static_cast<int>(layers.size()));
    for (int i = 0; i < d.RowCount(); ++i) {
      d.GetColumn(layer_column::kSoilType).SetInteger(i, layers[static_cast<std::size_t>(i)].SoilType);
      d.GetColumn(layer_column::kBottomDepth).SetFloat(i, layers[static_cast<std::size_t>(i)].Bottom);
    }
  }
  // Points at depths 0, step, 2 step ...
  void SetPoints(int count, long double step) {
    Project->ResultPointCount = count;
    for (int j = 0; j < count && j < kResultPoints; ++j) Project->ResultDepth[static_cast<std::size_t>(j)] = j * step;
  }
  std::vector<std::string> SoilLines() const {
    std::vector<std::string> lines;
    std::istringstream in(WaveEquationInputText(*Project));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Ten lines before the soil, seven after it.
    return {lines.begin() + 10, lines.end() - 7};
  }
  std::unique_ptr<TMainTables> Tables;
  std::unique_ptr<TProgramData> Project;
};

TEST(WaveEquationFile, SmallProjectMatchesTheHandMadeFile) {
  TempFolder dir;
  TRunProject run({{kSoilSand, 10}, {kSoilClay, 40}});
  TProgramData& p = *run.Project;
  p.FileName = dir.file("pile.kb7d").string();
  p.Title = "Pile A12";
  p.OuterDiameter = 24;
  p.InnerDiameter = 23;
  p.ElasticModulus = 29e6L;
  run.SetPoints(4, 10);
  const long double skin[] = {0, 0.5L, 1.25L, 2};
  for (int j = 0; j < 4; ++j) {
    p.ResultUnitSkin[static_cast<std::size_t>(j)] = skin[j];
    p.ResultUnitTip[static_cast<std::size_t>(j)] = 10 * (j + 1);
  }

  WriteWaveEquationInput(p);
  EXPECT_EQ(read_text(dir.file("pile.gwi")), read_text(Fixture("pile_a12.gwi")));
  EXPECT_EQ(p.GwiFileName, dir.file("pile.gwi").string());
  // The circumference stays in the project; the project file still writes
  // a circular section with perimeter 0.
  EXPECT_NEAR(static_cast<double>(p.Perimeter), 3.1416 * 24, 1e-12);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WaveEquationFile, LongCurvesAreSampledAndEndAtTheDeepestPoint) {
  struct Case {
    int Points;
    std::vector<int> Expected;  // first, second, last two sampled indices
    std::size_t Lines;
  };
  for (const Case& c : {Case{99, {0, 1, 97, 98}, 99}, Case{100, {0, 2, 98, 99}, 51},
                        Case{250, {0, 3, 246, 249}, 84}, Case{501, {0, 6, 492, 500}, 84},
                        Case{1, {0}, 1}}) {
    SCOPED_TRACE(c.Points);
    const std::vector<int> points = WaveEquationSamplePoints(c.Points);
    ASSERT_EQ(points.size(), c.Lines);
    if (c.Lines == 1) continue;
    EXPECT_EQ((std::vector<int>{points[0], points[1], points[c.Lines - 2], points[c.Lines - 1]}), c.Expected);
  }

  // The file writes one soil line per sampled point; a point count beyond
  // the result arrays is taken as the arrays' length.
  TRunProject run({{kSoilClay, 600}});
  run.SetPoints(250, 1);
  EXPECT_EQ(run.SoilLines().size(), 84u);
  EXPECT_EQ(run.SoilLines().back().substr(0, 8), " 2.49E+2");
  run.SetPoints(kResultPoints, 1);
  run.Project->ResultPointCount = 900;
  EXPECT_EQ(run.SoilLines().size(), 84u);
  EXPECT_EQ(run.SoilLines().back().substr(0, 8), " 5.00E+2");
}

TEST(WaveEquationFile, SiProjectUsesItsOwnConstantsAndClayDynamics) {
  TRunProject run({{kSoilClay, 30}}, kUnitsSI);
  TProgramData& p = *run.Project;
  p.Title = "A title that is much longer than forty characters";
  p.Circular = false;
  p.Perimeter = 1200;  // mm
  p.PileType = 3;      // concrete
  run.SetPoints(20, 1.5L);
  const std::string text = WaveEquationInputText(p);
  EXPECT_EQ(text.substr(0, 57), "A title that is much longer than forty c  VER. 2000 0 0\r\n");
  EXPECT_NE(text.find("\r\n    9.8100    9.8100\r\n"), std::string::npos);
  EXPECT_NE(text.find("  2.36E+01  1.20E+00     4.000"), std::string::npos);  // unit weight, perimeter in m
  const auto lines = run.SoilLines();
  ASSERT_EQ(lines.size(), 20u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(24), "   2.540   2.500   6.50E-1   0.150   2.00E+0    1.50    1.00\r") << line;
  }
}

// The pile record of a circular pipe: its steel area from the diameters
// (in^2 from inches, cm^2 from millimetres), the modulus in ksi or MPa, the
// steel's unit weight and the circumference in ft or m.
TEST(WaveEquationFile, ThePileRecordOfAPipeInEitherUnitSystem) {
  struct Case {
    int Units;
    long double Outer, Inner, Modulus;
    const char* Record;
  };
  for (const Case& c : {Case{kUnitsUS, 24, 23, 29e6L, "  2.00E+01  3.69E+01  2.90E+04  4.92E+02  6.28E+00"},
                        Case{kUnitsSI, 610, 590, 2e8L, "  2.00E+01  1.88E+02  2.00E+05  7.73E+01  1.92E+00"}}) {
    TRunProject run({{kSoilSand, 30}}, c.Units);
    TProgramData& p = *run.Project;
    p.OuterDiameter = c.Outer;
    p.InnerDiameter = c.Inner;
    p.ElasticModulus = c.Modulus;
    run.SetPoints(3, 10);
    const std::string text = WaveEquationInputText(p);
    EXPECT_NE(text.find("\r\n" + std::string(c.Record) + "     4.000     1.000     0.010\r\n"), std::string::npos)
        << text;
  }
}

// The first line is a fixed-column record: the version and the unit flags
// start at column 41 whatever characters the title holds, and a cut never
// splits a character.
TEST(WaveEquationFile, TheTitleFillsFortyColumnsWhateverItsCharacters) {
  TRunProject run({{kSoilSand, 30}});
  run.SetPoints(3, 1);
  struct Case {
    std::string Title;
    std::string Field;
  };
  for (const Case& c : {Case{"Pile A12", "Pile A12" + std::string(32, ' ')},
                        Case{"Pfahl \u00d8 610 S\u00fcd", "Pfahl \u00d8 610 S\u00fcd" + std::string(23, ' ')},
                        Case{std::string(39, 'x') + "\u00d8\u00d8", std::string(39, 'x') + " "}}) {
    run.Project->Title = c.Title;
    const std::string text = WaveEquationInputText(*run.Project);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.Field + "  VER. 2000 1 0") << c.Title;
  }
}

TEST(WaveEquationFile, EveryPointTakesTheDynamicsOfItsOwnLayer) {
  // A thin clay layer between two sampled depths, and the deepest point in
  // a sand layer below the last sampled one.
  TRunProject run({{kSoilSand, 1.5L}, {kSoilClay, 2.5L}, {kSoilSand, 5}, {kSoilClay, 247}, {kSoilSand, 300}});
  run.SetPoints(250, 1);
  const auto lines = run.SoilLines();
  ASSERT_EQ(lines.size(), 84u);
  const auto quake = [&](std::size_t i) { return lines[i].substr(43, 7); };
  EXPECT_EQ(quake(0), "5.00E-2");   // 0 ft, sand
  EXPECT_EQ(quake(1), "5.00E-2");   // 3 ft, sand below the thin clay
  EXPECT_EQ(quake(2), "2.00E-1");   // 6 ft, clay
  EXPECT_EQ(quake(82), "2.00E-1");  // 246 ft, clay
  EXPECT_EQ(quake(83), "5.00E-2");  // 249 ft, sand
}

TEST(WaveEquationFile, NoResultsOrAnUnwritableFolderIsReportedAndLeavesNoFile) {
  TempFolder dir;
  TRunProject run({{kSoilSand, 50}});
  run.Project->FileName = dir.file("pile.kb7d").string();
  EXPECT_EQ(ErrorOf([&] { WriteWaveEquationInput(*run.Project); }),
            "The wave-equation input file was not written: the results hold no capacity curve of the "
            "load-transfer method.");
  EXPECT_FALSE(fs::exists(dir.file("pile.gwi")));

  run.SetPoints(10, 1);
  run.Project->FileName = dir.file("missing/pile.kb7d").string();
  EXPECT_NE(ErrorOf([&] { WriteWaveEquationInput(*run.Project); }).find("Cannot write the file"), std::string::npos);
  EXPECT_TRUE(run.Project->GwiFileName.empty());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace korba
