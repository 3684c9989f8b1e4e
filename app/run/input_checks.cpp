#include "input_checks.h"

#include <charconv>
#include <cmath>

#include "columns.h"
#include "main_tables.h"

namespace korba {

namespace {

// Degrees to radians as the check has always used it.
constexpr long double kRadiansPerDegree = 0.01745L;

std::string Fixed3(long double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 3);
  return std::string(buf, r.ptr);
}

// A tapered pile narrows by 2 L tan(angle) from head to tip; the angle must
// leave the tip a diameter.
void CheckTaper(const TProgramData& p, std::vector<std::string>& warnings) {
  const bool taperedType = p.PileType == 2 || p.PileType == 4 || p.PileType == 5 || p.PileType == 7;
  if (p.MethodSelected[kMethodFHWA] != 1 || !taperedType || !(p.TaperAngle > 0)) return;
  // Pile length in the unit of the diameter: inches or millimetres.
  const long double length = p.TotalLength * (p.Units == kUnitsSI ? 1000 : 12);
  const long double tip = p.OuterDiameter - 2 * length * std::tan(p.TaperAngle * kRadiansPerDegree);
  if (!(tip < 0)) return;
  const long double largest = std::atan(p.OuterDiameter / 2 / length) / kRadiansPerDegree;
  warnings.push_back("Taper angle is large since it generates a negative diameter at tip of pile.\r"
                     "Taper angle should be smaller than " +
                     Fixed3(largest) + " degrees.\rPlease check input data (Pile Material Window)");
}

void CheckModulus(const TProgramData& p, std::vector<std::string>& warnings) {
  if (p.ElasticModulus > 0) return;
  warnings.push_back("Modulus of Elasticity should be greater than zero.\r"
                     "Please check input data (Pile Material Window)");
}

// ICP/MTD, Fugro and UWA take the inner friction of an open pipe from the
// remolded strength; a clay layer without one at top and bottom cannot run.
void CheckRemoldedStrength(const TProgramData& p, std::vector<std::string>& warnings) {
  const char* method = p.MethodSelected[kMethodICP] == 1     ? "ICP/MTD"
                       : p.MethodSelected[kMethodFugro] == 1 ? "Fugro"
                       : p.MethodSelected[kMethodUWA] == 1   ? "UWA"
                                                             : nullptr;
  if (!method) return;
  const TGridTable& layers = *p.Tables().D;
  for (int row = 0; row < layers.RowCount(); ++row) {
    if (layers.GetInteger(layer_column::kSoilType, row) != kSoilClay) continue;
    const TGridTable* clay = layers.GetColumn(layer_column::kLayerData).GetTable(row);
    if (!clay || clay->RowCount() < 2) continue;
    const TColumn& remolded = clay->GetColumn(clay_column::kRemoldedStrength);
    if (remolded.GetFloat(kLayerTopRow) != 0 || remolded.GetFloat(kLayerBottomRow) != 0) continue;
    warnings.push_back("Remolded Shear Strength for layer " + std::to_string(row + 1) +
                       " should be greater than zero \rwhile using " + method +
                       " Method.\rPlease check input data (Soils/Clay Window)");
    return;
  }
}

}  // namespace

std::vector<std::string> CheckInputData(const TProgramData& project) {
  std::vector<std::string> warnings;
  CheckTaper(project, warnings);
  CheckModulus(project, warnings);
  CheckRemoldedStrength(project, warnings);
  for (std::string& problem : project.EngineInputProblems()) warnings.push_back(std::move(problem));
  return warnings;
}

}  // namespace korba
