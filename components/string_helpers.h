// Small text helpers for unit templates and entry checks. Positions are
// 1-based, as everywhere in the program's text handling; a search that finds
// nothing answers 0.
#pragma once

#include <string>
#include <string_view>

namespace korba {

// The character at position pos; the character with code 0 outside the text.
char CharAt(std::string_view text, int pos);

// The rest of the text from position pos on (from the start for pos below 1);
// empty when pos lies beyond the text.
std::string CopyFrom(std::string_view text, int pos);

// True when x has no fractional part and lies within the 32-bit range.
bool IsWholeNumber(long double x);

// Position of the first occurrence of pattern that begins at or after start
// (start below 1 counts as 1); 0 when there is none or pattern is empty.
int PosFrom(std::string_view pattern, std::string_view text, int start);

// Position of the first occurrence of pattern; dflt when there is none.
int PosOrDefault(std::string_view pattern, std::string_view text, int dflt);

// Position of the first occurrence of pattern; length + 1 when there is none,
// so that a text splits at a separator into the part before and CopyFrom the
// position + 1.
int PosOrEnd(std::string_view pattern, std::string_view text);

// The text with every occurrence of pattern replaced. Inserted text is never
// searched again, so a replacement containing the pattern cannot loop; an
// empty pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace korba
