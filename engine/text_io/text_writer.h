// Sequential text output of the engine (report and plot-data file).
// Lines are collected in memory and written to the file when it is closed,
// or when the buffer grows large; line ends are "\n".
#pragma once

#include <cmath>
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
  Line& F(double v, int w, int d) { finite(v); fmt::append_F(text_, v, w, d); return *this; }
  Line& E(double v, int w, int d) { finite(v); fmt::append_E(text_, v, w, d); return *this; }
  Line& A(std::string_view s, int w) { fmt::append_A(text_, s, w); return *this; }
  Line& T(std::string_view s) { text_.append(s); return *this; }  // a quoted text as it stands
  Line& T(const Line& field) { text_.append(field.text_); return *this; }  // a field formatted once for two lines
  std::string_view view() const { return text_.view(); }
  std::string str() const { return std::string(text_.view()); }

 private:
  // The last guard of every output: a number that is not finite is never
  // written; the run is refused instead (EngineRefusal).
  static void finite(double v) {
    if (!std::isfinite(v)) not_finite(v);
  }
  [[noreturn]] static void not_finite(double v);

  fmt::LineText text_;
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Opens the file for writing from its start; false when it cannot be
  // created (the reason is then in error()). `what` names the file in the
  // message of a failed write ("PLOT-DATA FILE").
  bool open(const std::string& path, std::string_view what = "FILE");
  bool is_open() const { return file_ != nullptr; }
  // Writes what is buffered and closes the file; false when any write,
  // the flush or the close failed.
  bool close();
  // Closes the file without writing what is buffered.
  void discard();

  // A write that fails ends the run: the first failure raises EngineRefusal
  // ("CANNOT WRITE THE PLOT-DATA FILE ...: NO SPACE LEFT ON DEVICE"); later
  // lines are dropped, so the refusal can be told without raising again.
  void line(const Line& l) { put(l.view()); }
  void line(std::string_view text) { put(text); }
  void blank(int count = 1) {
    for (int i = 0; i < count; ++i) put({});
  }

  // Whether a write, the flush or the close failed, and the reason.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  // Everything written so far since open (for tests of single routines that
  // write to a writer with no file).
  const std::string& buffered() const { return buffer_; }

 private:
  void put(std::string_view text);
  void flush_if_large();
  bool write_buffer();
  void fail(int code);

  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
  std::string path_;
  std::string what_;
  std::string error_;
};

}  // namespace korba
