// The input echo: which lines each input decides, through the real library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_harness.h"

namespace {

using namespace korba::test;

// The echo section of a run's report (between the two banners).
std::string echo_of(const ProjectSpec& p) {
  // Only the echo matters here: later sections may still refuse the run.
  EngineRun run = run_engine(p);
  const auto begin = run.report.find("* INPUT INFORMATION *");
  const auto end = run.report.find("* COMPUTATION RESULT *");
  if (begin == std::string::npos || end == std::string::npos) return {};
  return run.report.substr(begin, end - begin);
}

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The lines after the line holding `heading` (and the empty lines right
// after it) up to the next empty line.
std::vector<std::string> block_after(const std::string& text, const std::string& heading) {
  auto lines = lines_of(text);
  std::vector<std::string> block;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(heading) == std::string::npos) ++i;
  for (++i; i < lines.size() && lines[i].empty(); ++i) {
  }
  for (; i < lines.size() && !lines[i].empty(); ++i) block.push_back(lines[i]);
  return block;
}

// Titles saved as UTF-8 are cut by characters, never inside one: the echo
// keeps 70 characters of the title and 60 of the designer's name, whatever
// the bytes each letter takes.
TEST(InputEcho, LongTitlesAreCutAtACharacterBoundary) {
  ProjectSpec p = one_layer_sand_us();
  // 80 characters, 91 bytes.
  p.title = "Ø610 Rohr – Prüfung, 2×Kote −12,5 m; Spitze über Tonschicht; Länge 34,8 m – Nach";
  p.designer = "Jörg Müller-Lüdenscheidt, Büro für Gründungsberatung – Grundbaulabor Süd";
  const std::string echo = echo_of(p);
  const std::string title = "Ø610 Rohr – Prüfung, 2×Kote −12,5 m; Spitze über Tonschicht; Länge 34,";
  const std::string designer = "Jörg Müller-Lüdenscheidt, Büro für Gründungsberatung – Grund";
  EXPECT_NE(echo.find(title + "\n"), std::string::npos) << echo;
  EXPECT_NE(echo.find("DESIGNER   : " + designer + "\n"), std::string::npos) << echo;
}

TEST(InputEcho, LoadTransferMethodLines) {
  ProjectSpec p = one_layer_sand_us();
  p.tz_method = 0;
  p.factored = 1;
  std::string echo = echo_of(p);
  EXPECT_NE(echo.find("          METHOD FOR UNIT LOAD TRANSFERS : \n\n"
                      "            Reduced Unit Side Friction and Unit Side Resistance are used.\n"),
            std::string::npos)
      << echo;
  p.tz_method = 9;
  p.factored = 0;
  echo = echo_of(p);
  EXPECT_TRUE(has_line(echo, "          - UWA (University of Western Australia)"));
  EXPECT_TRUE(has_line(echo, "            Unfactored Unit Side Friction and Unit Side Resistance are used."));
}

TEST(InputEcho, CapacityMethodListWithItsNotes) {
  ProjectSpec ngi_only = one_layer_sand_us();
  ngi_only.methods = {0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(block_after(echo_of(ngi_only), "COMPUTATION METHOD(S) FOR PILE CAPACITY"),
            (std::vector<std::string>{"          - NGI (Norwegian Geotechnical Institute)"}));

  struct Case {
    int critical_option;
    int drained;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, 0,
       {"          - USACE (U.S. Army Corps of Engineers)", "            # Critical Depth Method for Sand:",
        "              10 to 20 Pile Diameter based on the Density",
        "          - ICP/MTD (Imperial College of London)", "            # Use Undrained Condition for Clay"}},
      {1, 1,
       {"          - USACE (U.S. Army Corps of Engineers)", "          - ICP/MTD (Imperial College of London)",
        "            # Use Drained Condition for Clay"}},
      {2, 0,
       {"          - USACE (U.S. Army Corps of Engineers)", "            # Critical Depth Method for Sand:",
        "              At User-Specified Critical Depth =     12.50 FT.",
        "          - ICP/MTD (Imperial College of London)", "            # Use Undrained Condition for Clay"}},
  };
  for (const Case& c : cases) {
    ProjectSpec p = one_layer_sand_us();
    p.methods = {0, 1, 0, 0, 0, 0, 1, 0, 0};
    p.critical_depth_option = c.critical_option;
    p.critical_depth = 12.5;
    p.clay_drained = c.drained;
    EXPECT_EQ(block_after(echo_of(p), "COMPUTATION METHOD(S) FOR PILE CAPACITY"), c.lines) << c.critical_option;
  }
}

TEST(InputEcho, TensionReductionFactorInEveryUpliftRun) {
  // FHWA, USACE and Lambda 2 reduce their skin friction by the factor as API
  // does, so the echo shows it whichever methods are selected.
  for (int method : {4, 1, 2, 3, 5}) {
    ProjectSpec p = one_layer_sand_us();
    p.methods = {};
    p.select(method);
    p.loading_type = 1;
    p.tension_factor = 0.75;
    EXPECT_EQ(block_after(echo_of(p), "TYPE OF LOADING"),
              (std::vector<std::string>{"          - TENSION  ",
                                        "            REDUCTION FACTOR FOR TENSION LOADING =      0.75"}))
        << method;
  }
  ProjectSpec compression = one_layer_sand_us();
  compression.tension_factor = 0.75;
  EXPECT_EQ(block_after(echo_of(compression), "TYPE OF LOADING"),
            (std::vector<std::string>{"          - COMPRESSION  "}));
}

TEST(InputEcho, SquarePrecastPileIsNonCircular) {
  ProjectSpec p = one_layer_sand_us();
  p.pile_type = 3;
  p.perimeter = 48;
  p.tip_area = 144;
  p.outside_diameter = 0;
  p.inside_diameter = 0;
  const std::string echo = echo_of(p);
  EXPECT_TRUE(has_line(echo, "          Precast concrete pile (Square/Rectangular/Orthogonal)"));
  EXPECT_TRUE(has_line(echo, "          - CROSS SECTION AREA        =    144.00 IN2"));
  const std::vector<std::string> want = {
      "          - TOTAL PILE LENGTH, TL     =     20.00 FT.", "          - PILE STICKUP LENGTH, PSL  =      0.00 FT.",
      "          - ZERO FRICTION LENGTH, ZFL =      0.00 FT.", "          - PERIMETER OF PILE         =     48.00 IN.",
      "          - TIP AREA OF PILE          =    144.00 IN2", "          - INCREMENT OF PILE LENGTH",
      "            USED IN COMPUTATION       =      1.00 FT."};
  auto lines = lines_of(echo);
  auto at = std::find(lines.begin(), lines.end(), "          NONCIRCULAR PILE PROPERTIES : ");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at + 2, at + 2 + want.size()), want);
  EXPECT_EQ(echo.find("CIRCULAR PILE PROPERTIES : \n\n          - OUTSIDE"), std::string::npos);
}

