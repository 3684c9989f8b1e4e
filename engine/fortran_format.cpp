#include "fortran_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korba::fmt {
namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right_align(const std::string& body, int w) {
  if (static_cast<int>(body.size()) > w) return stars(w);
  return std::string(w - body.size(), ' ') + body;
}

}  // namespace

std::string X(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string A(std::string_view s, int w) {
  if (w <= 0) return {};
  std::string out(s.substr(0, static_cast<std::size_t>(w)));
  out.resize(static_cast<std::size_t>(w), ' ');
  return out;
}

std::string I(long long v, int w, int m) {
  unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(mag);
  if (m == 0 && v == 0 && w > 0) digits = "0";
  if (static_cast<int>(digits.size()) < m) digits.insert(0, m - digits.size(), '0');
  if (v < 0) digits.insert(0, 1, '-');
  return right_align(digits, w);
}

std::string F(double v, int w, int d) {
  if (!std::isfinite(v)) return right_align(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  if (res.ec != std::errc()) return stars(w);
  std::string body(buf, res.ptr);
  // A value that rounds to zero keeps its sign, as the run-time library writes it.
  if (std::signbit(v) && v != 0.0) body.insert(0, 1, '-');
  if (static_cast<int>(body.size()) > w) {
    // The leading zero of a magnitude below 1 is optional: drop it to fit.
    std::size_t zero = body[0] == '-' ? 1 : 0;
    if (body.size() > zero + 1 && body[zero] == '0' && body[zero + 1] == '.' &&
        static_cast<int>(body.size()) - 1 <= w) {
      body.erase(zero, 1);
    }
  }
  return right_align(body, w);
}

std::string E(double v, int w, int d) {
  if (!std::isfinite(v)) return right_align(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  if (d < 1) return stars(w);
  double mag = std::fabs(v);
  std::string mantissa;
  int exponent = 0;
  if (mag == 0.0) {
    mantissa = std::string(static_cast<std::size_t>(d), '0');
  } else {
    // Scientific form d.ddd with d significant digits, then shift to 0.dddd.
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, d - 1);
    if (res.ec != std::errc()) return stars(w);
    std::string s(buf, res.ptr);
    std::size_t epos = s.find('e');
    std::string digits;
    for (std::size_t i = 0; i < epos; ++i)
      if (s[i] != '.') digits += s[i];
    int e10 = std::atoi(s.c_str() + epos + 1);
    mantissa = digits;
    exponent = e10 + 1;
  }
  std::string exp_text;
  int ae = std::abs(exponent);
  if (ae <= 99) {
    exp_text = std::string("E") + (exponent < 0 ? "-" : "+") + (ae < 10 ? "0" : "") + std::to_string(ae);
  } else if (ae <= 999) {
    exp_text = std::string(exponent < 0 ? "-" : "+") + std::to_string(ae);
  } else {
    return stars(w);
  }
  std::string body = "0." + mantissa + exp_text;
  bool negative = std::signbit(v) && v != 0.0;
  if (negative) body.insert(0, 1, '-');
  if (static_cast<int>(body.size()) > w) {
    std::size_t zero = negative ? 1 : 0;
    body.erase(zero, 1);  // the leading zero is optional
  }
  return right_align(body, w);
}

}  // namespace korba::fmt
