#include "word_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "expression_evaluator.h"
#include "string_helpers.h"
#include "text_io/input_file_limit.h"

namespace korba {

namespace {

constexpr const char* kIncomplete = "This file either invalid or incomplete.";

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

EInOutError CannotRead(const std::string& fileName, const std::string& reason) {
  return EInOutError(FormatText("Cannot read the file %s\r%s", {fileName, reason}));
}

EInOutError CannotRead(const std::string& fileName, int code) {
  return CannotRead(fileName, std::system_category().message(code));
}

// Only a regular file of at most the size the analysis accepts is read: a
// pipe would keep the program waiting for ever, a device such as /dev/zero
// deliver bytes without end, and a huge file take all memory for nothing.
void CheckReadable(const std::string& fileName, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) throw CannotRead(fileName, "It is not a regular file.");
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxInputFileSize)
    throw CannotRead(fileName, "It is larger than the " + std::to_string(kMaxInputFileSize) + " bytes (" +
                                   std::to_string(kMaxInputFileSize >> 20) + " MiB) the program reads from a file.");
}

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : Fd(fd) {}
  ~TFileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  const int Fd;
};

}  // namespace

// The file is looked at before it is opened, since opening a pipe would
// already wait for a writer; it is opened without waiting all the same and
// looked at again, in case another file took its name in between.
std::string ReadWholeFile(const std::string& fileName) {
  struct stat status {};
  if (::stat(fileName.c_str(), &status) != 0) throw CannotRead(fileName, errno);
  CheckReadable(fileName, status);
  const TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Fd < 0) throw CannotRead(fileName, errno);
  if (::fstat(file.Fd, &status) != 0) throw CannotRead(fileName, errno);
  CheckReadable(fileName, status);

  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.Fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CannotRead(fileName, errno);
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read stops at the limit too.
    status.st_size = static_cast<off_t>(content.size());
    CheckReadable(fileName, status);
  }
  return content;
}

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

void TWordReader::FailItem(const std::string& reason) const {
  throw EInOutError(FormatText("Error on Line %d Item %d\r%s",
                               {detail::ArgText(lineIndex_ + 1), detail::ArgText(wordIndex_), reason}));
}

long double TWordReader::ReadFloat() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TextToFloat(word, value)) FailItem("A floating point number was expected but not found.");
  // Every file read here goes to or comes from the analysis, which reads
  // numbers in double precision: a number beyond it would be kept, shown
  // and written again, only for the analysis to refuse it.
  if (!IsFileNumber(value)) {
    constexpr std::size_t kShownWord = 32;  // a long row of digits is cut
    const std::string shown = word.size() > kShownWord ? word.substr(0, kShownWord) + "..." : word;
    FailItem("The number " + shown + " is beyond the range of numbers the analysis reads.");
  }
  return value;
}

std::int32_t TWordReader::ReadInteger() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TextToFloat(word, value) || !IsWholeNumber(value)) FailItem("An integer was expected but not found.");
  return static_cast<std::int32_t>(value);
}

}  // namespace korba
