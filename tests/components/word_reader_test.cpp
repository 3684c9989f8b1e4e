// Reading the program's text files word by word: typed reads, line handling
// and the messages that tell the user where a file is wrong.
#include "word_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

#include "child_process.h"

namespace korba {
namespace {

namespace fs = std::filesystem;

class WordReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("korba_word_reader_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& content) {
    const auto path = dir_ / ("file" + std::to_string(++count_) + ".txt");
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string MessageOf(const std::function<void()>& read) {
    try {
      read();
    } catch (const EInOutError& e) {
      return e.what();
    }
    return "(no error)";
  }

  std::filesystem::path dir_;
  int count_ = 0;
};

constexpr const char* kIncomplete = "This file either invalid or incomplete.";

TEST_F(WordReaderTest, SplitsAtBlanksAndTabsAndKeepsTheLineText) {
  const std::string line = "  1.5\t2   abc ";
  TWordReader r(Write(line + "\n"));
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.Lines()[0].Words, (std::vector<std::string>{"1.5", "2", "abc"}));
  EXPECT_EQ(r.Lines()[0].LineText, line);
  EXPECT_EQ(r.WordCount(), 3);
}

TEST_F(WordReaderTest, SplitLineTrimsControlCharactersAndSplitsAtBlanksAndTabsOnly) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {{"", {}},
                        {" \t \x01", {}},
                        {"\x01\x02" "a\x03", {"a"}},
                        {"a\x01 b", {"a\x01", "b"}},
                        {"a\x01\x01" "b", {"a\x01\x01" "b"}},
                        {"a \x01\x02 b\t\tc", {"a", "b", "c"}},
                        {"x\r", {"x"}}};
  for (const Case& c : cases) {
    const TWordContainer line = TWordReader::SplitLine(c.line);
    EXPECT_EQ(line.Words, c.words) << c.line;
    EXPECT_EQ(line.LineText, c.line);
  }
}

// A file whose line ends are not recognised is one long line; it must still
// be read in time proportional to its length.
TEST_F(WordReaderTest, OneLongLineIsReadInLinearTime) {
  std::string content;
  for (int i = 0; i < 60000; ++i) content += "1.25 7\r";
  const auto start = std::chrono::steady_clock::now();
  TWordReader r(Write(content));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.WordCount(), 60001);
  EXPECT_EQ(r.Lines()[0].Words.back(), "7");
  EXPECT_LT(seconds, 10.0);
}

TEST_F(WordReaderTest, CrLfLineEndsBelongToNoWordAndNoLineText) {
  TWordReader r(Write("12 abc\r\nlast 7\r\n"));
  EXPECT_EQ(r.ReadInteger(), 12);
  EXPECT_EQ(r.ReadWord(), "abc");
  EXPECT_EQ(r.ReadWord(), "last");
  EXPECT_EQ(r.ReadInteger(), 7);
  EXPECT_EQ(r.Lines()[0].LineText, "12 abc");
  EXPECT_EQ(r.Lines().size(), 2u);
}

TEST_F(WordReaderTest, EmptyFileGivesOneLineWithoutWords) {
  TWordReader r(Write(""));
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.WordCount(), 0);
  EXPECT_FALSE(r.EndOfData());
  EXPECT_EQ(MessageOf([&] { r.ReadWord(); }), kIncomplete);
}

TEST_F(WordReaderTest, LastLineWithoutLineEndIsRead) {
  TWordReader r(Write("a\nb"));
  EXPECT_EQ(r.Lines().size(), 2u);
  EXPECT_EQ(r.ReadWord(), "a");
  EXPECT_EQ(r.ReadWord(), "b");
}

TEST_F(WordReaderTest, FloatReadsNameLineAndItem) {
  TWordReader r(Write("1\n2\n3\n1.5 2 x\n"));
  for (int i = 0; i < 3; ++i) r.ReadLine();
  EXPECT_EQ(r.ReadFloat(), 1.5L);
  EXPECT_EQ(r.ReadFloat(), 2.0L);
  EXPECT_EQ(MessageOf([&] { r.ReadFloat(); }),
            "Error on Line 4 Item 3\rA floating point number was expected but not found.");
  EXPECT_EQ(r.LineIndex(), 3);  // the reader stays where it failed
}

