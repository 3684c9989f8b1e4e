#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <sstream>

#include "child_form.h"
#include "columns.h"
#include "data_edit.h"
#include "main_form_fixture.h"
#include "methods_form.h"
#include "project_file.h"
#include "soil_layers_form.h"
#include "support/input_test_host.h"

namespace korba::apptest {
namespace {

namespace fs = std::filesystem;

using MainFormRun = MainFormTest;

constexpr const char* kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

QAction* Item(const TMainForm& form, const char* name) { return form.findChild<QAction*>(name); }

std::vector<std::string> Legends(const TGraphPlot& plot) {
  std::vector<std::string> names;
  for (int i = 0; i < plot.LineCount(); ++i) names.push_back(plot.GetLine(i).GetLegendText());
  return names;
}

// The counts of a plot-data file, read by the test itself: curves N, rows R,
// the t-z curve count after the capacity rows.
struct TPlotCounts {
  int Curves = 0, Rows = 0, StationCurves = 0;
};
TPlotCounts CountsOf(const std::string& text) {
  std::istringstream in(text);
  TPlotCounts counts;
  std::string word;
  in >> counts.Curves >> counts.Rows >> word >> word;
  for (int i = 0; i < counts.Curves * counts.Rows * 5; ++i) in >> word;
  in >> counts.StationCurves;
  return counts;
}

TEST_F(MainFormRun, RunFillsEveryResultPlotFromThePlotDataFile) {
  const std::string file = CopyExample("pile");
  ASSERT_TRUE(Form->OpenFileName(file, 1));
  EXPECT_FALSE(Item(*Form, "ButtonTotal")->isEnabled());
  const fs::path here = fs::current_path();

  Item(*Form, "CompRun")->trigger();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(), kCompleted);
  ASSERT_TRUE(Form->HasPlots());
  EXPECT_EQ(fs::current_path(), here);
  EXPECT_FALSE(fs::exists(Folder.file("names.dat")));
  EXPECT_FALSE(fs::exists(fs::path(Form->EngineLibraryPath()).parent_path() / "names.dat"));

  const TPlotCounts counts = CountsOf(read_text(Folder.file("pile.kb7p")));
  ASSERT_EQ(counts.Curves, 6);
  TResultPlots& plots = Form->Plots();
  for (const TGraphPlot* plot : {plots.pltSkin.get(), plots.pltTip.get(), plots.pltTotal.get(), plots.pltUSkin.get()}) {
    EXPECT_EQ(plot->LineCount(), counts.Curves);
    EXPECT_EQ(plot->PointCount(), counts.Rows);
    EXPECT_EQ(Legends(*plot), (std::vector<std::string>{"FHWA", "USACE", "Lambda", "API", "NGI", "MTD"}));
  }
  EXPECT_EQ(plots.pltLoad->LineCount(), 9);
  EXPECT_EQ(plots.pltLoad->PointCount(), counts.Rows);
  EXPECT_EQ(plots.pltTZcurves->LineCount(), counts.StationCurves);
  EXPECT_EQ(plots.pltTZcurves->PointCount(), 10);
  EXPECT_EQ(plots.pltAxial->PointCount(), 10);
  EXPECT_EQ(plots.PltQw->PointCount(), 10);
  EXPECT_EQ(plots.PltExtraTZ->LineCount(), 0);
  // The load transfer is API's, curve 3.
  EXPECT_EQ(Legends(*plots.pltAxial), std::vector<std::string>{"API"});
  ASSERT_EQ(plots.pltCombine->PointCount(), counts.Rows);
  for (int j = 0; j < counts.Rows; ++j) {
    EXPECT_EQ(plots.pltCombine->GetPoint(0, j).X, plots.pltSkin->GetPoint(3, j).X);
    EXPECT_EQ(plots.pltCombine->GetPoint(2, j).X, plots.pltTotal->GetPoint(3, j).X);
  }
  EXPECT_EQ(Form->Project().ResultPointCount, counts.Rows);
  EXPECT_TRUE(fs::exists(Folder.file("pile.gwi")));
  EXPECT_TRUE(Item(*Form, "ButtonTotal")->isEnabled());
  emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
  EXPECT_TRUE(Item(*Form, "GraphTotal")->isEnabled());
  EXPECT_FALSE(Item(*Form, "GraphExtraTZ")->isEnabled());  // no extra t-z depths asked for

