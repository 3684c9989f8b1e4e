#include "safe_file_writer.h"

#include <QFile>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace korba {

namespace {

namespace fs = std::filesystem;

QString ErrnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The file a save replaces: a link is followed to the file it names, so the
// link stays a link.
QByteArray TargetOf(const QByteArray& path) {
  std::error_code ec;
  const fs::path p(path.toStdString());
  if (fs::is_symlink(p, ec) && fs::exists(p, ec)) {
    const fs::path target = fs::canonical(p, ec);
    if (!ec) return QByteArray::fromStdString(target.string());
  }
  return path;
}

TSafeFileWriter::TFileCalls FileCalls;

// The longest file name the folder takes.
qsizetype NameLimit(const QByteArray& folder) {
  const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<qsizetype>(limit) : NAME_MAX;
}

// A name beside the target that no file has yet: the target's name, the
// marker, the process and a random tag. The target's name is cut (never
// inside a UTF-8 character) where the whole would pass the folder's limit on
// a name; the process and the tag keep the names apart all the same.
QByteArray SiblingName(const QByteArray& target, const char* marker, unsigned attempt) {
  static std::mt19937 random{std::random_device{}()};
  const unsigned tag = static_cast<unsigned>(random()) ^ (attempt * 2654435761u);
  const QByteArray suffix =
      marker + QByteArray::number(static_cast<qint64>(getpid())) + "-" + QByteArray::number(tag, 36);
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = target.left(slash + 1);
  QByteArray name = target.mid(slash + 1);
  qsizetype keep = std::max<qsizetype>(0, NameLimit(folder) - suffix.size());
  if (name.size() > keep) {
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.truncate(keep);
  }
  return folder + name + suffix;
}

// Writes all of size bytes; false with errno set when a write fails.
bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Copies the file from to a new file to (created, never taken over), with
// the same permissions, flushed to the disk. False with errno set.
bool CopyFile(const QByteArray& from, const QByteArray& to) {
  int in = -1, out = -1;
  const auto fail = [&](int code) {
    if (in >= 0) ::close(in);
    if (out >= 0) {
      ::close(out);
      ::unlink(to.constData());
    }
    errno = code;
    return false;
  };
  in = ::open(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return fail(errno);
  struct stat old {};
  if (::fstat(in, &old) != 0) return fail(errno);
  if (!S_ISREG(old.st_mode)) return fail(EINVAL);
  out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return fail(errno);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    if (!WriteAll(out, buffer, n)) return fail(errno);
  }
  if (::fchmod(out, old.st_mode & 07777) != 0) return fail(errno);
  if (::fsync(out) != 0 && errno != EINVAL && errno != ENOTSUP) return fail(errno);
  ::close(in);
  in = -1;
  const int closed = ::close(out);
  out = -1;
  if (closed != 0) {
    const int code = errno;
    ::unlink(to.constData());
    return fail(code);
  }
  return true;
}

}  // namespace

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

TSafeFileWriter::TFileCalls TSafeFileWriter::SetFileCalls(const TFileCalls& calls) {
  return std::exchange(FileCalls, calls);
}

bool WriteFileSafely(const QString& path, const QByteArray& data, QString* error) {
  TSafeFileWriter file(path);
  const bool ok = file.Open() && file.Write(data) && file.Commit();
  if (!ok && error) *error = file.ErrorString();
  return ok;
}

TSafeFileWriter::TSafeFileWriter(const QString& path) : Path(path) {}

TSafeFileWriter::~TSafeFileWriter() {
  if (!Committed) Cancel();
}

bool TSafeFileWriter::Fail(const QString& reason) {
  if (Error.isEmpty()) {
    FailureReason = reason;
    Error = QStringLiteral("Cannot write the file %1\r%2").arg(Path, reason);
  }
  Cancel();
  return false;
}

bool TSafeFileWriter::FailWithErrno(const QString& what, int code) {
  return Fail(what.isEmpty() ? ErrnoText(code) : what + QStringLiteral(": ") + ErrnoText(code));
}

bool TSafeFileWriter::Open() {
  if (!Error.isEmpty()) return false;
  if (Fd >= 0) return true;
  if (Committed) return Fail(QStringLiteral("The file was written already."));
  if (Path.isEmpty()) return Fail(QStringLiteral("The file has no name."));
  Target = TargetOf(QFile::encodeName(Path));

  // An existing file keeps its permissions; one that is read-only, or a
  // folder or device of that name, is not replaced.
  struct stat old {};
  const bool exists = ::stat(Target.constData(), &old) == 0;
  // A name longer than the folder takes could never be put into place; it
  // is refused before anything is written, also when it is one file of
  // several that belong together.
  if (!exists && errno == ENAMETOOLONG) return FailWithErrno(QString(), errno);
  if (exists) {
    if (!S_ISREG(old.st_mode)) return Fail(QStringLiteral("It is not a regular file."));
    if (::access(Target.constData(), W_OK) != 0) return FailWithErrno(QString(), errno);
  }

  // Created with the usual permissions of a new file (the process's umask
  // applies); O_EXCL makes sure no other file is taken over.
  for (unsigned attempt = 0; attempt < 100 && Fd < 0; ++attempt) {
    TempName = SiblingName(Target, ".tmp-", attempt);
    Fd = ::open(TempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd < 0 && errno != EEXIST) break;
  }
  if (Fd < 0) {
    const int code = errno;
    TempName.clear();
    return FailWithErrno(QStringLiteral("No temporary file can be created in its folder"), code);
  }
  if (exists && ::fchmod(Fd, old.st_mode & 07777) != 0) return FailWithErrno(QString(), errno);
  return true;
}

