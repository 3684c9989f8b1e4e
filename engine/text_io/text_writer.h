// Sequential text output of the engine (report and plot-data file).
// Lines are collected in memory and written to the file when it is closed,
// or when the buffer grows large; line ends are "\n".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "text_io/fortran_format.h"

namespace korba {

// One output line built field by field, like a Fortran format:
//   Line().X(10).T("DEPTH").F(depth, 7, 2)
// Its text is held in place (no allocation for a line of ordinary width).
class Line {
 public:
  Line& X(int n) { fmt::append_X(text_, n); return *this; }
  Line& I(long long v, int w, int m = 0) { fmt::append_I(text_, v, w, m); return *this; }
  Line& F(double v, int w, int d) { fmt::append_F(text_, v, w, d); return *this; }
  Line& E(double v, int w, int d) { fmt::append_E(text_, v, w, d); return *this; }
  Line& A(std::string_view s, int w) { fmt::append_A(text_, s, w); return *this; }
  Line& T(std::string_view s) { text_.append(s); return *this; }  // a quoted text as it stands
  Line& T(const Line& field) { text_.append(field.text_); return *this; }  // a field formatted once for two lines
  std::string_view view() const { return text_.view(); }
  std::string str() const { return std::string(text_.view()); }

 private:
  fmt::LineText text_;
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Opens the file for writing from its start; false when it cannot be created.
  bool open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  // Writes what is buffered and closes the file; false on a write error.
  bool close();

  void line(const Line& l) { put(l.view()); }
  void line(std::string_view text) { put(text); }
  void blank(int count = 1) {
    for (int i = 0; i < count; ++i) put({});
  }

  // Everything written so far since open (for tests of single routines that
  // write to a writer with no file).
  const std::string& buffered() const { return buffer_; }

 private:
  void put(std::string_view text);
  void flush_if_large();

  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace korba
