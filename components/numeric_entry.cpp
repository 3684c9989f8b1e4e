/*
 * Checks, clamps and formats numeric entries and turns units templates into readable labels.
 * CheckEntry reports a refusal by exception, while the clamp functions quietly return the nearest
 * limit. Both label functions normalise the unit system with EntryUnits first, then replace force
 * codes before length codes.
 */
#include "numeric_entry.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "expression_evaluator.h"
#include "string_helpers.h"

namespace korba {

void CheckEntry(long double x, const TEntryRules& rules) {
  if (rules.IntegerOnly && std::trunc(x) != x) throw EIntError();
  if (x < rules.MinVal) throw EMinError();
  // Written as a negation so that a NaN, which passes the minimum test, is refused here.
  if (!(x <= rules.MaxVal)) throw EMaxError();
}

long double ClampEntry(long double x, long double low, long double high) {
  if (x < low) return low;
  if (x > high) return high;
  return x;
}

long double ClampToInteger(long double x) { return ClampEntry(x, kLowestInteger, kHighestInteger); }

std::string FormatEditNumber(bool hex, long double x, int significantDigits) {
  if (!hex) return FormatGeneral(x, significantDigits);
  const auto bits = static_cast<std::uint64_t>(RoundToInt64(x));
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // Shifting an unsigned value brings in zeros, so the loop also ends for negative numbers. Zero
  // yields no digits and is padded to "$0000"; 26 gives "$001A".
  for (std::uint64_t v = bits; v != 0; v >>= 4) digits.insert(digits.begin(), kDigits[v & 15U]);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "$" + digits;
}

namespace {

struct TUnitName {
  std::string_view Code;
  std::string_view System1;
  std::string_view System2;
};

// Tried in this order: the first code present is the one named.
constexpr std::array<TUnitName, 6> kForceNames{{{"F6", "slug", "Mg"},
                                                {"F5", "sec", "sec"},
                                                {"F4", "lb-sec2/in", "Mg"},
                                                {"F2", "tons", "kN"},
                                                {"F1", "kips", "kN"},
                                                {"F", "lbs", "kN"}}};
// The plain "L" must stay last, since it is also found inside "L1", "L2" and "L3".
constexpr std::array<TUnitName, 4> kLengthNames{{{"L2", "ft", "m"},
                                                 {"L1", "in", "mm"},
                                                 {"L3", "rad", "rad"},
                                                 {"L", "in", "m"}}};

template <std::size_t N>
std::string NameFirstCode(std::string text, const std::array<TUnitName, N>& names, int units) {
  for (const TUnitName& name : names) {
    if (text.find(name.Code) == std::string::npos) continue;
    // Stops at the first code found but replaces each occurrence of it; later codes in the table
    // are left as written.
    return ReplaceAll(text, name.Code, units == 2 ? name.System2 : name.System1);
  }
  return text;
}

}  // namespace

int EntryUnits(int units) {
  if (units <= 0) return 1;
  return units > 3 ? 3 : units;
}

std::string EditUnitsText(std::string_view unitsString, int units) {
  units = EntryUnits(units);
  if (units == 3) return std::string(unitsString);
  return NameFirstCode(NameFirstCode(std::string(unitsString), kForceNames, units), kLengthNames, units);
}

std::string ComboUnitsText(std::string_view unitsString, int units) {
  units = EntryUnits(units);
  if (units == 3) return std::string(unitsString);
  const bool si = units == 2;
  // Digits after a code remain: "F/L2" reads "lbs/in2" in system 1 and "kN/m2" in system 2.
  return ReplaceAll(ReplaceAll(unitsString, "F", si ? "kN" : "lbs"), "L", si ? "m" : "in");
}

}  // namespace korba
