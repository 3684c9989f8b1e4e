/*
 * Checks the fixed-width text returned by the I, F, E, A and X helpers against literal strings,
 * padding included.
 */
#include <gtest/gtest.h>

#include "fortran_format.h"

using namespace korba::fmt;

struct FormatCase {
  std::string got;
  std::string want;
};

TEST(FortranFormat, EditDescriptors) {
  // A number too wide for its field gives asterisks, but the zero before the point goes first:
  // -0.00123 in width 9 becomes -.123E-02. A three-digit exponent displaces the letter E, as in
  // 0.100-119.
  const FormatCase cases[] = {
      {I(5, 4), "   5"},
      {I(-42, 4), " -42"},
      {I(501, 4), " 501"},
      {I(12345, 4), "****"},
      {I(5, 2, 2), "05"},
      {I(0, 2, 2), "00"},
      {I(2016, 4), "2016"},
      {F(0.5, 10, 2), "      0.50"},
      {F(-1.005, 7, 2), "  -1.00"},   // 1.005 is stored just below, rounds down
      {F(2.675, 6, 2), "  2.67"},
      {F(123.456, 7, 2), " 123.46"},
      {F(-0.001, 7, 2), "  -0.00"},
      {F(12345.6, 6, 2), "******"},
      {F(0.5, 3, 2), ".50"},
      {F(40.0, 6, 1), "  40.0"},
      {F(0.0, 8, 1), "     0.0"},
      {E(9999999.0, 8, 2), "0.10E+08"},
      {E(9999999.0, 9, 2), " 0.10E+08"},
      {E(29e6, 10, 3), " 0.290E+08"},
      {E(0.0, 10, 3), " 0.000E+00"},
      {E(-0.00123, 10, 3), "-0.123E-02"},
      {E(-0.00123, 9, 3), "-.123E-02"},
      {E(1.0, 10, 3), " 0.100E+01"},
      {E(1e-120, 10, 3), " 0.100-119"},
      {E(1e10, 6, 3), "******"},
      {A("SAND", 4), "SAND"},
      {A("SA", 4), "SA  "},
      {A("TOOLONG", 3), "TOO"},
      {X(3), "   "},
  };
  // A mismatch does not stop the loop, so one run reports every wrong row.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}
