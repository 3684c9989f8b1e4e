#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "run/engine_errors.h"
#include "text_io/fortran_format.h"
#include "text_io/text_writer.h"

using namespace korba::fmt;

struct FormatCase {
  std::string got;
  std::string want;
};

TEST(FortranFormat, EditDescriptors) {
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
      {A("Prüfung", 4), "Prüf"},               // a letter of two bytes is one character
      {A("2×Ø", 5), "2×Ø  "},
      {A("Pr\xFC" "fung", 3), "Pr\xFC"},      // a byte of a one-byte code page is one too
      {A("Pr\xC3", 4), "Pr\xC3 "},            // as is a sequence cut short
      {X(3), "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Numbers are rounded from their exact binary value, a tie to the even
// digit; rounding may carry into a new leading digit; magnitudes beyond
// 64-bit integers, subnormals and very long fields still come out right.
TEST(FortranFormat, RoundingCarriesAndExtremeMagnitudes) {
  const FormatCase cases[] = {
      {F(0.125, 6, 2), "  0.12"},   // an exact tie goes to the even digit
      {F(0.375, 6, 2), "  0.38"},
      {F(2.5, 3, 0), "  2"},
      {F(3.5, 3, 0), "  4"},
      {F(0.045, 6, 2), "  0.04"},   // 0.045 is stored just below the tie
      {F(9.9999, 6, 2), " 10.00"},  // the rounding carries into a new digit
      {F(-9.9999, 6, 2), "-10.00"},
      {F(-0.5, 4, 2), "-.50"},      // too wide with its zero: the zero goes
      {F(-0.5, 3, 2), "***"},       // too wide even without it
      {F(-0.0, 6, 2), "  0.00"},    // a negative zero has no sign
      {F(1e23, 26, 2), "99999999999999991611392.00"},
      {F(1e-30, 6, 2), "  0.00"},
      {F(5e-324, 6, 2), "  0.00"},
      {F(123456789.0, 22, 12), "123456789.000000000000"},
      {F(2.0 / 3.0, 24, 20), "  0.66666666666666662966"},
      {F(1.0, 6, -1), "******"},  // no decimals count below zero
      {E(9.9996, 10, 3), " 0.100E+02"},
      {E(999.96, 10, 3), " 0.100E+04"},
      {E(1000.0, 10, 3), " 0.100E+04"},
      {E(0.001, 10, 3), " 0.100E-02"},
      {E(0.125, 10, 2), "  0.12E+00"},  // exact ties again
      {E(0.375, 10, 2), "  0.38E+00"},
      {E(-2.5, 8, 1), "-0.2E+01"},
      {E(1e300, 10, 3), " 0.100+301"},
      {E(5e-324, 10, 3), " 0.494-323"},
      {E(1e-99, 10, 3), " 0.100E-98"},
      {E(1.0 / 3.0, 30, 20), "    0.33333333333333331483E+00"},
      {E(0.0, 30, 22), "  0.0000000000000000000000E+00"},
      {E(std::nan(""), 6, 2), "   NaN"},
      {F(-std::numeric_limits<double>::infinity(), 6, 2), "******"},
      {I(7, 25, 21), "    000000000000000000007"},
      {I(-123, 6, 5), "-00123"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The library's fixed and scientific notations, rounded to the same digits,
// are the reference for every value: random bit patterns, decimals of every
// size and exact binary ties.
std::string reference_F(double v, int w, int d) {
  char buf[512];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  std::string body(buf, res.ptr);
  if (std::signbit(v) && v != 0.0) body.insert(0, 1, '-');
  const std::size_t zero = body[0] == '-' ? 1 : 0;
  if (static_cast<int>(body.size()) > w && body[zero] == '0' && body[zero + 1] == '.' &&
      static_cast<int>(body.size()) - 1 <= w)
    body.erase(zero, 1);
  if (static_cast<int>(body.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

std::string reference_E(double v, int w, int d) {
  std::string digits(static_cast<std::size_t>(d), '0');
  int exponent = 0;
  if (v != 0.0) {
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, d - 1);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    exponent = std::stoi(text.substr(e + 1)) + 1;
  }
  const int ae = std::abs(exponent);
  std::string body = (std::signbit(v) && v != 0.0 ? "-0." : "0.") + digits + (ae <= 99 ? "E" : "") +
                     (exponent < 0 ? "-" : "+") + (ae < 10 ? "0" : "") + std::to_string(ae);
  if (static_cast<int>(body.size()) > w) body.erase(body[0] == '-' ? 1 : 0, 1);
  if (static_cast<int>(body.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

TEST(FortranFormat, AgreesWithTheLibraryRoundingForAnyValue) {
  std::mt19937_64 random(20160305);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> decade(-25, 25);
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t bits = random();
    values.push_back(std::bit_cast<double>(bits));  // any double, NaN and infinities aside
    values.push_back(std::pow(10.0, decade(random)) * unit(random));
    values.push_back((std::floor(unit(random) * 1e6) + 0.5) / std::pow(10.0, decade(random) % 6 + 6));
    values.push_back(std::ldexp(std::floor(unit(random) * 1e6) * 2 + 1, -(i % 40 + 1)));  // binary ties
  }
  int mismatches = 0;
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    for (const double x : {v, -v}) {
      for (const auto& [w, d] : {std::pair{10, 2}, {8, 3}, {12, 0}, {30, 19}, {16, 7}, {6, 1}}) {
        if (F(x, w, d) != reference_F(x, w, d) && ++mismatches <= 10)
          ADD_FAILURE() << "F" << w << "." << d << " of " << x << ": " << F(x, w, d) << " | " << reference_F(x, w, d);
      }
      for (const auto& [w, d] : {std::pair{10, 3}, {16, 4}, {12, 1}, {30, 19}, {30, 20}, {8, 2}}) {
        if (E(x, w, d) != reference_E(x, w, d) && ++mismatches <= 10)
          ADD_FAILURE() << "E" << w << "." << d << " of " << x << ": " << E(x, w, d) << " | " << reference_E(x, w, d);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A line is built in place up to an ordinary width and moves to the heap
// beyond it: fields written across that point, a line copied whole and a
// field taken from another line all come out as the fields themselves.
TEST(FortranFormat, LongLinesKeepEveryField) {
  korba::Line line;
  std::string want;
  for (int i = 0; i < 40; ++i) {
    const double v = 1234.5678 * i - 999;
    line.X(3).F(v, 9, 2).E(v, 12, 4).I(i, 4).A("SAND", 6);
    want += X(3) + F(v, 9, 2) + E(v, 12, 4) + I(i, 4) + A("SAND", 6);
  }
  korba::Line field;
  field.F(3.25, 8, 2);
  line.T(field).T("END");
  want += F(3.25, 8, 2) + "END";
  EXPECT_EQ(line.view(), want);
  const korba::Line copy = line;
  EXPECT_EQ(copy.view(), want);
  korba::Line again;
  again.T(field).T(line);
  EXPECT_EQ(again.view(), F(3.25, 8, 2) + want);
}

// The formats write NaN and infinity as such; an output line of the engine
// never does: the run is refused before the line reaches its file.
TEST(OutputLine, NumberThatIsNotFiniteIsNeverWritten) {
  for (const double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
    for (const bool exponent : {false, true}) {
      korba::TextWriter out;
      try {
        out.line(exponent ? korba::Line().X(2).E(v, 10, 3) : korba::Line().X(2).F(v, 10, 2));
        ADD_FAILURE() << v << " was written";
      } catch (const korba::EngineRefusal& e) {
        EXPECT_NE(std::string(e.what()).find("IS NOT WRITTEN"), std::string::npos) << e.what();
      }
      EXPECT_EQ(out.buffered(), "");
    }
  }
}
