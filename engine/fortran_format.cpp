#include "fortran_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korba::fmt {
namespace {

// Every field is built in a small buffer on the stack and appended to the
// line once: a report holds hundreds of thousands of numbers, so a field must
// cost no allocation. A body longer than any buffer here is far wider than any
// field of the report, so it is written as stars by the width rule anyway.
constexpr int kBodySize = 64;
// Where the library formats a number the exact integer path cannot (very large
// or very small magnitudes, many digits), it writes into a buffer of this size;
// a number that needs more is written as stars.
constexpr int kLibraryBufferSize = 512;

__extension__ typedef unsigned __int128 Wide;

void append_stars(std::string& out, int w) {
  if (w > 0) out.append(static_cast<std::size_t>(w), '*');
}

// The body right-aligned in w characters, or w stars when it does not fit.
void append_right_aligned(std::string& out, const char* body, int length, int w) {
  if (length > w) {
    append_stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w - length), ' ');
  out.append(body, static_cast<std::size_t>(length));
}

void append_right_aligned(std::string& out, std::string_view body, int w) {
  append_right_aligned(out, body.data(), static_cast<int>(body.size()), w);
}

bool append_not_finite(std::string& out, double v, int w) {
  if (std::isfinite(v)) return false;
  append_right_aligned(out, std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  return true;
}

// Powers of ten up to 10^38, the largest that a 128-bit integer holds.
constexpr std::array<Wide, 39> kPowersOfTen = [] {
  std::array<Wide, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

int bit_length(Wide x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const auto low = static_cast<std::uint64_t>(x);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// mag x 10^scale rounded to an integer, exactly: the stored binary value is
// scaled in integer arithmetic and a remainder of exactly one half rounds to
// the even neighbour, which is how the run-time library rounds a printed
// number. False when the numbers do not fit in 128 bits (very large or very
// small magnitudes, subnormals); the caller then lets the library do it.
bool round_scaled(double mag, int scale, std::uint64_t& result) {
  int binary_exponent = 0;
  const double fraction = std::frexp(mag, &binary_exponent);  // mag = fraction x 2^binary_exponent
  if (fraction < 0.5) return false;                           // zero or subnormal
  // mag = mantissa x 2^e with a 53-bit integer mantissa.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int e = binary_exponent - 53;
  if (scale > 38 || scale < -38 || e > 60 || e < -120) return false;

  Wide numerator = mantissa;
  Wide denominator = 1;
  if (scale >= 0) {
    if (53 + bit_length(kPowersOfTen[static_cast<std::size_t>(scale)]) > 126) return false;
    numerator *= kPowersOfTen[static_cast<std::size_t>(scale)];
  } else {
    denominator = kPowersOfTen[static_cast<std::size_t>(-scale)];
  }
  if (e >= 0) {
    if (bit_length(numerator) + e > 126) return false;
    numerator <<= e;
  } else {
    if (bit_length(denominator) - e > 126) return false;
    denominator <<= -e;
  }
  Wide quotient = numerator / denominator;
  const Wide twice_remainder = (numerator % denominator) * 2;
  if (twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1) != 0)) ++quotient;
  if (quotient > UINT64_MAX) return false;
  result = static_cast<std::uint64_t>(quotient);
  return true;
}

// Decimal digits of an integer, at least min_digits of them (leading zeros).
int write_digits(char* at, std::uint64_t value, int min_digits) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n < min_digits) digits[n++] = '0';
  for (int i = 0; i < n; ++i) at[i] = digits[n - 1 - i];
  return n;
}

// |v| with d decimals, as the library's fixed notation writes it ("0.50",
// "12", "99999999999999991611392.00"); the length written, or -1.
int fixed_magnitude(char* buf, int size, double mag, int d) {
  std::uint64_t scaled = 0;
  if (d >= 0 && d <= 19 && round_scaled(mag, d, scaled)) {
    char digits[24];
    const int n = write_digits(digits, scaled, d + 1);  // one digit before the point at least
    const int whole = n - d;
    std::memcpy(buf, digits, static_cast<std::size_t>(whole));
    if (d == 0) return whole;
    buf[whole] = '.';
    std::memcpy(buf + whole + 1, digits + whole, static_cast<std::size_t>(d));
    return n + 1;
  }
  const auto res = std::to_chars(buf, buf + size, mag, std::chars_format::fixed, d);
  return res.ec == std::errc() ? static_cast<int>(res.ptr - buf) : -1;
}