bool TSafeFileWriter::Write(const char* data, qint64 size) {
  if (!Error.isEmpty() || Fd < 0) return Error.isEmpty() ? Fail(QStringLiteral("The file is not open.")) : false;
  if (!WriteAll(Fd, data, size)) return FailWithErrno(QString(), errno);
  return true;
}

bool TSafeFileWriter::Commit() { return Finish() && PutInPlace(); }

bool TSafeFileWriter::Finish() {
  if (!Error.isEmpty() || Fd < 0) return Error.isEmpty() ? Fail(QStringLiteral("The file is not open.")) : false;
  // A full disk or a quota may show only when the data reach the disk.
  if (::fsync(Fd) != 0 && errno != EINVAL && errno != ENOTSUP) return FailWithErrno(QString(), errno);
  const int fd = Fd;
  Fd = -1;
  if (::close(fd) != 0) return FailWithErrno(QString(), errno);
  return true;
}

bool TSafeFileWriter::PutInPlace() {
  if (!Error.isEmpty() || TempName.isEmpty())
    return Error.isEmpty() ? Fail(QStringLiteral("The file is not open.")) : false;
  if (FileCalls.Rename(TempName.constData(), Target.constData()) != 0) return FailWithErrno(QString(), errno);
  Committed = true;
  TempName.clear();
  return true;
}

bool TSafeFileWriter::KeepOldFile() {
  OldName.clear();
  int code = EEXIST;
  for (unsigned attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
    const QByteArray name = SiblingName(Target, ".old-", attempt);
    // A file system without hard links gets a copy of the old file.
    if (FileCalls.Link(Target.constData(), name.constData()) == 0 ||
        (errno != EEXIST && errno != ENOENT && CopyFile(Target, name))) {
      OldName = name;
      return true;
    }
    code = errno;
  }
  // No old file: putting things back means removing the new one.
  if (code == ENOENT) return true;
  return FailWithErrno(QStringLiteral("The old file cannot be kept until the save is complete"), code);
}

QString TSafeFileWriter::PutOldFileBack() {
  QString note;
  const bool hadOldFile = !OldName.isEmpty();
  const bool back = hadOldFile ? FileCalls.Rename(OldName.constData(), Target.constData()) == 0
                               : ::unlink(Target.constData()) == 0 || errno == ENOENT;
  if (!back) {
    note = QStringLiteral("\rThe file %1 was replaced all the same and could not be put back: %2")
               .arg(Path, ErrnoText(errno));
    if (hadOldFile) note += QStringLiteral("\rIts old contents are in %1").arg(QFile::decodeName(OldName));
  }
  OldName.clear();
  Committed = false;
  return note;
}

void TSafeFileWriter::DropOldFile() {
  if (!OldName.isEmpty()) ::unlink(OldName.constData());
  OldName.clear();
}

bool TSafeFileWriter::CommitTogether(const std::vector<TSafeFileWriter*>& files, QString* error) {
  // Every file reaches the disk before any old one is replaced.
  TSafeFileWriter* failed = nullptr;
  for (TSafeFileWriter* file : files)
    if (!failed && !file->Finish()) failed = file;
  // Then one rename each; all but the last keep their old file meanwhile.
  std::size_t placed = 0;
  for (; !failed && placed < files.size(); ++placed) {
    TSafeFileWriter& file = *files[placed];
    const bool last = placed + 1 == files.size();
    if (!(last || file.KeepOldFile()) || !file.PutInPlace()) {
      failed = &file;
      file.DropOldFile();
    }
  }
  if (!failed) {
    for (TSafeFileWriter* file : files) file->DropOldFile();
    return true;
  }
  // The files already in place get their old files back, the last first.
  while (placed-- > 0) {
    TSafeFileWriter& file = *files[placed];
    if (&file != failed) failed->Error += file.PutOldFileBack();
  }
  for (TSafeFileWriter* file : files) file->Cancel();
  if (error) *error = failed->ErrorString();
  return false;
}

void TSafeFileWriter::Cancel() {
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
  if (!TempName.isEmpty()) {
    ::unlink(TempName.constData());
    TempName.clear();
  }
}

}  // namespace korba
