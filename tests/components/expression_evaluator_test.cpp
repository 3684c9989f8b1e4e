// Entries typed by the user: values, precedence, functions and every refusal.
#include "expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace korba {
namespace {

// Expected values are long double, the type the evaluator returns.
struct ValueCase {
  const char* text;
  long double expected;
};

class EvaluatesTo : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluatesTo, Value) {
  const ValueCase& c = GetParam();
  long double v = 0;
  // Stops at a refusal, since v would still hold its initial 0 and could pass for a case that
  // expects 0.
  ASSERT_NO_THROW(v = EvaluateExpression(c.text)) << c.text;
  // The tolerance is relative, 1.4e-14 for an expected 14. The added 1e-300 keeps it above zero
  // when the expected value is 0. EXPECT_NEAR works in double, hence the casts.
  EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), 1e-15 * std::fabs(static_cast<double>(c.expected)) + 1e-300)
      << c.text;
}

// Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9. A leading minus binds tighter than
// ^, so -2^2 is 4. The operands of % lose their fractions (7.9%3 is 7%3 = 1) and the result takes
// the sign of the left one. & and | are logical, so 2&3 is 1, and = compares after the sums are
// done.
INSTANTIATE_TEST_SUITE_P(
    Operators, EvaluatesTo,
    ::testing::Values(ValueCase{"2+3*4", 14}, ValueCase{"(2+3)*4", 20}, ValueCase{"2^3^2", 64},
                      ValueCase{"8/2/2", 2}, ValueCase{"7%3", 1}, ValueCase{"-7%3", -1}, ValueCase{"7.9%3", 1},
                      ValueCase{"1&0", 0}, ValueCase{"2&3", 1}, ValueCase{"0&5", 0}, ValueCase{"0|3", 1},
                      ValueCase{"0|0", 0}, ValueCase{"3=3", 1}, ValueCase{"3=4", 0}, ValueCase{"1+1=2", 1},
                      ValueCase{"5--3", 8}, ValueCase{"-5+2", -3}, ValueCase{"2*-3", -6}, ValueCase{"1E-3*1000", 1},
                      ValueCase{"3-(2-5)", 6}, ValueCase{" 2 *\t( 3.5 + 1 ) ", 9}, ValueCase{"12^2/4", 36},
                      ValueCase{"2^-2", 0.25L}, ValueCase{"-2^2", 4}, ValueCase{"(-2)^3", -8},
                      ValueCase{"-(-3)", 3}, ValueCase{"((1+2)*(3+4))", 21}, ValueCase{"1e3", 1000},
                      ValueCase{".5+5.", 5.5L},
                      // The remainder binds like a product: before a sum, and left to right with *.
                      ValueCase{"1+7%4", 4}, ValueCase{"10-7%4", 7}, ValueCase{"2*7%4", 2},
                      ValueCase{"7%4*2", 6}));

