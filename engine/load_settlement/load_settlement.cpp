// Load-settlement of the pile by the t-z method. The pile, from the head to
// the tip, is cut into as many equal segments as the tables have printed
// rows. For each of nine assumed tip movements the tip load is read off the
// q-w curve, and load and movement are carried up the pile segment by
// segment: each segment picks up side load from the t-z curve at its centre
// (interpolated in depth between stations) for the movement of its centre,
// and shortens elastically under its average load. The head load and head
// movement of the nine marches make the load-settlement curve.
//
// Solver units: US runs work in inches, pounds and psi (EA in pounds); SI
// runs in metres, kN and kPa. The load-transfer method's side load and tip
// come from the driver in kips or kN per output row.
#include <algorithm>
#include <cmath>

#include "load_settlement/load_settlement_output.h"
#include "run/routines.h"
#include "load_settlement/tz_curves.h"

namespace korba {

namespace {

constexpr double kPi = sp(3.1416f);
// Change of the centre movement at which a segment counts as settled:
// 0.0001 in, taken in metres in SI runs so that both unit systems settle the
// same pile to the same precision (the smallest tip movement is 0.0001 in).
constexpr double kToleranceInches = sp(0.0001f);
// A segment whose movement has not settled after this many rounds keeps its
// last estimate, and the report says so.
constexpr int kIterationLimit = 200;
// The assumed tip movements, inches.
constexpr float kTipMovementsInches[kTipMovementCount] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f,
                                                          0.1f,    0.5f,   1.0f,   2.0f};

// A length of the project (ft or m) in the solver's length unit.
double to_solver_length(const EngineState& s, double length) {
  return us_units(s) ? length * kInchesPerFoot : length;
}

// Length of the pile from the head to the tip, in the solver's unit.
double pile_length_in_solver_units(const EngineState& s) {
  return to_solver_length(s, s.STICKUP_LENGTH + s.PILE_LENGTH);
}

void add_station(EngineState& s, double depth, int kind, double phi) {
  const int n = ++s.TZ_STATION_COUNT;
  TzStation& st = s.TZ_STATION(n);
  st = TzStation{};
  st.depth = depth;
  st.kind = kind;
  st.phi = phi;
}

// Three clay-shaped stations in the stick-up (they carry no load), then three
// per soil layer: at its top, its centre and just above its bottom.
void set_up_stations(EngineState& s) {
  s.TZ_STATION_COUNT = 0;
  const bool us = us_units(s);
  const double stickup = stickup_in_run_units(s);
  if (has_stickup(s)) {
    add_station(s, 0.0, 2, 0.0);
    add_station(s, stickup * sp(0.5f), 2, 0.0);
    add_station(s, stickup - sp(0.1f), 2, 0.0);
  }
  for (int r = 1; r <= s.SOIL_ROW_COUNT - 1; ++r) {
    const double d_top = s.SOIL_ROW_DEPTH(r);
    const double d_bottom = s.SOIL_ROW_DEPTH(r + 1);
    if (d_bottom - d_top < kThinnestLayer) continue;
    const SoilRow& upper = s.SOIL_TABLE(r);
    const SoilRow& lower = s.SOIL_TABLE(r + 1);
    const int kind = curve_kind_between(upper, lower);
    double top, bottom, centre;
    if (us) {
      top = kInchesPerFoot * d_top;
      bottom = kInchesPerFoot * d_bottom - sp(0.5f);
      centre = (sp(1.1f) + top + bottom) * sp(0.5f);
    } else {
      top = d_top;
      bottom = d_bottom - sp(0.1f);
      centre = (sp(0.1f) + top + bottom) * sp(0.5f);
    }
    add_station(s, top + stickup, kind, upper.friction_angle);
    add_station(s, centre + stickup, kind, (upper.friction_angle + lower.friction_angle) * sp(0.5f));
    add_station(s, bottom + stickup, kind, lower.friction_angle);
  }
}

// tmax of every station from the load-transfer method's side load, then its
// curve. Stick-up stations are above the soil and keep tmax 0.
void build_station_curves(EngineState& s) {
  const bool stickup = has_stickup(s);
  const double stickup_length = stickup_in_run_units(s);
  for (int n = 1; n <= s.TZ_STATION_COUNT; ++n) {
    TzStation& st = s.TZ_STATION(n);
    if (stickup && n <= 3)
      st.tmax = 0.0;
    else
      st.tmax = UNIT_TRANSFER_AT(s, st.depth - stickup_length);
    st.curve_number = n;
    st.point_count = kTzCurvePoints;
    if (st.kind == 2)
      TZ_CLAY(s, n);
    else
      TZ_SAND(s, n);
  }
}

// The pile's section must carry load: a positive axial stiffness everywhere.
void check_axial_stiffness(const EngineState& s) {
  for (int i = 1; i <= s.AXIAL_STIFFNESS_ROW_COUNT; ++i) {
    if (!(s.AXIAL_STIFFNESS_TABLE(i).ea > 0.0))
      refuse("LOAD-SETTLEMENT ANALYSIS NOT POSSIBLE: THE AXIAL STIFFNESS (AREA x MODULUS) OF THE PILE IS NOT POSITIVE");
  }
}

// EA against depth below the pile head: one constant section, or the
// section-area table of the project.
void build_axial_stiffness_table(EngineState& s) {
  const double e = s.ELASTIC_MODULUS;
  if (s.AREA_MODE >= 2 && s.AREA_ROW_COUNT >= 2) {
    s.AXIAL_STIFFNESS_ROW_COUNT = s.AREA_ROW_COUNT;
    for (int i = 1; i <= s.AREA_ROW_COUNT; ++i) {
      s.AXIAL_STIFFNESS_TABLE(i).ea = s.AREA_TABLE(i).area * e;
      s.AXIAL_STIFFNESS_TABLE(i).depth = to_solver_length(s, s.AREA_TABLE(i).distance);
    }
  } else {
    // Annulus of the pipe, unless the project gives the tip area of a
    // non-circular section or the section's own area, which then governs.
    // The section area is kept for the whole run (the driver clears the
    // record's own field after the first chains). It counts only when the
    // engineer chose a constant area (area mode other than 0): with mode 0
    // the area comes from the section's dimensions, as the input echo shows
    // it, even when the project still carries an area typed earlier.
    const double od = s.OUTSIDE_DIAMETER;
    const double id = s.INSIDE_DIAMETER;
    double area = (od * od - id * id) * kPi * sp(0.25f);
    if (s.TIP_AREA > sp(1e-5f)) area = us_units(s) ? s.TIP_AREA * sp(144.0f) : s.TIP_AREA;
    const double section_area = s.CONSTANT_AREA > sp(1e-5f) ? s.CONSTANT_AREA : s.PROFILE_EXTRA_VALUE;
    if (s.AREA_MODE != 0 && section_area > sp(1e-5f)) area = section_area;
    s.AXIAL_STIFFNESS_ROW_COUNT = 2;
    s.AXIAL_STIFFNESS_TABLE(1) = {0.0, area * e};
    s.AXIAL_STIFFNESS_TABLE(2) = {pile_length_in_solver_units(s), area * e};
  }
  check_axial_stiffness(s);
}

// EA at a depth below the pile head, linear between the table's rows and
// held at the end rows beyond them.
double axial_stiffness_at(const EngineState& s, double depth) {
  const int n = s.AXIAL_STIFFNESS_ROW_COUNT;
  const auto& table = s.AXIAL_STIFFNESS_TABLE;
  if (depth <= table(1).depth) return table(1).ea;
  for (int i = 2; i <= n; ++i) {
    if (table(i).depth >= depth) {
      const double h = table(i).depth - table(i - 1).depth;
      if (h <= 0.0) return table(i).ea;
      return table(i - 1).ea + (table(i).ea - table(i - 1).ea) * (depth - table(i - 1).depth) / h;
    }
  }
  return table(n).ea;
}

// Soil type at the tip: that of the first soil row at or below the pile tip.
int tip_soil_type(const EngineState& s) {
  int row = s.SOIL_ROW_COUNT;
  for (int r = 1; r <= s.SOIL_ROW_COUNT; ++r) {
    if (!shallower_than(s.SOIL_ROW_DEPTH(r), s.PILE_LENGTH)) {
      row = r;
      break;
    }
  }
  return row >= 1 ? static_cast<int>(s.SOIL_TABLE(row).type) : 0;
}

// Tip capacity that the q-w curve mobilises, in the solver's force unit.
// Under uplift the tip row holds the pile's self weight, which is no
// resistance that tip movement mobilises: the tip then takes no load.
double tip_capacity(const EngineState& s) {
  if (s.LOADING_TYPE == 1 || s.POINT_COUNT < 1) return 0.0;
  const double tip = s.LS_TIP_RESISTANCE(s.POINT_COUNT);
  return us_units(s) ? tip * kPoundsPerKip : tip;
}

// The first station deeper than each segment centre, as a march moves the
// centre up the pile. Station depths grow down the pile except that a layer
// thinner than 0.2 (ft or m) has its bottom station above its centre one, so
// the first station deeper than a depth is found as the first whose running
// maximum of station depths is deeper: those maxima never fall, and as the
// centre rises the station found only ever moves up.
class StationsBelow {
 public:
  explicit StationsBelow(const EngineState& s) : count_(s.TZ_STATION_COUNT) {
    double deepest = -HUGE_VAL;
    for (int i = 1; i <= count_; ++i) {
      deepest = std::max(deepest, s.TZ_STATION(i).depth);
      running_max_(i) = deepest;
    }
  }
  // Starts a march from the pile tip.
  void restart() { next_ = count_ + 1; }
  // The first station deeper than depth (0 when none is); depths passed
  // since the last restart() never grow.
  int first_below(double depth) {
    while (next_ > 1 && running_max_(next_ - 1) > depth) --next_;
    return next_ <= count_ ? next_ : 0;
  }

