// Reading of the project file and the CPT file into the engine's shared data,
// with the conversions into the engine's units, the derived values, the
// checks that keep every count inside the data model, and the soil-depth check.
#include <charconv>
#include <cmath>
#include <string>

#include "text_io/free_format_reader.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr std::size_t kTitleLength = 72;

// A title line as kept: its first characters (a letter of several bytes in
// UTF-8 is one character and is never split).
std::string title_text(const std::string& line) {
  return line.substr(0, fmt::leading_characters(line, kTitleLength).bytes);
}

// A number for a refusal message: the value as read, shortest exact text
// ("0.8", "1E+308").
std::string value_text(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, res.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string value_text(int v) { return std::to_string(v); }

// The plausible range of an input quantity. Every real pile and soil lies
// well inside; a value outside is a slip of typing or of units, and values
// far outside (a modulus of 1E-320, a strength of 1E+308) would carry the
// computation beyond the range of the numbers into NaN and infinity.
//
// The range is given once, in US customary units, with the factor that takes
// the quantity into the SI unit the file holds it in: a project and its twin
// after the program's change of units are accepted or refused alike. A
// value at a bound is accepted within a relative slack that covers the
// rounding of the conversion and of the ten digits the program writes.
// Where the two systems once had ends of their own (2.5 mm, 7E+09 kPa,
// 5E+06 kPa), the US end is set so that the one range holds both.
struct Plausible {
  double low, high;  // US customary units
  double si_factor;  // US customary unit to SI unit
  const char* unit_us;
  const char* unit_si;
};

constexpr double kPlausibleSlack = 1e-6;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kSquareMetresPerSquareInch = 0.00064516;
constexpr double kKiloNewtonsPerPound = 0.0044482216152605;
constexpr double kKpaPerPsi = kKiloNewtonsPerPound / (0.0254 * 0.0254);
constexpr double kKpaPerPsf = kKiloNewtonsPerPound / (kMetresPerFoot * kMetresPerFoot);
constexpr double kKpaPerKsf = 1000 * kKpaPerPsf;
constexpr double kKnPerCubicMetrePerPcf = kKpaPerPsf / kMetresPerFoot;

// Lengths along the pile and depths below the ground surface.
constexpr Plausible kLengthRange{0, 3300, kMetresPerFoot, "FT", "M"};
// A verification depth may lie above the ground surface (or below the soil):
// the report lists it without a curve. Only its magnitude is bounded.
constexpr Plausible kVerificationDepthRange{-3300, 3300, kMetresPerFoot, "FT", "M"};
constexpr Plausible kOutsideDiameterRange{0.09, 1000, kMillimetresPerInch, "IN", "MM"};
constexpr Plausible kPerimeterRange{0.3, 3200, kMillimetresPerInch, "IN", "MM"};
constexpr Plausible kAreaRange{0, 1e6, kSquareMetresPerSquareInch, "IN2", "M2"};
constexpr Plausible kModulusRange{1000, 1.1e9, kKpaPerPsi, "PSI", "KPA"};
constexpr Plausible kTaperRange{0, 45, 1, "DEGREES", "DEGREES"};
// Unit weights, strengths, limits and cone resistances of the soil rows.
constexpr Plausible kUnitWeightRange{0, 650, kKnPerCubicMetrePerPcf, "PCF", "KN/M3"};
constexpr Plausible kSoilStressRange{0, 1.1e8, kKpaPerPsf, "PSF", "KPA"};
// The user's own unit friction and bearing may act against the load.
constexpr Plausible kUserStressRange{-1.1e8, 1.1e8, kKpaPerPsf, "PSF", "KPA"};
// The CPT file holds its cone resistances in ksf in US customary units.
constexpr Plausible kCptStressRange{0, 1.1e5, kKpaPerKsf, "KSF", "KPA"};
// Numbers without a unit.
constexpr Plausible kEarthPressureRange{0, 10, 1, "", ""};
constexpr Plausible kBearingFactorRange{0, 1000, 1, "", ""};
constexpr Plausible kBlowCountRange{0, 1000, 1, "", ""};
constexpr Plausible kStressRatioRange{0, 1000, 1, "", ""};
constexpr Plausible kPlasticityRange{0, 1000, 1, "PERCENT", "PERCENT"};
constexpr Plausible kFactorRange{0, 10, 1, "", ""};

// A limit for a refusal message: seven significant digits ("1005.84",
// "6894.757"), enough to name a converted bound without its last bits.
std::string limit_text(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  double rounded = v;
  std::from_chars(buf, res.ptr, rounded);
  return value_text(rounded);
}

// Whether a value lies in the quantity's plausible range (in the project's
// unit system, within the slack).
bool plausible(const EngineState& s, double value, const Plausible& range) {
  const double factor = s.UNIT_SYSTEM == kUnitsUS ? 1.0 : range.si_factor;
  const double low = range.low * factor;
  const double high = range.high * factor;
  return value >= low - kPlausibleSlack * std::fabs(low) && value <= high + kPlausibleSlack * std::fabs(high);
}

// Refuses a value outside the quantity's plausible range; `where` names the
// soil row or point it belongs to, when it belongs to one.
void check_plausible(const EngineState& s, const std::string& what, double value, const Plausible& range,
                     const std::string& where = {}) {
  if (plausible(s, value, range)) return;
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  const double factor = us ? 1.0 : range.si_factor;
  const double low = range.low * factor;
  const double high = range.high * factor;
  const std::string unit = us ? range.unit_us : range.unit_si;
  const auto limit = [&](double v) { return limit_text(v) + (unit.empty() ? "" : " " + unit); };
  std::string message = what + " " + value_text(value) + (where.empty() ? "" : " OF " + where);
  if (value < low) {
    message += low == 0.0 ? " IS BELOW 0" : " IS BELOW THE PLAUSIBLE LIMIT OF " + limit(low);
  } else {
    message += " IS ABOVE THE PLAUSIBLE LIMIT OF " + limit(high);
  }
  refuse(message);
}

// A count read from the file must fit the array it fills.
void check_count(const std::string& what, int count, int lowest, int highest) {
  if (count < lowest || count > highest)
    refuse(what + " " + value_text(count) + " IS OUTSIDE " + value_text(lowest) + " TO " + value_text(highest));
}

// Records 4-9: the pile, the method choice and the profile depth.
void read_pile_records(FreeFormatReader& in, EngineState& s) {
  in.read("RECORD 4 (UNIT SYSTEM, PRINT INTERVAL, SOIL ROW COUNT, CLOSED END)", s.UNIT_SYSTEM, s.PRINT_INTERVAL,
          s.SOIL_ROW_COUNT, s.CLOSED_END_FLAG);
  if (s.UNIT_SYSTEM != kUnitsUS && s.UNIT_SYSTEM != kUnitsSI)
    refuse("UNIT SYSTEM " + value_text(s.UNIT_SYSTEM) + " IS NEITHER 1 (US CUSTOMARY) NOR 2 (SI)");
  if (s.PRINT_INTERVAL < 1) refuse("PRINT INTERVAL " + value_text(s.PRINT_INTERVAL) + " IS BELOW 1");
  // Any interval of at least the number of output rows prints the same rows
  // (the head and the tip); a bounded interval keeps the row stepping safe.
  if (s.PRINT_INTERVAL > kMaxRows) s.PRINT_INTERVAL = kMaxRows;
  // Two soil rows per layer: top and bottom.
  check_count("SOIL ROW COUNT", s.SOIL_ROW_COUNT, 2, kMaxSoilRows);
  if (s.SOIL_ROW_COUNT % 2 != 0)
    refuse("SOIL ROW COUNT " + value_text(s.SOIL_ROW_COUNT) + " IS ODD; EVERY LAYER HAS A TOP AND A BOTTOM ROW");

  in.read("RECORD 5 (PERIMETER, TIP AREA, DIAMETERS, MODULUS, LENGTHS)", s.PERIMETER, s.TIP_AREA,
          s.OUTSIDE_DIAMETER, s.INSIDE_DIAMETER, s.ELASTIC_MODULUS, s.PILE_LENGTH, s.STICKUP_LENGTH);
  s.OUTSIDE_DIAMETER_AS_READ = s.OUTSIDE_DIAMETER;
  s.TIP_AREA_AS_READ = s.TIP_AREA;
  s.TOTAL_LENGTH_AS_READ = s.PILE_LENGTH;
  s.SOIL_ROW_DEPTH(0) = s.STICKUP_LENGTH;
  if (s.UNIT_SYSTEM == kUnitsUS) s.TIP_AREA = s.TIP_AREA / sp(144.0f);  // in2 to ft2
  if (s.PERIMETER > kNotGiven) {
    // A non-circular section is carried as the circle of the same perimeter.
    s.INSIDE_DIAMETER = 0.0;
    s.OUTSIDE_DIAMETER = s.PERIMETER / sp(3.1416f);
  }
  if (!(s.OUTSIDE_DIAMETER > 0.0))
    refuse("OUTSIDE DIAMETER " + value_text(s.OUTSIDE_DIAMETER) + " IS NOT ABOVE 0");
  if (s.PERIMETER > kNotGiven) {
    check_plausible(s, "PERIMETER", s.PERIMETER, kPerimeterRange);
  } else {
    check_plausible(s, "OUTSIDE DIAMETER", s.OUTSIDE_DIAMETER, kOutsideDiameterRange);
  }
  check_plausible(s, "TIP AREA", s.TIP_AREA_AS_READ, kAreaRange);
  // A modulus of 0 is no modulus at all: the capacities are computed and the
  // load-settlement analysis refuses the pile for want of axial stiffness.
  if (s.ELASTIC_MODULUS != 0.0) check_plausible(s, "MODULUS OF ELASTICITY", s.ELASTIC_MODULUS, kModulusRange);
  check_plausible(s, "TOTAL PILE LENGTH", s.PILE_LENGTH, kLengthRange);
  // A pipe needs a wall: an inside diameter at or beyond the outside one
  // leaves no section (negative areas, no end annulus).
  if (s.INSIDE_DIAMETER < 0.0 || s.INSIDE_DIAMETER >= s.OUTSIDE_DIAMETER)
    refuse("INSIDE DIAMETER " + value_text(s.INSIDE_DIAMETER) + " IS NOT BETWEEN 0 AND THE OUTSIDE DIAMETER " +
           value_text(s.OUTSIDE_DIAMETER));
  // The embedded length is the total length less the stick-up: a negative
  // stick-up would embed more pile than there is.
  if (s.STICKUP_LENGTH < 0.0) refuse("PILE STICKUP LENGTH " + value_text(s.STICKUP_LENGTH) + " IS BELOW 0");
  if (!(s.STICKUP_LENGTH < s.PILE_LENGTH))
    refuse("PILE STICKUP LENGTH " + value_text(s.STICKUP_LENGTH) + " IS NOT SHORTER THAN THE TOTAL PILE LENGTH " +
           value_text(s.PILE_LENGTH));

  in.read("RECORD 6 (ENHANCED END SECTION)", s.ENHANCED_END_LENGTH, s.ENHANCED_END_ID);
  // The bore of the end section is checked on circular sections only: a
  // non-circular section has no bore (its inside diameter was set to 0 above),
  // and its file may still carry the end section of the pipe it was before.
  const bool circular = !(s.PERIMETER > kNotGiven);
  // A closed end seals the tip: the soil never enters the end section, and
  // the program keeps one while the end is closed, for the day the end is
  // opened again. It is no reason to refuse the run. One that an open pipe
  // could not have (a bore that leaves no wall, an implausible length) is
  // taken as none, so that no number of it reaches the plug arrays; a
  // closed pile's tip is its plugged section whatever its end section.
  if (s.CLOSED_END_FLAG == 1 && s.ENHANCED_END_LENGTH >= sp(1e-5f)) {
    const bool bore_fits = !circular || (s.ENHANCED_END_ID >= 0.0 && s.ENHANCED_END_ID < s.OUTSIDE_DIAMETER);
    if (!bore_fits || !plausible(s, s.ENHANCED_END_LENGTH, kLengthRange)) s.ENHANCED_END_LENGTH = 0.0;
  }
  if (s.ENHANCED_END_LENGTH >= sp(1e-5f))
    check_plausible(s, "LENGTH OF THE ENHANCED END SECTION", s.ENHANCED_END_LENGTH, kLengthRange);
  if (s.ENHANCED_END_LENGTH < sp(1e-5f)) {
    // No enhanced end: the whole pile keeps its own inside diameter.
    s.ENHANCED_END_ID = s.INSIDE_DIAMETER;
    s.ENHANCED_END_LENGTH = s.PILE_LENGTH - sp(1e-7f);
  }
  if (!circular) s.ENHANCED_END_ID = 0.0;
  if (circular && (s.ENHANCED_END_ID < 0.0 || s.ENHANCED_END_ID >= s.OUTSIDE_DIAMETER))
    refuse("INSIDE DIAMETER OF THE ENHANCED END SECTION " + value_text(s.ENHANCED_END_ID) +
           " IS NOT BETWEEN 0 AND THE OUTSIDE DIAMETER " + value_text(s.OUTSIDE_DIAMETER));

  in.read("RECORD 7 (ZERO FRICTION LENGTH, SEGMENT LENGTH, PILE TYPE, TAPER, METHOD OPTIONS)",
          s.ZERO_FRICTION_LENGTH, s.SEGMENT_LENGTH, s.PILE_TYPE_CODE, s.TAPER_ANGLE, s.TZ_METHOD_CODE,
          s.OFFSHORE_FLAG, s.FACTORED_FLAG);
  check_plausible(s, "ZERO FRICTION LENGTH", s.ZERO_FRICTION_LENGTH, kLengthRange);
  if (!(s.SEGMENT_LENGTH > 0.0))
    refuse("SEGMENT LENGTH (INCREMENT OF PILE LENGTH) " + value_text(s.SEGMENT_LENGTH) + " IS NOT ABOVE 0");
  check_plausible(s, "SEGMENT LENGTH (INCREMENT OF PILE LENGTH)", s.SEGMENT_LENGTH, kLengthRange);
  check_plausible(s, "TAPER ANGLE", s.TAPER_ANGLE, kTaperRange);
  check_count("PILE TYPE", s.PILE_TYPE_CODE, 1, 7);

  in.read("RECORD 8 (METHOD SELECTION)", s.METHOD_FLAGS(1), s.METHOD_FLAGS(2), s.METHOD_FLAGS(3),
          s.METHOD_FLAGS(4), s.METHOD_FLAGS(5), s.METHOD_FLAGS(6), s.METHOD_FLAGS(7), s.METHOD_FLAGS(8),
          s.METHOD_FLAGS(9));

  // The deepest depth needs no range of its own: more segments than the
  // data model holds are refused by the segment set-up.
  in.read("RECORD 9 (DEEPEST SOIL DEPTH, CONSTANT AREA)", s.PROFILE_DEPTH, s.PROFILE_EXTRA_VALUE);
  check_plausible(s, "CONSTANT CROSS SECTION AREA", s.PROFILE_EXTRA_VALUE, kAreaRange);
  s.CONSTANT_AREA = s.PROFILE_EXTRA_VALUE;
}

// Record 10: the soil rows, two records each, converted into ksf in US units.
void read_soil_rows(FreeFormatReader& in, EngineState& s) {
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  const double water_weight = us ? sp(75.0f) : sp(12.0f);
  for (int i = 1; i <= s.SOIL_ROW_COUNT; ++i) {
    const std::string row = "SOIL ROW " + std::to_string(i);
    SoilRow& r = s.SOIL_TABLE(i);
    double depth = 0;
    in.read(row + " LINE A", depth, r.type, r.k, r.unit_weight, r.friction_angle, r.nq);
    if (r.type != kSand && r.type != kClay && r.type != kSilt)
      refuse("SOIL TYPE " + value_text(r.type) + " OF " + row + " IS NOT 1 (SAND), 2 (CLAY) OR 3 (SILT)");
    if (i > 1 && shallower_than(depth, s.SOIL_ROW_DEPTH(i - 1)))
      refuse("DEPTH " + value_text(depth) + " OF " + row + " IS ABOVE THE DEPTH " +
             value_text(s.SOIL_ROW_DEPTH(i - 1)) + " OF THE ROW BEFORE IT");
    s.SOIL_ROW_DEPTH(i) = depth;
    check_plausible(s, "DEPTH", depth, kLengthRange, row);
    // Weights, earth pressures and strengths are magnitudes: a negative one
    // has no meaning and would turn friction and bearing negative.
    check_plausible(s, "UNIT WEIGHT", r.unit_weight, kUnitWeightRange, row);
    check_plausible(s, "LATERAL EARTH PRESSURE COEFFICIENT", r.k, kEarthPressureRange, row);
    check_plausible(s, "BEARING CAPACITY FACTOR", r.nq, kBearingFactorRange, row);
    // tan(phi) and the bearing charts have no meaning at or beyond 90 degrees.
    if (r.friction_angle < 0.0 || r.friction_angle >= sp(90.0f))
      refuse("FRICTION ANGLE " + value_text(r.friction_angle) + " OF " + row + " IS NOT BETWEEN 0 AND 90 DEGREES");

    double fourth = 0, fifth = 0;
    in.read(row + " LINE B", r.max_friction, r.max_bearing, r.su, fourth, fifth, r.pi, r.qc, r.user_friction,
            r.user_bearing, r.lrfd_friction, r.lrfd_bearing, r.adhesion_option);
    r.no_limit_friction = false;
    r.no_limit_bearing = false;
    check_plausible(s, "MAXIMUM UNIT FRICTION", r.max_friction, kSoilStressRange, row);
    check_plausible(s, "MAXIMUM UNIT BEARING", r.max_bearing, kSoilStressRange, row);
    check_plausible(s, "UNDRAINED SHEAR STRENGTH", r.su, kSoilStressRange, row);
    if (r.type == kClay) {
      check_plausible(s, "REMOLDED SHEAR STRENGTH", fourth, kSoilStressRange, row);
      check_plausible(s, "YIELD STRESS RATIO", fifth, kStressRatioRange, row);
    } else {
      check_plausible(s, "BLOW COUNT", fourth, kBlowCountRange, row);
    }
    check_plausible(s, "PLASTICITY INDEX", r.pi, kPlasticityRange, row);
    check_plausible(s, "CONE RESISTANCE QC", r.qc, kSoilStressRange, row);
    check_plausible(s, "USER-SPECIFIED UNIT SKIN FRICTION", r.user_friction, kUserStressRange, row);
    check_plausible(s, "USER-SPECIFIED UNIT END BEARING", r.user_bearing, kUserStressRange, row);
    // A negative factor would turn a capacity negative.
    check_plausible(s, "LRFD FACTOR ON UNIT FRICTION", r.lrfd_friction, kFactorRange, row);
    check_plausible(s, "LRFD FACTOR ON UNIT BEARING", r.lrfd_bearing, kFactorRange, row);
    // The chart choices of the FHWA method: 0 leaves the choice to the method.
    if (!(r.adhesion_option >= 0.0 && r.adhesion_option <= 4.0 && r.adhesion_option == std::floor(r.adhesion_option)))
      refuse("ADHESION OPTION " + value_text(r.adhesion_option) + " OF " + row + " IS NOT ONE OF 0, 1, 2, 3 AND 4");
    if (r.type == kClay) {
      r.su_remolded = fourth;
      r.blow_count = fifth;  // a clay row carries its yield stress ratio here
    } else {
      // Sand and silt rows carry their blow count as the fourth value and
      // have no remolded strength.
      r.blow_count = fourth;
      r.su_remolded = 0.0;
    }
    // The first submerged row (in file order) marks the water table.
    if (s.WATER_TABLE_DEPTH == kNoWaterTable && r.unit_weight < water_weight) s.WATER_TABLE_DEPTH = depth;
    if (us) {
      r.max_friction /= sp(1000.0f);
      r.max_bearing /= sp(1000.0f);
      r.su /= sp(1000.0f);
      r.su_remolded /= sp(1000.0f);
    }
    // A maximum of 0 means the user sets no limit.
    if (r.max_friction < kNotGiven) {
      r.max_friction = NO_LIMIT_VALUE;
      r.no_limit_friction = true;
    }
    if (r.max_bearing < kNotGiven) {
      r.max_bearing = NO_LIMIT_VALUE;
      r.no_limit_bearing = true;
    }
  }
}

// Records 11-15: verification depths, loading, plug, section areas, critical depth.
void read_option_records(FreeFormatReader& in, EngineState& s) {
  in.read("RECORD 11 (EXTRA T-Z CURVES OPTION)", s.EXTRA_TZ_OPTION);
  if (s.EXTRA_TZ_OPTION == 1) {
    in.read("RECORD 11 (NUMBER OF T-Z DEPTHS)", s.TZ_DEPTH_COUNT);
    check_count("NUMBER OF T-Z CURVE DEPTHS", s.TZ_DEPTH_COUNT, 0, kMaxTzDepths);
    for (int i = 1; i <= s.TZ_DEPTH_COUNT; ++i) {
      in.read("T-Z CURVE DEPTH " + std::to_string(i), s.TZ_DEPTHS(i));
      check_plausible(s, "T-Z CURVE DEPTH " + std::to_string(i), s.TZ_DEPTHS(i), kVerificationDepthRange);
    }
  }
  in.read("RECORD 12 (LOADING TYPE, TENSION FACTOR)", s.LOADING_TYPE, s.TENSION_FACTOR);
  check_plausible(s, "REDUCTION FACTOR FOR TENSION", s.TENSION_FACTOR, kFactorRange);
  in.read("RECORD 13 (CLAY CONDITION, PLUG OPTION)", s.ICP_CLAY_DRAINED, s.PLUG_OPTION);
  in.read("RECORD 14 (SECTION AREA ROW COUNT, AREA MODE)", s.AREA_ROW_COUNT, s.AREA_MODE);
  check_count("NUMBER OF SECTION AREA ROWS", s.AREA_ROW_COUNT, 0, kMaxAreaRows);
  // The constant area of record 9 is the engineer's choice only under area
  // mode 1. Under the other modes the project still carries whatever was typed
  // there once, while the area comes from the section or the area table (as
  // the echo shows): such a value must not reach self weight or stiffness.
  if (s.AREA_MODE != 1) s.CONSTANT_AREA = 0.0;
  if (s.AREA_ROW_COUNT >= 2) {
    for (int i = 1; i <= s.AREA_ROW_COUNT; ++i) {
      const std::string row = "SECTION AREA ROW " + std::to_string(i);
      in.read(row, s.AREA_TABLE(i).distance, s.AREA_TABLE(i).area);
      check_plausible(s, "DISTANCE FROM THE PILE HEAD", s.AREA_TABLE(i).distance, kLengthRange, row);
      check_plausible(s, "CROSS SECTION AREA", s.AREA_TABLE(i).area, kAreaRange, row);
    }
  }
  in.read("RECORD 15 (CRITICAL DEPTH OPTION, CRITICAL DEPTH)", s.CRITICAL_DEPTH_OPTION, s.CRITICAL_DEPTH);
  check_plausible(s, "USER CRITICAL DEPTH", s.CRITICAL_DEPTH, kLengthRange);
}

}  // namespace