// A function takes the number right after it, sign included, without parentheses. The factorial
// goes first, so sqrt5! is the root of 120, and (-3)! keeps the sign outside: -6. Halves round to
// the even neighbour (2.5 to 2, 3.5 to 4), int and frac cut towards zero, and floor goes down. $
// reads hexadecimal digits and log has base ten.
INSTANTIATE_TEST_SUITE_P(
    FunctionsAndConstants, EvaluatesTo,
    ::testing::Values(ValueCase{"pi", std::numbers::pi_v<long double>},
                      ValueCase{"PI", std::numbers::pi_v<long double>},
                      ValueCase{"-pi", -std::numbers::pi_v<long double>},
                      ValueCase{"e", std::numbers::e_v<long double>}, ValueCase{"2*pi", 2 * std::numbers::pi_v<long double>},
                      ValueCase{"sin(-0.5)", std::sin(-0.5L)}, ValueCase{"sin-0.5", std::sin(-0.5L)},
                      ValueCase{"2*sin-0.5", 2 * std::sin(-0.5L)}, ValueCase{"sqrt2", std::sqrt(2.0L)},
                      ValueCase{"SQRT(16)", 4}, ValueCase{"sqrt5!", std::sqrt(120.0L)}, ValueCase{"3!", 6},
                      ValueCase{"0!", 1}, ValueCase{"(-3)!", -6}, ValueCase{"$FF", 255}, ValueCase{"$1f", 31},
                      ValueCase{"arctanh0.5", std::atanh(0.5L)}, ValueCase{"arctan1", std::atan(1.0L)},
                      ValueCase{"cotan1", 1 / std::tan(1.0L)}, ValueCase{"tanh1", std::tanh(1.0L)},
                      ValueCase{"tan1", std::tan(1.0L)}, ValueCase{"arccosh2", std::acosh(2.0L)},
                      ValueCase{"arccos0.5", std::acos(0.5L)}, ValueCase{"cosh1", std::cosh(1.0L)},
                      ValueCase{"cosec1", 1 / std::sin(1.0L)}, ValueCase{"csc1", 1 / std::sin(1.0L)},
                      ValueCase{"cos1", std::cos(1.0L)}, ValueCase{"sec1", 1 / std::cos(1.0L)},
                      ValueCase{"arcsinh1", std::asinh(1.0L)}, ValueCase{"arcsin0.5", std::asin(0.5L)},
                      ValueCase{"sinh1", std::sinh(1.0L)}, ValueCase{"abs-2.5", 2.5L}, ValueCase{"frac-1.25", -0.25L},
                      ValueCase{"int-1.75", -1}, ValueCase{"ln(e)", 1}, ValueCase{"round2.5", 2},
                      ValueCase{"round3.5", 4}, ValueCase{"ceil1.2", 2}, ValueCase{"floor-1.2", -2},
                      ValueCase{"log1000", 3}, ValueCase{"ceil(1e12+0.5)", 1e12L + 1}));

// The reason is the part after the fixed first line of the message.
struct RefusalCase {
  const char* text;
  const char* reason;
};

class IsRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IsRefused, WithReason) {
  const RefusalCase& c = GetParam();
  try {
    // A value that comes back is a failure, and it is printed to show what the text was taken for.
    const long double v = EvaluateExpression(c.text);
    FAIL() << c.text << " gave " << static_cast<double>(v);
  } catch (const EAssignError& e) {
    // what() joins the fixed line and the reason with a carriage return, while Reason() gives the
    // bare reason. Other exception types are not caught and fail the test.
    EXPECT_EQ(e.what(), std::string("Entry could not be evaluated:\r") + c.reason) << c.text;
    EXPECT_EQ(e.Reason(), c.reason);
  }
}

// An empty text and one of spaces have different reasons. An unclosed "(" counts as an invalid
// character, whereas a ")" without its "(" is a mismatch, even in "2)(3" where the numbers of both
// agree. A leading plus is refused, and so is a minus before a function name, though -pi is valid.
// $100000000 is 2^32, one more than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    TheReasons, IsRefused,
    ::testing::Values(RefusalCase{"", "entry cannot be blank"}, RefusalCase{"   ", "invalid expression"},
                      RefusalCase{"(2+3", "invalid character(s) in expression"},
                      RefusalCase{"2+3)", "() (parentheses) do not match"},
                      RefusalCase{"2)3", "() (parentheses) do not match"},
                      RefusalCase{"2)(3", "() (parentheses) do not match"}, RefusalCase{"5+", "invalid expression"},
                      RefusalCase{"+5", "invalid character(s) in expression"},
                      RefusalCase{"*2", "invalid character(s) in expression"},
                      RefusalCase{"2pi", "invalid character(s) in expression"},
                      RefusalCase{"-sin1", "invalid character(s) in expression"},
                      RefusalCase{"abc", "invalid character(s) in expression"},
                      RefusalCase{"2.5!", "! (factoral) applicable to integers only"},
                      RefusalCase{"$G", "invalid use of $ (hex function)"},
                      RefusalCase{"$", "invalid use of $ (hex function)"},
                      RefusalCase{"$100000000", "invalid use of $ (hex function)"}));

