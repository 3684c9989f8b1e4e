// Run control: one call of the engine is one complete analysis. Reads
// "names.dat", writes the report header, reads and checks the input, runs the
// driver, and closes every file on the way out whatever happened.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "text_io/free_format_reader.h"
#include "run/routines.h"

namespace korba {

namespace {

// The run-control file lives in the current folder, which the program sets
// to its own folder before calling the engine.
constexpr const char* kRunControlFile = "names.dat";
constexpr std::size_t kMaxPathLength = 255;
constexpr std::size_t kVersionLength = 12;

// A failure before the report is open can only be told on standard error.
void tell_console(const std::string& message) { std::fprintf(stderr, "KORBA: %s\n", message.c_str()); }

std::string trim_right(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
  return std::string(s.substr(0, end));
}

// Reads the five lines of names.dat. Never falls back to the console: a
// missing line, an empty path or an over-long path ends the run, since a
// path cut short could name another file and write over it.
bool read_run_control(RunControl& run) {
  std::string text;
  const FileRead result = read_whole_file(kRunControlFile, text);
  if (result != FileRead::ok) {
    tell_console(file_read_message(result, "RUN-CONTROL FILE", "names.dat IN THE CURRENT FOLDER"));
    return false;
  }
  static const char* const kWhat[5] = {"VERSION", "PROJECT FILE PATH", "REPORT PATH", "PLOT-DATA FILE PATH",
                                       "CPT FILE PATH"};
  std::string* fields[5] = {&run.VERSION_TEXT, &run.INPUT_PATH, &run.OUTPUT_PATH, &run.PLOT_PATH, &run.CPT_PATH};
  std::size_t pos = 0;
  for (int line = 0; line < 5; ++line) {
    if (pos >= text.size()) {
      tell_console("names.dat HAS NO LINE " + std::to_string(line + 1) + " (" + kWhat[line] + ")");
      return false;
    }
    std::size_t eol = text.find('\n', pos);
    std::size_t stop = eol == std::string::npos ? text.size() : eol;
    std::string value = trim_right(std::string_view(text).substr(pos, stop - pos));
    pos = eol == std::string::npos ? text.size() : eol + 1;
    if (line == 0) {
      *fields[0] = value.substr(0, kVersionLength);
      continue;
    }
    if (value.empty()) {
      tell_console("LINE " + std::to_string(line + 1) + " OF names.dat (" + kWhat[line] + ") IS EMPTY");
      return false;
    }
    if (value.size() > kMaxPathLength) {
      tell_console("LINE " + std::to_string(line + 1) + " OF names.dat (" + kWhat[line] + ") IS " +
                   std::to_string(value.size()) + " CHARACTERS LONG; AT MOST 255 ARE ACCEPTED");
      return false;
    }
    *fields[line] = value;
  }
  return true;
}

// Whether two paths name the same file: the same file on disk (links
// included) or, for a file not yet created, the same normalised path.
bool same_file(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  if (!ec) return false;  // both exist and are two files
  auto normalised = [](const std::string& path, fs::path& out) {
    std::error_code e;
    const fs::path whole = fs::absolute(path, e);
    if (e) return false;
    out = fs::weakly_canonical(whole, e);
    return !e;
  };
  fs::path pa, pb;
  return normalised(a, pa) && normalised(b, pb) && pa == pb;
}

// An output file is created empty, so an output path that names an input
// file (or the other output) would wipe that file before it is read; and an
// output is a regular file or none yet (a pipe nobody reads would keep the
// run waiting for ever, a device would swallow the results). Returns the
// message refusing such a run, or an empty text.
std::string output_clash(const std::string& output, const char* output_what, const RunControl& run) {
  std::error_code ec;
  const auto status = std::filesystem::status(output, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return std::string(output_what) + " " + output + " IS NOT A REGULAR FILE";
  const struct {
    const std::string& path;
    const char* what;
  } others[] = {{run.INPUT_PATH, "PROJECT FILE"}, {run.CPT_PATH, "CPT FILE"}, {run.OUTPUT_PATH, "REPORT FILE"}};
  for (const auto& other : others) {
    if (&other.path == &output) continue;  // the output itself
    if (same_file(output, other.path))
      return std::string(output_what) + " " + output + " IS THE SAME FILE AS THE " + other.what;
  }
  return {};
}

void write_banner(EngineState& s) {
  const std::string rule(73, '=');
  s.report.line(Line().X(5).T(rule));
  s.report.blank();
  // The version is a 12-character field, blank padded like the title lines.
  s.report.line(Line().X(20).T("  KORBA for Windows, Version ").A(s.run.VERSION_TEXT, 12));
  s.report.blank();
  s.report.line(Line().X(20).T("   A Program for Analyzing the Axial Capacity "));
  s.report.line(Line().X(20).T("   and Short-term Settlement of Driven Piles "));
  s.report.line(Line().X(20).T("             under Axial Loading. "));
  s.report.blank();
  s.report.line(Line().X(5).T(rule));
  s.report.blank(2);
}

// A path split into its folder (with the trailing separator) and its file
// name and extension (with the dot). The system has no drive letters.
struct PathPieces {
  std::string folder;
  std::string name;
  std::string extension;
};

PathPieces split_path(const std::string& path) {
  PathPieces p;
  std::size_t slash = path.find_last_of('/');
  std::string file = path;
  if (slash != std::string::npos) {
    p.folder = path.substr(0, slash + 1);
    file = path.substr(slash + 1);
  }
  std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || dot == 0) {
    p.name = trim_right(file);
  } else {
    p.name = trim_right(file.substr(0, dot));
    p.extension = trim_right(file.substr(dot));
  }
  p.folder = trim_right(p.folder);
  return p;
}

void write_file_names(EngineState& s) {
  PathPieces input = split_path(s.run.INPUT_PATH);
  PathPieces output = split_path(s.run.OUTPUT_PATH);
  PathPieces plot = split_path(s.run.PLOT_PATH);
  s.report.line(Line().X(5).T("Path to file locations      : ").T(input.folder));
  s.report.line(Line().X(5).T("Name of input data file     : ").T(input.name).T(input.extension));
  s.report.line(Line().X(5).T("Name of output file         : ").T(output.name).T(output.extension));
  s.report.line(Line().X(5).T("Name of plot output file    : ").T(plot.name).T(plot.extension));
  s.report.blank();
}

void write_result_banner(EngineState& s) {
  s.report.blank(2);
  s.report.line("1");
  const std::string stars(22, '*');
  s.report.line(Line().X(10).T(stars));
  s.report.line(Line().X(10).T("* COMPUTATION RESULT *"));
  s.report.line(Line().X(10).T(stars));
}

// The local time of the run. KORBA_FIXED_CLOCK ("YYYY-MM-DD HH:MM:SS")
// replaces the clock, so that a report can be compared byte for byte.
struct ClockReading {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads "YYYY-MM-DD HH:MM:SS"; false for anything else.
bool parse_fixed_clock(const char* text, ClockReading& c) {
  if (!text) return false;
  std::string_view t(text);
  int* fields[6] = {&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second};
  const char separators[6] = {'-', '-', ' ', ':', ':', '\0'};
  const char* p = t.data();
  const char* end = t.data() + t.size();
  for (int i = 0; i < 6; ++i) {
    auto res = std::from_chars(p, end, *fields[i]);
    if (res.ec != std::errc() || res.ptr == p) return false;
    p = res.ptr;
    if (i < 5) {
      if (p == end || *p != separators[i]) return false;
      ++p;
    }
  }
  return p == end;
}

ClockReading read_clock() {
  ClockReading c;
  if (parse_fixed_clock(std::getenv("KORBA_FIXED_CLOCK"), c)) return c;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  return c;
}

// Removes a file left from an earlier run; only a regular file is removed.
void remove_regular_file(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) std::filesystem::remove(path, ec);
}

// A refused run leaves an empty plot-data file, however far it got: the
// program reads whatever that file holds as the results of the analysis.
// When the file cannot be emptied it is removed.
void empty_plot_file(EngineState& s) {
  s.plot.discard();
  if (std::FILE* f = std::fopen(s.run.PLOT_PATH.c_str(), "wb"); f && std::fclose(f) == 0) return;
  remove_regular_file(s.run.PLOT_PATH);
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(s.run.PLOT_PATH, ec)))
    tell_console("CANNOT EMPTY OR REMOVE THE PLOT-DATA FILE " + s.run.PLOT_PATH);
}

