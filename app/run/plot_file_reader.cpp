#include "plot_file_reader.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "expression_evaluator.h"
#include "columns.h"
#include "main_tables.h"
#include "word_reader.h"

namespace korba {

namespace {

// Points of one t-z curve and lines of the load-settlement block.
constexpr int kTZPoints = 10;
constexpr int kSettlementPoints = 10;
constexpr int kLoadCurves = 9;
// One load curve per assumed tip movement, as one load-settlement point
// after the origin.
static_assert(kLoadCurves + 1 == kSettlementPoints);
// The engine writes at most one t-z curve per station of a pile of 500
// segments and one per depth of the verification list.
constexpr int kMaxStationCurves = 1001;
constexpr int kMaxCapacityCurves = 9;
// Words of one t-z curve: two integers, the depth and ten pairs.
constexpr int kTZCurveWords = 3 + 2 * kTZPoints;

// The numbers of the file in order; line breaks and blank lines do not matter.
class TNumberStream {
 public:
  explicit TNumberStream(const std::string& fileName) {
    TWordReader reader(fileName);
    for (const TWordContainer& line : reader.Lines())
      for (const std::string& word : line.Words) Words.push_back(word);
  }

  long double Float() {
    FailIf<EInOutError>(Next >= Words.size(), "The plot data end too early.");
    const std::string& word = Words[Next++];
    long double value = 0;
    CheckFmt<EInOutError>(TextToFloat(word, value) && std::isfinite(value), "Item %d is not a number: %s",
                          static_cast<long long>(Next), word);
    return value;
  }

  int Integer() {
    const long double value = Float();
    CheckFmt<EInOutError>(value == std::trunc(value) && std::fabs(value) <= 2147483647.0L,
                          "Item %d is not a whole number.", static_cast<long long>(Next));
    return static_cast<int>(value);
  }

  // A count read from the file: within [0, highest] and, with wordsPerItem
  // words to each item, no more items than the rest of the file holds.
  int Count(int highest, long long wordsPerItem, const char* what) {
    const int count = Integer();
    CheckFmt<EInOutError>(count >= 0 && count <= highest, "The plot data give %d %s; at most %d are possible.",
                          count, what, highest);
    CheckFmt<EInOutError>(static_cast<long long>(count) * wordsPerItem <= Left(), "The plot data end too early.");
    return count;
  }

  long long Left() const { return static_cast<long long>(Words.size() - Next); }

 private:
  std::vector<std::string> Words;
  std::size_t Next = 0;
};

class TPlotFileReader {
 public:
  TPlotFileReader(TNumberStream& in, TProgramData& project, TResultPlots& plots)
      : In(in), Project(project), Plots(plots) {}

  void Read() {
    ReadHeader();
    ShapeCapacityPlots();
    NameCurves();
    ReadCapacityRows();
    FillCombinedPlot();
    ReadTZCurves(*Plots.pltTZcurves, kMaxStationCurves);
    ReadLoadDistribution();
    ReadLoadSettlement();
    if (ExtraCurvesWritten()) ReadTZCurves(*Plots.PltExtraTZ, kMaxTZDepths);
    for (TGraphPlot* plot : {Plots.pltUSkin.get(), Plots.pltSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get(),
                             Plots.pltLoad.get(), Plots.pltCombine.get()})
      AddLayersGraphPlot(*plot, *Project.Tables().D);
    for (TGraphPlot* plot : Plots.InMenuOrder()) plot->SetUnits(Units);
  }

 private:
  bool Tension() const { return Project.LoadingType > 0; }
  bool HasSelectedCurve() const { return Selected >= 0; }
  // The engine writes the extra t-z block only when the project lists at
  // least one depth for it; asked for with an empty list, the file ends
  // after the load-settlement points.
  bool ExtraCurvesWritten() const {
    return Project.PrintTZCurves == 1 && Project.Tables().TblTZDepth->RowCount() > 0;
  }

  void ReadHeader() {
    Curves = In.Count(kMaxCapacityCurves, 0, "capacity curves");
    Rows = In.Count(kResultPoints, 0, "rows per curve");
    CheckFmt<EInOutError>(static_cast<long long>(Curves) * Rows * 5 <= In.Left(), "The plot data end too early.");
    Units = In.Integer();
    CheckFmt<EInOutError>(Units == kUnitsUS || Units == kUnitsSI, "The plot data give the unit system %d.", Units);
    // Depths and forces of another unit system would be drawn against this
    // project's soil column and named by its units.
    CheckFmt<EInOutError>(Units == Project.Units, "The plot data are in unit system %d; the project is in %d.",
                          Units, Project.Units);
    Method = In.Integer();
    CheckFmt<EInOutError>(!MethodLegend(Method).empty(), "The plot data give the load-transfer method %d.", Method);
  }