TEST(InputEcho, CircularPilesByType) {
  // Timber pile with a taper and API: the taper line, no inside diameter, no
  // enhanced-end or plug lines; the cross-section is the full circle.
  ProjectSpec timber = one_layer_sand_us();
  timber.pile_type = 2;
  timber.taper_angle = 0.5;
  timber.outside_diameter = 12;
  timber.inside_diameter = 0;
  std::string echo = echo_of(timber);
  EXPECT_TRUE(has_line(echo, "          Timber pile"));
  EXPECT_TRUE(has_line(echo, "          Angle of taper for a tapered pile  (degrees) =      0.50"));
  EXPECT_TRUE(has_line(echo, "          - CROSS SECTION AREA        =    113.10 IN2"));
  EXPECT_EQ(echo.find("INTERNAL DIAMETER"), std::string::npos);
  EXPECT_EQ(echo.find("PLUGGED/UNPLUGGED"), std::string::npos);

  // Open steel pipe whose enhanced end is exactly the embedded length: no
  // enhanced-end lines, but the plug condition.
  ProjectSpec pipe = one_layer_sand_us();
  pipe.closed_end = false;
  pipe.stickup = 2;
  pipe.enhanced_length = 18;
  pipe.enhanced_id = 22;
  pipe.plug_option = 2;
  echo = echo_of(pipe);
  EXPECT_TRUE(has_line(echo, "          - Open-Ended Pile"));
  EXPECT_TRUE(has_line(echo, "          - TOTAL PILE LENGTH, TL     =     20.00 FT."));
  EXPECT_EQ(echo.find("ENHANCED"), std::string::npos);
  EXPECT_NE(echo.find("          PLUGGED/UNPLUGGED CONDITIONS : \n          Unplugged for open-ended pile\n"),
            std::string::npos);

  // Closed circular precast pile: inside diameter shown, nothing after the increment.
  ProjectSpec precast = one_layer_sand_us();
  precast.pile_type = 3;
  echo = echo_of(precast);
  EXPECT_TRUE(has_line(echo, "          Precast concrete pile (Circular/Tubular)"));
  EXPECT_TRUE(has_line(echo, "          - INTERNAL DIAMETER, ID     =     23.00 IN."));
  EXPECT_EQ(echo.find("ENHANCED"), std::string::npos);
  EXPECT_EQ(echo.find("PLUGGED/UNPLUGGED"), std::string::npos);
}

