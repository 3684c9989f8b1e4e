#include "pile_section_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data_edit.h"
#include "input_rules.h"
#include "material_form.h"
#include "message_notifier.h"
#include "section_sketch.h"
#include "support/input_test_host.h"

namespace korba {
namespace {

class PileSectionWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Host.Shown);
    TProgramData& p = Host.Project();
    p.OuterDiameter = 24;
    p.InnerDiameter = 22;
    p.LowerSectionLength = 5;
    p.LowerSectionInnerDiameter = 20;
  }
  TNotifierCapture Messages;
  test::TTestHost Host;
};

TEST_F(PileSectionWindows, CircularEntriesFollowTheSection) {
  struct Case {
    int PileType;
    bool Circular, ClosedEnd;
    bool Inner, EndSection;
  };
  for (const Case& c : {Case{kPileSteelPipe, true, false, true, true}, Case{kPileSteelPipe, true, true, true, false},
                        Case{kPilePrecastConcrete, true, false, true, true},
                        Case{kPileTimber, true, false, false, false}}) {
    SCOPED_TRACE(c.PileType);
    Host.Project().PileType = c.PileType;
    Host.Project().Circular = c.Circular;
    Host.Project().ClosedEnd = c.ClosedEnd;
    TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
    EXPECT_EQ(form->DataEdit9->isEnabled(), c.Inner);
    EXPECT_EQ(form->DataEdit11->isEnabled(), c.EndSection);
    EXPECT_EQ(form->DataEdit12->isEnabled(), c.EndSection);
    EXPECT_EQ(form->Label1->isEnabled(), c.EndSection);
    EXPECT_EQ(!form->GroupBox4->isHidden(), c.EndSection);
    EXPECT_EQ(form->DataEdit8->EditLabel()->text(), "&Outer Diameter, OD (in)");
    // A section without a wall has no end section: 0, so that no value the
    // user cannot reach stops a run. A closed end keeps the values, greyed.
    EXPECT_EQ(form->DataEdit11->text(), c.Inner ? "5" : "0");
    EXPECT_EQ(form->DataEdit12->text(), c.Inner ? "20" : "0");
    EXPECT_TRUE(Host.Close(form));
    EXPECT_EQ(Host.Project().LowerSectionLength, c.Inner ? 5 : 0);
    EXPECT_EQ(Host.Project().LowerSectionInnerDiameter, c.Inner ? 20 : 0);
  }
  // The timber pile: no inner diameter and no end section, so none is kept.
  EXPECT_EQ(Host.Project().InnerDiameter, 0);
  EXPECT_EQ(Host.Project().LowerSectionLength, 0);
  EXPECT_EQ(Host.Project().LowerSectionInnerDiameter, 0);
  EXPECT_EQ(Host.Project().OuterDiameter, 24.0L);
}

TEST_F(PileSectionWindows, AClosedEndGreysTheEndSectionAndOpeningTheEndAgainBringsItBack) {
  Host.Project().PileType = kPileSteelPipe;
  Host.Project().Circular = true;
  Host.Project().ClosedEnd = false;
  TfrmMaterial* material = Host.Show<TfrmMaterial>();
  material->CloseEnded->click();
  TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
  ASSERT_TRUE(Host.Project().ClosedEnd);
  EXPECT_FALSE(form->DataEdit11->isEnabled());
  EXPECT_EQ(form->DataEdit11->text(), "5");
  EXPECT_EQ(form->DataEdit12->text(), "20");
  // The kept end section is not used while the end is closed: an outer
  // diameter it would not fit in holds no one in the window.
  test::TypeInto(form->DataEdit9, "17");
  test::TypeInto(form->DataEdit8, "18");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
  EXPECT_EQ(Host.Project().OuterDiameter, 18.0L);

  // Opened, the end uses it again: its bore is checked where it is typed.
  Host.Show<TfrmMaterial>()->OpenEnded->click();
  form = Host.Show<TfrmShaftpeneta>();
  ASSERT_FALSE(Host.Project().ClosedEnd);
  EXPECT_TRUE(form->DataEdit11->isEnabled());
  EXPECT_EQ(form->DataEdit11->text(), "5");
  EXPECT_EQ(form->DataEdit12->text(), "20");
  EXPECT_FALSE(Host.DeactivateActiveChild());
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Last(),
            "Inner Diameter of Lower-End Section, EID must be at least 0 and less than the outer diameter 18 in.");
  EXPECT_TRUE(form->DataEdit12->hasFocus());
  test::TypeInto(form->DataEdit8, "24");
  EXPECT_TRUE(Host.Close(form));
  EXPECT_TRUE(Host.Close(Host.Open<TfrmMaterial>()));
  EXPECT_EQ(Host.Project().LowerSectionLength, 5.0L);
  EXPECT_EQ(Host.Project().LowerSectionInnerDiameter, 20.0L);
}

