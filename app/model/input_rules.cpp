#include "input_rules.h"

#include <array>
#include <numeric>

#include "columns.h"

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
  long double area = (pileType == kPileSteelPipe || concrete) ? (od * od - id * id) * 3.1416L / 4
                                                              : od * od * 3.1416L / 4;
  // Diameters in mm give mm^2; the project keeps areas in m^2.
  if (project.Units != kUnitsUS) area = area / 1000 / 1000;
  return area;
}

bool HasInnerDiameter(const TProgramData& project) {
  return project.PileType == kPileSteelPipe || (project.PileType == kPilePrecastConcrete && project.Circular);
}

bool KeepsSiltLayers(const TProgramData& project) {
  const auto& selected = project.MethodSelected;
  const int count = std::accumulate(selected.begin() + 1, selected.end(), 0);
  return selected[kMethodUSACE] == 1 && count == 1;
}

int ConvertSiltLayersToSand(TMainTables& tables) {
  // The columns a silt layer shares with a sand layer, at the same places.
  constexpr std::array<int, 4> kShared{silt_column::kUnitWeight, silt_column::kFrictionAngle,
                                       silt_column::kBlowCount, silt_column::kKo};
  static_assert(silt_column::kUnitWeight == sand_column::kUnitWeight &&
                silt_column::kFrictionAngle == sand_column::kFrictionAngle &&
                silt_column::kBlowCount == sand_column::kBlowCount && silt_column::kKo == sand_column::kKo);
  TGridTable& layers = *tables.D;
  TColumn& soilType = layers.GetColumn(layer_column::kSoilType);
  TColumn& layerData = layers.GetColumn(layer_column::kLayerData);
  int converted = 0;
  for (int row = 0; row < layers.RowCount(); ++row) {
    if (soilType.GetInteger(row) != kSoilSilt) continue;
    std::array<std::array<long double, kShared.size()>, 2> values{};
    if (const TGridTable* silt = layerData.GetTable(row)) {
      for (int r : {kLayerTopRow, kLayerBottomRow})
        for (std::size_t c = 0; c < kShared.size(); ++c)
          values[r][c] = kShared[c] == silt_column::kBlowCount ? silt->GetColumn(kShared[c]).GetInteger(r)
                                                               : silt->GetColumn(kShared[c]).GetFloat(r);
    }
    // A new soil type gives the layer a fresh parameter table of that type.
    soilType.SetInteger(row, kSoilSand);
    if (TGridTable* sand = layerData.GetTable(row)) {
      for (int r : {kLayerTopRow, kLayerBottomRow})
        for (std::size_t c = 0; c < kShared.size(); ++c) {
          TColumn& column = sand->GetColumn(kShared[c]);
          if (kShared[c] == sand_column::kBlowCount)
            column.SetInteger(r, static_cast<std::int32_t>(values[r][c]));
          else
            column.SetFloat(r, values[r][c]);
        }
    }
    ++converted;
  }
  return converted;
}

}  // namespace korba
