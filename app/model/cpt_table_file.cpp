#include "cpt_table_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "cpt_profile.h"
#include "expression_evaluator.h"
#include "program_data.h"
#include "text_file_rules.h"
#include "word_reader.h"

namespace korba {

namespace {

// A number as the shortest text that reads back as the very same number:
// the general format of up to 18 significant digits where that is enough,
// else all the digits it takes (up to 21 for a long double).
std::string ExactNumberText(long double value) {
  std::string text = FormatGeneral(value, kEntryDigits);
  long double back = 0;
  if (!std::isfinite(value) || (TextToFloat(text, back) && back == value)) return text;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

int UnitIndex(int units) { return units >= kUnitsSI ? 1 : 0; }

// The caption for the other unit system when it is an axis caption of one
// of the CPT views.
void Relabel(std::string& caption, int fromUnits, int toUnits) {
  for (TCptView view : {TCptView::ConeResistance, TCptView::BlowCount, TCptView::UndrainedStrength}) {
    const TCptViewCaptions from = CptViewCaptions(view, fromUnits);
    const TCptViewCaptions to = CptViewCaptions(view, toUnits);
    if (caption == from.XCaption) {
      caption = to.XCaption;
      return;
    }
    if (caption == from.YCaption) {
      caption = to.YCaption;
      return;
    }
  }
}

}  // namespace

int CptPointCount(const TGraphPlot& store, int linesRead) {
  const int available = store.LineCount() > 0 ? store.GetLine(0).PointCount() : 0;
  return std::clamp(linesRead, 0, available);
}

std::string CptTableText(const TGraphPlot& store, int units, int pointCount) {
  pointCount = CptPointCount(store, pointCount);
  std::string text = " " + std::to_string(units) + " " + std::to_string(pointCount) + kFileLineEnd;
  for (int k = 0; k < pointCount; ++k) {
    const TFloatPoint& point = store.GetLine(0).GetPoint(k);
    text += "  " + ExactNumberText(point.Y) + "  " + ExactNumberText(point.X) + kFileLineEnd;
  }
  return text;
}

int ReadCptTableFile(const std::string& fileName, TGraphPlot& store, int projectUnits) {
  TWordReader reader(fileName);
  const int fileUnits = reader.ReadInteger();
  // Two numbers per point.
  const int count = ReadCount(reader, 2);
  std::vector<TFloatPoint> points(static_cast<std::size_t>(count));
  for (TFloatPoint& point : points) {
    point.Y = reader.ReadFloat();
    point.X = reader.ReadFloat();
  }

  // The unit flag tells in which system the points were written.
  const bool otherUnits = (fileUnits == kUnitsUS || fileUnits == kUnitsSI) && fileUnits != projectUnits;
  if (otherUnits) {
    // Converted into the project's units, every point must still be a
    // number the analysis reads.
    TGraphPlot written;
    SetCptView(written, TCptView::ConeResistance, points, fileUnits);
    if (const auto beyond = CptPointBeyondFileRange(written, fileUnits, projectUnits))
      throw EInOutError(FormatText("Error on Line %d\rThe %s %s, converted into the units of the project, is "
                                   "beyond the range of numbers the analysis reads.",
                                   {std::to_string(beyond->Index + 2), beyond->Depth ? "depth" : "cone resistance",
                                    FormatShownNumber(beyond->Value)}));
  }
  store.SetLineCount(0);
  SetCptView(store, TCptView::ConeResistance, points, otherUnits ? fileUnits : projectUnits);
  if (otherUnits) {
    ConvertCptStore(store, fileUnits, projectUnits);
    store.SetUnits(projectUnits);
  }
  return count;
}

namespace {

// What a change of unit system multiplies the points of the store by.
struct TCptFactors {
  long double Depth;
  long double Value;
};

TCptFactors CptFactors(const TGraphPlot& store, int fromUnits, int toUnits) {
  if (UnitIndex(fromUnits) == UnitIndex(toUnits)) return {1, 1};
  const TUnitFactors f = UnitFactorsTo(toUnits);
  // qc is in ksf (US customary) or kPa (SI): kips, not pounds, per ft^2.
  const long double kilo = toUnits >= kUnitsSI ? 1000.0L : 0.001L;
  const long double stress = f.Force * kilo / (f.LengthC * f.LengthC);
  const bool blowCounts = store.Caption == CptViewCaptions(TCptView::BlowCount, fromUnits).Caption;
  return {f.LengthC, blowCounts ? 1.0L : stress};
}

}  // namespace

void ConvertCptStore(TGraphPlot& store, int fromUnits, int toUnits) {
  if (UnitIndex(fromUnits) == UnitIndex(toUnits)) return;
  const TCptFactors factors = CptFactors(store, fromUnits, toUnits);
  for (int i = 0; i < store.LineCount(); ++i) {
    for (TFloatPoint& point : store.GetLine(i).Points) {
      point.Y *= factors.Depth;
      point.X *= factors.Value;
    }
  }
  Relabel(store.XCaption, fromUnits, toUnits);
  Relabel(store.YCaption, fromUnits, toUnits);
}

std::optional<TConvertedCptPoint> CptPointBeyondFileRange(const TGraphPlot& store, int fromUnits, int toUnits) {
  const TCptFactors factors = CptFactors(store, fromUnits, toUnits);
  for (int i = 0; i < store.LineCount(); ++i) {
    const std::vector<TFloatPoint>& points = store.GetLine(i).Points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const TFloatPoint& point = points[k];
      const TFloatPoint converted{point.X * factors.Value, point.Y * factors.Depth};
      if (!IsFileNumber(converted.Y)) return TConvertedCptPoint{static_cast<int>(k), true, point.Y, converted.Y};
      if (!IsFileNumber(converted.X)) return TConvertedCptPoint{static_cast<int>(k), false, point.X, converted.X};
    }
  }
  return std::nullopt;
}

}  // namespace korba
