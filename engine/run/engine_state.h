// The engine's shared data: everything one analysis run reads and writes.
// One EngineState is created, zeroed, for every run, so two runs in one
// process start from the same data and write the same files.
// Names follow the engine's data model; routines receive the state by reference.
#pragma once

#include <memory>
#include <string>

#include "run/engine_arrays.h"
#include "run/engine_constants.h"
#include "text_io/text_writer.h"

namespace korba {

// Run-control data from "names.dat".
struct RunControl {
  std::string VERSION_TEXT;  // line 1, at most 12 characters
  std::string INPUT_PATH;    // project file
  std::string OUTPUT_PATH;   // report
  std::string PLOT_PATH;     // plot-data file
  std::string CPT_PATH;      // CPT file
};

// Report labels chosen from the unit system (widths as printed).
struct UnitLabels {
  std::string length;       // "FT." / "M. "
  std::string small_length; // "IN." / "MM."
  std::string force;        // "KIP" / "KN."
  std::string stress;       // "KSF" / "KPA"
  std::string unit_weight;  // "LB/CF" / "KN/CM"
  std::string area;         // "IN2" / "M2 "
  std::string modulus;      // "PSI" / "KPA" (set by the input echo)
};

// One soil row of the project file, after the reading conversions.
struct SoilRow {
  double type = 0;             // 1 sand, 2 clay, 3 silt
  double k = 0;                // coefficient of lateral earth pressure
  double unit_weight = 0;      // effective unit weight (pcf or kN/m3)
  double friction_angle = 0;   // degrees, 0 when not given
  double nq = 0;               // bearing capacity factor
  double max_friction = 0;     // limit of unit side friction (ksf or kPa)
  double max_bearing = 0;      // limit of unit end bearing (ksf or kPa)
  double su = 0;               // undrained shear strength (ksf or kPa)
  double su_remolded = 0;      // remolded shear strength (ksf or kPa)
  double blow_count = 0;       // SPT blow count; clay rows: yield stress ratio
  double pi = 0;               // plasticity index, percent
  double qc = 0;               // cone resistance as read (psf or kPa)
  double user_friction = 0;    // user-specified unit skin friction as read
  double user_bearing = 0;     // user-specified unit end bearing as read
  double lrfd_friction = 0;    // LRFD factor on unit friction
  double lrfd_bearing = 0;     // LRFD factor on unit bearing
  double adhesion_option = 0;  // clay: FHWA adhesion chart choice
  bool no_limit_friction = false;  // maximum friction was 0 ("no limit")
  bool no_limit_bearing = false;   // maximum bearing was 0 ("no limit")
};

// One row of the section-area table: distance from the pile head, area.
struct AreaRow {
  double distance = 0;
  double area = 0;
};

// ---- load-settlement working data -----------------------------------------
// Every t-z and q-w curve has ten points; point 1 is (0, 0).
constexpr int kTzCurvePoints = 10;
// Three stations per soil-row step plus three in the stick-up: every soil
// table of the data model fits, and so do the verification depths.
constexpr int kMaxTzStations = 3 * kMaxSoilRows;
constexpr int kTipMovementCount = 9;

// One t-z station: where the curve applies and the curve itself.
struct TzStation {
  double depth = 0;      // below the pile head (in or m); verification curves: below the soil surface
  int kind = 0;          // 1 sand curve, 2 clay curve (silt takes the clay curve)
  double phi = 0;        // friction angle, degrees
  double tmax = 0;       // maximum unit load transfer (psi or kPa)
  int curve_number = 0;
  int point_count = 0;
  Array1<double, kTzCurvePoints> t;  // unit load transfer (psi or kPa)
  Array1<double, kTzCurvePoints> z;  // local pile movement (in or m)
};

// The tip's load against its movement.
struct QwCurve {
  Array1<double, kTzCurvePoints> Q;  // tip load (lb or kN)
  Array1<double, kTzCurvePoints> W;  // tip movement (in or m)
};

// Axial stiffness EA of the pile section against depth below the pile head.
struct StiffnessRow {
  double depth = 0;  // in or m
  double ea = 0;     // lb or kN
};

// One point of the load-settlement curve (solver units: lb and in, or kN and m).
struct LoadSettlementPoint {
  double head_load = 0;
  double head_movement = 0;
  double tip_load = 0;
  double tip_movement = 0;
};

// Values single routines keep between their calls within one run.
struct RoutineMemory {
  double WORKING_CRITICAL_DEPTH = 0;  // stress profile: working critical depth of sand
  double LAST_BLOWCOUNT_ANGLE = 0;    // stress profile: last friction angle from blow count
  double LAST_PROFILE_QC = 0;         // CPT look-up: last cone resistance found
  int PROFILE_SEARCH_FROM = 0;        // CPT look-up: first point the last search had not passed
  double PROFILE_SEARCH_DEPTH = 0;    // CPT look-up: depth of the last search
  double USACE_HELD_STRESS_MEDIUM = 0;  // end bearing: USACE stress held below 15 D + 1
  double USACE_HELD_STRESS_DENSE = 0;   // end bearing: USACE stress held below 20 D + 1
};

using SegmentArray = Array1<double, kMaxSegments>;
using HalfPointArray = Array1<double, kMaxHalfPoints>;
using RowArray = Array1<double, kMaxRows>;

struct EngineState {
  // ---- run control, labels, output channels --------------------------------
  RunControl run;
  UnitLabels labels;
  TextWriter report;  // the report (.kb7o)
  TextWriter plot;    // the plot-data file (.kb7p)

