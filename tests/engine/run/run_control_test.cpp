// Run control through the real library: the entry's options, names.dat,
// the report header and date block, refusals, and repeatability.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "child_process.h"
#include "engine_harness.h"
#include "run/routines.h"

namespace {

using namespace korba::test;
namespace fs = std::filesystem;

// Searches from the end and returns the last line that holds anything but spaces, with its leading
// blanks kept, so callers can compare the indentation too. A text of blank lines or no text at all
// gives an empty string. The refusal tests rely on the reason for a refusal standing last in the
// report.
std::string last_nonblank_line(const std::string& text) {
  auto lines = lines_of(text);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find_first_not_of(' ') != std::string::npos) return *it;
  return {};
}

// Runs the engine in a child process on the files of a folder, under the
// limits; hands back the status and what the engine wrote on standard error.
std::pair<int, std::string> run_engine_in_child(const TempFolder& folder, const ChildLimits& limits) {
  // The child can hand back one string only, so the status goes on its first line and the error
  // text follows, as in "1" then the message. Code after the call splits it again at the first
  // line end.
  const ChildOutcome outcome = run_in_child(
      [&] {
        const fs::path errors = folder.file("stderr.txt");
        // Redirected inside the child and before the engine is called, so the engine's messages
        // land in a file of the folder while the standard error of the test process stays as it
        // was.
        std::freopen(errors.c_str(), "w", stderr);
        int status = 0;
        {
          // The engine looks for names.dat in the current folder, so the folder is entered for the
          // call alone. The inner block ends the object's life before the error file is read.
          CurrentFolder here(folder.path());
          status = call_engine(3);
        }
        // Closed before the file is read, so that nothing still held in the stream's buffer is
        // missing from the text.
        std::fclose(stderr);
        return std::to_string(status) + "\n" + read_text(errors);
      },
      limits);
  // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
  // returns one. The check matters because text without a leading number would be read below as
  // status 0.
  EXPECT_TRUE(outcome.finished) << outcome.text;
  const std::size_t eol = outcome.text.find('\n');
  // The conversion stops at the line end, so "1", a line end and a message give the status 1 and
  // the message. Text without a line end gives an empty error string instead of a position past
  // the end.
  return {std::atoi(outcome.text.c_str()), eol == std::string::npos ? "" : outcome.text.substr(eol + 1)};
}

// The folder holds everything a run needs, so a return of 1 can come from the option alone. The
// earlier report serves as a marker: an engine that opened its output before looking at the option
// would wipe it.
TEST(EntryPoint, OptionsOtherThanThreeTouchNoFile) {
  TempFolder folder;
  folder.write("names.dat", standard_names(folder.path()));
  folder.write("project.kb7d", one_layer_sand_us().text());
  folder.write("project.cpt", cpt_text(1, {}));
  folder.write("project.kb7o", "an earlier report\n");
  CurrentFolder here(folder.path());
  for (int option : {0, 2, 4, -3, 1 << 30}) {
    EXPECT_EQ(call_engine(option), 1) << option;
    EXPECT_FALSE(fs::exists(folder.file("project.kb7p"))) << option;
    EXPECT_EQ(read_text(folder.file("project.kb7o")), "an earlier report\n") << option;
  }
  // The control: the same folder and files do run with option 3. Without it the refusals above
  // could be due to a faulty set-up.
  EXPECT_EQ(call_engine(3), 0);
  EXPECT_TRUE(fs::exists(folder.file("project.kb7p")));
}