void READ_PROJECT_FILE(EngineState& s) {
  FreeFormatReader in = FreeFormatReader::from_file(s.run.INPUT_PATH, "PROJECT FILE");
  s.TITLE_LINES[0] = title_text(in.read_text_line("RECORD 1 (TITLE)"));
  s.TITLE_LINES[1] = title_text(in.read_text_line("RECORD 2 (DESIGNER)"));
  s.TITLE_LINES[2] = title_text(in.read_text_line("RECORD 3 (JOB NUMBER)"));
  read_pile_records(in, s);
  read_soil_rows(in, s);
  read_option_records(in, s);
}

void READ_CPT_FILE(EngineState& s) {
  FreeFormatReader in = FreeFormatReader::from_file(s.run.CPT_PATH, "CPT FILE");
  int unit_flag = 0;  // the CPT values are in the project's units already
  in.read("RECORD 1 (UNIT FLAG, NUMBER OF POINTS)", unit_flag, s.CPT_COUNT);
  check_count("NUMBER OF CPT POINTS", s.CPT_COUNT, 0, kMaxCptPoints);
  for (int k = 1; k <= s.CPT_COUNT; ++k) {
    const std::string point = "CPT POINT " + std::to_string(k);
    in.read(point, s.CPT_DEPTH(k), s.CPT_QC(k));
    check_plausible(s, "DEPTH", s.CPT_DEPTH(k), kLengthRange, point);
    check_plausible(s, "CONE RESISTANCE QC", s.CPT_QC(k), kCptStressRange, point);
  }
}

