// The rules of the numeric entry controls, apart from any window: how an
// entry is checked when the user leaves the field, how a value is shown
// (general format or hexadecimal) and how a units template reads in the
// label of a field in the current unit system.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "expression_evaluator.h"
#include "utilities.h"

namespace korba {

// Exit-validation refusals. They carry no message of their own: the control
// that refuses the entry supplies the text the user sees.
class EIntError : public Exception {
 public:
  EIntError() : Exception("") {}
};
class EMinError : public Exception {
 public:
  EMinError() : Exception("") {}
};
class EMaxError : public Exception {
 public:
  EMaxError() : Exception("") {}
};

// The widest limits an entry control can have: the whole extended range.
inline constexpr long double kLowestEntry = std::numeric_limits<long double>::lowest();
inline constexpr long double kHighestEntry = std::numeric_limits<long double>::max();
// Limits of a control that takes whole numbers only.
inline constexpr long double kLowestInteger = -2147483648.0L;
inline constexpr long double kHighestInteger = 2147483647.0L;

// What an entry must satisfy.
struct TEntryRules {
  bool IntegerOnly = false;
  long double MinVal = kLowestEntry;
  long double MaxVal = kHighestEntry;
};

// Checks an entry's value against the rules: EIntError when it must be
// whole and is not, EMinError below MinVal, EMaxError when not at most
// MaxVal.
void CheckEntry(long double x, const TEntryRules& rules);

// x clamped into [low, high] (a value beyond either limit takes that limit).
long double ClampEntry(long double x, long double low, long double high);

// x clamped into the 32-bit integer range.
long double ClampToInteger(long double x);

// The text an entry control shows for x: with hex, "$" and the upper-case
// hexadecimal digits of x rounded to the nearest integer (ties to even), at
// least 4 digits, a negative value as the 16 digits of its two's complement;
// ERangeError when the rounded value lies beyond the 64-bit range. Without
// hex, the general format with at most significantDigits digits: by
// default those the project file keeps of a value (FormatShownNumber).
std::string FormatEditNumber(bool hex, long double x, int significantDigits = kShownDigits);

// A units template as an entry field's label shows it in unit system 1 (US
// customary) or 2 (SI); system 3 shows the template as written. One force
// code (the first of F6, F5, F4, F2, F1 present, else F) and one length
// code (the first of L2, L1, L3 present, else L) are named, each wherever it
// occurs: "F/L2^2" reads lbs/ft^2 and kN/m^2.
std::string EditUnitsText(std::string_view unitsString, int units);

// The same for a drop-down entry field, which names only the plain codes
// F (lbs / kN) and L (in / m).
std::string ComboUnitsText(std::string_view unitsString, int units);

// A unit system as entry controls take it: 0 or less is 1, above 3 is 3.
int EntryUnits(int units);

}  // namespace korba
