// The tip and plug chain: from the unit end bearing of one capacity method to
// the tip resistance printed for every penetration. An open pile either
// cores (end bearing on the wall annulus plus the friction of the soil plug
// inside it) or plugs (end bearing on the full area, averaged over a zone of
// 1.5 diameters above and below the tip); the smaller of the two controls.
// In uplift the tip column holds the pile's buoyant self weight instead.
#include <algorithm>
#include <cmath>

#include "soil_profile/cpt_lookup.h"
#include "methods/cpt_side_friction.h"
#include "run/routines.h"
#include "soil_profile/segment_search.h"

namespace korba {

namespace {

bool is_us(const EngineState& s) { return s.UNIT_SYSTEM != kUnitsSI; }

// Diameter (in or mm) to the length unit (ft or m).
double to_length_unit(const EngineState& s, double diameter) {
  return is_us(s) ? diameter / sp(12.f) : diameter / sp(1000.f);
}

// Area from diameters (in or mm) to ft2 or m2.
double to_area_unit(const EngineState& s, double diameter_squared_area) {
  return is_us(s) ? diameter_squared_area / sp(144.f) : diameter_squared_area / sp(1000000.f);
}

double circle_area(double diameter) { return sp(0.7853975f) * diameter * diameter; }

bool is_sand_segment(const EngineState& s, int seg) { return s.POINT_SOIL_TYPE(seg) - 1 <= kDepthTolerance; }

// The segment whose bottom lies at or below depth (within the tolerance);
// depths below the deepest segment belong to the deepest one.
//
// The chain reads its arrays at every output row, each time at penetrations
// that grow from row to row, so the search carries on from where the previous
// depth stopped: a segment whose bottom lay more than the tolerance above a
// shallower depth lies above this one too, whatever the order of the bottoms.
// A shallower depth starts again at the head. The segment found is always the
// first one from the head that holds the depth.
class SegmentCursor {
 public:
  explicit SegmentCursor(const EngineState& s) : s_(s) {}
  int at(double depth) {
    if (!(depth >= last_depth_)) next_ = 1;
    last_depth_ = depth;
    const int n = s_.SEGMENT_COUNT;
    while (next_ <= n && !at_or_above(depth, s_.POINT_BOTTOM_DEPTH(next_))) ++next_;
    return next_ <= n ? next_ : n;
  }

