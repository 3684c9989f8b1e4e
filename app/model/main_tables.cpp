/*
 * Builds the project's six grid tables and the CPT plot, and keeps them consistent as a set. Small
 * helpers add typed columns, one builder makes each table, and CreateMainTables runs the builders
 * with the templates first because the layer table refers to them. After that the set is handled
 * as a whole: reset, filled up, swapped, asked for changes. Column positions are a contract with
 * the index constants in the header, so the order of the Add calls matters. Column visibility is
 * set on the sand and clay templates and then carried over to the copies held by the layers.
 */
#include "main_tables.h"

#include <algorithm>
#include <string>
#include <utility>

#include "columns.h"

namespace korba {

namespace {

// Unit templates of the columns: stresses and unit resistances, unit
// weights, depths and lengths in ft or m, areas in in^2 or m^2.
constexpr const char* kStress = "F/L2^2";
constexpr const char* kUnitWeight = "F/L2^3";
constexpr const char* kDepth = "L2";
constexpr const char* kArea = "L^2";

constexpr const char* kLayerRowLabel = "Location, 1=Top, 2=Bottom";
constexpr const char* kBullet = "\u00B7 ";

// Shared by the clay template and VisibleOffshoreColumns, which puts a further sentence in front
// of it.
const std::string kRemoldedHelp =
    "Remolded Shear Strength is only used for open-ended pipe piles to compute\r"
    "the resistance in skin friction along the inner surface of the pipe as the\r"
    "soil plug enters the pipe. A reduced strength may account for the fact that\r"
    "the internal plug may be highly disturbed as soil enters the pile.";

// Returns the new column so that a caller can adjust it further, as the silt template does to hide
// one. The default is 0 unless given.
TFloatColumn& AddFloat(TGridTable& table, std::vector<std::string> header, const char* unitsTemplate,
                       long double defaultValue = 0) {
  TFloatColumn& column = table.AddColumn<TFloatColumn>(std::move(header));
  column.UnitsTemplate = unitsTemplate;
  column.Default = defaultValue;
  return column;
}

TIntColumn& AddInteger(TGridTable& table, std::vector<std::string> header, int lowest, int highest) {
  TIntColumn& column = table.AddColumn<TIntColumn>(std::move(header));
  column.MinValue = lowest;
  column.MaxValue = highest;
  return column;
}

std::unique_ptr<TGridTable> NewTable(int identifier, const char* caption, int minRows, int maxRows) {
  auto table = std::make_unique<TGridTable>();
  table->SetIdentifier(identifier);
  table->Caption = caption;
  table->SetMinRows(minRows);
  table->MaxRows = maxRows;
  return table;
}

// A layer's parameter table has two rows: the top and the bottom of the layer.
std::unique_ptr<TGridTable> NewLayerTemplate(int identifier, const char* caption) {
  // Minimum and maximum are both 2, matching kLayerTopRow and kLayerBottomRow.
  auto table = NewTable(identifier, caption, 2, 2);
  table->TopLeft = kLayerRowLabel;
  return table;
}

void AddUserSpecifiedColumns(TGridTable& table) {
  AddFloat(table, {"Unit Skin Friction", "(User Specified)"}, kStress);
  AddFloat(table, {"Unit End Bearing", "(User Specified)"}, kStress);
}

// The order of the Add calls must follow sand_column, since other code addresses columns by index:
// Qc is added sixth and is therefore index 5, sand_column::kQc. The last two columns come from
// AddUserSpecifiedColumns as 6 and 7.
std::unique_ptr<TGridTable> CreateSandTemplate() {
  auto table = NewLayerTemplate(kSandTemplateId, "Sand Layer Data");
  AddFloat(*table, {"Effective", "Unit Weight"}, kUnitWeight);
  AddFloat(*table, {"Friction", "Angle (deg)"}, "");
  AddInteger(*table, {"Blow", "Counts"}, kMinBlowCount, kMaxBlowCount);
  AddFloat(*table, {"Coefficient", "Ko"}, "");
  AddFloat(*table, {"Bearing Capacity", "Factor Nq (API)"}, "");
  AddFloat(*table, {"Qc from", "CPT"}, kStress);
  AddUserSpecifiedColumns(*table);
  table->Comments =
      "Friction Angle may be computed from Blow Counts if Blow Counts is a value other than zero\r"
      "API recommends Ko=1 for full displacement piles and Ko=0.8 for open ended pipe piles\r"
      "USACE recommends Ko=1.25 for compression and Ko=0.5 to 0.7 for tension\r"
      "API has a range of values for Nq from 8 to 50 according to density of sand\r"
      "Qc from Cone Penetration Data is only used in Offshore Computation Methods\r"
      "Unit Skin Friction and Unit End Bearing are only used for User-Specified Load Transfers\r"
      "(Ko is also used for Lambda Method)";
  return table;
}

// Same contract with clay_column. The user-specified pair lands on 6 and 7 as in the sand table,
// so the adhesion choice, which only clay has, must come after it as index 8.
std::unique_ptr<TGridTable> CreateClayTemplate() {
  auto table = NewLayerTemplate(kClayTemplateId, "Clay Layer Data");
  AddFloat(*table, {"Effective", "Unit Weight"}, kUnitWeight);
  AddFloat(*table, {"Undrained", "Shear Strength"}, kStress);
  AddFloat(*table, {"Remolded", "Shear Strength"}, kStress);
  AddFloat(*table, {"Plastic Index", "PI (%)"}, "");
  AddFloat(*table, {"Yield Stress", "Ratio YSR"}, "");
  AddFloat(*table, {"Qc from", "CPT"}, kStress);
  AddUserSpecifiedColumns(*table);
  AddInteger(*table, {"Adhesion", "Method"}, kAdhesionByProgram, kAdhesionGraphs);
  table->Comments = kRemoldedHelp;
  return table;
}

std::unique_ptr<TGridTable> CreateSiltTemplate() {
  auto table = NewLayerTemplate(kSiltTemplateId, "Silt Layer Data");
  AddFloat(*table, {"Effective", "Unit Weight"}, kUnitWeight);
  AddFloat(*table, {"Friction", "Angle (deg)"}, "");
  AddInteger(*table, {"Blow", "Counts"}, kMinBlowCount, kMaxBlowCount);
  AddFloat(*table, {"Coefficient", "Ko"}, "");
  AddFloat(*table, {"Undrained", "Shear Strength"}, kStress);
  // Kept so that the columns line up with the other soil types; nothing
  // reads or writes it, so it is not shown.
  AddFloat(*table, {"Not Used"}, "").Visible = false;
  AddUserSpecifiedColumns(*table);
  return table;
}

// The three templates must already exist in the given set, because their pointers are handed to
// the layer data column here.
std::unique_ptr<TGridTable> CreateLayerTable(const TMainTables& tables) {
  auto table = NewTable(kSoilPropertiesId, "Soil Properties", 1, kMaxLayers);
  table->TopLeft = "Layer";
  TEnumColumn& soilType = table->AddColumn<TEnumColumn>({"Soil Type"});
  // The order fixes the codes: sand is 1, clay 2 and silt 3, as in kSoilSand, kSoilClay and
  // kSoilSilt.
  soilType.SetChoices({"sand", "clay", "silt"});
  AddFloat(*table, {"Depth at Bottom ", "of each Layer"}, kDepth);
  TTableColumn& layerData = table->AddColumn<TTableColumn>({"Layer Data"});
  // One template per choice of column 0, in the order of the choices.
  layerData.TableIds.Clear();
  layerData.TableIds.Add(tables.tblDataSand.get());
  layerData.TableIds.Add(tables.tblDataClay.get());
  layerData.TableIds.Add(tables.tblDataSilt.get());
  AddFloat(*table, {"Max. Side Friction"}, kStress);
  AddFloat(*table, {"Max. End Bearing"}, kStress);
  // The factors start at 1 instead of 0, so a new layer begins without any reduction.
  AddFloat(*table, {"Reduction/Resistance ", "Factors on Side Friction"}, "", 1.0L);
  AddFloat(*table, {"Reduction/Resistance ", "Factors on End Bearing"}, "", 1.0L);
  // Held as a std::string because two plain literals cannot be joined with +.
  const std::string bullet = kBullet;
  table->Comments = "Max. Side Friction and Max. End Bearing:\r" + bullet +
                    "If entries are left as zero, the program assumes no limits in side transfer\r" + bullet +
                    "Use a very small number (eg. 0.001) for layers where load transfer should be ignored\r" +
                    bullet + "The bottom of the last layer has to be deeper than the pile tip by 2 pile diameters.\r" +
                    bullet +
                    "The user can use the reduction factors for LRFD requirement or other design considerations "
                    "such as driving strength loss.";
  return table;
}

std::unique_ptr<TGridTable> CreateTZDepthTable() {
  // No more depths than the analysis prints curves for.
  auto table = NewTable(kTZDepthId, "Depths for Internally-generated t-z curves", 1, kMaxTZDepths);
  AddFloat(*table, {"Depth below the ground", "surface"}, kDepth);
  return table;
}

std::unique_ptr<TGridTable> CreateSectionTable() {
  auto table = NewTable(kSectionAreaId, "Cross Section Area", 2, kMaxSectionRows);
  AddFloat(*table, {"Distance from", "Pile Head"}, kDepth);
  AddFloat(*table, {"Cross Section", "Area"}, kArea);
  return table;
}

std::unique_ptr<TGraphPlot> CreateCptStore() {
  auto plot = std::make_unique<TGraphPlot>();
  plot->Caption = "CPT Data";
  plot->XCaption = "Qu";
  plot->YCaption = "Depth";
  plot->XOnTop = true;
  return plot;
}

}  // namespace

// The pointers stay owned by the members, and an entry is null until its table has been created.
// The CPT plot is not a grid table and so is missing from the list.
std::vector<TGridTable*> TMainTables::GridTables() const {
  return {tblDataSand.get(), tblDataClay.get(), tblDataSilt.get(), D.get(), TblTZDepth.get(), Sectionaldata.get()};
}

// The own flag is enough by itself; otherwise one changed table decides. Null entries are skipped,
// so a set without tables answers false. The CPT plot is not asked, so a change to it counts only
// through the own flag.
bool TMainTables::IsModified() const {
  if (Modified) return true;
  const auto tables = GridTables();
  return std::any_of(tables.begin(), tables.end(), [](const TGridTable* t) { return t && t->GetChanged(); });
}

void TMainTables::SetModified(bool modified) {
  Modified = modified;
  // Setting the flag leaves the tables' own states alone. Clearing must go on to them, or
  // IsModified would still answer true because of a changed table.
  if (modified) return;
  for (TGridTable* table : GridTables())
    if (table) table->SetChanged(false);
}

// Needs all six tables to exist, as there is no null check here. Going through 0 rows discards the
// old ones first: a layer table of 5 rows ends with 1 new row, not with the first of the old five.
void TMainTables::ResetRows() {
  for (TGridTable* table : GridTables()) {
    table->SetRowCount(0);
    table->SetRowCount(table->MinRows());
  }
}

// Only adds rows: a section table with 1 row gets a second, while one with 7 rows is left as it
// is.
void TMainTables::FillToMinRows() {
  for (TGridTable* table : GridTables())
    if (table->RowCount() < table->MinRows()) table->SetRowCount(table->MinRows());
}

// Exchanges ownership without copying, so a table pointer taken earlier now refers to a table of
// the other set. The modified flag travels with its tables. A member added to the class must be
// added here too, or the two projects would be mixed.
void TMainTables::Swap(TMainTables& other) {
  std::swap(tblDataSand, other.tblDataSand);
  std::swap(tblDataClay, other.tblDataClay);
  std::swap(tblDataSilt, other.tblDataSilt);
  std::swap(D, other.D);
  std::swap(TblTZDepth, other.TblTZDepth);
  std::swap(Sectionaldata, other.Sectionaldata);
  std::swap(MotionInput, other.MotionInput);
  std::swap(Modified, other.Modified);
}

// All six tables must exist. Swap leaves identifiers untouched, so they have to be claimed
// separately.
void TMainTables::ClaimIdentifiers() {
  tblDataSand->SetIdentifier(kSandTemplateId);
  tblDataClay->SetIdentifier(kClayTemplateId);
  tblDataSilt->SetIdentifier(kSiltTemplateId);
  D->SetIdentifier(kSoilPropertiesId);
  TblTZDepth->SetIdentifier(kTZDepthId);
  Sectionaldata->SetIdentifier(kSectionAreaId);
}

std::unique_ptr<TMainTables> CreateMainTables() {
  auto tables = std::make_unique<TMainTables>();
  tables->tblDataSand = CreateSandTemplate();
  tables->tblDataClay = CreateClayTemplate();
  tables->tblDataSilt = CreateSiltTemplate();
  // Must follow the three templates, whose pointers the layer table takes.
  tables->D = CreateLayerTable(*tables);
  tables->TblTZDepth = CreateTZDepthTable();
  tables->Sectionaldata = CreateSectionTable();
  tables->MotionInput = CreateCptStore();
  // ResetRows dereferences all six tables, so it can run only once they are all built. Clearing
  // the modified state comes last, so that nothing done while building counts as a change by the
  // user.
  tables->ResetRows();
  tables->SetModified(false);
  return tables;
}

// Sets the templates first, copies their flags to the layers' tables next and refreshes the views
// last, so that they see the final state. Silt tables are not touched.
void VisibleOffshoreColumns(TMainTables& tables, bool showUserSpecifiedValues) {
  TGridTable& sand = *tables.tblDataSand;
  TGridTable& clay = *tables.tblDataClay;
  sand.GetColumn(sand_column::kQc).Visible = true;
  sand.GetColumn(sand_column::kUserFriction).Visible = showUserSpecifiedValues;
  sand.GetColumn(sand_column::kUserBearing).Visible = showUserSpecifiedValues;
  clay.GetColumn(clay_column::kPlasticIndex).Visible = true;
  clay.GetColumn(clay_column::kYieldStressRatio).Visible = true;
  clay.GetColumn(clay_column::kQc).Visible = true;
  clay.GetColumn(clay_column::kUserFriction).Visible = showUserSpecifiedValues;
  clay.GetColumn(clay_column::kUserBearing).Visible = showUserSpecifiedValues;
  // The text is rebuilt from the constant instead of being extended, so repeated calls do not pile
  // up the first sentence.
  clay.Comments = "PI and YSR are required only for Offshore-Pile Design Methods.\r" + kRemoldedHelp;
  // The layers' own copies show what their template shows.
  TGridTable& layers = *tables.D;
  for (int row = 0; row < layers.RowCount(); ++row) {
    TGridTable* nested = layers.GetColumn(layer_column::kLayerData).GetTable(row);
    if (!nested) continue;
    // A copy is matched to its template through the serial it was copied from. A copy of neither
    // sand nor clay, such as silt, gets null and is skipped.
    const TGridTable* source = nested->CopiedFrom() == sand.Serial()   ? &sand
                               : nested->CopiedFrom() == clay.Serial() ? &clay
                                                                       : nullptr;
    if (!source) continue;
    // Stops at the smaller column count, so neither table is indexed past its end if the two
    // differ.
    for (int c = 0; c < nested->ColumnCount() && c < source->ColumnCount(); ++c)
      nested->GetColumn(c).Visible = source->GetColumn(c).Visible;
  }
  sand.UpdateView();
  clay.UpdateView();
  layers.UpdateView();
}

}  // namespace korba
