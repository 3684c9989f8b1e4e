#include "desktop_shell.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <filesystem>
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
    EXPECT_TRUE(messages.Last().startsWith("No web browser could be started to open https://"));
  }
  EXPECT_EQ(GetVersionText(), "2015.7.3");
  EXPECT_EQ(ReleaseDate(), QDate(2016, 3, 30));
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
  EXPECT_TRUE(messages.Last().startsWith("An error occurred in running the Word Processor"));
  EXPECT_FALSE(EditTextFile(Q(editor), Q(dir.file("pile B.kb7o"))));
  EXPECT_TRUE(messages.Last().contains("pile B.kb7o does not exist"));
  EXPECT_EQ(messages.Count(), 2);
}

}  // namespace
}  // namespace korba