TEST(InputEcho, SectionAreaTableAndConstantArea) {
  ProjectSpec p = one_layer_sand_us();
  p.area_mode = 2;
  p.area_rows = {{0, 36.9}, {20, 30}};
  std::string echo = echo_of(p);
  EXPECT_NE(echo.find("          - CROSS SECTION AREA ALONG DEPTH\n"
                      "           DEPTH,FT.           AREA,IN2\n"
                      "                0.00               36.90\n"
                      "               20.00               30.00\n"),
            std::string::npos)
      << echo;
  p.area_mode = 1;
  p.constant_area = 40.5;
  EXPECT_TRUE(has_line(echo_of(p), "          - CROSS SECTION AREA        =     40.50 IN2"));
}

TEST(InputEcho, StrengthTableShowsUserValuesInKsfAndLimitMarks) {
  ProjectSpec p = one_layer_sand_us();
  p.layers.clear();
  SoilValues sand;
  sand.unit_weight = 120;
  sand.friction_angle = 32;
  sand.blow_count = 25;
  sand.user_friction = 1000;
  sand.user_bearing = 50000;
  sand.qc = 150000;
  p.layers.push_back(uniform_layer(kSandLayer, 30, sand));
  p.layers[0].max_friction = 2150;
  p.layers[0].max_bearing = 125000;
  SoilValues clay;
  clay.unit_weight = 110;
  clay.su = 1500;
  clay.su_remolded = 125;  // psf: echoed as 0.125 ksf, all three figures
  clay.yield_stress_ratio = 2;
  clay.pi = 35;
  p.layers.push_back(uniform_layer(kClayLayer, 50, clay));
  p.layers[1].lrfd_bearing = 0.8;
  const std::string echo = echo_of(p);
  EXPECT_TRUE(has_line(echo, "            30.00   CLAY      0.00       110.00         0.00      0.00"));
  // The maxima to three significant figures; both marked, they stay apart.
  EXPECT_TRUE(has_line(echo, "          0.215E+01  0.125E+03     0.000     0.000  25.00      1.000    50.000"));
  EXPECT_TRUE(has_line(echo, "          0.100E+08* 0.100E+08*    1.500     0.125   2.00      0.000     0.000"));
  EXPECT_TRUE(has_line(echo, "            PLAN TO LIMIT THE COMPUTED DATA."));
  EXPECT_TRUE(has_line(echo, "            50.00    1.000       0.800"));
  EXPECT_TRUE(has_line(echo, "             0.00   0.00    25.00    0.150E+03"));
  EXPECT_TRUE(has_line(echo, "            30.00  35.00     2.00    0.000E+00"));

  // Without a zero maximum the note is not written.
  p.layers[1].max_friction = 2000;
  p.layers[1].max_bearing = 100000;
  EXPECT_EQ(echo_of(p).find("PLAN TO LIMIT"), std::string::npos);
}

TEST(InputEcho, SiAreasAndMaximaShowThreeFigures) {
  // Square metres and kilopascals: a pipe section of a few hundredths of a
  // square metre, a maximum unit friction in the hundreds.
  ProjectSpec p = one_layer_sand_us();
  p.units = 2;
  p.outside_diameter = 600;
  p.inside_diameter = 580;
  p.total_length = 10;
  p.modulus = 200000000;
  p.layers[0].bottom = 20;
  p.layers[0].top.unit_weight = 10;
  p.layers[0].max_friction = 155;
  p.layers[0].max_bearing = 9550;
  p.area_mode = 2;
  p.area_rows = {{0, 0.0353}, {10, 0.0082}};
  const std::string echo = echo_of(p);
  EXPECT_NE(echo.find("          - CROSS SECTION AREA ALONG DEPTH\n"
                      "           DEPTH,M.            AREA,M2 \n"
                      "                0.00             0.03530\n"
                      "               10.00             0.00820\n"),
            std::string::npos)
      << echo;
  EXPECT_TRUE(has_line(echo, "          0.155E+03  0.955E+04      0.00      0.00   0.00       0.00      0.00")) << echo;

  // A square pile's tip area, in square metres.
  p.area_mode = 0;
  p.area_rows.clear();
  p.pile_type = 3;
  p.perimeter = 1400;
  p.tip_area = 0.1225;
  p.outside_diameter = 0;
  p.inside_diameter = 0;
  const std::string square = echo_of(p);
  EXPECT_TRUE(has_line(square, "          - TIP AREA OF PILE          =   0.12250 M2 ")) << square;
  EXPECT_TRUE(has_line(square, "          - CROSS SECTION AREA        =   0.12250 M2 ")) << square;
}

}  // namespace
