// Reading of the project file and the CPT file into the engine's shared data,
// with the conversions into the engine's units, the derived values, the
// checks that keep every count inside the data model, and the soil-depth check.
#include <charconv>
#include <string>

#include "text_io/free_format_reader.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr std::size_t kTitleLength = 72;

// A number for a refusal message: the value as read, shortest exact text.
std::string value_text(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string value_text(int v) { return std::to_string(v); }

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
  if (s.ENHANCED_END_LENGTH < sp(1e-5f)) {
    // No enhanced end: the whole pile keeps its own inside diameter.
    s.ENHANCED_END_ID = s.INSIDE_DIAMETER;
    s.ENHANCED_END_LENGTH = s.PILE_LENGTH - sp(1e-7f);
  }
  // The bore of the end section is checked on circular sections only: a
  // non-circular section has no bore (its inside diameter was set to 0 above),
  // and its file may still carry the end section of the pipe it was before.
  const bool circular = !(s.PERIMETER > kNotGiven);
  if (!circular) s.ENHANCED_END_ID = 0.0;
  if (circular && (s.ENHANCED_END_ID < 0.0 || s.ENHANCED_END_ID >= s.OUTSIDE_DIAMETER))
    refuse("INSIDE DIAMETER OF THE ENHANCED END SECTION " + value_text(s.ENHANCED_END_ID) +
           " IS NOT BETWEEN 0 AND THE OUTSIDE DIAMETER " + value_text(s.OUTSIDE_DIAMETER));

  in.read("RECORD 7 (ZERO FRICTION LENGTH, SEGMENT LENGTH, PILE TYPE, TAPER, METHOD OPTIONS)",
          s.ZERO_FRICTION_LENGTH, s.SEGMENT_LENGTH, s.PILE_TYPE_CODE, s.TAPER_ANGLE, s.TZ_METHOD_CODE,
          s.OFFSHORE_FLAG, s.FACTORED_FLAG);
  if (!(s.SEGMENT_LENGTH > 0.0))
    refuse("SEGMENT LENGTH (INCREMENT OF PILE LENGTH) " + value_text(s.SEGMENT_LENGTH) + " IS NOT ABOVE 0");
  if (s.TAPER_ANGLE < 0.0) refuse("TAPER ANGLE " + value_text(s.TAPER_ANGLE) + " IS BELOW 0");
  check_count("PILE TYPE", s.PILE_TYPE_CODE, 1, 7);

  in.read("RECORD 8 (METHOD SELECTION)", s.METHOD_FLAGS(1), s.METHOD_FLAGS(2), s.METHOD_FLAGS(3),
          s.METHOD_FLAGS(4), s.METHOD_FLAGS(5), s.METHOD_FLAGS(6), s.METHOD_FLAGS(7), s.METHOD_FLAGS(8),
          s.METHOD_FLAGS(9));

  in.read("RECORD 9 (DEEPEST SOIL DEPTH, CONSTANT AREA)", s.PROFILE_DEPTH, s.PROFILE_EXTRA_VALUE);
  s.CONSTANT_AREA = s.PROFILE_EXTRA_VALUE;
}

