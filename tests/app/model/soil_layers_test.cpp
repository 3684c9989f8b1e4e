/*
 * Checks how a soil profile's layers are added, inserted, deleted and retyped, and which inputs
 * the chosen methods call for. The tests that need tables build a fresh Profile: a main table with
 * one row per layer, where each row also holds a nested table with that layer's own data. They
 * fill layers with values that tell column and row apart, call one operation, then compare the
 * tables with a snapshot or with values worked out from the seed. Layer and row arguments count
 * from 0 here.
 */
#include "soil_layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_support.h"
#include "columns.h"
#include "input_rules.h"
#include "main_tables.h"
#include "program_data.h"
#include "project_file.h"

namespace korba {
namespace {

using apptest::ErrorOf;

struct Profile {
  // Tables stands before Project because members are initialised in order of declaration and
  // Project is built on *Tables. Destruction runs in reverse, so Project goes first.
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  std::unique_ptr<TProgramData> Project = std::make_unique<TProgramData>(*Tables);
  TGridTable& Layers() { return *Tables->D; }
  TGridTable& Data(int layer) { return *Layers().GetColumn(layer_column::kLayerData).GetTable(layer); }
  long double Value(int layer, int column, int row) { return Data(layer).GetColumn(column).GetFloat(row); }
  int Integer(int layer, int column, int row) { return Data(layer).GetInteger(column, row); }

