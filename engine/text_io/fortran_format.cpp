#include "text_io/fortran_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korba::fmt {
namespace {

// A report holds hundreds of thousands of numbers, so a field costs no
// allocation: the usual field is written from its right end straight into
// the line; any other is built the same way in a buffer on the stack,
// padded with blanks in the same buffer and copied into the line at once.
//
// Most numbers are rounded in exact integer arithmetic. Those beyond its
// reach (magnitudes above about 1e19 or below 1e-19, many digits) are
// formatted by the library into a buffer of this size; a number that needs
// more is written as stars, as is any body wider than its field.
constexpr int kLibraryBufferSize = 512;
constexpr int kScientificBufferSize = 128;

__extension__ typedef unsigned __int128 Wide;

// A run of blanks copied as a block of fixed length is a couple of stores,
// cheaper than blanks filled one by one; so is a short field copied whole.
constexpr int kBlankRun = 32;
constexpr char kBlanks[kBlankRun + 1] = "                                ";
constexpr int kCopyRun = 32;
static_assert(kBlankRun <= static_cast<int>(LineText::kSlack) && kCopyRun <= static_cast<int>(LineText::kSlack),
              "a block copy may only spill into the line's slack");

void append_blanks(LineText& out, int n) { out.blanks(n); }

void append_stars(LineText& out, int w) {
  if (w > 0) out.append(static_cast<std::size_t>(w), '*');
}

// The body right-aligned in w characters, or w stars when it does not fit.
void append_right_aligned(LineText& out, const char* body, int length, int w) {
  if (length > w) {
    append_stars(out, w);
    return;
  }
  append_blanks(out, w - length);
  out.append(body, static_cast<std::size_t>(length));
}

void append_right_aligned(LineText& out, std::string_view body, int w) {
  append_right_aligned(out, body.data(), static_cast<int>(body.size()), w);
}

// The decimal digits of 0 to 99, two characters each.
constexpr const char* kDigitPairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A field written from its last character towards its first.
class Field {
 public:
  void put(char c) { *--first_ = c; }
  // The decimal digits of v, at least min_digits of them (leading zeros).
  void put_digits(std::uint64_t v, int min_digits) {
    // Two digits at a time, from a table of the pairs "00" to "99".
    while (v >= 100) {
      put_pair(v % 100);
      v /= 100;
      min_digits -= 2;
    }
    if (v >= 10) {
      put_pair(v);
      min_digits -= 2;
    } else {
      put(static_cast<char>('0' + v));
      --min_digits;
    }
    for (; min_digits > 0; --min_digits) put('0');
  }
  // The last `count` decimal digits of v (leading zeros included); returns
  // what is left of v above them.
  std::uint64_t put_last_digits(std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
      put_pair(v % 100);
      v /= 100;
    }
    if (count == 1) {
      put(static_cast<char>('0' + v % 10));
      v /= 10;
    }
    return v;
  }
  int length() const { return static_cast<int>(end() - first_); }
  char* first() { return first_; }
  void drop_first() { ++first_; }

  // Appends the field right-aligned in w characters, or w stars when it is
  // wider than that.
  void append_to(LineText& out, int w) {
    const int n = length();
    if (n > w) {
      append_stars(out, w);
    } else if (w - n <= kBlankRun && first_ - buffer_ >= kBlankRun) {
      // The field's padding is the last w - n blanks of a run stored before it.
      std::memcpy(first_ - kBlankRun, kBlanks, kBlankRun);
      const char* from = end() - w;
      char* to = out.room(static_cast<std::size_t>(w));
      if (w <= kCopyRun) {
        std::memcpy(to, from, kCopyRun);  // the rest lands in the line's slack
      } else {
        std::memcpy(to, from, static_cast<std::size_t>(w));
      }
      out.advance(static_cast<std::size_t>(w));
    } else {
      append_right_aligned(out, first_, n, w);
    }
  }

 private:
  void put_pair(std::uint64_t two_digits) {
    first_ -= 2;
    std::memcpy(first_, kDigitPairs + 2 * two_digits, 2);
  }
  static constexpr int kSize = 96;
  const char* end() const { return buffer_ + kSize; }
  // A short field is copied as a block of kCopyRun characters from its
  // start, which may read past its end: the buffer has room for that.
  char buffer_[kSize + kCopyRun];
  char* first_ = buffer_ + kSize;
};