bool CHECK_SOIL_DEPTH(EngineState& s) {
  if (s.UNIT_SYSTEM == kUnitsUS) {
    s.REQUIRED_SOIL_DEPTH = (s.PILE_LENGTH - s.STICKUP_LENGTH) + sp(2.0f) * s.OUTSIDE_DIAMETER / sp(12.0f);
  } else if (s.UNIT_SYSTEM == kUnitsSI) {
    s.REQUIRED_SOIL_DEPTH = (s.PILE_LENGTH - s.STICKUP_LENGTH) + sp(2.0f) * s.OUTSIDE_DIAMETER / sp(1000.0f);
  }
  // Depths compare within the depth tolerance: a profile typed exactly at the
  // required depth must not be refused for the last bit of a sum like
  // 31.8 m + 2 x 0.6 m, which comes out as 33.00000000000001.
  if (shallower_than(s.PROFILE_DEPTH, s.REQUIRED_SOIL_DEPTH)) {
    s.report.blank(2);
    s.report.line(Line()
                      .X(10)
                      .T("COMPUTATION DOES NOT PROCEED BECAUSE THE ")
                      .T("DEEPEST SOIL PROFILE ")
                      .F(s.PROFILE_DEPTH, 7, 2)
                      .T(" ")
                      .T(s.labels.length));
    s.report.line(Line()
                      .X(10)
                      .T("IS LESS THAN PILE ")
                      .T("EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER ")
                      .F(s.REQUIRED_SOIL_DEPTH, 10, 2)
                      .T(" ")
                      .T(s.labels.length));
    return false;
  }
  return true;
}

}  // namespace korba
