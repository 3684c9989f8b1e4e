#include "plot_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "app_test_support.h"
#include "child_process.h"
#include "columns.h"
#include "main_tables.h"

namespace korba {
namespace {

using apptest::TempFolder;

// A plot-data file as the engine lays it out, with values that tell the
// curves apart: curve i, row j has depth 5j, skin 100(i+1)+j, tip
// 10(i+1)+j, total their sum and unit skin friction (i+1)/10.
struct TPlotSpec {
  int Curves = 2;
  int Rows = 3;
  int Units = 1;
  int Method = 4;
  int StationCurves = 2;
  int ExtraCurves = -1;  // -1: no extra block
};

std::string PlotText(const TPlotSpec& s) {
  std::ostringstream out;
  out << s.Curves << ' ' << s.Rows << ' ' << s.Units << ' ' << s.Method << "\n";
  for (int i = 0; i < s.Curves; ++i)
    for (int j = 0; j < s.Rows; ++j) {
      const int skin = 100 * (i + 1) + j, tip = 10 * (i + 1) + j;
      out << 5 * j << ' ' << skin << ' ' << tip << ' ' << skin + tip << ' ' << (i + 1) / 10.0 << "\n";
    }
  const auto curves = [&](int count) {
    out << count << "\n";
    for (int c = 0; c < count; ++c) {
      out << c + 1 << " 10 " << 2.5 * (c + 1) << "\n";
      for (int p = 0; p < 10; ++p) out << c + p << ' ' << 0.01 * p << "\n";
    }
  };
  curves(s.StationCurves);
  for (int c = 0; c < 9; ++c)
    for (int j = 0; j < s.Rows; ++j) out << 5 * (s.Rows - 1 - j) << ' ' << 1000 * (c + 1) + j << " 0.1\n";
  for (int k = 1; k <= 9; ++k) out << 10 * k << ' ' << 0.1 * k << ' ' << k << ' ' << 0.01 * k << "\n";
  if (s.ExtraCurves >= 0) curves(s.ExtraCurves);
  return out.str();
}

class PlotFileReader : public ::testing::Test {
 protected:
  PlotFileReader() : Tables(CreateMainTables()), Project(std::make_unique<TProgramData>(*Tables)) {}

  void Select(std::initializer_list<int> methods) {
    Project->MethodSelected.fill(0);
    for (int m : methods) Project->MethodSelected[static_cast<std::size_t>(m)] = 1;
  }

  bool Read(const std::string& text, std::string* reason = nullptr) {
    Folder.write("p.kb7p", text);
    return ReadPlotFile(Folder.file("p.kb7p").string(), *Project, Plots, reason);
  }

  std::vector<std::string> Legends(const TGraphPlot& plot) const {
    std::vector<std::string> names;
    for (int i = 0; i < plot.LineCount(); ++i) names.push_back(plot.GetLine(i).GetLegendText());
    return names;
  }

  TempFolder Folder;
  std::unique_ptr<TMainTables> Tables;
  std::unique_ptr<TProgramData> Project;
  TResultPlots Plots;
};

TEST_F(PlotFileReader, NamesTheCurvesInTheEnginesOrderAndTakesTheLoadTransferMethodsCurve) {
  Select({4, 1});
  ASSERT_TRUE(Read(PlotText({.Curves = 2, .Rows = 3, .Method = 4})));
  for (const TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get(), Plots.pltUSkin.get()})
    EXPECT_EQ(Legends(*plot), (std::vector<std::string>{"FHWA", "API"}));
  EXPECT_EQ(Legends(*Plots.pltAxial), std::vector<std::string>{"API"});
  EXPECT_EQ(Legends(*Plots.pltCombine), (std::vector<std::string>{"Skin Friction", "Tip Resistance", "Total Capacity"}));