TEST_F(PileSectionWindows, ABoreThatLeavesNoWallIsRefusedWhereItIsTyped) {
  struct Case {
    int Units;
    const char *Outer, *Inner, *EndLength, *EndInner;
    TDataEdit* TfrmShaftpeneta::*Refused;  // null: accepted
    const char* Message;
  };
  const char* kInner = "Inner Diameter, ID must be at least 0 and less than the outer diameter ";
  const char* kEndInner = "Inner Diameter of Lower-End Section, EID must be at least 0 and less than the outer diameter ";
  for (const Case& c : {Case{kUnitsUS, "24", "30", "5", "20", &TfrmShaftpeneta::DataEdit9, "24 in."},
                        Case{kUnitsUS, "24", "24", "5", "20", &TfrmShaftpeneta::DataEdit9, "24 in."},
                        Case{kUnitsUS, "24", "0-1", "5", "20", &TfrmShaftpeneta::DataEdit9, "24 in."},
                        Case{kUnitsUS, "20", "22", "5", "20", &TfrmShaftpeneta::DataEdit9, "20 in."},
                        Case{kUnitsUS, "24", "22", "5", "24", &TfrmShaftpeneta::DataEdit12, "24 in."},
                        Case{kUnitsSI, "609.6", "762", "1.5", "500", &TfrmShaftpeneta::DataEdit9, "609.6 mm."},
                        Case{kUnitsUS, "24", "22", "0", "30", nullptr, ""},  // no end section: its bore is not used
                        Case{kUnitsUS, "24", "0", "5", "0", nullptr, ""},
                        Case{kUnitsUS, "0", "0", "0", "0", nullptr, ""},  // nothing given yet
                        // The file keeps ten digits: a bore a hair below the
                        // outer diameter is saved as the outer diameter.
                        Case{kUnitsUS, "24", "23.999999999999", "5", "20", &TfrmShaftpeneta::DataEdit9, "24 in."},
                        Case{kUnitsUS, "24", "22", "10", "24-0.0000000001", &TfrmShaftpeneta::DataEdit12, "24 in."},
                        Case{kUnitsSI, "609.6", "609.59999999999", "1.5", "500", &TfrmShaftpeneta::DataEdit9,
                             "609.6 mm."},
                        Case{kUnitsSI, "609.6", "500", "3", "609.6-1e-10", &TfrmShaftpeneta::DataEdit12, "609.6 mm."},
                        Case{kUnitsSI, "609.6", "609.5999999", "3", "609.5999999", nullptr, ""},
                        Case{kUnitsUS, "24", "23.99999999", "5", "23.99999999", nullptr, ""}}) {
    SCOPED_TRACE(std::string(c.Outer) + " " + c.Inner + " " + c.EndLength + " " + c.EndInner);
    Host.Project().SetUnits(c.Units);
    Host.Project().PileType = kPileSteelPipe;
    Host.Project().Circular = true;
    Host.Project().ClosedEnd = false;
    Host.Project().InnerDiameter = 1;
    Messages.Clear();
    TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
    for (const auto& [edit, text] : {std::pair{form->DataEdit8, c.Outer}, std::pair{form->DataEdit9, c.Inner},
                                     std::pair{form->DataEdit11, c.EndLength}, std::pair{form->DataEdit12, c.EndInner}})
      test::TypeInto(edit, text);
    if (!c.Refused) {
      EXPECT_TRUE(Host.Close(form));
      EXPECT_EQ(Messages.Count(), 0) << Messages.Last().toStdString();
      continue;
    }
    EXPECT_FALSE(Host.Close(form));
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), (c.Refused == &TfrmShaftpeneta::DataEdit9 ? kInner : kEndInner) + QString(c.Message));
    EXPECT_TRUE((form->*c.Refused)->hasFocus());
    EXPECT_EQ(Host.Project().InnerDiameter, 1.0L);  // nothing stored
    test::TypeInto(form->DataEdit9, "1");
    test::TypeInto(form->DataEdit12, "0");
    EXPECT_TRUE(Host.Close(form));
  }
}

