// Precondition helpers, integer helpers, rounding and the owning list.
#include "utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korba {
namespace {

// Checks the small helpers that other code leans on: raising, text filling, integer folding,
// rounding and the pointer list. Check raises on a false condition and FailIf on a true one, both
// with EAssertionFailed unless a template argument names another class. The list tests count live
// objects to show who frees what.
TEST(RaiseHelpers, RaiseTheChosenClassWithTheMessage) {
  try {
    Check(false, "Grid.Row not in valid range");
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Grid.Row not in valid range");
  }
  EXPECT_NO_THROW(Check(true, "x"));
  EXPECT_NO_THROW(FailIf(false, "x"));
  EXPECT_THROW(FailIf<EListError>(true, "x"), EListError);
  try {
    CheckFmt<EListError>(false, "ACount %d", 3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "ACount 3");
  }
  try {
    FailIfFmt(true, "Error in %s\rPrinter not Assigned", "Print");
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Error in Print\rPrinter not Assigned");
  }
}

TEST(FormatText, FillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatText("%d of %s, 100%%", {"3", "rows"}), "3 of rows, 100%");
  // A placeholder without an argument stays in the text as it is and raises nothing.
  EXPECT_EQ(FormatText("%d and %d", {"1"}), "1 and %d");
}

TEST(IntegerHelpers, ChooseCompareAndFold) {
  EXPECT_EQ(IfThenInt(true, 1, 2), 1);
  EXPECT_EQ(IfThenInt(false, 1, 2), 2);
  EXPECT_EQ(MinInt2(3, -4), -4);
  EXPECT_EQ(MaxInt2(3, -4), 3);
  EXPECT_EQ(MinOfInts({7, 3, 9}), 3);
  EXPECT_EQ(MinOfInts({5}), 5);
  EXPECT_THROW(MinOfInts({}), EListError);
  const int values[] = {1, 2, 3, 4};
  // The fold runs from the left: 1, then 12, 123 and 1234. Another order would give another
  // number.
  EXPECT_EQ(ReduceInts([](int a, int b) { return a * 10 + b; }, values), 1234);
  EXPECT_TRUE(InRangeInt(5, 5, 5));
  EXPECT_FALSE(InRangeInt(4, 5, 3));
}

TEST(Rounding, TiesToEvenAndRangeChecked) {
  EXPECT_EQ(RoundToInt64(2.5L), 2);
  EXPECT_EQ(RoundToInt64(3.5L), 4);
  EXPECT_EQ(RoundToInt64(-2.5L), -2);
  EXPECT_EQ(RoundToInt64(-2.6L), -3);
  EXPECT_EQ(RoundToInt64(-9223372036854775808.0L), std::numeric_limits<std::int64_t>::min());
  // The range is lopsided: -2^63 fits, but 2^63 is one more than the largest value.
  EXPECT_THROW(RoundToInt64(9223372036854775808.0L), ERangeError);
  EXPECT_THROW(RoundToInt64(std::numeric_limits<long double>::quiet_NaN()), ERangeError);
  EXPECT_THROW(RoundToInt64(std::numeric_limits<long double>::infinity()), ERangeError);
  EXPECT_EQ(RoundToInt32(-2147483648.4L), std::numeric_limits<std::int32_t>::min());
  // Rounding comes before the range check: this tie goes to the even 2147483648, which is too
  // large, while -2147483648.4 above rounds back into range.
  EXPECT_THROW(RoundToInt32(2147483647.5L), ERangeError);
  // The fraction is ignored here, so a value that fits may still be refused by RoundToInt32, which
  // would round this one up.
  EXPECT_TRUE(FitsInt32(2147483647.9L));
  EXPECT_FALSE(FitsInt32(2147483648.0L));
  EXPECT_FALSE(FitsInt64(1e19L));
  EXPECT_EQ(FracOf(-1.25L), -0.25L);
  EXPECT_EQ(FracOf(3.0L), 0.0L);
}

// Counts live objects so that the list's ownership shows.
struct Tracked {
  explicit Tracked(int& live) : live_(live) { ++live_; }
  ~Tracked() { --live_; }
  // A reference, so the counter has to outlive every object that counts in it.
  int& live_;
};

TEST(TObjectList, OwningListFreesWhatItRemovesReplacesOrHolds) {
  int live = 0;
  {
    TObjectList<Tracked> list;
    auto* a = new Tracked(live);
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(new Tracked(live)), 1);
    list.Insert(0, new Tracked(live));
    EXPECT_EQ(list.Count(), 3);
    // The insertion at 0 pushed a from index 0 to 1.
    EXPECT_EQ(list.IndexOf(a), 1);
    list.SetItem(1, a);  // the same object stays alive
    EXPECT_EQ(live, 3);
    list.SetItem(1, new Tracked(live));
    // One object came and the replaced one was freed, so a dangles from here on.
    EXPECT_EQ(live, 3);
    EXPECT_EQ(list.IndexOf(a), -1);
    list.Delete(0);
    EXPECT_EQ(live, 2);
    EXPECT_THROW(list.GetItem(2), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    // Two items are left, so position 3 would leave a gap.
    EXPECT_THROW(list.Insert(3, nullptr), EListError);
  }
  // Leaving the block destroyed the list and the two objects it still held.
  EXPECT_EQ(live, 0);
}

TEST(TObjectList, NonOwningListFreesNothing) {
  int live = 0;
  Tracked a(live), b(live), c(live);
  {
    TObjectList<Tracked> list;
    // Has to be set before the list removes anything, since these objects live on the stack and
    // must not be deleted.
    list.OwnsObjects = false;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.Delete(0);
    list.SetItem(0, &a);
    list.Clear();
    // Leaves one item in the list so that its destructor is covered as well as Delete, SetItem and
    // Clear.
    list.Add(&b);
  }
  EXPECT_EQ(live, 3);
}

}  // namespace
}  // namespace korba