  // Curve 1 is API's: 200 + j skin, 20 + j tip, at depth 5j.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(Plots.pltSkin->GetPoint(1, j).X, 200 + j);
    EXPECT_EQ(Plots.pltSkin->GetPoint(1, j).Y, 5 * j);
    EXPECT_EQ(Plots.pltCombine->GetPoint(0, j).X, 200 + j);
    EXPECT_EQ(Plots.pltCombine->GetPoint(1, j).X, 20 + j);
    EXPECT_EQ(Plots.pltCombine->GetPoint(2, j).X, 220 + 2 * j);
    EXPECT_EQ(Project->ResultDepth[static_cast<std::size_t>(j)], 5 * j);
    EXPECT_EQ(Project->ResultUnitTip[static_cast<std::size_t>(j)], 20 + j);
    EXPECT_DOUBLE_EQ(double(Project->ResultUnitSkin[static_cast<std::size_t>(j)]), 0.2);
  }
  EXPECT_EQ(Project->ResultPointCount, 3);

  // The other blocks: t-z curves named by depth, nine load curves, the
  // settlement curves from (0, 0).
  EXPECT_EQ(Legends(*Plots.pltTZcurves), (std::vector<std::string>{"2.5 ft", "5 ft"}));
  EXPECT_EQ(Plots.pltTZcurves->GetPoint(1, 3).Y, 4);  // t
  EXPECT_DOUBLE_EQ(double(Plots.pltTZcurves->GetPoint(1, 3).X), 0.03);  // z
  EXPECT_EQ(Plots.pltLoad->LineCount(), 9);
  EXPECT_EQ(Plots.pltLoad->GetPoint(8, 2).X, 9002);
  EXPECT_EQ(Plots.pltAxial->PointCount(), 10);
  EXPECT_EQ(Plots.pltAxial->GetPoint(0, 0).X, 0);
  EXPECT_EQ(Plots.pltAxial->GetPoint(0, 9).X, 90);
  EXPECT_EQ(Plots.PltQw->GetPoint(0, 9).X, 9);
  EXPECT_EQ(Plots.pltAxial->YCaption, "Settlement, in.");
  EXPECT_TRUE(Plots.pltAxial->XOnTop);
  EXPECT_EQ(Plots.PltExtraTZ->LineCount(), 0);
}

TEST_F(PlotFileReader, UserSpecifiedIsCurveZeroUnlessTheEngineCouldNotComputeIt) {
  Select({1, 5});
  ASSERT_TRUE(Read(PlotText({.Curves = 2, .Method = 5})));
  EXPECT_EQ(Legends(*Plots.pltSkin), (std::vector<std::string>{"User Spec.", "FHWA"}));
  EXPECT_EQ(Plots.pltCombine->GetPoint(0, 0).X, 100);

  // No layer gave user values: the engine wrote FHWA alone.
  ASSERT_TRUE(Read(PlotText({.Curves = 1, .Method = 1})));
  EXPECT_EQ(Legends(*Plots.pltSkin), std::vector<std::string>{"FHWA"});
  EXPECT_EQ(Plots.pltCombine->LineCount(), 3);
}

TEST_F(PlotFileReader, TensionInSIHasUpliftAndSelfWeight) {
  Select({4});
  Project->Units = kUnitsSI;
  Project->LoadingType = 1;
  ASSERT_TRUE(Read(PlotText({.Curves = 1, .Units = 2, .Method = 4})));
  EXPECT_EQ(Plots.pltAxial->YCaption, "Uplift, m");
  EXPECT_EQ(Plots.PltQw->YCaption, "Settlement, m");
  EXPECT_FALSE(Plots.pltAxial->XOnTop);
  EXPECT_EQ(Plots.pltCombine->GetLine(1).GetLegendText(), "Self Weight");
  EXPECT_EQ(Plots.pltTZcurves->GetLine(0).GetLegendText(), "2.5 m");
  for (const TGraphPlot* plot : Plots.InMenuOrder()) EXPECT_EQ(plot->Units(), 2);
  // The plots remember the loading of the run they hold.
  EXPECT_EQ(Plots.LoadingType, 1);
  Project->LoadingType = 0;
  ASSERT_TRUE(Read(PlotText({.Curves = 1, .Units = 2, .Method = 4})));
  EXPECT_EQ(Plots.LoadingType, 0);
}

