// The units catalogue: its standard contents, conversions and messages.
#include "units_of_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korba {
namespace {

// Checks what the units catalogue holds and how it changes. Tests that only read use the shared
// catalogue from Categories(), while tests that add, delete or rebase units build their own
// objects, so the counts expected of the shared one hold in any test order. A unit's factor is its
// size measured in the base unit, so a value converts by multiplying with the source factor and
// dividing by the target factor. Positions such as the base and the selections are plain indices
// that must follow deletions.
TEST(UnitsCatalogue, StandardCategoriesAfterStartUp) {
  struct Case {
    const char* name;
    int units;
    int base;
    const char* baseSymbol;
  };
  const Case cases[] = {{"Length", 12, 2, "m"},     {"Time", 13, 2, "s"},  {"Force", 11, 0, "N"},
                        {"Temperature", 4, 0, "C"}, {"Angle", 7, 4, "deg"}, {"Computer Bits", 10, 5, "B"}};
  TCategories& all = Categories();
  ASSERT_EQ(all.Count(), 6);
  int total = 0;
  for (int i = 0; i < 6; ++i) {
    const TCategory& c = all.GetCategory(i);
    EXPECT_EQ(c.Name, cases[i].name);
    EXPECT_EQ(c.UnitCount(), cases[i].units) << c.Name;
    EXPECT_EQ(c.BaseIndex, cases[i].base) << c.Name;
    EXPECT_EQ(c.SelectedIndex1, c.BaseIndex);
    EXPECT_EQ(c.SelectedIndex2, c.BaseIndex);
    EXPECT_EQ(c.GetUnit(c.BaseIndex).Symbol, cases[i].baseSymbol);
    EXPECT_EQ(c.GetUnit(c.BaseIndex).Factor, 1.0L);
    total += c.UnitCount();
  }
  // 12 + 13 + 11 + 4 + 7 + 10 units.
  EXPECT_EQ(total, 57);
}

long double FactorOf(int category, const char* symbol) {
  const TCategory& c = Categories().GetCategory(category);
  const int i = c.IndexOfSymbol(symbol);
  EXPECT_GE(i, 0) << symbol;
  return c.GetUnit(i).Factor;
}

// Equal to within a few units in the last place of long double.
bool Close(long double a, long double b) {
  // The tolerance scales with b, so an expected value of 0 would accept only an exact 0.
  return std::fabs(a - b) <= 4 * std::numeric_limits<long double>::epsilon() * std::fabs(b);
}

TEST(UnitsCatalogue, FactorsAndConversions) {
  // 3 ft is 3 * 0.3048 m, and divided by 0.0254 m that gives 36 in; the quotient may be off in its
  // last bits, hence Close.
  EXPECT_TRUE(Close(3 * FactorOf(0, "ft") / FactorOf(0, "in"), 36.0L));
  EXPECT_EQ(FactorOf(0, "in"), 0.0254L);
  EXPECT_EQ(FactorOf(0, "au"), 149597890000.0L);
  EXPECT_EQ(FactorOf(1, "eon"), 3.15576e16L);
  EXPECT_EQ(FactorOf(2, "kip"), 4448.2672593667785L);
  EXPECT_NEAR(static_cast<double>(FactorOf(4, "rad")), 57.295779513082321, 1e-13);
  EXPECT_NEAR(static_cast<double>(FactorOf(4, "sec")), 1.0 / 3600, 1e-18);
  EXPECT_TRUE(Close(FactorOf(4, "gr"), 0.9L));
  EXPECT_TRUE(Close(FactorOf(4, "rev"), 360.0L));
  EXPECT_EQ(FactorOf(5, "b"), 0.125L);
  // A bit is 0.125 of the base B, so Tb is 2^40 / 8 = 2^37, an eighth of TB below.
  EXPECT_EQ(FactorOf(5, "Tb"), 137438953472.0L);
  EXPECT_EQ(FactorOf(5, "TB"), 1099511627776.0L);
  EXPECT_EQ(Categories().GetCategory(1).IndexOfSymbol("PH s"), -1);
  EXPECT_EQ(Categories().GetCategory(4).IndexOfSymbol("PH rev"), -1);
}

TEST(UnitsCatalogue, DuplicatesAndBadIndicesAreRefused) {
  TCategories own;
  BuildStandardCategories(own);
  TCategory& length = own.GetCategory(0);
  try {
    length.AddUnit("m", "meters again", 1);
    FAIL();
  } catch (const eNameError& e) {
    EXPECT_STREQ(e.what(), "m already exists. A unit's symbol must be unique.");
  }
  // The refused unit left no trace, because the symbol is checked before anything is added.
  EXPECT_EQ(length.UnitCount(), 12);
  // Symbols are compared with case, so M can stand beside m.
  EXPECT_NO_THROW(length.AddUnit("M", "case differs", 1));
  try {
    own.AddCategory("Time");
    FAIL();
  } catch (const eNameError& e) {
    EXPECT_STREQ(e.what(), "Time already exists.");
  }
  try {
    own.GetCategory(7);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "7 Out of Range 0-6");
  }
  EXPECT_THROW(own.GetCategory(-1), EListError);
  EXPECT_THROW(length.DeleteUnit(40), EListError);
}

