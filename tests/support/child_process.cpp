/*
 * Forks a child that runs a callable under limits and sends its text back through a pipe. The
 * child applies the limits to itself after the fork, so the calling process keeps its own rights,
 * signal handling and limits. The parent reads the pipe to its end, then reaps the child and turns
 * its exit status into a ChildOutcome.
 */
#include "child_process.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace korba::test {

namespace {

constexpr uid_t kOrdinaryUser = 65534;  // "nobody"
constexpr int kCannotDropRights = 77;

bool write_all(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void child(int out, const std::function<std::string()>& body, const ChildLimits& limits) {
  // With seconds at 0 no alarm is set, so the child runs without a time limit.
  alarm(limits.seconds);
  if (limits.ordinary_user && geteuid() == 0) {
    // Groups go first: once setuid has given up root, the process may no longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0) {
      write_all(out, "cannot take on an ordinary user's rights");
      _exit(kCannotDropRights);
    }
  }
  if (limits.file_size) {
    signal(SIGXFSZ, limits.default_file_size_signal ? SIG_DFL : SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(*limits.file_size), static_cast<rlim_t>(*limits.file_size)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      write_all(out, std::string("setrlimit: ") + std::strerror(errno));
      _exit(1);
    }
  }
  std::string text;
  try {
    text = body();
  } catch (const std::exception& e) {
    write_all(out, std::string("the child raised: ") + e.what());
    _exit(2);
  }
  write_all(out, text);
  // _exit skips the exit handlers and unflushed stdio buffers copied from the parent, which would
  // otherwise run or be written twice.
  _exit(0);
}

}  // namespace

ChildOutcome run_in_child(const std::function<std::string()>& body, const ChildLimits& limits) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    child(fds[1], body, limits);
  }
  // The loop below meets the end of the pipe only when no write end is open, so the parent's copy
  // must go first.
  close(fds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Reaping comes after draining: a child with more text than the pipe holds would block in write
  // while the parent waited here.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.finished = true;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRights) {
    outcome.skipped = true;
  } else if (WIFSIGNALED(status)) {
    outcome.text += "\n[the child was ended by signal " + std::to_string(WTERMSIG(status)) +
                    (WTERMSIG(status) == SIGALRM ? ": it ran out of time]" : "]");
  } else {
    outcome.text += "\n[the child exited with " + std::to_string(WEXITSTATUS(status)) + "]";
  }
  return outcome;
}

void give_to_ordinary_user(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  if (chown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0)
    throw std::runtime_error("cannot hand " + path.string() + " to the ordinary user");
}

}  // namespace korba::test