TEST_F(PlotFileReader, TheExtraBlockIsReadOnlyWhenTheProjectAsksForIt) {
  Select({4});
  const std::string text = PlotText({.Curves = 1, .ExtraCurves = 3});
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(Plots.PltExtraTZ->LineCount(), 0);
  Project->PrintTZCurves = 1;
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(Plots.PltExtraTZ->LineCount(), 3);
  EXPECT_EQ(Plots.PltExtraTZ->GetLine(2).GetLegendText(), "7.5 ft");
}

// The engine writes the extra t-z block only for a project that lists depths
// for it; a project that asks for the curves with an empty depth list still
// has its results read.
TEST_F(PlotFileReader, ExtraCurvesAskedForWithoutADepthAreNoFault) {
  const std::filesystem::path examples = std::filesystem::path(KORBA_SOURCE_DIR) / "examples";
  Folder.write("ex.kb7d", apptest::read_text(examples / "pipe_pile_layered.kb7d"));
  Folder.write("ex.cpt", apptest::read_text(examples / "pipe_pile_layered.cpt"));
  Project = TProgramData::CreateFromFile(*Tables, Folder.file("ex.kb7d").string(), 1);
  Project->PrintTZCurves = 1;
  for (int depths : {0, 1}) {
    SCOPED_TRACE(depths);
    Tables->TblTZDepth->SetRowCount(depths);
    if (depths > 0) Tables->TblTZDepth->GetColumn(kTZDepthColumn).SetFloat(0, 10);
    Project->SaveToFile();
    const apptest::TEngineRun run = apptest::RunEngine(Project->FileName);
    ASSERT_EQ(run.Status, 0);
    std::string reason;
    EXPECT_TRUE(Read(run.Plot, &reason)) << reason;
    EXPECT_EQ(Plots.PltExtraTZ->LineCount(), depths);
    EXPECT_EQ(Project->ResultPointCount, 13);
  }
}

// Each load-distribution curve carries the head load of its load-settlement
// point, in the plot's force unit; the q-w curve, like the load-settlement
// curve, the load-transfer method's name; the load axis reads axial load.
TEST_F(PlotFileReader, LoadCurvesAreNamedByTheirHeadLoadAndTheQwCurveByItsMethod) {
  Select({1, 4});
  for (const auto& [units, unit] : {std::pair{kUnitsUS, "kips"}, std::pair{kUnitsSI, "kN"}}) {
    SCOPED_TRACE(unit);
    Project->Units = units;
    ASSERT_TRUE(Read(PlotText({.Curves = 2, .Units = units, .Method = 1})));
    std::vector<std::string> names;
    for (int k = 1; k <= 9; ++k) names.push_back("Head Load = " + std::to_string(10 * k) + " " + unit);
    EXPECT_EQ(Legends(*Plots.pltLoad), names);
    EXPECT_EQ(Legends(*Plots.PltQw), std::vector<std::string>{"FHWA"});
    EXPECT_EQ(AxisTitle(Plots.pltLoad->XCaption, Plots.pltLoad->XUnits, Plots.pltLoad->Units()),
              std::string("Axial Load  (") + unit + ")");
  }
}

