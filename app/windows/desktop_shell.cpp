#include "desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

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

// Opens a document that should lie beside the program, or says why not.
void OpenProgramDocument(const QString& title, const char* fileName, QWidget* parent) {
  const QString path = QDir(ProgramFolder()).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    TNotifier::MessageDlg(QStringLiteral("The %1 cannot be shown: the file \"%2\" is not in the program's folder %3.")
                              .arg(title, QString::fromUtf8(fileName), QDir::toNativeSeparators(ProgramFolder())),
                          TMsgDlgType::Warning, QMessageBox::Ok, parent);
    return;
  }
  if (!OpenDocument(QUrl::fromLocalFile(path)))
    TNotifier::MessageDlg(QStringLiteral("No program could be started to show %1.").arg(QDir::toNativeSeparators(path)),
                          TMsgDlgType::Warning, QMessageBox::Ok, parent);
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

bool OpenDocument(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetDocumentOpener(TDocumentOpener opener) { Opener() = std::move(opener); }

TDesktopCapture::TDesktopCapture(bool opens) {
  SetDocumentOpener([this, opens](const QUrl& url) {
    Opened_.push_back(url);
    return opens;
  });
}

TDesktopCapture::~TDesktopCapture() { SetDocumentOpener({}); }

void ShowHelpContents(QWidget* parent) { OpenProgramDocument(QStringLiteral("help"), kHelpFileName, parent); }

void ShowUsersManual(QWidget* parent) { OpenProgramDocument(QStringLiteral("User's Manual"), kUsersManualFileName, parent); }

void ShowTechnicalManual(QWidget* parent) {
  OpenProgramDocument(QStringLiteral("Technical Manual"), kTechnicalManualFileName, parent);
}

QUrl UpdatePageUrl() {
  QUrl url(QString::fromLatin1(kUpdatePage));
  url.setQuery(QStringLiteral("KORBA;%1;%2").arg(GetVersionText(), QString::fromLatin1(kReleaseDateText)));
  return url;
}

void CheckForUpdates(QWidget* parent) {
  const QUrl url = UpdatePageUrl();
  if (!OpenDocument(url))
    TNotifier::MessageDlg(QStringLiteral("No web browser could be started to open %1.").arg(url.toString()),
                          TMsgDlgType::Warning, QMessageBox::Ok, parent);
}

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
    if (OpenDocument(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()))) return true;
    TNotifier::MessageDlg(QStringLiteral("No program could be started to show %1.").arg(shown), TMsgDlgType::Warning,
                          QMessageBox::Ok, parent);
    return false;
  }
  // The path names one program, blanks and all; the file is its only
  // argument, passed without a shell.
  if (QProcess::startDetached(editorPath, {fileName})) return true;
  TNotifier::ShowMessage(QStringLiteral("An error occurred in running the Word Processor\n%1")
                             .arg(QDir::toNativeSeparators(editorPath)),
                         parent);
  return false;
}

}  // namespace korba