  // The plot's window shows it; a new run closes the window before the
  // results change under it.
  Form->show();
  Item(*Form, "ButtonTotal")->trigger();
  ASSERT_EQ(Form->MdiArea().subWindowList().size(), 1);
  EXPECT_EQ(Form->MdiArea().subWindowList()[0]->windowTitle(), "Total Capacity vs Depth");
  Form->CompRunClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form->MdiArea().subWindowList().isEmpty());
  EXPECT_EQ(plots.pltTotal->LineCount(), counts.Curves);
  Item(*Form, "ButtonTotal")->trigger();
  Messages.Clear();

  // Opening the project again reads its results without a word.
  TMainForm again;
  ASSERT_TRUE(again.OpenFileName(file, 1));
  EXPECT_TRUE(again.HasPlots());
  EXPECT_EQ(again.Plots().pltTotal->PointCount(), counts.Rows);
  EXPECT_EQ(Messages.Count(), 0);
}

// A project saved after its run opens again from the recent list with its
// results only when they still are its own: saved unchanged it keeps them;
// saved with other methods (as many as before), other units or another
// loading it opens as a project never run, without a word.
TEST_F(MainFormRun, OpeningShowsOnlyTheResultsOfTheProjectAsSaved) {
  const auto selectMethods = [](TMainForm& form, std::initializer_list<int> methods) {
    form.Project().MethodSelected.fill(0);
    for (int m : methods) form.Project().MethodSelected[static_cast<std::size_t>(m)] = 1;
    form.SetModified(true);
  };
  const struct {
    const char* What;
    std::function<void(TMainForm&)> Change;
    bool Results;
  } cases[] = {
      {"saved unchanged", [](TMainForm&) {}, true},
      {"FHWA instead of API",
       [&](TMainForm& form) { selectMethods(form, {kMethodFHWA, kMethodNGI, kMethodICP, kMethodFugro}); }, false},
      {"SI units", [](TMainForm& form) { form.SetUnits(kUnitsSI); }, false},
      {"uplift",
       [](TMainForm& form) {
         form.Project().LoadingType = 1;
         form.SetModified(true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
    selectMethods(*Form, {kMethodAPI, kMethodNGI, kMethodICP, kMethodFugro});
    Form->CompRunClick();
    ASSERT_TRUE(Form->HasPlots());
    ASSERT_EQ(Legends(*Form->Plots().pltTotal), (std::vector<std::string>{"API", "NGI", "MTD", "FUGRO"}));
    // The run was a while ago.
    for (const char* name : {"pile.kb7d", "pile.kb7p"})
      fs::last_write_time(Folder.file(name), fs::last_write_time(Folder.file(name)) - std::chrono::minutes(5));

    c.Change(*Form);
    ASSERT_TRUE(Form->FileSaveClick());
    Messages.Clear();
    Form->OpenRecentFile(0);
    ASSERT_EQ(Form->Project().FileName, Folder.file("pile.kb7d").string());
    EXPECT_EQ(Messages.Count(), 0);
    EXPECT_EQ(Form->HasPlots(), c.Results);
    EXPECT_EQ(Item(*Form, "ButtonTotal")->isEnabled(), c.Results);
    emit Form->findChild<QMenu*>("GraphicsMenu")->aboutToShow();
    EXPECT_EQ(Item(*Form, "GraphTotal")->isEnabled(), c.Results);
    EXPECT_EQ(Legends(*Form->Plots().pltTotal),
              c.Results ? (std::vector<std::string>{"API", "NGI", "MTD", "FUGRO"}) : std::vector<std::string>{});
  }
}

// The results a project shows: the legends of its total capacity and
// combined plots and the points of its total capacity curves.
struct TShownResults {
  std::vector<std::string> Legends;
  std::vector<std::string> Combined;
  std::vector<std::pair<long double, long double>> Totals;
  bool operator==(const TShownResults&) const = default;
};
TShownResults ShownResults(const TResultPlots& plots) {
  TShownResults shown{Legends(*plots.pltTotal), Legends(*plots.pltCombine), {}};
  for (int i = 0; i < plots.pltTotal->LineCount(); ++i)
    for (int j = 0; j < plots.pltTotal->PointCount(); ++j)
      shown.Totals.emplace_back(plots.pltTotal->GetPoint(i, j).X, plots.pltTotal->GetPoint(i, j).Y);
  return shown;
}
void PrintTo(const TShownResults& shown, std::ostream* os) {
  for (const std::string& legend : shown.Legends) *os << legend << ' ';
  for (const std::string& legend : shown.Combined) *os << legend << ' ';
  *os << shown.Totals.size() << " points";
  if (shown.Totals.size() > 2)
    *os << ", total " << double(shown.Totals[2].first) << " at " << double(shown.Totals[2].second);
}

// The example's results through every kind of save, in either unit system:
// a project saved and opened again shows results exactly when they come
// from the input as saved.
class MainFormSavedResults : public MainFormRun, public ::testing::WithParamInterface<int> {
 protected:
  // Changes of the input as an engineer makes them in the windows; the
  // results of the run before do not come from the changed input.
  enum class TChange { LayerFriction, Tension, LoadTransfer };

  void SetUp() override {
    MainFormRun::SetUp();
    ShowActive();
  }
  int Units() const { return GetParam(); }
  int OtherUnits() const { return Units() == kUnitsUS ? kUnitsSI : kUnitsUS; }

  // Opens the example as name.kb7d in the unit system of the test (switched
  // through the Options menu) and runs it: the results it shows after the run.
  TShownResults OpenAndRun(const std::string& name) {
    EXPECT_TRUE(Form->OpenFileName(CopyExample(name), 1));
    if (Units() == kUnitsSI) SwitchUnits(kUnitsSI);
    Form->CompRunClick();
    EXPECT_EQ(Messages.Last(), kCompleted);
    EXPECT_TRUE(Form->HasPlots());
    Messages.Clear();
    return ShownResults(Form->Plots());
  }

  void Change(TChange change) {
    switch (change) {
      case TChange::LayerFriction: {
        auto* layers = Show<TDlgSoilLayers>(TInputWindow::SoilLayers);
        ASSERT_NE(layers, nullptr);
        test::TypeInto(layers->Edit(0, 1), "100");
        break;
      }
      case TChange::Tension:
      case TChange::LoadTransfer: {
        auto* methods = Show<TfrmWaterDepth>(TInputWindow::Methods);
        ASSERT_NE(methods, nullptr);
        (change == TChange::Tension ? methods->OptTension : methods->SettlementRadios[kMethodFHWA - 1])->click();
        break;
      }
    }
    Form->CloseChildWindows();
    ASSERT_TRUE(Form->IsModified());
  }

  template <class TForm>
  TForm* Show(TInputWindow which) {
    QMdiSubWindow* window = Form->ShowInputWindow(which);
    return window ? qobject_cast<TForm*>(window->widget()) : nullptr;
  }

  void SwitchUnits(int units) { Item(*Form, units == kUnitsSI ? "UnitsSI" : "UnitsEnglish")->trigger(); }
  void Save() { ASSERT_TRUE(Form->FileSaveClick()); }
  void SaveAs(const std::string& name) {
    Form->SetFileDialogs({nullptr, [this, name](QWidget*, const QString&, const std::string&) {
                            return std::optional<std::string>(Folder.file(name).string());
                          }});
    ASSERT_TRUE(Form->FileSaveAsClick());
  }

  // Opens the project in a second program window, as after closing the
  // program and starting it again: nothing when it opens as never run.
  std::optional<TShownResults> Reopen(const std::string& name) {
    TMainForm again;
    EXPECT_TRUE(again.OpenFileName(Folder.file(name).string(), 1));
    EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
    EXPECT_EQ(again.findChild<QAction*>("ButtonTotal")->isEnabled(), again.HasPlots());
    if (!again.HasPlots()) return std::nullopt;
    return ShownResults(again.Plots());
  }
};

// The input changed after the run and saved twice: the second save finds
// the project unchanged since the first, which is no reason to take the old
// results for the new input's.
TEST_P(MainFormSavedResults, ChangedInputSavedTwiceOpensAsNeverRun) {
  const struct {
    const char* What;
    TChange Change;
  } changes[] = {{"layer 1's maximum side friction from 0 to 100", TChange::LayerFriction},
                 {"tension instead of compression", TChange::Tension},
                 {"FHWA's load transfer instead of API's", TChange::LoadTransfer}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.What);
    OpenAndRun("pile");
    Change(c.Change);
    Save();
    Save();
    EXPECT_FALSE(Form->IsModified());
    EXPECT_FALSE(Item(*Form, "ButtonTotal")->isEnabled());
    EXPECT_EQ(Reopen("pile.kb7d"), std::nullopt);
  }
}

// Results that come from the input as saved stay with it: under the same
// name, under a new one, and after the units were switched and back.
TEST_P(MainFormSavedResults, ResultsOfTheInputAsSavedOpenWithIt) {
  const struct {
    const char* What;
    std::function<void()> Save;
    const char* Name;
  } ways[] = {
      {"Save", [this] { Save(); }, "pile.kb7d"},
      {"Save As under the same name", [this] { SaveAs("pile.kb7d"); }, "pile.kb7d"},
      {"Save As under a new name", [this] { SaveAs("renamed.kb7d"); }, "renamed.kb7d"},
      {"units there and back, then Save",
       [this] {
         SwitchUnits(OtherUnits());
         SwitchUnits(Units());
         ASSERT_TRUE(Form->IsModified());
         Save();
       },
       "pile.kb7d"},
      {"units switched and saved, then back and saved",
       [this] {
         SwitchUnits(OtherUnits());
         Save();
         EXPECT_FALSE(Item(*Form, "ButtonTotal")->isEnabled());
         SwitchUnits(Units());
         Save();
       },
       "pile.kb7d"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.What);
    const TShownResults run = OpenAndRun("pile");
    const std::string input = read_text(Folder.file("pile.kb7d"));
    way.Save();
    // Switched there and back, the example's numbers come back as they were.
    ASSERT_EQ(read_text(Folder.file(way.Name)), input);
    EXPECT_TRUE(Item(*Form, "ButtonTotal")->isEnabled());
    EXPECT_EQ(Reopen(way.Name), run);
    EXPECT_EQ(Reopen("pile.kb7d"), run);
  }
}

// Save As over a project that has results of its own: they are that
// project's old input's, never this one's; this project's results go there
// only when they come from the input saved there.
TEST_P(MainFormSavedResults, SaveAsOverAnotherProjectNeverShowsItsResults) {
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "input changed since the run" : "input of the run");
    OpenAndRun("other");
    Change(TChange::Tension);
    Form->CompRunClick();
    ASSERT_EQ(Legends(*Form->Plots().pltCombine)[1], "Self Weight");
    Messages.Clear();
    const std::optional<TShownResults> others = Reopen("other.kb7d");
    ASSERT_NE(others, std::nullopt);

    const TShownResults run = OpenAndRun("pile");
    if (changed) Change(TChange::LayerFriction);
    SaveAs("other.kb7d");
    Save();
    const std::optional<TShownResults> reopened = Reopen("other.kb7d");
    EXPECT_NE(reopened, others);
    EXPECT_EQ(reopened, changed ? std::nullopt : std::optional(run));
  }
}

