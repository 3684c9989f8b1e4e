// A project edited through the input windows, saved, opened again and run
// through the engine.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>
#include <QLabel>

#include "app_test_support.h"
#include "columns.h"
#include "data_edit.h"
#include "input_rules.h"
#include "material_form.h"
#include "message_notifier.h"
#include "methods_form.h"
#include "options_form.h"
#include "pile_section_forms.h"
#include "support/input_test_host.h"
#include "title_form.h"
#include "tz_print_form.h"

namespace korba {
namespace {

namespace fs = std::filesystem;

// The layered fixture, copied into a temporary folder, as the project of a
// host of the input windows.
class InputWindowsRoundTrip : public ::testing::Test {
 protected:
  // Each test works on its own copy in the temporary folder, so saving can't alter the shared
  // fixture. The host must be shown before its project is replaced; the assertion ends the set-up
  // otherwise.
  void SetUp() override {
    fs::copy_file(apptest::Fixture("layered.kb7d"), folder.file("layered.kb7d"));
    ASSERT_TRUE(host.Shown);
    host.ReplaceProject(TProgramData::CreateFromFile(host.Tables(), folder.file("layered.kb7d").string(), 1));
  }

  // Members are destroyed in reverse order: the host goes first, while the message capture and the
  // folder still exist. Keep this order if a member is added.
  apptest::TempFolder folder;
  TNotifierCapture messages;
  test::TTestHost host;
};

// Types into the windows one after another, saves, reads the file into a second project and
// compares field by field, then gives the same file to the engine. Only the print window is left
// explicitly, so the checks at the end also show that the other windows' entries reached the
// project.
TEST_F(InputWindowsRoundTrip, EveryTypedValueIsSavedReadBackAndRuns) {

  auto* title = host.Show<TdlgTitle>();
  test::TypeInto(title->TitleMemo, "Pier 7, driven pipe");
  test::TypeInto(title->DataEdit1, "B. Designer");
  test::TypeInto(title->DataEdit2, "J-2024-11");

  auto* methods = host.Show<TfrmWaterDepth>();
  // The radios and boxes are indexed by method number less one, but MethodSelected by the number
  // itself. That is why element 0 of the array expected below is 0.
  methods->SettlementRadios[kMethodFHWA - 1]->click();
  methods->Button3->click();
  methods->MethodBoxes[kMethodUSACE - 1]->click();
  methods->MethodBoxes[kMethodAPI - 1]->click();
  methods->OptLow->click();
  methods->Pages->setCurrentIndex(1);
  // This choice is read back as CriticalDepthMode 2, and the 25 typed next as UserCriticalDepth.
  methods->RadioButton3->click();
  test::TypeInto(methods->DataEdit1, "25");
  methods->OptTension->click();
  test::TypeInto(methods->deREDUCT, "0.7");

  auto* material = host.Show<TfrmMaterial>();
  material->OptSteel->click();
  material->CloseEnded->click();
  test::TypeInto(material->deModulus, "2.9e7");
  material->RadioButton1->click();
  test::TypeInto(material->DeSection, "45.5");

  auto* circular = host.Show<TfrmShaftpeneta>();
  test::TypeInto(circular->DataEdit1, "1.5");
  test::TypeInto(circular->DataEdit8, "22");  // room for the closed end's kept 21 in end section
  test::TypeInto(circular->DataEdit9, "19");
  test::TypeInto(circular->DataEdit10, "36");
  test::TypeInto(circular->DataEdit13, "3");

  auto* options = host.Show<TDlgOptions>();
  test::TypeInto(options->DataEdit2, "2");
  test::TypeInto(options->DataEdit3, "0.5");

  auto* print = host.Show<TDlgTZPrint>();
  print->ChkPrint->click();  // the fixture prints t-z curves: off, and on again
  // Leaving the window is what stores the box, so the window is left after each of the two clicks:
  // first to see 0 in the project, then to have 1 in the saved file.
  ASSERT_TRUE(host.DeactivateActiveChild());
  EXPECT_EQ(host.Project().PrintTZCurves, 0);
  print->ChkPrint->click();
  // The depths go straight into the grid, not through its own window. The rows have to exist
  // before the values are set.
  TGridTable& depths = *host.Tables().TblTZDepth;
  depths.SetRowCount(2);
  depths.GetColumn(kTZDepthColumn).SetFloat(0, 10);
  depths.GetColumn(kTZDepthColumn).SetFloat(1, 30);
  ASSERT_TRUE(host.DeactivateActiveChild());
  // No entry may have been refused on the way. The streamed text is evaluated only when the check
  // fails, so Last is not called on an empty list.
  EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();

  TProgramData& edited = host.Project();
  // SaveToFile takes no path and writes to FileName, so the name is changed first and the copied
  // fixture stays as it was.
  edited.FileName = folder.file("edited.kb7d").string();
  ASSERT_TRUE(edited.EngineInputProblems().empty());
  edited.SaveToFile();

  // The file is read into new tables. With the host's tables, a value the file had lost could
  // still be found there from the editing.
  auto tables = CreateMainTables();
  auto read = TProgramData::CreateFromFile(*tables, edited.FileName, 1);
  EXPECT_EQ(read->Title, "Pier 7, driven pipe");
  EXPECT_EQ(read->DesignerName, "B. Designer");
  EXPECT_EQ(read->JobNumber, "J-2024-11");
  EXPECT_EQ(read->SettlementMethod, kMethodFHWA);
  EXPECT_EQ(read->MethodSelected, (std::array<int, 10>{0, 1, 1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(read->TZFactorMode, 1);
  EXPECT_EQ(read->CriticalDepthMode, 2);
  EXPECT_EQ(read->UserCriticalDepth, 25.0L);
  EXPECT_EQ(read->LoadingType, 1);
  // The comparison is exact. Where long double is wider than double, 0.7 rounded to a double on
  // its way through the window or the file would differ from 0.7L and fail here.
  EXPECT_EQ(read->TensionReduction, 0.7L);
  EXPECT_EQ(read->PileType, kPileSteelPipe);
  EXPECT_TRUE(read->Circular);
  EXPECT_TRUE(read->ClosedEnd);
  EXPECT_EQ(read->ElasticModulus, 2.9e7L);
  EXPECT_EQ(read->AreaMode, 1);
  EXPECT_EQ(read->ConstantArea, 45.5L);
  EXPECT_EQ(read->StickupLength, 1.5L);
  EXPECT_EQ(read->OuterDiameter, 22.0L);
  EXPECT_EQ(read->InnerDiameter, 19.0L);
  // The end section's 10 and 21 were not typed above: they are the fixture's values, kept although
  // the end was closed.
  EXPECT_EQ(read->LowerSectionLength, 10.0L);
  EXPECT_EQ(read->LowerSectionInnerDiameter, 21.0L);
  EXPECT_EQ(read->TotalLength, 36.0L);
  EXPECT_EQ(read->ZeroFrictionLength, 3.0L);
  EXPECT_EQ(read->PrintEvery, 2);
  EXPECT_EQ(read->IncrementLength, 0.5L);
  EXPECT_EQ(read->PrintTZCurves, 1);
  // Fatal, because the next check reads row 1, which needs two rows.
  ASSERT_EQ(tables->TblTZDepth->RowCount(), 2);
  EXPECT_EQ(tables->TblTZDepth->GetColumn(kTZDepthColumn).GetFloat(1), 30.0L);
  // The fixture's silt layers became sand layers when the methods were chosen.
  for (int layer = 0; layer < tables->D->RowCount(); ++layer)
    EXPECT_NE(tables->D->GetInteger(layer_column::kSoilType, layer), kSoilSilt) << layer;

  const apptest::TEngineRun run = apptest::RunEngine(edited.FileName);
  EXPECT_EQ(run.Status, 0) << run.Report;
  EXPECT_NE(run.Report.find("Pier 7, driven pipe"), std::string::npos);
}

TEST_F(InputWindowsRoundTrip, SIValuesTypedInTheWindowsReachTheReportInTheirUnits) {
  // The units change before any window opens, so every number typed below is already in S.I.
  // units.
  host.Project().SetUnits(kUnitsSI);

  auto* methods = host.Show<TfrmWaterDepth>();
  methods->SettlementRadios[kMethodAPI - 1]->click();
  methods->Button3->click();
  methods->MethodBoxes[kMethodUSACE - 1]->click();
  methods->Pages->setCurrentIndex(1);
  methods->RadioButton3->click();
  test::TypeInto(methods->DataEdit1, "7.5");
  methods->OptTension->click();
  test::TypeInto(methods->deREDUCT, "0.75");

  auto* material = host.Show<TfrmMaterial>();
  material->OptSteel->click();
  // The fixture's end is closed, and a closed end disables the bore entry DataEdit12. The end is
  // therefore opened here, before the circular window is used.
  material->OpenEnded->click();
  // In kN/m², which is kPa: 2e8 comes back in the report as 0.200E+09 KPA.
  test::TypeInto(material->deModulus, "2e8");
  material->RadioButton1->click();
  test::TypeInto(material->DeSection, "0.0195");

  auto* circular = host.Show<TfrmShaftpeneta>();
  EXPECT_EQ(circular->DataEdit8->EditLabel()->text(), "&Outer Diameter, OD (mm)");
  test::TypeInto(circular->DataEdit1, "0.5");
  test::TypeInto(circular->DataEdit8, "508");
  test::TypeInto(circular->DataEdit9, "482.6");
  test::TypeInto(circular->DataEdit10, "10");
  test::TypeInto(circular->DataEdit11, "1.5");
  // With the end open this bore is in use and has to be less than the outer diameter: 457.2
  // against 508 mm.
  test::TypeInto(circular->DataEdit12, "457.2");
  test::TypeInto(circular->DataEdit13, "1.25");

  auto* options = host.Show<TDlgOptions>();
  test::TypeInto(options->DataEdit3, "0.25");
  ASSERT_TRUE(host.DeactivateActiveChild());
  EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();

  TProgramData& edited = host.Project();
  edited.FileName = folder.file("edited_si.kb7d").string();
  ASSERT_TRUE(edited.EngineInputProblems().empty());
  edited.SaveToFile();
  const apptest::TEngineRun run = apptest::RunEngine(edited.FileName);
  // Fatal, so that a failed run is reported once with its text and not again for each echoed line.
  ASSERT_EQ(run.Status, 0) << run.Report;
  // The echo of the input, each value in the unit the window showed.
  for (const char* echoed : {"At User-Specified Critical Depth =      7.50 M.",
                             "REDUCTION FACTOR FOR TENSION LOADING =      0.75",
                             "- Open-Ended Pile",
                             "- MODULUS OF ELASTICITY     = 0.200E+09 KPA",
                             "- CROSS SECTION AREA        =   0.01950 M2",
                             "- OUTSIDE DIAMETER, OD      =    508.00 MM.",
                             "- INTERNAL DIAMETER, ID     =    482.60 MM.",
                             "- TOTAL PILE LENGTH, TL     =     10.00 M.",
                             "- PILE STICKUP LENGTH, PSL  =      0.50 M.",
                             "- ZERO FRICTION LENGTH, ZFL =      1.25 M.",
                             "USED IN COMPUTATION       =      0.25 M.",
                             "END SECTION               =      1.50 M.",
                             "ENHANCED END SECTION      =    457.20 MM."})
    EXPECT_NE(run.Report.find(echoed), std::string::npos) << echoed;
}

TEST_F(InputWindowsRoundTrip, AClosedEndedPipeKeepsItsLowerEndSectionForWhenItIsOpenAgain) {
  // The fixture is a closed-ended pipe with a lower end section 10 ft long
  // of 21 in bore.
  ASSERT_TRUE(host.Project().ClosedEnd);
  // Both windows are opened and closed with nothing typed. Storing them must not clear the end
  // section that is out of use.
  EXPECT_TRUE(host.Close(host.Show<TfrmShaftpeneta>()));
  EXPECT_TRUE(host.Close(host.Show<TfrmMaterial>()));
  TProgramData& edited = host.Project();
  edited.FileName = folder.file("closed.kb7d").string();
  edited.SaveToFile();
  // The line ends on both sides make this match a whole line holding just the length and the bore,
  // not part of a longer row.
  EXPECT_NE(apptest::read_text(edited.FileName).find("\r\n10 21\r\n"), std::string::npos);

  // Only the end condition changes. The section isn't typed again, so the 10 ft and 21 in found in
  // the report can only be the values kept while the end was closed.
  host.Show<TfrmMaterial>()->OpenEnded->click();
  EXPECT_TRUE(host.Close(host.Show<TfrmShaftpeneta>()));
  EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
  edited.FileName = folder.file("open.kb7d").string();
  edited.SaveToFile();
  const apptest::TEngineRun run = apptest::RunEngine(edited.FileName);
  ASSERT_EQ(run.Status, 0) << run.Report;
  for (const char* echoed : {"- Open-Ended Pile", "END SECTION               =     10.00 FT.",
                             "ENHANCED END SECTION      =     21.00 IN."})
    EXPECT_NE(run.Report.find(echoed), std::string::npos) << echoed;
}

}  // namespace
}  // namespace korba
