// The safe write: a file is replaced only when its new contents were written
// in full; a full disk, a read-only folder or a folder in the file's place
// leave the old file byte for byte and name the file and the reason.
#include "safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"

namespace korba {
namespace {

namespace fs = std::filesystem;
using test::ChildLimits;
using test::ChildOutcome;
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

}  // namespace
}  // namespace korba