// The hand-written one-sand-layer US example: everything up to the results
// banner, byte for byte, with the clock fixed.
TEST(Report, HeaderDateBlockAndInputEchoOfOneSandLayer) {
  // Pins the text that the user reads first, trailing blanks included. The printed area can be
  // checked by hand: pi/4 x (24^2 - 23^2) = pi/4 x 47 = 36.91 in2.
  ProjectSpec p = one_layer_sand_us();
  TempFolder folder;
  EngineFiles files;
  files.project = p.text();
  EngineRun run = run_engine_in(folder, files);
  ASSERT_EQ(run.status, 0) << run.report;
  // The one line that differs from run to run, as the folder is temporary; it is put together here
  // so that the rest can be compared as fixed text.
  const std::string path_line = "     Path to file locations      : " + folder.path().string() + "/\n";
  const std::string expected =
      "     =========================================================================\n"
      "\n"
      "                      KORBA for Windows, Version 2015.7.3    \n"
      "\n"
      "                       A Program for Analyzing the Axial Capacity \n"
      "                       and Short-term Settlement of Driven Piles \n"
      "                                 under Axial Loading. \n"
      "\n"
      "     =========================================================================\n"
      "\n"
      "\n" +
      path_line +
      "     Name of input data file     : project.kb7d\n"
      "     Name of output file         : project.kb7o\n"
      "     Name of plot output file    : project.kb7p\n"
      "\n"
      "     -------------------------------------------------------------------------\n"
      "                          Time and Date of Analysis\n"
      "     -------------------------------------------------------------------------\n"
      "\n"
      "               Date:  March 05, 2016     Time:  09:04:07\n"
      "\n"
      "\n"
      "\n"
      "1\n"
      "          *********************\n"
      "          * INPUT INFORMATION *\n"
      "          *********************\n"
      "\n"
      "\n"
      "\n"
      "          TEST PILE                                                             \n"
      "\n"
      "          DESIGNER   : TEST ENGINEER                                               \n"
      "\n"
      "          JOB NUMBER : JOB 1                                                       \n"
      "\n"
      "\n"
      "          METHOD FOR UNIT LOAD TRANSFERS : \n"
      "\n"
      "          - API RP 2A (American Petroleum Institute)\n"
      "            Unfactored Unit Side Friction and Unit Side Resistance are used.\n"
      "\n"
      "\n"
      "\n"
      "          COMPUTATION METHOD(S) FOR PILE CAPACITY : \n"
      "\n"
      "          - API RP 2A (American Petroleum Institute)\n"
      "\n"
      "\n"
      "          TYPE OF LOADING : \n"
      "          - COMPRESSION  \n"
      "\n"
      "\n"
      "          PILE TYPE : \n"
      "\n"
      "          Steel pipe pile or non-tapered portion of monotube pile\n"
      "          - Close-Ended Pile\n"
      "\n"
      "\n"
      "          DATA FOR AXIAL STIFFNESS : \n"
      "\n"
      "          - MODULUS OF ELASTICITY     = 0.290E+08 PSI\n"
      "          - CROSS SECTION AREA        =     36.91 IN2\n"
      "\n"
      "\n"
      "          CIRCULAR PILE PROPERTIES : \n"
      "\n"
      "          - OUTSIDE DIAMETER, OD      =     24.00 IN.\n"
      "          - INTERNAL DIAMETER, ID     =     23.00 IN.\n"
      "          - TOTAL PILE LENGTH, TL     =     20.00 FT.\n"
      "          - PILE STICKUP LENGTH, PSL  =      0.00 FT.\n"
      "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.\n"
      "          - INCREMENT OF PILE LENGTH\n"
      "            USED IN COMPUTATION       =      1.00 FT.\n"
      "          - LENGTH OF ENHANCED \n"
      "            END SECTION               =     20.00 FT.\n"
      "          - INTERNAL DIAMETER OF \n"
      "            ENHANCED END SECTION      =     23.00 IN.\n"
      "\n"
      "\n"
      "          PLUGGED/UNPLUGGED CONDITIONS : \n"
      "          Internal Pile Plug Calculated by Program\n"
      "\n"
      "\n"
      "\n"
      "          SOIL INFORMATIONS :\n"
      "\n" +
      std::string(63, ' ') + "\n" +
      "\n"
      "                            LATERAL    EFFECTIVE    FRICTION   BEARING\n"
      "                    SOIL    EARTH      UNIT         ANGLE      CAPACITY\n"
      "           DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR\n"
      "            FT.                        LB/CF\n"
      "             0.00   SAND      0.80        60.00        30.00     20.00\n"
      "            50.00   SAND      0.80        60.00        30.00     20.00\n"
      "\n"
      "\n"
      "\n"
      "          MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED \n"
      "          UNIT      UNIT      SHEAR      SHEAR     BLOW   UNIT SKIN  UNIT END\n"
      "          FRICTION  BEARING   STRENGTH   STRENGTH  COUNT  FRICTION   BEARING\n"
      "            KSF       KSF        KSF       KSF               KSF       KSF\n"
      "          0.100E+08* 0.100E+08*    0.000     0.000   0.00      0.000     0.000\n"
      "          0.100E+08* 0.100E+08*    0.000     0.000   0.00      0.000     0.000\n"
      "\n"
      "          * MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING \n"
      "            WERE SET TO BE 0.10E+08 BECAUSE THE USER DOES NOT \n"
      "            PLAN TO LIMIT THE COMPUTED DATA.\n"
      "\n"
      "\n"
      "\n"
      "                   LRFD FACTOR  LRFD FACTOR    \n"
      "                    ON UNIT      ON UNIT       \n"
      "           DEPTH    FRICTION     BEARING   \n"
      "            FT.\n"
      "             0.00    1.000       1.000\n"
      "            50.00    1.000       1.000\n"
      "\n"
      "\n" +
      std::string(63, ' ') + "\n" +
      "\n"
      "                  PLASTIC    YIELD      Qc                             \n"
      "                   INDEX    STRESS     FROM                            \n"
      "           DEPTH     PI      RATIO     CPT                             \n"
      "            FT.      %                 KSF\n"
      "             0.00   0.00     0.00    0.000E+00\n"
      "            50.00   0.00     0.00    0.000E+00\n"
      "\n"
      "\n"
      "1\n"
      "          **********************\n"
      "          * COMPUTATION RESULT *\n"
      "          **********************\n";
  // The report goes on with the result tables, so only its head is compared. The size is checked
  // first, so a report that broke off early fails as too short before the long texts are compared.
  ASSERT_GE(run.report.size(), expected.size());
  EXPECT_EQ(run.report.substr(0, expected.size()), expected);
}

