/*
 * Turns a cone penetration record into a depth and qc profile and derives the other displays from
 * it. A layout is checked first, then the file is read into points with depth in Y and scaled qc
 * in X. Filling a plot passes each X through the view's formula and sets matching captions.
 * Adoption fills the project's store with plain qc together with its line count, and reading the
 * project's profile back relies on both.
 */
#include "cpt_profile.h"

#include <cmath>

#include "cpt_table_file.h"
#include "expression_evaluator.h"
#include "main_tables.h"
#include "program_data.h"
#include "word_reader.h"

namespace korba {

namespace {

// A flag of kUnitsSI or above counts as SI, anything lower as US customary.
bool IsSI(int units) { return units >= kUnitsSI; }

// Cone resistance in kPa per SPT blow (qc / N = 0.28 MPa), and ksf in kPa
// for a US customary profile.
constexpr long double kQcPerBlowKPa = 280.0L;
constexpr long double kPaPerKsf = 47.875L;
// The cone factor Nk that turns qc into an undrained shear strength.
constexpr long double kConeFactor = 15.0L;

}  // namespace

// These texts also serve as keys: the unit conversion of the CPT store finds blow counts by
// Caption and swaps axis captions by exact match, so a reworded text no longer matches one already
// held in a plot.
TCptViewCaptions CptViewCaptions(TCptView view, int units) {
  const bool si = IsSI(units);
  const char* depth = si ? "Depth, m" : "Depth, ft";
  switch (view) {
    case TCptView::BlowCount:
      return {"Converted SPT from CPT Data", "SPT, N", depth, "Converted SPT"};
    case TCptView::UndrainedStrength:
      return {"Converted Undrained Shear Strength Su from CPT Data",
              si ? "Undrained Shear Strength Su, kPa" : "Undrained Shear Strength Su, k/ft^2", depth, "Converted Su"};
    case TCptView::ConeResistance:
      break;
  }
  return {"CPT Profile", si ? "Qc, kPa" : "Qc, ksf", depth, "CPT Data"};
}

long double CptViewValue(TCptView view, long double qc, int units) {
  switch (view) {
    case TCptView::BlowCount:
      // In SI, 2800 kPa gives N = 10; in US units, 10 ksf becomes 478.75 kPa and gives N of about
      // 1.71.
      return IsSI(units) ? qc / kQcPerBlowKPa : qc * kPaPerKsf / kQcPerBlowKPa;
    case TCptView::UndrainedStrength:
      // Nk has no unit, so Su stays in the unit of qc: 30 ksf gives 2 ksf.
      return qc / kConeFactor;
    case TCptView::ConeResistance:
      break;
  }
  return qc;
}

std::string CptLayoutProblem(const TCptFileLayout& layout) {
  if (layout.LineCount < kMinCptLines)
    return FormatText("The number of data lines to be read from the file is %d; it must be at least %d.",
                      {std::to_string(layout.LineCount), std::to_string(kMinCptLines)});
  if (layout.LineCount > kMaxCptPoints)
    return FormatText("The number of data lines to be read from the file is %d; the analysis takes at most %d "
                      "CPT points.",
                      {std::to_string(layout.LineCount), std::to_string(kMaxCptPoints)});
  if (layout.HeaderLines > kMaxCptHeaderLines)
    return FormatText("The number of header lines is %d; it must be at most %d.",
                      {std::to_string(layout.HeaderLines), std::to_string(kMaxCptHeaderLines)});
  if (layout.Columns < kMinCptColumns || layout.Columns > kMaxCptColumns)
    return FormatText("The number of data columns per line is %d; it must be from %d to %d (the first two "
                      "columns are depth and Qc).",
                      {std::to_string(layout.Columns), std::to_string(kMinCptColumns), std::to_string(kMaxCptColumns)});
  if (!std::isfinite(layout.Ua)) return "The unit conversion factor for stress, Ua, is not a number.";
  return {};
}

std::vector<TFloatPoint> ReadCptDataFile(const std::string& fileName, const TCptFileLayout& layout) {
  // Checked before the file is opened; it also ensures that LineCount is positive when it becomes
  // the vector's size below.
  if (const std::string problem = CptLayoutProblem(layout); !problem.empty()) throw EInOutError(problem);
  TWordReader reader(fileName);
  for (int h = 0; h < layout.HeaderLines; ++h) reader.ReadLine();
  std::vector<TFloatPoint> points(static_cast<std::size_t>(layout.LineCount));
  for (std::size_t i = 0; i < points.size(); ++i) {
    TFloatPoint& point = points[i];
    // Columns from the third on are read and dropped, yet each must still be a readable number.
    for (int k = 1; k <= layout.Columns; ++k) {
      const long double v = reader.ReadFloat();
      if (k == 1) {
        point.Y = v;
        // The analysis looks qc up between the readings above and below a
        // depth: a sounding must run downward, else every depth would take
        // the first reading's qc.
        FailIfFmt<EInOutError>(i > 0 && v < points[i - 1].Y,
                               "Error on Line %d\rThe depth is less than the depth of the line above it; the depths "
                               "must increase down the file.",
                               reader.LineIndex() + 1);
      }
      if (k == 2) {
        // Ua is applied here only, so later code takes X as ksf or kPa: 2.5 MPa with Ua = 1000 is
        // stored as 2500. The product can leave the range even when both factors are within it,
        // hence the check.
        point.X = layout.Ua * v;
        FailIfFmt<EInOutError>(!IsFileNumber(point.X),
                               "Error on Line %d\rThe cone resistance times Ua is beyond the range of numbers.",
                               reader.LineIndex() + 1);
      }
    }
    // Whatever follows the C-th number is not read.
    reader.ReadLine();
  }
  return points;
}

void SetCptView(TGraphPlot& plot, TCptView view, const std::vector<TFloatPoint>& qcProfile, int units) {
  const TCptViewCaptions captions = CptViewCaptions(view, units);
  plot.Caption = captions.Caption;
  plot.XCaption = captions.XCaption;
  plot.YCaption = captions.YCaption;
  plot.SetUnits(units);
  plot.SetLineCount(1);
  TLine& line = plot.GetLine(0);
  line.Name = captions.CurveName;
  // The profile passed in must not be this curve's own Points, since clearing them would empty it
  // before the copy.
  line.Points.clear();
  line.Points.reserve(qcProfile.size());
  for (const TFloatPoint& point : qcProfile) line.Points.push_back({CptViewValue(view, point.X, units), point.Y});
}

void AdoptCptProfile(TProgramData& project, const std::vector<TFloatPoint>& qcProfile) {
  SetCptView(*project.Tables().MotionInput, TCptView::ConeResistance, qcProfile, project.Units);
  // CptPointCount caps the profile at this number, so a stale smaller count would cut off the
  // deepest points.
  project.CptLinesRead = static_cast<int>(qcProfile.size());
  // New CPT data replace a table that could not be read.
  project.UnreadableCptTable.reset();
}

std::vector<TFloatPoint> ProjectCptProfile(const TProgramData& project) {
  const TGraphPlot& store = *project.Tables().MotionInput;
  const int count = CptPointCount(store, project.CptLinesRead);
  // A store without a curve counts as 0 points, so this return also keeps GetLine(0) from being
  // called on it. With 40 lines read but 25 points in the curve, the count is 25.
  if (count == 0) return {};
  const std::vector<TFloatPoint>& points = store.GetLine(0).Points;
  return {points.begin(), points.begin() + count};
}

}  // namespace korba
