#include "desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "message_notifier.h"
#include "project_file.h"

namespace korba {

namespace {

// The maker's update page; the query names the product, the version and the
// release date.
constexpr const char* kUpdatePage = "https://www.korba.example/checkupdates/check/check.php";
constexpr const char* kReleaseDateText = "03/30/16";

TDocumentOpener& Opener() {
  static TDocumentOpener opener;
  return opener;
}

// Where a message about a document opened earlier goes: the window that
// asked for it or, when that is gone by the time the desktop answers (a
// dialog closed meanwhile), the program's frame it belonged to.
class TMessageParent {
 public:
  explicit TMessageParent(QWidget* parent) : Parent_(parent), Frame_(parent) {
    while (Frame_ && Frame_->parentWidget()) Frame_ = Frame_->parentWidget();
  }
  QWidget* Get() const { return Parent_ ? Parent_.data() : Frame_.data(); }

 private:
  QPointer<QWidget> Parent_;
  QPointer<QWidget> Frame_;
};

// What the desktop is handed: a local file by its path, anything else by
// its address.
QString ShownName(const QUrl& url) {
  return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

// The desktop's opener, xdg-open, says by its exit status whether a program
// took the document; it may run as long as that program does, so it is
// watched, not waited for. `failed` runs when it cannot start or reports a
// failure, never while the program is closing down. Without xdg-open, Qt's
// own desktop services answer at once. False when the failure is known at
// once (and `failed` has run).
bool LaunchWithDesktop(const QUrl& url, const std::function<void()>& failed) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (QDesktopServices::openUrl(url)) return true;
    failed();
    return false;
  }
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(opener);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  const auto report = [process, failed] {
    process->deleteLater();
    if (!QCoreApplication::closingDown()) failed();
  };
  QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
    if (status == QProcess::NormalExit && code == 0) process->deleteLater();
    else report();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) report();
  });
  process->start();
  return true;
}

// Opens a document that should lie beside the program, or says why not.
void OpenProgramDocument(const QString& title, const char* fileName, const QString& program, QWidget* parent) {
  const QString path = QDir(ProgramFolder()).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    TNotifier::MessageDlg(QStringLiteral("The %1 cannot be shown: the file \"%2\" is not in the program's folder %3.")
                              .arg(title, QString::fromUtf8(fileName), QDir::toNativeSeparators(ProgramFolder())),
                          TMsgDlgType::Warning, QMessageBox::Ok, parent);
    return;
  }
  OpenDocument(QUrl::fromLocalFile(path), program, parent);
}

}  // namespace

QString GetVersionText() { return QStringLiteral("2015.7.3"); }

QDate ReleaseDate() {
  // "03/30/16": month, day and the year within the century.
  const QStringList parts = QString::fromLatin1(kReleaseDateText).split(QLatin1Char('/'));
  return QDate(2000 + parts[2].toInt(), parts[0].toInt(), parts[1].toInt());
}

QString GetReleaseDate() { return QLocale().toString(ReleaseDate(), QLocale::ShortFormat); }

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

bool OpenDocument(const QUrl& url, const QString& program, QWidget* parent) {
  const QString message = QStringLiteral("No %1 could be started to open\n%2").arg(program, ShownName(url));
  auto failed = [message, where = TMessageParent(parent)] {
    TNotifier::MessageDlg(message, TMsgDlgType::Warning, QMessageBox::Ok, where.Get());
  };
  if (!Opener()) return LaunchWithDesktop(url, failed);
  if (Opener()(url)) return true;
  failed();
  return false;
}

void SetDocumentOpener(TDocumentOpener opener) { Opener() = std::move(opener); }

TDesktopCapture::TDesktopCapture(bool opens) {
  SetDocumentOpener([this, opens](const QUrl& url) {
    Opened_.push_back(url);
    return opens;
  });
}

TDesktopCapture::~TDesktopCapture() { SetDocumentOpener({}); }

void ShowHelpContents(QWidget* parent) {
  OpenProgramDocument(QStringLiteral("help"), kHelpFileName, QStringLiteral("web browser"), parent);
}

void ShowUsersManual(QWidget* parent) {
  OpenProgramDocument(QStringLiteral("User's Manual"), kUsersManualFileName, QStringLiteral("PDF viewer"), parent);
}

void ShowTechnicalManual(QWidget* parent) {
  OpenProgramDocument(QStringLiteral("Technical Manual"), kTechnicalManualFileName, QStringLiteral("PDF viewer"),
                      parent);
}

QUrl UpdatePageUrl() {
  QUrl url(QString::fromLatin1(kUpdatePage));
  url.setQuery(QStringLiteral("KORBA;%1;%2").arg(GetVersionText(), QString::fromLatin1(kReleaseDateText)));
  return url;
}

void CheckForUpdates(QWidget* parent) { OpenDocument(UpdatePageUrl(), QStringLiteral("web browser"), parent); }

std::string ProjectTextFileName(const std::string& projectFile, TProjectTextFile which) {
  switch (which) {
    case TProjectTextFile::Input:
      return projectFile;
    case TProjectTextFile::RunNotes:
      return ChangeFileExt(projectFile, ".kb7r");
    case TProjectTextFile::Output:
      return ChangeFileExt(projectFile, ".kb7o");
    case TProjectTextFile::WaveEquation:
      return ChangeFileExt(projectFile, ".gwi");
  }
  return projectFile;
}

bool EditTextFile(const QString& editorPath, const QString& fileName, QWidget* parent) {
  const QString shown = QDir::toNativeSeparators(fileName);
  if (!QFileInfo(fileName).isFile()) {
    TNotifier::MessageDlg(QStringLiteral("The file %1 does not exist.").arg(shown), TMsgDlgType::Warning,
                          QMessageBox::Ok, parent);
    return false;
  }
  if (editorPath.trimmed().isEmpty()) {
    return OpenDocument(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()), QStringLiteral("text editor"),
                        parent);
  }
  // The path names one program, blanks and all; the file is its only
  // argument, passed without a shell.
  if (QProcess::startDetached(editorPath, {fileName})) return true;
  TNotifier::ShowMessage(QStringLiteral("An error occurred in running the Word Processor\n%1\nto open %2")
                             .arg(QDir::toNativeSeparators(editorPath), shown),
                         parent);
  return false;
}

}  // namespace korba