// The same on the example project's results, in both unit systems: nine
// different head loads, growing with the tip movement, each written as the
// engine wrote it (four significant digits, no conversion noise).
TEST_F(PlotFileReader, TheExamplesLoadCurvesShowTheirHeadLoads) {
  const std::filesystem::path examples = std::filesystem::path(KORBA_SOURCE_DIR) / "examples";
  Folder.write("ex.kb7d", apptest::read_text(examples / "pipe_pile_layered.kb7d"));
  Folder.write("ex.cpt", apptest::read_text(examples / "pipe_pile_layered.cpt"));
  Project = TProgramData::CreateFromFile(*Tables, Folder.file("ex.kb7d").string(), 1);
  const std::regex plain("Head Load = (0|[1-9][0-9]*)(\\.[0-9]+)? (kips|kN)");
  for (const auto& [units, unit] : {std::pair{kUnitsUS, "kips"}, std::pair{kUnitsSI, "kN"}}) {
    SCOPED_TRACE(unit);
    Project->SetUnits(units);
    Project->SaveToFile();
    const apptest::TEngineRun run = apptest::RunEngine(Project->FileName);
    ASSERT_EQ(run.Status, 0);
    std::string reason;
    ASSERT_TRUE(Read(run.Plot, &reason)) << reason;
    ASSERT_EQ(Plots.pltLoad->LineCount(), 9);
    for (int c = 0; c < 9; ++c) {
      const std::string name = Plots.pltLoad->GetLine(c).Name;
      const long double head = Plots.pltAxial->GetPoint(0, c + 1).X;
      ASSERT_TRUE(std::regex_match(name, plain)) << name;
      EXPECT_TRUE(name.ends_with(std::string(" ") + unit)) << name;
      EXPECT_EQ(name.substr(12, name.rfind(' ') - 12), FormatGeneral(head, 4)) << name;
      if (c > 0) {
        EXPECT_GT(head, Plots.pltAxial->GetPoint(0, c).X);
      }
    }
    EXPECT_EQ(Legends(*Plots.PltQw), std::vector<std::string>{"API"});
  }
}

TEST_F(PlotFileReader, NoCurveOfTheLoadTransferMethodLeavesTheCombinedPlotAndArraysEmpty) {
  // Load transfer by NGI, which is not among the capacity methods; and a
  // header without curves.
  Select({1, 4});
  ASSERT_TRUE(Read(PlotText({.Curves = 2, .Method = 6})));
  EXPECT_EQ(Plots.pltCombine->LineCount(), 0);
  EXPECT_EQ(Project->ResultPointCount, 0);
  EXPECT_EQ(Project->ResultDepth[1], 0);

  Select({});
  ASSERT_TRUE(Read(PlotText({.Curves = 0, .Rows = 0, .Method = 4, .StationCurves = 4})));
  for (const TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltLoad.get(), Plots.pltCombine.get()})
    EXPECT_EQ(plot->PointCount(), 0);
  EXPECT_EQ(Project->ResultPointCount, 0);
  EXPECT_EQ(Plots.pltTZcurves->LineCount(), 4);
}

TEST_F(PlotFileReader, AFileEndingInsideTheLoadDistributionKeepsTheCapacityRows) {
  Select({1, 4});
  std::string text = PlotText({.Curves = 2, .Rows = 3});
  text = text.substr(0, text.find("1001 0.1"));
  std::string reason;
  EXPECT_FALSE(Read(text, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Plots.pltSkin->GetPoint(1, 2).X, 202);
  EXPECT_EQ(Project->ResultUnitTip[2], 22);
  EXPECT_EQ(Plots.pltTZcurves->LineCount(), 2);
}

TEST_F(PlotFileReader, DamagedCountsAndTokensAreRefused) {
  Select({4});
  const std::string good = PlotText({.Curves = 1});
  const auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* What;
    std::string Text;
  };
  for (const Case& c : {Case{"curves beyond nine", replace("1 3 1 4", "10 3 1 4")},
                        Case{"rows beyond the arrays", replace("1 3 1 4", "1 502 1 4")},
                        Case{"negative rows", replace("1 3 1 4", "1 -3 1 4")},
                        Case{"unit system 3", replace("1 3 1 4", "1 3 3 4")},
                        Case{"method 0", replace("1 3 1 4", "1 3 1 0")},
                        Case{"curves of other methods", replace("1 3 1 4", "2 3 1 4")},
                        Case{"a word for a number", replace("100 10", "abc 10")},
                        Case{"not finite", replace("100 10", "nan 10")},
                        Case{"huge t-z count", replace("\n2\n1 10", "\n2000000000\n1 10")},
                        Case{"t-z count beyond the file", replace("\n2\n1 10", "\n900\n1 10")},
                        Case{"fractional count", replace("\n2\n1 10", "\n2.5\n1 10")},
                        Case{"empty file", ""}}) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(Read(c.Text));
  }
  EXPECT_TRUE(Read(good));
}