 private:
  const EngineState& s_;
  int next_ = 1;  // no segment above this one holds the last depth
  double last_depth_ = 0;
};

// A half-segment point array read at a depth, linear within its segment and
// held at the deepest point's value below the profile.
double value_at_depth(const EngineState& s, SegmentCursor& segments, const HalfPointArray& a, double depth) {
  const int k = segments.at(depth);
  const double top = s.POINT_TOP_DEPTH(k);
  const double thickness = s.POINT_BOTTOM_DEPTH(k) - top;
  if (depth >= s.POINT_BOTTOM_DEPTH(k) || thickness <= 0) return a(2 * k);
  return a(2 * k - 1) + (depth - top) / thickness * (a(2 * k) - a(2 * k - 1));
}

// Unit weights of the pile material and of water (kcf or kN/m3).
double material_unit_weight(const EngineState& s) {
  switch (s.PILE_TYPE_CODE) {
    case 2: return is_us(s) ? sp(0.05f) : sp(7.854f);
    case 3: return is_us(s) ? sp(0.15f) : sp(23.563f);
    default: return is_us(s) ? sp(0.49f) : sp(76.97f);
  }
}
double water_unit_weight(const EngineState& s) { return is_us(s) ? sp(0.0624f) : sp(9.8f); }

// Full tip area (ft2 or m2): the user's tip area of a non-circular pile, or the
// circle of the tip diameter, reduced by the taper over the whole pile length.
double full_tip_area(const EngineState& s) {
  if (s.TIP_AREA > sp(1e-4f)) return s.TIP_AREA;
  double d = to_length_unit(s, s.OUTSIDE_DIAMETER);
  if (s.TAPER_ANGLE > 0) {
    d -= 2 * (s.STICKUP_LENGTH + s.PILE_LENGTH) * std::tan(s.TAPER_ANGLE * sp(0.01745f));
    if (d <= 0) {
      refuse(Line()
                 .T("THE TAPER ANGLE OF ")
                 .F(s.TAPER_ANGLE, 8, 3)
                 .T(" DEGREES LEAVES NO TIP: THE PILE TIP DIAMETER IS ZERO OR LESS")
                 .str());
    }
  }
  return circle_area(d);
}

// Cross-section area of the pile material (ft2 or m2) for its self weight:
// the constant area of the project when given, else the pipe wall.
double section_area(const EngineState& s) {
  if (s.CONSTANT_AREA > sp(1e-6f)) return is_us(s) ? s.CONSTANT_AREA / sp(144.f) : s.CONSTANT_AREA;
  return to_area_unit(s, circle_area(s.OUTSIDE_DIAMETER) - circle_area(s.INSIDE_DIAMETER));
}

bool is_closed_or_solid(const EngineState& s) {
  return s.CLOSED_END_FLAG == 1 || s.INSIDE_DIAMETER < kNotGiven;
}

// Self weight of the embedded pile at penetration p, buoyant below the water
// table. A closed or solid pile that displaces its full section (closed steel
// pipe, step-taper, uniform taper, tapered monotube, with a given constant
// section area) is buoyed by the water it displaces.
double self_weight(const EngineState& s, double p) {
  const double gamma = material_unit_weight(s);
  const double gamma_w = water_unit_weight(s);
  const double a = section_area(s);
  const double wt = s.WATER_TABLE_DEPTH;
  if (p <= wt) return gamma * a * p;
  const int type = s.PILE_TYPE_CODE;
  const bool displaces_full_area = is_closed_or_solid(s) &&
                                   ((type == 1 && s.CLOSED_END_FLAG == 1) || type == 4 || type == 5 || type == 7) &&
                                   s.CONSTANT_AREA > sp(1e-5f);
  if (displaces_full_area) {
    const double a0 = to_area_unit(s, circle_area(s.OUTSIDE_DIAMETER));
    return gamma * a * p - gamma_w * a0 * (p - wt);
  }
  return gamma * a * wt + (gamma - gamma_w) * a * (p - wt);
}

// Running integral along depth of a half-segment point array (trapezoids):
// integral(2k-1) at the top and integral(2k) at the bottom of segment k.
void integrate_along_depth(const EngineState& s, const HalfPointArray& f, HalfPointArray& integral) {
  double sum = 0;
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    integral(2 * k - 1) = sum;
    sum += (f(2 * k - 1) + f(2 * k)) / 2 * s.SEGMENT_THICKNESS(k);
    integral(2 * k) = sum;
  }
}

// The running integrals of the plugged force and of its maximum at a depth;
// below the deepest segment the deepest point's values are carried on, so a
// zone reaching past the profile still averages over its full length. Both
// are read in the same segment, found once.
struct ForceIntegrals {
  double force;
  double max;
};

ForceIntegrals integrals_at(const EngineState& s, SegmentCursor& segments, const HalfPointArray& force,
                            const HalfPointArray& force_integral, const HalfPointArray& max_force,
                            const HalfPointArray& max_integral, double depth) {
  const int n = s.SEGMENT_COUNT;
  if (depth > s.POINT_BOTTOM_DEPTH(n)) {
    const double below = depth - s.POINT_BOTTOM_DEPTH(n);
    return {force_integral(2 * n) + below * force(2 * n), max_integral(2 * n) + below * max_force(2 * n)};
  }
  const int k = segments.at(depth);
  const double top = s.POINT_TOP_DEPTH(k);
  const double thickness = s.POINT_BOTTOM_DEPTH(k) - top;
  if (depth >= s.POINT_BOTTOM_DEPTH(k) || thickness <= 0) return {force_integral(2 * k), max_integral(2 * k)};
  const double fraction = (depth - top) / thickness;
  return {force_integral(2 * k - 1) + fraction * (force_integral(2 * k) - force_integral(2 * k - 1)),
          max_integral(2 * k - 1) + fraction * (max_integral(2 * k) - max_integral(2 * k - 1))};
}

}  // namespace

void TIP_FORCE(EngineState& s) {
  const int n = s.SEGMENT_COUNT;
  // A closed-ended pipe bears on its sealed tip whatever its bore: only an
  // open end puts the cone resistance on the wall.
  const bool cone_on_annulus =
      s.METHOD_INDEX >= 5 && s.METHOD_INDEX <= 8 && cpt_end_inside_diameter(s) > sp(1e-4f);
  const double annulus = to_area_unit(s, circle_area(s.OUTSIDE_DIAMETER) - circle_area(s.ENHANCED_END_ID));
  for (int j = 1; j <= 2 * n; ++j) {
    double q = s.POINT_UNIT_BEARING(j);
    if (cone_on_annulus) {
      // The wall of an open pile bears the cone resistance of the soil at the
      // point, taken from the segment below a segment's bottom point (the
      // deepest point keeps its own segment).
      const int k = std::min(j / 2 + 1, n);
      const double depth = (j % 2 == 1) ? s.POINT_TOP_DEPTH((j + 1) / 2) : s.POINT_BOTTOM_DEPTH(j / 2);
      q = SEGMENT_CONE_RESISTANCE(s, k, depth);
    }
    s.ANNULUS_TIP_FORCE(j) = s.TIP_AREA > sp(1e-4f) ? q * s.TIP_AREA : q * annulus;
  }
}

