// The safe write: a file is replaced only when its new contents were written
// in full; a full disk, a read-only folder or a folder in the file's place
// leave the old file byte for byte and name the file and the reason.
#include "safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "file_call_faults.h"
#include "test_files.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using test::ChildLimits;
using test::ChildOutcome;
using test::TFileCallFaults;
using test::read_text;
using test::run_in_child;
using test::TempFolder;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// Runs the write in a child under the limits; the child hands back "written"
// or the error text.
ChildOutcome WriteInChild(const std::function<bool(QString*)>& write, const ChildLimits& limits) {
  return run_in_child(
      [&] {
        QString error;
        return write(&error) ? std::string("written") : error.toStdString();
      },
      limits);
}

TEST(SafeFileWriter, ReplacesTheFileKeepingItsPermissionsAndLinks) {
  TempFolder folder;
  const fs::path file = folder.file("pile.kb7d");
  QString error;
  ASSERT_TRUE(WriteFileSafely(Q(file), "first\r\n", &error)) << error.toStdString();
  EXPECT_EQ(read_text(file), "first\r\n");

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileSafely(Q(file), QByteArray("second"), &error)) << error.toStdString();
  EXPECT_EQ(read_text(file), "second");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through a link the linked file is replaced and the link stays.
  fs::create_symlink(file, folder.file("link.kb7d"));
  ASSERT_TRUE(WriteFileSafely(Q(folder.file("link.kb7d")), "third", &error)) << error.toStdString();
  EXPECT_TRUE(fs::is_symlink(folder.file("link.kb7d")));
  EXPECT_EQ(read_text(file), "third");
  EXPECT_EQ(Names(folder.path()).size(), 2u) << "no temporary file is left behind";
}

// A file-size limit just above the old file's size fails the writes as a
// full disk does: in one piece and in several pieces the old file stays.
TEST(SafeFileWriter, FullDiskKeepsTheOldFileAndNamesTheReason) {
  TempFolder folder;
  const fs::path file = folder.file("pile.kb7d");
  const std::string old(4000, 'o');
  test::write_text(file, old);
  const QByteArray longer(9000, 'n');
  const ChildLimits limits{old.size() + 100};

  const std::vector<std::pair<const char*, std::function<bool(QString*)>>> writes = {
      {"in one piece", [&](QString* e) { return WriteFileSafely(Q(file), longer, e); }},
      {"in pieces",
       [&](QString* e) {
         TSafeFileWriter w(Q(file));
         bool ok = w.Open();
         for (int i = 0; ok && i < 9; ++i) ok = w.Write(longer.constData(), 1000);
         ok = ok && w.Commit();
         *e = w.ErrorString();
         return ok;
       }},
  };
  for (const auto& [name, write] : writes) {
    const ChildOutcome outcome = WriteInChild(write, limits);
    ASSERT_TRUE(outcome.finished) << name << outcome.text;
    EXPECT_EQ(outcome.text, "Cannot write the file " + file.string() + "\rFile too large") << name;
    EXPECT_EQ(read_text(file), old) << name;
    EXPECT_EQ(Names(folder.path()).size(), 1u) << name << ": no temporary file is left behind";
  }
  // Within the limit the write goes through.
  const ChildOutcome fits = WriteInChild([&](QString* e) { return WriteFileSafely(Q(file), "short", e); }, limits);
  EXPECT_EQ(fits.text, "written");
  EXPECT_EQ(read_text(file), "short");
}

TEST(SafeFileWriter, ReadOnlyFolderOrFileAndFoldersInThePlaceAreRefused) {
  TempFolder folder;
  const fs::path sub = folder.file("sub");
  fs::create_directory(sub);
  const fs::path file = sub / "pile.kb7d";
  test::write_text(file, "old");
  for (const fs::path& p : {folder.path(), sub, file}) test::give_to_ordinary_user(p);
  const auto write = [&](QString* e) { return WriteFileSafely(Q(file), "new", e); };

  fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
  ChildOutcome outcome = WriteInChild(write, {.file_size = {}, .ordinary_user = true});
  if (outcome.skipped) GTEST_SKIP() << "an ordinary user's rights cannot be taken on here";
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "Cannot write the file " + file.string() +
                              "\rNo temporary file can be created in its folder: Permission denied");
  EXPECT_EQ(read_text(file), "old");

  fs::permissions(sub, fs::perms::owner_all);
  fs::permissions(file, fs::perms::owner_read);
  outcome = WriteInChild(write, {.file_size = {}, .ordinary_user = true});
  EXPECT_EQ(outcome.text, "Cannot write the file " + file.string() + "\rPermission denied");
  EXPECT_EQ(read_text(file), "old");
  EXPECT_EQ(Names(sub).size(), 1u);

  // A folder of that name is never replaced by a file.
  QString error;
  EXPECT_FALSE(WriteFileSafely(Q(folder.path()), "new", &error));
  EXPECT_EQ(error.toStdString(), "Cannot write the file " + folder.path().string() + "\rIt is not a regular file.");
  EXPECT_TRUE(fs::is_directory(folder.path()));
}