INSTANTIATE_TEST_SUITE_P(Units, MainFormSavedResults, ::testing::Values(kUnitsUS, kUnitsSI),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kUnitsUS ? "US" : "SI";
                         });

TEST_F(MainFormRun, AMissingEngineLibraryStopsTheRunBeforeAnyCall) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Form->SetEngineLibraryPath(Folder.file("KORBA2015_DLL.so").string());
  Form->CompRunClick();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Messages.Last().startsWith("Attempt to initialize DLL failed"));
  EXPECT_FALSE(fs::exists(Folder.file("pile.kb7o")));
  EXPECT_FALSE(Form->HasPlots());
}

TEST_F(MainFormRun, ChecksAndSaveFailuresStopTheRun) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  TProgramData& p = Form->Project();
  p.PileType = 2;
  p.OuterDiameter = 12;
  p.TotalLength = 50;
  p.TaperAngle = 1;
  Form->CompRunClick();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Messages()[0].Type, TMsgDlgType::Warning);
  EXPECT_TRUE(Messages.Last().contains("Taper angle should be smaller than 0.573 degrees."));
  EXPECT_FALSE(fs::exists(Folder.file("pile.kb7o")));

  p.TaperAngle = 0;
  p.FileName = Folder.file("missing/pile.kb7d").string();
  Messages.Clear();
  Form->CompRunClick();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Messages.Last().startsWith("An error occured during saving"));
  EXPECT_FALSE(fs::exists(Folder.file("missing/pile.kb7o")));
}

