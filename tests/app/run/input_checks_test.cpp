/*
 * Checks the warnings CheckInputData returns for a project, with their exact wording. The tests
 * change a fixture project that starts with a valid modulus, so the warning counted is the one
 * provoked, and an empty list means the input passed.
 */
#include "input_checks.h"

#include <gtest/gtest.h>

#include "columns.h"
#include "main_tables.h"

namespace korba {
namespace {

class InputChecks : public ::testing::Test {
 protected:
  // Without a positive modulus here, the other tests would also receive the modulus warning.
  InputChecks() : Tables(CreateMainTables()), Project(*Tables) { Project.ElasticModulus = 29e6L; }

  // A clay layer with the remolded strength at its top and bottom.
  void ClayLayer(int row, long double top, long double bottom) {
    TGridTable& layers = *Tables->D;
    // Grows the table but never shrinks it, so layers added earlier are kept.
    if (layers.RowCount() <= row) layers.SetRowCount(row + 1);
    layers.GetColumn(layer_column::kSoilType).SetInteger(row, kSoilClay);
    TGridTable& clay = *layers.GetColumn(layer_column::kLayerData).GetTable(row);
    clay.GetColumn(clay_column::kRemoldedStrength).SetFloat(kLayerTopRow, top);
    clay.GetColumn(clay_column::kRemoldedStrength).SetFloat(kLayerBottomRow, bottom);
  }

  std::unique_ptr<TMainTables> Tables;
  TProgramData Project;
};

// The limit is the angle at which the taper uses up the radius: 12 in is 1 ft, and atan(0.5 / 50)
// is 0.573 degrees, so 1 degree fails and 0.5 passes.
TEST_F(InputChecks, ATaperThatLeavesNoTipNamesTheLargestAngle) {
  Project.MethodSelected[kMethodFHWA] = 1;
  Project.PileType = 2;
  Project.OuterDiameter = 12;
  Project.TotalLength = 50;
  Project.TaperAngle = 1;
  const std::vector<std::string> warnings = CheckInputData(Project);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "Taper angle is large since it generates a negative diameter at tip of pile.\r"
            "Taper angle should be smaller than 0.573 degrees.\rPlease check input data (Pile Material Window)");

  // The same angle on a pile type without taper, or without FHWA, passes;
  // so does a smaller angle, in SI a length in metres against millimetres.
  Project.PileType = 1;
  EXPECT_TRUE(CheckInputData(Project).empty());
  Project.PileType = 2;
  Project.MethodSelected[kMethodFHWA] = 0;
  EXPECT_TRUE(CheckInputData(Project).empty());
  Project.MethodSelected[kMethodFHWA] = 1;
  Project.TaperAngle = 0.5;
  EXPECT_TRUE(CheckInputData(Project).empty());
  // Here the limit is atan(152.5 / 15000), about 0.583 degrees, with both lengths in millimetres,
  // so 0.6 is refused.
  Project.Units = kUnitsSI;
  Project.OuterDiameter = 305;
  Project.TotalLength = 15;
  Project.TaperAngle = 0.6;
  EXPECT_EQ(CheckInputData(Project).size(), 1u);
}

TEST_F(InputChecks, ModulusMustBePositive) {
  Project.ElasticModulus = 0;
  const std::vector<std::string> warnings = CheckInputData(Project);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Modulus of Elasticity should be greater than zero.\r"
                         "Please check input data (Pile Material Window)");
}

// One warning is expected even when two of these methods are selected: 7 with 8 names ICP/MTD, 8
// with 9 names Fugro. Methods 4 and 6 ask for no remolded strength.
TEST_F(InputChecks, RemoldedStrengthOfClayUnderTheConeMethodsThatUseIt) {
  ClayLayer(0, 0, 5);  // passes: a value at the bottom
  ClayLayer(1, 0, 0);
  ClayLayer(2, 0, 0);
  struct Case {
    std::vector<int> Methods;
    const char* Expected;
  };
  for (const Case& c : {Case{{4, 6}, nullptr}, Case{{7, 8}, "ICP/MTD"}, Case{{8, 9}, "Fugro"}, Case{{9}, "UWA"}}) {
    // The project is shared by the cases, so the previous selection must be cleared.
    Project.MethodSelected.fill(0);
    for (int m : c.Methods) Project.MethodSelected[static_cast<std::size_t>(m)] = 1;
    const std::vector<std::string> warnings = CheckInputData(Project);
    if (!c.Expected) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    // Only the first such layer is named.
    ASSERT_EQ(warnings.size(), 1u) << c.Expected;
    EXPECT_EQ(warnings[0], std::string("Remolded Shear Strength for layer 2 should be greater than zero \rwhile using ") +
                               c.Expected + " Method.\rPlease check input data (Soils/Clay Window)");
  }
}

}  // namespace
}  // namespace korba
