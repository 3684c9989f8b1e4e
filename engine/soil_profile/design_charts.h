// Design charts of the capacity methods: every empirical chart the engine
// reads, as plain constant tables, with their clamped piecewise-linear
// look-ups. The tables hold no engine state, so the program's design-chart
// window can draw from the same data the engine computes with.
//
// All charts are stored in US customary units. Each curve runs over
// ascending abscissas; an argument at or below the first abscissa reads the
// first ordinate, one above the last abscissa reads the last ordinate.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "run/engine_constants.h"
#include "soil_profile/adhesion_charts.h"
#include "soil_profile/chart_shapes.h"

namespace korba {

// ---- chart look-ups ---------------------------------------------------------

// Reads one curve at x: clamped at both ends, linear between points.
double chart_curve_value(std::span<const double> xs, std::span<const double> ys, double x);

template <std::size_t N>
double chart_curve_value(const ChartCurve<N>& c, double x) {
  return chart_curve_value(std::span<const double>(c.x), std::span<const double>(c.y), x);
}

// Reads a family at (x, parameter): each neighbouring curve at x, then linear
// in the parameter between them; clamped to the first and last curve.
template <std::size_t N, std::size_t C>
double chart_family_value(const ChartFamily<N, C>& f, double x, double parameter) {
  auto curve = [&](std::size_t c) {
    return chart_curve_value(std::span<const double>(f.x), std::span<const double>(f.y[c]), x);
  };
  if (parameter <= f.parameter[0]) return curve(0);
  if (parameter >= f.parameter[C - 1]) return curve(C - 1);
  std::size_t c = 0;
  while (c + 2 < C && parameter >= f.parameter[c + 1]) ++c;
  const double lower = curve(c);
  const double upper = curve(c + 1);
  const double p_lo = f.parameter[c];
  const double p_hi = f.parameter[c + 1];
  return upper + (lower - upper) * (p_hi - parameter) / (p_hi - p_lo);
}

// ---- bearing capacity factors against friction angle (degrees) ---------------

// USACE bearing capacity factor Nq.
inline constexpr ChartCurve<13> kNqChartUsace{
    {0, 5, 10, 15, 20, 30, 32, 36, 38, 39, 40, 45, 50},
    {1, 1.6, 2.7, 4.4, 7.4, 23, 30, 56, 68, 79, 88, 200, 415.1}};

// FHWA bearing capacity factor Nq'.
inline constexpr ChartCurve<13> kNqChartFhwa{
    {15, 17.5, 20, 22.5, 25, 27.5, 30, 32.5, 35, 37.5, 40, 42.5, 45},
    {4.8, 6.2, 8.2, 12, 15, 21, 30, 43, 64, 98, 160, 265, 475}};

// FHWA limiting unit end bearing (ksf per unit of the chart; doubled by the caller).
inline constexpr ChartCurve<12> kEndBearingLimitChartFhwa{
    {30, 31.25, 32.5, 33.75, 35, 36.25, 37.5, 38.75, 40, 41.25, 42.5, 43.75},
    {6.66, 11.25, 20, 32.5, 53.8, 81.3, 117.5, 159.5, 208.8, 262.5, 318.8, 368.8}};

double NQ_TABLE_A(double friction_angle);  // USACE Nq
double NQ_TABLE_B(double friction_angle);  // FHWA Nq'
double NQ_TABLE_C(double friction_angle);  // FHWA limiting unit end bearing

// ---- FHWA K-delta: x = taper angle (degrees), parameter = displaced volume (ft3/ft)

inline constexpr ChartFamily<14, 3> kKDeltaPhi25Chart{
    {0.1, 1, 10},
    {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 1.9},
    {{{0.7, 0.739, 0.817, 0.922, 1.042, 1.194, 1.4, 1.808, 2.322, 2.917, 3.383, 3.733, 3.986, 4.072},
      {0.85, 0.902, 0.992, 1.085, 1.206, 1.353, 1.536, 1.886, 2.337, 2.917, 3.383, 3.733, 3.986, 4.072},
      {1, 1.05, 1.136, 1.237, 1.349, 1.478, 1.646, 1.944, 2.316, 2.917, 3.383, 3.733, 3.986, 4.072}}}};

inline constexpr ChartFamily<14, 3> kKDeltaPhi30Chart{
    {0.1, 1, 10},
    {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 1.9},
    {{{0.85, 1.043, 1.26, 1.551, 2.017, 2.56, 3.18, 4.332, 5.36, 5.934, 6.244, 6.399, 6.487, 6.494},
      {1.15, 1.408, 1.629, 1.958, 2.435, 2.928, 3.444, 4.421, 5.36, 5.934, 6.244, 6.399, 6.487, 6.494},
      {1.45, 1.745, 1.978, 2.339, 2.746, 3.18, 3.638, 4.499, 5.36, 5.934, 6.244, 6.399, 6.487, 6.494}}}};

inline constexpr ChartFamily<13, 3> kKDeltaPhi35Chart{
    {0.1, 1, 10},
    {0, 0.1, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.75, 0.88, 1.0, 1.11, 2.0},
    {{{1.15, 1.47, 2, 2.32, 2.9, 4.18, 5.42, 6.81, 8.55, 9.75, 10.18, 10.34, 10.34},
      {1.75, 2.01, 2.59, 2.98, 3.56, 4.66, 5.65, 6.85, 8.55, 9.75, 10.18, 10.34, 10.34},
      {2.35, 2.76, 3.37, 3.72, 4.26, 5.19, 6.08, 7.12, 8.55, 9.75, 10.18, 10.34, 10.34}}}};

inline constexpr ChartFamily<10, 3> kKDeltaPhi40Chart{
    {0.1, 1, 10},
    {0, 0.1, 0.15, 0.22, 0.3, 0.4, 0.43, 0.5, 0.56, 2.0},
    {{{1.7, 5.12, 7.36, 10.56, 13.6, 15.84, 16.64, 17.28, 17.54, 17.54},
      {3, 6.352, 8, 10.56, 13.6, 15.84, 16.64, 17.28, 17.54, 17.54},
      {4.3, 7.04, 8.48, 10.56, 13.6, 15.84, 16.64, 17.28, 17.54, 17.54}}}};

double KDELTA_PHI25(double taper_angle, double displaced_volume);
double KDELTA_PHI30(double taper_angle, double displaced_volume);
double KDELTA_PHI35(double taper_angle, double displaced_volume);
double KDELTA_PHI40(double taper_angle, double displaced_volume);

// ---- FHWA end-bearing factor alpha_t: x = friction angle, parameter = L/D ----

inline constexpr ChartFamily<13, 3> kAlphaTChart{
    {20, 30, 45},
    {20, 20.5, 22.5, 25, 27.5, 30, 32.5, 35, 36.5, 37.5, 40, 42.5, 45},
    {{{0.365, 0.375, 0.416, 0.47, 0.525, 0.58, 0.637, 0.68, 0.7, 0.715, 0.75, 0.78, 0.8},
      {0.256, 0.267, 0.319, 0.389, 0.4, 0.52, 0.605, 0.67, 0.7, 0.715, 0.75, 0.78, 0.8},
      {0.177, 0.19, 0.242, 0.318, 0.4, 0.49, 0.578, 0.66, 0.7, 0.715, 0.75, 0.78, 0.8}}}};

double ALPHA_T_FACTOR(double friction_angle, double length_to_diameter);

// ---- FHWA correction factor C_F: x = friction angle, parameter = delta/phi --

inline constexpr ChartFamily<9, 7> kCfCorrectionChart{
    {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4},
    {14, 18, 22, 26, 30, 34, 38, 42, 45},
    {{{0.83, 0.77, 0.71, 0.64, 0.58, 0.5, 0.42, 0.32, 0.24},
      {0.9, 0.85, 0.8, 0.74, 0.69, 0.63, 0.56, 0.49, 0.43},
      {0.95, 0.92, 0.89, 0.85, 0.82, 0.77, 0.72, 0.66, 0.62},
      {0.99, 0.98, 0.97, 0.95, 0.94, 0.92, 0.9, 0.87, 0.84},
      {1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1.01, 1.02, 1.02, 1.02, 1.03, 1.05, 1.07, 1.09, 1.12},
      {1.02, 1.03, 1.03, 1.04, 1.06, 1.08, 1.1, 1.13, 1.16}}}};

double CF_CORRECTION(double delta_ratio, double friction_angle);

// ---- FHWA ratio delta/phi: x = displaced volume (ft3/ft), one curve per pile type 1..7

inline constexpr int kPileTypeCount = 7;
inline constexpr ChartFamily<13, kPileTypeCount> kDeltaRatioByPileChart{
    {1, 2, 3, 4, 5, 6, 7},
    {0.08, 0.1, 0.2, 0.3, 0.4, 0.52, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.9},
    {{{0.342, 0.342, 0.342, 0.342, 0.41, 0.476, 0.516, 0.593, 0.652, 0.697, 0.733, 0.763, 0.798},
      {0.404, 0.404, 0.404, 0.404, 0.466, 0.527, 0.562, 0.637, 0.693, 0.734, 0.766, 0.793, 0.825},
      {0.466, 0.466, 0.466, 0.466, 0.525, 0.59, 0.63, 0.708, 0.767, 0.813, 0.848, 0.877, 0.914},
      {0.571, 0.571, 0.571, 0.571, 0.637, 0.699, 0.736, 0.814, 0.873, 0.917, 0.953, 0.985, 1.024},
      {0.801, 0.801, 0.801, 0.801, 0.845, 0.895, 0.925, 0.994, 1.053, 1.11, 1.159, 1.207, 1.27},
      {0.727, 0.747, 0.827, 0.8875, 0.933, 0.972, 0.98, 0.98, 0.98, 0.98, 0.98, 0.98, 0.98},
      {0.643, 0.643, 0.643, 0.643, 0.696, 0.757, 0.792, 0.86, 0.916, 0.958, 0.994, 1.024, 1.062}}}};

// The curve of the pile type itself (no interpolation between types). A pile
// type code outside 1..7 has no curve: the run is refused.
double DELTA_RATIO_BY_PILE(double displaced_volume, int pile_type_code);

// ---- FHWA clay adhesion: x = undrained shear strength (ksf), parameter = penetration ratio

// The tables: adhesion_charts.h, shared with the design-chart window.

// Adhesion factor alpha. The shear strength is in the run's stress unit
// (ksf, or kPa when unit_system is 2, converted here with 47.88 kPa per ksf).
double ALPHA_CASE1(double shear_strength, double penetration_ratio, int unit_system);
double ALPHA_CASE2(double shear_strength, double penetration_ratio, int unit_system);
double ALPHA_CASE3(double shear_strength, double penetration_ratio, int unit_system);

// ---- API limiting unit end bearing of sand against friction angle -----------
// Used by Lambda 2 and API where the layer gives no maximum of its own.

inline constexpr ChartCurve<5> kApiBearingLimitUs{{20, 25, 30, 35, 40}, {40, 60, 100, 200, 250}};
inline constexpr ChartCurve<5> kApiBearingLimitSi{
    {20, 25, 30, 35, 40}, {1900, 2900, 4800, 9600, 12000}};

// Limit in ksf (unit_system 1) or kPa (2).
double API_BEARING_LIMIT(double friction_angle, int unit_system);

// ---- friction angle from SPT blow count (the correlation's three curves) ------
// x = blow count N, y = friction angle (degrees) at an overburden pressure of
// 0, 20 and 40 psi. The rules that combine them are in blow_count_friction.h.

inline constexpr ChartCurve<7> kBlowCountCurveP0{
    {0, 2, 4, 6, 10, 15, 20}, {sp(0.f), sp(32.f), sp(34.f), sp(36.f), sp(38.f), sp(42.f), sp(45.f)}};
inline constexpr ChartCurve<11> kBlowCountCurveP20{
    {6, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55},
    {sp(30.f), sp(32.f), sp(34.f), sp(36.f), sp(37.f), sp(39.f), sp(40.f), sp(41.f), sp(42.f), sp(44.f),
     sp(45.f)}};
inline constexpr ChartCurve<17> kBlowCountCurveP40{
    {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90},
    {sp(31.f), sp(32.f), sp(34.f), sp(35.f), sp(36.f), sp(36.f), sp(37.f), sp(38.f), sp(39.f), sp(39.f),
     sp(40.f), sp(41.f), sp(42.f), sp(42.f), sp(43.f), sp(44.f), sp(44.f)}};

// ---- interface friction angle of clay against plasticity index (percent) -----

inline constexpr ChartCurve<17> kDeltaPeakByPiChart{
    {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80},
    {sp(40.f), sp(36.f), sp(31.f), sp(28.5f), sp(26.f), sp(24.5f), sp(23.f), sp(22.5f), sp(21.5f),
     sp(20.f), sp(19.5f), sp(18.5f), sp(18.f), sp(17.7f), sp(17.5f), sp(17.2f), sp(17.f)}};
inline constexpr ChartCurve<17> kDeltaUltByPiChart{
    {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80},
    {sp(34.f), sp(32.f), sp(29.f), sp(27.f), sp(24.5f), sp(22.5f), sp(20.f), sp(18.5f), sp(17.f),
     sp(15.2f), sp(14.7f), sp(13.f), sp(12.3f), sp(11.5f), sp(10.f), sp(9.2f), sp(8.5f)}};

}  // namespace korba
