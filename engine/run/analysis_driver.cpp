// The analysis driver: divides the pile into segments, carries the soil rows
// onto them, and runs the capacity methods and the load-settlement analysis
// in their fixed order over two passes (FHWA, USACE and Lambda 2 in the
// first; API and the cone-based methods in the second; the user-specified
// method once).
#include <algorithm>
#include <cmath>
#include <string>

#include "run/routines.h"
#include "soil_profile/segment_search.h"

namespace korba {

namespace {

// Numbers of the methods in the two numberings the driver uses.
constexpr int kFhwa = 1, kUsace = 2, kLambda = 3, kApi = 4, kGeneralFlag = 5;
constexpr int kGeneralIndex = 9;

// The penetration column of every table: row i at (i-1) dz. Method routines
// may use it as scratch, so it is written again after every method.
void renew_penetrations(EngineState& s) {
  s.SEGMENT_DEPTH_PAIRS(1) = 0.0;
  for (int i = 1; i <= s.POINT_COUNT; ++i) s.SEGMENT_DEPTH_PAIRS(i + 1) = i * s.SEGMENT_LENGTH;
}

// The tip row a method's chain leaves, before any resistance factor.
const RowArray& chain_tip_row(const EngineState& s, int method_index) {
  switch (method_index) {
    case kFhwa: return s.TIP_RESISTANCE_FHWA;
    case kUsace: return s.TIP_RESISTANCE_USACE;
    case kGeneralIndex: return s.TIP_RESISTANCE_GENERAL;
    default: return s.TIP_RESISTANCE;
  }
}

// Runs the tip and plug chain for one method and keeps its unfactored tip
// row: the load-settlement analysis needs the tip as computed, and dividing
// a factored row back by its factor fails for a factor of zero.
void run_chain(EngineState& s, int method_index) {
  RUN_TIP_CHAIN(s, method_index);
  const RowArray& tip = chain_tip_row(s, method_index);
  const int rows = output_row_count(s);
  for (int i = 1; i <= rows; ++i) s.UNFACTORED_TIP(method_index, i) = tip(i);
}

// Linear interpolation of the soil columns between rows lo and hi at a
// depth; rows at the same depth give the lower row's value. A depth on a row
// is given that row's value as it stands: a segment middle on a layer
// boundary whose row holds 0 (take the friction angle from the blow count,
// the strength from the cone) must read 0, not the few millionths of the
// upper row that a depth missing the row in its last digits would leave.
// Where the depth lies is decided once for all the columns of a segment.
class BetweenRows {
 public:
  BetweenRows(double depth_lo, double depth_hi, double depth)
      : depth_lo_(depth_lo), depth_hi_(depth_hi), depth_(depth) {
    if (!deeper_than(depth_hi, depth_lo) || same_depth(depth, depth_hi)) {
      on_ = kOnHi;
    } else if (same_depth(depth, depth_lo)) {
      on_ = kOnLo;
    }
  }
  double operator()(double v_lo, double v_hi) const {
    if (on_ == kOnHi) return v_hi;
    if (on_ == kOnLo) return v_lo;
    return v_lo + (v_hi - v_lo) / (depth_hi_ - depth_lo_) * (depth_ - depth_lo_);
  }

