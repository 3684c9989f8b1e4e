#include "program_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cpt_table_file.h"
#include "expression_evaluator.h"
#include "input_rules.h"
#include "unit_system_change.h"
#include "utilities.h"

namespace korba {

namespace {

constexpr int kGeneralDigits = 10;
// Windows show a value with the digits the file keeps of it.
static_assert(kGeneralDigits == kShownDigits);

// Mantissa d.dd and the exponent with at least minDigits digits and a sign.
std::string ExponentText(long double value, int minDigits) {
  if (!std::isfinite(value)) return FormatGeneral(value, kGeneralDigits);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2);
  const std::string sci(buf, r.ptr);  // "-2.50e+01"
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return sci.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + digits;
}

}  // namespace

TUnitFactors UnitFactorsTo(int units) {
  if (units >= kUnitsSI) return {0.00444822199911631L, 0.0254000000001016L, 25.4000000001016L, 0.3048000000012192L};
  return {224.8089237L, 39.37007874L, 0.03937007874L, 3.280839895L};
}

std::string UnreadableCptMessage(const TUnreadableCptTable& table) {
  return FormatText("The CPT data of the project could not be read from %s\r%s", {table.FileName, table.Reason});
}

std::string FloatToTextG10(long double value) { return FormatGeneral(value, kGeneralDigits); }

long double ProjectFileValue(long double value) {
  long double held = value;
  // A value without a number's text (infinity) stays as it is.
  return TextToFloat(FloatToTextG10(value), held) ? held : value;
}

std::string FloatToTextE1(long double value) { return ExponentText(value, 1); }
std::string FloatToTextE2(long double value) { return ExponentText(value, 2); }

TProgramData::TProgramData(TMainTables& tables) : Tables_(&tables) {
  // A fresh project: the fields hold their defaults already; the tables
  // take the default unit system, start over with fresh rows, and the CPT
  // profile of a previous project goes with it.
  for (TGridTable* table : Tables_->GridTables()) table->SetUnits(Units);
  Tables_->ResetRows();
  Tables_->MotionInput->SetLineCount(0);
  Tables_->MotionInput->SetUnits(Units);
  Tables_->SetModified(false);
}

void TProgramData::SetUnits(int units) {
  units = units > kUnitsSI ? kUnitsSI : (units < kUnitsUS ? kUnitsUS : units);
  // The values are in the current system already: converting them again
  // would scale every length, area and modulus a second time (the tables
  // and the CPT store keep the same rule).
  if (units == Units) return;
  const int previous = Units;
  Units = units;
  for (TGridTable* table : Tables_->GridTables()) table->SetUnits(units);
  // The stick-up and the user's critical depth are among them: lengths along
  // the pile like the others; left unconverted, 2 ft of stick-up would
  // become 2 m.
  for (const TConvertedValue& value : ConvertedProjectValues(*this, units)) this->*value.Field *= value.Factor;
  ConvertCptStore(*Tables_->MotionInput, previous, units);
}

bool TProgramData::KeepsUserSpecifiedValues() const {
  return MethodSelected[kMethodUserSpecified] == 1 || SettlementMethod == kMethodUserSpecified;
}

std::vector<std::string> TProgramData::EngineInputProblems() const {
  std::vector<std::string> problems;
  const int layers = Tables_->D->RowCount();
  const auto count = [](int n) { return std::to_string(n); };
  if (layers == 0) {
    problems.push_back("The project has no soil layer.\rPlease check input data (Soil Layers Window)");
  } else if (layers > kMaxLayers) {
    problems.push_back(FormatText("The project has %d soil layers; the analysis takes at most %d.\r"
                                  "Please check input data (Soil Layers Window)",
                                  {count(layers), count(kMaxLayers)}));
  }
  // A perimeter of 0 marks a circular section in the project file, and an
  // H-pile is noncircular whatever the file holds: without a perimeter the
  // engine would take the outside diameter of a circular section.
  if ((!Circular || PileType == kPileHPile) && !(Perimeter > 0))
    problems.push_back("The perimeter of the noncircular section should be greater than zero.\r"
                       "Please check input data (Noncircular Pile Properties)");
  const int depths = Tables_->TblTZDepth->RowCount();
  if (PrintTZCurves == 1 && depths > kMaxTZDepths) {
    problems.push_back(FormatText("The project has %d depths for t-z curves; the analysis takes at most %d.\r"
                                  "Please check input data (Option of Printing t-z Curves)",
                                  {count(depths), count(kMaxTZDepths)}));
  }
  const int sections = Tables_->Sectionaldata->RowCount();
  if (sections > kMaxSectionRows) {
    problems.push_back(FormatText("The project has %d cross section areas; the analysis takes at most %d.\r"
                                  "Please check input data (Cross Section Area)",
                                  {count(sections), count(kMaxSectionRows)}));
  }
  const int points = CptPointCount(*Tables_->MotionInput, CptLinesRead);
  if (points > kMaxCptPoints) {
    problems.push_back(FormatText("The CPT data hold %d points; the analysis takes at most %d.\r"
                                  "Please check input data (Data of Cone Penetration Test)",
                                  {count(points), count(kMaxCptPoints)}));
  }
  // Without its CPT data the cone-based methods would run on the soil
  // layers alone and give other capacities, without a word.
  if (UnreadableCptTable) {
    problems.push_back(UnreadableCptMessage(*UnreadableCptTable) +
                       "\rMend the file and open the project again, or read the CPT data anew.\r"
                       "Please check input data (Data of Cone Penetration Test)");
  }
  return problems;
}

}  // namespace korba
