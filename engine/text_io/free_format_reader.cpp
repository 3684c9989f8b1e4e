/*
 * Loads an input file into memory and turns its text into typed values, record by record. One
 * cursor, pos_, moves forward through the text while line_ counts the line ends passed. For a
 * record of values, begin_record stores its name, each take gets a piece of text from next_token
 * and converts it, and end_record drops the rest of the line. read_text_line shares that cursor,
 * so it expects to start where a record ended. Parsing errors leave through fail, which adds the
 * label, line and record to the message.
 */
#include "text_io/free_format_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "run/engine_errors.h"

namespace korba {

FileRead read_whole_file(const std::string& path, std::string& text) {
  text.clear();
  std::error_code ec;
  // The error_code overload reports a failed lookup without throwing. The type is checked before
  // fopen because opening a pipe can itself block until a writer appears.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return FileRead::cannot_open;
  if (!std::filesystem::is_regular_file(status)) return FileRead::not_a_file;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FileRead::cannot_open;
  // The size is tested again after every block, so a file that grows while being read still ends
  // the loop, at most one buffer (65536 bytes) over the limit.
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= kMaxInputFileSize) text.append(buf, n);
  // Asked before fclose, which ends the stream. fread returns 0 both at the end of the file and on
  // an error; ferror tells the two apart.
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (text.size() > kMaxInputFileSize) {
    text.clear();
    return FileRead::too_large;
  }
  return bad ? FileRead::cannot_read : FileRead::ok;
}

std::string file_read_message(FileRead result, const std::string& file_label, const std::string& path) {
  switch (result) {
    case FileRead::cannot_open:
      return "CANNOT OPEN THE " + file_label + ": " + path;
    case FileRead::cannot_read:
      return "CANNOT READ THE " + file_label + ": " + path;
    case FileRead::not_a_file:
      return "THE " + file_label + " " + path + " IS NOT A REGULAR FILE";
    case FileRead::too_large:
      return "THE " + file_label + " " + path + " IS LARGER THAN " + std::to_string(kMaxInputFileSize) +
             " BYTES, FAR BEYOND ANY PROJECT OR CPT FILE";
    case FileRead::ok:
      break;
  }
  return {};
}

FreeFormatReader FreeFormatReader::from_file(const std::string& path, std::string file_label) {
  std::string text;
  const FileRead result = read_whole_file(path, text);
  if (result != FileRead::ok) refuse(file_read_message(result, file_label, path));
  return FreeFormatReader(std::move(text), std::move(file_label));
}

FreeFormatReader::FreeFormatReader(std::string text, std::string file_label)
    : text_(std::move(text)), label_(std::move(file_label)) {}

void FreeFormatReader::fail(const std::string& detail, int position) const {
  std::string msg = "ERROR IN " + label_ + ", LINE " + std::to_string(line_) + ", " + record_;
  if (position > 0) msg += ", VALUE " + std::to_string(position);
  refuse(msg + ": " + detail);
}

std::string FreeFormatReader::read_text_line(std::string_view what) {
  // Set before the end check, so that the message names this record and not the previous one.
  record_ = std::string(what);
  if (at_end()) fail("UNEXPECTED END OF FILE", 0);
  std::size_t eol = text_.find('\n', pos_);
  // A last line without a line end is still returned whole; the cursor then stands at the end of
  // the text.
  std::size_t stop = eol == std::string::npos ? text_.size() : eol;
  std::string line = text_.substr(pos_, stop - pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  pos_ = eol == std::string::npos ? text_.size() : eol + 1;
  ++line_;
  return line;
}

void FreeFormatReader::begin_record(std::string_view what) {
  record_ = std::string(what);
  // A comma left over from the previous record must not turn the first comma of this one into a
  // null value.
  after_comma_ = false;
}

void FreeFormatReader::end_record() {
  // Skip the rest of the record's last line.
  std::size_t eol = text_.find('\n', pos_);
  // next_token leaves the cursor on the line of the last value, before its line end, so exactly
  // that line is dropped here.
  if (eol == std::string::npos) {
    pos_ = text_.size();
  } else {
    pos_ = eol + 1;
    ++line_;
  }
}

// In "4,,7" the first call returns 4 and consumes its comma, the second meets the other comma and
// returns false, and the third returns 7.
bool FreeFormatReader::next_token(std::string& token, int position) {
  // Skip separators: blanks, tabs, CR, line ends; one comma ends a value.
  for (;;) {
    if (pos_ >= text_.size()) fail("UNEXPECTED END OF FILE", position);
    char c = text_[pos_];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++pos_;
    } else if (c == '\n') {
      ++pos_;
      ++line_;
    } else if (c == ',') {
      ++pos_;
      if (after_comma_) return false;  // two commas: a null value, the variable keeps its value
      after_comma_ = true;
    } else {
      break;
    }
  }
  std::size_t start = pos_;
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') break;
    ++pos_;
  }
  token.assign(text_, start, pos_ - start);
  // A value ends at a comma just after it; consume it so the next value starts fresh.
  after_comma_ = false;
  // The look-ahead stops at a line end: crossing it would make end_record drop the following line
  // as well. A comma that opens the next line is handled by the loop above.
  std::size_t look = pos_;
  while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t')) ++look;
  if (look < text_.size() && text_[look] == ',') {
    pos_ = look + 1;
    after_comma_ = true;
  }
  return true;
}

void FreeFormatReader::take(int& v, int position) {
  std::string token;
  if (!next_token(token, position)) return;
  std::string_view t = token;
  // std::from_chars accepts a minus sign but not a plus sign.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  long long value = 0;
  // The parse has to reach the end of the token, so "12.0" stops at the point and is refused.
  // Going through long long lets 3000000000 parse and then be refused for its range instead of
  // wrapping.
  auto res = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
    fail("\"" + token + "\" IS NOT AN INTEGER", position);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    fail("\"" + token + "\" IS OUTSIDE THE INTEGER RANGE", position);
  v = static_cast<int>(value);
}

void FreeFormatReader::take(double& v, int position) {
  std::string token;
  if (!next_token(token, position)) return;
  // The edits are made on a copy, so a message quotes the value as typed. "1.5D+03" becomes
  // "1.5e+03" and reads as 1500.
  std::string t = token;
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  // Fortran writes double-precision exponents with D.
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'e';
  bool has_digit = false;
  bool allowed = true;
  for (char c : t) {
    if (c >= '0' && c <= '9') has_digit = true;
    else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') allowed = false;
  }
  if (!allowed) has_digit = false;  // "inf", "nan" and words are not numbers
  double value = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), value);
  if (!has_digit || t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size() ||
      !std::isfinite(value))
    fail("\"" + token + "\" IS NOT A NUMBER", position);
  v = value;
}

}  // namespace korba