// A well-formed file with fewer capacity curves than the project selects
// methods comes of another choice of methods: named by this project's
// choice, API's capacities would be shown as USACE's. Only a user-specified
// method the engine could not compute may be missing.
TEST_F(PlotFileReader, CurvesOfAnotherChoiceOfMethodsAreRefusedWithTheirCount) {
  const struct {
    const char* What;
    std::initializer_list<int> Methods;
    int Curves;
    const char* Reason;
  } cases[] = {
      {"FHWA and API for FHWA, USACE and API", {1, 2, 4}, 2,
       "The plot data hold 2 capacity curves; the project selects 3 methods."},
      {"one curve for FHWA, API and user values", {5, 1, 4}, 1,
       "The plot data hold 1 capacity curves; the project selects 3 methods."},
      {"FHWA alone for FHWA and API", {1, 4}, 1,
       "The plot data hold 1 capacity curves; the project selects 2 methods."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Select(c.Methods);
    std::string reason;
    EXPECT_FALSE(Read(PlotText({.Curves = c.Curves, .Method = 4}), &reason));
    EXPECT_EQ(reason, c.Reason);
    EXPECT_EQ(Project->ResultPointCount, 0);
    for (const TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltTotal.get()})
      for (int i = 0; i < plot->LineCount(); ++i) EXPECT_EQ(plot->GetLine(i).Name, "") << i;
  }
}

// Results in the other unit system belong to the project as it was before a
// change of units: their depths would meet this project's soil column on one
// axis. They are refused before the project's result arrays are touched.
TEST_F(PlotFileReader, ResultsInAnotherUnitSystemAreRefused) {
  Select({4});
  for (const auto& [project, file] : {std::pair{kUnitsSI, kUnitsUS}, std::pair{kUnitsUS, kUnitsSI}}) {
    SCOPED_TRACE(project);
    Project->Units = project;
    Project->ResultPointCount = 7;
    std::string reason;
    EXPECT_FALSE(Read(PlotText({.Curves = 1, .Units = file}), &reason));
    EXPECT_EQ(reason, "The plot data are in unit system " + std::to_string(file) + "; the project is in " +
                          std::to_string(project) + ".");
    EXPECT_EQ(Project->ResultPointCount, 7);
    EXPECT_EQ(Plots.pltTotal->LineCount(), 0);
  }
}

// A run saves the project and then writes the plot-data file: a project
// saved later is no longer the one the results come from.
TEST_F(PlotFileReader, APlotFileOlderThanItsProjectIsNotCurrent) {
  namespace fs = std::filesystem;
  Folder.write("p.kb7d", "project");
  Folder.write("p.kb7p", "plot");
  const std::string project = Folder.file("p.kb7d").string();
  const std::string plot = Folder.file("p.kb7p").string();
  const fs::file_time_type saved = fs::last_write_time(project);
  const struct {
    const char* What;
    std::chrono::seconds PlotAfterProject;
    bool Current;
  } cases[] = {{"written by the run after the save", std::chrono::seconds(3), true},
               {"within the same tick", std::chrono::seconds(0), true},
               {"saved again after the run", std::chrono::seconds(-3), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::last_write_time(plot, saved + c.PlotAfterProject);
    EXPECT_EQ(PlotFileIsCurrent(plot, project), c.Current);
  }
  EXPECT_FALSE(PlotFileIsCurrent(Folder.file("none.kb7p").string(), project));
  EXPECT_FALSE(PlotFileIsCurrent(plot, Folder.file("none.kb7d").string()));

  // A project saved unchanged since its run keeps its results current; a
  // newer plot-data file keeps its own time.
  KeepPlotFileCurrent(plot, project);
  EXPECT_TRUE(PlotFileIsCurrent(plot, project));
  fs::last_write_time(plot, saved + std::chrono::seconds(5));
  KeepPlotFileCurrent(plot, project);
  EXPECT_EQ(fs::last_write_time(plot), saved + std::chrono::seconds(5));
  KeepPlotFileCurrent(Folder.file("none.kb7p").string(), project);
  EXPECT_FALSE(fs::exists(Folder.file("none.kb7p")));
}

// A plot-data file that is a pipe or a link to a device is refused by name
// before it is read: the program neither waits for ever nor reads without end.
TEST_F(PlotFileReader, APipeOrADeviceIsRefusedByName) {
  const std::filesystem::path pipe = Folder.file("pipe.kb7p");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path zero = Folder.file("zero.kb7p");
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const std::filesystem::path& file : {pipe, zero}) {
    const test::ChildOutcome outcome = test::run_in_child(
        [&] {
          std::string reason;
          return ReadPlotFile(file.string(), *Project, Plots, &reason) ? std::string("read") : reason;
        },
        {.file_size = {}, .seconds = 20});
    ASSERT_TRUE(outcome.finished) << file << outcome.text;
    EXPECT_EQ(outcome.text, "Cannot read the file " + file.string() + "\rIt is not a regular file.");
  }
}

