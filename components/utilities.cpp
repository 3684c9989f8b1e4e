/*
 * Turns numbers into text, fills message templates, folds integer lists and converts reals to
 * integers. The formatted checks in the header pass their arguments through ArgText and then
 * FormatText, so a template sees finished texts. The rounding functions rest on the range tests,
 * which guard the casts.
 */
#include "utilities.h"

#include <charconv>
#include <cmath>

namespace korba {

namespace detail {

std::string ArgText(long long v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ArgText(unsigned long long v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Without a precision, to_chars writes the shortest text that reads back as the same value.
std::string ArgText(long double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace detail

std::string FormatText(std::string_view fmt, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    const char c = fmt[i];
    if (c == '%' && i + 1 < fmt.size()) {
      const char k = fmt[i + 1];
      if (k == '%') {
        out += '%';
        ++i;
        continue;
      }
      // The letter is not matched against the argument's type. When arguments run out, the percent
      // sign is copied as plain text: "%d of %d" with the single text 3 gives "3 of %d".
      if ((k == 'd' || k == 's' || k == 'g') && next < args.size()) {
        out += args[next++];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

int ReduceInts(const std::function<int(int, int)>& fn, std::span<const int> values) {
  FailIf<EListError>(values.empty(), "List index out of bounds (0)");
  // A single value is returned without calling fn.
  int r = values[0];
  for (std::size_t i = 1; i < values.size(); ++i) r = fn(r, values[i]);
  return r;
}

int MinOfInts(std::span<const int> values) { return ReduceInts(MinInt2, values); }

bool FitsInt32(long double x) {
  if (!std::isfinite(x)) return false;
  // Truncation comes first, so 2147483647.9 still fits.
  const long double t = std::trunc(x);
  return t >= -2147483648.0L && t <= 2147483647.0L;
}

bool FitsInt64(long double x) {
  if (!std::isfinite(x)) return false;
  const long double t = std::trunc(x);
  // 2^63 is exact in long double; the range is [-2^63, 2^63).
  return t >= -9223372036854775808.0L && t < 9223372036854775808.0L;
}

std::int64_t RoundToInt64(long double x) {
  const long double r = std::nearbyint(x);  // default rounding: ties to even
  Check<ERangeError>(FitsInt64(r), "Value out of the 64-bit integer range");
  return static_cast<std::int64_t>(r);
}

std::int32_t RoundToInt32(long double x) {
  // The range test must see the rounded value: 2147483647.5 would pass it unrounded, yet rounds to
  // 2147483648 and is refused.
  const long double r = std::nearbyint(x);
  Check<ERangeError>(FitsInt32(r), "Value out of the 32-bit integer range");
  return static_cast<std::int32_t>(r);
}

long double FracOf(long double x) { return x - std::trunc(x); }

}  // namespace korba