bool append_not_finite(LineText& out, double v, int w) {
  if (std::isfinite(v)) return false;
  append_right_aligned(out, std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  return true;
}

// Powers of ten up to 10^38, the largest that a 128-bit integer holds, and
// how many bits each takes.
constexpr std::array<Wide, 39> kPowersOfTen = [] {
  std::array<Wide, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr std::array<std::uint64_t, 20> kSmallPowersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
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

constexpr std::array<int, 39> kPowerOfTenBits = [] {
  std::array<int, 39> b{};
  for (std::size_t i = 0; i < b.size(); ++i) {
    Wide x = kPowersOfTen[i];
    while (x != 0) {
      ++b[i];
      x >>= 1;
    }
  }
  return b;
}();

// mag x 10^scale rounded to an integer, exactly: the stored binary value is
// scaled in integer arithmetic and a remainder of exactly one half rounds to
// the even neighbour, which is how the library rounds a printed number.
// False when the numbers do not fit in 128 bits (very large or very small
// magnitudes, subnormals, zero); the caller then lets the library do it.
[[gnu::noinline]] bool round_scaled_general(double mag, int scale, std::uint64_t& result) {
  // mag = mantissa x 2^e with a 53-bit integer mantissa.
  const auto bits = std::bit_cast<std::uint64_t>(mag);
  const int biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
  if (biased_exponent == 0) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const int e = biased_exponent - 1075;
  if (scale > 38 || scale < -38 || e > 60 || e < -120) return false;

  // Most printed numbers fit 64 bits on both sides of the division.
  if (e < 0 && e > -64 && scale <= 3 && scale >= -19) {
    std::uint64_t quotient = 0;
    std::uint64_t twice_remainder = 0;  // below 2^64: the denominator stays below 2^63
    std::uint64_t denominator = 0;
    if (scale >= 0) {
      const std::uint64_t numerator = mantissa * kSmallPowersOfTen[static_cast<std::size_t>(scale)];  // below 2^63
      denominator = std::uint64_t{1} << -e;
      quotient = numerator >> -e;
      twice_remainder = (numerator & (denominator - 1)) << 1;
    } else if (kPowerOfTenBits[static_cast<std::size_t>(-scale)] - e <= 63) {
      denominator = kSmallPowersOfTen[static_cast<std::size_t>(-scale)] << -e;
      quotient = mantissa / denominator;
      twice_remainder = (mantissa % denominator) << 1;
    }
    if (denominator != 0) {
      if (twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1) != 0)) ++quotient;
      result = quotient;
      return true;
    }
  }

  Wide quotient = 0;
  Wide twice_remainder = 0;
  Wide denominator = 1;
  if (scale >= 0 && e < 0) {
    // The usual case of a printed number: the denominator is a power of two.
    if (53 + kPowerOfTenBits[static_cast<std::size_t>(scale)] > 126 || -e > 125) return false;
    const Wide numerator = Wide{mantissa} * kPowersOfTen[static_cast<std::size_t>(scale)];
    denominator = Wide{1} << -e;
    quotient = numerator >> -e;
    twice_remainder = (numerator & (denominator - 1)) << 1;
  } else {
    Wide numerator = mantissa;
    if (scale >= 0) {
      if (53 + kPowerOfTenBits[static_cast<std::size_t>(scale)] > 126) return false;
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
    quotient = numerator / denominator;
    twice_remainder = (numerator % denominator) << 1;
  }
  if (twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1) != 0)) ++quotient;
  if (quotient > UINT64_MAX) return false;
  result = static_cast<std::uint64_t>(quotient);
  return true;
}

// The same for most printed numbers, worked out in line: a magnitude below
// 2^53 (so mag = mantissa / 2^shift, shift below 64) and at most 3 decimals,
// where both sides of the division fit 64 bits; false for anything else.
inline bool round_scaled_in_line(double mag, int scale, std::uint64_t& result) {
  const auto bits = std::bit_cast<std::uint64_t>(mag);
  const int biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
  const int shift = 1075 - biased_exponent;
  if (biased_exponent == 0 || shift <= 0 || shift >= 64 || scale < 0 || scale > 3) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const std::uint64_t numerator = mantissa * kSmallPowersOfTen[static_cast<std::size_t>(scale)];  // below 2^63
  const std::uint64_t denominator = std::uint64_t{1} << shift;
  std::uint64_t quotient = numerator >> shift;
  const std::uint64_t twice_remainder = (numerator & (denominator - 1)) << 1;
  if (twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1) != 0)) ++quotient;
  result = quotient;
  return true;
}