// The common exit: both output files are written in full and closed, or the
// run is refused. The refusal's message is the last line of the report when
// the report can still take it; a failed write is told on standard error too.
void finish_outputs(EngineState& s, int& status, std::string refusal) {
  const bool plot_created = s.plot.is_open();
  if (status == 0 && plot_created && !s.plot.close()) {
    status = 1;
    refusal = "CANNOT WRITE THE PLOT-DATA FILE " + s.run.PLOT_PATH + ": " + s.plot.error();
  }
  bool told = false;
  if (!refusal.empty()) {
    bool in_report = false;
    if (s.report.is_open() && !s.report.failed()) {
      try {
        s.report.blank(2);
        s.report.line(Line().X(10).T(refusal));
        in_report = true;
      } catch (const EngineRefusal&) {
        // The report is full as well: standard error is all that is left.
      }
    }
    if (!in_report || s.report.failed() || s.plot.failed()) {
      tell_console(refusal);
      told = true;
    }
  }
  const bool report_was_open = s.report.is_open();
  const bool report_failed_before = s.report.failed();
  if (!s.report.close() && report_was_open) {
    status = 1;
    if (!refusal.empty() && !told) tell_console(refusal);
    if (!report_failed_before)
      tell_console("CANNOT WRITE THE REPORT FILE " + s.run.OUTPUT_PATH + ": " + s.report.error());
  }
  if (status != 0 && plot_created) {
    empty_plot_file(s);
  } else {
    s.plot.close();
  }
}

