// The list of the ten projects opened last, most recent first, and how the
// "&File" menu shows them. Kept in the settings between sessions.
#pragma once

#include <array>
#include <string>

namespace korba {

inline constexpr int kRecentFileCount = 10;

class TRecentFiles {
 public:
  // Entry k (0 the most recent); empty when unused.
  const std::string& Entry(int k) const { return Entries.at(static_cast<std::size_t>(k)); }
  void SetEntry(int k, std::string name);
  // Number of entries that are not empty.
  int Count() const { return Count_; }
  void Clear();

  // Puts the name at the front: unchanged when it is entry 0 already (exact
  // comparison); an entry 1 to 9 of that name moves to the front with the
  // ones before it one place down; otherwise every entry moves one place
  // down and the last is dropped. Returns True when the list changed.
  bool UpdatePrevFile(const std::string& name);

  // Caption of menu item k: its number, a blank and the entry, with
  // everything up to and including the first occurrence of the current
  // folder and "/" cut from the entry.
  std::string MenuCaption(int k, const std::string& currentFolder) const;

 private:
  void Recount();

  std::array<std::string, kRecentFileCount> Entries{};
  int Count_ = 0;
};

}  // namespace korba