// Converts the US example field by field. The layer is taken down to 20 m because the profile must
// reach the embedded length plus two diameters, here 10 + 2 x 0.6 = 11.2 m.
TEST(Report, SiRunUsesSiLabels) {
  ProjectSpec p = one_layer_sand_us();
  p.units = 2;
  p.outside_diameter = 600;
  p.inside_diameter = 560;
  p.total_length = 10;
  p.modulus = 200000000;
  p.layers[0].bottom = 20;
  p.layers[0].top.unit_weight = 10;
  EngineRun run = run_engine(p);
  ASSERT_EQ(run.status, 0) << run.report;
  // Each text is looked for together with the line end after it, so it must close its printed
  // line. The blanks at the end of some labels therefore count.
  for (const char* line : {"          - OUTSIDE DIAMETER, OD      =    600.00 MM.",
                           "          - TOTAL PILE LENGTH, TL     =     10.00 M. ",
                           "          - MODULUS OF ELASTICITY     = 0.200E+09 KPA",
                           // pi/4 (600^2 - 560^2) mm2 = 0.0364 m2, to three figures at least
                           "          - CROSS SECTION AREA        =   0.03644 M2 ",
                           "            M.                         KN/CM",
                           "            KPA       KPA        KPA       KPA               KPA       KPA",
                           "              M.           KN.           KN.          KN."})
    EXPECT_NE(run.report.find(std::string(line) + "\n"), std::string::npos) << line;
  // Looks through the whole report, so one US label left in any table or heading of an SI run
  // fails the test, also in places the list above does not name.
  EXPECT_EQ(run.report.find("FT."), std::string::npos);
  EXPECT_EQ(run.report.find("KIP"), std::string::npos);
}

// One setting of the fixed clock and the date line it must give. The line is held without its line
// end, which the test adds.
struct DateCase {
  const char* clock;
  const char* line;  // empty: the head alone
};

// Day and time are padded with zeros, but a year below 1000 is padded with a blank, as in ",
// 987". Months 13 and 0 have no name: the heading is still written and the date line is left out.
TEST(DateBlock, MonthNamesAndZeroPadding) {
  const DateCase cases[] = {
      {"2016-03-05 09:04:07", "               Date:  March 05, 2016     Time:  09:04:07"},
      {"2015-01-31 23:59:59", "               Date:  January 31, 2015     Time:  23:59:59"},
      {"2020-09-01 00:00:00", "               Date:  September 01, 2020     Time:  00:00:00"},
      {"2021-12-10 10:10:10", "               Date:  December 10, 2021     Time:  10:10:10"},
      {"987-05-02 01:02:03", "               Date:  May 02,  987     Time:  01:02:03"},
      {"2016-13-05 09:04:07", ""},
      {"2016-00-05 09:04:07", ""},
  };
  const std::string head =
      "     -------------------------------------------------------------------------\n"
      "                          Time and Date of Analysis\n"
      "     -------------------------------------------------------------------------\n"
      "\n";
  for (const DateCase& c : cases) {
    // The last argument lets each case replace a value already in the environment. The variable is
    // removed right after the call, so that no later test in this process inherits a fixed clock.
    setenv("KORBA_FIXED_CLOCK", c.clock, 1);
    auto state = korba::make_engine_state();
    korba::WRITE_ANALYSIS_DATE(*state);
    unsetenv("KORBA_FIXED_CLOCK");
    // The first character tells whether a line is expected: for an empty text it is the
    // terminating zero, and the heading alone is wanted.
    const std::string want = head + (*c.line ? std::string(c.line) + "\n" : std::string());
    EXPECT_EQ(state->report.buffered(), want) << c.clock;
  }
}

