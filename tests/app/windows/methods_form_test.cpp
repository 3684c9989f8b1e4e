/*
 * Drives the window where the analysis methods and their options are chosen, and checks the
 * effects on the project, on the soil tables and on an open material window. Choosing a
 * load-settlement method also ticks its capacity box, and that box resists clearing. Tests rely on
 * this: a settlement radio followed by "Clear Selections" leaves exactly one method. Choices reach
 * the project only when the window is deactivated or closed, so each check of stored data comes
 * after one of these.
 */
#include "methods_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "columns.h"
#include "data_edit.h"
#include "input_rules.h"
#include "material_form.h"
#include "message_notifier.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

class MethodsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Host.Shown);
    // Each test starts with the window already open on a new project. A test that changes the
    // project directly has to call FormActivate to bring the window up to date.
    Form = Host.Show<TfrmWaterDepth>();
  }
  TProgramData& Project() { return Host.Project(); }
  std::vector<int> CheckedBoxes() const {
    std::vector<int> checked;
    // Boxes are indexed from 0 and method numbers start at 1, hence k + 1 here and the "- 1"
    // wherever a method picks its box or radio.
    for (int k = 0; k < 9; ++k)
      if (Form->MethodBoxes[k]->isChecked()) checked.push_back(k + 1);
    return checked;
  }
  TNotifierCapture Messages;
  test::TTestHost Host;
  TfrmWaterDepth* Form = nullptr;
};

