#include "text_io/text_writer.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "run/engine_errors.h"

namespace korba {

namespace {
// Written out in pieces of this size: a buffer this small is reused by the
// allocator from run to run instead of being mapped afresh and grown by copying.
constexpr std::size_t kFlushSize = std::size_t{1} << 16;

// The system's reason for a failed call, in the report's capitals.
std::string reason_text(int code) {
  std::string text = code != 0 ? std::strerror(code) : "THE WRITE WAS CUT SHORT";
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

void Line::not_finite(double v) {
  refuse(std::string("A COMPUTED VALUE IS ") + (std::isnan(v) ? "NOT A NUMBER" : "INFINITE") +
         " AND IS NOT WRITTEN: THE INPUT HOLDS A VALUE THE METHODS CANNOT CARRY");
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::open(const std::string& path, std::string_view what) {
  close();
  buffer_.clear();
  failed_ = false;
  error_.clear();
  path_ = path;
  what_ = what;
  buffer_.reserve(kFlushSize + 256);
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = reason_text(errno);
    return false;
  }
  // The buffer above is the only one: every write goes to the file at once,
  // so a full disk shows at the write that meets it.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void TextWriter::fail(int code) {
  if (failed_) return;
  failed_ = true;
  error_ = reason_text(code);
}

bool TextWriter::write_buffer() {
  if (buffer_.empty() || failed_) return !failed_;
  errno = 0;
  const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
  if (!ok) fail(errno);
  buffer_.clear();
  return ok;
}

void TextWriter::put(std::string_view text) {
  if (failed_) return;
  buffer_.append(text);
  buffer_.push_back('\n');
  if (file_) flush_if_large();
}

void TextWriter::flush_if_large() {
  if (buffer_.size() < kFlushSize) return;
  if (!write_buffer()) refuse("CANNOT WRITE THE " + what_ + " " + path_ + ": " + error_);
}

bool TextWriter::close() {
  if (!file_) return !failed_;
  write_buffer();
  errno = 0;
  if (std::fflush(file_) != 0) fail(errno);
  errno = 0;
  if (std::fclose(file_) != 0) fail(errno);
  file_ = nullptr;
  return !failed_;
}

void TextWriter::discard() {
  buffer_.clear();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace korba