TEST_F(WordReaderTest, TypedReadsAcceptAndRefuse) {
  struct Case {
    const char* word;
    bool isFloat;
    bool isInteger;
  };
  const Case cases[] = {{"1.5", true, false},   {"-2", true, true},         {"1e3", true, true},
                        {"7.0", true, true},    {"7.5", true, false},       {"2147483647", true, true},
                        {"-2147483648", true, true}, {"2147483648", true, false}, {"1,5", false, false},
                        {"inf", false, false},  {"nan", false, false},      {"1e99999", false, false},
                        {"abc", false, false},  {"+.5E-1", true, false}};
  for (const Case& c : cases) {
    TWordReader f(Write(std::string(c.word) + "\n"));
    EXPECT_EQ(MessageOf([&] { f.ReadFloat(); }) == "(no error)", c.isFloat) << c.word;
    TWordReader i(Write(std::string(c.word) + "\n"));
    const std::string message = MessageOf([&] { i.ReadInteger(); });
    if (c.isInteger)
      EXPECT_EQ(message, "(no error)") << c.word;
    else
      EXPECT_EQ(message, "Error on Line 1 Item 1\rAn integer was expected but not found.") << c.word;
  }
}

// Every file read here goes to or comes from the analysis, which reads
// doubles: a number it could not read back is refused where it stands.
TEST_F(WordReaderTest, FloatsBeyondTheNumbersOfTheAnalysisAreRefusedWithLineAndItem) {
  struct Case {
    const char* Word;
    bool Read;
  };
  for (const Case& c : {Case{"2.54E309", false}, Case{"1e999", false}, Case{"-1e999", false},
                        // the largest double, whose ten-digit text reads as 1.797693135E308
                        Case{"1.7976931348623157e308", false}, Case{"1e-330", false},
                        Case{"1.797693134e308", true}, Case{"-1.797693134E308", true}, Case{"4.95e-324", true},
                        Case{"2.2e-310", true}, Case{"0", true}, Case{"-0.0", true}}) {
    SCOPED_TRACE(c.Word);
    TWordReader r(Write(std::string("5 ") + c.Word + "\n"));
    EXPECT_EQ(r.ReadFloat(), 5.0L);
    EXPECT_EQ(MessageOf([&] { r.ReadFloat(); }),
              c.Read ? std::string("(no error)")
                     : "Error on Line 1 Item 2\rThe number " + std::string(c.Word) +
                           " is beyond the range of numbers the analysis reads.");
  }
  // A long row of digits is cut in the message.
  TWordReader r(Write("1" + std::string(400, '0') + "\n"));
  EXPECT_EQ(MessageOf([&] { r.ReadFloat(); }), "Error on Line 1 Item 1\rThe number " + std::string("1") +
                                                   std::string(31, '0') +
                                                   "... is beyond the range of numbers the analysis reads.");
}

TEST_F(WordReaderTest, ReadLineFinishesTheCurrentLine) {
  TWordReader r(Write("a b\nc d\n\ne\n"));
  EXPECT_EQ(r.ReadWord(), "a");
  EXPECT_EQ(r.ReadWord(), "b");
  EXPECT_EQ(r.LineIndex(), 0);  // the move to the next line waits for the next read
  EXPECT_EQ(r.ReadLine(), "a b");
  EXPECT_EQ(r.ReadWord(), "c");
  EXPECT_EQ(r.ReadLine(), "c d");
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadLine(), "e");
  EXPECT_TRUE(r.EndOfData());
  EXPECT_EQ(MessageOf([&] { r.ReadLine(); }), kIncomplete);
  EXPECT_EQ(MessageOf([&] { r.ReadWord(); }), kIncomplete);
}

