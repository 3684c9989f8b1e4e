// A small soil-layer table built in code, as the program builds its own:
// three per-soil-type templates and a layer table whose enumeration column 0
// chooses the template of each row's nested table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "columns.h"
#include "grid_table.h"

namespace korba::testing {

inline std::unique_ptr<TGridTable> MakeTemplate(const std::string& caption) {
  auto table = std::make_unique<TGridTable>();
  table->Caption = caption;
  auto& weight = table->AddColumn<TFloatColumn>({"Unit", "Weight"});
  weight.UnitsTemplate = "F/L2^3";
  weight.Default = 120;
  auto& strength = table->AddColumn<TFloatColumn>({"Strength"});
  strength.UnitsTemplate = "F/L2^2";
  table->SetRowCount(1);
  return table;
}

struct SoilTables {
  std::unique_ptr<TGridTable> Sand = MakeTemplate("Sand Layer Data");
  std::unique_ptr<TGridTable> Clay = MakeTemplate("Clay Layer Data");
  std::unique_ptr<TGridTable> Silt = MakeTemplate("Silt Layer Data");
  std::unique_ptr<TGridTable> Layers = std::make_unique<TGridTable>();
  TEnumColumn* SoilType = nullptr;
  TFloatColumn* Bottom = nullptr;
  TTableColumn* LayerData = nullptr;

  explicit SoilTables(int rows = 2) {
    Layers->Caption = "Soil Properties";
    SoilType = &Layers->AddColumn<TEnumColumn>({"Soil Type"});
    SoilType->SetChoices({"sand", "clay", "silt"});
    Bottom = &Layers->AddColumn<TFloatColumn>({"Depth at Bottom ", "of each Layer"});
    Bottom->UnitsTemplate = "L2";
    LayerData = &Layers->AddColumn<TTableColumn>({"Layer Data"});
    LayerData->TableIds.Clear();
    LayerData->TableIds.Add(Sand.get());
    LayerData->TableIds.Add(Clay.get());
    LayerData->TableIds.Add(Silt.get());
    Layers->SetRowCount(rows);
  }
  TGridTable* Nested(int row) const { return LayerData->GetTable(row); }
};

}  // namespace korba::testing
