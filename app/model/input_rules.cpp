/*
 * Answers questions about a project's pile and methods from its stored fields, and turns silt rows
 * of the layer table into sand. The predicates build on each other: the taper rule first needs a
 * tapered pile, the lower-end rule first needs an inner diameter. Only the silt conversion writes
 * anything, and it works on the tables rather than the project.
 */
#include "input_rules.h"

#include <array>
#include <numeric>

#include "columns.h"
#include "soil_layers.h"

namespace korba {

bool IsTaperedPile(int pileType) {
  return pileType == kPileTimber || pileType == kPileRaymondStepTaper || pileType == kPileRaymondUniformTaper ||
         pileType == kPileMonotubeTaper;
}

bool KeepsTaperAngle(int pileType, const TProgramData& project) {
  return IsTaperedPile(pileType) && project.MethodSelected[kMethodFHWA] == 1;
}

long double DisplayedSectionArea(int pileType, bool circularConcrete, const TProgramData& project) {
  const bool concrete = pileType == kPilePrecastConcrete;
  if (pileType == kPileHPile || (concrete && !circularConcrete)) return project.TipArea;
  const long double od = project.OuterDiameter;
  const long double id = project.InnerDiameter;
  // An OD of 12 and an ID of 10 give (144 - 100) x 3.1416 / 4 = 34.56 for a pipe, while a timber
  // pile of that OD ignores the ID.
  long double area = (pileType == kPileSteelPipe || concrete) ? (od * od - id * id) * 3.1416L / 4
                                                              : od * od * 3.1416L / 4;
  // Diameters in mm give mm^2; the project keeps areas in m^2.
  if (project.Units != kUnitsUS) area = area / 1000 / 1000;
  return area;
}

bool HasInnerDiameter(const TProgramData& project) {
  return project.PileType == kPileSteelPipe || (project.PileType == kPilePrecastConcrete && project.Circular);
}

bool HasLowerEndSection(const TProgramData& project) { return HasInnerDiameter(project) && !project.ClosedEnd; }

bool KeepsSiltLayers(const TProgramData& project) {
  const auto& selected = project.MethodSelected;
  // The sum starts at element 1, so element 0 never counts as a method.
  const int count = std::accumulate(selected.begin() + 1, selected.end(), 0);
  return selected[kMethodUSACE] == 1 && count == 1;
}

int ConvertSiltLayersToSand(TMainTables& tables) {
  TGridTable& layers = *tables.D;
  int converted = 0;
  for (int row = 0; row < layers.RowCount(); ++row) {
    if (layers.GetInteger(layer_column::kSoilType, row) != kSoilSilt) continue;
    ChangeSoilType(layers, row, kSoilSand);
    ++converted;
  }
  return converted;
}

}  // namespace korba