TEST(UnitsCatalogue, DeletingKeepsIndicesOnTheirUnits) {
  TCategories own;
  BuildStandardCategories(own);
  TCategory& length = own.GetCategory(0);
  // Later units move down by one, so km takes index 2. The selection stays at 2 and now means km,
  // but the base becomes -1 rather than passing to a neighbour.
  length.DeleteUnit(2);  // the base
  EXPECT_EQ(length.BaseIndex, -1);
  EXPECT_EQ(length.GetUnit(2).Symbol, "km");
  EXPECT_EQ(length.GetUnit(2).Factor, 1000.0L);  // factors unchanged
  EXPECT_EQ(length.SelectedIndex1, 2);

  TCategory& angle = own.GetCategory(4);  // base deg at 4
  angle.DeleteUnit(0);
  // A unit before the base was removed, so the index drops from 4 to 3 and still points at deg.
  EXPECT_EQ(angle.BaseIndex, 3);
  angle.SelectedIndex1 = angle.UnitCount() - 1;
  angle.DeleteUnit(angle.UnitCount() - 1);  // the selected last unit
  // Six units were left with index 5 selected; deleting that one leaves five, and the selection
  // steps back to 4.
  EXPECT_EQ(angle.SelectedIndex1, angle.UnitCount() - 1);

  TCategory& single = own.AddCategory("Single");
  single.AddUnit("u", "unit", 5);
  // The first unit of an empty category gets factor 1, whatever was passed, here 5.
  EXPECT_EQ(single.GetUnit(0).Factor, 1.0L);
  single.SelectedIndex1 = 0;
  single.DeleteUnit(0);
  // An emptied category keeps selection 0 and not -1, so the index alone does not prove that a
  // unit exists.
  EXPECT_EQ(single.SelectedIndex1, 0);
  EXPECT_EQ(single.UnitCount(), 0);
}

TEST(UnitsCatalogue, BaseChangeDividesFactors) {
  TCategory c("Test");
  c.AddUnit("a", "a", 1);
  c.AddUnit("b", "b", 4);
  c.AddUnit("z", "zero", 0);
  // Every factor is divided by the new base's factor of 4: a becomes 1 / 4 and b becomes 4 / 4.
  c.SetBaseUnit(1);
  EXPECT_EQ(c.GetUnit(0).Factor, 0.25L);
  EXPECT_EQ(c.GetUnit(1).Factor, 1.0L);
  EXPECT_THROW(c.SetBaseUnit(2), EAssertionFailed);  // would divide by zero
  EXPECT_EQ(c.BaseIndex, 1);
  // Clearing the base leaves the factors as they were, so the units still convert among each
  // other.
  c.SetBaseUnit(-1);
  EXPECT_EQ(c.BaseIndex, -1);
  EXPECT_EQ(c.GetUnit(0).Factor, 0.25L);
}

}  // namespace
}  // namespace korba