// A negative length of the lower end section would be saved and taken by
// the analysis as no end section: it is refused as it is typed.
TEST_F(PileSectionWindows, ANegativeEndSectionLengthIsRefusedWhereItIsTyped) {
  struct Case {
    int Units;
    const char *Bore, *Length;
  };
  for (const Case& c : {Case{kUnitsUS, "30", "-5"}, Case{kUnitsSI, "762", "-1.5"}}) {
    SCOPED_TRACE(c.Units);
    Host.Project().SetUnits(c.Units);
    Host.Project().PileType = kPileSteelPipe;
    Host.Project().ClosedEnd = false;
    const long double length = Host.Project().LowerSectionLength;
    TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
    test::TypeInto(form->DataEdit12, c.Bore);
    // A minus typed over the whole text would extend it into a
    // subtraction: the length is typed into the emptied entry.
    const auto typeLength = [&] {
      test::TypeInto(form->DataEdit11, "");
      QTest::keyClicks(form->DataEdit11, c.Length);
    };
    // Leaving the entry.
    typeLength();
    Messages.Clear();
    QTest::keyClick(form->DataEdit11, Qt::Key_Tab);
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Entry must be greater than or equal to 0");
    EXPECT_EQ(form->DataEdit11->text(), "0");
    EXPECT_TRUE(form->DataEdit11->hasFocus());
    // Closing the window straight after typing it.
    typeLength();
    Messages.Clear();
    EXPECT_FALSE(Host.Close(form));
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Entry must be greater than or equal to 0");
    EXPECT_EQ(Host.Project().LowerSectionLength, length);  // nothing stored
    // Without an end section its bore is not used: 0 is taken with it.
    EXPECT_TRUE(Host.Close(form));
    EXPECT_EQ(Host.Project().LowerSectionLength, 0);
  }
}

TEST_F(PileSectionWindows, CircularWindowStoresItsEntriesAndThePlug) {
  TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
  EXPECT_EQ(form->DataEdit11->text(), "5");
  const std::pair<TDataEdit*, const char*> entries[] = {
      {form->DataEdit1, "3"},    {form->DataEdit8, "30"}, {form->DataEdit9, "28.5"}, {form->DataEdit10, "80"},
      {form->DataEdit11, "6"}, {form->DataEdit12, "27"}, {form->DataEdit13, "2.5"}};
  for (const auto& [edit, text] : entries) test::TypeInto(edit, text);
  form->OptPlug->click();
  EXPECT_TRUE(Host.Close(form));
  const TProgramData& p = Host.Project();
  EXPECT_EQ(p.StickupLength, 3.0L);
  EXPECT_EQ(p.OuterDiameter, 30.0L);
  EXPECT_EQ(p.InnerDiameter, 28.5L);
  EXPECT_EQ(p.TotalLength, 80.0L);
  EXPECT_EQ(p.LowerSectionLength, 6.0L);
  EXPECT_EQ(p.LowerSectionInnerDiameter, 27.0L);
  EXPECT_EQ(p.ZeroFrictionLength, 2.5L);
  EXPECT_EQ(p.PlugCondition, 1);
  EXPECT_EQ(Host.Show<TfrmShaftpeneta>()->OptPlug->isChecked(), true);
}

// Answers messages as a modal box does on the screen: it takes the
// activation from the window, which does not get it back by itself, so the
// entry that was refused does not have the keyboard focus afterwards.
class TBoxTakesTheActivation {
 public:
  TBoxTakesTheActivation() {
    TNotifier::SetHandler([this](const TNotifier::Message& message) {
      Texts.push_back(message.Text);
      Box.show();
      Box.activateWindow();
      QApplication::setActiveWindow(&Box);
      Box.hide();
      return QMessageBox::Ok;
    });
  }
  ~TBoxTakesTheActivation() { TNotifier::SetHandler([](const TNotifier::Message&) { return QMessageBox::Ok; }); }
  TBoxTakesTheActivation(const TBoxTakesTheActivation&) = delete;
  TBoxTakesTheActivation& operator=(const TBoxTakesTheActivation&) = delete;

