/*
 * Checks a project's data: the tables it is built on, its defaults, the number texts, the change
 * of units and the problems that keep it from the analysis. A project works on tables handed to
 * it, so many tests change something through the project and then read the tables, or the other
 * way round. The unit tests share FilledProject, whose snapshot of values is taken before and
 * after SetUnits and compared.
 */
#include "program_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "columns.h"
#include "input_rules.h"
#include "main_tables.h"

namespace korba {
namespace {

long double Float(const TGridTable& table, int column, int row) { return table.GetColumn(column).GetFloat(row); }
// Each row of the soil table holds a table of its own in the layer data column. The tests call
// this again after a change of soil type instead of keeping the reference, because the type
// decides which table is there.
TGridTable& LayerData(const TMainTables& t, int layer) {
  return *t.D->GetColumn(layer_column::kLayerData).GetTable(layer);
}

TEST(MainTables, FactoryBuildsTheTablesWithTheirLimitsTemplatesAndColumns) {
  auto tables = CreateMainTables();
  struct Case {
    TGridTable* Table;
    int Id;
    const char* Caption;
    int MinRows, MaxRows, Columns;
  };
  // The three layer templates have 2 as both limits, one row for the top and one for the bottom of
  // a layer. The others can grow, the soil table from 1 to 40 layers.
  for (const Case& c : {Case{tables->D.get(), 10, "Soil Properties", 1, 40, 7},
                        Case{tables->tblDataSand.get(), 1, "Sand Layer Data", 2, 2, 8},
                        Case{tables->tblDataClay.get(), 2, "Clay Layer Data", 2, 2, 9},
                        Case{tables->tblDataSilt.get(), 19, "Silt Layer Data", 2, 2, 8},
                        Case{tables->TblTZDepth.get(), 0, "Depths for Internally-generated t-z curves", 1, 100, 1},
                        Case{tables->Sectionaldata.get(), 46, "Cross Section Area", 2, 100, 2}}) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(c.Table->Identifier(), c.Id);
    EXPECT_EQ(c.Table->Caption, c.Caption);
    EXPECT_EQ(c.Table->MinRows(), c.MinRows);
    EXPECT_EQ(c.Table->MaxRows, c.MaxRows);
    EXPECT_EQ(c.Table->ColumnCount(), c.Columns);
    // A new table starts at its minimum, so the soil table has one layer from the beginning and is
    // not empty.
    EXPECT_EQ(c.Table->RowCount(), c.MinRows);
  }
  EXPECT_EQ(tables->tblDataSand->TopLeft, "Location, 1=Top, 2=Bottom");
  EXPECT_EQ(tables->D->TopLeft, "Layer");
  EXPECT_EQ(tables->D->GetColumn(1).GetHeader(1), "of each Layer (ft)  ");

  // A layer is a sand layer with factors 1 by default; choosing clay or silt
  // gives it a copy of that template.
  TGridTable& layers = *tables->D;
  EXPECT_EQ(layers.GetInteger(layer_column::kSoilType, 0), kSoilSand);
  EXPECT_EQ(Float(layers, layer_column::kSideFactor, 0), 1.0L);
  EXPECT_EQ(Float(layers, layer_column::kEndFactor, 0), 1.0L);
  EXPECT_EQ(LayerData(*tables, 0).Caption, "Sand Layer Data");
  // Silt is chosen while the layer is clay, so the data table must follow a change from any type,
  // not just from the default sand.
  for (auto [type, caption] : {std::pair{kSoilClay, "Clay Layer Data"}, std::pair{kSoilSilt, "Silt Layer Data"}}) {
    layers.GetColumn(layer_column::kSoilType).SetInteger(0, type);
    EXPECT_EQ(LayerData(*tables, 0).Caption, caption);
    EXPECT_EQ(LayerData(*tables, 0).RowCount(), 2);
  }