 private:
  int count_;
  int next_ = 1;
  Array1<double, kMaxTzStations> running_max_;
};

// Unit load transfer at a depth below the pile head and a local movement:
// from the curve of the station there, or linear in depth between the
// curves of the two stations around it; held at the first and last station.
// below is the first station deeper than depth, found once for all the
// movements a segment tries.
double unit_transfer_at_movement(const EngineState& s, double depth, int below, double u) {
  const int n = s.TZ_STATION_COUNT;
  if (n < 1) return 0.0;
  if (below == 0) return transfer_on_curve(s.TZ_STATION(n), u);
  if (below == 1) return transfer_on_curve(s.TZ_STATION(1), u);
  const TzStation& upper = s.TZ_STATION(below - 1);
  const TzStation& lower = s.TZ_STATION(below);
  if (depth == upper.depth) return transfer_on_curve(upper, u);
  // upper.depth < depth < lower.depth: the depth step is never zero.
  const double t1 = transfer_on_curve(upper, u);
  const double t2 = transfer_on_curve(lower, u);
  return t1 + (t2 - t1) / (lower.depth - upper.depth) * (depth - upper.depth);
}

// One march up the pile for an assumed tip movement. Fills the point of the
// load-settlement curve and writes the load-distribution rows; returns false
// when some segment's movement did not settle within the iteration limit.
bool march_up_the_pile(EngineState& s, StationsBelow& stations, int j, double tip_movement, int segments,
                       double pile_length) {
  const double dz = pile_length / segments;
  const double perimeter = s.OUTSIDE_DIAMETER * kPi;
  const double tolerance = us_units(s) ? kToleranceInches : kToleranceInches / kInchesPerMetre;
  LoadSettlementPoint& point = s.LOAD_SETTLEMENT_POINTS(j);

  const double tip_load = tip_load_on_curve(s.QW_CURVE, tip_movement);
  point.tip_load = tip_load;
  point.tip_movement = tip_movement;

  bool settled = true;
  double load_below = tip_load;           // L(k-1): load at the segment's bottom
  double movement_below = tip_movement;   // M(k-1): movement at the segment's bottom
  double centre = pile_length - dz * sp(0.5f);
  stations.restart();
  for (int k = 2; k <= segments + 1; ++k, centre -= dz) {
    const double ea = axial_stiffness_at(s, centre);
    const int station_below = stations.first_below(centre);
    double u = movement_below;
    double load_above = load_below, movement_above = movement_below, average = load_below, u_next = u;
    bool converged = false;
    for (int round = 0; round < kIterationLimit && !converged; ++round) {
      const double t = unit_transfer_at_movement(s, centre, station_below, u);
      const double side = t * perimeter * dz;
      load_above = load_below + side;
      average = load_below + side * sp(0.5f);
      movement_above = movement_below + dz * average / ea;
      // Movement of the centre: the bottom's movement plus the shortening of
      // the lower half under the mean of its end loads.
      u_next = movement_below + ((load_above + load_below) * sp(0.5f) + load_below) * sp(0.5f) * dz * sp(0.5f) / ea;
      converged = std::fabs(u_next - u) <= tolerance;
      u = u_next;
    }
    if (!converged) settled = false;
    write_load_distribution_row(s, centre, average, u_next);
    load_below = load_above;
    movement_below = movement_above;
  }
  point.head_load = load_below;
  point.head_movement = movement_below;
  return settled;
}

}  // namespace

