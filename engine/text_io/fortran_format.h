// The engine's number formatting: Fortran edit descriptors, locale-free.
//   I(v, w)      Iw    integer right-aligned in w characters
//   I(v, w, m)   Iw.m  the same with at least m digits (leading zeros)
//   F(v, w, d)   Fw.d  fixed point, d decimals
//   E(v, w, d)   Ew.d  normalised 0.ddd mantissa with a signed exponent ("0.10E+08")
//   A(s, w)      Aw    text cut or blank-padded to w characters
//   X(n)         nX    n blanks
// A value that does not fit its width fills the field with "*". Numbers are
// rounded from their exact binary value, a tie to the even digit, as the C++
// library's std::to_chars writes them.
#pragma once

#include <string>
#include <string_view>

namespace korba::fmt {

std::string I(long long v, int w, int m = 0);
std::string F(double v, int w, int d);
std::string E(double v, int w, int d);
std::string A(std::string_view s, int w);
std::string X(int n);

// The same fields appended to a line under construction, without building a
// string for each field.
void append_I(std::string& out, long long v, int w, int m = 0);
void append_F(std::string& out, double v, int w, int d);
void append_E(std::string& out, double v, int w, int d);
void append_A(std::string& out, std::string_view s, int w);
void append_X(std::string& out, int n);

}  // namespace korba::fmt