TEST(DateBlock, RealClockWritesAPlausibleDate) {
  // The variable may have been set in the environment the tests were started from, which would
  // leave the real clock untested.
  unsetenv("KORBA_FIXED_CLOCK");
  auto state = korba::make_engine_state();
  korba::WRITE_ANALYSIS_DATE(*state);
  auto lines = lines_of(state->report.buffered());
  // Four lines of heading (rule, title, rule, blank) and the date line, which is therefore at
  // index 4. This must be an ASSERT because that index is used next.
  ASSERT_EQ(lines.size(), 5u);
  // Fifteen blanks and the seven characters of "Date:  " make 22. The date itself depends on the
  // day of the run, so only the fixed parts are compared.
  EXPECT_EQ(lines[4].substr(0, 22), "               Date:  ");
  EXPECT_NE(lines[4].find("Time:  "), std::string::npos);
}

// ---- names.dat -------------------------------------------------------------

TEST(RunControlFile, MissingFileOrLineEndsTheRunWithoutAReport) {
  TempFolder folder;
  const std::string names = standard_names(folder.path());
  auto lines = lines_of(names);
  // names.dat cut after 0..4 of its five lines.
  for (std::size_t keep = 0; keep < 5; ++keep) {
    std::string cut;
    for (std::size_t i = 0; i < keep; ++i) cut += lines[i] + "\r\n";
    EngineFiles files;
    files.project = one_layer_sand_us().text();
    files.names = cut;
    EngineRun run = run_engine_in(folder, files);
    EXPECT_EQ(run.status, 1) << keep;
    EXPECT_FALSE(run.report_written) << keep;
    EXPECT_FALSE(run.plot_written) << keep;
  }
  // An empty path line is refused the same way.
  EngineFiles files;
  files.project = one_layer_sand_us().text();
  // The third line, the path of the report, holds blanks only. All five lines are present, so the
  // refusal comes from the content of the line and not from the line count.
  files.names = lines[0] + "\r\n" + lines[1] + "\r\n   \r\n" + lines[3] + "\r\n" + lines[4] + "\r\n";
  EXPECT_EQ(run_engine_in(folder, files).status, 1);

  // No names.dat at all.
  TempFolder empty;
  // The engine is called directly here, without the harness writing a names.dat first. The folder
  // must still be empty afterwards: a refused run leaves no output of its own behind.
  CurrentFolder here(empty.path());
  EXPECT_EQ(call_engine(3), 1);
  EXPECT_TRUE(fs::is_empty(empty.path()));
}

TEST(RunControlFile, PathOf255CharactersRunsAndOf256IsRefused) {
  TempFolder folder;
  const std::string base = (folder.path() / "").string();
  for (std::size_t length : {std::size_t{255}, std::size_t{256}}) {
    // The base already ends in a slash and ".kb7d" takes five characters, so the filler makes up
    // the rest. With a base of 20 characters and a length of 255 it is 230 long: 20 + 230 + 5 =
    // 255.
    const std::string name = std::string(length - base.size() - 5, 'p') + ".kb7d";
    const std::string project = base + name;
    ASSERT_EQ(project.size(), length);
    // The project is written under its long name for both lengths, so at 256 the file does exist
    // and the refusal cannot be put down to a missing file.
    folder.write(name, one_layer_sand_us().text());
    EngineFiles files;
    files.project = one_layer_sand_us().text();
    files.names = "2015.7.3\r\n" + project + "\r\n" + base + "r.kb7o\r\n" + base + "r.kb7p\r\n" + base +
                  "project.cpt\r\n";
    // The run at 255 leaves its report in the same folder. Unless it is removed, the check that
    // the run at 256 writes none would find the old one.
    fs::remove(folder.file("r.kb7o"));
    EngineRun run = run_engine_in(folder, files);
    EXPECT_EQ(run.status, length == 255 ? 0 : 1) << length;
    // The refused path is never cut short and opened: no report is written.
    EXPECT_EQ(fs::exists(folder.file("r.kb7o")), length == 255) << length;
  }
}