// Both forms: the one in line where it applies, else the general one, which
// gives the same result wherever both apply.
inline bool round_scaled(double mag, int scale, std::uint64_t& result) {
  return round_scaled_in_line(mag, scale, result) || round_scaled_general(mag, scale, result);
}

// Number of decimal digits of v (1 for 0): a guess from its bit length,
// log10(2) ~ 1233 / 4096, at most one too small.
inline int decimal_length(std::uint64_t v) {
  const int bits = 64 - __builtin_clzll(v | 1);
  const int guess = (bits * 1233) >> 12;
  return guess + (guess < 20 && v >= kSmallPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes the last `count` decimal digits of v (leading zeros included) to the
// left of p, two at a time, and returns the new left end; v keeps what is
// left above them.
inline char* put_last_digits_before(char* p, std::uint64_t& v, int count) {
  for (; count >= 2; count -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (count == 1) {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return p;
}

// The usual Fw.d, written straight into the line: a field at most kBlankRun
// wide whose digits fit it as they stand, of a number rounded in line. A
// field built aside and then copied costs more than its digits, for the
// copy reads at once what was just written. False, with nothing written,
// for anything else: the full form below takes it.
bool append_F_in_place(LineText& out, double v, int w, int d, bool negative) {
  if (w > kBlankRun || d < 0) return false;
  std::uint64_t scaled = 0;
  if (v != 0.0 && !round_scaled_in_line(std::fabs(v), d, scaled)) return false;
  const int digits = std::max(decimal_length(scaled), d + 1);  // the integer part has a digit
  const int length = digits + (d > 0 ? 1 : 0) + (negative ? 1 : 0);
  if (length > w) return false;
  char* const field = out.room(static_cast<std::size_t>(w));
  std::memcpy(field, kBlanks, kBlankRun);
  char* p = field + w;
  if (d > 0) {
    p = put_last_digits_before(p, scaled, d);
    *--p = '.';
  }
  p = put_last_digits_before(p, scaled, digits - d);
  if (negative) *--p = '-';
  out.advance(static_cast<std::size_t>(w));
  return true;
}

// Fw.d of a finite v by exact rounding; false when out of its reach.
bool append_F_exact(LineText& out, double v, int w, int d, bool negative) {
  std::uint64_t scaled = 0;
  if (d < 0 || d > 19 || !(v == 0.0 || round_scaled(std::fabs(v), d, scaled))) return false;
  Field f;
  if (d > 0) {
    scaled = f.put_last_digits(scaled, d);
    f.put('.');
  }
  f.put_digits(scaled, 1);
  if (negative) f.put('-');
  // The leading zero of a magnitude below 1 is optional: drop it to fit.
  const int zero = negative ? 1 : 0;
  if (f.length() > w && f.length() - 1 <= w && d > 0 && f.first()[zero] == '0' && f.first()[zero + 1] == '.') {
    if (negative) f.first()[1] = '-';
    f.drop_first();
  }
  f.append_to(out, w);
  return true;
}

// Fw.d through the library's fixed notation, for what exact rounding cannot reach.
void append_F_by_library(LineText& out, double v, int w, int d, bool negative) {
  char buf[kLibraryBufferSize + 1];
  char* const digits = buf + 1;
  const auto res = std::to_chars(digits, digits + kLibraryBufferSize, std::fabs(v), std::chars_format::fixed, d);
  if (res.ec != std::errc()) {
    append_stars(out, w);
    return;
  }
  const int n = static_cast<int>(res.ptr - digits);
  char* body = digits;
  int length = n;
  if (negative) {
    *--body = '-';
    ++length;
  }
  if (length > w && n > 1 && digits[0] == '0' && digits[1] == '.' && length - 1 <= w) {
    digits[0] = body[0];  // the sign, if any, moves onto the dropped zero
    ++body;
    --length;
  }
  append_right_aligned(out, body, length, w);
}

// The d significant digits of mag > 0, rounded, and the decimal exponent k of
// the first one (mag ~ d.ddd x 10^k); false when out of exact reach.
bool significant_digits_exact(double mag, int d, std::uint64_t& digits, int& k) {
  if (d > 19) return false;
  // A first guess from the binary exponent, floor(e log10 2), at most one
  // too small; the loop below corrects it either way.
  const int binary_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(mag) >> 52 & 0x7ff) - 1023;
  k = (binary_exponent * 78913) >> 18;
  const std::uint64_t low = kSmallPowersOfTen[static_cast<std::size_t>(d - 1)];
  const std::uint64_t high = low * 10;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!round_scaled(mag, d - 1 - k, digits)) return false;
    if (digits >= high) {
      ++k;  // the guess was low, or the rounding carried into a new digit
    } else if (digits < low) {
      --k;
    } else {
      return true;
    }
  }
  return false;
}

// The exponent part of Ew.d: "E+dd", or "+ddd" when it needs three digits.
bool put_exponent(Field& f, int exponent) {
  const int ae = std::abs(exponent);
  if (ae > 999) return false;
  f.put_digits(static_cast<std::uint64_t>(ae), 2);
  f.put(exponent < 0 ? '-' : '+');
  if (ae <= 99) f.put('E');
  return true;
}

// The usual Ew.d, written straight into the line like the usual Fw.d: a
// field at most kBlankRun wide with a two-digit exponent that fits it as it
// stands. False, with nothing written, for anything else.
bool append_E_in_place(LineText& out, double v, int w, int d, bool negative) {
  if (w > kBlankRun || d > 19) return false;
  std::uint64_t digits = 0;
  int k = -1;  // zero is written 0.000E+00
  if (v != 0.0 && !significant_digits_exact(std::fabs(v), d, digits, k)) return false;
  const int exponent = k + 1;
  const int ae = std::abs(exponent);
  const int length = (negative ? 1 : 0) + 2 + d + 4;  // [-]0.ddddE+xx
  if (ae > 99 || length > w) return false;
  char* const field = out.room(static_cast<std::size_t>(w));
  std::memcpy(field, kBlanks, kBlankRun);
  std::uint64_t exponent_digits = static_cast<std::uint64_t>(ae);
  char* p = put_last_digits_before(field + w, exponent_digits, 2);
  *--p = exponent < 0 ? '-' : '+';
  *--p = 'E';
  p = put_last_digits_before(p, digits, d);
  *--p = '.';
  *--p = '0';
  if (negative) *--p = '-';
  out.advance(static_cast<std::size_t>(w));
  return true;
}

// Ew.d of a finite v by exact rounding; false when out of its reach.
bool append_E_exact(LineText& out, double v, int w, int d, bool negative) {
  std::uint64_t digits = 0;
  int k = -1;  // zero is written 0.000E+00
  if (d > 19 || (v != 0.0 && !significant_digits_exact(std::fabs(v), d, digits, k))) return false;
  Field f;
  if (!put_exponent(f, k + 1)) {
    append_stars(out, w);
    return true;
  }
  f.put_digits(digits, d);
  f.put('.');
  f.put('0');
  if (negative) f.put('-');
  if (f.length() > w) {
    // The leading zero is optional.
    if (negative) f.first()[1] = '-';
    f.drop_first();
  }
  f.append_to(out, w);
  return true;
}

// Ew.d through the library's scientific notation, for what exact rounding cannot reach.
void append_E_by_library(LineText& out, double v, int w, int d, bool negative) {
  if (v == 0.0) {  // zero, with more digits than exact rounding takes: 0.000E+00
    std::string body = "0." + std::string(static_cast<std::size_t>(d), '0') + "E+00";
    if (static_cast<int>(body.size()) > w) body.erase(0, 1);  // the leading zero is optional
    append_right_aligned(out, body, w);
    return;
  }
  // The library writes d.ddde+xx into this; more digits than it holds are stars.
  char sci[kScientificBufferSize];
  // sign, "0.", the digits, and at most "E+dd" or "+ddd"
  char buf[kScientificBufferSize + 8];
  const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific, d - 1);
  int k = 0;
  const char* p = sci;
  if (res.ec == std::errc()) p = std::find(sci, res.ptr, 'e');
  if (res.ec != std::errc() || p == res.ptr || std::from_chars(p + 1 + (p[1] == '+'), res.ptr, k).ec != std::errc()) {
    append_stars(out, w);
    return;
  }
  int length = 0;
  if (negative) buf[length++] = '-';
  buf[length++] = '0';
  buf[length++] = '.';
  for (const char* c = sci; c < p; ++c)
    if (*c != '.') buf[length++] = *c;
  Field exponent;
  if (!put_exponent(exponent, k + 1)) {
    append_stars(out, w);
    return;
  }
  std::memcpy(buf + length, exponent.first(), static_cast<std::size_t>(exponent.length()));
  length += exponent.length();
  if (length > w) {
    // The leading zero is optional.
    const int zero = negative ? 1 : 0;
    std::memmove(buf + zero, buf + zero + 1, static_cast<std::size_t>(length - zero - 1));
    --length;
  }
  append_right_aligned(out, buf, length, w);
}

}  // namespace

