// Drives the real engine library the way the desktop program does: writes
// "names.dat", a project file and a CPT file into a fresh temporary folder,
// makes that folder current, loads KORBA2015_DLL with dlopen, calls
// IKORBA(3), unloads it and hands back the status, the report and the
// plot-data text. Also builds project-file text from a few lines of C++, so
// a test can state a one-layer project in a handful of assignments.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_files.h"

namespace korba::test {

// ---------------------------------------------------------------------------
// Project-file builder (the ".kb7d" layout, token by token, CR LF line ends).
// ---------------------------------------------------------------------------

// Values of one row (top or bottom) of a layer's parameter table. Only the
// fields of the layer's soil type are written; the others are ignored.
struct SoilValues {
  double unit_weight = 0;         // all types: effective unit weight (pcf or kN/m3)
  double friction_angle = 0;      // sand, silt: degrees
  int blow_count = 0;             // sand, silt: SPT blow count
  double k0 = 0;                  // sand, silt: lateral earth pressure coefficient
  double nq = 0;                  // sand: bearing capacity factor
  double qc = 0;                  // sand, clay: cone resistance (psf or kPa)
  double su = 0;                  // clay, silt: undrained shear strength (psf or kPa)
  double su_remolded = 0;         // clay: remolded shear strength
  double pi = 0;                  // clay: plasticity index, percent
  double yield_stress_ratio = 0;  // clay
  int adhesion = 0;               // clay: adhesion chart choice 0-4
  double user_friction = 0;       // sand, clay: user-specified unit skin friction
  double user_bearing = 0;        // sand, clay: user-specified unit end bearing
};

enum SoilType { kSandLayer = 1, kClayLayer = 2, kSiltLayer = 3 };

struct LayerSpec {
  int type = kSandLayer;
  double bottom = 0;  // bottom depth of the layer (the top is the previous bottom, or 0)
  SoilValues top;
  SoilValues bottom_values;  // used when bottom_differs, else the top values are repeated
  bool bottom_differs = false;
  double max_friction = 0;  // 0: no limit
  double max_bearing = 0;   // 0: no limit
  double lrfd_friction = 1;
  double lrfd_bearing = 1;
};

// A layer with the same values at its top and bottom.
LayerSpec uniform_layer(int type, double bottom, const SoilValues& values);

struct ProjectSpec {
  std::string title = "TEST PILE";
  std::string designer = "TEST ENGINEER";
  std::string job = "JOB 1";
  int units = 1;           // 1 US customary, 2 SI
  int print_interval = 1;
  bool closed_end = false;
  // Section: perimeter 0 means circular.
  double perimeter = 0;
  double tip_area = 0;
  double outside_diameter = 24;
  double inside_diameter = 23;
  double modulus = 29000000;
  double total_length = 20;
  double stickup = 0;
  double enhanced_length = 0;
  double enhanced_id = 0;
  double zero_friction_length = 0;
  double segment_length = 1;
  int pile_type = 1;
  double taper_angle = 0;
  int tz_method = 4;   // load-transfer method, selection numbering 1-9
  int offshore = 1;
  int factored = 0;
  std::array<int, 9> methods{};  // methods[0] is FHWA ... methods[8] is UWA
  std::optional<double> profile_depth;  // default: bottom of the last layer
  double constant_area = 0;
  std::vector<LayerSpec> layers;
  std::vector<double> tz_depths;  // verification t-z depths; empty: none printed
  int loading_type = 0;           // 1 tension
  double tension_factor = 1;
  int clay_drained = 0;
  int plug_option = 0;
  std::vector<std::pair<double, double>> area_rows;  // (distance, area); written when 2 or more
  int area_row_count = 0;  // K written when area_rows has fewer than 2 rows (no rows follow)
  int area_mode = 0;
  int critical_depth_option = 1;
  double critical_depth = 0;

  // Selects a method by its selection number 1-9.
  ProjectSpec& select(int method_flag) {
    methods.at(static_cast<std::size_t>(method_flag - 1)) = 1;
    return *this;
  }
  // The project file text.
  std::string text() const;
};

// A ready one-layer sand project in US units: closed 24 in pipe, 20 ft long,
// dz 1 ft, gamma' 60 pcf, phi 30, Ko 0.8, Nq 20, soil to 50 ft, API selected.
ProjectSpec one_layer_sand_us();

// Exact conversion factors, US customary to SI.
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kKpaPerPsf = 0.04788026;
inline constexpr double kKnPerCubicMetrePerPcf = 0.1570875;
inline constexpr double kKpaPerPsi = 6.894757;
inline constexpr double kSquareMetresPerSquareInch = 0.00064516;
inline constexpr double kKpaPerKsf = 47.88026;
inline constexpr double kKipsPerKn = 0.2248089;
inline constexpr double kMetresPerInch = 0.0254;

// The same project in the other unit system (2 SI, 1 US customary), every
// value converted with the factors above and rounded to `digits` significant
// digits (the program writes ten; 17 keeps the converted value whole); the
// values of table cells (soil layers, t-z depths, section rows) to
// `cell_digits` when given (the program writes eight).
ProjectSpec in_units(ProjectSpec p, int units, int digits = 17, int cell_digits = 0);
inline ProjectSpec to_si(const ProjectSpec& p) { return in_units(p, 2); }

// CPT points (depth, qc) in the other unit system: ft and ksf, m and kPa.
std::vector<std::pair<double, double>> cpt_points_in(std::vector<std::pair<double, double>> points, int units,
                                                     int digits = 17);

// CPT table file text: unit flag and count, then (depth, qc) points.
std::string cpt_text(int units, const std::vector<std::pair<double, double>>& points);

// A number as the program writes it (shortest round-trip text, "." decimal).
std::string number_text(double v);

// ---------------------------------------------------------------------------
// Running the engine.
// ---------------------------------------------------------------------------

// The clock the harness fixes for every run (local time read by the date
// block): 5 March 2016, 09:04:07.
inline constexpr const char* kFixedClock = "2016-03-05 09:04:07";

struct EngineFiles {
  std::string project;                 // project file text
  std::optional<std::string> cpt;      // CPT file text; none: " 1 0" is written
  std::optional<std::string> names;    // names.dat text; none: the standard five lines
  std::string fixed_clock = kFixedClock;  // empty: the real clock
};

struct EngineRun {
  int status = -1;
  std::string report;    // report text ("" when the file was not written)
  std::string plot;      // plot-data text
  bool report_written = false;
  bool plot_written = false;
};

// Runs one analysis in a fresh temporary folder.
EngineRun run_engine(const EngineFiles& files);
EngineRun run_engine(const ProjectSpec& project, const std::optional<std::string>& cpt = std::nullopt);

// Runs one analysis in a given folder (the files already written there).
EngineRun run_engine_in(const TempFolder& folder, const EngineFiles& files);

// The standard names.dat of a folder: version, project, report, plot-data and
// CPT paths, "project.kb7d" and its siblings, CR LF line ends.
std::string standard_names(const std::filesystem::path& folder);

// The report's lines (line ends removed).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace korba::test