// The d significant digits of mag > 0, rounded, written to digits (d
// characters), and the decimal exponent k of the first one (mag ~ d.ddd x 10^k).
bool significant_digits(double mag, int d, char* digits, int& k) {
  if (d <= 19) {
    int binary_exponent = 0;
    std::frexp(mag, &binary_exponent);
    // A first guess from the binary exponent, at most one too small.
    k = static_cast<int>(std::floor((binary_exponent - 1) * 0.30102999566398120));
    const auto low = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(d - 1)]);
    const std::uint64_t high = low * 10;
    std::uint64_t scaled = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!round_scaled(mag, d - 1 - k, scaled)) break;
      if (scaled >= high) {
        ++k;  // the guess was low, or the rounding carried into a new digit
      } else if (scaled < low) {
        --k;
      } else {
        write_digits(digits, scaled, d);
        return true;
      }
    }
  }
  // Beyond the exact integer range: the library's scientific notation.
  char buf[kLibraryBufferSize];
  const auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, d - 1);
  if (res.ec != std::errc()) return false;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') *digits++ = *p;
  if (p == res.ptr || std::from_chars(p + 1 + (p[1] == '+'), res.ptr, k).ec != std::errc()) return false;
  return true;
}

}  // namespace

void append_X(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

void append_A(std::string& out, std::string_view s, int w) {
  if (w <= 0) return;
  const std::size_t width = static_cast<std::size_t>(w);
  const std::size_t taken = std::min(s.size(), width);
  out.append(s.substr(0, taken));
  out.append(width - taken, ' ');
}

void append_I(std::string& out, long long v, int w, int m) {
  const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (m > 20) {  // more leading zeros than any integer has digits
    std::string digits = std::to_string(mag);
    if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    if (v < 0) digits.insert(0, 1, '-');
    append_right_aligned(out, digits, w);
    return;
  }
  char body[kBodySize];
  int length = 0;
  if (v < 0) body[length++] = '-';
  length += write_digits(body + length, mag, m);
  append_right_aligned(out, body, length, w);
}

void append_F(std::string& out, double v, int w, int d) {
  if (append_not_finite(out, v, w)) return;
  char buf[kLibraryBufferSize + 1];
  // A value that rounds to zero keeps its sign, as the run-time library writes it.
  const bool negative = std::signbit(v) && v != 0.0;
  char* const digits = buf + 1;
  const int n = fixed_magnitude(digits, kLibraryBufferSize, std::fabs(v), d);
  if (n < 0) {
    append_stars(out, w);
    return;
  }
  char* body = digits;
  int length = n;
  if (negative) {
    *--body = '-';
    ++length;
  }
  if (length > w) {
    // The leading zero of a magnitude below 1 is optional: drop it to fit.
    if (n > 1 && digits[0] == '0' && digits[1] == '.' && length - 1 <= w) {
      digits[0] = body[0];  // the sign, if any, moves onto the dropped zero
      ++body;
      --length;
    }
  }
  append_right_aligned(out, body, length, w);
}

void append_E(std::string& out, double v, int w, int d) {
  if (append_not_finite(out, v, w)) return;
  if (d < 1) {
    append_stars(out, w);
    return;
  }
  const bool negative = std::signbit(v) && v != 0.0;
  // sign, "0.", the digits, and at most "E+dd" or "+ddd"
  char buf[kLibraryBufferSize + 8];
  int length = 0;
  if (negative) buf[length++] = '-';
  buf[length++] = '0';
  buf[length++] = '.';
  const double mag = std::fabs(v);
  int exponent = 0;  // of the 0.ddd form
  if (mag == 0.0) {
    if (d > kLibraryBufferSize) {
      append_stars(out, w);
      return;
    }
    std::memset(buf + length, '0', static_cast<std::size_t>(d));
  } else {
    int k = 0;
    if (d > kLibraryBufferSize || !significant_digits(mag, d, buf + length, k)) {
      append_stars(out, w);
      return;
    }
    exponent = k + 1;
  }
  length += d;
  const int ae = std::abs(exponent);
  if (ae > 999) {
    append_stars(out, w);
    return;
  }
  if (ae <= 99) buf[length++] = 'E';  // a three-digit exponent takes the place of the letter
  buf[length++] = exponent < 0 ? '-' : '+';
  length += write_digits(buf + length, static_cast<std::uint64_t>(ae), 2);
  if (length > w) {
    // The leading zero is optional.
    const int zero = negative ? 1 : 0;
    std::memmove(buf + zero, buf + zero + 1, static_cast<std::size_t>(length - zero - 1));
    --length;
  }
  append_right_aligned(out, buf, length, w);
}

std::string X(int n) {
  std::string out;
  append_X(out, n);
  return out;
}

std::string A(std::string_view s, int w) {
  std::string out;
  append_A(out, s, w);
  return out;
}

std::string I(long long v, int w, int m) {
  std::string out;
  append_I(out, v, w, m);
  return out;
}

std::string F(double v, int w, int d) {
  std::string out;
  append_F(out, v, w, d);
  return out;
}

std::string E(double v, int w, int d) {
  std::string out;
  append_E(out, v, w, d);
  return out;
}

}  // namespace korba::fmt