double UNIT_TRANSFER_AT(const EngineState& s, double depth) {
  // Depth below the soil surface in feet or metres; below the last output
  // row the last row's slope holds. A depth within the depth tolerance of a
  // row counts as on it: SI station depths reach here through sums such as
  // (depth + stick-up) - stick-up and may miss the row by the last digit,
  // which at a layer boundary would read the slope of the layer above.
  if (us_units(s)) depth /= kInchesPerFoot;
  const int n = s.POINT_COUNT;
  if (n < 2) return 0.0;
  // c: the first row from row 2 whose penetration lies below the depth, else
  // the last row. Penetrations grow row by row, so it is found by halving.
  int c = n;
  for (int lo = 2, hi = n; lo <= hi;) {
    const int mid = lo + (hi - lo) / 2;
    if (deeper_than(s.SEGMENT_DEPTH_PAIRS(mid), depth)) {
      c = mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  const double h = s.SEGMENT_DEPTH_PAIRS(c) - s.SEGMENT_DEPTH_PAIRS(c - 1);
  const double od = s.OUTSIDE_DIAMETER;
  if (h < sp(1e-6f) || od <= kNotGiven) return 0.0;
  const auto& v = s.LS_SIDE_LOAD;
  double slope;  // side load per length: kips per foot or kN per metre
  if (c == n)
    slope = (v(c) - v(c - 1)) / h;
  else if (v(c - 1) > sp(1e-5f))
    slope = (v(c + 1) - v(c - 1)) / (sp(2.0f) * h);
  else
    slope = (v(c + 1) - v(c)) / h;
  if (us_units(s)) return slope * kPoundsPerKip / od / kInchesPerFoot / kPi;
  return slope / od / kPi;
}

void LOAD_SETTLEMENT(EngineState& s) {
  const int segments = s.PRINT_ROW_COUNT;
  SET_UNIT_LABELS(s, s.UNIT_SYSTEM);
  set_up_stations(s);
  if (!us_units(s)) {
    // From here to the end of the run the diameters are in metres.
    s.OUTSIDE_DIAMETER /= sp(1000.0f);
    s.INSIDE_DIAMETER /= sp(1000.0f);
  }
  if (s.OUTSIDE_DIAMETER <= kNotGiven)
    refuse("LOAD-SETTLEMENT ANALYSIS NOT POSSIBLE: THE PILE HAS NO OUTSIDE DIAMETER OR PERIMETER");
  const double pile_length = pile_length_in_solver_units(s);
  if (segments < 1 || !(pile_length > 0.0))
    refuse("LOAD-SETTLEMENT ANALYSIS NOT POSSIBLE: THE PILE HAS NO LENGTH");

  build_station_curves(s);
  build_axial_stiffness_table(s);
  write_station_curves(s);

  const int last_station = s.TZ_STATION_COUNT;
  const double tip_phi = last_station >= 1 ? s.TZ_STATION(last_station).phi : 0.0;
  build_qw_curve(s, tip_capacity(s), tip_soil_type(s), tip_phi);
  write_qw_curve(s);

  StationsBelow stations(s);
  for (int j = 1; j <= kTipMovementCount; ++j) {
    const double tip_movement = inches_in_run_units(s, sp(kTipMovementsInches[j - 1]));
    if (!march_up_the_pile(s, stations, j, tip_movement, segments, pile_length))
      write_convergence_warning(s, tip_movement, kIterationLimit);
  }
  s.LOAD_SETTLEMENT_POINT_COUNT = kTipMovementCount;
}

}  // namespace korba