  // A layer of the given type with distinct values in every column of both
  // rows (column c, row r holds 10 c + r + 1; blow counts and the adhesion
  // choice their own), and its own depth and factors.
  void Fill(int layer, int type, long double seed) {
    // The type is set before the nested table is fetched, so that d refers to the table the layer
    // holds under that type and the loop runs over that type's columns.
    Layers().GetColumn(layer_column::kSoilType).SetInteger(layer, type);
    TGridTable& d = Data(layer);
    for (int c = 0; c < d.ColumnCount(); ++c)
      for (int r = 0; r < 2; ++r) {
        // Integer columns don't follow the float pattern: clay gets 2 in both rows, other types
        // get seed and seed + 1. With seed 12, sand blow counts are 12 and 13.
        if (dynamic_cast<TIntColumn*>(&d.GetColumn(c)))
          d.GetColumn(c).SetInteger(r, type == kSoilClay ? 2 : static_cast<int>(seed) + r);
        else
          d.GetColumn(c).SetFloat(r, seed * 100 + 10 * c + r + 1);
      }
    Layers().GetColumn(layer_column::kBottomDepth).SetFloat(layer, seed);
    Layers().GetColumn(layer_column::kSideFactor).SetFloat(layer, 0.5L + seed / 100);
  }
};

TEST(SoilLayers, ProfileKeepsOneToFortyLayers) {
  struct Case {
    int Layers;
    bool Add, Insert, Delete;
  };
  // The cases sit on the edges of the ranges. Adding works up to 39 layers, inserting also needs a
  // layer to be there already, and deleting needs two so that one remains.
  for (const Case& c : {Case{0, true, false, false}, Case{1, true, true, false}, Case{2, true, true, true},
                        Case{39, true, true, true}, Case{40, false, false, true}}) {
    SCOPED_TRACE(c.Layers);
    EXPECT_EQ(CanAddLayer(c.Layers), c.Add);
    EXPECT_EQ(CanInsertLayer(c.Layers), c.Insert);
    EXPECT_EQ(CanDeleteLayer(c.Layers), c.Delete);
  }

  // The table itself refuses what the limits forbid.
  Profile p;
  // A new profile starts with one layer, so the first delete is already refused. The row counts
  // checked after the refusals show that a failed call leaves the table as it was.
  EXPECT_EQ(ErrorOf([&] { DeleteSoilLayer(p.Layers(), 0); }), "The soil profile keeps at least one layer.");
  EXPECT_EQ(p.Layers().RowCount(), 1);
  while (p.Layers().RowCount() < kMaxLayers) AddSoilLayer(p.Layers());
  EXPECT_EQ(ErrorOf([&] { AddSoilLayer(p.Layers()); }), "The soil profile holds 40 layers at most.");
  EXPECT_EQ(ErrorOf([&] { InsertSoilLayer(p.Layers(), 3); }), "The soil profile holds 40 layers at most.");
  EXPECT_EQ(p.Layers().RowCount(), kMaxLayers);
}

TEST(SoilLayers, InsertAndDeleteMoveTheLayersBelowWithEverythingTheyHold) {
  Profile p;
  p.Layers().SetRowCount(3);
  p.Fill(0, kSoilSand, 1);
  p.Fill(1, kSoilSilt, 2);
  p.Fill(2, kSoilSilt, 3);
  // Snapshots are taken before the insert, because afterwards the same data is expected under
  // other row numbers.
  const auto silts = TableValues(p.Data(1)), lower = TableValues(p.Data(2));

  InsertSoilLayer(p.Layers(), 1);
  ASSERT_EQ(p.Layers().RowCount(), 4);
  // The new layer: sand, depth 0, no limits, factors 1, an empty sand table.
  EXPECT_EQ(p.Layers().GetInteger(layer_column::kSoilType, 1), kSoilSand);
  EXPECT_EQ(p.Data(1).Caption, "Sand Layer Data");
  for (int c : {layer_column::kBottomDepth, layer_column::kMaxFriction, layer_column::kMaxBearing})
    EXPECT_EQ(p.Layers().GetColumn(c).GetFloat(1), 0) << c;
  for (int c : {layer_column::kSideFactor, layer_column::kEndFactor}) EXPECT_EQ(p.Layers().GetColumn(c).GetFloat(1), 1);
  EXPECT_EQ(p.Value(1, sand_column::kUnitWeight, 0), 0);
  // Both silt layers one row down, intact, and numbered for their new rows.
  EXPECT_EQ(p.Layers().GetInteger(layer_column::kSoilType, 2), kSoilSilt);
  EXPECT_EQ(TableValues(p.Data(2)), silts);
  EXPECT_EQ(TableValues(p.Data(3)), lower);
  EXPECT_EQ(p.Layers().GetColumn(layer_column::kBottomDepth).GetFloat(3), 3);
  // ParentRow counts from 1, so the table of the layer at index 3 reports 4. It has to follow when
  // layers move.
  EXPECT_EQ(p.Data(3).ParentRow(), 4);

  DeleteSoilLayer(p.Layers(), 1);
  ASSERT_EQ(p.Layers().RowCount(), 3);
  EXPECT_EQ(TableValues(p.Data(1)), silts);
  EXPECT_EQ(TableValues(p.Data(2)), lower);
  EXPECT_EQ(p.Data(2).ParentRow(), 3);
}

TEST(SoilLayers, ChangingTheSoilTypeKeepsWhatBothTypesMeanAlike) {
  using namespace sand_column;
  struct Case {
    int From, To;
    std::vector<std::pair<int, int>> Kept;  // (column before, column after)
  };
  const std::vector<std::pair<int, int>> always{{kUnitWeight, kUnitWeight}, {kUserFriction, kUserFriction},
                                                {kUserBearing, kUserBearing}};
  // Takes the list by value, so the shared pairs can be appended without changing the caller's
  // list.
  auto with = [&](std::vector<std::pair<int, int>> more) {
    more.insert(more.end(), always.begin(), always.end());
    return more;
  };
  // Sand and silt share these three inputs, and the sand_column constants serve for both types.
  // Silt and clay share undrained strength instead, while sand and clay have only the pairs in
  // always.
  const auto granular = with({{kFrictionAngle, kFrictionAngle}, {kBlowCount, kBlowCount}, {kKo, kKo}});
  for (const Case& c :
       {Case{kSoilSilt, kSoilSand, granular}, Case{kSoilSand, kSoilSilt, granular},
        Case{kSoilSilt, kSoilClay, with({{silt_column::kUndrainedStrength, clay_column::kUndrainedStrength}})},
        Case{kSoilClay, kSoilSilt, with({{clay_column::kUndrainedStrength, silt_column::kUndrainedStrength}})},
        Case{kSoilSand, kSoilClay, always}, Case{kSoilClay, kSoilSand, always}}) {
    SCOPED_TRACE(std::to_string(c.From) + " to " + std::to_string(c.To));
    Profile p;
    // Seed 7 leaves no zero in the table: floats start at 701, integers are 7 and 8, or 2 for
    // clay. A "0" after the change can therefore only mean a cleared entry.
    p.Fill(0, c.From, 7);
    // Two texts per column, so column c, row r is found at 2 c + r; column 3, row 1 is entry 7.
    std::vector<std::string> before;
    for (int col = 0; col < p.Data(0).ColumnCount(); ++col)
      for (int r = 0; r < 2; ++r) before.push_back(p.Data(0).GetColumn(col).GetText(r));

    ChangeSoilType(p.Layers(), 0, c.To);
    EXPECT_EQ(p.Layers().GetInteger(layer_column::kSoilType, 0), c.To);
    const TGridTable& after = p.Data(0);
    for (int col = 0; col < after.ColumnCount(); ++col) {
      // Stays -1 when the new column has no counterpart in the old type; such a column must read
      // "0" in both rows.
      int from = -1;
      for (auto [b, a] : c.Kept)
        if (a == col) from = b;
      for (int r = 0; r < 2; ++r) {
        const std::string expected = from >= 0 ? before[static_cast<std::size_t>(2 * from + r)] : "0";
        EXPECT_EQ(after.GetColumn(col).GetText(r), expected) << "column " << col << " row " << r;
      }
    }
  }

  // The same type again keeps the very table.
  Profile p;
  p.Fill(0, kSoilClay, 3);
  // Comparing addresses shows that the table was not rebuilt, which equal values alone would not
  // prove.
  const TGridTable* table = &p.Data(0);
  ChangeSoilType(p.Layers(), 0, kSoilClay);
  EXPECT_EQ(&p.Data(0), table);
  // Seed 3, column 1, row 1 gives 300 + 10 + 1 + 1 = 312.
  EXPECT_EQ(p.Value(0, clay_column::kUndrainedStrength, 1), 312);
}

TEST(SoilLayers, ChosenMethodsDecideSiltQcAndTheKoSection) {
  struct Case {
    std::vector<int> Methods;
    bool Silt, Qc;
    TSandKoSection Section;
    bool Ko, Nq;
  };
  // Silt layers stay only while USACE is chosen alone; adding API drops them and moves the section
  // to Api. One method that uses qc is enough, as FHWA with UWA shows. Api is also the section
  // when neither Ko nor Nq is needed.
  for (const Case& c : {Case{{kMethodUSACE}, true, false, TSandKoSection::Usace, true, false},
                        Case{{kMethodUSACE, kMethodAPI}, false, false, TSandKoSection::Api, true, true},
                        Case{{kMethodLambda, kMethodFHWA}, false, false, TSandKoSection::Lambda, true, false},
                        Case{{kMethodFHWA, kMethodUWA}, false, true, TSandKoSection::Api, false, false},
                        Case{{kMethodNGI}, false, true, TSandKoSection::Api, false, false},
                        Case{{}, false, false, TSandKoSection::Api, false, false}}) {
    Profile p;
    // Clears whatever selection a new project starts with, so that only the listed methods count.
    p.Project->MethodSelected.fill(0);
    for (int m : c.Methods) p.Project->MethodSelected[static_cast<std::size_t>(m)] = 1;
    SCOPED_TRACE(c.Methods.empty() ? 0 : c.Methods.front());
    EXPECT_EQ(KeepsSiltLayers(*p.Project), c.Silt);
    EXPECT_EQ(UsesQc(*p.Project), c.Qc);
    const TSandKoUse use = SandKoUse(*p.Project);
    EXPECT_EQ(use.Section, c.Section);
    EXPECT_EQ(use.Ko, c.Ko);
    EXPECT_EQ(use.Nq, c.Nq);
  }
}

TEST(SoilLayers, BlowCountsRoundHalvesToEvenAndExcludeFrictionAngles) {
  // Ties go to the even neighbour, so 7.5 becomes 8 but 6.5 becomes 6. Results are held between 0
  // and 100.
  for (auto [count, stored] : {std::pair{7.5L, 8}, {6.5L, 6}, {7.4L, 7}, {0.5L, 0}, {-3.0L, 0}, {250.0L, 100}})
    EXPECT_EQ(RoundBlowCount(count), stored) << static_cast<double>(count);

  Profile p;
  p.Fill(0, kSoilSand, 12);
  // Friction angles and blow counts both given: the analysis takes the angles.
  EXPECT_FALSE(DescribedByBlowCounts(p.Data(0)));
  // True keeps the blow counts and zeroes the friction angles in both rows; false, further down,
  // does the opposite.
  KeepStrengthChoice(p.Data(0), true);
  EXPECT_EQ(p.Value(0, sand_column::kFrictionAngle, 0), 0);
  EXPECT_EQ(p.Value(0, sand_column::kFrictionAngle, 1), 0);
  EXPECT_EQ(p.Integer(0, sand_column::kBlowCount, 1), 13);
  EXPECT_TRUE(DescribedByBlowCounts(p.Data(0)));
  // One angle given, at either row, is the angles' choice.
  for (int row : {0, 1}) {
    p.Data(0).GetColumn(sand_column::kFrictionAngle).SetFloat(row, 30);
    EXPECT_FALSE(DescribedByBlowCounts(p.Data(0))) << row;
    // Reset to 0 so that the next pass tests its row alone.
    p.Data(0).GetColumn(sand_column::kFrictionAngle).SetFloat(row, 0);
  }
  // The angles are already 0 here, so this leaves neither input given, and that does not count as
  // described by blow counts.
  KeepStrengthChoice(p.Data(0), false);
  EXPECT_EQ(p.Integer(0, sand_column::kBlowCount, 0), 0);
  EXPECT_FALSE(DescribedByBlowCounts(p.Data(0)));
}

// The table offers the adhesion choices the engine computes; a value outside
// them that a stored file holds is read and written back unchanged.
TEST(SoilLayers, AdhesionChoiceIsWhatTheEngineComputesAndAStoredValueStays) {
  for (int v : {-1, 0, 3, 4}) EXPECT_EQ(IsAdhesionChoice(v), v == 0 || v == 3) << v;
  Profile p;
  p.Fill(0, kSoilClay, 1);
  EXPECT_EQ(ErrorOf([&] { p.Data(0).GetColumn(clay_column::kAdhesionMethod).SetText(0, "4"); }),
            "Entry must be between 0 and 3.");

  apptest::TempFolder folder;
  const std::string file = folder.file("stored.kb7d");
  // SetInteger accepts the 4 that SetText has just refused, which is how the test gets an
  // out-of-range value into the file.
  p.Data(0).GetColumn(clay_column::kAdhesionMethod).SetInteger(0, 4);
  p.Data(0).GetColumn(clay_column::kAdhesionMethod).SetInteger(1, 4);
  p.Project->FileName = file;
  p.Project->SaveToFile();
  Profile q;
  // The file is loaded into q's own tables, so the 4 read back comes from the file and not from p.
  q.Project = TProgramData::CreateFromFile(*q.Tables, file, kFilterKb7d);
  EXPECT_EQ(q.Integer(0, clay_column::kAdhesionMethod, 1), 4);
}

TEST(SoilLayers, TableValuesSeeAChangeInsideALayer) {
  Profile p;
  p.Fill(0, kSoilSand, 1);
  const auto before = TableValues(p.Layers());
  // The value is above 100, where neighbouring doubles lie about 1.4e-14 or more apart. A step of
  // 1e-15 shows only if the snapshot keeps the full precision of a wider long double and reaches
  // into the nested table.
  p.Data(0).GetColumn(sand_column::kNq).SetFloat(1, p.Value(0, sand_column::kNq, 1) + 1e-15L);
  EXPECT_NE(TableValues(p.Layers()), before);
}

}  // namespace
}  // namespace korba