  // Blow counts and the adhesion method are integers within their ranges.
  auto& blows = dynamic_cast<TIntColumn&>(tables->tblDataSand->GetColumn(sand_column::kBlowCount));
  EXPECT_EQ(blows.MinValue, 0);
  EXPECT_EQ(blows.MaxValue, 100);
  // A dynamic_cast to a reference throws std::bad_cast when the column is of another class, so
  // this line also checks that the column holds integers.
  auto& adhesion = dynamic_cast<TIntColumn&>(tables->tblDataClay->GetColumn(clay_column::kAdhesionMethod));
  EXPECT_EQ(adhesion.MaxValue, 3);
}

TEST(MainTables, UserSpecifiedColumnsFollowTheirUse) {
  auto tables = CreateMainTables();
  // Hiding comes first and showing second, so the call has to work in both directions.
  for (bool shown : {false, true}) {
    VisibleOffshoreColumns(*tables, shown);
    // The sand column numbers are used on the clay template too, so user friction, user bearing
    // and qc must have the same positions in both. The table of layer 0 is included because the
    // change must reach tables already in use, not just the templates.
    for (TGridTable* t : {tables->tblDataSand.get(), tables->tblDataClay.get(), &LayerData(*tables, 0)}) {
      EXPECT_EQ(t->GetColumn(sand_column::kUserFriction).Visible, shown);
      EXPECT_EQ(t->GetColumn(sand_column::kUserBearing).Visible, shown);
      EXPECT_TRUE(t->GetColumn(sand_column::kQc).Visible);
    }
  }
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // comment begins and leaves the rest of it open.
  EXPECT_EQ(tables->tblDataClay->Comments.rfind("PI and YSR are required only for Offshore-Pile Design Methods.\r", 0),
            0u);
}

TEST(ProgramData, NewProjectHoldsTheDefaults) {
  auto tables = CreateMainTables();
  // Leftovers of an earlier project: more layers, a CPT profile, SI tables.
  tables->D->SetRowCount(3);
  tables->MotionInput->SetLineCount(1);
  tables->MotionInput->SetPointCount(5);
  for (TGridTable* t : tables->GridTables()) t->SetUnits(kUnitsSI);
  tables->SetModified(true);

  // Building a project resets the tables it is given: rows go back to their minimum, the CPT lines
  // to 0, the units to 1, and the modified mark is cleared. Whatever the tables held before is
  // lost at this point.
  TProgramData p(*tables);
  EXPECT_EQ(p.FileName, "NewKORBA.kb7d");
  EXPECT_EQ(p.Title, "New Pile");
  EXPECT_EQ(p.Units, 1);
  EXPECT_EQ(p.SettlementMethod, kMethodAPI);
  EXPECT_EQ(p.IncrementLength, 1.0L);
  EXPECT_EQ(p.TensionReduction, 1.0L);
  EXPECT_TRUE(p.Circular);
  EXPECT_FALSE(p.ClosedEnd);
  EXPECT_EQ(p.PileType, 1);
  // Method numbers index the array directly and start at 1.
  for (int m = 1; m <= 9; ++m) EXPECT_EQ(p.MethodSelected[static_cast<std::size_t>(m)], m == kMethodAPI ? 1 : 0);
  for (TGridTable* t : tables->GridTables()) {
    EXPECT_EQ(t->RowCount(), t->MinRows()) << t->Caption;
    EXPECT_EQ(t->Units(), 1) << t->Caption;
  }
  EXPECT_EQ(tables->MotionInput->LineCount(), 0);
  EXPECT_FALSE(tables->IsModified());
  EXPECT_TRUE(p.EngineInputProblems().empty());
}

TEST(ProgramData, NumberTexts) {
  struct Case {
    long double Value;
    const char* G10;
    const char* E1;
    const char* E2;
  };
  // G10 keeps ten significant digits and drops trailing zeros, so 12345678901 becomes
  // 1.23456789E10. It stays in plain notation down to 0.00001 and changes to an exponent at 1E-6.
  // E1 and E2 both round to three digits (0.3048 gives 3.05) and differ in the least number of
  // exponent digits, one or two; with 1.23E+10 they agree.
  for (const Case& c : {Case{25, "25", "2.50E+1", "2.50E+01"}, Case{0, "0", "0.00E+0", "0.00E+00"},
                        Case{0.3048L, "0.3048", "3.05E-1", "3.05E-01"}, Case{-1.5L, "-1.5", "-1.50E+0", "-1.50E+00"},
                        Case{1e-6L, "1E-6", "1.00E-6", "1.00E-06"}, Case{0.00001L, "0.00001", "1.00E-5", "1.00E-05"},
                        Case{29000000, "29000000", "2.90E+7", "2.90E+07"},
                        Case{12345678901.0L, "1.23456789E10", "1.23E+10", "1.23E+10"},
                        Case{1.0L / 3, "0.3333333333", "3.33E-1", "3.33E-01"},
                        Case{2e150L, "2E150", "2.00E+150", "2.00E+150"}}) {
    SCOPED_TRACE(c.G10);
    EXPECT_EQ(FloatToTextG10(c.Value), c.G10);
    EXPECT_EQ(FloatToTextE1(c.Value), c.E1);
    EXPECT_EQ(FloatToTextE2(c.Value), c.E2);
  }
}

// A project with a value in every converted field, in the tables and in the
// CPT store.
struct FilledProject {
  std::unique_ptr<TMainTables> Tables = CreateMainTables();
  // P is built on *Tables, so it has to come after it here.
  TProgramData P{*Tables};
  FilledProject() {
    long double v = 1.25L;
    // The fields get 4.75, 8.25 and so on up to 50.25. All differ, so two fields mixed up are
    // noticed, and none is 0, which would hide a missing conversion and break the ratios taken
    // below.
    for (long double* field : Fields()) *field = (v += 3.5L);
    TGridTable& layers = *Tables->D;
    layers.GetColumn(layer_column::kBottomDepth).SetFloat(0, 50);
    layers.GetColumn(layer_column::kMaxFriction).SetFloat(0, 2000);
    LayerData(*Tables, 0).GetColumn(sand_column::kUnitWeight).SetFloat(1, 120);
    Tables->Sectionaldata->GetColumn(kSectionAreaColumn).SetFloat(0, 85.5L);
    Tables->MotionInput->SetLineCount(1);
    Tables->MotionInput->SetPointCount(2);
    Tables->MotionInput->GetPoint(0, 1) = {2.0L, 10.0L};  // qc 2 ksf at 10 ft
  }
  // One list serves both for filling the fields and for reading them back. A new field that has a
  // unit must be added here, or the round-trip test will not see it.
  std::vector<long double*> Fields() {
    return {&P.Perimeter,      &P.OuterDiameter,      &P.InnerDiameter, &P.LowerSectionInnerDiameter,
            &P.TipArea,        &P.ConstantArea,       &P.ElasticModulus, &P.TotalLength,
            &P.LowerSectionLength, &P.ZeroFrictionLength, &P.IncrementLength, &P.SoilBottomDepth,
            &P.StickupLength,  &P.UserCriticalDepth};
  }
  // The order is fixed, so an index in a failure message names a quantity: 0 to 13 are the fields
  // in the order above, 14 to 17 the table values, 18 and 19 the cone resistance and depth of the
  // CPT point.
  std::vector<long double> Values() {
    std::vector<long double> values;
    for (long double* field : Fields()) values.push_back(*field);
    TGridTable& layers = *Tables->D;
    values.push_back(Float(layers, layer_column::kBottomDepth, 0));
    values.push_back(Float(layers, layer_column::kMaxFriction, 0));
    values.push_back(Float(LayerData(*Tables, 0), sand_column::kUnitWeight, 1));
    values.push_back(Float(*Tables->Sectionaldata, kSectionAreaColumn, 0));
    values.push_back(Tables->MotionInput->GetPoint(0, 1).X);
    values.push_back(Tables->MotionInput->GetPoint(0, 1).Y);
    return values;
  }
};

TEST(ProgramData, SetUnitsConvertsFieldsTablesAndCptStore) {
  FilledProject f;
  // These replace the filled-in values with ones whose SI equivalents are easy to check, such as
  // 24 in = 609.6 mm and 100 ft = 30.48 m.
  f.P.OuterDiameter = 24;
  f.P.TotalLength = 100;
  f.P.ElasticModulus = 29000000;
  f.P.TipArea = 144;
  f.P.StickupLength = 2;
  f.P.SetUnits(kUnitsSI);
  EXPECT_EQ(f.P.Units, kUnitsSI);
  // The factors are those of the unit change, good to about 1e-11.
  EXPECT_NEAR(static_cast<double>(f.P.OuterDiameter), 609.6, 1e-8);
  EXPECT_NEAR(static_cast<double>(f.P.TotalLength), 30.48, 1e-8);
  EXPECT_NEAR(static_cast<double>(f.P.StickupLength), 0.6096, 1e-10);
  EXPECT_NEAR(static_cast<double>(f.P.TipArea), 0.09290304, 1e-12);
  // The expected value is rounded to the thousand, hence the wide tolerance.
  EXPECT_NEAR(static_cast<double>(f.P.ElasticModulus), 199948000, 1000);  // 29000 ksi in kPa
  EXPECT_NEAR(static_cast<double>(Float(*f.Tables->D, layer_column::kBottomDepth, 0)), 15.24, 1e-9);
  EXPECT_NEAR(static_cast<double>(Float(*f.Tables->D, layer_column::kMaxFriction, 0)), 95.76, 0.01);  // psf to kPa
  EXPECT_NEAR(static_cast<double>(f.Tables->MotionInput->GetPoint(0, 1).Y), 3.048, 1e-9);
  // The same 95.76 as for the friction above, but from 2 ksf instead of 2000 psf: the CPT store
  // and the soil table need factors 1000 apart.
  EXPECT_NEAR(static_cast<double>(f.Tables->MotionInput->GetPoint(0, 1).X), 95.76, 0.01);  // ksf to kPa
  // The tables carry their own unit system, which must change together with the project's.
  for (TGridTable* t : f.Tables->GridTables()) EXPECT_EQ(t->Units(), kUnitsSI);
}

// One change to SI, field by field, by the kind of quantity each holds: a
// round trip alone passes a field converted the wrong way both times.
TEST(ProgramData, SetUnitsToSiConvertsEachFieldByItsKind) {
  FilledProject f;
  const long double in_to_mm = 25.4L;
  const long double in2_to_m2 = 0.00064516L;
  const long double ft_to_m = 0.3048L;
  // About 6.8948 kPa per psi. The usual 0.0044482216 kN per pound-force differs from the program's
  // value by roughly 1 part in 10 million, which the tolerance of 1e-9 below would not let pass.
  const long double psi_to_kpa = 0.004448222L / in2_to_m2;  // the program's kN per pound-force
  struct Case {
    const char* Name;
    long double* Field;
    long double Factor;
  };
  const Case cases[] = {{"perimeter", &f.P.Perimeter, in_to_mm},
                        {"outside diameter", &f.P.OuterDiameter, in_to_mm},
                        {"inside diameter", &f.P.InnerDiameter, in_to_mm},
                        {"end section inside diameter", &f.P.LowerSectionInnerDiameter, in_to_mm},
                        {"tip area", &f.P.TipArea, in2_to_m2},
                        {"constant area", &f.P.ConstantArea, in2_to_m2},
                        {"modulus", &f.P.ElasticModulus, psi_to_kpa},
                        {"total length", &f.P.TotalLength, ft_to_m},
                        {"end section length", &f.P.LowerSectionLength, ft_to_m},
                        {"zero friction length", &f.P.ZeroFrictionLength, ft_to_m},
                        {"increment length", &f.P.IncrementLength, ft_to_m},
                        {"soil bottom depth", &f.P.SoilBottomDepth, ft_to_m},
                        {"stick-up", &f.P.StickupLength, ft_to_m},
                        {"user critical depth", &f.P.UserCriticalDepth, ft_to_m}};
  // Set before the snapshot is taken, so the loop below covers these two values as well.
  f.P.ConstantArea = 10;       // in2: 0.0064516 m2
  f.P.UserCriticalDepth = 20;  // ft: 6.096 m
  std::vector<long double> before;
  for (const Case& c : cases) before.push_back(*c.Field);
  f.P.SetUnits(kUnitsSI);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Dividing by the expected value lets one relative tolerance serve both for millimetres and
    // for small areas in m2.
    EXPECT_NEAR(static_cast<double>(*cases[i].Field / (before[i] * cases[i].Factor)), 1.0, 1e-9) << cases[i].Name;
  }
  EXPECT_NEAR(static_cast<double>(f.P.ConstantArea), 0.0064516, 1e-12);
  EXPECT_NEAR(static_cast<double>(f.P.UserCriticalDepth), 6.096, 1e-9);
}