  void ShapeCapacityPlots() {
    // Fresh curves: names and settings of an earlier result do not linger.
    for (TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltUSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get()})
      Shape(*plot, Curves, Rows);
    Shape(*Plots.pltLoad, kLoadCurves, Rows);
    Shape(*Plots.pltAxial, 1, kSettlementPoints);
    Shape(*Plots.PltQw, 1, kSettlementPoints);
    Plots.pltAxial->XOnTop = !Tension();
    Plots.PltQw->XOnTop = !Tension();
    Plots.LoadingType = Project.LoadingType;
    Project.ResultPointCount = 0;
    Project.ResultDepth.fill(0);
    Project.ResultUnitSkin.fill(0);
    Project.ResultUnitTip.fill(0);

    for (TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltUSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get(),
                             Plots.pltAxial.get(), Plots.PltQw.get(), Plots.pltLoad.get(), Plots.pltCombine.get(),
                             Plots.pltTZcurves.get()})
      plot->SetUnits(Units);
    const bool us = Units == kUnitsUS;
    Plots.PltQw->YCaption = us ? "Settlement, in." : "Settlement, m";
    Plots.pltAxial->YCaption = Tension() ? (us ? "Uplift, in." : "Uplift, m") : Plots.PltQw->YCaption;
    // The captions carry their unit; no second one is added to them.
    Plots.PltQw->YUnits.clear();
    Plots.pltAxial->YUnits.clear();
  }

  static void Shape(TGraphPlot& plot, int curves, int points) {
    plot.SetLayerCount(0);
    plot.SetLineCount(0);
    plot.SetLineCount(curves);
    plot.SetPointCount(points);
  }

  // The engine writes one curve per selected method in the legend order,
  // except a user-specified method it could not compute (no layer gives it
  // values). The header's count tells which: a count that fits neither
  // belongs to another choice of methods, and naming its curves by this
  // project's choice would put a method's name on another's capacities.
  void NameCurves() {
    std::vector<int> methods;
    for (int m : kCurveOrder)
      if (Project.MethodSelected[static_cast<std::size_t>(m)] == 1) methods.push_back(m);
    const int selected = static_cast<int>(methods.size());
    const bool userSelected = Project.MethodSelected[kMethodUserSpecified] == 1;
    if (userSelected && Curves == selected - 1) methods.erase(methods.begin());
    CheckFmt<EInOutError>(static_cast<int>(methods.size()) == Curves,
                          "The plot data hold %d capacity curves; the project selects %d methods.", Curves, selected);

    for (int k = 0; k < Curves; ++k) {
      const std::string legend = MethodLegend(methods[static_cast<std::size_t>(k)]);
      for (TGraphPlot* plot : {Plots.pltSkin.get(), Plots.pltUSkin.get(), Plots.pltTip.get(), Plots.pltTotal.get()})
        plot->GetLine(k).Name = legend;
      if (methods[static_cast<std::size_t>(k)] == Method) Selected = k;
    }
    // The load-settlement and q-w curves both come of the load-transfer method.
    Plots.pltAxial->GetLine(0).Name = MethodLegend(Method);
    Plots.PltQw->GetLine(0).Name = MethodLegend(Method);

    // The combined plot shows the load-transfer method's curve; without one
    // it stays empty.
    if (HasSelectedCurve()) {
      Shape(*Plots.pltCombine, 3, Rows);
      Plots.pltCombine->GetLine(0).Name = "Skin Friction";
      Plots.pltCombine->GetLine(1).Name = Tension() ? "Self Weight" : "Tip Resistance";
      Plots.pltCombine->GetLine(2).Name = "Total Capacity";
      Project.ResultPointCount = Rows;
    } else {
      Shape(*Plots.pltCombine, 0, 0);
    }
  }

  void ReadCapacityRows() {
    for (int i = 0; i < Curves; ++i) {
      for (int j = 0; j < Rows; ++j) {
        const long double depth = In.Float();
        const long double skin = In.Float();
        const long double tip = In.Float();
        const long double total = In.Float();
        const long double unitSkin = In.Float();
        Plots.pltSkin->GetPoint(i, j) = {skin, depth};
        Plots.pltTip->GetPoint(i, j) = {tip, depth};
        Plots.pltTotal->GetPoint(i, j) = {total, depth};
        Plots.pltUSkin->GetPoint(i, j) = {unitSkin, depth};
        if (i == Selected) {
          const auto at = static_cast<std::size_t>(j);
          Project.ResultDepth[at] = depth;
          Project.ResultUnitSkin[at] = unitSkin;
          Project.ResultUnitTip[at] = tip;
        }
      }
    }
  }

