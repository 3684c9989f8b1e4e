// Runs part of a test in a forked child process, under conditions the test
// process itself must not take on: a file-size limit (a write beyond it fails
// as on a full disk; SIGXFSZ is ignored unless asked otherwise, so the write
// returns an error instead of ending the process), an ordinary user's rights
// (a read-only file or folder then stops writes also when the tests run as
// root), and a time limit (a call that would block for ever ends the child
// instead of the test run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace korba::test {

struct ChildLimits {
  std::optional<std::uintmax_t> file_size;  // bytes any file may grow to
  bool ordinary_user = false;               // drop root's rights (to "nobody")
  unsigned seconds = 60;                    // the child is ended after this
  // SIGXFSZ as a new process has it: a write past file_size then ends the
  // child unless the body itself ignores the signal (as the program does).
  bool default_file_size_signal = false;
};

struct ChildOutcome {
  bool finished = false;  // the body returned
  bool skipped = false;   // an ordinary user's rights could not be taken on
  std::string text;       // what the body returned, or how the child ended
};

// Runs body in a child process and hands back the text it returned.
ChildOutcome run_in_child(const std::function<std::string()>& body, const ChildLimits& limits = {});

// Lets the ordinary user of run_in_child use a file or folder the test made
// (makes it theirs when the tests run as root; nothing to do otherwise).
void give_to_ordinary_user(const std::filesystem::path& path);

}  // namespace korba::test