TEST(ProgramData, SetUnitsThereAndBackGivesTheValuesBack) {
  FilledProject f;
  const std::vector<long double> before = f.Values();
  f.P.SetUnits(kUnitsSI);
  // Without this check, a SetUnits that did nothing would pass the round trip.
  EXPECT_NE(f.Values(), before);
  f.P.SetUnits(kUnitsUS);
  const std::vector<long double> after = f.Values();
  // Stops the test here if the sizes differ, since the loop indexes both vectors.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(static_cast<double>(after[i] / before[i]), 1.0, 1e-12) << "value " << i;
}

TEST(ProgramData, SetUnitsToTheCurrentSystemChangesNoValue) {
  FilledProject f;
  const std::vector<long double> before = f.Values();
  f.P.SetUnits(kUnitsUS);
  f.P.SetUnits(0);  // clamped to US
  // Compared exactly, not within a tolerance: when the system stays the same, not even a rounding
  // error may creep in.
  EXPECT_EQ(f.Values(), before);
  f.P.SetUnits(kUnitsSI);
  const std::vector<long double> si = f.Values();
  f.P.SetUnits(7);  // clamped to SI
  // A repeated conversion would multiply the diameters by 25.4 once more.
  EXPECT_EQ(f.Values(), si);
}

TEST(ProgramData, SetUnitsClampsTheSystem) {
  // Anything below 1 becomes 1 and anything above 2 becomes 2. Each case takes a fresh project in
  // US units, so the request for 7 has to make a real change.
  for (auto [requested, expected] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{1, 1}, std::pair{7, 2}}) {
    FilledProject f;
    f.P.SetUnits(requested);
    EXPECT_EQ(f.P.Units, expected);
    EXPECT_EQ(f.Tables->D->Units(), expected);
  }
}