TEST_F(MainFormRun, ARefusedRunNamesTheReportAndShowsNoResults) {
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  Form->CompRunClick();
  ASSERT_TRUE(Form->HasPlots());

  // The soil now ends above the pile tip: the engine refuses the input.
  TGridTable& layers = *Form->Tables().D;
  for (int i = 0; i < layers.RowCount(); ++i)
    layers.GetColumn(layer_column::kBottomDepth).SetFloat(i, 4.0L * (i + 1));
  fs::remove(Folder.file("pile.gwi"));
  Messages.Clear();
  Form->CompRunClick();
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Messages.Last().contains("refused")) << Messages.Last().toStdString();
  EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(Folder.file("pile.kb7o").string())));
  EXPECT_FALSE(Form->HasPlots());
  EXPECT_EQ(Form->Plots().pltTotal->LineCount(), 0);
  EXPECT_FALSE(fs::exists(Folder.file("pile.gwi")));
  EXPECT_FALSE(Item(*Form, "ButtonTotal")->isEnabled());
}

TEST_F(MainFormRun, ARefusedRunShowsTheEnginesReasonAfterNamingTheReport) {
  struct Case {
    const char* Name;
    std::function<void(TMainForm&)> Spoil;
    const char* Reason;  // how the last line of the box begins
    bool Whole = false;  // ... or all of it
  };
  const Case cases[] = {
      {"bore", [](TMainForm& form) { form.Project().InnerDiameter = 30; },
       "INSIDE DIAMETER 30 IS NOT BETWEEN 0 AND THE OUTSIDE DIAMETER 24"},
      {"layers",
       [](TMainForm& form) {
         form.Tables().D->GetColumn(layer_column::kBottomDepth).SetFloat(1, 1.0L);
       },
       "DEPTH 1 OF SOIL ROW 4 IS ABOVE THE DEPTH 15 OF THE ROW BEFORE IT"},
      {"modulus",
       [](TMainForm& form) {
         form.Project().SetUnits(kUnitsSI);
         form.Project().ElasticModulus = 5000;
       },
       "MODULUS OF ELASTICITY 5000 IS BELOW THE PLAUSIBLE LIMIT OF"},
      // Reasons the engine writes on two and three lines are shown whole.
      {"soil", [](TMainForm& form) { form.Project().TotalLength = 80; },
       "COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE   70.00 FT. "
       "IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER      82.00 FT.",
       true},
      {"soil SI",
       [](TMainForm& form) {
         form.SetUnits(kUnitsSI);
         form.Project().TotalLength = 24.384;
       },
       "COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE   21.34 M. "
       "IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER      24.99 M.",
       true},
      {"segments", [](TMainForm& form) { form.Project().IncrementLength = 0.1; },
       "YOUR NUMBERS OF SEGMENT  700 IS LARGER THAN DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF "
       "SEGMENT OR CONSULT TARVEX, INC. FOR CHANGING THE DEFAULT VALUE",
       true},
      {"segments SI",
       [](TMainForm& form) {
         form.SetUnits(kUnitsSI);
         form.Project().IncrementLength = 0.03048;
       },
       "YOUR NUMBERS OF SEGMENT  700 IS LARGER THAN DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF "
       "SEGMENT OR CONSULT TARVEX, INC. FOR CHANGING THE DEFAULT VALUE",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Form->OpenFileName(CopyExample(c.Name), 1));
    c.Spoil(*Form);
    Messages.Clear();
    Form->CompRunClick();
    ASSERT_EQ(Messages.Count(), 1);
    const QStringList lines = Messages.Last().split('\r');
    ASSERT_EQ(lines.size(), 3) << Messages.Last().toStdString();
    EXPECT_EQ(lines[0], "The analysis did not run: the input was refused.");
    EXPECT_EQ(lines[1], "The reason is at the end of the report " +
                            QString::fromStdString(Folder.file(std::string(c.Name) + ".kb7o").string()));
    EXPECT_TRUE(lines[2].startsWith(c.Reason)) << lines[2].toStdString();
    if (c.Whole) {
      EXPECT_EQ(lines[2].toStdString(), c.Reason);
    }
    // The very lines that end the report, after the empty lines that set them off.
    const QString report = QString::fromStdString(read_text(Folder.file(std::string(c.Name) + ".kb7o")));
    const QStringList paragraphs = report.trimmed().split(QRegularExpression("\r?\n\\s*\r?\n"));
    QStringList reason = paragraphs.back().split('\n');
    for (QString& line : reason) line = line.trimmed();
    EXPECT_EQ(reason.join(QLatin1Char(0x20)).toStdString(), lines[2].toStdString());
  }
}

