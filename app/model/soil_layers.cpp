#include "soil_layers.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "columns.h"

namespace korba {

namespace {

TGridTable& LayerData(TGridTable& layers, int layer) {
  TGridTable* table = layers.GetColumn(layer_column::kLayerData).GetTable(layer);
  CheckFmt<EListError>(table != nullptr, "Soil layer %d has no soil data.", layer + 1);
  return *table;
}

// One parameter column of a layer, top and bottom, as the table holds it
// (blow counts as integers, every other column as a number).
struct TColumnValues {
  int Column = 0;
  bool Integer = false;
  std::array<long double, 2> Values{};
};

TColumnValues Take(const TGridTable& data, int column) {
  TColumnValues taken;
  taken.Column = column;
  taken.Integer = dynamic_cast<const TIntColumn*>(&data.GetColumn(column)) != nullptr;
  for (int row : {kLayerTopRow, kLayerBottomRow})
    taken.Values[static_cast<std::size_t>(row)] =
        taken.Integer ? data.GetColumn(column).GetInteger(row) : data.GetColumn(column).GetFloat(row);
  return taken;
}

void Put(TGridTable& data, int column, const TColumnValues& taken) {
  for (int row : {kLayerTopRow, kLayerBottomRow}) {
    const long double value = taken.Values[static_cast<std::size_t>(row)];
    if (dynamic_cast<TIntColumn*>(&data.GetColumn(column)))
      data.GetColumn(column).SetInteger(row, static_cast<std::int32_t>(value));
    else
      data.GetColumn(column).SetFloat(row, value);
  }
}

}  // namespace

bool CanAddLayer(int layers) { return layers < kMaxLayers; }
bool CanInsertLayer(int layers) { return layers > 0 && layers < kMaxLayers; }
bool CanDeleteLayer(int layers) { return layers > 1; }

// The table's own new row is the new layer: type 1 with a fresh sand table,
// every number at its column default (0, the factors 1).
void AddSoilLayer(TGridTable& layers) {
  FailIf<EListError>(!CanAddLayer(layers.RowCount()), "The soil profile holds 40 layers at most.");
  layers.SetRowCount(layers.RowCount() + 1);
}

void InsertSoilLayer(TGridTable& layers, int at) {
  FailIf<EListError>(!CanInsertLayer(layers.RowCount()), "The soil profile holds 40 layers at most.");
  layers.InsertRowGroup(at);
}

void DeleteSoilLayer(TGridTable& layers, int at) {
  FailIf<EListError>(!CanDeleteLayer(layers.RowCount()), "The soil profile keeps at least one layer.");
  layers.DeleteRowGroup(at);
}

void ChangeSoilType(TGridTable& layers, int layer, int type) {
  FailIfFmt<EListError>(type < kSoilSand || type > kSoilSilt, "Soil type %d is none of sand, clay and silt.", type);
  const int old = layers.GetInteger(layer_column::kSoilType, layer);
  if (old == type) return;

  // Unit weights and the user's unit values mean the same in every type.
  std::vector<std::pair<int, TColumnValues>> kept;  // (new column, values)
  const TGridTable& before = LayerData(layers, layer);
  for (int column : {sand_column::kUnitWeight, sand_column::kUserFriction, sand_column::kUserBearing})
    kept.emplace_back(column, Take(before, column));
  const bool granular = [](int t) { return t == kSoilSand || t == kSoilSilt; }(old) &&
                        (type == kSoilSand || type == kSoilSilt);
  if (granular) {
    // Sand and silt share friction angle, blow counts and Ko in one place.
    for (int column : {sand_column::kFrictionAngle, sand_column::kBlowCount, sand_column::kKo})
      kept.emplace_back(column, Take(before, column));
  } else if (old == kSoilSilt && type == kSoilClay) {
    kept.emplace_back(clay_column::kUndrainedStrength, Take(before, silt_column::kUndrainedStrength));
  } else if (old == kSoilClay && type == kSoilSilt) {
    kept.emplace_back(silt_column::kUndrainedStrength, Take(before, clay_column::kUndrainedStrength));
  }

  // A new type gives the layer a fresh table of that type.
  layers.GetColumn(layer_column::kSoilType).SetInteger(layer, type);
  TGridTable& after = LayerData(layers, layer);
  for (const auto& [column, values] : kept) Put(after, column, values);
}

namespace {

void AppendValues(const TGridTable& table, std::vector<long double>& values) {
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < table.ColumnCount(); ++column) {
      const TColumn& c = table.GetColumn(column);
      if (dynamic_cast<const TTableColumn*>(&c)) {
        if (const TGridTable* nested = c.GetTable(row)) AppendValues(*nested, values);
      } else if (dynamic_cast<const TFloatColumn*>(&c)) {
        values.push_back(c.GetFloat(row));
      } else {
        values.push_back(c.GetInteger(row));
      }
    }
  }
}

}  // namespace

std::vector<long double> TableValues(const TGridTable& table) {
  std::vector<long double> values;
  AppendValues(table, values);
  return values;
}

bool UsesQc(const TProgramData& project) {
  for (int m : {kMethodNGI, kMethodICP, kMethodFugro, kMethodUWA})
    if (project.MethodSelected[static_cast<std::size_t>(m)] == 1) return true;
  return false;
}

TSandKoUse SandKoUse(const TProgramData& project) {
  const auto chosen = [&](int m) { return project.MethodSelected[static_cast<std::size_t>(m)] == 1; };
  if (chosen(kMethodAPI)) return {TSandKoSection::Api, true, true};
  if (chosen(kMethodUSACE)) return {TSandKoSection::Usace, true, false};
  if (chosen(kMethodLambda)) return {TSandKoSection::Lambda, true, false};
  return {TSandKoSection::Api, false, false};
}

int RoundBlowCount(long double count) {
  // The entries take 0 to 100 only; the clamp keeps any other caller within
  // what an integer column can hold.
  const long double rounded = std::nearbyint(count);
  if (!(rounded >= kMinBlowCount)) return kMinBlowCount;
  if (rounded > kMaxBlowCount) return kMaxBlowCount;
  return static_cast<int>(rounded);
}

void KeepStrengthChoice(TGridTable& layerData, bool byBlowCounts) {
  for (int row : {kLayerTopRow, kLayerBottomRow}) {
    if (byBlowCounts)
      layerData.GetColumn(sand_column::kFrictionAngle).SetFloat(row, 0);
    else
      layerData.GetColumn(sand_column::kBlowCount).SetInteger(row, 0);
  }
}

bool DescribedByBlowCounts(const TGridTable& layerData) {
  // The analysis takes a friction angle given at either row over the blow
  // counts (it interpolates the angle through the layer and turns to the
  // blow count only where no angle is left): blow counts describe the layer
  // only when no angle is given.
  for (int row : {kLayerTopRow, kLayerBottomRow})
    if (layerData.GetColumn(sand_column::kFrictionAngle).GetFloat(row) > 0) return false;
  return layerData.GetInteger(sand_column::kBlowCount, kLayerTopRow) != 0 ||
         layerData.GetInteger(sand_column::kBlowCount, kLayerBottomRow) != 0;
}

bool IsAdhesionChoice(int value) { return value >= kAdhesionByProgram && value <= kAdhesionGraphs; }

}  // namespace korba
