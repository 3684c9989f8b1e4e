#include "text_io/text_writer.h"

namespace korba {

namespace {
// Written out in pieces of this size: a buffer this small is reused by the
// allocator from run to run instead of being mapped afresh and grown by copying.
constexpr std::size_t kFlushSize = std::size_t{1} << 16;
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::open(const std::string& path) {
  close();
  buffer_.clear();
  failed_ = false;
  buffer_.reserve(kFlushSize + 256);
  file_ = std::fopen(path.c_str(), "wb");
  // The writer gathers its own pieces: each goes to the file in one call.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  return file_ != nullptr;
}

void TextWriter::put(std::string_view text) {
  buffer_.append(text);
  buffer_.push_back('\n');
  if (file_) flush_if_large();
}

void TextWriter::flush_if_large() {
  if (buffer_.size() < kFlushSize) return;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
  buffer_.clear();
}

bool TextWriter::close() {
  if (!file_) return !failed_;
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    failed_ = true;
  buffer_.clear();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace korba