TEST(ProgramData, UserSpecifiedValuesAreInUseWithEitherUserMethod) {
  auto tables = CreateMainTables();
  TProgramData p(*tables);
  struct Case {
    int CapacityFlag, SettlementMethod;
    bool Kept;
  };
  // Either the capacity flag or settlement method 5 is enough to keep the values; they are dropped
  // when neither is set.
  for (const Case& c : {Case{0, 4, false}, Case{1, 4, true}, Case{0, 5, true}, Case{1, 5, true}}) {
    p.MethodSelected[kMethodUserSpecified] = c.CapacityFlag;
    p.SettlementMethod = c.SettlementMethod;
    EXPECT_EQ(p.KeepsUserSpecifiedValues(), c.Kept) << c.CapacityFlag << " " << c.SettlementMethod;
  }
}

TEST(ProgramData, EngineInputProblemsSayWhyTheProjectCannotRun) {
  auto tables = CreateMainTables();
  TProgramData p(*tables);
  EXPECT_TRUE(p.EngineInputProblems().empty());

  // SetRowCount holds to neither limit of a table: it accepts 0 here and 41 below.
  // EngineInputProblems is what reports such counts.
  tables->D->SetRowCount(0);
  tables->TblTZDepth->SetRowCount(101);
  tables->MotionInput->SetLineCount(1);
  tables->MotionInput->SetPointCount(1001);
  // This number alone cannot exceed the limit; the store must hold 1001 points too.
  p.CptLinesRead = 1001;
  // Depths beyond the limit matter only when the curves are printed.
  std::vector<std::string> problems = p.EngineInputProblems();
  // Two and not three: the 101 depths go unreported while PrintTZCurves is off.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "The project has no soil layer.\rPlease check input data (Soil Layers Window)");
  EXPECT_EQ(problems[1],
            "The CPT data hold 1001 points; the analysis takes at most 1000.\r"
            "Please check input data (Data of Cone Penetration Test)");

  // Now the 101 depths set earlier count as well. The problems come in a fixed order: layers,
  // depths, CPT points.
  p.PrintTZCurves = 1;
  tables->D->SetRowCount(41);
  problems = p.EngineInputProblems();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("41 soil layers"), std::string::npos);
  EXPECT_NE(problems[1].find("101 depths for t-z curves"), std::string::npos);

  // The CPT count never exceeds the points the store holds.
  p.CptLinesRead = 5000;
  // With 5000 lines claimed and 1000 points stored the count is 1000, which is accepted. The
  // limits themselves are allowed: 40 layers, 100 depths and 1000 points.
  tables->MotionInput->SetPointCount(1000);
  tables->D->SetRowCount(40);
  tables->TblTZDepth->SetRowCount(100);
  EXPECT_TRUE(p.EngineInputProblems().empty());
}

TEST(ProgramData, ANoncircularSectionWithoutPerimeterCannotRun) {
  // The file tells a circular pile by its perimeter of 0: the engine would
  // take the outside diameter left from a circular section.
  auto tables = CreateMainTables();
  TProgramData p(*tables);
  // The diameter does not stand in for the missing perimeter: the problem is reported although 24
  // is given.
  p.OuterDiameter = 24;
  p.Circular = false;
  std::vector<std::string> problems = p.EngineInputProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "The perimeter of the noncircular section should be greater than zero.\r"
            "Please check input data (Noncircular Pile Properties)");
  p.Perimeter = 48;
  EXPECT_TRUE(p.EngineInputProblems().empty());
  // An H-pile read back from a file with a perimeter of 0 is taken as circular.
  p.Perimeter = 0;
  p.Circular = true;
  p.PileType = kPileHPile;
  // The pile type counts here as well as the Circular flag: an H-pile needs a perimeter even when
  // it is marked circular.
  EXPECT_EQ(p.EngineInputProblems().size(), 1u);
}

}  // namespace
}  // namespace korba
