// The engine's number formatting: Fortran edit descriptors, locale-free.
//   I(v, w)      Iw    integer right-aligned in w characters
//   I(v, w, m)   Iw.m  the same with at least m digits (leading zeros)
//   F(v, w, d)   Fw.d  fixed point, d decimals
//   E(v, w, d)   Ew.d  normalised 0.ddd mantissa with a signed exponent ("0.10E+08")
//   A(s, w)      Aw    text cut or blank-padded to w characters (a UTF-8
//                      letter of several bytes is one character, never split)
//   X(n)         nX    n blanks
// A value that does not fit its width fills the field with "*". Numbers are
// rounded from their exact binary value, a tie to the even digit, as the C++
// library's std::to_chars writes them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace korba::fmt {

std::string I(long long v, int w, int m = 0);
std::string F(double v, int w, int d);
std::string E(double v, int w, int d);
std::string A(std::string_view s, int w);
std::string X(int n);

// The leading characters of a text, at most `count` of them: a UTF-8
// sequence counts as one character and is kept whole or not at all; any
// other byte (text saved in a one-byte code page) is a character of its own.
struct TextPrefix {
  std::size_t bytes = 0;       // bytes of those characters
  std::size_t characters = 0;  // how many characters they are
};
TextPrefix leading_characters(std::string_view s, std::size_t count);

// The text of a line under construction. A report holds tens of thousands of
// lines, so a line of ordinary width is built in place, with no allocation;
// a longer one moves to the heap. Fields are written straight into it.
class LineText {
 public:
  // Room of a line built in place: any line of the report but the longest
  // echoed texts.
  static constexpr std::size_t kInPlace = 248;
  // Every field write may store this many characters past its end (the
  // caller's count says how many of them belong to the line).
  static constexpr std::size_t kSlack = 32;

  std::string_view view() const { return {data(), size_}; }
  std::size_t size() const { return size_; }

  // Room for n characters at the end of the text (and kSlack more that a
  // write may spill into); they belong to the text once `advance(n)` is called.
  char* room(std::size_t n) {
    if (size_ + n + kSlack > capacity()) grow(size_ + n + kSlack);
    return data() + size_;
  }
  void advance(std::size_t n) { size_ += n; }

  void append(const char* text, std::size_t n) {
    std::memcpy(room(n), text, n);
    size_ += n;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  // The text of another line (a field formatted once for two lines): a
  // short one is copied as a block of fixed length.
  void append(const LineText& other) {
    if (other.size_ > kSlack || !other.heap_.empty()) {
      append(other.data(), other.size_);
      return;
    }
    std::memcpy(room(other.size_), other.in_place_, kSlack);
    size_ += other.size_;
  }
  void append(std::size_t n, char c) {
    std::memset(room(n), c, n);
    size_ += n;
  }
  // n blanks; a short run is stored as a block of fixed length.
  void blanks(int n) {
    if (n <= 0) return;
    const auto count = static_cast<std::size_t>(n);
    if (count > kSlack) {
      append(count, ' ');
      return;
    }
    std::memcpy(room(count), kBlankBlock, kSlack);
    size_ += count;
  }

 private:
  char* data() { return heap_.empty() ? in_place_ : heap_.data(); }
  const char* data() const { return heap_.empty() ? in_place_ : heap_.data(); }
  std::size_t capacity() const { return heap_.empty() ? sizeof in_place_ : heap_.size(); }
  void grow(std::size_t needed);

  static constexpr char kBlankBlock[kSlack + 1] = "                                ";

  char in_place_[kInPlace + kSlack];
  std::size_t size_ = 0;
  std::string heap_;  // the text and its room, once it outgrows in_place_
};

// The fields appended to a line under construction.
void append_I(LineText& out, long long v, int w, int m = 0);
void append_F(LineText& out, double v, int w, int d);
void append_E(LineText& out, double v, int w, int d);
void append_A(LineText& out, std::string_view s, int w);
inline void append_X(LineText& out, int n) { out.blanks(n); }

}  // namespace korba::fmt
