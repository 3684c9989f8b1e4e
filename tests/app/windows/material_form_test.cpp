/*
 * Drives the pile material window through a test host and checks both its widgets and the project
 * record behind it. The window reads the project when it is shown or when FormActivate runs, and
 * writes back when it is deactivated or closed. A test therefore sets the project first, loads the
 * window, clicks or types, and leaves the window before it looks at the stored values. Project()
 * is the host's own record, so a change made by one step carries over to the next within a test.
 */
#include "material_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data_edit.h"
#include "input_rules.h"
#include "message_notifier.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

class MaterialWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Host.Shown);
    // A pipe with a half-inch wall. TipArea is deliberately far from the pipe's computed 36.9138,
    // so a test can tell which of the two the window shows.
    Project().OuterDiameter = 24;
    Project().InnerDiameter = 23;
    Project().TipArea = 15.5;
    Project().ElasticModulus = 29e6;
  }
  TProgramData& Project() { return Host.Project(); }
  // Declared before Host, so it is built first and destroyed last: a message sent while the host
  // goes up or comes down still finds the capture in place.
  TNotifierCapture Messages;
  test::TTestHost Host;
};

TEST_F(MaterialWindow, ShowsTheAreaOfTheSectionInTheProjectsUnits) {
  TfrmMaterial* form = Host.Show<TfrmMaterial>();
  // 0.7854 × (24² − 23²) = 0.7854 × 47 = 36.9138. The factor is pi/4 with pi taken as 3.1416; a
  // more exact pi would give 36.9137 and fail here.
  EXPECT_EQ(form->DeAutoSection->text(), "36.9138");
  EXPECT_FALSE(form->DeAutoSection->isEnabled());
  EXPECT_EQ(form->DeAutoSection->EditLabel()->text(), " (in²)");
  EXPECT_EQ(form->deModulus->EditLabel()->text(), "Modulus of &Elasticity, E (lbs/in²)");
  form->OptHpile->click();
  EXPECT_EQ(form->DeAutoSection->text(), "15.5");
  // Back to the pipe before closing: leaving the window as an H-pile would store an inner diameter
  // of 0, and the second half still needs 23.
  form->OptSteel->click();

  // The same pipe in mm: the area in m^2.
  EXPECT_TRUE(Host.Close(form));
  // Assigning Units converts nothing, so 24 and 23 are now read as mm. The area is 36.9138 mm²,
  // shown as 0.0000369138 m².
  Project().Units = kUnitsSI;
  form = Host.Show<TfrmMaterial>();
  form->OptSteel->click();
  EXPECT_EQ(form->DeAutoSection->Number(), 36.9138L / 1000 / 1000);
  EXPECT_EQ(form->DeAutoSection->EditLabel()->text(), " (m²)");
  EXPECT_EQ(form->deModulus->EditLabel()->text(), "Modulus of &Elasticity, E (kN/m²)");
}

TEST_F(MaterialWindow, AreasShowWhatTheProjectFileKeepsOfThemInEitherUnitSystem) {
  Project().InnerDiameter = 22.5L;
  Project().AreaMode = 1;
  Project().ConstantArea = 54.78L;
  struct Case {
    int Units;
    const char *Constant, *Computed;
  };
  // The constant area is the rounded 54.78, the computed one 0.7854 × (24² − 22.5²) = 54.78165, so
  // the two entries cannot be mixed up unnoticed. In SI, 54.78 × 0.00064516 = 0.0353418648.
  for (const Case& c : {Case{kUnitsUS, "54.78", "54.78165"}, Case{kUnitsSI, "0.0353418648", "0.03534292931"}}) {
    // Unlike a plain assignment to Units, SetUnits converts the stored dimensions and areas too.
    // FormActivate then makes the window load the converted values.
    Project().SetUnits(c.Units);
    TfrmMaterial* form = Host.Show<TfrmMaterial>();
    form->FormActivate();
    EXPECT_EQ(form->DeSection->text(), c.Constant);
    EXPECT_EQ(form->DeSection->text().toStdString(), FloatToTextG10(Project().ConstantArea));
    EXPECT_EQ(form->DeAutoSection->text(), c.Computed);
  }
}

