/*
 * Checks UnitChangeProblem, which tells whether a project could move to the other unit system
 * without a value leaving the range a project file holds. A table pairs an edit that plants a huge
 * value with the exact message expected, or with an empty string where the converted value still
 * counts as no problem. Each case gets a new Project and is asked before and after its edit, then
 * the data are examined for signs of conversion.
 */
#include "unit_system_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "columns.h"
#include "cpt_profile.h"
#include "expression_evaluator.h"
#include "main_tables.h"

namespace korba {
namespace {

// A small project in US customary or SI units, every value well inside
// the numbers a file holds.
struct Project {
  // Tables must stay ahead of Data: members are built in this order, and Data's initializer
  // already dereferences the pointer.
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  TProgramData Data{*Tables};
  explicit Project(int units) {
    // Units come first, so the figures below are assigned directly in the chosen system: 24 means
    // inches in one and millimetres in the other.
    Data.SetUnits(units);
    Data.OuterDiameter = 24;
    Data.InnerDiameter = 22;
    Data.TotalLength = 60;
    Data.ElasticModulus = 29e6;
    Tables->D->SetRowCount(2);
    Tables->D->GetColumn(layer_column::kBottomDepth).SetFloat(0, 20);
    Tables->D->GetColumn(layer_column::kBottomDepth).SetFloat(1, 80);
    // Each pair is cone resistance, then depth.
    AdoptCptProfile(Data, {{100, 1}, {200, 2}});
  }
};

// Builds the whole expected text, so a change to any word or line break fails the cases. The
// figures arrive with their units already written; only the direction is worked out here.
std::string Message(const std::string& what, const std::string& before, const std::string& after, int from,
                    const std::string& window) {
  const char* to = from == kUnitsUS ? "S.I." : "English";
  const char* kept = from == kUnitsUS ? "English" : "S.I.";
  return what + ": " + before + " would be " + after + " in " + to +
         " units, beyond the range of numbers a project file holds.\rThe project keeps its " + kept +
         " units.\rPlease check input data (" + window + ")";
}

// Each kind of value, in each direction, names what it is, its value before
// and after, and where it is entered; nothing is converted by the check.
TEST(UnitSystemChange, AValueTheChangeWouldCarryBeyondTheFileNumbersStopsItWithWhatAndWhere) {
  struct Case {
    const char* What;
    int From;
    std::function<void(Project&)> Set;
    std::string Problem;
  };
  // Captures by value because the edit runs in the loop below, after these parameters are gone.
  // Rows count from 0, the messages' layers from 1.
  const auto layerCell = [](int column, int row, long double value) {
    return [=](Project& p) { p.Tables->D->GetColumn(column).SetFloat(row, value); };
  };
  // The conversion factor decides most cases. 1E308 m is 3.28E308 ft, above the 1.8E308 or so a
  // double can reach, while 1E308 kN/m² divided by about 6.89 shrinks and passes. For an area
  // 1E306 m² is enough, a square metre being about 1550 in². Where both CPT points are too large,
  // the first is named.
  const std::vector<Case> cases = {
      {"the outer diameter in in", kUnitsUS, [](Project& p) { p.Data.OuterDiameter = 1e308L; },
       Message("Outer Diameter, OD", "1E308 in", "2.54E309 mm", kUnitsUS, "Circular Pile Properties")},
      {"the end-section bore in in", kUnitsUS, [](Project& p) { p.Data.LowerSectionInnerDiameter = -1e308L; },
       Message("Inner Diameter of Lower-End Section, EID", "-1E308 in", "-2.54E309 mm", kUnitsUS,
               "Circular Pile Properties")},
      {"a stick-up of a noncircular pile in m", kUnitsSI,
       [](Project& p) {
         p.Data.Circular = false;
         p.Data.StickupLength = 1e308L;
       },
       Message("Pile Stickup Length, PSL", "1E308 m", "3.280839895E308 ft", kUnitsSI, "Noncircular Pile Properties")},
      {"the modulus in kN/m^2 to lbs/in^2 fits", kUnitsSI, [](Project& p) { p.Data.ElasticModulus = 1e308L; }, ""},
      {"the constant area in m^2", kUnitsSI, [](Project& p) { p.Data.ConstantArea = 1e306L; },
       Message("Cross Section Area", "1E306 m²", "1.5500031E309 in²", kUnitsSI, "Pile Material")},
      {"the modulus in lbs/in^2", kUnitsUS, [](Project& p) { p.Data.ElasticModulus = 1e308L; },
       Message("Modulus of Elasticity, E", "1E308 lbs/in²", "6.894757888E308 kN/m²", kUnitsUS, "Pile Material")},
      {"the critical depth in m", kUnitsSI, [](Project& p) { p.Data.UserCriticalDepth = 1e308L; },
       Message("User-Specified Critical Depth", "1E308 m", "3.280839895E308 ft", kUnitsSI, "Computation Methods")},
      {"the depth of the soil read from a file is neither shown nor saved", kUnitsSI,
       [](Project& p) { p.Data.SoilBottomDepth = 1e308L; }, ""},
      {"a maximum side friction in kPa", kUnitsSI, layerCell(layer_column::kMaxFriction, 0, 1e308L),
       Message("Max. Side Friction of soil layer 1", "1E308 kN/m^2", "2.088543243E309 lbs/ft^2", kUnitsSI,
               "Soil Layers Window")},
      {"a layer's bottom in m", kUnitsSI, layerCell(layer_column::kBottomDepth, 1, 1e308L),
       Message("Depth at Bottom of each Layer of soil layer 2", "1E308 m", "3.280839895E308 ft", kUnitsSI,
               "Soil Layers Window")},
      {"an undrained strength at the bottom of layer 2 in kPa", kUnitsSI,
       [](Project& p) {
         // Row 1 is the second layer; its strengths sit in a table nested in the layer's cell.
         p.Tables->D->GetColumn(layer_column::kSoilType).SetInteger(1, kSoilClay);
         p.Tables->D->GetColumn(layer_column::kLayerData).GetTable(1)->GetColumn(clay_column::kUndrainedStrength)
             .SetFloat(kLayerBottomRow, 1e308L);
       },
       Message("Undrained Shear Strength at the bottom of soil layer 2", "1E308 kN/m^2", "2.088543243E309 lbs/ft^2",
               kUnitsSI, "Soil Layers Window")},
      {"a t-z depth in m", kUnitsSI,
       [](Project& p) { p.Tables->TblTZDepth->GetColumn(kTZDepthColumn).SetFloat(0, -1e308L); },
       Message("Depth below the ground surface in row 1", "-1E308 m", "-3.280839895E308 ft", kUnitsSI,
               "Option of Printing t-z Curves")},
      {"a section area in m^2", kUnitsSI,
       [](Project& p) { p.Tables->Sectionaldata->GetColumn(kSectionAreaColumn).SetFloat(1, 1e306L); },
       Message("Cross Section Area in row 2", "1E306 m^2", "1.5500031E309 in^2", kUnitsSI, "Cross Section Area")},
      {"a cone resistance in ksf", kUnitsUS, [](Project& p) { AdoptCptProfile(p.Data, {{1e308L, 1}, {1e308L, 2}}); },
       Message("The cone resistance Qc of CPT point 1", "1E308 ksf", "4.788026311E309 kPa", kUnitsUS,
               "Data of Cone Penetration Test")},
      {"a CPT depth in m", kUnitsSI, [](Project& p) { AdoptCptProfile(p.Data, {{100, 1}, {200, 1e308L}}); },
       Message("The depth of CPT point 2", "1E308 m", "3.280839895E308 ft", kUnitsSI,
               "Data of Cone Penetration Test")},
      {"a cone resistance in kPa to ksf fits", kUnitsSI,
       [](Project& p) { AdoptCptProfile(p.Data, {{1e308L, 1}, {1e308L, 2}}); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Project p(c.From);
    // The systems are numbered 1 and 2, so 3 - 1 = 2 and 3 - 2 = 1 give the other one.
    const int to = 3 - c.From;
    // The unedited project must pass, so that a later problem can only come from the edit.
    EXPECT_EQ(UnitChangeProblem(p.Data, to), "");
    c.Set(p);
    EXPECT_EQ(UnitChangeProblem(p.Data, to), c.Problem);
    EXPECT_EQ(UnitChangeProblem(p.Data, c.From), "");  // no change, nothing in the way
    EXPECT_EQ(p.Data.Units, c.From);                   // the check converts nothing
    // No case edits this diameter, so it would betray a conversion: 22 in would have become 558.8
    // mm.
    EXPECT_EQ(p.Data.InnerDiameter, 22.0L);
  }
}

}  // namespace
}  // namespace korba