// An output path that names an input file (or the other output) would wipe
// it when the output is created: the run is refused and every input is left
// as it was. Paths are compared as files, so "./" or ".." spellings count too.
TEST(RunControlFile, OutputNamingAnInputOrTheOtherOutputIsRefused) {
  // Each case makes one output path meet another file of the run, partly through a different
  // spelling, so comparing the paths as text would miss some of them.
  struct Case {
    const char* name;
    const char* report;  // relative to the folder
    const char* plot;
    bool report_written;  // the report can hold the message
  };
  const Case cases[] = {
      {"report is the project", "project.kb7d", "project.kb7p", false},
      {"report is the CPT file", "sub/../project.cpt", "project.kb7p", false},
      {"plot-data file is the project", "project.kb7o", "./project.kb7d", true},
      {"plot-data file is the CPT file", "project.kb7o", "project.cpt", true},
      {"plot-data file is the report", "project.kb7o", "./project.kb7o", true},
  };
  const std::string project = one_layer_sand_us().text();
  const std::string cpt = cpt_text(1, {{0, 10}, {20, 100}});
  for (const Case& c : cases) {
    TempFolder folder;
    // The path "sub/../project.cpt" leads to the CPT file only if the folder "sub" exists, because
    // the system resolves the path step by step.
    fs::create_directory(folder.file("sub"));
    const std::string base = (folder.path() / "").string();
    EngineFiles files;
    files.project = project;
    files.cpt = cpt;
    files.names = "2015.7.3\r\n" + base + "project.kb7d\r\n" + base + c.report + "\r\n" + base + c.plot + "\r\n" +
                  base + "project.cpt\r\n";
    EngineRun run = run_engine_in(folder, files);
    EXPECT_EQ(run.status, 1) << c.name;
    // Both inputs are compared in full in every case, since an output opened too early would
    // already have emptied the file it names.
    EXPECT_EQ(read_text(folder.file("project.kb7d")), project) << c.name;
    EXPECT_EQ(read_text(folder.file("project.cpt")), cpt) << c.name;
    // In the first two cases the report path is itself an input, so there is no report to read,
    // and the status and the untouched inputs are what is checked.
    if (c.report_written) {
      const std::string report = read_text(folder.file("project.kb7o"));
      EXPECT_NE(last_nonblank_line(report).find("IS THE SAME FILE AS THE"), std::string::npos)
          << c.name << ": " << last_nonblank_line(report);
    }
  }
}

TEST(RunControlFile, VersionIsCutToTwelveCharacters) {
  TempFolder folder;
  auto lines = lines_of(standard_names(folder.path()));
  EngineFiles files;
  files.project = one_layer_sand_us().text();
  files.names = "2015.7.3-build-4711\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n" + lines[4];
  EngineRun run = run_engine_in(folder, files);
  ASSERT_EQ(run.status, 0);
  // "2015.7.3" has 8 characters and "-bui" brings it to 12. The line end in the searched text
  // shows that nothing of the rest follows. A shorter version is filled with blanks to the same
  // width, as the header test shows.
  EXPECT_NE(run.report.find("  KORBA for Windows, Version 2015.7.3-bui\n"), std::string::npos);
}