TEST_F(PlotFileReader, DepthPlotsGetOneMarkerPerSoilLayer) {
  Select({4});
  TGridTable& layers = *Tables->D;
  layers.SetRowCount(3);
  const int types[] = {kSoilSand, kSoilClay, kSoilSilt};
  for (int i = 0; i < 3; ++i) {
    layers.GetColumn(layer_column::kSoilType).SetInteger(i, types[i]);
    layers.GetColumn(layer_column::kBottomDepth).SetFloat(i, 10.0L * (i + 1));
  }
  ASSERT_TRUE(Read(PlotText({.Curves = 1})));
  for (const TGraphPlot* plot : {Plots.pltUSkin.get(), Plots.pltSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get(),
                                 Plots.pltLoad.get(), Plots.pltCombine.get()}) {
    ASSERT_EQ(plot->LayerCount(), 3);
    EXPECT_EQ(plot->GetLayer(0).Name, " SAND ");
    EXPECT_EQ(plot->GetLayer(1).Name, " CLAY ");
    EXPECT_EQ(plot->GetLayer(2).Name, "LAYER 3");
    EXPECT_EQ(plot->GetLayerPoint(0, 0).X, 7);
    EXPECT_EQ(plot->GetLayerPoint(1, 0).X, 1);
    EXPECT_EQ(plot->GetLayerPoint(2, 0).X, 0);
    EXPECT_EQ(plot->GetLayerPoint(2, 0).Y, 30);
  }
  EXPECT_EQ(Plots.pltAxial->LayerCount(), 0);
}

// Random damage to a real plot-data file: every read ends, true or false,
// without touching memory outside the plots (the sanitizers watch).
TEST_F(PlotFileReader, DamagedRealFilesNeverCrash) {
  Folder.write("ex.kb7d", apptest::read_text(std::filesystem::path(KORBA_SOURCE_DIR) / "examples/pipe_pile_layered.kb7d"));
  Folder.write("ex.cpt", apptest::read_text(std::filesystem::path(KORBA_SOURCE_DIR) / "examples/pipe_pile_layered.cpt"));
  const apptest::TEngineRun run = apptest::RunEngine(Folder.file("ex.kb7d").string());
  ASSERT_EQ(run.Status, 0);
  Project = TProgramData::CreateFromFile(*Tables, Folder.file("ex.kb7d").string(), 1);
  ASSERT_TRUE(Read(run.Plot));

  std::vector<std::string> words;
  std::istringstream in(run.Plot);
  for (std::string w; in >> w;) words.push_back(w);
  const char* const junk[] = {"-1", "0", "9", "10", "501", "502", "2147483647", "-2147483648", "1e308", "abc", "", "inf", "3.5"};
  std::mt19937 random(17);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<std::string> damaged = words;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
      const std::size_t at = random() % damaged.size();
      damaged[at] = junk[random() % std::size(junk)];
    }
    if (trial % 5 == 0) damaged.resize(random() % damaged.size());
    std::string text;
    for (const std::string& w : damaged) text += w + (random() % 6 == 0 ? "\n" : " ");
    Read(text);
  }
}

}  // namespace
}  // namespace korba
