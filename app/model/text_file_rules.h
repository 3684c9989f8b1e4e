// What the program's own text files (the project file and the CPT table
// file) share: CR LF line ends, the message of a damaged file, and counts
// read from a file checked against what the rest of the file can hold, so
// that a damaged count is refused before anything is made for it.
#pragma once

#include <cstddef>

#include "utilities.h"
#include "word_reader.h"

namespace korba {

inline constexpr const char* kFileLineEnd = "\r\n";
inline constexpr const char* kIncompleteFile = "This file either invalid or incomplete.";

// Words of the file from the reader's position on.
inline long long WordsLeft(const TWordReader& reader) {
  long long words = 0;
  const auto& lines = reader.Lines();
  for (std::size_t i = static_cast<std::size_t>(reader.LineIndex() < 0 ? 0 : reader.LineIndex()); i < lines.size();
       ++i)
    words += lines[i].Count();
  return words - reader.WordIndex();
}

// A count of items of at least wordsPerItem words each: refused with
// kIncompleteFile when it is negative or the rest of the file cannot hold it.
inline void CheckCount(const TWordReader& reader, long long count, int wordsPerItem) {
  FailIf<EInOutError>(count < 0 || count * wordsPerItem > WordsLeft(reader), kIncompleteFile);
}

// Reads such a count.
inline int ReadCount(TWordReader& reader, int wordsPerItem) {
  const int count = reader.ReadInteger();
  CheckCount(reader, count, wordsPerItem);
  return count;
}

}  // namespace korba