  void FillCombinedPlot() {
    if (!HasSelectedCurve()) return;
    for (int j = 0; j < Rows; ++j) {
      Plots.pltCombine->GetPoint(0, j) = Plots.pltSkin->GetPoint(Selected, j);
      Plots.pltCombine->GetPoint(1, j) = Plots.pltTip->GetPoint(Selected, j);
      Plots.pltCombine->GetPoint(2, j) = Plots.pltTotal->GetPoint(Selected, j);
    }
  }

  void ReadTZCurves(TGraphPlot& plot, int highest) {
    const int count = In.Count(highest, kTZCurveWords, "t-z curves");
    Shape(plot, count, kTZPoints);
    const char* unit = Units == kUnitsUS ? " ft" : " m";
    for (int c = 0; c < count; ++c) {
      In.Integer();  // curve number
      In.Integer();  // point count, always ten
      plot.GetLine(c).Name = FormatGeneral(In.Float(), 15) + unit;
      for (int k = 0; k < kTZPoints; ++k) {
        const long double transfer = In.Float();
        const long double movement = In.Float();
        plot.GetPoint(c, k) = {movement, transfer};
      }
    }
  }

  void ReadLoadDistribution() {
    for (int c = 0; c < kLoadCurves; ++c) {
      for (int j = 0; j < Rows; ++j) {
        const long double depth = In.Float();
        const long double load = In.Float();
        In.Float();  // movement of the segment
        Plots.pltLoad->GetPoint(c, j) = {load, depth};
      }
    }
  }

  void ReadLoadSettlement() {
    for (int k = 1; k < kSettlementPoints; ++k) {
      const long double headLoad = In.Float();
      const long double headMovement = In.Float();
      const long double tipLoad = In.Float();
      const long double tipMovement = In.Float();
      Plots.pltAxial->GetPoint(0, k) = {headLoad, headMovement};
      Plots.PltQw->GetPoint(0, k) = {tipLoad, tipMovement};
    }
    Plots.pltAxial->GetPoint(0, 0) = {0, 0};
    Plots.PltQw->GetPoint(0, 0) = {0, 0};
    NameLoadCurves();
  }

  // Load-distribution curve c and load-settlement point c + 1 belong to the
  // same assumed tip movement: the curve is named by that point's load at
  // the pile head, as the engine wrote it.
  void NameLoadCurves() {
    const std::string unit = ExpandUnitTokens("F1", Units);
    for (int c = 0; c < kLoadCurves; ++c)
      Plots.pltLoad->GetLine(c).Name =
          "Head Load = " + FormatShownNumber(Plots.pltAxial->GetPoint(0, c + 1).X) + " " + unit;
  }

  TNumberStream& In;
  TProgramData& Project;
  TResultPlots& Plots;
  int Curves = 0;
  int Rows = 0;
  int Units = kUnitsUS;
  int Method = 0;
  int Selected = -1;  // the load-transfer method's capacity curve, -1 for none
};

}  // namespace

bool ReadPlotFile(const std::string& fileName, TProgramData& project, TResultPlots& plots, std::string* reason) {
  plots.Clear();
  try {
    TNumberStream in(fileName);
    TPlotFileReader(in, project, plots).Read();
    return true;
  } catch (const Exception& e) {
    if (reason) *reason = e.what();
  }
  return false;
}

namespace {

namespace fs = std::filesystem;

std::optional<fs::file_time_type> FileTime(const std::string& fileName) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(fileName, ec);
  if (ec) return std::nullopt;
  return time;
}

}  // namespace

bool PlotFileIsCurrent(const std::string& plotFile, const std::string& projectFile) {
  const auto plot = FileTime(plotFile);
  const auto project = FileTime(projectFile);
  return plot && project && *plot >= *project;
}

void KeepPlotFileCurrent(const std::string& plotFile, const std::string& projectFile) {
  const auto plot = FileTime(plotFile);
  const auto project = FileTime(projectFile);
  if (!plot || !project || *plot >= *project) return;
  std::error_code ec;
  fs::last_write_time(plotFile, *project, ec);
}

void AddLayersGraphPlot(TGraphPlot& plot, const TGridTable& layers) {
  if (plot.LineCount() == 0 || plot.PointCount() == 0) return;
  const int count = layers.RowCount();
  plot.SetLayerCount(count);
  plot.SetLayerPointCount(1);
  for (int i = 0; i < count; ++i) {
    TLine& layer = plot.GetLayer(i);
    const int type = layers.GetInteger(layer_column::kSoilType, i);
    layer.Name = type == kSoilSand ? " SAND " : type == kSoilClay ? " CLAY " : "LAYER " + std::to_string(i + 1);
    const long double code = type == kSoilSand ? 7.0L : type == kSoilClay ? 1.0L : 0.0L;
    layer.GetPoint(0) = {code, layers.GetColumn(layer_column::kBottomDepth).GetFloat(i)};
  }
}

}  // namespace korba