// A pipe or a device named as an input or an output, or an input file far
// larger than any project, is refused at once: no run waits for ever on a
// pipe or reads a device without end.
TEST(RunControlFile, PathsThatAreNoRegularFilesAndHugeInputsAreRefused) {
  // In the message, "$" stands for the path of the file made in the temporary folder, which is
  // known only once the test runs.
  struct Case {
    const char* name;
    int line;          // of names.dat, from 1; 0: names.dat itself is a pipe
    const char* path;  // "fifo" and "huge" name files the test makes in the folder
    const char* message;
  };
  const Case cases[] = {
      {"CPT file is a device", 5, "/dev/zero", "THE CPT FILE /dev/zero IS NOT A REGULAR FILE"},
      {"project file is a pipe", 2, "fifo", "THE PROJECT FILE $ IS NOT A REGULAR FILE"},
      {"plot-data file is a pipe", 4, "fifo", "PLOT-DATA FILE $ IS NOT A REGULAR FILE"},
      {"report is a pipe", 3, "fifo", "REPORT FILE $ IS NOT A REGULAR FILE"},
      {"names.dat is a pipe", 0, "fifo", "THE RUN-CONTROL FILE names.dat IN THE CURRENT FOLDER IS NOT A REGULAR FILE"},
      {"huge CPT file", 5, "huge", "THE CPT FILE $ IS LARGER THAN 8388608 BYTES"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.write("project.kb7d", one_layer_sand_us().text());
    folder.write("project.cpt", cpt_text(1, {}));
    std::string path = c.path;
    if (path == "fifo" || path == "huge") {
      path = folder.file(path).string();
      if (std::string(c.path) == "fifo") {
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. An engine that opened it without looking at the file type first would hang.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        write_text(path, " 1 0\r\n");
        // 64 x 2^20 = 67108864 bytes, eight times the limit of 8388608 named in the message. The
        // file starts with a proper first line, so its size is what the engine must object to.
        fs::resize_file(path, std::uintmax_t{64} << 20);  // sparse: no room taken on the disk
      }
    }
    auto lines = lines_of(standard_names(folder.path()));
    if (c.line > 0) {
      lines[static_cast<std::size_t>(c.line - 1)] = path;
      std::string names;
      for (const auto& l : lines) names += l + "\r\n";
      folder.write("names.dat", names);
    } else {
      // Moves the pipe itself to the place of names.dat, so the engine meets it before it knows
      // any path.
      fs::rename(path, folder.file("names.dat"));
    }
    std::string message = c.message;
    if (const auto at = message.find('$'); at != std::string::npos) message.replace(at, 1, path);

    // Run in a child with 20 seconds allowed, so that an engine waiting on the pipe or reading the
    // device without end fails this case instead of stopping the whole test program.
    const auto [status, errors] = run_engine_in_child(folder, {.file_size = {}, .ordinary_user = false, .seconds = 20});
    EXPECT_EQ(status, 1) << c.name;
    // With the report path refused, or names.dat itself unreadable, there is no report to write
    // to. The message is then looked for on standard error, and no report may have appeared.
    const bool report_written = c.line != 3 && c.line != 0;
    if (report_written) {
      EXPECT_NE(last_nonblank_line(read_text(folder.file("project.kb7o"))).find(message), std::string::npos)
          << c.name << ": " << last_nonblank_line(read_text(folder.file("project.kb7o")));
    } else {
      EXPECT_NE(errors.find(message), std::string::npos) << c.name << ": " << errors;
      EXPECT_FALSE(fs::exists(folder.file("project.kb7o"))) << c.name;
    }
  }
}

// ---- refusals and files ------------------------------------------------------

TEST(Refusal, MissingProjectOrCptFileIsReportedAndLeavesAnEmptyPlotFile) {
  for (const char* missing : {"project.kb7d", "project.cpt"}) {
    TempFolder folder;
    // Stands for the results of an earlier run. The file must come out empty, not merely
    // unchanged, or old results could be taken for those of the refused run.
    folder.write("project.kb7p", "results of an earlier run\n");
    folder.write("names.dat", standard_names(folder.path()));
    if (std::string(missing) != "project.kb7d") folder.write("project.kb7d", one_layer_sand_us().text());
    if (std::string(missing) != "project.cpt") folder.write("project.cpt", cpt_text(1, {}));
    CurrentFolder here(folder.path());
    EXPECT_EQ(call_engine(3), 1) << missing;
    const std::string report = read_text(folder.file("project.kb7o"));
    EXPECT_NE(last_nonblank_line(report).find("CANNOT OPEN THE"), std::string::npos) << report;
    EXPECT_NE(last_nonblank_line(report).find(missing), std::string::npos) << report;
    EXPECT_EQ(read_text(folder.file("project.kb7p")), "") << missing;
  }
}

TEST(Refusal, ReportThatCannotBeCreatedEndsTheRunCleanly) {
  TempFolder folder;
  auto lines = lines_of(standard_names(folder.path()));
  EngineFiles files;
  files.project = one_layer_sand_us().text();
  // The folder in this path does not exist, so the report cannot be created. The plot-data path is
  // a good one, which makes its absence afterwards show that the run stopped before opening it.
  files.names = lines[0] + "\n" + lines[1] + "\n" + (folder.path() / "no-such-folder" / "r.kb7o").string() + "\n" +
                lines[3] + "\n" + lines[4] + "\n";
  EngineRun run = run_engine_in(folder, files);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.plot_written);
}

