// Text helpers with 1-based positions.
#include "string_helpers.h"

#include <gtest/gtest.h>

namespace korba {
namespace {

// Fixes the border behaviour of the text helpers, whose positions count from 1 so that 0 can mean
// not found. The tests pass short literals and share no state, so they can run in any order.
TEST(StringHelpers, CharAtAndCopyFrom) {
  EXPECT_EQ(CharAt("F/L", 0), '\0');
  EXPECT_EQ(CharAt("F/L", 4), '\0');
  EXPECT_EQ(CharAt("F/L", -7), '\0');
  EXPECT_EQ(CharAt("F/L", 2), '/');
  EXPECT_EQ(CopyFrom("L2^3", 5), "");
  EXPECT_EQ(CopyFrom("L2^3", 1), "L2^3");
  EXPECT_EQ(CopyFrom("L2^3", 3), "^3");
  EXPECT_EQ(CopyFrom("L2^3", 0), "L2^3");
}

TEST(StringHelpers, IsWholeNumber) {
  struct Case {
    long double x;
    bool whole;
  };
  // Being whole also requires fitting a signed 32-bit integer: -2147483648 passes, while
  // 2147483648 has no fraction and still fails.
  for (const Case& c : {Case{2147483648.0L, false}, Case{2.5L, false}, Case{-0.5L, false},
                        Case{-2147483648.0L, true}, Case{3, true}, Case{0, true}, Case{1e300L, false},
                        Case{2147483647.0000001L, false}})
    EXPECT_EQ(IsWholeNumber(c.x), c.whole) << static_cast<double>(c.x);
}

TEST(StringHelpers, Searches) {
  EXPECT_EQ(PosFrom("L", "L2/L", 2), 4);
  // A start past the end finds nothing, while a start of 0 searches from position 1.
  EXPECT_EQ(PosFrom("L", "L2/L", 5), 0);
  EXPECT_EQ(PosFrom("L", "L2/L", 0), 1);
  EXPECT_EQ(PosFrom("", "L2/L", 1), 0);
  EXPECT_EQ(PosFrom("L2/L/", "L2/L", 1), 0);
  EXPECT_EQ(PosOrDefault("^", "L2", 9), 9);
  EXPECT_EQ(PosOrDefault("2", "L2", 9), 2);
  EXPECT_EQ(PosOrEnd("/", "L2"), 3);
  EXPECT_EQ(PosOrEnd("/", "F/L"), 2);
}

TEST(StringHelpers, ReplaceAll) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
  };
  // Inserted text is not searched again: FFF with F replaced by FF gives six letters and stops,
  // and aaaa holds two separate pairs, so it shrinks to aa.
  for (const Case& c : {Case{"L/L", "L", "in", "in/in"}, Case{"F", "F", "FF", "FF"}, Case{"FFF", "F", "FF", "FFFFFF"},
                        Case{"abc", "", "x", "abc"}, Case{"", "a", "b", ""}, Case{"aaaa", "aa", "a", "aa"},
                        Case{"F2/L2", "F2", "", "/L2"}})
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.result) << c.text << " " << c.pattern;
}

}  // namespace
}  // namespace korba
