// The tables of the main window as data: the soil layers `D` with one
// parameter table per layer, the three per-soil-type templates those
// parameter tables are copied from, the depths of printed t-z curves
// `TblTZDepth`, the cross-section areas `Sectionaldata`, and the one store
// of the CPT profile, the plot `MotionInput`. The project (TProgramData)
// reaches them through one TMainTables object; no window is needed.
//
// Opening a project replaces the tables as a whole (Swap), so windows hold
// the TMainTables object and fetch the tables from it, never a table pointer
// across an Open.
#pragma once

#include <memory>
#include <vector>

#include "graph_plot.h"
#include "grid_table.h"

namespace korba {

// Columns of the soil-layer table `D`.
namespace layer_column {
inline constexpr int kSoilType = 0;      // 1 sand, 2 clay, 3 silt
inline constexpr int kBottomDepth = 1;   // depth at the bottom of the layer
inline constexpr int kLayerData = 2;     // the layer's parameter table
inline constexpr int kMaxFriction = 3;   // limit of unit side friction, 0 = none
inline constexpr int kMaxBearing = 4;    // limit of unit end bearing, 0 = none
inline constexpr int kSideFactor = 5;    // reduction/resistance factor on side friction
inline constexpr int kEndFactor = 6;     // reduction/resistance factor on end bearing
}  // namespace layer_column

// Soil types, the values of `D` column 0.
inline constexpr int kSoilSand = 1;
inline constexpr int kSoilClay = 2;
inline constexpr int kSoilSilt = 3;

// Columns of the parameter tables. Row 0 holds the values at the top of the
// layer, row 1 those at its bottom.
namespace sand_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kFrictionAngle = 1;
inline constexpr int kBlowCount = 2;
inline constexpr int kKo = 3;
inline constexpr int kNq = 4;
inline constexpr int kQc = 5;
inline constexpr int kUserFriction = 6;
inline constexpr int kUserBearing = 7;
}  // namespace sand_column

namespace clay_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kUndrainedStrength = 1;
inline constexpr int kRemoldedStrength = 2;
inline constexpr int kPlasticIndex = 3;
inline constexpr int kYieldStressRatio = 4;
inline constexpr int kQc = 5;
inline constexpr int kUserFriction = 6;
inline constexpr int kUserBearing = 7;
inline constexpr int kAdhesionMethod = 8;
}  // namespace clay_column

namespace silt_column {
inline constexpr int kUnitWeight = 0;
inline constexpr int kFrictionAngle = 1;
inline constexpr int kBlowCount = 2;
inline constexpr int kKo = 3;
inline constexpr int kUndrainedStrength = 4;
inline constexpr int kNotUsed = 5;
inline constexpr int kUserFriction = 6;
inline constexpr int kUserBearing = 7;
}  // namespace silt_column

// Blow counts of sand and silt, as their columns hold them.
inline constexpr int kMinBlowCount = 0;
inline constexpr int kMaxBlowCount = 100;

// The FHWA adhesion choice of a clay layer: 0 the program estimates alpha
// from the soil above the layer, 1 to 3 Tomlinson's graphs A to C. The
// engine computes any other value a file may hold as 0.
inline constexpr int kAdhesionByProgram = 0;
inline constexpr int kAdhesionGraphs = 3;

// Rows of a layer's parameter table.
inline constexpr int kLayerTopRow = 0;
inline constexpr int kLayerBottomRow = 1;

// Columns of the other two tables.
inline constexpr int kTZDepthColumn = 0;
inline constexpr int kSectionDistanceColumn = 0;
inline constexpr int kSectionAreaColumn = 1;

// Identifiers of the tables, as the layer table's templates know them.
inline constexpr int kSoilPropertiesId = 10;
inline constexpr int kSandTemplateId = 1;
inline constexpr int kClayTemplateId = 2;
inline constexpr int kSiltTemplateId = 19;
inline constexpr int kTZDepthId = 0;
inline constexpr int kSectionAreaId = 46;

// The analysis takes at most this many of each (the engine's data model).
inline constexpr int kMaxLayers = 40;
inline constexpr int kMaxTZDepths = 100;
inline constexpr int kMaxSectionRows = 100;
inline constexpr int kMaxCptPoints = 1000;

class TMainTables {
 public:
  TMainTables() = default;
  TMainTables(const TMainTables&) = delete;
  TMainTables& operator=(const TMainTables&) = delete;

  // Declared templates first: members are freed in reverse order, so the
  // layer table and its copies go before the templates they came from.
  std::unique_ptr<TGridTable> tblDataSand;
  std::unique_ptr<TGridTable> tblDataClay;
  std::unique_ptr<TGridTable> tblDataSilt;
  std::unique_ptr<TGridTable> D;
  std::unique_ptr<TGridTable> TblTZDepth;
  std::unique_ptr<TGridTable> Sectionaldata;
  // The CPT profile: curve 0, Y the depth and X the cone resistance qc
  // (ksf in US customary projects, kPa in SI projects).
  std::unique_ptr<TGraphPlot> MotionInput;

  // The six grid tables of the main window, templates first.
  std::vector<TGridTable*> GridTables() const;

  // The project was changed since it was last saved or read: the own flag,
  // or any table reports a change.
  bool IsModified() const;
  // Stores the flag; False also clears the changed state of every table.
  void SetModified(bool modified);

  // Every table emptied, then given its minimum number of fresh rows.
  void ResetRows();
  // Tables with fewer rows than their minimum are filled up to it.
  void FillToMinRows();

  // Exchanges every table and the CPT store with other's (used to adopt a
  // project read into a separate set of tables only once the read succeeded).
  void Swap(TMainTables& other);

  // Gives the tables their fixed identifiers again (a second set of tables,
  // created for a read, takes them over while it lives).
  void ClaimIdentifiers();

 private:
  bool Modified = false;
};

// Builds the main window's tables with their columns, captions, row limits,
// unit templates and help texts, each with its minimum number of rows, and
// an empty CPT store.
std::unique_ptr<TMainTables> CreateMainTables();

// The columns that depend on the chosen methods: the Qc columns and the
// clay's PI and YSR columns are shown; the user-specified unit skin friction
// and end bearing of sand and clay only when the project uses them.
void VisibleOffshoreColumns(TMainTables& tables, bool showUserSpecifiedValues);

}  // namespace korba