TEST_F(MethodsWindow, TheLoadSettlementMethodIsAlsoACapacityMethod) {
  // A new project: API for both.
  EXPECT_TRUE(Form->SettlementRadios[kMethodAPI - 1]->isChecked());
  EXPECT_EQ(CheckedBoxes(), std::vector<int>{kMethodAPI});

  Form->SettlementRadios[kMethodNGI - 1]->click();
  // Moving the settlement choice adds NGI but does not untick API, which stays as a capacity
  // method of its own.
  EXPECT_EQ(CheckedBoxes(), (std::vector<int>{kMethodAPI, kMethodNGI}));
  for (int k = 0; k < 9; ++k) EXPECT_EQ(!Form->SettlementMarks[k]->isHidden(), k + 1 == kMethodNGI) << k;

  Form->Button1->click();  // "Select All"
  EXPECT_EQ(CheckedBoxes().size(), 9u);
  Form->Button3->click();  // "Clear Selections"
  EXPECT_EQ(CheckedBoxes(), std::vector<int>{kMethodNGI});
  // The box of the load-settlement method cannot be cleared.
  Form->MethodBoxes[kMethodNGI - 1]->click();
  EXPECT_TRUE(Form->MethodBoxes[kMethodNGI - 1]->isChecked());

  Form->MethodBoxes[kMethodUSACE - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().SettlementMethod, kMethodNGI);
  // This array is indexed by the method number itself, so element 0 belongs to no method. The two
  // ones are NGI and USACE; API went with "Clear Selections".
  EXPECT_EQ(Project().MethodSelected, (std::array<int, 10>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(Host.IsModified());
}

TEST_F(MethodsWindow, EnablesTheOptionsOfTheChosenMethods) {
  Form->Pages->setCurrentIndex(1);
  struct Case {
    std::vector<int> Methods;
    bool UserDepth, Tension;
    bool DepthRadios, DepthEntry, Clay, Reduction;
  };
  // Options depend on the method as well as on the choice. Tension enables the reduction under API
  // but not under USACE, and a user depth enables its entry under USACE but not under API.
  for (const Case& c : {Case{{kMethodAPI}, true, true, false, false, false, true},
                        Case{{kMethodAPI}, true, false, false, false, false, false},
                        Case{{kMethodUSACE}, false, true, true, false, false, false},
                        Case{{kMethodUSACE}, true, false, true, true, false, false},
                        Case{{kMethodICP}, false, false, false, false, true, false}}) {
    // The radio must come before the clearing: it protects its own box, and the method left from
    // the previous case is then removed.
    Form->SettlementRadios[c.Methods[0] - 1]->click();
    Form->Button3->click();
    (c.UserDepth ? Form->RadioButton3 : Form->RadioButton1)->setChecked(true);
    (c.Tension ? Form->OptTension : Form->OptCompression)->click();
    SCOPED_TRACE(c.Methods[0]);
    EXPECT_EQ(Form->RadioButton2->isEnabled(), c.DepthRadios);
    EXPECT_EQ(Form->Label13->isEnabled(), c.DepthRadios);
    EXPECT_EQ(Form->DataEdit1->isEnabled(), c.DepthEntry);
    EXPECT_EQ(Form->DataEdit1->EditLabel()->isEnabled(), c.DepthEntry);
    EXPECT_EQ(Form->OptUndrain->isEnabled(), c.Clay);
    EXPECT_EQ(Form->deREDUCT->isEnabled(), c.Reduction);
    EXPECT_EQ(Form->Label5->isEnabled(), c.Reduction);
  }
}

TEST_F(MethodsWindow, ReductionFactorForTensionOnly) {
  Form->Pages->setCurrentIndex(1);
  Form->OptTension->click();
  struct Case {
    const char* Entry;
    bool Accepted;
    const char* Message;
  };
  // Both limits, 0.001 and 10, are themselves accepted; the other two entries lie just outside
  // them.
  for (const Case& c : {Case{"0.001", true, ""}, Case{"10", true, ""},
                        Case{"0", false, "Entry must be greater than or equal to 0.001"},
                        Case{"10.5", false, "Entry must be less than or equal to 10"}}) {
    SCOPED_TRACE(c.Entry);
    // The window is closed in every round, so the loop works on the pointer Show returns and not
    // on Form.
    TfrmWaterDepth* form = Host.Show<TfrmWaterDepth>();
    form->Pages->setCurrentIndex(1);
    form->OptTension->click();
    test::TypeInto(form->deREDUCT, c.Entry);
    // Read before the attempt to close, so a refused entry can be shown to leave the stored factor
    // alone.
    const long double before = Project().TensionReduction;
    Messages.Clear();
    EXPECT_EQ(Host.Close(form), c.Accepted);
    EXPECT_EQ(Messages.Last(), c.Message);
    if (c.Accepted) {
      EXPECT_EQ(Project().TensionReduction, std::stold(c.Entry));
      EXPECT_EQ(Project().LoadingType, 1);
    } else {
      EXPECT_EQ(Host.Open<TfrmWaterDepth>(), form);
      EXPECT_EQ(Project().TensionReduction, before);
      EXPECT_TRUE(Host.Close(form));  // the entry shows the limit now
    }
  }
  // Compression takes no reduction, whatever the entry shows.
  TfrmWaterDepth* form = Host.Show<TfrmWaterDepth>();
  // The last round left this value: 10.5 was refused, the entry was set to the limit 10, and the
  // second close stored it.
  EXPECT_EQ(form->deREDUCT->text(), "10");
  form->OptCompression->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().LoadingType, 0);
  // A factor of 1 replaces the stored 10 as soon as the window is left with compression chosen.
  EXPECT_EQ(Project().TensionReduction, 1.0L);
}

TEST_F(MethodsWindow, TaperFollowsThePileMaterialRuleAndTheMaterialWindowReloads) {
  Project().PileType = kPileTimber;
  Project().TaperAngle = 0.5L;
  Project().MethodSelected = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
  Project().SettlementMethod = kMethodAPI;
  // The project was changed directly, so the window reloads first; otherwise leaving it would
  // write its old method choices over these.
  Form->FormActivate();
  TfrmMaterial* material = Host.Show<TfrmMaterial>();
  EXPECT_TRUE(material->deAngle->isEnabled());
  EXPECT_EQ(material->deAngle->text(), "0.5");

  // A load-transfer method other than FHWA keeps the taper FHWA uses.
  Host.Show<TfrmWaterDepth>();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().TaperAngle, 0.5L);

  // Without FHWA the taper goes, and the open material window shows it at once.
  Form->MethodBoxes[kMethodFHWA - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().MethodSelected[kMethodFHWA], 0);
  EXPECT_EQ(Project().TaperAngle, 0);
  EXPECT_FALSE(material->deAngle->isEnabled());
  EXPECT_EQ(material->deAngle->text(), "0");

  Form->MethodBoxes[kMethodFHWA - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_TRUE(material->deAngle->isEnabled());
}

TEST_F(MethodsWindow, SiltLayersStayOnlyUnderUSACEAlone) {
  TGridTable& layers = *Host.Tables().D;
  layers.SetRowCount(2);
  // Each layer gets its own values, 30 and 12 for the first and 31 and 13 for the second, in
  // different rows, so a mix-up of layers or rows would show.
  for (int layer : {0, 1}) {
    layers.GetColumn(layer_column::kSoilType).SetInteger(layer, kSoilSilt);
    TGridTable& silt = *layers.GetColumn(layer_column::kLayerData).GetTable(layer);
    silt.GetColumn(silt_column::kFrictionAngle).SetFloat(kLayerBottomRow, 30 + layer);
    silt.GetColumn(silt_column::kBlowCount).SetInteger(kLayerTopRow, 12 + layer);
  }
  Form->SettlementRadios[kMethodUSACE - 1]->click();
  Form->Button3->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(layers.GetInteger(layer_column::kSoilType, 0), kSoilSilt);
  EXPECT_EQ(layers.GetInteger(layer_column::kSoilType, 1), kSoilSilt);

  // One further method beside USACE is enough to turn the silt layers into sand. The friction
  // angles and blow counts move to the sand columns, in the same rows.
  Form->MethodBoxes[kMethodFHWA - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  for (int layer : {0, 1}) {
    EXPECT_EQ(layers.GetInteger(layer_column::kSoilType, layer), kSoilSand);
    // Fetched anew rather than kept from before the change, because the layer now holds its data
    // in the sand layout.
    const TGridTable& sand = *layers.GetColumn(layer_column::kLayerData).GetTable(layer);
    EXPECT_EQ(sand.GetColumn(sand_column::kFrictionAngle).GetFloat(kLayerBottomRow), 30 + layer);
    EXPECT_EQ(sand.GetColumn(sand_column::kBlowCount).GetInteger(kLayerTopRow), 12 + layer);
  }
}

TEST_F(MethodsWindow, UserSpecifiedColumnsShowWhileTheUserMethodIsChosen) {
  const auto shown = [this] {
    return Host.Tables().tblDataSand->GetColumn(sand_column::kUserFriction).Visible &&
           Host.Tables().tblDataClay->GetColumn(clay_column::kUserBearing).Visible;
  };
  Form->SettlementRadios[kMethodUserSpecified - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_TRUE(shown());
  // The settlement choice has to move to API first, or the box of the user method would survive
  // the clearing.
  Form->SettlementRadios[kMethodAPI - 1]->click();
  Form->Button3->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_FALSE(shown());
  // Ticked as a capacity method only, with API still used for settlement, it brings the columns
  // back all the same.
  Form->MethodBoxes[kMethodUserSpecified - 1]->click();
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_TRUE(shown());
}

TEST_F(MethodsWindow, StoresTheOptionsAndLoadsThemBack) {
  Form->Pages->setCurrentIndex(1);
  // Order matters from here on: USACE makes the critical depth radios usable, RadioButton3 then
  // opens the depth entry, and the ICP box has to be ticked before a clay option can be clicked.
  Form->SettlementRadios[kMethodUSACE - 1]->click();
  Form->OptLow->click();
  Form->RadioButton3->click();
  test::TypeInto(Form->DataEdit1, "35");
  Form->MethodBoxes[kMethodICP - 1]->click();
  Form->OptDrain->click();
  EXPECT_TRUE(Host.Close(Form));
  EXPECT_EQ(Project().TZFactorMode, 1);
  EXPECT_EQ(Project().CriticalDepthMode, 2);
  EXPECT_EQ(Project().UserCriticalDepth, 35.0L);
  EXPECT_EQ(Project().ClayDrained, 1);

  // A window opened after the close can only get these settings from the project, so this checks
  // loading separately from storing.
  TfrmWaterDepth* again = Host.Show<TfrmWaterDepth>();
  EXPECT_TRUE(again->OptLow->isChecked());
  EXPECT_TRUE(again->RadioButton3->isChecked());
  EXPECT_EQ(again->DataEdit1->text(), "35");
  EXPECT_EQ(again->DataEdit1->EditLabel()->text(), " (ft)");
  EXPECT_TRUE(again->OptDrain->isChecked());
  EXPECT_TRUE(again->SettlementRadios[kMethodUSACE - 1]->isChecked());
}

}  // namespace
}  // namespace korba