  // ---- pile data and run counters ------------------------------------------
  int UNIT_SYSTEM = 0;
  int PRINT_INTERVAL = 0;
  int SOIL_ROW_COUNT = 0;
  int CLOSED_END_FLAG = 0;
  double PERIMETER = 0;
  double TIP_AREA = 0;            // ft2 (US) or m2 (SI) after reading
  double OUTSIDE_DIAMETER = 0;    // in or mm
  double INSIDE_DIAMETER = 0;     // in or mm
  double ELASTIC_MODULUS = 0;     // psi or kPa
  double PILE_LENGTH = 0;         // total as read; embedded after the input echo
  double STICKUP_LENGTH = 0;
  double ENHANCED_END_LENGTH = 0;
  double ENHANCED_END_ID = 0;
  double ZERO_FRICTION_LENGTH = 0;
  double SEGMENT_LENGTH = 0;      // dz
  int PILE_TYPE_CODE = 0;
  double TAPER_ANGLE = 0;         // degrees
  int TZ_METHOD_CODE = 0;         // METHOD_FLAGS numbering
  int OFFSHORE_FLAG = 0;
  int FACTORED_FLAG = 0;
  Array1<int, kMethodCount> METHOD_FLAGS;
  double PROFILE_DEPTH = 0;
  // Constant cross-section area of record 9. The driver clears this after the
  // first chains of each pass; CONSTANT_AREA keeps the value for the whole run.
  double PROFILE_EXTRA_VALUE = 0;
  double CONSTANT_AREA = 0;
  int EXTRA_TZ_OPTION = 0;
  int TZ_DEPTH_COUNT = 0;
  Array1<double, kMaxTzDepths> TZ_DEPTHS;
  int LOADING_TYPE = 0;           // 1 tension (uplift), otherwise compression
  double TENSION_FACTOR = 0;
  int ICP_CLAY_DRAINED = 0;
  int PLUG_OPTION = 0;            // 0 computed, 1 plugged, 2 unplugged
  int AREA_ROW_COUNT = 0;
  int AREA_MODE = 0;
  Array1<AreaRow, kMaxAreaRows> AREA_TABLE;
  int CRITICAL_DEPTH_OPTION = 0;
  double CRITICAL_DEPTH = 0;
  double WATER_TABLE_DEPTH = 0;
  double REQUIRED_SOIL_DEPTH = 0;
  int CPT_COUNT = 0;
  Array1<double, kMaxCptPoints> CPT_DEPTH;
  Array1<double, kMaxCptPoints> CPT_QC;  // ksf (US) or kPa (SI), as in the file
  std::string TITLE_LINES[3];     // title, designer, job number
  int SEGMENT_COUNT = 0;
  int POINT_COUNT = 0;
  int PRINT_ROW_COUNT = 0;
  int PASS_NUMBER = 0;
  int METHOD_INDEX = 0;

  // Values as read, before the reading conversions (for the input echo).
  double OUTSIDE_DIAMETER_AS_READ = 0;
  double TIP_AREA_AS_READ = 0;
  double TOTAL_LENGTH_AS_READ = 0;

  // ---- soil rows ------------------------------------------------------------
  BoundedArray<double, 0, kMaxSoilRows> SOIL_ROW_DEPTH;  // element 0: stick-up
  Array1<SoilRow, kMaxSoilRows> SOIL_TABLE;

  // ---- per segment (POINT_PROFILE) -----------------------------------------
  SegmentArray POINT_TOP_DEPTH;
  SegmentArray POINT_BOTTOM_DEPTH;
  SegmentArray POINT_SOIL_TYPE;
  SegmentArray POINT_K0;
  SegmentArray POINT_UNIT_WEIGHT;
  SegmentArray POINT_FRICTION_ANGLE;
  SegmentArray POINT_NQ;
  SegmentArray POINT_NQ_LAYER;   // the layer's own Nq, never overwritten by a chart
  SegmentArray POINT_MAX_FRICTION;
  SegmentArray POINT_MAX_BEARING;
  SegmentArray POINT_SU;
  SegmentArray POINT_SU_REMOLDED;
  SegmentArray POINT_BLOW_COUNT;
  SegmentArray POINT_PI;
  SegmentArray POINT_QC;         // units of the project file (psf or kPa)
  SegmentArray POINT_USER_FRICTION;  // ksf or kPa
  SegmentArray POINT_USER_BEARING;   // ksf or kPa
  SegmentArray POINT_LRFD_FRICTION;
  SegmentArray POINT_LRFD_BEARING;
  SegmentArray POINT_ADHESION_OPTION;
  SegmentArray SEGMENT_THICKNESS;
  HalfPointArray EFFECTIVE_STRESS;   // 2i-1 top, 2i bottom of segment i
  HalfPointArray LIMITED_STRESS;