TEST_F(MaterialWindow, TaperIsKeptOnlyForATaperedPileUnderFHWA) {
  Project().PileType = kPileTimber;
  Project().TaperAngle = 0.8L;
  Project().MethodSelected[kMethodFHWA] = 0;
  // With FHWA off, the stored 0.8 is not shown: the entry is disabled at 0, and leaving the window
  // writes that 0 to the project.
  TfrmMaterial* form = Host.Show<TfrmMaterial>();
  EXPECT_TRUE(form->OptTimber->isChecked());
  EXPECT_FALSE(form->deAngle->isEnabled());
  EXPECT_FALSE(form->lblAngle2->isEnabled());
  EXPECT_EQ(form->deAngle->text(), "0");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().TaperAngle, 0);

  Project().MethodSelected[kMethodFHWA] = 1;
  // The method was changed behind the open window, which notices only when it reloads.
  form->FormActivate();
  EXPECT_TRUE(form->deAngle->isEnabled());
  test::TypeInto(form->deAngle, "1.2");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().TaperAngle, 1.2L);

  // A pile that does not taper keeps none, whatever the entry held.
  form->OptSteel->click();
  EXPECT_FALSE(form->deAngle->isEnabled());
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().TaperAngle, 0);
  EXPECT_EQ(Project().PileType, kPileSteelPipe);
}

TEST_F(MaterialWindow, StoresThePileTypeWithItsShapeAndEnd) {
  struct Case {
    // Pointers to members rather than widgets, because each case opens the form anew and the
    // button has to be found on that instance.
    QRadioButton* TfrmMaterial::*Type;
    QRadioButton* TfrmMaterial::*Choice;  // a choice that belongs to the type, or none
    int PileType;
    bool Circular, ClosedEnd;
  };
  Project().ClosedEnd = false;
  // The order of the cases matters, since ClosedEnd carries over: the pipe sets it, the H-pile
  // keeps it, the square concrete pile clears it and the monotube keeps it cleared.
  for (const Case& c : {Case{&TfrmMaterial::OptSteel, &TfrmMaterial::CloseEnded, kPileSteelPipe, true, true},
                        Case{&TfrmMaterial::OptHpile, nullptr, kPileHPile, false, true},
                        Case{&TfrmMaterial::OptConcrete, &TfrmMaterial::OptUndrain, kPilePrecastConcrete, false, false},
                        Case{&TfrmMaterial::OptMonotube, nullptr, kPileMonotubeTaper, true, false}}) {
    TfrmMaterial* form = Host.Show<TfrmMaterial>();
    (form->*c.Type)->click();
    if (c.Choice) (form->*c.Choice)->click();
    // Counted after the clicks, so only an update made by closing the window can satisfy the check
    // below.
    const int updates = Host.ShapeUpdates;
    EXPECT_TRUE(Host.Close(form));
    EXPECT_EQ(Project().PileType, c.PileType);
    EXPECT_EQ(Project().Circular, c.Circular) << c.PileType;
    EXPECT_EQ(Project().ClosedEnd, c.ClosedEnd) << c.PileType;  // other types keep the end they had
    EXPECT_GT(Host.ShapeUpdates, updates);
  }
  // A square concrete pile has no end condition to choose.
  TfrmMaterial* form = Host.Show<TfrmMaterial>();
  // Concrete starts out with OptDrain checked, whose end condition can be chosen; OptUndrain is
  // the square section, and its area comes from TipArea.
  form->OptConcrete->click();
  EXPECT_TRUE(form->OptDrain->isChecked());
  EXPECT_TRUE(form->OpenEndedPrecast->isEnabled());
  form->OptUndrain->click();
  EXPECT_FALSE(form->OpenEndedPrecast->isEnabled());
  EXPECT_FALSE(form->OpenEnded->isEnabled());
  EXPECT_EQ(form->DeAutoSection->text(), "15.5");
}