TEST(Refusal, TooShallowProfileEndsTheReportAfterTheDateBlock) {
  ProjectSpec p = one_layer_sand_us();
  p.layers[0].bottom = 23.99;  // needs 20 + 2 x 24 in = 24 ft
  EngineRun run = run_engine(p);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.plot, "");
  auto lines = lines_of(run.report);
  ASSERT_GE(lines.size(), 2u);
  // The message takes two lines, the depth found and the depth needed, and both must stand at the
  // very end of the report.
  EXPECT_EQ(lines[lines.size() - 2],
            "          COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE   23.99 FT.");
  EXPECT_EQ(lines.back(),
            "          IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER      24.00 FT.");
  EXPECT_EQ(run.report.find("INPUT INFORMATION"), std::string::npos);

  // Exactly the required depth is enough, also where the sum of length,
  // stick-up and diameters does not come out exact in binary.
  struct Case {
    int units;
    double total_length, stickup, diameter, soil_depth;
  };
  // Needed is the length less the stick-up plus two diameters: 10.3 - 0.1 + 2 x 2 = 14.2 ft, 32.2
  // - 0.4 + 2 x 0.6 = 33.0 m and 34.5 - 1.8 + 1.2 = 33.9 m. A plain comparison could refuse these
  // on the rounding of the last binary digit.
  for (const Case& c : {Case{1, 20, 0, 24, 24}, Case{1, 10.3, 0.1, 24, 14.2}, Case{2, 32.2, 0.4, 600, 33.0},
                        Case{2, 34.5, 1.8, 600, 33.9}}) {
    // Built anew for each case, so that neither the depth of 23.99 nor a value of the case before
    // carries over.
    p = one_layer_sand_us();
    p.units = c.units;
    p.total_length = c.total_length;
    p.stickup = c.stickup;
    p.outside_diameter = c.diameter;
    p.inside_diameter = c.diameter - 1;
    p.segment_length = 0.1;
    p.layers[0].bottom = c.soil_depth;
    run = run_engine(p);
    EXPECT_EQ(run.status, 0) << c.total_length << ": " << last_nonblank_line(run.report);
  }
}

// A run refused after the tables were written (here the load-settlement
// analysis, for a pile without axial stiffness) leaves no half-written
// plot-data file that the program would read as results.
TEST(Refusal, RefusalAfterTheTablesLeavesAnEmptyPlotFile) {
  ProjectSpec p = one_layer_sand_us();
  p.modulus = 0;
  EngineRun run = run_engine(p);
  EXPECT_EQ(run.status, 1);
  // The API table in the report proves that the run got past the capacity results before it was
  // refused. Otherwise the empty plot-data file would show nothing new.
  EXPECT_NE(run.report.find("*  API RP-2A (1994)  *"), std::string::npos);
  EXPECT_NE(last_nonblank_line(run.report).find("AXIAL STIFFNESS"), std::string::npos) << last_nonblank_line(run.report);
  EXPECT_TRUE(run.plot_written);
  EXPECT_EQ(run.plot, "");
}

// A write that fails (here at a file-size limit a little above the size of
// the smaller output) refuses the run: status 1, an empty plot-data file, the
// reason on standard error and, when the report can take it, at the end of
// the report. The long outputs fail during the run, the others at the close.
TEST(Refusal, WriteFailureOfEitherOutputIsARefusalWithItsReason) {
  ProjectSpec long_outputs = one_layer_sand_us();
  long_outputs.select(1).select(2).select(3);
  // The example's step is 1 ft, so this gives about ten times as many rows over the 20 ft pile.
  long_outputs.segment_length = 0.1;
  ProjectSpec sparse = one_layer_sand_us();
  // More than the 21 rows of the 20 ft pile, so only the first and the last are printed, and the
  // report becomes the larger of the two outputs.
  sparse.print_interval = 50;  // short report tables
  struct Case {
    const char* name;
    ProjectSpec project;
  };
  for (const Case& c : {Case{"plot-data file larger", one_layer_sand_us()}, Case{"long outputs", long_outputs},
                        Case{"report larger", sparse}}) {
    TempFolder folder;
    EngineFiles files;
    files.project = c.project.text();
    // A run without limits comes first, to measure both outputs. It also leaves names.dat and the
    // inputs in the folder for the child, and a full plot-data file that the refused run has to
    // empty.
    const EngineRun full = run_engine_in(folder, files);
    ASSERT_EQ(full.status, 0) << c.name;
    const bool plot_larger = full.plot.size() > full.report.size();
    const std::size_t smaller = std::min(full.plot.size(), full.report.size());
    const std::size_t larger = std::max(full.plot.size(), full.report.size());
    constexpr std::size_t kRoom = 512;  // for the refusal at the end of the report
    // The limit must lie between the two sizes. With outputs of 3000 and 9000 bytes it would be
    // 3512: the smaller one fits with its refusal message, the larger one cannot. Were the sizes
    // closer, no write would fail and the case would test nothing.
    ASSERT_GT(larger, smaller + kRoom) << c.name;

    const auto [status, errors] = run_engine_in_child(folder, {.file_size = smaller + kRoom});
    const std::string reason = std::string("CANNOT WRITE THE ") + (plot_larger ? "PLOT-DATA FILE " : "REPORT FILE ") +
                               folder.file(plot_larger ? "project.kb7p" : "project.kb7o").string() +
                               ": FILE TOO LARGE";
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(read_text(folder.file("project.kb7p")), "") << c.name;
    EXPECT_NE(errors.find(reason), std::string::npos) << c.name << ": " << errors;
    // The end of the report is checked only when the plot-data file hit the limit. If the report
    // itself is full, standard error is the place that surely has the reason.
    if (plot_larger) {
      EXPECT_EQ(last_nonblank_line(read_text(folder.file("project.kb7o"))), "          " + reason) << c.name;
    }
  }
}