  // Tip and plug chain (half-segment points).
  HalfPointArray POINT_UNIT_BEARING;
  HalfPointArray ANNULUS_TIP_FORCE;
  HalfPointArray PLUG_UNIT_FRICTION;
  HalfPointArray PLUG_FRICTION_FORCE;
  HalfPointArray UNPLUGGED_TIP_FORCE;
  HalfPointArray PLUGGED_TIP_FORCE;

  // ---- per output row (row i at penetration (i-1) dz) ----------------------
  RowArray PENETRATION_DEPTH;
  RowArray UNPLUGGED_TIP_RESISTANCE;
  RowArray PLUGGED_TIP_RESISTANCE;
  RowArray TIP_RESISTANCE;          // the chain's latest tip row
  RowArray TIP_RESISTANCE_FHWA;
  RowArray TIP_RESISTANCE_USACE;
  RowArray TIP_RESISTANCE_GENERAL;
  RowArray SEGMENT_DEPTH_PAIRS;
  RowArray ROW_SOIL_TYPE;
  RowArray FHWA_SIDE_RESISTANCE;
  RowArray LAMBDA2_SIDE_RESISTANCE;
  RowArray SIDE_RESISTANCE_GENERAL;
  RowArray ROW_SIDE_RESISTANCE;
  RowArray FHWA_ROW_FRICTION;
  RowArray ROW_UNIT_FRICTION;
  RowArray LAMBDA2_ROW_FRICTION;
  RowArray SHARED_ROW_FRICTION;
  RowArray FHWA_TOTAL_CAPACITY;
  RowArray USACE_TOTAL_CAPACITY;
  RowArray LAMBDA2_TOTAL_CAPACITY;
  RowArray SHARED_TOTAL_CAPACITY;
  RowArray GENERAL_TOTAL_CAPACITY;
  RowArray GENERAL_LS_SIDE;         // user-specified method's side load for load transfer
  RowArray GENERAL_LS_TIP;          // user-specified method's tip for load transfer
  RowArray LS_SIDE_LOAD;            // side load fed to the load-settlement analysis
  RowArray LS_TIP_RESISTANCE;       // unfactored tip fed to the load-settlement analysis

  // ---- per method ------------------------------------------------------------
  // METHOD_UNIT_FRICTION(m, point): METHOD_INDEX numbering, half-segment points.
  Table2<double, kMethodCount, kMaxHalfPoints> METHOD_UNIT_FRICTION;
  // TZ_TRANSFER_BY_METHOD(c, row): METHOD_FLAGS numbering; column 5 stays empty.
  Table2<double, kMethodCount, kMaxRows> TZ_TRANSFER_BY_METHOD;
  // PLUG_CONTROL_FLAGS(m, row): METHOD_INDEX numbering; 2 = plug controls the tip.
  Table2<int, kMethodCount, kMaxRows> PLUG_CONTROL_FLAGS;
  // Unfactored tip row of every method (METHOD_INDEX numbering), for load transfer.
  Table2<double, kMethodCount, kMaxRows> UNFACTORED_TIP;

  // ---- load-settlement (t-z analysis) ---------------------------------------
  int TZ_STATION_COUNT = 0;
  Array1<TzStation, kMaxTzStations> TZ_STATION;
  QwCurve QW_CURVE;
  int AXIAL_STIFFNESS_ROW_COUNT = 0;
  Array1<StiffnessRow, kMaxAreaRows> AXIAL_STIFFNESS_TABLE;
  int LOAD_SETTLEMENT_POINT_COUNT = 0;
  Array1<LoadSettlementPoint, kTipMovementCount> LOAD_SETTLEMENT_POINTS;

  // The user-specified method is computed at most once per run.
  bool GENERAL_DONE = false;
  bool GENERAL_COMPUTABLE = false;

  RoutineMemory memory;
};

// The two numberings of the methods.
// METHOD_FLAGS numbering: 1 FHWA, 2 USACE, 3 Lambda, 4 API, 5 user, 6 NGI, 7 ICP, 8 Fugro, 9 UWA.
// METHOD_INDEX numbering: 1 FHWA, 2 USACE, 3 Lambda, 4 API, 5 NGI, 6 ICP, 7 Fugro, 8 UWA, 9 user.
int method_index_of_flag(int flag);
int flag_of_method_index(int index);

// A fresh, zeroed state on the heap (it is too large for the stack).
std::unique_ptr<EngineState> make_engine_state();

}  // namespace korba
