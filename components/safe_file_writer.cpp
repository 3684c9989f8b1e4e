#include "safe_file_writer.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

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

// A name beside the target that no file has yet.
QByteArray TemporaryName(const QByteArray& target, unsigned attempt) {
  static std::mt19937 random{std::random_device{}()};
  const unsigned tag = static_cast<unsigned>(random()) ^ (attempt * 2654435761u);
  return target + ".tmp-" + QByteArray::number(static_cast<qint64>(getpid())) + "-" + QByteArray::number(tag, 36);
}

}  // namespace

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
  if (exists) {
    if (!S_ISREG(old.st_mode)) return Fail(QStringLiteral("It is not a regular file."));
    if (::access(Target.constData(), W_OK) != 0) return FailWithErrno(QString(), errno);
  }

  // Created with the usual permissions of a new file (the process's umask
  // applies); O_EXCL makes sure no other file is taken over.
  for (unsigned attempt = 0; attempt < 100 && Fd < 0; ++attempt) {
    TempName = TemporaryName(Target, attempt);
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
  while (size > 0) {
    const ssize_t n = ::write(Fd, data, static_cast<std::size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWithErrno(QString(), errno);
    }
    if (n == 0) return Fail(QStringLiteral("Nothing more could be written."));
    data += n;
    size -= n;
  }
  return true;
}

bool TSafeFileWriter::Commit() {
  if (!Error.isEmpty() || Fd < 0) return Error.isEmpty() ? Fail(QStringLiteral("The file is not open.")) : false;
  // A full disk or a quota may show only when the data reach the disk.
  if (::fsync(Fd) != 0 && errno != EINVAL && errno != ENOTSUP) return FailWithErrno(QString(), errno);
  const int fd = Fd;
  Fd = -1;
  if (::close(fd) != 0) return FailWithErrno(QString(), errno);
  if (::rename(TempName.constData(), Target.constData()) != 0) return FailWithErrno(QString(), errno);
  Committed = true;
  TempName.clear();
  return true;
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