 private:
  enum On { kBetween, kOnLo, kOnHi };
  double depth_lo_, depth_hi_, depth_;
  On on_ = kBetween;
};

// Step 1 of each pass: the soil columns at the middle of every segment, on
// the straight line through the soil rows above and below it. Below the last
// row of a layer that line is carried on, and a column falling steeply
// within a thin layer would go below zero there. The columns are magnitudes
// (weights, angles, strengths, blow counts, cone resistance, factors), so
// the line stops at 0; only the user's own unit values may be given below
// zero (acting against the load), and their line stops at the lower of its
// two rows instead.
void interpolate_soil_rows(EngineState& s, int n) {
  const double dz = s.SEGMENT_LENGTH;
  const int last_row = s.SOIL_ROW_COUNT;
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  double x = 0.0;
  int f = 2;
  for (int k = 1; k <= n; ++k) {
    // Never past the deepest row: below it the last layer's line is extended.
    while (f < last_row && !deeper_than(s.SOIL_ROW_DEPTH(f), x)) ++f;
    const SoilRow& lo = s.SOIL_TABLE(f - 1);
    const SoilRow& hi = s.SOIL_TABLE(f);
    const double d_lo = s.SOIL_ROW_DEPTH(f - 1);
    const double d_hi = s.SOIL_ROW_DEPTH(f);
    const BetweenRows line(d_lo, d_hi, x + sp(0.5f) * dz);
    auto at = [&](double SoilRow::*column) {
      const double floor = std::min({0.0, lo.*column, hi.*column});
      return std::max(line(lo.*column, hi.*column), floor);
    };

    s.POINT_TOP_DEPTH(k) = x;
    s.POINT_BOTTOM_DEPTH(k) = x + dz;
    s.POINT_SOIL_TYPE(k) = lo.type;
    s.POINT_K0(k) = at(&SoilRow::k);
    s.POINT_UNIT_WEIGHT(k) = at(&SoilRow::unit_weight);
    s.POINT_FRICTION_ANGLE(k) = at(&SoilRow::friction_angle);
    s.POINT_NQ(k) = at(&SoilRow::nq);
    s.POINT_NQ_LAYER(k) = s.POINT_NQ(k);
    s.POINT_MAX_FRICTION(k) = at(&SoilRow::max_friction);
    s.POINT_MAX_BEARING(k) = at(&SoilRow::max_bearing);
    s.POINT_SU(k) = at(&SoilRow::su);
    s.POINT_SU_REMOLDED(k) = at(&SoilRow::su_remolded);
    s.POINT_BLOW_COUNT(k) = at(&SoilRow::blow_count);
    s.POINT_PI(k) = at(&SoilRow::pi);
    s.POINT_QC(k) = at(&SoilRow::qc);
    // The user's unit values are typed in psf in US units; the method works
    // in ksf. They are not scaled by the tension factor here.
    s.POINT_USER_FRICTION(k) = at(&SoilRow::user_friction);
    s.POINT_USER_BEARING(k) = at(&SoilRow::user_bearing);
    if (us) {
      s.POINT_USER_FRICTION(k) /= sp(1000.0f);
      s.POINT_USER_BEARING(k) /= sp(1000.0f);
    }
    s.POINT_LRFD_FRICTION(k) = at(&SoilRow::lrfd_friction);
    s.POINT_LRFD_BEARING(k) = at(&SoilRow::lrfd_bearing);
    s.POINT_ADHESION_OPTION(k) = at(&SoilRow::adhesion_option);
    x = x + dz;
  }
  s.SEGMENT_COUNT = n;
}

// Step 4: output rows and the rows the tables print.
void set_up_output_rows(EngineState& s) {
  s.SEGMENT_DEPTH_PAIRS(1) = 0.0;
  s.PROFILE_EXTRA_VALUE = 0.0;  // the constant area lives on in CONSTANT_AREA
  s.POINT_COUNT = output_row_count(s);
  s.PRINT_ROW_COUNT = printed_rows(s).count();
}

// Step 5: the user-specified method is computable when some segment below
// the leading run of segments without user values has one.
bool user_values_given(const EngineState& s, int n) {
  int leading_empty = 0;
  while (leading_empty < n && s.POINT_USER_FRICTION(leading_empty + 1) == 0.0 &&
         s.POINT_USER_BEARING(leading_empty + 1) == 0.0)
    ++leading_empty;
  return leading_empty < n;
}

// Step 7: the soil type of the segment each output row lies in.
void set_up_row_soil_types(EngineState& s) {
  SegmentWalker segments(s);
  for (int i = 1; i <= s.POINT_COUNT; ++i) {
    const double penetration = (i - 1) * s.SEGMENT_LENGTH;
    s.ROW_SOIL_TYPE(i) = s.POINT_SOIL_TYPE(segments.at(penetration).index);
    s.SEGMENT_DEPTH_PAIRS(i + 1) = i * s.SEGMENT_LENGTH;
  }
}

// Step 8: the user-specified method, once per run. Selected without any user
// values, it leaves a note where its table would be.
void run_user_method(EngineState& s) {
  if (s.GENERAL_DONE) return;
  if (!s.GENERAL_COMPUTABLE) {
    if (s.PASS_NUMBER == 1) WRITE_CAPACITY_TABLE(s, kGeneralFlag);
    return;
  }
  CAP_GENERAL(s);
  if (s.LOADING_TYPE == 1) {
    run_chain(s, kGeneralIndex);  // uplift: the pile's self weight replaces the end bearing
  } else {
    for (int i = 1; i <= s.POINT_COUNT; ++i) s.UNFACTORED_TIP(kGeneralIndex, i) = s.TIP_RESISTANCE_GENERAL(i);
  }
  renew_penetrations(s);
  for (int i = 1; i <= s.POINT_COUNT; ++i) {
    s.GENERAL_TOTAL_CAPACITY(i) = s.TIP_RESISTANCE_GENERAL(i) + s.SIDE_RESISTANCE_GENERAL(i);
    // Kept for the load-settlement analysis, for every row.
    s.GENERAL_LS_SIDE(i) = s.SIDE_RESISTANCE_GENERAL(i);
    s.GENERAL_LS_TIP(i) = s.TIP_RESISTANCE_GENERAL(i);
  }
  if (s.PASS_NUMBER == 1) WRITE_CAPACITY_TABLE(s, kGeneralFlag);
  s.GENERAL_DONE = true;
}

double bearing_factor_of_row(const EngineState& s, int row) {
  return s.POINT_LRFD_BEARING(segment_of_row(s, row));
}

// Step 9: FHWA, USACE and Lambda 2, each followed by its tip chain.
void run_first_pass_methods(EngineState& s) {
  CAP_FHWA(s);
  run_chain(s, kFhwa);
  renew_penetrations(s);
  CAP_USACE(s);
  run_chain(s, kUsace);
  renew_penetrations(s);
  CAP_LAMBDA2(s);
  run_chain(s, kLambda);
  renew_penetrations(s);
}

// Step 10: resistance factors on the end bearing of the first three methods
// and their ultimate capacities.
void factor_first_three(EngineState& s) {
  for (int i = 1; i <= s.POINT_COUNT; ++i) {
    const double f = bearing_factor_of_row(s, i);
    s.TIP_RESISTANCE_FHWA(i) *= f;
    s.TIP_RESISTANCE_USACE(i) *= f;
    s.TIP_RESISTANCE(i) *= f;
    s.FHWA_TOTAL_CAPACITY(i) = s.TIP_RESISTANCE_FHWA(i) + s.FHWA_SIDE_RESISTANCE(i);
    s.USACE_TOTAL_CAPACITY(i) = s.TIP_RESISTANCE_USACE(i) + s.ROW_SIDE_RESISTANCE(i);
    s.LAMBDA2_TOTAL_CAPACITY(i) = s.TIP_RESISTANCE(i) + s.LAMBDA2_SIDE_RESISTANCE(i);
  }
}

// Steps 12-13: a method of the second pass. Its side resistance lands in the
// shared rows, so its table is written before the next method runs.
void run_second_pass_method(EngineState& s, void (*method)(EngineState&), int flag) {
  method(s);
  run_chain(s, method_index_of_flag(flag));
  renew_penetrations(s);
  for (int i = 1; i <= s.POINT_COUNT; ++i) {
    s.TIP_RESISTANCE(i) *= bearing_factor_of_row(s, i);
    s.SHARED_TOTAL_CAPACITY(i) = s.TIP_RESISTANCE(i) + s.ROW_SIDE_RESISTANCE(i);
  }
  WRITE_CAPACITY_TABLE(s, flag);
}

// Step 14: the load transfer of the chosen method, as input of the
// load-settlement analysis: its side load and its tip before any factor.
// A load-transfer method that did not run (an unknown code, the user-specified
// method without values, a cone-based method with the offshore methods off)
// leaves the load-settlement analysis without resistance: say so in the
// report rather than print an all-zero curve as if it were a result.
bool load_transfer_method_ran(const EngineState& s) {
  const int code = s.TZ_METHOD_CODE;
  if (code < 1 || code > kMethodCount) return false;
  if (code == kGeneralFlag) return s.GENERAL_COMPUTABLE;
  if (code >= 6) return s.OFFSHORE_FLAG == 1;
  return true;
}

void set_load_transfer_input(EngineState& s) {
  const int code = s.TZ_METHOD_CODE;
  if (!load_transfer_method_ran(s)) {
    s.report.blank(2);
    s.report.line(Line().X(10).T("NOTE: THE LOAD-TRANSFER METHOD ").T(std::to_string(code)).T(" WAS NOT COMPUTED IN THIS RUN;"));
    s.report.line(Line().X(10).T("      THE LOAD-SETTLEMENT RESULTS BELOW CARRY NO SIDE OR TIP RESISTANCE."));
  }
  if (code < 1 || code > kMethodCount) return;
  for (int i = 1; i <= s.POINT_COUNT; ++i) {
    if (code == kGeneralFlag) {
      s.LS_SIDE_LOAD(i) = s.GENERAL_LS_SIDE(i);
      s.LS_TIP_RESISTANCE(i) = s.GENERAL_LS_TIP(i);
    } else {
      s.LS_SIDE_LOAD(i) = s.TZ_TRANSFER_BY_METHOD(code, i);
      s.LS_TIP_RESISTANCE(i) = s.UNFACTORED_TIP(method_index_of_flag(code), i);
    }
  }
}

void run_pass(EngineState& s, int n) {
  interpolate_soil_rows(s, n);
  SOIL_STRESS_PROFILE(s);
  run_chain(s, kFhwa);
  run_chain(s, kUsace);
  run_chain(s, kLambda);
  set_up_output_rows(s);
  s.GENERAL_COMPUTABLE = user_values_given(s, n);
  if (s.PASS_NUMBER == 1) WRITE_PLOT_HEADER(s);
  set_up_row_soil_types(s);
  run_user_method(s);
  if (s.PASS_NUMBER == 1) run_first_pass_methods(s);
  factor_first_three(s);

  if (s.PASS_NUMBER == 1) {
    WRITE_CAPACITY_TABLE(s, kFhwa);
    WRITE_CAPACITY_TABLE(s, kUsace);
    WRITE_CAPACITY_TABLE(s, kLambda);
    return;
  }

  run_second_pass_method(s, CAP_API, kApi);
  if (s.OFFSHORE_FLAG == 1) {
    run_second_pass_method(s, CAP_NGI, 6);
    run_second_pass_method(s, CAP_ICP, 7);
    run_second_pass_method(s, CAP_FUGRO, 8);
    run_second_pass_method(s, CAP_UWA, 9);
  }
  set_load_transfer_input(s);
  REPORT_LOAD_SETTLEMENT(s);
  if (s.TZ_DEPTH_COUNT >= 1) REPORT_TZ_CURVES(s);
}

// A layer from depth top to depth bottom thinner than a length, by more than
// a tie of depths. Depths converted between unit systems miss a half or
// whole segment by a few units in the last place (0.1524 m less 0.3048 m / 2
// is not 0 in binary), or in the eighth digit the file keeps, so a layer
// that ties the length counts as that thick, as the soil-row search counts a
// row that ties as reached: a tie then resolves the same way whichever unit
// system the depths were typed in.
bool thinner_than(double top, double bottom, double length) { return shallower_than(bottom, top + length); }

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : field.substr(first);
}

// The number of whole segments in the soil profile, without overflowing
// for absurd depths (those are refused by the caller).
long long segments_in_profile(const EngineState& s) {
  const double ratio = whole_segment_count(s.PROFILE_DEPTH, s.SEGMENT_LENGTH);
  if (!(ratio > 0.0)) return 0;
  if (ratio > 1e9) return 1000000000LL;
  return static_cast<long long>(ratio);
}

}  // namespace

