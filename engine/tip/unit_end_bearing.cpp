// Unit end bearing at the top and bottom of every segment, for the capacity
// method of METHOD_INDEX: the first step of the tip chain.
#include <algorithm>
#include <cmath>

#include "soil_profile/cpt_lookup.h"
#include "methods/cpt_side_friction.h"
#include "soil_profile/design_charts.h"
#include "run/routines.h"

namespace korba {

namespace {

bool is_sand_segment(const EngineState& s, int seg) { return s.POINT_SOIL_TYPE(seg) - 1 <= kDepthTolerance; }

double diameter_in_length_unit(const EngineState& s) {
  return s.UNIT_SYSTEM == kUnitsSI ? s.OUTSIDE_DIAMETER / sp(1000.f) : s.OUTSIDE_DIAMETER / sp(12.f);
}

// A layer maximum of 0 ("no limit") is carried as NO_LIMIT_VALUE; a tiny one counts as none.
bool has_bearing_limit(double q_max) { return q_max != NO_LIMIT_VALUE && q_max > sp(0.001f); }

void set_both(EngineState& s, int seg, double top, double bottom) {
  s.POINT_UNIT_BEARING(2 * seg - 1) = top;
  s.POINT_UNIT_BEARING(2 * seg) = bottom;
}

void limit_both(EngineState& s, int seg, double limit) {
  for (int j = 2 * seg - 1; j <= 2 * seg; ++j) s.POINT_UNIT_BEARING(j) = std::min(s.POINT_UNIT_BEARING(j), limit);
}

// FHWA: Nq' times alpha_t, limited by twice the chart's limiting value.
void fhwa_sand(EngineState& s, int seg) {
  const double phi = s.POINT_FRICTION_ANGLE(seg);
  const double d = diameter_in_length_unit(s);
  const double slenderness = d > 0 ? s.PILE_LENGTH / d : 0.0;
  const double alpha_t = ALPHA_T_FACTOR(phi, slenderness);
  s.POINT_NQ(seg) = NQ_TABLE_B(phi) * alpha_t;
  double q_limit = sp(2.f) * NQ_TABLE_C(phi);
  if (s.UNIT_SYSTEM == kUnitsSI) q_limit = sp(2.f) * sp(47.88f) * NQ_TABLE_C(phi);
  q_limit = std::min(q_limit, s.POINT_MAX_BEARING(seg));
  set_both(s, seg, std::min(s.POINT_NQ(seg) * s.EFFECTIVE_STRESS(2 * seg - 1), q_limit),
           std::min(s.POINT_NQ(seg) * s.EFFECTIVE_STRESS(2 * seg), q_limit));
}

// USACE: the chart's Nq on the effective stress, which stops growing below a
// critical depth of 10, 15 or 20 diameters (plus 1) by the sand's density:
// loose up to 33 degrees, medium up to 36, dense above. A segment is held
// only below the critical depth of its own band, at that band's held stress;
// no held stress passes from one band to another.
struct UsaceHold {
  double critical[3] = {0, 0, 0};  // loose, medium, dense
  bool any_critical = true;        // false: no critical depth in force
  bool loose_captured = false;     // the loose stress is captured afresh in each call
  double loose_stress = 0;
};

UsaceHold usace_hold_start(const EngineState& s) {
  UsaceHold h;
  if (s.CRITICAL_DEPTH_OPTION > 0) {
    for (double& c : h.critical) c = s.CRITICAL_DEPTH;
    h.any_critical = s.CRITICAL_DEPTH >= sp(1e-5f);
  } else {
    const double d = diameter_in_length_unit(s);
    h.critical[0] = sp(10.f) * d + sp(1.f);
    h.critical[1] = sp(15.f) * d + sp(1.f);
    h.critical[2] = sp(20.f) * d + sp(1.f);
  }
  return h;
}

// A segment lies below a critical depth only when its depth exceeds it by
// more than the depth tolerance. A critical depth typed on a segment boundary
// (a user depth of 10 ft, or 3.048 m, with 1 ft segments) ties with the
// segment's depth, and in SI the summed segment depths miss such a boundary
// by a few units in the last place: the tie must hold no stress there either,
// or the segment's bearing is held at the shallower stress in SI alone.
bool below_critical(double depth, double critical) { return deeper_than(depth, critical); }

// The stress a USACE sand segment is held at (0: not held). The medium and
// dense stresses, once captured, hold for the rest of the analysis.
double usace_held_stress(EngineState& s, int seg, UsaceHold& h, double phi) {
  if (!h.any_critical) return 0;
  const double z = s.POINT_TOP_DEPTH(seg);  // depth of the segment
  const double limited = s.LIMITED_STRESS(2 * seg);
  if (phi <= sp(33.f)) {
    if (!below_critical(z, h.critical[0])) return 0;
    if (!h.loose_captured) {
      h.loose_stress = limited;
      h.loose_captured = true;
    }
    return h.loose_stress;
  }
  if (phi <= sp(36.f)) {
    if (!below_critical(z, h.critical[1])) return 0;
    if (s.memory.USACE_HELD_STRESS_MEDIUM < sp(1e-5f)) s.memory.USACE_HELD_STRESS_MEDIUM = limited;
    return s.memory.USACE_HELD_STRESS_MEDIUM;
  }
  if (!below_critical(z, h.critical[2])) return 0;
  if (s.memory.USACE_HELD_STRESS_DENSE < sp(1e-5f)) s.memory.USACE_HELD_STRESS_DENSE = limited;
  return s.memory.USACE_HELD_STRESS_DENSE;
}

void usace_sand(EngineState& s, int seg, UsaceHold& h) {
  const double phi = s.POINT_FRICTION_ANGLE(seg);
  s.POINT_NQ(seg) = NQ_TABLE_A(phi);
  const double held = usace_held_stress(s, seg, h, phi);
  double top = s.POINT_NQ(seg) * s.EFFECTIVE_STRESS(2 * seg - 1);
  double bottom = s.POINT_NQ(seg) * s.EFFECTIVE_STRESS(2 * seg);
  if (held > sp(1e-5f) && s.EFFECTIVE_STRESS(2 * seg) > held) {
    top = s.POINT_NQ(seg) * held;
    bottom = top;
  }
  set_both(s, seg, top, bottom);
  if (has_bearing_limit(s.POINT_MAX_BEARING(seg))) limit_both(s, seg, s.POINT_MAX_BEARING(seg));
}

// Lambda 2 and API: the layer's own Nq (never a chart's) on the effective
// stress, limited by the layer maximum or, without one, the API limit.
void api_sand(EngineState& s, int seg) {
  const double nq = s.POINT_NQ_LAYER(seg);
  double q_limit = s.POINT_MAX_BEARING(seg);
  if (q_limit == NO_LIMIT_VALUE) q_limit = API_BEARING_LIMIT(s.POINT_FRICTION_ANGLE(seg), s.UNIT_SYSTEM);
  set_both(s, seg, std::min(nq * s.EFFECTIVE_STRESS(2 * seg - 1), q_limit),
           std::min(nq * s.EFFECTIVE_STRESS(2 * seg), q_limit));
}

bool open_end(const EngineState& s) { return cpt_end_inside_diameter(s) > sp(1e-4f); }

// NGI: relative density from the cone resistance and the stress level. Where
// the logarithm has no meaning (no cone resistance, no stress) Dr is taken as 0.
double ngi_bearing(const EngineState& s, double qc, double stress) {
  const double pa = atmospheric_pressure(s);
  double dr = 0;
  if (qc > 0 && stress > 0) dr = sp(0.4f) * std::log(qc / (sp(22.f) * std::sqrt(pa * stress)));
  if (open_end(s)) return sp(0.7f) * qc / (1 + sp(3.f) * dr * dr);
  return sp(0.8f) * qc / (1 + dr * dr);
}

// ICP/MTD: a share of qc that falls with the diameter (in mm) relative to the 36 mm cone.
double icp_bearing(const EngineState& s, double qc) {
  const double d_mm = s.UNIT_SYSTEM == kUnitsSI ? s.OUTSIDE_DIAMETER : s.OUTSIDE_DIAMETER * sp(25.4f);
  const double r = d_mm > 0 ? std::log10(d_mm / sp(36.f)) : 0.0;
  const bool large = d_mm > sp(900.f);
  if (!open_end(s)) {
    double q = (1 - sp(0.5f) * r) * qc;
    if (large) q = std::max(q, sp(0.3f) * qc);
    return q;
  }
  if (s.PLUG_OPTION == 2) return qc;
  double q = (sp(0.5f) - sp(0.25f) * r) * qc;
  if (large) q = std::max(q, sp(0.15f) * qc);
  return q;
}

// Ratio of end inside diameter to outside diameter, squared (0 with no diameter).
double end_area_ratio(const EngineState& s) {
  if (s.OUTSIDE_DIAMETER <= 0) return 0;
  const double ratio = cpt_end_inside_diameter(s) / s.OUTSIDE_DIAMETER;
  return ratio * ratio;
}

// Fugro 2004: 8.5 pa sqrt(qc/pa) times the effective area ratio to the 1/4.
double fugro_bearing(const EngineState& s, double qc) {
  const double pa = atmospheric_pressure(s);
  if (qc <= 0) return 0;
  const double area_ratio = std::max(0.0, 1 - end_area_ratio(s));
  return sp(8.5f) * pa * std::sqrt(qc / pa) * std::pow(area_ratio, sp(0.25f));
}

// UWA: qc (0.15 + 0.45 Are), with the filling ratio of the end diameter in metres.
double uwa_bearing(const EngineState& s, double qc) {
  const double id_m =
      s.UNIT_SYSTEM == kUnitsSI ? cpt_end_inside_diameter(s) / sp(1000.f) : cpt_end_inside_diameter(s) * sp(0.0254f);
  const double ffr = std::min(1.0, std::pow(std::max(0.0, id_m) / sp(1.5f), sp(0.2f)));
  const double are = 1 - ffr * end_area_ratio(s);
  const double q = qc * (sp(0.15f) + sp(0.45f) * are);
  const bool closed_or_plugged = !open_end(s) || s.PLUG_OPTION == 1;
  return std::max(q, (closed_or_plugged ? sp(0.3f) : sp(0.15f)) * qc);
}

void cpt_sand(EngineState& s, int seg) {
  const double qc = SEGMENT_CONE_RESISTANCE(s, seg);
  double top = 0;
  double bottom = 0;
  switch (s.METHOD_INDEX) {
    case 5:
      top = ngi_bearing(s, qc, s.EFFECTIVE_STRESS(2 * seg - 1));
      bottom = ngi_bearing(s, qc, s.EFFECTIVE_STRESS(2 * seg));
      break;
    case 6:
      top = bottom = icp_bearing(s, qc);
      break;
    case 7:
      top = bottom = fugro_bearing(s, qc);
      break;
    default:
      top = bottom = uwa_bearing(s, qc);
      break;
  }
  set_both(s, seg, top, bottom);
  if (has_bearing_limit(s.POINT_MAX_BEARING(seg))) limit_both(s, seg, s.POINT_MAX_BEARING(seg));
}

// Clay and silt: 9 Su; the cone-based methods 6 to 8 take a multiple of qc
// by the end condition and drainage, except an open pile left to plug freely.
void clay(EngineState& s, int seg) {
  double q = sp(9.f) * s.POINT_SU(seg);
  if (s.METHOD_INDEX >= 6 && s.METHOD_INDEX <= 8) {
    const bool drained = s.ICP_CLAY_DRAINED == 1;
    const bool closed = cpt_end_inside_diameter(s) < kDepthTolerance;
    double factor = 0;
    if (s.PLUG_OPTION == 1) {
      factor = drained ? sp(0.65f) : sp(0.4f);
    } else if (closed) {
      factor = drained ? sp(1.3f) : sp(0.8f);
    } else if (s.PLUG_OPTION == 2) {
      factor = drained ? sp(1.6f) : sp(1.f);
    }
    if (factor > 0) q = factor * SEGMENT_CONE_RESISTANCE(s, seg);
  }
  set_both(s, seg, q, q);
}

}  // namespace

void UNIT_END_BEARING(EngineState& s) {
  const int m = s.METHOD_INDEX;
  UsaceHold hold = usace_hold_start(s);
  for (int seg = 1; seg <= s.SEGMENT_COUNT; ++seg) {
    if (!is_sand_segment(s, seg)) {
      clay(s, seg);
      continue;
    }
    switch (m) {
      case 1: fhwa_sand(s, seg); break;
      case 2: usace_sand(s, seg, hold); break;
      case 3:
      case 4: api_sand(s, seg); break;
      case 5:
      case 6:
      case 7:
      case 8: cpt_sand(s, seg); break;
      default: break;  // the user-specified method has no sand rule of its own
    }
  }
}

}  // namespace korba
