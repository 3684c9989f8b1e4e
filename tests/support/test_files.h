// Files and folders of the tests, and a call of the real engine library the
// way the program makes it (load, call the entry, free).
#pragma once

#include <filesystem>
#include <string>

namespace korba::test {

// A fresh temporary folder, removed with everything in it on destruction
// (kept when the environment variable KORBA_KEEP_TEST_FILES is set).
class TempFolder {
 public:
  TempFolder();
  // The same inside a given folder instead of the system's temporary one.
  explicit TempFolder(const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// Makes a folder current for its lifetime and restores the previous one.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Whole-file reads and writes, bytes as they stand. Reading a file that
// cannot be opened gives "" (tests check existence themselves where it matters).
std::string read_text(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, const std::string& text);

// Loads the engine library, calls IKORBA(option) in the current folder and
// frees the library again, so every call starts the engine afresh.
int call_engine(int option);

}  // namespace korba::test