// Two files that belong together: when the second cannot be put into place
// the first gets its old file back (same contents, same permissions; kept
// by a hard link, or by a copy where the file system has none), or goes
// again when it had none; no temporary file or kept copy is left.
TEST(SafeFileWriter, FilesCommittedTogetherChangeTogetherOrNotAtAll) {
  const struct {
    const char* name;
    bool firstExisted;
    int code;
    bool noLinks;
  } cases[] = {{"input/output error", true, EIO, false},
               {"full disk", true, ENOSPC, false},
               {"no hard links", true, EIO, true},
               {"first file new", false, EIO, false}};
  for (const auto& c : cases) {
    TempFolder folder;
    const fs::path first = folder.file("pile.kb7d");
    const fs::path second = folder.file("pile.cpt");
    if (c.firstExisted) {
      test::write_text(first, "old project");
      fs::permissions(first, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    test::write_text(second, "old cpt");
    const auto pair = [&](QString* error) {
      TSafeFileWriter a(Q(first)), b(Q(second));
      const bool written = a.Open() && a.Write("new project") && b.Open() && b.Write("new cpt");
      return written && TSafeFileWriter::CommitTogether({&a, &b}, error);
    };
    QString error;
    {
      TFileCallFaults fault(".cpt", c.code, c.noLinks);
      EXPECT_FALSE(pair(&error)) << c.name;
      EXPECT_EQ(TFileCallFaults::From.size(), 2u) << c.name << ": the first file was put into place";
    }
    EXPECT_EQ(error.toStdString(), "Cannot write the file " + second.string() + "\r" + std::strerror(c.code))
        << c.name;
    if (c.firstExisted) {
      EXPECT_EQ(read_text(first), "old project") << c.name;
      EXPECT_EQ(fs::status(first).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.name;
    } else {
      EXPECT_FALSE(fs::exists(first)) << c.name;
    }
    EXPECT_EQ(read_text(second), "old cpt") << c.name;
    EXPECT_EQ(Names(folder.path()).size(), c.firstExisted ? 2u : 1u) << c.name << ": nothing else is left";

    // Without the fault both are replaced and nothing else is left.
    ASSERT_TRUE(pair(&error)) << error.toStdString();
    EXPECT_EQ(read_text(first), "new project");
    EXPECT_EQ(read_text(second), "new cpt");
    EXPECT_EQ(Names(folder.path()).size(), 2u) << c.name;
  }
}

// When the second file cannot be put into place and the first cannot get
// its old contents back either, no file is lost: the message says which
// file was replaced all the same and names the file that keeps its old
// contents, which is still there, byte for byte.
TEST(SafeFileWriter, AnOldFileThatCannotBePutBackIsKeptAndNamed) {
  for (const bool noLinks : {false, true}) {
    SCOPED_TRACE(noLinks ? "kept by a copy" : "kept by a hard link");
    TempFolder folder;
    const fs::path first = folder.file("pile.kb7d");
    const fs::path second = folder.file("pile.cpt");
    test::write_text(first, "old project");
    test::write_text(second, "old cpt");
    QString error;
    {
      TFileCallFaults fault(".cpt", EIO, noLinks, /*putBackFails=*/true);
      TSafeFileWriter a(Q(first)), b(Q(second));
      ASSERT_TRUE(a.Open() && a.Write("new project") && b.Open() && b.Write("new cpt"));
      EXPECT_FALSE(TSafeFileWriter::CommitTogether({&a, &b}, &error));
    }
    std::vector<std::string> kept;
    for (const std::string& name : Names(folder.path()))
      if (name != "pile.kb7d" && name != "pile.cpt") kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u) << "the old project's second name, and no temporary file";
    EXPECT_EQ(read_text(folder.file(kept[0])), "old project");
    EXPECT_EQ(read_text(first), "new project");
    EXPECT_EQ(read_text(second), "old cpt");
    EXPECT_EQ(error.toStdString(), "Cannot write the file " + second.string() + "\rInput/output error" +
                                       "\rThe file " + first.string() +
                                       " was replaced all the same and could not be put back: Input/output error" +
                                       "\rIts old contents are in " + folder.file(kept[0]).string());
  }
}

// A name may use all 255 bytes the file system allows; the temporary file's
// name and the old file's kept copy are cut to fit, never inside a UTF-8
// character, and are still told apart by the process and a random tag.
TEST(SafeFileWriter, FilesWithTheLongestNamesAreWritten) {
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\u00e9";  // two bytes each
  for (const std::string& name : {std::string(250, 'p') + ".kb7d", accented + ".kb7d"}) {
    ASSERT_EQ(name.size(), 255u);
    TempFolder folder;
    const fs::path first = folder.file(name);
    const fs::path second = folder.file(name.substr(0, 250) + ".cpt");
    QString error;
    EXPECT_TRUE(WriteFileSafely(Q(first), "one", &error)) << error.toStdString();
    EXPECT_EQ(read_text(first), "one");

    TFileCallFaults record("", 0);
    test::write_text(second, "old");
    TSafeFileWriter a(Q(first)), b(Q(second));
    ASSERT_TRUE(a.Open() && a.Write("two") && b.Open() && b.Write("new"));
    EXPECT_TRUE(TSafeFileWriter::CommitTogether({&a, &b}, &error)) << error.toStdString();
    EXPECT_EQ(read_text(first), "two");
    EXPECT_EQ(read_text(second), "new");
    EXPECT_EQ(Names(folder.path()).size(), 2u);
    ASSERT_EQ(TFileCallFaults::From.size(), 2u);
    for (const std::string& temporary : TFileCallFaults::From) {
      EXPECT_LE(temporary.size(), 255u);
      const QByteArray bytes = QByteArray::fromStdString(temporary);
      EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "a whole UTF-8 text";
    }
    EXPECT_NE(TFileCallFaults::From[0], TFileCallFaults::From[1]);
  }
}

}  // namespace
}  // namespace korba
