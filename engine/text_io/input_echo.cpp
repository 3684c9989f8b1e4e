// The input echo: the report repeats everything the analysis is computed
// from, section by section, before any result.
#include <string>

#include "run/routines.h"

namespace korba {

namespace {

// Every echo line starts after this indentation unless it says otherwise.
Line echo_line() { return Line().X(10); }

void text_line(EngineState& s, const std::string& text) { s.report.line(echo_line().T(text)); }

// "label = value unit" lines of the pile sections.
void value_line(EngineState& s, const char* label, double value, const std::string& unit) {
  // Values are shown to two decimals whatever the unit, so 12.5 reads 12.50. Areas go through
  // area_line instead, because two decimals would wipe out a small SI section.
  s.report.line(echo_line().T(label).F(value, 10, 2).T(" ").T(unit));
}

// Decimals of an echoed area. SI areas are in square metres, where a steel
// pipe or H-pile section is of the order of a hundredth: five decimals keep
// three significant figures down to 0.001 m2. Square inches need two.
int area_decimals(const EngineState& s) { return s.UNIT_SYSTEM == kUnitsSI ? 5 : 2; }

void area_line(EngineState& s, const char* label, double area) {
  s.report.line(echo_line().T(label).F(area, 10, area_decimals(s)).T(" ").T(s.labels.area));
}

// The name of method 1 to 9, or null for any other number. The load-transfer code and the capacity
// method flags share this numbering, so the order of the table matters to both lists in
// echo_methods.
const char* method_line(int flag) {
  static const char* const kLines[9] = {
      "- FHWA (Federal Highway Administration)",     "- USACE (U.S. Army Corps of Engineers)",
      "- Revised Lambda",                            "- API RP 2A (American Petroleum Institute)",
      "- Load-transfer Units specified by User",     "- NGI (Norwegian Geotechnical Institute)",
      "- ICP/MTD (Imperial College of London)",      "- FUGRO (Offshore Driven Piles in Sand)",
      "- UWA (University of Western Australia)"};
  if (flag < 1 || flag > 9) return nullptr;
  return kLines[flag - 1];
}

void echo_banner_and_titles(EngineState& s) {
  s.report.blank(3);
  s.report.line("1");
  // 21 is the length of the banner text between the two rows of stars; a change to that text needs
  // a new count.
  const std::string stars(21, '*');
  text_line(s, stars);
  text_line(s, "* INPUT INFORMATION *");
  text_line(s, stars);
  s.report.blank(3);
  // TITLE_LINES counts from 0, unlike the tables read with round brackets in this file, which
  // count from 1.
  s.report.line(echo_line().A(s.TITLE_LINES[0], 70));
  s.report.blank();
  s.report.line(echo_line().T("DESIGNER   : ").A(s.TITLE_LINES[1], 60));
  s.report.blank();
  s.report.line(echo_line().T("JOB NUMBER : ").A(s.TITLE_LINES[2], 60));
}

// Prints two separate choices: the one method that supplies the unit load transfers, then each
// method that computes pile capacity. The first is a single code, the second a set of flags, so
// several capacity methods can be listed.
void echo_methods(EngineState& s) {
  s.report.blank(2);
  text_line(s, "METHOD FOR UNIT LOAD TRANSFERS : ");
  s.report.blank();
  // A code outside 1 to 9 leaves the heading without a method line.
  if (const char* line = method_line(s.TZ_METHOD_CODE)) text_line(s, line);
  if (s.FACTORED_FLAG == 1) {
    text_line(s, std::string("  Reduced Unit Side Friction and ") + "Unit Side Resistance are used.");
  } else {
    text_line(s, std::string("  Unfactored Unit Side Friction and ") + "Unit Side Resistance are used.");
  }

  s.report.blank(3);
  text_line(s, "COMPUTATION METHOD(S) FOR PILE CAPACITY : ");
  s.report.blank();
  for (int c = 1; c <= kMethodCount; ++c) {
    // Only a flag of exactly 1 selects a method. The notes below belong to the method just
    // printed, so they have to stay inside the loop, after its name.
    if (s.METHOD_FLAGS(c) != 1) continue;
    text_line(s, method_line(c));
    // Method 2 is the USACE line of the table. Option 0 prints the 10 to 20 diameter rule, option
    // 2 the user's own depth, and any other option adds no note.
    if (c == 2) {
      if (s.CRITICAL_DEPTH_OPTION == 0) {
        text_line(s, "  # Critical Depth Method for Sand:");
        text_line(s, "    10 to 20 Pile Diameter based on the Density");
      } else if (s.CRITICAL_DEPTH_OPTION == 2) {
        text_line(s, "  # Critical Depth Method for Sand:");
        s.report.line(echo_line()
                          .T("    At User-Specified Critical Depth =")
                          .F(s.CRITICAL_DEPTH, 10, 2)
                          .T(" ")
                          .T(s.labels.length));
      }
    }
    // Method 7 is the ICP/MTD line of the table; its note shows which condition is used for clay.
    if (c == 7) {
      text_line(s, s.ICP_CLAY_DRAINED == 1 ? "  # Use Drained Condition for Clay" : "  # Use Undrained Condition for Clay");
    }
  }
}

void echo_loading_and_pile_type(EngineState& s) {
  s.report.blank(2);
  text_line(s, "TYPE OF LOADING : ");
  // Only type 1 is tension; every other value is echoed as compression, without a reduction
  // factor.
  if (s.LOADING_TYPE == 1) {
    text_line(s, "- TENSION  ");
    // Shown in every uplift run: FHWA, USACE, Lambda 2 and API all reduce
    // their skin friction by it.
    s.report.line(echo_line().T("  REDUCTION FACTOR FOR TENSION LOADING =").F(s.TENSION_FACTOR, 10, 2));
  } else {
    text_line(s, "- COMPRESSION  ");
  }

  s.report.blank(2);
  text_line(s, "PILE TYPE : ");
  s.report.blank();
  // Chosen ahead of the switch because two cases share it: steel pipe, and precast concrete of
  // circular shape. The other pile types print no end condition.
  const char* end_line = s.CLOSED_END_FLAG == 1 ? "- Close-Ended Pile" : "- Open-Ended Pile";
  switch (s.PILE_TYPE_CODE) {
    case 1:
      text_line(s, std::string("Steel pipe pile or ") + "non-tapered portion of monotube pile");
      text_line(s, end_line);
      break;
    case 2: text_line(s, "Timber pile"); break;
    case 3:
      // Pile type 3 covers two shapes, told apart by the perimeter: zero means circular or
      // tubular, a positive value means square or similar. echoed_section_area and
      // echo_pile_properties make the same split, so a change to the rule has to be made in all
      // three places.
      if (s.PERIMETER == 0.0) {
        text_line(s, "Precast concrete pile (Circular/Tubular)");
        text_line(s, end_line);
      } else {
        text_line(s, std::string("Precast concrete pile ") + "(Square/Rectangular/Orthogonal)");
      }
      break;
    case 4: text_line(s, "Raymond step-taper pile"); break;
    case 5: text_line(s, "Raymond Uniform taper pile"); break;
    case 6: text_line(s, "H-Pile/Steel Pile"); break;
    case 7: text_line(s, "Tapered portion of Monotube pile"); break;
    default: break;
  }
  const int t = s.PILE_TYPE_CODE;
  // The taper angle is shown only when method 4, the API line of the table, is selected, the pile
  // is timber, Raymond or tapered Monotube, and the angle is above zero.
  if (s.METHOD_FLAGS(4) == 1 && (t == 2 || t == 4 || t == 5 || t == 7) && s.TAPER_ANGLE > 0.0)
    s.report.line(echo_line().T("Angle of taper for a tapered pile  (degrees) =").F(s.TAPER_ANGLE, 10, 2));
}

// The cross-section area of the pile material as the echo shows it
// (in2 or m2), when no area table is given.
double echoed_section_area(const EngineState& s) {
  // Mode 0 derives the area from the pile's shape; any other mode that gets here returns the
  // constant area. Modes of 2 and above do not arrive, because echo_axial_stiffness prints their
  // table instead.
  if (s.AREA_MODE != 0) return s.CONSTANT_AREA;
  const int t = s.PILE_TYPE_CODE;
  // H-piles and non-circular concrete piles have no diameter to work from, so the tip area stands
  // in for the section. It is returned as read, before the mm2 conversion below.
  if (t == 6 || (t == 3 && s.PERIMETER > 0.0)) return s.TIP_AREA_AS_READ;
  const double pi = sp(3.1416f);
  const double od = s.OUTSIDE_DIAMETER_AS_READ;
  double area;
  if (t == 1 || (t == 3 && s.PERIMETER == 0.0)) {
    // A ring, outer circle less inner. In SI, diameters of 500 and 480 mm give 0.7854 * (250000 -
    // 230400) = 15393.84 mm2, which becomes 0.01539384 m2 and is echoed as 0.01539. The remaining
    // pile types count as a solid circle.
    area = pi / sp(4.0f) * (od * od - s.INSIDE_DIAMETER * s.INSIDE_DIAMETER);
  } else {
    area = pi / sp(4.0f) * od * od;
  }
  if (s.UNIT_SYSTEM == kUnitsSI) area = area / sp(1000.0f) / sp(1000.0f);  // mm2 to m2
  return area;
}

// Expects labels.modulus to be set already; ECHO_INPUT does that before its first section.
void echo_axial_stiffness(EngineState& s) {
  s.report.blank(2);
  text_line(s, "DATA FOR AXIAL STIFFNESS : ");
  s.report.blank();
  s.report.line(
      echo_line().T("- MODULUS OF ELASTICITY     =").E(s.ELASTIC_MODULUS, 10, 3).T(" ").T(s.labels.modulus));
  if (s.AREA_MODE >= 2) {
    text_line(s, "- CROSS SECTION AREA ALONG DEPTH");
    s.report.line(echo_line().T(" DEPTH,").T(s.labels.length).X(10).T(" AREA,").T(s.labels.area));
    // A table of fewer than two rows leaves only its headings in the report. Rows count from 1.
    if (s.AREA_ROW_COUNT >= 2) {
      for (int i = 1; i <= s.AREA_ROW_COUNT; ++i)
        s.report.line(
            Line().X(10).F(s.AREA_TABLE(i).distance, 10, 2).X(10).F(s.AREA_TABLE(i).area, 10, area_decimals(s)));
    }
  } else {
    area_line(s, "- CROSS SECTION AREA        =", echoed_section_area(s));
  }
}

void echo_increment(EngineState& s) {
  text_line(s, "- INCREMENT OF PILE LENGTH");
  value_line(s, "  USED IN COMPUTATION       =", s.SEGMENT_LENGTH, s.labels.length);
}

void echo_lengths(EngineState& s) {
  value_line(s, "- TOTAL PILE LENGTH, TL     =", s.TOTAL_LENGTH_AS_READ, s.labels.length);
  value_line(s, "- PILE STICKUP LENGTH, PSL  =", s.STICKUP_LENGTH, s.labels.length);
  value_line(s, "- ZERO FRICTION LENGTH, ZFL =", s.ZERO_FRICTION_LENGTH, s.labels.length);
}

// Non-circular piles get a perimeter and a tip area and return early. Circular ones get diameters,
// and the pipes among them may go on to the enhanced end section and the plug condition.
// PILE_LENGTH has to hold the embedded length by now, because the enhanced end is compared with
// it.
void echo_pile_properties(EngineState& s) {
  const int t = s.PILE_TYPE_CODE;
  const bool non_circular = t == 6 || (t == 3 && s.PERIMETER > 0.0);
  if (non_circular) {
    s.report.blank(2);
    text_line(s, "NONCIRCULAR PILE PROPERTIES : ");
    s.report.blank();
    echo_lengths(s);
    value_line(s, "- PERIMETER OF PILE         =", s.PERIMETER, s.labels.small_length);
    area_line(s, "- TIP AREA OF PILE          =", s.TIP_AREA_AS_READ);
    echo_increment(s);
    return;
  }
  s.report.blank(2);
  text_line(s, "CIRCULAR PILE PROPERTIES : ");
  s.report.blank();
  // Type 3 reaches this line as a pipe only with a zero perimeter, since a positive one has
  // returned above.
  const bool pipe = t == 1 || (t == 3 && s.PERIMETER == 0.0);
  value_line(s, "- OUTSIDE DIAMETER, OD      =", s.OUTSIDE_DIAMETER_AS_READ, s.labels.small_length);
  if (pipe) value_line(s, "- INTERNAL DIAMETER, ID     =", s.INSIDE_DIAMETER, s.labels.small_length);
  echo_lengths(s);
  echo_increment(s);
  if (!pipe) return;
  // Steel pipe goes on whether its end is open or closed; a concrete tube goes on only when its
  // end flag is 0.
  if (!(t == 1 || s.CLOSED_END_FLAG == 0)) return;
  // The enhanced end is echoed only when its length differs from the embedded length. With 30 in
  // total and 2 of stickup, an enhanced length of 28 prints nothing and one of 5 prints both pairs
  // of lines.
  if (s.ENHANCED_END_LENGTH != s.PILE_LENGTH) {
    text_line(s, "- LENGTH OF ENHANCED ");
    value_line(s, "  END SECTION               =", s.ENHANCED_END_LENGTH, s.labels.length);
    text_line(s, "- INTERNAL DIAMETER OF ");
    value_line(s, "  ENHANCED END SECTION      =", s.ENHANCED_END_ID, s.labels.small_length);
  }
  s.report.blank(2);
  text_line(s, "PLUGGED/UNPLUGGED CONDITIONS : ");
  switch (s.PLUG_OPTION) {
    case 0: text_line(s, "Internal Pile Plug Calculated by Program"); break;
    case 1: text_line(s, "Plugged for open-ended pile"); break;
    case 2: text_line(s, "Unplugged for open-ended pile"); break;
    default: break;
  }
}

// The layer type is held as a double and compared exactly with the named constants. Each word has
// four letters, the width of its column in the soil table.
const char* soil_word(double type) {
  if (type == kSand) return "SAND";
  if (type == kClay) return "CLAY";
  if (type == kSilt) return "SILT";
  return "????";  // the reader refuses any other type
}

void echo_soil_layers(EngineState& s) {
  const int n = s.SOIL_ROW_COUNT;
  s.report.blank(3);
  text_line(s, "SOIL INFORMATIONS :");
  s.report.blank();
  s.report.line(echo_line().X(53));
  s.report.blank();
  // The headings are fixed text laid over the field widths of the rows below: 7 for the depth and
  // 3 blanks put the soil word in characters 11 to 14, under TYPE. Changing a width means moving
  // the headings too.
  text_line(s, "                  LATERAL    EFFECTIVE    FRICTION   BEARING");
  text_line(s, "          SOIL    EARTH      UNIT         ANGLE      CAPACITY");
  text_line(s, " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR");
  s.report.line(echo_line().X(2).T(s.labels.length).X(24).T(s.labels.unit_weight));
  for (int i = 1; i <= n; ++i) {
    const SoilRow& r = s.SOIL_TABLE(i);
    s.report.line(echo_line()
                      .F(s.SOIL_ROW_DEPTH(i), 7, 2)
                      .X(3)
                      .A(soil_word(r.type), 4)
                      .F(r.k, 10, 2)
                      .F(r.unit_weight, 13, 2)
                      .F(r.friction_angle, 13, 2)
                      .F(r.nq, 10, 2));
  }
}

// Second half of the soil table. It has no depth column, so a row is matched to its layer by
// position: row i here is row i of echo_soil_layers.
void echo_strengths(EngineState& s) {
  const int n = s.SOIL_ROW_COUNT;
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  const std::string& st = s.labels.stress;
  s.report.blank(3);
  text_line(s, "MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED ");
  text_line(s, std::string("UNIT      UNIT      SHEAR      SHEAR     BLOW   UNIT SKIN  ") + "UNIT END");
  text_line(s, std::string("FRICTION  BEARING   STRENGTH   STRENGTH  COUNT  FRICTION   B") + "EARING");
  s.report.line(echo_line().X(2).T(st).X(7).T(st).X(8).T(st).X(7).T(st).X(15).T(st).X(7).T(st));
  // Collects the marks of all rows, so that the footnote is printed once, after the table, and
  // only when a star appears in it. The star comes from the row's no_limit flags, not from the
  // size of the printed value.
  bool any_mark = false;
  for (int i = 1; i <= n; ++i) {
    const SoilRow& r = s.SOIL_TABLE(i);
    any_mark = any_mark || r.no_limit_friction || r.no_limit_bearing;
    // Only the two user columns are divided here; the other columns print the row's values as they
    // stand. A user friction of 2500 shows as 2.500 in US units and as 2500.00 in SI.
    const double scale = us ? sp(1000.0f) : sp(1.0f);
    // Strengths and user unit values are typed in psf and shown in ksf: a
    // third decimal keeps what was typed (125 psf reads 0.125, not 0.13).
    const int d = us ? 3 : 2;
    // The two maxima show three significant figures and stay apart when both
    // are marked; the columns from the shear strength on keep their places.
    s.report.line(echo_line()
                      .E(r.max_friction, 9, 3)
                      .T(r.no_limit_friction ? "*" : " ")
                      .X(1)
                      .E(r.max_bearing, 9, 3)
                      .T(r.no_limit_bearing ? "*" : " ")
                      .F(r.su, 9, d)
                      .F(r.su_remolded, 10, d)
                      .F(r.blow_count, 7, 2)
                      .F(us ? r.user_friction / scale : r.user_friction, 11, d)
                      .F(us ? r.user_bearing / scale : r.user_bearing, 10, d));
  }
  if (any_mark) {
    s.report.blank();
    text_line(s, "* MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING ");
    text_line(s, "  WERE SET TO BE 0.10E+08 BECAUSE THE USER DOES NOT ");
    text_line(s, "  PLAN TO LIMIT THE COMPUTED DATA.");
  }
}

// Printed for every run, with one row per soil row. The factors carry no unit, so only the depth
// column has one under its heading.
void echo_lrfd_factors(EngineState& s) {
  s.report.blank(3);
  text_line(s, "         LRFD FACTOR  LRFD FACTOR    ");
  text_line(s, "          ON UNIT      ON UNIT       ");
  text_line(s, " DEPTH    FRICTION     BEARING   ");
  s.report.line(echo_line().X(2).T(s.labels.length));
  for (int i = 1; i <= s.SOIL_ROW_COUNT; ++i) {
    const SoilRow& r = s.SOIL_TABLE(i);
    s.report.line(
        echo_line().F(s.SOIL_ROW_DEPTH(i), 7, 2).X(1).F(r.lrfd_friction, 8, 3).X(4).F(r.lrfd_bearing, 8, 3));
  }
}

void echo_offshore_data(EngineState& s) {
  // A flag of zero or below leaves the whole section out, headings included.
  if (s.OFFSHORE_FLAG <= 0) return;
  s.report.blank(2);
  s.report.line(echo_line().X(53));
  s.report.blank();
  text_line(s, "        PLASTIC    YIELD      Qc                             ");
  text_line(s, "         INDEX    STRESS     FROM                            ");
  text_line(s, " DEPTH     PI      RATIO     CPT                             ");
  s.report.line(echo_line().X(2).T(s.labels.length).X(6).T("%").X(17).T(s.labels.stress));
  // US runs divide the CPT column by 1000 to suit the stress label, as echo_strengths does with
  // the user values: 250000 becomes 250 and prints as 0.250E+03. SI values print unchanged.
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  for (int i = 1; i <= s.SOIL_ROW_COUNT; ++i) {
    const SoilRow& r = s.SOIL_TABLE(i);
    s.report.line(echo_line()
                      .F(s.SOIL_ROW_DEPTH(i), 7, 2)
                      .X(1)
                      .F(r.pi, 6, 2)
                      .X(3)
                      .F(r.blow_count, 6, 2)
                      .X(3)
                      .E(us ? r.qc / sp(1000.0f) : r.qc, 10, 3));
  }
}

}  // namespace

// Writes the whole input echo in report order and changes two fields of the state on the way.
// labels.modulus is set first because the stiffness section prints it. PILE_LENGTH is replaced
// before the pile properties, which compare against it: 30 in total less 2 of stickup gives 28.
// Code that runs after this call sees the embedded length there, while TOTAL_LENGTH_AS_READ keeps
// the total.
void ECHO_INPUT(EngineState& s) {
  s.labels.modulus = s.UNIT_SYSTEM == kUnitsUS ? "PSI" : "KPA";
  echo_banner_and_titles(s);
  echo_methods(s);
  echo_loading_and_pile_type(s);
  echo_axial_stiffness(s);
  // From here on the pile length is the embedded length; the echo prints
  // the total length as read.
  s.PILE_LENGTH = s.TOTAL_LENGTH_AS_READ - s.STICKUP_LENGTH;
  echo_pile_properties(s);
  echo_soil_layers(s);
  echo_strengths(s);
  echo_lrfd_factors(s);
  echo_offshore_data(s);
}

}  // namespace korba