void run_steps(EngineState& s, int& status) {
  // 1. Presets.
  s.WATER_TABLE_DEPTH = kNoWaterTable;
  s.TENSION_FACTOR = sp(1.0f);
  s.run.INPUT_PATH = "ucheck";

  // 2-3. Run control (no console fallback).
  if (!read_run_control(s.run)) {
    status = 1;
    return;
  }

  // 4. Banner. No output may be created over an input or the other output.
  if (std::string clash = output_clash(s.run.OUTPUT_PATH, "REPORT FILE", s.run); !clash.empty()) {
    tell_console(clash);
    status = 1;
    return;
  }
  if (!s.report.open(s.run.OUTPUT_PATH, "REPORT FILE")) {
    tell_console("CANNOT CREATE THE REPORT FILE " + s.run.OUTPUT_PATH + ": " + s.report.error());
    status = 1;
    return;
  }
  write_banner(s);

  // 5-6. File names and the date block.
  write_file_names(s);
  WRITE_ANALYSIS_DATE(s);

  // 7. The plot-data file is emptied before the input is read, so a refused
  // run never leaves the results of an earlier run behind it.
  if (std::string clash = output_clash(s.run.PLOT_PATH, "PLOT-DATA FILE", s.run); !clash.empty()) refuse(clash);
  if (!s.plot.open(s.run.PLOT_PATH, "PLOT-DATA FILE")) {
    // An earlier plot-data file that cannot be written over (a read-only
    // file) would still hold the results of an earlier run: it goes.
    remove_regular_file(s.run.PLOT_PATH);
    refuse("CANNOT CREATE THE PLOT-DATA FILE " + s.run.PLOT_PATH + ": " + s.plot.error());
  }

  // 8-9. Input.
  READ_PROJECT_FILE(s);
  SET_UNIT_LABELS(s, s.UNIT_SYSTEM);
  READ_CPT_FILE(s);

  // 10. Soil-depth check.
  if (!CHECK_SOIL_DEPTH(s)) {
    status = 1;
    return;
  }

  // 11-12. Input echo and the results banner.
  ECHO_INPUT(s);
  write_result_banner(s);

  // 13. Segment set-up.
  if (!SEGMENT_SETUP(s)) {
    status = 1;
    return;
  }

  // 14. Both method passes.
  RUN_PASSES(s);
}

}  // namespace

void SET_UNIT_LABELS(EngineState& s, int unit_system) {
  UnitLabels& l = s.labels;
  if (unit_system == kUnitsUS) {
    l.length = "FT.";
    l.small_length = "IN.";
    l.force = "KIP";
    l.stress = "KSF";
    l.unit_weight = "LB/CF";
    l.area = "IN2";
  } else {
    l.length = "M. ";
    l.small_length = "MM.";
    l.force = "KN.";
    l.stress = "KPA";
    l.unit_weight = "KN/CM";
    l.area = "M2 ";
  }
}

void WRITE_ANALYSIS_DATE(EngineState& s) {
  static const char* const kMonthText[12] = {
      "Date:  January ", "Date:  February ", "Date:  March ",     "Date:  April ",
      "Date:  May ",     "Date:  June ",     "Date:  July ",      "Date:  August ",
      "Date:  September ", "Date:  October ", "Date:  November ", "Date:  December "};
  ClockReading c = read_clock();
  const std::string rule(73, '-');
  s.report.line(Line().X(5).T(rule));
  s.report.line(Line().X(26).T("Time and Date of Analysis"));
  s.report.line(Line().X(5).T(rule));
  s.report.blank();
  if (c.month < 1 || c.month > 12) return;
  s.report.line(Line()
                    .X(15)
                    .T(kMonthText[c.month - 1])
                    .I(c.day, 2, 2)
                    .T(", ")
                    .I(c.year, 4)
                    .X(5)
                    .T("Time:  ")
                    .I(c.hour, 2, 2)
                    .T(":")
                    .I(c.minute, 2, 2)
                    .T(":")
                    .I(c.second, 2, 2));
}

void RUN_ANALYSIS(int& status) {
  // Every run starts from zeroed data, even when the library stays loaded.
  std::unique_ptr<EngineState> state;
  try {
    state = make_engine_state();
  } catch (const std::exception& e) {
    tell_console(std::string("CANNOT START THE ANALYSIS: ") + e.what());
    status = 1;
    return;
  }
  EngineState& s = *state;
  std::string refusal;
  try {
    run_steps(s, status);
  } catch (const EngineRefusal& e) {
    refusal = e.what();
    status = 1;
  } catch (const std::exception& e) {
    refusal = std::string("THE ANALYSIS STOPPED ON AN INTERNAL ERROR: ") + e.what();
    status = 1;
  }
  finish_outputs(s, status, refusal);
}

}  // namespace korba
