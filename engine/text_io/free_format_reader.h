// The engine's reader of free-format (list-directed) text records.
// A record takes its values from the current line and, when they are not
// enough, from the following lines; values are separated by blanks, commas or
// line ends; after the record the rest of its last line is skipped. Integers
// are written without a decimal point. CR LF line ends are accepted.
// Any malformed or missing value throws EngineRefusal with a message that
// names the file, the record and the value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text_io/input_file_limit.h"

namespace korba {

// Reads a whole file as bytes; the one way the engine takes in a text file.
// Only a regular file is read (a device or a pipe could deliver bytes without
// end or keep the run waiting for ever), and only up to kMaxInputFileSize
// bytes.
enum class FileRead { ok, cannot_open, cannot_read, not_a_file, too_large };
FileRead read_whole_file(const std::string& path, std::string& text);

// The message refusing a file that read_whole_file did not read.
std::string file_read_message(FileRead result, const std::string& file_label, const std::string& path);

class FreeFormatReader {
 public:
  // Reads the whole file; throws EngineRefusal when it cannot be opened.
  static FreeFormatReader from_file(const std::string& path, std::string file_label);
  FreeFormatReader(std::string text, std::string file_label);

  // A text record: the next line as it stands (without its line end).
  std::string read_text_line(std::string_view what);

  // A record of values: read("RECORD 4", a, b, c) fills int and double
  // variables in turn, then skips the rest of the last line.
  template <typename... Values>
  void read(std::string_view what, Values&... values) {
    begin_record(what);
    int position = 0;
    (take(values, ++position), ...);
    end_record();
  }

  bool at_end() const { return pos_ >= text_.size(); }

 private:
  void begin_record(std::string_view what);
  void end_record();
  void take(int& v, int position);
  void take(double& v, int position);
  // The next value's text; false when the value is null (consecutive commas).
  bool next_token(std::string& token, int position);
  [[noreturn]] void fail(const std::string& detail, int position) const;

  std::string text_;
  std::string label_;
  std::string record_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool after_comma_ = false;
};

}  // namespace korba
