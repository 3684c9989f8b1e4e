/*
 * Keeps a fixed array of names in which unused places are empty strings, and recounts the used
 * ones after a change.
 */
#include "recent_files.h"

#include <algorithm>

namespace korba {

void TRecentFiles::SetEntry(int k, std::string name) {
  Entries.at(static_cast<std::size_t>(k)) = std::move(name);
  Recount();
}

void TRecentFiles::Clear() {
  Entries.fill({});
  Count_ = 0;
}

bool TRecentFiles::UpdatePrevFile(const std::string& name) {
  if (Entries[0] == name) return false;
  auto found = std::find(Entries.begin() + 1, Entries.end(), name);
  // Everything before the name (or the whole list) moves one place down.
  auto last = found != Entries.end() ? found : Entries.end() - 1;
  // The ranges overlap, so the move runs from the back. With A, B, C and the name C, last is place
  // 2: A and B go to places 1 and 2, and C is then written to place 0.
  std::move_backward(Entries.begin(), last, last + 1);
  Entries[0] = name;
  Recount();
  return true;
}

std::string TRecentFiles::MenuCaption(int k, const std::string& currentFolder) const {
  std::string entry = Entry(k);
  if (!currentFolder.empty()) {
    // The closing "/" keeps folder "/a/pile" from matching "/a/pile2/x".
    const std::string prefix = currentFolder.back() == '/' ? currentFolder : currentFolder + "/";
    const std::size_t at = entry.find(prefix);
    if (at != std::string::npos) entry.erase(0, at + prefix.size());
  }
  return std::to_string(k + 1) + " " + entry;
}

void TRecentFiles::Recount() {
  Count_ = static_cast<int>(std::count_if(Entries.begin(), Entries.end(), [](const std::string& e) { return !e.empty(); }));
}

}  // namespace korba
