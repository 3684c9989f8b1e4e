/*
 * Checks the rules that decide which pile and layer inputs apply: when a taper angle is kept,
 * which area is displayed for a section, and when silt layers are kept or turned into sand. A test
 * starts from fresh tables, sets the fields its rule depends on and calls the rule directly. The
 * silt test also changes tables: it fills the layers, converts them and reads the same rows back
 * through the sand columns.
 */
#include "input_rules.h"

#include <gtest/gtest.h>

#include "columns.h"

namespace korba {
namespace {

struct Project {
  // Tables must stay declared before Data: members are initialised in this order, and Data is
  // built on *Tables.
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  TProgramData Data{*Tables};
};

TEST(InputRules, TaperCountsOnlyForTaperedPilesUnderFHWA) {
  Project p;
  // The loop relies on the pile type constants being consecutive integers between these two.
  for (int type = kPileSteelPipe; type <= kPileMonotubeTaper; ++type) {
    const bool tapered = type == kPileTimber || type == kPileRaymondStepTaper ||
                         type == kPileRaymondUniformTaper || type == kPileMonotubeTaper;
    EXPECT_EQ(IsTaperedPile(type), tapered) << type;
    p.Data.MethodSelected[kMethodFHWA] = 0;
    EXPECT_FALSE(KeepsTaperAngle(type, p.Data)) << type;
    p.Data.MethodSelected[kMethodFHWA] = 1;
    EXPECT_EQ(KeepsTaperAngle(type, p.Data), tapered) << type;
  }
}

TEST(InputRules, DisplayedAreaFollowsTheSection) {
  Project p;
  p.Data.OuterDiameter = 24;
  p.Data.InnerDiameter = 23;
  p.Data.TipArea = 15.5;
  struct Case {
    int Type;
    bool CircularConcrete;
    long double Area;
  };
  // The expected areas use 3.1416 for pi: 0.7854 * (24*24 - 23*23) = 36.9138 for a ring and 0.7854
  // * 24*24 = 452.3904 for a solid section. With full pi the ring would be about 36.91371, far
  // outside the tolerance.
  for (const Case& c : {Case{kPileSteelPipe, false, 36.9138L}, Case{kPilePrecastConcrete, true, 36.9138L},
                        Case{kPilePrecastConcrete, false, 15.5L}, Case{kPileHPile, false, 15.5L},
                        Case{kPileTimber, false, 452.3904L}, Case{kPileMonotubeTaper, false, 452.3904L}}) {
    EXPECT_NEAR(DisplayedSectionArea(c.Type, c.CircularConcrete, p.Data), c.Area, 1e-12L) << c.Type;
  }
  // Diameters in mm give an area in m^2; a non-circular tip area is shown as it is.
  p.Data.Units = kUnitsSI;
  // Changing Units directly converts nothing, so 24 and 23 now count as mm, and 36.9138 mm^2 is
  // 36.9138e-6 m^2.
  EXPECT_NEAR(DisplayedSectionArea(kPileSteelPipe, false, p.Data), 36.9138e-6L, 1e-18L);
  EXPECT_EQ(DisplayedSectionArea(kPileHPile, false, p.Data), 15.5L);
}

TEST(InputRules, SiltLayersBecomeSandLayersWithTheirSharedValues) {
  Project p;
  TGridTable& layers = *p.Tables->D;
  layers.SetRowCount(3);
  TColumn& soil = layers.GetColumn(layer_column::kSoilType);
  // The types go in before the silt values, because a layer's data table follows its soil type.
  // The clay layer in between must come through the conversion unchanged.
  soil.SetInteger(0, kSoilSilt);
  soil.SetInteger(1, kSoilClay);
  soil.SetInteger(2, kSoilSilt);
  for (int layer : {0, 2}) {
    TGridTable& silt = *layers.GetColumn(layer_column::kLayerData).GetTable(layer);
    for (int r : {kLayerTopRow, kLayerBottomRow}) {
      // Differs for each layer and row (layer 2 gives 20 + r), so a value copied to the wrong
      // place is noticed.
      const long double base = 10 * layer + r;
      silt.GetColumn(silt_column::kUnitWeight).SetFloat(r, 50 + base);
      silt.GetColumn(silt_column::kFrictionAngle).SetFloat(r, 28 + base);
      silt.GetColumn(silt_column::kBlowCount).SetInteger(r, 7 + layer + r);
      silt.GetColumn(silt_column::kKo).SetFloat(r, 1.25L + base);
      silt.GetColumn(silt_column::kUndrainedStrength).SetFloat(r, 900);
      silt.GetColumn(silt_column::kUserFriction).SetFloat(r, 3 + base);
      silt.GetColumn(silt_column::kUserBearing).SetFloat(r, 40 + base);
    }
  }

  // The index is the method number. Number 2 alone keeps silt, but adding FHWA overrides it.
  p.Data.MethodSelected = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(KeepsSiltLayers(p.Data));
  p.Data.MethodSelected[kMethodFHWA] = 1;
  EXPECT_FALSE(KeepsSiltLayers(p.Data));
  p.Data.MethodSelected = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(KeepsSiltLayers(p.Data));

  EXPECT_EQ(ConvertSiltLayersToSand(*p.Tables), 2);
  EXPECT_EQ(soil.GetInteger(1), kSoilClay);
  for (int layer : {0, 2}) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(soil.GetInteger(layer), kSoilSand);
    const TGridTable& sand = *layers.GetColumn(layer_column::kLayerData).GetTable(layer);
    EXPECT_EQ(sand.Caption, "Sand Layer Data");
    for (int r : {kLayerTopRow, kLayerBottomRow}) {
      const long double base = 10 * layer + r;
      EXPECT_EQ(sand.GetColumn(sand_column::kUnitWeight).GetFloat(r), 50 + base);
      EXPECT_EQ(sand.GetColumn(sand_column::kFrictionAngle).GetFloat(r), 28 + base);
      EXPECT_EQ(sand.GetColumn(sand_column::kBlowCount).GetInteger(r), 7 + layer + r);
      EXPECT_EQ(sand.GetColumn(sand_column::kKo).GetFloat(r), 1.25L + base);
      // Silt has no Nq to pass on, and the strength of 900 must not turn up here.
      EXPECT_EQ(sand.GetColumn(sand_column::kNq).GetFloat(r), 0);
      // The user's unit values stay with the layer, as on any change of type.
      EXPECT_EQ(sand.GetColumn(sand_column::kUserFriction).GetFloat(r), 3 + base);
      EXPECT_EQ(sand.GetColumn(sand_column::kUserBearing).GetFloat(r), 40 + base);
    }
  }
  // No silt is left, so a second run converts nothing.
  EXPECT_EQ(ConvertSiltLayersToSand(*p.Tables), 0);
}

}  // namespace
}  // namespace korba