// Arithmetic that has no finite answer is refused instead of crashing or
// storing inf/NaN in the project.
INSTANTIATE_TEST_SUITE_P(
    NoFiniteAnswer, IsRefused,
    ::testing::Values(RefusalCase{"1/0", "division by zero"}, RefusalCase{"5%0", "division by zero"},
                      RefusalCase{"5%0.5", "division by zero"}, RefusalCase{"0^-1", "division by zero"},
                      RefusalCase{"cotan0", "division by zero"}, RefusalCase{"csc0", "division by zero"},
                      RefusalCase{"1e30%7", "number out of range"}, RefusalCase{"7%-1e19", "number out of range"},
                      RefusalCase{"ln0", "argument out of the function's range"},
                      RefusalCase{"log-1", "argument out of the function's range"},
                      RefusalCase{"sqrt-1", "argument out of the function's range"},
                      RefusalCase{"arcsin2", "argument out of the function's range"},
                      RefusalCase{"arccos-1.5", "argument out of the function's range"},
                      RefusalCase{"arccosh0.5", "argument out of the function's range"},
                      RefusalCase{"arctanh1", "argument out of the function's range"},
                      RefusalCase{"(-8)^(1/3)", "argument out of the function's range"},
                      RefusalCase{"10^5000", "number out of range"}, RefusalCase{"1e4000*1e4000", "number out of range"},
                      RefusalCase{"sinh20000", "number out of range"}, RefusalCase{"1e99999", "number out of range"},
                      RefusalCase{"1755!", "number out of range"}, RefusalCase{"1e300!", "number out of range"},
                      RefusalCase{"inf", "invalid character(s) in expression"},
                      RefusalCase{"nan", "invalid character(s) in expression"},
                      RefusalCase{"-infinity", "invalid character(s) in expression"}));

// A number or ")" against "(" would be merged into one number once the
// parentheses are replaced ("2(3+1)" read as 24).
INSTANTIATE_TEST_SUITE_P(
    MergedNumbers, IsRefused,
    ::testing::Values(RefusalCase{"2(3+1)", "invalid expression"}, RefusalCase{"(3+1)2", "invalid expression"},
                      RefusalCase{"(2)(3)", "invalid expression"}, RefusalCase{"1e(2)", "invalid expression"},
                      RefusalCase{"$1F(2)", "invalid expression"}, RefusalCase{"(2)e3", "invalid expression"},
                      RefusalCase{"1.(5)", "invalid expression"}, RefusalCase{"2 (3)", "invalid expression"}));

// Text directly before "(" is accepted when it is a function name, because a name cannot run
// together with the number that replaces the parentheses.
TEST(EvaluateExpression, FunctionNameBeforeParenthesisStaysValid) {
  EXPECT_NEAR(static_cast<double>(EvaluateExpression("2*sin(0.5)")), 2 * std::sin(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateExpression("arcsin(sin(0.5))")), 0.5, 1e-15);
  EXPECT_EQ(EvaluateExpression("(3)!"), 6);
  // The parentheses are worked out first and leave 10, which $ then reads as hexadecimal digits,
  // giving 16.
  EXPECT_EQ(EvaluateExpression("$(10)"), 16);  // "$" is a function name too
}

TEST(EvaluateExpression, LargestFactorialStillFits) {
  // The limit lies between this and 1755!, which is refused as out of range. The result is far
  // beyond a double, so it is tested as long double.
  EXPECT_TRUE(std::isfinite(EvaluateExpression("1754!")));
  EXPECT_EQ(EvaluateExpression("-5!"), -120);
}

// Every intermediate result is rounded to 18 significant digits.
TEST(EvaluateExpression, RoundsIntermediateResultsTo18Digits) {
  // 1/3 is cut to eighteen threes, and three times that is eighteen nines, not 1.
  EXPECT_EQ(EvaluateExpression("1/3*3"), 0.999999999999999999L);
  // Rounding the sum brings it to exactly the value that the text 0.3 gives, so the two compare
  // equal without a tolerance.
  EXPECT_EQ(EvaluateExpression("0.1+0.2"), EvaluateExpression("0.3"));
}

