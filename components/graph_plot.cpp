/*
 * Keeps the curves and bars of a plot in step with their owner and builds the legend and axis
 * texts shown for them. A line takes its size and number from the owner when it is constructed,
 * and later looks itself up in the owner's list to find its legend. Axis titles pass through two
 * token replacements, force first and then length.
 */
#include "graph_plot.h"

#include "expression_evaluator.h"
#include "string_helpers.h"

namespace korba {

TLine::TLine(TGraphPlot& owner) : Owner(&owner) {
  SetPointCount(owner.PointCount());
  // SetCount constructs a line before adding it, so with two curves present the new one gets 3.
  Number = owner.LineCount() + 1;
}

TFloatPoint& TLine::GetPoint(int j) {
  // With no points the upper bound is -1, so every j throws.
  CheckFmt<EListError>(InRangeInt(j, 0, PointCount() - 1), "List index out of bounds (%d)", j);
  return Points[static_cast<std::size_t>(j)];
}

const TFloatPoint& TLine::GetPoint(int j) const { return const_cast<TLine*>(this)->GetPoint(j); }

void TLine::SetPointCount(int n) { Points.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }

std::string TLine::GetLegendText() const {
  if (!Name.empty()) return Name;
  const int k = Owner->Lines.IndexOf(this);
  if (k < 0) return Name;
  // Captions may be shorter than Lines; an empty caption within its range is still returned,
  // without falling back to CurveName.
  if (static_cast<std::size_t>(k) < Owner->Captions.size()) return Owner->Captions[static_cast<std::size_t>(k)];
  return Owner->CurveName + FormatGeneral(Number, 15);
}

TGraphPlot::~TGraphPlot() {
  if (PlotForm) PlotForm->PlotGone();
}

void TGraphPlot::SetUnits(int units) { units_ = units < 1 ? 1 : (units > 3 ? 3 : units); }

int TGraphPlot::FirstPointCount(const TObjectList<TLine>& list) {
  return list.Count() == 0 ? 0 : list.GetItem(0)->PointCount();
}

void TGraphPlot::SetCount(TObjectList<TLine>& list, int n) {
  // Lines go from the end, so the remaining curves keep their indexes and captions.
  const int target = n < 0 ? 0 : n;
  while (list.Count() > target) list.Delete(list.Count() - 1);
  while (list.Count() < target) list.Add(new TLine(*this));
}

void TGraphPlot::SetPoints(TObjectList<TLine>& list, int n) {
  for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->SetPointCount(n);
}

namespace {

struct UnitWords {
  const char* f;
  const char* f1;
  const char* f2;
  const char* l;
  const char* l1;
  const char* l2;
};

constexpr UnitWords kUsCustomary = {"lbs", "kips", "tons", "in", "in", "ft"};
constexpr UnitWords kSi = {"kN", "kN", "kN", "m", "mm", "m"};

// One kind of token per family: the longest-numbered token present wins,
// and only it is replaced.
std::string ExpandFamily(std::string text, char letter, const char* plain, const char* one, const char* two) {
  const std::string token2 = std::string(1, letter) + "2";
  const std::string token1 = std::string(1, letter) + "1";
  // Numbered tokens are tested first, since replacing plain F in "F2" would leave "lbs2".
  if (PosFrom(token2, text, 1) > 0) return ReplaceAll(text, token2, two);
  if (PosFrom(token1, text, 1) > 0) return ReplaceAll(text, token1, one);
  return ReplaceAll(text, std::string(1, letter), plain);
}

}  // namespace

std::string ExpandUnitTokens(std::string_view unitTemplate, int unitSystem) {
  if (unitSystem >= 3) return std::string(unitTemplate);
  const UnitWords& w = unitSystem == 2 ? kSi : kUsCustomary;
  // No force word contains a capital L, so the length pass cannot alter it: "F/L2" in system 1
  // becomes "lbs/L2", then "lbs/ft".
  std::string text = ExpandFamily(std::string(unitTemplate), 'F', w.f, w.f1, w.f2);
  return ExpandFamily(std::move(text), 'L', w.l, w.l1, w.l2);
}

std::string AxisTitle(const std::string& caption, const std::string& unitTemplate, int unitSystem) {
  if (unitTemplate.empty()) return caption;
  return caption + " (" + ExpandUnitTokens(unitTemplate, unitSystem) + ")";
}

}  // namespace korba