void PLUG_FRICTION(EngineState& s) {
  const int m = s.METHOD_INDEX;
  const bool method_friction = m != 3 && m != 9;
  const double circumference = sp(3.14159f) * to_length_unit(s, s.ENHANCED_END_ID);
  if (s.SEGMENT_COUNT >= 1) s.PLUG_FRICTION_FORCE(1) = 0;
  for (int seg = 1; seg <= s.SEGMENT_COUNT; ++seg) {
    double top = 0;
    double bottom = 0;
    if (is_sand_segment(s, seg)) {
      if (method_friction) {
        top = s.METHOD_UNIT_FRICTION(m, 2 * seg - 1);
        bottom = s.METHOD_UNIT_FRICTION(m, 2 * seg);
      } else {
        // The plug slides on the steel at 5 degrees below the soil's friction
        // angle; a sand of less than 5 degrees gives no friction, not a negative one.
        const double tan_delta = sand_interface_tangent(s.POINT_FRICTION_ANGLE(seg));
        top = std::min(s.POINT_K0(seg) * s.EFFECTIVE_STRESS(2 * seg - 1) * tan_delta, s.POINT_MAX_FRICTION(seg));
        bottom = std::min(s.POINT_K0(seg) * s.EFFECTIVE_STRESS(2 * seg) * tan_delta, s.POINT_MAX_FRICTION(seg));
      }
    } else if (method_friction) {
      top = bottom = s.METHOD_UNIT_FRICTION(m, 2 * seg - 1);
    } else {
      // Remoulded clay against the inside wall, with the adhesion factor of
      // the strength ratio Su / sigma'v.
      const double stress = std::max(s.EFFECTIVE_STRESS(2 * seg), kNotGiven);
      const double psi = std::max(s.POINT_SU(seg) / stress, kNotGiven);
      double alpha = psi <= 1 ? sp(0.5f) * std::pow(psi, -sp(0.5f)) : sp(0.5f) * std::pow(psi, -sp(0.25f));
      alpha = std::min(alpha, 1.0);
      top = bottom = alpha * s.POINT_SU_REMOLDED(seg);
    }
    s.PLUG_UNIT_FRICTION(2 * seg - 1) = top;
    s.PLUG_UNIT_FRICTION(2 * seg) = bottom;
    const double thickness = s.POINT_BOTTOM_DEPTH(seg) - s.POINT_TOP_DEPTH(seg);
    s.PLUG_FRICTION_FORCE(2 * seg) = s.PLUG_FRICTION_FORCE(2 * seg - 1) + (top + bottom) / 2 * circumference * thickness;
    if (seg < s.SEGMENT_COUNT) s.PLUG_FRICTION_FORCE(2 * seg + 1) = s.PLUG_FRICTION_FORCE(2 * seg);
  }
}

void SUM_CAPACITY(EngineState& s) {
  for (int j = 1; j <= 2 * s.SEGMENT_COUNT; ++j) {
    if (s.PLUG_OPTION == 2) s.PLUG_FRICTION_FORCE(j) = 0;  // never plugs: no plug friction
    s.UNPLUGGED_TIP_FORCE(j) = s.ANNULUS_TIP_FORCE(j) + s.PLUG_FRICTION_FORCE(j);
  }
}

void TIP_PROFILE(EngineState& s) {
  if (s.SEGMENT_COUNT < 1) return;
  const int rows = output_row_count(s);
  SegmentCursor at_tip(s);
  SegmentCursor above_end_section(s);
  for (int r = 1; r <= rows; ++r) {
    const double p = (r - 1) * s.SEGMENT_LENGTH;
    s.PENETRATION_DEPTH(r) = p;
    const double unplugged = value_at_depth(s, at_tip, s.UNPLUGGED_TIP_FORCE, p);
    // Only the plug friction inside the enhanced end section counts.
    const double plug_above_end =
        deeper_than(p, s.ENHANCED_END_LENGTH)
            ? value_at_depth(s, above_end_section, s.PLUG_FRICTION_FORCE, p - s.ENHANCED_END_LENGTH)
            : 0.0;
    s.UNPLUGGED_TIP_RESISTANCE(r) = unplugged - plug_above_end;
  }
}