// A plot-data file of an earlier run that cannot be written over is removed
// when the run is refused, so no earlier results are left to be read.
TEST(Refusal, EarlierPlotFileThatCannotBeEmptiedIsRemoved) {
  TempFolder folder;
  // The child gives up its special rights and must still be able to create files in the folder.
  // Removing a file also needs write permission on its folder, not on the file.
  give_to_ordinary_user(folder.path());
  EngineFiles files;
  files.project = one_layer_sand_us().text();
  folder.write("project.kb7p", "results of an earlier run\n");
  // Without write permission the file cannot be opened for output. A superuser is not held back by
  // these bits, which is why the engine has to run as an ordinary user here.
  fs::permissions(folder.file("project.kb7p"), fs::perms::owner_read);
  const ChildOutcome outcome = run_in_child([&] { return std::to_string(run_engine_in(folder, files).status); },
                                            {.file_size = {}, .ordinary_user = true});
  // Where the child cannot change to an ordinary user the case proves nothing, so it is reported
  // as skipped and not as passed.
  if (outcome.skipped) GTEST_SKIP() << "an ordinary user's rights cannot be taken on here";
  EXPECT_EQ(outcome.text, "1");
  EXPECT_FALSE(fs::exists(folder.file("project.kb7p")));
  EXPECT_EQ(last_nonblank_line(read_text(folder.file("project.kb7o"))),
            "          CANNOT CREATE THE PLOT-DATA FILE " + folder.file("project.kb7p").string() +
                ": PERMISSION DENIED");
}

// A value left over from the first run, in static storage for example, would show up in the
// second. Many methods are selected so that much of the engine takes part. Both runs use one
// folder, because the report prints its path.
TEST(Repeatability, TwoRunsInOneProcessWriteIdenticalFiles) {
  ProjectSpec p = one_layer_sand_us();
  p.select(1).select(2).select(3).select(6).select(7).select(8).select(9);
  p.print_interval = 3;
  const std::string cpt = cpt_text(1, {{0, 10}, {25, 150}, {50, 200}});
  TempFolder folder;
  EngineFiles files;
  files.project = p.text();
  files.cpt = cpt;
  EngineRun first = run_engine_in(folder, files);
  EngineRun second = run_engine_in(folder, files);
  ASSERT_EQ(first.status, 0) << first.report;
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.report, second.report);
  EXPECT_EQ(first.plot, second.plot);
  // With the real clock the reports differ at most in the date line.
  files.fixed_clock.clear();
  EngineRun third = run_engine_in(folder, files);
  auto a = lines_of(first.report), b = lines_of(third.report);
  // The loop below uses one index for both reports, so they must have the same number of lines
  // before it starts.
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      ++differing;
      EXPECT_NE(a[i].find("Date:"), std::string::npos);
    }
  // Date and time share one line, so a single difference is allowed. The plot-data file is
  // compared in full, as it holds nothing that depends on the clock.
  EXPECT_LE(differing, 1);
  EXPECT_EQ(first.plot, third.plot);
}

}  // namespace
