// The soil's response along and under the pile as ten-point curves:
// t-z curves (unit load transfer on the shaft against the local pile
// movement) and the q-w curve (tip load against tip movement). Each curve is
// a shape scaled by a maximum taken from the load-transfer method; the USACE
// method (load-transfer code 2) has a family of shapes of its own.
//
// Units: t in psi (US) or kPa (SI); movements in inches or metres; tip loads
// in pounds or kN. The outside diameter is read in inches or, by the time the
// curves are built, in metres.
#pragma once

#include "run/engine_state.h"

namespace korba {

// Load-transfer code of the USACE method, which selects the second family.
constexpr int kUsaceTransferCode = 2;

// Units of the load-settlement analysis.
constexpr double kInchesPerFoot = sp(12.0f);
constexpr double kInchesPerMetre = sp(39.37f);
constexpr double kPoundsPerKip = sp(1000.0f);
// A soil-row step thinner than this (ft or m) is a join between two layers
// and gets no t-z curve of its own.
constexpr double kThinnestLayer = sp(0.11f);

// US runs work in inches and pounds, SI runs in metres and kN.
inline bool us_units(const EngineState& s) { return s.UNIT_SYSTEM == kUnitsUS; }

// A movement given in inches, in the run's length unit.
inline double inches_in_run_units(const EngineState& s, double inches) {
  return us_units(s) ? inches : inches / kInchesPerMetre;
}

// The pile stands above the soil: the first three stations lie in the
// stick-up, carry no load and are never written out.
inline bool has_stickup(const EngineState& s) { return s.STICKUP_LENGTH > sp(1e-6f); }
// The stick-up in the run's length unit (in or m).
inline double stickup_in_run_units(const EngineState& s) {
  return us_units(s) ? s.STICKUP_LENGTH * kInchesPerFoot : s.STICKUP_LENGTH;
}

// Curve kind of the soil between two soil rows: the sand curve (1) when both
// rows are sand, else the clay curve (2), which silt takes as well.
inline int curve_kind_between(const SoilRow& upper, const SoilRow& lower) {
  return upper.type == kSand && lower.type == kSand ? 1 : 2;
}

// Sand curve of a station: linear to tmax at 0.1 in, or the USACE hyperbola.
void TZ_SAND(EngineState& s, int station);
// Clay (and silt) curve of a station: peak at 1 % of the diameter and a
// residual of 0.9 tmax, or the USACE clay shape with its residual 0.93 tmax.
void TZ_CLAY(EngineState& s, int station);

// Initial stiffness of the USACE hyperbolic sand curve, psf per inch, from
// the friction angle in degrees (each band is closed at its top).
double hyperbolic_sand_stiffness(double phi);

// Builds QW_CURVE from the tip capacity qmax (lb or kN), the soil type at the
// tip (1 sand, 2 clay, 3 silt) and the friction angle of the deepest station.
void build_qw_curve(EngineState& s, double qmax, int tip_soil_type, double tip_phi);

// Unit load transfer of a station's curve at movement u: linear between the
// points, held at the last point's value beyond it.
double transfer_on_curve(const TzStation& station, double u);

// Tip load of the q-w curve at tip movement w: linear between the points,
// held at the last point's load beyond it.
double tip_load_on_curve(const QwCurve& curve, double w);

}  // namespace korba