void refuse_if_negative(const std::string& what, double value, const std::string& row) {
  if (value < 0.0) refuse(what + " " + value_text(value) + " OF " + row + " IS BELOW 0");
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
    if (i > 1 && depth < s.SOIL_ROW_DEPTH(i - 1) - kDepthTolerance)
      refuse("DEPTH " + value_text(depth) + " OF " + row + " IS ABOVE THE DEPTH " +
             value_text(s.SOIL_ROW_DEPTH(i - 1)) + " OF THE ROW BEFORE IT");
    s.SOIL_ROW_DEPTH(i) = depth;
    // Weights, earth pressures and strengths are magnitudes: a negative one
    // has no meaning and would turn friction and bearing negative.
    refuse_if_negative("UNIT WEIGHT", r.unit_weight, row);
    refuse_if_negative("LATERAL EARTH PRESSURE COEFFICIENT", r.k, row);
    refuse_if_negative("BEARING CAPACITY FACTOR", r.nq, row);
    // tan(phi) and the bearing charts have no meaning at or beyond 90 degrees.
    if (r.friction_angle < 0.0 || r.friction_angle >= sp(90.0f))
      refuse("FRICTION ANGLE " + value_text(r.friction_angle) + " OF " + row + " IS NOT BETWEEN 0 AND 90 DEGREES");

    double fourth = 0, fifth = 0;
    in.read(row + " LINE B", r.max_friction, r.max_bearing, r.su, fourth, fifth, r.pi, r.qc, r.user_friction,
            r.user_bearing, r.lrfd_friction, r.lrfd_bearing, r.adhesion_option);
    r.no_limit_friction = false;
    r.no_limit_bearing = false;
    refuse_if_negative("MAXIMUM UNIT FRICTION", r.max_friction, row);
    refuse_if_negative("MAXIMUM UNIT BEARING", r.max_bearing, row);
    refuse_if_negative("UNDRAINED SHEAR STRENGTH", r.su, row);
    refuse_if_negative(r.type == kClay ? "REMOLDED SHEAR STRENGTH" : "BLOW COUNT", fourth, row);
    if (r.type == kClay) refuse_if_negative("YIELD STRESS RATIO", fifth, row);
    refuse_if_negative("CONE RESISTANCE QC", r.qc, row);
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
    for (int i = 1; i <= s.TZ_DEPTH_COUNT; ++i) in.read("T-Z CURVE DEPTH " + std::to_string(i), s.TZ_DEPTHS(i));
  }
  in.read("RECORD 12 (LOADING TYPE, TENSION FACTOR)", s.LOADING_TYPE, s.TENSION_FACTOR);
  in.read("RECORD 13 (CLAY CONDITION, PLUG OPTION)", s.ICP_CLAY_DRAINED, s.PLUG_OPTION);
  in.read("RECORD 14 (SECTION AREA ROW COUNT, AREA MODE)", s.AREA_ROW_COUNT, s.AREA_MODE);
  check_count("NUMBER OF SECTION AREA ROWS", s.AREA_ROW_COUNT, 0, kMaxAreaRows);
  // The constant area of record 9 is the engineer's choice only under area
  // mode 1. Under the other modes the project still carries whatever was typed
  // there once, while the area comes from the section or the area table (as
  // the echo shows): such a value must not reach self weight or stiffness.
  if (s.AREA_MODE != 1) s.CONSTANT_AREA = 0.0;
  if (s.AREA_ROW_COUNT >= 2) {
    for (int i = 1; i <= s.AREA_ROW_COUNT; ++i)
      in.read("SECTION AREA ROW " + std::to_string(i), s.AREA_TABLE(i).distance, s.AREA_TABLE(i).area);
  }
  in.read("RECORD 15 (CRITICAL DEPTH OPTION, CRITICAL DEPTH)", s.CRITICAL_DEPTH_OPTION, s.CRITICAL_DEPTH);
}

}  // namespace

void READ_PROJECT_FILE(EngineState& s) {
  FreeFormatReader in = FreeFormatReader::from_file(s.run.INPUT_PATH, "PROJECT FILE");
  s.TITLE_LINES[0] = in.read_text_line("RECORD 1 (TITLE)").substr(0, kTitleLength);
  s.TITLE_LINES[1] = in.read_text_line("RECORD 2 (DESIGNER)").substr(0, kTitleLength);
  s.TITLE_LINES[2] = in.read_text_line("RECORD 3 (JOB NUMBER)").substr(0, kTitleLength);
  read_pile_records(in, s);
  read_soil_rows(in, s);
  read_option_records(in, s);
}

void READ_CPT_FILE(EngineState& s) {
  FreeFormatReader in = FreeFormatReader::from_file(s.run.CPT_PATH, "CPT FILE");
  int unit_flag = 0;  // the CPT values are in the project's units already
  in.read("RECORD 1 (UNIT FLAG, NUMBER OF POINTS)", unit_flag, s.CPT_COUNT);
  check_count("NUMBER OF CPT POINTS", s.CPT_COUNT, 0, kMaxCptPoints);
  for (int k = 1; k <= s.CPT_COUNT; ++k)
    in.read("CPT POINT " + std::to_string(k), s.CPT_DEPTH(k), s.CPT_QC(k));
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
  if (s.PROFILE_DEPTH < s.REQUIRED_SOIL_DEPTH - kDepthTolerance) {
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