void SELF_WEIGHT_PLUG(EngineState& s) {
  const int n = s.SEGMENT_COUNT;
  if (n < 1) return;
  const int m = s.METHOD_INDEX;
  const double area = full_tip_area(s);

  HalfPointArray max_force;
  for (int seg = 1; seg <= n; ++seg) {
    s.SEGMENT_THICKNESS(seg) = s.POINT_BOTTOM_DEPTH(seg) - s.POINT_TOP_DEPTH(seg);
    for (int j = 2 * seg - 1; j <= 2 * seg; ++j) {
      s.PLUGGED_TIP_FORCE(j) = area * s.POINT_UNIT_BEARING(j);
      if (m == 6) s.PLUGGED_TIP_FORCE(j) = std::max(s.PLUGGED_TIP_FORCE(j), s.ANNULUS_TIP_FORCE(j));
      max_force(j) = area * s.POINT_MAX_BEARING(seg);
    }
  }
  HalfPointArray force_integral;
  HalfPointArray max_integral;
  integrate_along_depth(s, s.PLUGGED_TIP_FORCE, force_integral);
  integrate_along_depth(s, max_force, max_integral);

  if (s.WATER_TABLE_DEPTH < sp(1.f)) s.WATER_TABLE_DEPTH = sp(0.1f);

  const double d0 = to_length_unit(s, s.OUTSIDE_DIAMETER);
  const double zone = sp(3.f) * d0;
  const bool uplift = s.LOADING_TYPE == 1;
  const bool closed = is_closed_or_solid(s);
  const int rows = output_row_count(s);
  SegmentCursor zone_top(s);
  SegmentCursor zone_bottom(s);
  SegmentCursor at_tip(s);
  for (int r = 1; r <= rows; ++r) {
    const double p = (r - 1) * s.SEGMENT_LENGTH;
    // Plugged end bearing: the average over 1.5 diameters above and below the
    // tip, capped by the average of the layers' maximum; near the surface the
    // part of the zone above ground adds nothing.
    double plugged = 0;
    if (zone > 0) {
      const double upper = p - sp(1.5f) * d0;
      const double lower = p + sp(1.5f) * d0;
      ForceIntegrals from{0.0, 0.0};
      if (upper >= sp(1e-4f))
        from = integrals_at(s, zone_top, s.PLUGGED_TIP_FORCE, force_integral, max_force, max_integral, upper);
      const ForceIntegrals to =
          integrals_at(s, zone_bottom, s.PLUGGED_TIP_FORCE, force_integral, max_force, max_integral, lower);
      plugged = (to.force - from.force) / zone;
      const double cap = (to.max - from.max) / zone;
      if (plugged - cap > kDepthTolerance) plugged = cap;
    } else {
      plugged = std::min(value_at_depth(s, at_tip, s.PLUGGED_TIP_FORCE, p), value_at_depth(s, at_tip, max_force, p));
    }
    const double weight = uplift ? self_weight(s, p) : 0.0;
    s.PLUGGED_TIP_RESISTANCE(r) = uplift ? weight : plugged;

    double tip = 0;
    int flag = 1;
    const double unplugged = s.UNPLUGGED_TIP_RESISTANCE(r);
    if (closed || (unplugged - plugged > kDepthTolerance && s.PLUG_OPTION != 2)) {
      tip = plugged;
    } else {
      tip = unplugged;
      flag = 2;
      if (s.ENHANCED_END_ID < sp(1e-4f) && s.ENHANCED_END_LENGTH > sp(1e-4f)) flag = 1;
      if (s.PLUG_OPTION == 1) {
        tip = plugged;
        flag = 1;
      } else if (s.PLUG_OPTION == 2) {
        flag = 2;
      }
    }
    if (uplift) {
      tip = weight;
      flag = 1;
    }
    s.TIP_RESISTANCE(r) = tip;
    s.PLUG_CONTROL_FLAGS(m, r) = flag;
    if (m == 1) s.TIP_RESISTANCE_FHWA(r) = tip;
    if (m == 2) s.TIP_RESISTANCE_USACE(r) = tip;
    if (m == 9) s.TIP_RESISTANCE_GENERAL(r) = tip;
  }
}

void RUN_TIP_CHAIN(EngineState& s, int method_index) {
  s.METHOD_INDEX = method_index;
  UNIT_END_BEARING(s);
  TIP_FORCE(s);
  PLUG_FRICTION(s);
  SUM_CAPACITY(s);
  TIP_PROFILE(s);
  SELF_WEIGHT_PLUG(s);
}

}  // namespace korba