bool SEGMENT_SETUP(EngineState& s) {
  s.USACE_TOTAL_CAPACITY.fill(0.0);
  s.LAMBDA2_TOTAL_CAPACITY.fill(0.0);
  const long long n = segments_in_profile(s);

  // Layers thinner than half a segment collapse; those thinner than a whole
  // segment are stretched to one. Top-down, so a moved row moves the next gap.
  const double dz = s.SEGMENT_LENGTH;
  for (int j = 1; j <= s.SOIL_ROW_COUNT - 1; ++j) {
    const double top = s.SOIL_ROW_DEPTH(j);
    const double bottom = s.SOIL_ROW_DEPTH(j + 1);
    if (thinner_than(top, bottom, sp(0.5f) * dz)) {
      s.SOIL_ROW_DEPTH(j + 1) = s.SOIL_ROW_DEPTH(j);
    } else if (thinner_than(top, bottom, dz)) {
      s.SOIL_ROW_DEPTH(j + 1) = s.SOIL_ROW_DEPTH(j) + dz;
    }
  }

  if (n > kMaxSegments) {
    s.report.blank(2);
    s.report.line(Line().X(1).T("YOUR NUMBERS OF SEGMENT ").I(n, 4).T(" IS LARGER THAN"));
    s.report.line(Line().X(1).T("DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF "));
    s.report.line(Line().X(1).T("SEGMENT OR CONSULT TARVEX, INC. FOR CHANGING THE DEFAULT VALUE"));
    return false;
  }
  if (n < 1)
    refuse("DEEPEST SOIL DEPTH " + trimmed(fmt::F(s.PROFILE_DEPTH, 10, 2)) + " " + s.labels.length +
           " IS SHALLOWER THAN ONE SEGMENT OF " + trimmed(fmt::F(s.SEGMENT_LENGTH, 10, 2)) + " " + s.labels.length);
  s.SEGMENT_COUNT = static_cast<int>(n);
  return true;
}

void RUN_PASSES(EngineState& s) {
  const int n = s.SEGMENT_COUNT;
  for (s.PASS_NUMBER = 1; s.PASS_NUMBER <= 2; ++s.PASS_NUMBER) run_pass(s, n);
}

}  // namespace korba
