// The one way the program writes a file: the new contents go to a temporary
// file in the target's folder, every write, the flush to the disk and the
// close are checked, and only when all of them succeeded is the temporary
// file renamed over the target. On any failure the temporary file is removed
// and the old file stays as it was, byte for byte; the error text names the
// file and the reason ("No space left on device", "File too large" ...).
// The temporary file's name stays within the file system's limit on a name
// however long the target's own name is.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdio.h>
#include <unistd.h>

#include <vector>

namespace korba {

// A write past the process's file-size limit (RLIMIT_FSIZE) ends the process
// with SIGXFSZ, unsaved edits and all, unless that signal is ignored; then
// the write fails with EFBIG and the writer reports "File too large" like a
// full disk. The program calls this once at start-up.
void IgnoreFileSizeSignal();

// Writes data to path in one piece. False with the reason in *error (when
// given) when the file could not be written; the old file is then untouched.
bool WriteFileSafely(const QString& path, const QByteArray& data, QString* error);

// The same, for a writer that produces its file in pieces or has to write
// several files before any of them may replace its old one:
//   TSafeFileWriter f(path);
//   bool ok = f.Open() && f.Write(a) && f.Write(b);
//   ... ok = ok && f.Commit();       // or let f go: nothing is replaced
// (several files that belong together: CommitTogether({&f, &g}, &error)).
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
  // exists and is not a regular file, or exists and is read-only, and when
  // its name is longer than its folder takes.
  bool Open();
  bool Write(const char* data, qint64 size);
  bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
  // Flushes the temporary file to the disk, closes it and renames it over
  // the target.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Cancel();
  // Puts several written files into place as one, in the order given: when
  // one cannot be put into place, those before it get their old files back
  // (or are removed again when they had none), so a failure leaves every
  // target as it was. False with the failing file's reason in ErrorString
  // and in *error (when given); a writer that failed earlier fails the lot
  // before anything is replaced.
  static bool CommitTogether(const std::vector<TSafeFileWriter*>& files, QString* error);

  const QString& FileName() const { return Path; }
  // "Cannot write the file <path>\r<reason>"; empty while nothing failed.
  const QString& ErrorString() const { return Error; }
  // The reason alone ("No space left on device"), for a message of its own.
  const QString& Reason() const { return FailureReason; }

  // The calls that put a file into place (and an old file back) and give
  // the old file a second name; tests put in ones that fail. Returns the
  // calls that were in place.
  struct TFileCalls {
    int (*Rename)(const char* from, const char* to) = &::rename;
    int (*Link)(const char* from, const char* to) = &::link;
  };
  static TFileCalls SetFileCalls(const TFileCalls& calls);

 private:
  bool Fail(const QString& reason);
  bool FailWithErrno(const QString& what, int code);
  // The steps of Commit: the data to the disk and the file closed, then the
  // rename over the target.
  bool Finish();
  bool PutInPlace();
  // Around PutInPlace when later files may still fail: a second name for the
  // old target (a hard link, or a copy where links are not supported), then
  // the old file back under its name (a note for the user when that failed
  // too), or the second name dropped.
  bool KeepOldFile();
  QString PutOldFileBack();
  void DropOldFile();

  QString Path;         // as the caller named it
  QByteArray Target;    // the file that is replaced (a link's target), encoded
  QByteArray TempName;  // the temporary file beside it, encoded
  QByteArray OldName;   // the old target's second name while it is kept (none: there was no old file)
  int Fd = -1;
  bool Committed = false;
  QString Error;
  QString FailureReason;
};

}  // namespace korba