// An output the engine could not write is not pointed at, nor passed off as
// a refused input: the run stops before the call and names the file and the
// reason.
TEST_F(MainFormRun, AnOutputThatCannotBeWrittenIsNamedWithItsReason) {
  const struct {
    const char* file;
    const char* other;
    const char* what;
  } cases[] = {{"pile.kb7o", "pile.kb7p", "report"}, {"pile.kb7p", "pile.kb7o", "plot-data file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
    fs::create_directory(Folder.file(c.file));
    Messages.Clear();
    Form->CompRunClick();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last().toStdString(), std::string("The analysis did not run: its ") + c.what +
                                                 " cannot be written.\rCannot write the file " +
                                                 Folder.file(c.file).string() + "\rIt is not a regular file.");
    EXPECT_FALSE(Form->HasPlots());
    EXPECT_FALSE(fs::exists(Folder.file(c.other)));
    fs::remove(Folder.file(c.file));
  }
}

// An input window that counts its stores and may refuse them; a refusal
// shows a message, during which the activation moves on as a real box does.
class TCountingWindow : public QLabel, public TChildForm {
 public:
  explicit TCountingWindow(TMainForm& form) : Form(form) {}
  bool FormDeactivate() override {
    ++Stores;
    if (Refuse) {
      TNotifier::ShowMessage("Entry must be greater than or equal to 0");
      EXPECT_FALSE(Form.DeactivateActiveChild());
    }
    return !Refuse;
  }
  void FormActivate() override { ++Loads; }

