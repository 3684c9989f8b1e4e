/*
 * Checks how numbers and unit codes are turned into text for entry fields, and how an entered
 * value is tested against its rules. The formatting tests run tables of inputs with the exact text
 * expected, then a few single calls. The last test expects a separate error type for each broken
 * rule. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "numeric_entry.h"

using namespace korba;

TEST(NumericEntry, EditNumberTextIsGeneralOrHexadecimal) {
  struct Case {
    bool Hex;
    long double X;
    const char* Text;
  };
  // Hexadecimal text rounds halves to even (255.5 gives 256, 254.5 gives 254), is padded to four
  // digits and shows -1 as 64-bit two's complement.
  const Case cases[] = {
      {false, 7, "7"},           {false, 0.1L, "0.1"},      {true, 255, "$00FF"},
      {true, 255.5L, "$0100"},   {true, 254.5L, "$00FE"},   {true, 0x12345, "$12345"},
      {true, -1, "$FFFFFFFFFFFFFFFF"}, {false, 457.2000000018288L, "457.2"}, {false, 1.0L / 3, "0.3333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatEditNumber(c.Hex, c.X), c.Text) << c.Text;
  // A table cell's value shows the 8 digits the file keeps of it.
  EXPECT_EQ(FormatEditNumber(false, 1.0L / 3, 8), "0.33333333");
  EXPECT_EQ(FormatEditNumber(false, 4.572000000018288L, 8), "4.572");
  EXPECT_THROW(FormatEditNumber(true, 1e30L), ERangeError);
}

TEST(NumericEntry, UnitsTextNamesOneForceAndOneLengthCode) {
  struct Case {
    const char* Units;
    int System;
    const char* Text;
  };
  const Case cases[] = {
      {"F/L2^2", 1, "lbs/ft^2"}, {"F/L2^3", 2, "kN/m^3"}, {"F1", 1, "kips"},
      {"F2/L1", 2, "kN/mm"},     {"F4", 1, "lb-sec2/in"}, {"L3", 2, "rad"},
      {"F/L2^2", 3, "F/L2^2"},   {"degrees", 2, "degrees"},
      {"F/L", 7, "F/L"},  // above 3: as written
      {"F/L", 0, "lbs/in"},  // 0 or less: US customary
  };
  for (const Case& c : cases) EXPECT_EQ(EditUnitsText(c.Units, c.System), c.Text) << c.Units << " " << c.System;
  // The drop-down field names the plain codes only.
  EXPECT_EQ(ComboUnitsText("F/L", 1), "lbs/in");
  EXPECT_EQ(ComboUnitsText("F*L", 2), "kN*m");
  EXPECT_EQ(ComboUnitsText("F/L", 3), "F/L");
}

TEST(NumericEntry, CheckRefusesFractionsAndValuesBeyondTheLimits) {
  const TEntryRules rules{true, 2, 10};
  EXPECT_NO_THROW(CheckEntry(2, rules));
  EXPECT_NO_THROW(CheckEntry(10, rules));
  // 2.5 lies within 2 to 10, so only its fraction can be refused here.
  EXPECT_THROW(CheckEntry(2.5L, rules), EIntError);
  EXPECT_THROW(CheckEntry(1, rules), EMinError);
  EXPECT_THROW(CheckEntry(11, rules), EMaxError);
}