void LineText::grow(std::size_t needed) {
  const std::size_t capacity = std::max(needed, 2 * this->capacity());
  if (heap_.empty()) {
    heap_.assign(capacity, ' ');
    std::memcpy(heap_.data(), in_place_, size_);
  } else {
    heap_.resize(capacity, ' ');
  }
}

namespace {

// Bytes of the UTF-8 sequence that starts at s[at], or 1 when no complete,
// well-formed sequence starts there.
std::size_t sequence_length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 1 || at + length > s.size()) return 1;
  for (std::size_t i = at + 1; i < at + length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

TextPrefix leading_characters(std::string_view s, std::size_t count) {
  TextPrefix prefix;
  while (prefix.characters < count && prefix.bytes < s.size()) {
    prefix.bytes += sequence_length(s, prefix.bytes);
    ++prefix.characters;
  }
  return prefix;
}

void append_A(LineText& out, std::string_view s, int w) {
  if (w <= 0) return;
  const std::size_t width = static_cast<std::size_t>(w);
  const TextPrefix taken = leading_characters(s, width);
  out.append(s.data(), taken.bytes);
  append_blanks(out, static_cast<int>(width - taken.characters));
}

void append_I(LineText& out, long long v, int w, int m) {
  const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (m > 20) {  // more leading zeros than any integer has digits
    std::string digits = std::to_string(mag);
    if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    if (v < 0) digits.insert(0, 1, '-');
    append_right_aligned(out, digits, w);
    return;
  }
  Field f;
  f.put_digits(mag, m);
  if (v < 0) f.put('-');
  f.append_to(out, w);
}

void append_F(LineText& out, double v, int w, int d) {
  if (append_not_finite(out, v, w)) return;
  // A value that rounds to zero keeps its sign, as the run-time library writes it.
  const bool negative = std::signbit(v) && v != 0.0;
  if (append_F_in_place(out, v, w, d, negative)) return;
  if (!append_F_exact(out, v, w, d, negative)) append_F_by_library(out, v, w, d, negative);
}

void append_E(LineText& out, double v, int w, int d) {
  if (append_not_finite(out, v, w)) return;
  if (d < 1) {
    append_stars(out, w);
    return;
  }
  const bool negative = std::signbit(v) && v != 0.0;
  if (append_E_in_place(out, v, w, d, negative)) return;
  if (!append_E_exact(out, v, w, d, negative)) append_E_by_library(out, v, w, d, negative);
}

std::string X(int n) {
  LineText out;
  append_X(out, n);
  return std::string(out.view());
}

std::string A(std::string_view s, int w) {
  LineText out;
  append_A(out, s, w);
  return std::string(out.view());
}

std::string I(long long v, int w, int m) {
  LineText out;
  append_I(out, v, w, m);
  return std::string(out.view());
}

std::string F(double v, int w, int d) {
  LineText out;
  append_F(out, v, w, d);
  return std::string(out.view());
}

std::string E(double v, int w, int d) {
  LineText out;
  append_E(out, v, w, d);
  return std::string(out.view());
}

}  // namespace korba::fmt
