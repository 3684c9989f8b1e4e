// The program's settings between sessions: the external editor's path and
// the recent-file list, under the organisation "Tarvex", the application
// "KORBA" and the group of the program's version.
#pragma once

#include <string>

#include "recent_files.h"

namespace korba {

inline constexpr const char* kSettingsOrganisation = "Tarvex";
inline constexpr const char* kSettingsApplication = "KORBA";
inline constexpr const char* kSettingsGroup = "2015.7.3";

struct TProgramSettings {
  std::string WordProcessorPath;  // empty: the desktop's own program for the file
  TRecentFiles RecentFiles;
};

// Reads the settings into `settings`. A value that is missing keeps what
// `settings` holds; settings that cannot be read clear the editor path and
// the whole list.
void ReadProgramSettings(TProgramSettings& settings);

// Writes the editor path and all ten recent-file entries; errors are ignored.
void WriteProgramSettings(const TProgramSettings& settings);

}  // namespace korba