TEST_F(MaterialWindow, ASectionWithoutAWallKeepsNoInnerDimensionsAndAClosedEndKeepsThem) {
  // The analysis takes a pile with an inner diameter for a pipe; what the
  // chosen section does not have goes when the window is left, whether or
  // not the pile section window is visited. A closed end only puts the end
  // section out of use: opened again, the pipe has it back.
  struct Case {
    QRadioButton* TfrmMaterial::*Type;
    QRadioButton* TfrmMaterial::*Choice;
    long double Inner, EndLength, EndInner;
  };
  for (const Case& c : {Case{&TfrmMaterial::OptTimber, nullptr, 0, 0, 0},
                        Case{&TfrmMaterial::OptHpile, nullptr, 0, 0, 0},
                        Case{&TfrmMaterial::OptConcrete, &TfrmMaterial::OptUndrain, 0, 0, 0},
                        Case{&TfrmMaterial::OptSteel, &TfrmMaterial::CloseEnded, 23, 10, 21},
                        Case{&TfrmMaterial::OptSteel, &TfrmMaterial::OpenEnded, 23, 10, 21},
                        Case{&TfrmMaterial::OptConcrete, &TfrmMaterial::OptDrain, 23, 10, 21},
                        Case{&TfrmMaterial::OptConcrete, &TfrmMaterial::CloseEndedPrecast, 23, 10, 21}}) {
    // Every case starts again from the same open pipe, because closing the window in the case
    // before may have zeroed these fields.
    Project().PileType = kPileSteelPipe;
    Project().Circular = true;
    Project().ClosedEnd = false;
    Project().InnerDiameter = 23;
    Project().LowerSectionLength = 10;
    Project().LowerSectionInnerDiameter = 21;
    TfrmMaterial* form = Host.Show<TfrmMaterial>();
    (form->*c.Type)->click();
    if (c.Choice) (form->*c.Choice)->click();
    EXPECT_TRUE(Host.Close(form));
    SCOPED_TRACE(Project().PileType);
    EXPECT_EQ(Project().InnerDiameter, c.Inner);
    EXPECT_EQ(Project().LowerSectionLength, c.EndLength);
    EXPECT_EQ(Project().LowerSectionInnerDiameter, c.EndInner);
    // The outer diameter survives in every case; only the inner dimensions depend on the section.
    EXPECT_EQ(Project().OuterDiameter, 24.0L);
  }
}

TEST_F(MaterialWindow, CrossSectionAreaChoiceEnablesItsEntryOrTable) {
  test::TTableWindowSpy tables;
  Project().ConstantArea = 30;
  Project().AreaMode = 0;
  TfrmMaterial* form = Host.Show<TfrmMaterial>();
  EXPECT_TRUE(form->RadioButton3->isChecked());
  EXPECT_FALSE(form->DeSection->isEnabled());
  // The stored 30 stays hidden while AreaMode is 0, as the entry is out of use.
  EXPECT_EQ(form->DeSection->text(), "0");
  EXPECT_FALSE(form->SectionButton1->isEnabled());

  form->RadioButton1->click();
  EXPECT_TRUE(form->DeSection->isEnabled());
  test::TypeInto(form->DeSection, "12.5");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Project().AreaMode, 1);
  EXPECT_EQ(Project().ConstantArea, 12.5L);

  form->RadioButton2->click();
  ASSERT_TRUE(form->SectionButton1->isEnabled());
  form->SectionButton1->click();
  // The spy records the request for a table window, which shows that the button opens the
  // sectional table and no other.
  ASSERT_EQ(tables.Shown.size(), 1u);
  EXPECT_EQ(tables.Shown[0], Host.Tables().Sectionaldata.get());
  Host.Tables().Sectionaldata->HideTable();
}

TEST_F(MaterialWindow, CloseButtonAsksForAModulusAboveZero) {
  TfrmMaterial* form = Host.Show<TfrmMaterial>();
  // Zero is the limit itself and is refused as well as a negative value.
  for (const char* modulus : {"0", "-5"}) {
    test::TypeInto(form->deModulus, modulus);
    Messages.Clear();
    form->Button4->click();
    // A closed form would be deleted through a posted event. Delivering it now makes the next
    // check prove that the window really stayed open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Host.Open<TfrmMaterial>(), form);
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Modulus of Elasticity should be greater than zero.\rPlease check");
    EXPECT_EQ(Messages.Messages()[0].Type, TMsgDlgType::Warning);
    EXPECT_TRUE(form->deModulus->hasFocus());
  }
  test::TypeInto(form->deModulus, "4e6");
  form->Button4->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Host.Open<TfrmMaterial>(), nullptr);
  EXPECT_EQ(Project().ElasticModulus, 4e6L);
}

}  // namespace
}  // namespace korba
