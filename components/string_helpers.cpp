/*
 * Searches, cuts and replaces text by 1-based positions, and tests numbers for being whole.
 * PosFrom does the searching for the other position functions and for ReplaceAll; its 0 for "not
 * found" is what PosOrDefault turns into the default and what ends the replacement loop.
 */
#include "string_helpers.h"

#include <cmath>

namespace korba {

char CharAt(std::string_view text, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return '\0';
  return text[static_cast<std::size_t>(pos) - 1];
}

std::string CopyFrom(std::string_view text, int pos) {
  const std::size_t from = pos < 1 ? 0 : static_cast<std::size_t>(pos) - 1;
  if (from >= text.size()) return {};
  return std::string(text.substr(from));
}

bool IsWholeNumber(long double x) {
  // The finite test and the range come first, since an infinity equals its own truncation and
  // would otherwise pass.
  return std::isfinite(x) && x >= -2147483648.0L && x <= 2147483647.0L && std::trunc(x) == x;
}

int PosFrom(std::string_view pattern, std::string_view text, int start) {
  if (pattern.empty()) return 0;
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return 0;
  const std::size_t at = text.find(pattern, from);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int PosOrDefault(std::string_view pattern, std::string_view text, int dflt) {
  const int at = PosFrom(pattern, text, 1);
  return at == 0 ? dflt : at;
}

int PosOrEnd(std::string_view pattern, std::string_view text) {
  return PosOrDefault(pattern, text, static_cast<int>(text.size()) + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
  std::string result(text);
  if (pattern.empty()) return result;
  int p = PosFrom(pattern, result, 1);
  while (p > 0) {
    const auto at = static_cast<std::size_t>(p) - 1;
    result.replace(at, pattern.size(), replacement);
    // The search resumes behind the inserted text: replacing "a" by "aa" in "ba" gives "baa" and
    // continues at 4, past the end, where PosFrom answers 0.
    p = PosFrom(pattern, result, p + static_cast<int>(replacement.size()));
  }
  return result;
}

}  // namespace korba
