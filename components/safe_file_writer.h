// The one way the program writes a file: the new contents go to a temporary
// file in the target's folder, every write, the flush to the disk and the
// close are checked, and only when all of them succeeded is the temporary
// file renamed over the target. On any failure the temporary file is removed
// and the old file stays as it was, byte for byte; the error text names the
// file and the reason ("No space left on device", "File too large" ...).
#pragma once

#include <QByteArray>
#include <QString>

namespace korba {

// Writes data to path in one piece. False with the reason in *error (when
// given) when the file could not be written; the old file is then untouched.
bool WriteFileSafely(const QString& path, const QByteArray& data, QString* error);

// The same, for a writer that produces its file in pieces or has to write
// several files before any of them may replace its old one:
//   TSafeFileWriter f(path);
//   bool ok = f.Open() && f.Write(a) && f.Write(b);
//   ... ok = ok && f.Commit();       // or let f go: nothing is replaced
// After the first failure every further call returns false and ErrorString
// keeps the first reason. A writer destroyed without a successful Commit
// removes its temporary file.
class TSafeFileWriter {
 public:
  explicit TSafeFileWriter(const QString& path);
  ~TSafeFileWriter();
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

  // Creates the temporary file beside the target. Refused when the target
  // exists and is not a regular file, or exists and is read-only.
  bool Open();
  bool Write(const char* data, qint64 size);
  bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
  // Flushes the temporary file to the disk, closes it and renames it over
  // the target.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Cancel();

  const QString& FileName() const { return Path; }
  // "Cannot write the file <path>\r<reason>"; empty while nothing failed.
  const QString& ErrorString() const { return Error; }
  // The reason alone ("No space left on device"), for a message of its own.
  const QString& Reason() const { return FailureReason; }

 private:
  bool Fail(const QString& reason);
  bool FailWithErrno(const QString& what, int code);

  QString Path;        // as the caller named it
  QByteArray Target;   // the file that is replaced (a link's target), encoded
  QByteArray TempName; // the temporary file beside it, encoded
  int Fd = -1;
  bool Committed = false;
  QString Error;
  QString FailureReason;
};

}  // namespace korba
