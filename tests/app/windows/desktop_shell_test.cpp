#include "desktop_shell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <functional>
#include <vector>

#include "app_test_support.h"
#include "message_notifier.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using apptest::read_text;
using apptest::TempFolder;
using apptest::write_text;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

TEST(DesktopShell, HelpOpensThePageBesideTheProgramAndMissingManualsAreReported) {
  TNotifierCapture messages;
  {
    TDesktopCapture desktop;
    ShowHelpContents();
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0], QUrl::fromLocalFile(QDir(ProgramFolder()).filePath("KORBA_2015.html")));
    EXPECT_TRUE(QFileInfo(desktop.Opened()[0].toLocalFile()).isFile());
    EXPECT_EQ(messages.Count(), 0);

    // The manuals are documents placed beside the program by the user; a
    // missing one is named, and nothing is started (never a script).
    ShowUsersManual();
    ShowTechnicalManual();
    EXPECT_EQ(desktop.Opened().size(), 1u);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_TRUE(messages.Messages()[0].Text.contains("\"KORBA 2015 Users Manual.pdf\" is not in the program's folder"));
    EXPECT_TRUE(messages.Messages()[1].Text.contains("\"KORBATechnicalManual.pdf\""));
  }
  {
    // No web browser.
    TDesktopCapture desktop(false);
    messages.Clear();
    CheckForUpdates();
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0].path(), "/checkupdates/check/check.php");
    EXPECT_EQ(desktop.Opened()[0].query(), "KORBA;2015.7.3;03/30/16");
    EXPECT_TRUE(messages.Last().startsWith("No web browser could be started to open\nhttps://"));
  }
  EXPECT_EQ(GetVersionText(), "2015.7.3");
  EXPECT_EQ(ReleaseDate(), QDate(2016, 3, 30));
}

// Lets the desktop's opener run to its end and its answer arrive.
void AwaitOpeners() {
  for (QDeadlineTimer deadline(20000); !deadline.hasExpired();) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty()) return;
  }
  ADD_FAILURE() << "the desktop's opener did not end";
}

// The desktop's opener (xdg-open) starts whenever it is installed, even
// where no program takes the document: only its exit status tells. A stand-
// in placed first on the search path writes down what it was handed and
// answers with the status the test chose.
TEST(DesktopShell, WhenTheDesktopsOpenerFindsNoProgramTheUserIsToldWhatAndWhere) {
  TempFolder dir;
  const fs::path bin = dir.file("bin");
  fs::create_directories(bin);
  write_text(bin / "xdg-open",
             "#!/bin/sh\n"
             "here=\"$(dirname \"$0\")\"\n"
             "printf '%s\\n' \"$@\" >> \"$here/args.txt\"\n"
             "exit \"$(cat \"$here/status\")\"\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
  const fs::path report = dir.file("pile A.kb7o");
  write_text(report, "report\r\n");
  const QString help = QDir::toNativeSeparators(QDir(ProgramFolder()).filePath("KORBA_2015.html"));
  const QString update = "https://www.korba.example/checkupdates/check/check.php?KORBA;2015.7.3;03/30/16";

  struct Case {
    const char* name;
    std::function<void()> command;
    QString handed;
    QString failure;
  };
  const Case cases[] = {
      {"help", [] { ShowHelpContents(); }, help, "No web browser could be started to open\n" + help},
      {"update page", [] { CheckForUpdates(); }, update, "No web browser could be started to open\n" + update},
      {"report, no editor set", [&] { EXPECT_TRUE(EditTextFile("", Q(report))); }, Q(report),
       "No text editor could be started to open\n" + Q(report)},
  };
  TNotifierCapture messages;
  for (const int status : {0, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", status " + std::to_string(status));
      write_text(bin / "status", std::to_string(status) + "\n");
      fs::remove(bin / "args.txt");
      messages.Clear();
      c.command();
      AwaitOpeners();
      EXPECT_EQ(read_text(bin / "args.txt"), c.handed.toStdString() + "\n");
      if (status == 0) {
        EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
      } else {
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().toStdString(), c.failure.toStdString());
        EXPECT_EQ(messages.Messages()[0].Type, TMsgDlgType::Warning);
      }
    }
  }
  qputenv("PATH", path);
}

TEST(DesktopShell, EditorGetsTheFilePathAsOneArgument) {
  TempFolder dir;
  // An editor whose own path has blanks; it writes down the arguments it got.
  const fs::path editor = dir.file("my editor") / "edit file.sh";
  fs::create_directories(editor.parent_path());
  write_text(editor,
             "#!/bin/sh\n"
             "out=\"$(dirname \"$0\")/args\"\n"
             "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.txt\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  const fs::path report = dir.file("my project") / "pile A.kb7o";
  fs::create_directories(report.parent_path());
  write_text(report, "report\r\n");
  EXPECT_EQ(ProjectTextFileName((report.parent_path() / "pile A.kb7d").string(), TProjectTextFile::Output),
            report.string());

  TNotifierCapture messages;
  TDesktopCapture desktop;
  EXPECT_TRUE(EditTextFile(Q(editor), Q(report)));
  const fs::path args = editor.parent_path() / "args.txt";
  for (QDeadlineTimer deadline(20000); !fs::exists(args) && !deadline.hasExpired();) QThread::msleep(20);
  EXPECT_EQ(read_text(args), "1\n" + report.string() + "\n");
  EXPECT_TRUE(desktop.Opened().empty());

  // No editor set: the desktop's program for the file.
  EXPECT_TRUE(EditTextFile("", Q(report)));
  ASSERT_EQ(desktop.Opened().size(), 1u);
  EXPECT_EQ(desktop.Opened()[0], QUrl::fromLocalFile(Q(report)));
  EXPECT_EQ(messages.Count(), 0);

  // An editor that cannot be started, and a file that is not there.
  EXPECT_FALSE(EditTextFile(Q(dir.file("no editor")), Q(report)));
  EXPECT_EQ(messages.Last().toStdString(), "An error occurred in running the Word Processor\n" +
                                               dir.file("no editor").string() + "\nto open " + report.string());
  EXPECT_FALSE(EditTextFile(Q(editor), Q(dir.file("pile B.kb7o"))));
  EXPECT_TRUE(messages.Last().contains("pile B.kb7o does not exist"));
  EXPECT_EQ(messages.Count(), 2);
}

}  // namespace
}  // namespace korba