  TMainForm& Form;
  bool Refuse = false;
  int Stores = 0;
  int Loads = 0;
};

TEST_F(MainFormRun, TheActiveChildStoresOnceBeforeACommandAndARefusalStopsIt) {
  Form->show();
  ASSERT_TRUE(Form->OpenFileName(CopyExample("pile"), 1));
  TCountingWindow* title = nullptr;
  Form->SetInputWindowFactory(TInputWindow::Title, [&](TMainForm& form) { return title = new TCountingWindow(form); });
  QMdiSubWindow* window = Form->ShowInputWindow(TInputWindow::Title);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Loads, 1);

  title->Refuse = true;
  const std::string saved = read_text(Folder.file("pile.kb7d"));
  Form->SetModified(true);
  EXPECT_FALSE(Form->FileSaveClick());
  EXPECT_EQ(title->Stores, 1);
  EXPECT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Form->IsModified());

  // Another window cannot take over while the entry is refused.
  Form->ShowInputWindow(TInputWindow::Options);
  EXPECT_EQ(Form->MdiArea().activeSubWindow(), window);
  EXPECT_EQ(title->Stores, 2);

  title->Refuse = false;
  EXPECT_TRUE(Form->FileSaveClick());
  EXPECT_FALSE(Form->IsModified());
}

}  // namespace
}  // namespace korba::apptest
