// Random and truncated entries and files: the evaluator and the word reader
// answer with a value or their own errors, never a crash, a hang, inf or NaN.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "expression_evaluator.h"
#include "word_reader.h"

namespace korba {
namespace {

// Letters of function names and constants make near-valid entries likely; the last two bytes lie
// outside ASCII and are negative where char is signed.
constexpr std::string_view kEntryAlphabet = "0123456789.+-*/^%&|=()!$eEpiPIsincoalgtqrfubdhx \t~,#\r\x9B\xC4";

const char* const kSeeds[] = {"2*(3.5+1)", "12^2/4", "sqrt2", "pi", "$1F", "-sin(-0.5)*3!", "1E-3*1000",
                              "3-(2-5)", "arctanh(0.5)+cosec1", "7.9%3=1|0&2", "((1+2)*(3+4))^0.5",
                              "round(2.5)+ceil1.2-floor-1.2", "ln(e)/log100"};

// Only EAssignError counts as a proper refusal: an exception of another type leaves this helper
// and fails the running test.
void ExpectValueOrAssignError(const std::string& text) {
  try {
    const long double v = EvaluateExpression(text);
    EXPECT_TRUE(std::isfinite(v)) << '"' << text << '"';
  } catch (const EAssignError&) {
  }
}

TEST(InputFuzz, EvaluatorGivesValuesOrItsOwnErrors) {
  // The fixed seed repeats the same entries on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20150101);
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, 24)(random);
    for (int i = 0; i < length; ++i)
      text += kEntryAlphabet[std::uniform_int_distribution<std::size_t>(0, kEntryAlphabet.size() - 1)(random)];
    ASSERT_NO_FATAL_FAILURE(ExpectValueOrAssignError(text));
  }
  for (std::string seed : kSeeds) {
    // The cut runs up to the full length: "pi" gives the heads "", "p", "pi" and the tails "pi",
    // "i", "".
    for (std::size_t cut = 0; cut <= seed.size(); ++cut) {
      ExpectValueOrAssignError(seed.substr(0, cut));
      ExpectValueOrAssignError(seed.substr(cut));
    }
  }
  // Large numbers and long chains stay bounded.
  ExpectValueOrAssignError("99999999999999999999999!");
  ExpectValueOrAssignError(std::string(200, '(') + "1" + std::string(200, ')'));
  ExpectValueOrAssignError("sin" + std::string(300, '-') + "1");
  std::string chain = "1";
  // Each round adds nine characters and ends in a minus, so the chain needs the closing "1" and
  // reaches 2702 characters.
  for (int i = 0; i < 300; ++i) chain += "^2*3/7%5-";
  ExpectValueOrAssignError(chain + "1");
}

TEST(InputFuzz, WordReaderGivesWordsOrItsOwnErrors) {
  const auto dir = std::filesystem::temp_directory_path() / ("korba_reader_fuzz_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "data.txt";
  // Three of the 22 characters are line feeds, so about one character in seven ends a line.
  constexpr std::string_view kFileAlphabet = "0123456789.-+eE x\t\r\n\n\n";
  std::mt19937 random(7);
  for (int n = 0; n < 1500; ++n) {
    std::string content;
    const int length = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < length; ++i)
      content += kFileAlphabet[std::uniform_int_distribution<std::size_t>(0, kFileAlphabet.size() - 1)(random)];
    // The temporary stream closes at the end of this statement, so the content is written before
    // the reader opens the file; binary mode keeps CR and LF as drawn.
    std::ofstream(path, std::ios::binary) << content;
    TWordReader reader(path.string());
    for (int step = 0; step < 40; ++step) {
      // The try sits inside the loop so that the same reader goes on after an error.
      try {
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
          case 0:
            reader.ReadWord();
            break;
          case 1:
            reader.ReadLine();
            break;
          case 2:
            EXPECT_TRUE(std::isfinite(reader.ReadFloat()));
            break;
          default:
            reader.ReadInteger();
            break;
        }
      } catch (const EInOutError&) {
      }
      // This holds after a failed read too; the index may equal the line count but not pass it.
      EXPECT_LE(reader.LineIndex(), static_cast<int>(reader.Lines().size()));
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korba