// A value typed for the project is read by the analysis in double
// precision: beyond it the entry is refused as out of range, while the parts
// of an expression may leave it on the way.
TEST(EvaluateEntry, RefusesAValueBeyondDoublePrecision) {
  // Turns the outcome into text so that one comparison covers both results. "accepted" is wrapped
  // in std::string because the two returns of the lambda must have the same type.
  const auto reason = [](const char* text) {
    try {
      EvaluateEntry(text);
    } catch (const EAssignError& e) {
      return e.Reason();
    }
    return std::string("accepted");
  };
  // The largest double is about 1.7976931349e308, so 1.797693135e308 is just too big. At the small
  // end the limit is the smallest normal double, about 2.225e-308: -3e-310 is refused although a
  // double could hold it with less precision. 1754! is finite in long double only.
  for (const char* text : {"1e999", "-1.8e308", "1e308*10", "1.797693135e308", "1e-999", "-3e-310", "1754!"})
    EXPECT_EQ(reason(text), "number out of range") << text;
  EXPECT_EQ(reason("abc"), "invalid character(s) in expression");
  // These lie just inside the same limits or leave them only on the way, and zero is not taken for
  // a number that is too small. An accepted entry has the very value EvaluateExpression gives.
  for (const char* text : {"(1e999)/1e998", "1e999/1e998", "1.797693134e308", "-2.3e-308", "0", "2*3+1"})
    EXPECT_EQ(EvaluateEntry(text), EvaluateExpression(text)) << text;
  // Both operands are beyond a double, but only the final 10 is checked.
  EXPECT_EQ(EvaluateEntry("1e999/1e998"), 10);
}

// The whole name has to match, in upper or lower case: "si" is too short and "sinh2" has a digit
// too many. The constants pi and e are not functions.
TEST(IsFunctionName, NamesBangAndDollar) {
  for (const char* name : {"sin", "ARCTANH", "Sqrt", "!", "$", "floor"}) EXPECT_TRUE(IsFunctionName(name)) << name;
  for (const char* name : {"", "pi", "e", "si", "sinh2", "x"}) EXPECT_FALSE(IsFunctionName(name)) << name;
}

// The digits are significant digits, not decimal places.
struct FormatCase {
  long double value;
  int digits;
  const char* text;
};

class GeneralFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormat, Text) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text);
}

// Plain notation holds while the whole part fits the digits and the value is at least 0.00001:
// 123456789 is plain with 18 digits but 1.2345679E8 with 8. The choice follows rounding, so
// 99999999.5 becomes 1E8, and 9.99999999e-6 becomes 0.00001 with 8 digits yet stays in E notation
// with 18. Trailing zeros and the sign of a negative zero are dropped.
INSTANTIATE_TEST_SUITE_P(
    CellsAndEntries, GeneralFormat,
    ::testing::Values(FormatCase{0, 8, "0"}, FormatCase{-0.0L, 8, "0"}, FormatCase{1, 8, "1"},
                      FormatCase{-2.5L, 8, "-2.5"}, FormatCase{0.1L, 8, "0.1"}, FormatCase{0.1L, 18, "0.1"},
                      FormatCase{1.0L / 3, 8, "0.33333333"}, FormatCase{1.0L / 3, 18, "0.333333333333333333"},
                      FormatCase{2.0L / 3, 8, "0.66666667"}, FormatCase{12345678, 8, "12345678"},
                      FormatCase{123456789, 8, "1.2345679E8"}, FormatCase{123456789, 18, "123456789"},
                      FormatCase{99999999.5L, 8, "1E8"}, FormatCase{1e-5L, 8, "0.00001"},
                      FormatCase{9.99999999e-6L, 8, "0.00001"}, FormatCase{9.99999999e-6L, 18, "9.99999999E-6"},
                      FormatCase{-2.5e-7L, 8, "-2.5E-7"}, FormatCase{1e20L, 18, "1E20"},
                      FormatCase{0.000123456789L, 8, "0.00012345679"}, FormatCase{1000, 8, "1000"},
                      FormatCase{1.5e300L, 8, "1.5E300"}, FormatCase{1e-300L, 8, "1E-300"},
                      FormatCase{3.14159265358979323846L, 18, "3.14159265358979324"}));