  QStringList Texts;

 private:
  QWidget Box;
};

TEST_F(PileSectionWindows, CloseIsRefusedWhileTheDiameterHoldsNoNumber) {
  // "abc" in the outside diameter, Tab: the message. Then "Close": the
  // window must check the entry again, say so and stay, not close and
  // drop what was typed.
  TBoxTakesTheActivation boxes;
  TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
  const QPointer<TfrmShaftpeneta> alive(form);
  form->DataEdit8->setFocus();
  form->DataEdit8->selectAll();
  QTest::keyClicks(form->DataEdit8, "abc");
  QTest::keyClick(form->DataEdit8, Qt::Key_Tab);
  ASSERT_EQ(boxes.Texts.size(), 1);
  QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(alive.isNull());
  EXPECT_EQ(boxes.Texts.size(), 2);
  EXPECT_EQ(boxes.Texts.last(), "Entry could not be evaluated:\rinvalid character(s) in expression");
  EXPECT_EQ(form->DataEdit8->text(), "abc");
  EXPECT_EQ(Host.Project().OuterDiameter, 24.0L);
}

TEST_F(PileSectionWindows, ANegativeStickupBecomesZeroWithAMessage) {
  for (int shape : {0, 1}) {
    SCOPED_TRACE(shape);
    TDataEdit* stickup = nullptr;
    TDataEdit* next = nullptr;
    if (shape == 0) {
      auto* form = Host.Show<TfrmShaftpeneta>();
      stickup = form->DataEdit1;
      next = form->DataEdit8;
    } else {
      auto* form = Host.Show<TfrmNCsection>();
      stickup = form->DataEdit1;
      next = form->DataEdit3;
    }
    test::TypeInto(stickup, "-1");
    Messages.Clear();
    next->setFocus();
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Last(), "Pile Stickup Length should be a positive number\rIt will be set as 0");
    EXPECT_EQ(stickup->text(), "0");
    EXPECT_TRUE(stickup->hasFocus());
    test::TypeInto(stickup, "0");
    next->setFocus();
    EXPECT_EQ(Messages.Count(), 1);  // zero is a stick-up
  }
}

TEST_F(PileSectionWindows, NoncircularPerimeterMarksTheProjectAtOnce) {
  Host.Project().Circular = false;
  TfrmNCsection* form = Host.Show<TfrmNCsection>();
  EXPECT_EQ(form->DataEdit4->EditLabel()->text(), "Tip &Area for Noncircular Section  (in²)");
  test::TypeInto(form->DataEdit3, "56");
  EXPECT_TRUE(Host.IsModified());
  EXPECT_EQ(Host.Project().Perimeter, 0);  // stored when the window is left
  test::TypeInto(form->DataEdit4, "15.5");
  test::TypeInto(form->DataEdit5, "60");
  test::TypeInto(form->DataEdit6, "4");
  EXPECT_TRUE(Host.DeactivateActiveChild());
  EXPECT_EQ(Host.Project().Perimeter, 56.0L);
  EXPECT_EQ(Host.Project().TipArea, 15.5L);
  EXPECT_EQ(Host.Project().TotalLength, 60.0L);
  EXPECT_EQ(Host.Project().ZeroFrictionLength, 4.0L);
}

TEST_F(PileSectionWindows, ADimensionOfTheSketchFocusesItsEntry) {
  TfrmShaftpeneta* form = Host.Show<TfrmShaftpeneta>();
  auto* sketch = form->findChild<TPileElevationSketch*>();
  ASSERT_NE(sketch, nullptr);
  QTest::mouseClick(sketch, Qt::LeftButton, {}, sketch->LabelRect(TPileElevationSketch::TL).center());
  EXPECT_TRUE(form->DataEdit10->hasFocus());
  QTest::mouseClick(sketch, Qt::LeftButton, {}, sketch->LabelRect(TPileElevationSketch::EID).center());
  EXPECT_TRUE(form->DataEdit12->hasFocus());
}

}  // namespace
}  // namespace korba
