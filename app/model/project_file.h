// The project file: the one document of a project and the engine's input.
// Plain text, one record per line, CR LF line ends, tokens separated by one
// blank, no version marker: the generation (".kb7d", and the older ".kb6d"
// and ".kbd" that are only read) is known from the open dialog's choice or
// the file's extension. TProgramData::SaveToFile and CreateFromFile are
// built on what this file declares.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "program_data.h"

namespace korba {

// Filter indices of the open dialog.
inline constexpr int kFilterKb7d = 1;
inline constexpr int kFilterKb6d = 2;
inline constexpr int kFilterKbd = 3;
inline constexpr int kFilterAllFiles = 4;

enum class TProjectGeneration { Kb7d, Kb6d, Kbd };

// The generation a file is read as: the filter's, and for "All Files" (or
// any other index) the one its extension names, compared without regard to
// case; a file with another extension is read by the ".kbd" rules.
TProjectGeneration ProjectGeneration(const std::string& fileName, int filterIndex);

// The path with its extension replaced (".cpt", ".kb7o" ...).
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

// The path made absolute against the current folder and tidied ("a/./b").
std::string AbsolutePath(const std::string& fileName);

// The project file's text (current generation) as the project and its
// tables stand; the writer's adjustments (SaveToFile) are made before.
std::string ProjectFileText(const TProgramData& project);

// Writes each (file name, text) to a temporary file in the file's folder
// and renames them into place only once all were written; when one cannot
// be put into place the ones before it get their old files back, so that a
// failure leaves the old files as they were. Raises EInOutError with the
// reason.
void WriteFilesInPlace(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace korba