// An entry must not change by being shown and read again. It takes a long double that holds 18
// decimal digits, and the E4000 text needs its wider exponent too.
TEST(FormatGeneral, EighteenDigitTextsSurviveTheRoundTrip) {
  const char* texts[] = {"0.123456789012345678", "123456789012345678", "9.99999999999999999E-100",
                         "1.23456789012345678E4000", "-5.55555555555555555", "0.00001",
                         "3.14159265358979324", "2.71828182845904524"};
  for (const char* t : texts) {
    long double v = 0;
    ASSERT_TRUE(TextToFloat(t, v)) << t;
    EXPECT_EQ(FormatGeneral(v, kEntryDigits), t);
    // The evaluator rounds to the same 18 digits, so a plain number passes through it unchanged as
    // well.
    EXPECT_EQ(FormatGeneral(EvaluateExpression(t), kEntryDigits), t);
  }
}

TEST(FormatShownNumber, TheTenDigitsOfTheProjectFileWithoutTheNoiseOfAUnitConversion) {
  struct Case {
    long double Value;
    const char* Text;
  };
  // Ten digits count from the first nonzero one, so 0.0353429293143 becomes 0.03534292931 and
  // 199947978.754636 becomes 199947978.8. Noise further right is rounded away and the zeros left
  // behind are dropped: 457.2000000018288 gives 457.2. Nines carry, so 9.99999999998 gives 10.
  const Case cases[] = {
      // Lengths, a diameter, areas and a modulus after a change of units, and back.
      {18 * 25.4000000001016L, "457.2"},              // 457.2000000018288
      {60 * 0.3048000000012192L, "18.288"},           // 18.288000000073152
      {0.3048000000012192L, "0.3048"},                // a foot in metres
      {1.5240000000061L, "1.524"},                    // a layer's bottom depth
      {30 * 0.3048000000012192L, "9.144"},            // noise in the last digit but one
      {9.143999999963L, "9.144"},                     // noise below: nines carry
      {-457.2000000018288L, "-457.2"},
      {29000000.0000000001L, "29000000"},
      {0.0353418648003L, "0.0353418648"},             // 54.78 in^2 in m^2
      {0.0353429293143L, "0.03534292931"},            // a pipe wall in m^2
      {199947978.754636063L, "199947978.8"},          // a real tenth digit stays
      {0.000012000000000048L, "0.000012"},
      {1.2000000000048e-7L, "1.2E-7"},
      {1.23456789012e15L, "1.23456789E15"},
      {9.99999999998L, "10"},
      // Values the user typed keep what ten digits show, as the file does.
      {0, "0"}, {1, "1"}, {0.1L, "0.1"}, {-2.5L, "-2.5"}, {1234.5678L, "1234.5678"},
      {1.000000001L, "1.000000001"}, {12345678.9012L, "12345678.9"}, {1.0L / 3, "0.3333333333"},
      {2.0L / 3, "0.6666666667"}, {123456789012345678.0L, "1.23456789E17"}, {1e-300L, "1E-300"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatShownNumber(c.Value), c.Text) << c.Text;
}

// A sign, a bare leading point and a signed exponent are accepted, but the whole text must be a
// number: no spaces, decimal comma, hexadecimal, inf or nan. "1e5000" is well formed and is
// refused because it exceeds a long double.
TEST(TextToFloat, AcceptsDecimalNumbersOnly) {
  long double v = 0;
  EXPECT_TRUE(TextToFloat("+1.5e+2", v));
  EXPECT_EQ(v, 150);
  EXPECT_TRUE(TextToFloat("-.25", v));
  EXPECT_EQ(v, -0.25L);
  for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "1,5", " 1", "1 ", "inf", "nan", "0x10", "1.5.2", "1e5000"}) {
    // Set anew for each text, so the check below shows that a refusal leaves the caller's variable
    // untouched.
    v = 7;
    EXPECT_FALSE(TextToFloat(bad, v)) << bad;
    EXPECT_EQ(v, 7) << bad;
  }
}

}  // namespace
}  // namespace korba
