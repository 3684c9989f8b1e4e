// What the program hands to other programs: the help page and the manuals
// (looked up beside the program) to the desktop, the update page to the web
// browser, and the project's text files to the external editor. Every
// failure is reported with a message. Also the program's version text and
// release date.
#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace korba {

// The help page, shipped beside the program, and the manuals looked up there.
inline constexpr const char* kHelpFileName = "KORBA_2015.html";
inline constexpr const char* kUsersManualFileName = "KORBA 2015 Users Manual.pdf";
inline constexpr const char* kTechnicalManualFileName = "KORBATechnicalManual.pdf";

// "2015.7.3".
QString GetVersionText();
// The release date, 30 March 2016, and its text in the user's short date format.
QDate ReleaseDate();
QString GetReleaseDate();

// The folder documents are looked up in: the program's own.
QString ProgramFolder();

// Hands a document or web address to the desktop's program for it, without
// waiting for that program. When none takes it, a warning says that no
// `program` ("web browser", "spreadsheet program", ...) could be started and
// names the document's path or address: at once, or as soon as the
// desktop's opener has answered. False when the failure was known at once.
bool OpenDocument(const QUrl& url, const QString& program, QWidget* parent = nullptr);
// A test replaces the desktop with its own handler, which answers whether a
// program took the document (an empty handler restores the desktop).
using TDocumentOpener = std::function<bool(const QUrl&)>;
void SetDocumentOpener(TDocumentOpener opener);

// Records every document and address the program hands to the desktop
// while it lives, answering each with `opens`; a test's stand-in for the
// desktop, like TNotifierCapture for message boxes.
class TDesktopCapture {
 public:
  explicit TDesktopCapture(bool opens = true);
  ~TDesktopCapture();
  TDesktopCapture(const TDesktopCapture&) = delete;
  TDesktopCapture& operator=(const TDesktopCapture&) = delete;
  const std::vector<QUrl>& Opened() const { return Opened_; }

 private:
  std::vector<QUrl> Opened_;
};

// The commands of the Help menu: "&Contents", "User's Manual",
// "Technical Manual" and "Check for Updates".
void ShowHelpContents(QWidget* parent = nullptr);
void ShowUsersManual(QWidget* parent = nullptr);
void ShowTechnicalManual(QWidget* parent = nullptr);
void CheckForUpdates(QWidget* parent = nullptr);
// The update page with the product, version and release date as its query.
QUrl UpdatePageUrl();

// The project's text files the editor opens: the project file ("Edit &Input
// Text"), the run notes ("Edit &Processor-Run Notes"), the report ("Edit
// &Output Text", "View Output") and the wave-equation input file ("Edit
// GRLWeap Data File"). The menu offers each only when its file exists.
enum class TProjectTextFile { Input, RunNotes, Output, WaveEquation };
std::string ProjectTextFileName(const std::string& projectFile, TProjectTextFile which);

// Opens a text file in the editor: the program editorPath (one program
// path, blanks and all) started with the file as its one argument, without
// waiting for it; with no editor set, the desktop's program for the file.
// A missing file or an editor that cannot be started is reported, with the
// file's path; returns whether the editor was started (with no editor set,
// whether the desktop took the file, as far as known at once).
bool EditTextFile(const QString& editorPath, const QString& fileName, QWidget* parent = nullptr);

}  // namespace korba
