// Reads a whole text file at once into lines of blank-separated words, then
// hands out words, numbers and whole lines in order: the way the project
// file, the engine's plot-data file and CPT text files are read. Number reads
// name the line and item where the file is wrong, for the user; numbers are
// always read with "." as the decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utilities.h"

namespace korba {

// A file that cannot be read, or whose contents are not what the reader was
// asked for. The message is meant for the user.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// The bytes of a whole file, read under the rules of TWordReader: a path
// that is no regular file, or a file larger than the analysis accepts
// (8 MiB), raises EInOutError before anything is read, as does a file that
// cannot be opened or read.
std::string ReadWholeFile(const std::string& fileName);

// The words of one line in order, and the line as it was read (not trimmed;
// only the CR of a CR LF line end is removed).
struct TWordContainer {
  std::vector<std::string> Words;
  std::string LineText;

  int Count() const { return static_cast<int>(Words.size()); }
};

class TWordReader {
 public:
  // Reads every line of the file (at least one: an empty file gives one line
  // without words). A file that cannot be opened or read raises EInOutError
  // naming the file and the system's reason; so do, before anything is
  // read, a path that is no regular file (a folder, a pipe, a device) and a
  // file larger than the analysis accepts (8 MiB).
  explicit TWordReader(const std::string& fileName);

  // Splits one line into words: characters up to code 32 are trimmed at both
  // ends, then words are separated by blanks or tabs.
  static TWordContainer SplitLine(std::string lineText);

  const std::vector<TWordContainer>& Lines() const { return lines_; }
  int LineIndex() const { return lineIndex_; }  // current line, 0-based
  int WordIndex() const { return wordIndex_; }  // words of it already read

  bool EndOfData() const;
  // Number of words of the current line (0 once the data are at their end).
  int WordCount() const;

  // The next word. When the current line is used up, moves to the next line
  // first; a word read past the last line, or one that lands on a line
  // without words, raises EInOutError "This file either invalid or
  // incomplete.".
  std::string ReadWord();

  // The current line's whole text (also the words already read from it); then
  // moves to the start of the next line. EInOutError when no line is left.
  std::string ReadLine();

  // A word read as a decimal number ("." separator, optional exponent). A
  // number the analysis could not read (beyond double precision, or too
  // small to stay apart from 0: IsFileNumber) is refused with its line and
  // item.
  long double ReadFloat();

  // A word read as a decimal number that is whole and within the 32-bit
  // range (1e3 and 7.0 are accepted, 7.5 is not).
  std::int32_t ReadInteger();

 private:
  [[noreturn]] void FailItem(const std::string& reason) const;

  std::vector<TWordContainer> lines_;
  int lineIndex_ = 0;
  int wordIndex_ = 0;
};

}  // namespace korba
