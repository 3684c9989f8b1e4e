// The safe writer's file calls with faults put in, for tests of what a
// failed save leaves behind: a rename over a target whose name ends in the
// given suffix fails with the given code, with noLinks every hard link
// fails as on a file system without them, and with putBackFails so does the
// rename that would give a replaced file its old contents back. The
// temporary names the writer asked to rename are kept in From. The writer's
// own calls come back when the object goes.
#pragma once

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "safe_file_writer.h"

namespace korba::test {

class TFileCallFaults {
 public:
  TFileCallFaults(std::string suffix, int code, bool noLinks = false, bool putBackFails = false) {
    Suffix = std::move(suffix);
    Code = code;
    PutBackFails = putBackFails;
    From.clear();
    TSafeFileWriter::TFileCalls calls;
    calls.Rename = &Rename;
    if (noLinks)
      calls.Link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
      };
    Previous = TSafeFileWriter::SetFileCalls(calls);
  }
  ~TFileCallFaults() { TSafeFileWriter::SetFileCalls(Previous); }
  TFileCallFaults(const TFileCallFaults&) = delete;
  TFileCallFaults& operator=(const TFileCallFaults&) = delete;

  static inline std::vector<std::string> From;

 private:
  static int Rename(const char* from, const char* to) {
    const std::string name = std::filesystem::path(from).filename().string();
    const bool putBack = name.find(".old-") != std::string::npos;
    if (!putBack) From.push_back(name);
    if ((putBack && PutBackFails) || (!putBack && !Suffix.empty() && std::string_view(to).ends_with(Suffix))) {
      errno = Code;
      return -1;
    }
    return ::rename(from, to);
  }
  static inline std::string Suffix;
  static inline int Code = 0;
  static inline bool PutBackFails = false;
  TSafeFileWriter::TFileCalls Previous;
};

}  // namespace korba::test
