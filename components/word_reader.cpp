#include "word_reader.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "expression_evaluator.h"
#include "string_helpers.h"

namespace korba {

namespace {

constexpr const char* kIncomplete = "This file either invalid or incomplete.";

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string ReadWholeFile(const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) throw EInOutError(std::system_category().message(EISDIR));
  errno = 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    const int code = errno != 0 ? errno : ENOENT;
    throw EInOutError(std::system_category().message(code));
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw EInOutError(std::system_category().message(errno != 0 ? errno : EIO));
  return content.str();
}

}  // namespace

// Walks the line once by position, so that a long line (a file whose line
// ends were not recognised) costs time in proportion to its length.
TWordContainer TWordReader::SplitLine(std::string lineText) {
  TWordContainer line;
  std::size_t begin = 0;
  std::size_t end = lineText.size();
  while (begin < end && IsControlOrBlank(lineText[begin])) ++begin;
  while (end > begin && IsControlOrBlank(lineText[end - 1])) --end;
  while (begin < end) {
    std::size_t stop = begin;
    while (stop < end && lineText[stop] != ' ' && lineText[stop] != '\t') ++stop;
    line.Words.push_back(lineText.substr(begin, stop - begin));
    begin = stop;
    while (begin < end && IsControlOrBlank(lineText[begin])) ++begin;
  }
  line.LineText = std::move(lineText);
  return line;
}

TWordReader::TWordReader(const std::string& fileName) {
  const std::string content = ReadWholeFile(fileName);
  std::size_t start = 0;
  do {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines_.push_back(SplitLine(std::move(text)));
    start = end + 1;
  } while (start < content.size());  // a final line end opens no further line
}

bool TWordReader::EndOfData() const { return lineIndex_ >= static_cast<int>(lines_.size()); }

int TWordReader::WordCount() const {
  return EndOfData() ? 0 : lines_[static_cast<std::size_t>(lineIndex_)].Count();
}

std::string TWordReader::ReadWord() {
  FailIf<EInOutError>(EndOfData(), kIncomplete);
  if (wordIndex_ >= WordCount()) {
    ++lineIndex_;
    wordIndex_ = 0;
  }
  FailIf<EInOutError>(EndOfData() || wordIndex_ >= WordCount(), kIncomplete);
  return lines_[static_cast<std::size_t>(lineIndex_)].Words[static_cast<std::size_t>(wordIndex_++)];
}

std::string TWordReader::ReadLine() {
  FailIf<EInOutError>(EndOfData(), kIncomplete);
  std::string text = lines_[static_cast<std::size_t>(lineIndex_)].LineText;
  ++lineIndex_;
  wordIndex_ = 0;
  return text;
}

void TWordReader::FailItem(const char* expected) const {
  throw EInOutError(FormatText("Error on Line %d Item %d\r%s",
                               {detail::ArgText(lineIndex_ + 1), detail::ArgText(wordIndex_), expected}));
}

long double TWordReader::ReadFloat() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TextToFloat(word, value)) FailItem("A floating point number was expected but not found.");
  return value;
}

std::int32_t TWordReader::ReadInteger() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TextToFloat(word, value) || !IsWholeNumber(value)) FailItem("An integer was expected but not found.");
  return static_cast<std::int32_t>(value);
}

}  // namespace korba
