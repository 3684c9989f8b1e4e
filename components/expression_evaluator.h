// Numbers typed by the user, in entry controls and table cells, may be
// expressions such as 2*(3.5+1), 12^2/4, sqrt2, pi or $1F. The evaluator
// rewrites the text step by step: parenthesised parts first, then the
// operators in four precedence passes, every intermediate result written as
// text with 18 significant digits and read back. It also holds the program's
// one general number format and the one strict reader of decimal numbers.
#pragma once

#include <string>
#include <string_view>

#include "utilities.h"

namespace korba {

// An entry that cannot be turned into a number. The message is
// "Entry could not be evaluated:" + CR + the reason, ready for the user.
class EAssignError : public Exception {
 public:
  explicit EAssignError(std::string_view reason);
  // The reason alone, without the leading sentence.
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Significant digits of the general format in numeric entry controls (exact
// round trip of every 18-digit text through long double) and in table cells.
inline constexpr int kEntryDigits = 18;
inline constexpr int kCellDigits = 8;

// The general format with n significant digits (n clamped to 1..18): rounds
// to n digits; fixed notation when at most n digits stand before the decimal
// point and the magnitude is at least 0.00001 (or the value is 0), else
// scientific "mantissa E [-] exponent" without leading zeros in the exponent.
// Trailing zeros and an unneeded decimal point are dropped; "." always
// separates the decimals, whatever the user's locale.
std::string FormatGeneral(long double value, int significantDigits);

// Significant digits, at most, of a value shown to the user: those the
// project file keeps of a value, so that what a window shows is what is
// saved and read back.
inline constexpr int kShownDigits = 10;

// A value as an engineer reads it in entries and labels: the general format
// with the 10 significant digits the project file keeps. The noise a change
// of units leaves lies beyond them (457.2000000018288 reads 457.2,
// 9.143999999963 reads 9.144); the value itself is not changed.
std::string FormatShownNumber(long double value);

// Reads a whole text as a decimal number: optional sign, digits with an
// optional "." and an optional exponent ("e" or "E", optional sign, digits).
// Nothing else is accepted: no blanks, no "inf" or "nan", no hexadecimal.
// Returns false (value untouched) when the text is not such a number or its
// value lies beyond the range of long double.
bool TextToFloat(std::string_view text, long double& value);

// The value of an entry text, or EAssignError with the reason.
long double EvaluateExpression(std::string_view text);

// The largest magnitude of a number in the files the analysis reads: the
// largest number of 10 significant digits within double precision. The text
// of a larger one, rounded to the digits the project file keeps, would read
// back beyond the range of the analysis.
inline constexpr long double kLargestFileNumber = 1.797693134e308L;

// True when x can stand in a file the analysis reads and be read back as a
// finite number: 0, or a magnitude from the smallest number of double
// precision (about 4.9E-324) up to kLargestFileNumber.
bool IsFileNumber(long double x);

// The value of a text typed for the project, which the analysis reads in
// double precision: as EvaluateExpression, and a value beyond about 1.8E308,
// or below about 2.2E-308 and not 0, is refused as out of range (the parts
// of an expression may go beyond it on the way).
long double EvaluateEntry(std::string_view text);

// The value of one operand: "pi", "e", a function applied to the rest of the
// operand, a factorial "x!", a hexadecimal "$1F" or a decimal number.
long double EvaluateTerm(std::string_view operand);

// True when the lower-cased text is one of the function names, "!" or "$".
bool IsFunctionName(std::string_view text);

// x! for a whole x, with the sign of x; EAssignError for a fraction and for
// a result beyond the range of long double.
long double Factorial(long double x);

}  // namespace korba