TEST_F(WordReaderTest, WordReadOntoAnEmptyLineIsTheReadersError) {
  TWordReader a(Write("1\n\n2\n"));
  EXPECT_EQ(a.ReadInteger(), 1);
  EXPECT_EQ(MessageOf([&] { a.ReadWord(); }), kIncomplete);
  EXPECT_EQ(a.LineIndex(), 1);  // on the empty line
  TWordReader b(Write("1\n \t \n2\n"));
  EXPECT_EQ(b.ReadInteger(), 1);
  EXPECT_EQ(MessageOf([&] { b.ReadFloat(); }), kIncomplete);  // passed on unchanged
  EXPECT_EQ(MessageOf([&] { b.ReadInteger(); }), "(no error)");  // the next line's 2
}

TEST_F(WordReaderTest, EndOfDataOnlyAfterTheLastLineIsPassed) {
  TWordReader r(Write("x\n"));
  EXPECT_EQ(r.ReadWord(), "x");
  EXPECT_FALSE(r.EndOfData());
  EXPECT_EQ(MessageOf([&] { r.ReadWord(); }), kIncomplete);
  EXPECT_TRUE(r.EndOfData());
}

TEST_F(WordReaderTest, MissingFileAndFolderAreInputOutputErrors) {
  EXPECT_THROW(TWordReader((dir_ / "absent.txt").string()), EInOutError);
  EXPECT_THROW(TWordReader(dir_.string()), EInOutError);
}

// Only a regular file within the analysis's size limit is read, and the
// refusal names the file before a byte is read: a pipe would block the
// program for ever, /dev/zero fill the memory, a huge file take both.
TEST_F(WordReaderTest, WhatIsNoRegularFileOrTooLargeIsRefusedByNameBeforeItIsRead) {
  constexpr std::uintmax_t kLimit = 8u << 20;  // the analysis's own limit
  const fs::path pipe = dir_ / "pipe.kb7d";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path zero = dir_ / "zero.kb7d";
  fs::create_symlink("/dev/zero", zero);
  const fs::path huge = dir_ / "huge.kb7d";
  std::ofstream(huge, std::ios::binary) << "1 2\n";
  fs::resize_file(huge, kLimit + 1);
  const fs::path atLimit = dir_ / "at_limit.kb7d";
  std::ofstream(atLimit, std::ios::binary) << "1 2\n";
  fs::resize_file(atLimit, kLimit);

  const std::string notRegular = "It is not a regular file.";
  const std::string tooLarge = "It is larger than the 8388608 bytes (8 MiB) the program reads from a file.";
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {{pipe, notRegular}, {zero, notRegular}, {dir_, notRegular}, {huge, tooLarge}};
  for (const auto& c : cases) {
    // In a child with a time limit, so a read that blocks fails the test
    // instead of hanging the run.
    const test::ChildOutcome outcome = test::run_in_child(
        [&] { return MessageOf([&] { TWordReader reader(c.file.string()); }); }, {.file_size = {}, .seconds = 20});
    ASSERT_TRUE(outcome.finished) << c.file << outcome.text;
    EXPECT_EQ(outcome.text, "Cannot read the file " + c.file.string() + "\r" + c.reason);
  }
  // A file of exactly the limit is read.
  TWordReader r(atLimit.string());
  EXPECT_EQ(r.ReadInteger(), 1);
  EXPECT_EQ(MessageOf([&] { TWordReader((dir_ / "absent.txt").string()); }),
            "Cannot read the file " + (dir_ / "absent.txt").string() + "\rNo such file or directory");
}

// Numbers in files never follow the user's locale.
TEST_F(WordReaderTest, CommaLocaleStillReadsPointDecimals) {
  struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  TWordReader r(Write("1.5 x\n"));
  EXPECT_EQ(r.ReadFloat(), 1.5L);
  EXPECT_THROW(r.ReadFloat(), EInOutError);
  std::locale::global(previous);
}

}  // namespace
}  // namespace korba
