/*
 * Finds out whether a project can change its unit system and words the refusal when it cannot.
 * UnitChangeProblem tries the project's own values first, then three tables, then the CPT points,
 * and stops at the first number that a project file could not hold once converted. Nothing is
 * converted in place: the project is only read, and an empty string passed back through the
 * helpers means there is no obstacle. ConvertedProjectValues ties a field to its factor, caption
 * and window, so one list serves both the arithmetic and the message.
 */
#include "unit_system_change.h"

#include <QString>

#include <optional>
#include <utility>

#include "columns.h"
#include "cpt_table_file.h"
#include "expression_evaluator.h"
#include "numeric_entry.h"

namespace korba {

namespace {

constexpr const char* kCircularWindow = "Circular Pile Properties";
constexpr const char* kNoncircularWindow = "Noncircular Pile Properties";
constexpr const char* kMaterialWindow = "Pile Material";
constexpr const char* kSoilLayersWindow = "Soil Layers Window";

const char* SystemName(int units) { return units == kUnitsSI ? "S.I." : "English"; }

// "Outer Diameter, OD: 1E308 in would be 2.54E309 mm in S.I. units, ...".
std::string Problem(const std::string& what, long double value, long double converted, const std::string& unitsBefore,
                    const std::string& unitsAfter, int fromUnits, int toUnits, const std::string& window) {
  // Without a units text the number stands alone, with no trailing blank.
  const auto withUnits = [](long double x, const std::string& units) {
    return FormatShownNumber(x) + (units.empty() ? "" : " " + units);
  };
  // The arguments fill the %s marks in order, so the target system comes before the one the
  // project keeps.
  return FormatText("%s: %s would be %s in %s units, beyond the range of numbers a project file holds.\r"
                    "The project keeps its %s units.\rPlease check input data (%s)",
                    {what, withUnits(value, unitsBefore), withUnits(converted, unitsAfter), SystemName(toUnits),
                     SystemName(fromUnits), window});
}

// A column's name as its header lines read, on one line.
std::string ColumnName(const TColumn& column) {
  std::string name;
  // Each header line leaves a blank behind it; simplified() then trims the ends and reduces inner
  // runs to one blank, so "Unit" and "Weight" give "Unit Weight".
  for (const std::string& line : column.HeaderLines) name += line + " ";
  return QString::fromStdString(name).simplified().toStdString();
}

// Where a cell of the layer table, or of a layer's parameter table, is.
std::string LayerCellName(const TGridTable& layers, const TConvertedCell& cell) {
  const std::string column = ColumnName(cell.Table->GetColumn(cell.Column));
  // In the layer table itself a row is a layer, counted from 0 here and from 1 in the message.
  if (cell.Table == &layers) return FormatText("%s of soil layer %d", {column, std::to_string(cell.Row + 1)});
  const TColumn& nested = layers.GetColumn(layer_column::kLayerData);
  for (int row = 0; row < layers.RowCount(); ++row) {
    // A cell of a parameter table knows its table but not its layer, so the layer is found by
    // comparing addresses; cell.Row then tells only top from bottom.
    if (nested.GetObject(row) != cell.Table) continue;
    return FormatText("%s at the %s of soil layer %d",
                      {column, cell.Row == kLayerTopRow ? "top" : "bottom", std::to_string(row + 1)});
  }
  return column;
}

std::string TableProblem(const TGridTable& table, const TGridTable& layers, int units, const char* window) {
  const std::optional<TConvertedCell> cell = CellBeyondFileRange(table, units);
  if (!cell) return {};
  // The cell may lie in a table nested in this one, so the column is taken from cell->Table. The
  // cast to a reference throws if the column is not a float column, the type whose UnitsTemplate
  // is needed below.
  const auto& column = dynamic_cast<const TFloatColumn&>(cell->Table->GetColumn(cell->Column));
  const std::string what = &table == &layers ? LayerCellName(layers, *cell)
                                             : FormatText("%s in row %d", {ColumnName(column),
                                                                           std::to_string(cell->Row + 1)});
  return Problem(what, cell->Value, cell->Converted, UnitsDisplayText(column.UnitsTemplate, table.Units()),
                 UnitsDisplayText(column.UnitsTemplate, units), table.Units(), units, window);
}

std::string CptProblem(const TProgramData& project, int units) {
  const TGraphPlot& store = *project.Tables().MotionInput;
  const std::optional<TConvertedCptPoint> point = CptPointBeyondFileRange(store, project.Units, units);
  if (!point) return {};
  // Called once for each system, so the same point gets its units before and after: m or ft for a
  // depth, kPa or ksf for Qc.
  const auto named = [&](int system) {
    return point->Depth ? std::string(system == kUnitsSI ? "m" : "ft")
                        : std::string(system == kUnitsSI ? "kPa" : "ksf");
  };
  const std::string what = FormatText("The %s of CPT point %d", {point->Depth ? "depth" : "cone resistance Qc",
                                                                  std::to_string(point->Index + 1)});
  return Problem(what, point->Value, point->Converted, named(project.Units), named(units), project.Units, units,
                 "Data of Cone Penetration Test");
}

}  // namespace

std::vector<TConvertedValue> ConvertedProjectValues(const TProgramData& project, int units) {
  // The factors are chosen by the target system alone, so they fit only a project still in the
  // other one. Areas take the length factor squared: a LengthA of 0.5 would give 0.25.
  const TUnitFactors f = UnitFactorsTo(units);
  // Stickup, total and zero-friction length serve both pile shapes, so the window named for them
  // follows the project's shape; the other entries have a fixed one.
  const char* section = project.Circular ? kCircularWindow : kNoncircularWindow;
  // In the order the windows show them.
  return {
      {&TProgramData::StickupLength, f.LengthC, "Pile Stickup Length, PSL", "L2", section},
      {&TProgramData::Perimeter, f.LengthB, "Perimeter for Noncircular Section", "L1", kNoncircularWindow},
      {&TProgramData::TipArea, f.LengthA * f.LengthA, "Tip Area for Noncircular Section", "L²", kNoncircularWindow},
      {&TProgramData::OuterDiameter, f.LengthB, "Outer Diameter, OD", "L1", kCircularWindow},
      {&TProgramData::InnerDiameter, f.LengthB, "Inner Diameter, ID", "L1", kCircularWindow},
      {&TProgramData::TotalLength, f.LengthC, "Total Length, TL", "L2", section},
      {&TProgramData::LowerSectionLength, f.LengthC, "Lower End Section Length, ESL", "L2", kCircularWindow},
      {&TProgramData::LowerSectionInnerDiameter, f.LengthB, "Inner Diameter of Lower-End Section, EID", "L1",
       kCircularWindow},
      {&TProgramData::ZeroFrictionLength, f.LengthC, "Zero-Friction Length from Ground, ZFL", "L2", section},
      {&TProgramData::ElasticModulus, f.Force / (f.LengthA * f.LengthA), "Modulus of Elasticity, E", "F/L²",
       kMaterialWindow},
      {&TProgramData::ConstantArea, f.LengthA * f.LengthA, "Cross Section Area", "L²", kMaterialWindow},
      {&TProgramData::UserCriticalDepth, f.LengthC, "User-Specified Critical Depth", "L2", "Computation Methods"},
      {&TProgramData::IncrementLength, f.LengthC, "Length of each computation increment", "L2", "Control Options"},
      // Read from the file and converted with the lengths, but neither
      // shown nor written: the file takes the depth from the layer table.
      {&TProgramData::SoilBottomDepth, f.LengthC, nullptr, "L2", nullptr},
  };
}

std::string UnitChangeProblem(const TProgramData& project, int units) {
  // An index out of range is brought to the nearest system before the comparison below: 0 becomes
  // 1, 7 becomes 2.
  units = units > kUnitsSI ? kUnitsSI : (units < kUnitsUS ? kUnitsUS : units);
  if (units == project.Units) return {};
  for (const TConvertedValue& v : ConvertedProjectValues(project, units)) {
    const long double value = project.*v.Field;
    // An entry with no caption is passed over, as it never reaches the file and has no name to
    // report. The values of both pile shapes are tested, whichever one the project uses.
    if (!v.Caption || IsFileNumber(value * v.Factor)) continue;
    return Problem(v.Caption, value, value * v.Factor, EditUnitsText(v.UnitsString, project.Units),
                   EditUnitsText(v.UnitsString, units), project.Units, units, v.Window);
  }
  const TMainTables& tables = project.Tables();
  const TGridTable& layers = *tables.D;
  // The order decides which problem is reported when there are several. The layer table is also
  // passed as `layers`, and that shared address makes TableProblem name a layer instead of a plain
  // row.
  for (const auto& [table, window] : {std::pair{tables.D.get(), kSoilLayersWindow},
                                      std::pair{tables.TblTZDepth.get(), "Option of Printing t-z Curves"},
                                      std::pair{tables.Sectionaldata.get(), "Cross Section Area"}}) {
    if (std::string problem = TableProblem(*table, layers, units, window); !problem.empty()) return problem;
  }
  return CptProblem(project, units);
}

}  // namespace korba
