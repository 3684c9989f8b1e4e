#include "load_settlement/tz_curves.h"

#include <algorithm>
#include <cmath>

namespace korba {

namespace {

constexpr double kPsfPerPsi = sp(144.0f);
constexpr double kPsfPerKpa = sp(20.89f);

// Curve shapes as (movement, fraction of the maximum) pairs, points 1..10.
struct Shape {
  float movement[kTzCurvePoints];
  float fraction[kTzCurvePoints];
};

// Sand: linear to tmax at 0.1 in, then plastic. Movements in inches.
constexpr Shape kSandShape{{0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.09f, 0.1f, 0.5f, 2.0f},
                           {0.0f, 0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1.0f, 1.0f, 1.0f}};

// Clay: peak at 1 % of the diameter, then softening to a residual of 0.9.
// Movements as fractions of the outside diameter.
constexpr Shape kClayShape{
    {0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f, 0.02f, 0.03f, 0.05f, 0.2f},
    {0.0f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f, 0.9f, 0.9f, 0.9f, 0.9f}};

// USACE clay: peak at 0.08 in, residual 0.93. Movements in inches.
constexpr Shape kUsaceClayShape{
    {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f},
    {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f}};

// USACE hyperbolic sand: the movements (in) at which the hyperbola is sampled.
constexpr float kUsaceSandMovement[kTzCurvePoints] = {0.0f,  0.01f, 0.02f, 0.04f, 0.06f,
                                                      0.08f, 0.12f, 0.16f, 0.5f,  10.0f};

// Tip: half of the capacity at 1.3 % of the diameter, all of it at 10 %.
constexpr Shape kTipShape{
    {0.0f, 0.0005f, 0.001f, 0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.15f, 0.2f},
    {0.0f, 0.0625f, 0.125f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.0f, 1.0f}};

// USACE tip movements (in).
constexpr float kUsaceTipMovement[kTzCurvePoints] = {0.0f, 0.0001f, 0.005f, 0.01f, 0.05f,
                                                     0.1f, 0.2f,    0.5f,   1.0f,  2.0f};

void start_curve(TzStation& st) {
  st.point_count = kTzCurvePoints;
  st.t(1) = 0.0;
  st.z(1) = 0.0;
}

// Fills a station's curve from a shape whose movements are in inches.
void fill_from_inch_shape(const EngineState& s, TzStation& st, const Shape& shape) {
  start_curve(st);
  for (int p = 2; p <= kTzCurvePoints; ++p) {
    st.z(p) = inches_in_run_units(s, sp(shape.movement[p - 1]));
    st.t(p) = st.tmax * sp(shape.fraction[p - 1]);
  }
}

// USACE sand: t = z / (1/k + z/tmax), the hyperbola formed in psf and inches.
void fill_hyperbolic_sand(const EngineState& s, TzStation& st) {
  start_curve(st);
  const double to_psf = us_units(s) ? kPsfPerPsi : kPsfPerKpa;
  const double tmax_psf = st.tmax * to_psf;
  const double k = hyperbolic_sand_stiffness(st.phi);
  for (int p = 2; p <= kTzCurvePoints; ++p) {
    const double z_in = sp(kUsaceSandMovement[p - 1]);
    double t_psf = 0.0;
    if (tmax_psf > sp(1e-9f)) t_psf = z_in / (sp(1.0f) / k + z_in / tmax_psf);
    st.t(p) = t_psf / to_psf;
    st.z(p) = inches_in_run_units(s, z_in);
  }
}

}  // namespace

double hyperbolic_sand_stiffness(double phi) {
  if (phi <= sp(28.0f)) return sp(6000.0f);
  if (phi <= sp(31.0f)) return sp(6000.0f) + (phi - sp(28.0f)) * sp(1333.3f);
  if (phi <= sp(32.0f)) return sp(10000.0f);
  if (phi <= sp(34.0f)) return sp(10000.0f) + sp(1333.3f) * (phi - sp(32.0f));
  if (phi <= sp(35.0f)) return sp(14000.0f);
  if (phi <= sp(38.0f)) return sp(14000.0f) + sp(1333.3f) * (phi - sp(35.0f));
  return sp(18000.0f);
}

void TZ_SAND(EngineState& s, int station) {
  TzStation& st = s.TZ_STATION(station);
  if (s.TZ_METHOD_CODE == kUsaceTransferCode)
    fill_hyperbolic_sand(s, st);
  else
    fill_from_inch_shape(s, st, kSandShape);
}

void TZ_CLAY(EngineState& s, int station) {
  TzStation& st = s.TZ_STATION(station);
  if (s.TZ_METHOD_CODE == kUsaceTransferCode) {
    fill_from_inch_shape(s, st, kUsaceClayShape);
    return;
  }
  // Movements scale with the diameter, already in the run's length unit.
  start_curve(st);
  for (int p = 2; p <= kTzCurvePoints; ++p) {
    st.z(p) = s.OUTSIDE_DIAMETER * sp(kClayShape.movement[p - 1]);
    st.t(p) = st.tmax * sp(kClayShape.fraction[p - 1]);
  }
}

void build_qw_curve(EngineState& s, double qmax, int tip_soil_type, double tip_phi) {
  QwCurve& qw = s.QW_CURVE;
  const double od = s.OUTSIDE_DIAMETER;
  qw.Q(1) = 0.0;
  qw.W(1) = 0.0;
  if (s.TZ_METHOD_CODE != kUsaceTransferCode) {
    for (int i = 2; i <= kTzCurvePoints; ++i) {
      qw.W(i) = od * sp(kTipShape.movement[i - 1]);
      qw.Q(i) = qmax * sp(kTipShape.fraction[i - 1]);
    }
    return;
  }
  for (int i = 2; i <= kTzCurvePoints; ++i) qw.W(i) = inches_in_run_units(s, sp(kUsaceTipMovement[i - 1]));
  if (od <= kNotGiven) {
    // No section, no tip to mobilise (and no diameter to scale the curve by).
    for (int i = 2; i <= kTzCurvePoints; ++i) qw.Q(i) = 0.0;
    return;
  }
  if (tip_soil_type == 1 || tip_soil_type == 3) {
    // Sand and silt: a power law through qmax at 5 % of the diameter, not
    // capped beyond it; the exponent falls as the sand gets denser.
    const double wc = od * sp(0.05f);
    double exponent = sp(0.25f);
    if (tip_phi <= sp(31.0f))
      exponent = sp(0.5f);
    else if (tip_phi <= sp(38.0f))
      exponent = sp(0.333f);
    for (int i = 2; i <= kTzCurvePoints; ++i) qw.Q(i) = qmax * std::pow(qw.W(i) / wc, exponent);
    return;
  }
  // Clay: half of qmax at 1 % of the diameter, growing with the square root
  // of the movement, capped at qmax.
  const double scale = qmax * sp(0.5f) / std::sqrt(od * sp(2.0f) * sp(0.005f));
  for (int i = 2; i <= kTzCurvePoints; ++i) qw.Q(i) = std::min(qmax, scale * std::sqrt(qw.W(i)));
}

double transfer_on_curve(const TzStation& st, double u) {
  const int n = st.point_count < 1 ? kTzCurvePoints : std::min(st.point_count, kTzCurvePoints);
  if (u <= st.z(1)) return st.t(1);
  for (int p = 2; p <= n; ++p) {
    // z(p-1) <= u < z(p), so the step is never zero.
    if (st.z(p) > u)
      return st.t(p - 1) + (u - st.z(p - 1)) * (st.t(p) - st.t(p - 1)) / (st.z(p) - st.z(p - 1));
  }
  return st.t(n);
}

double tip_load_on_curve(const QwCurve& qw, double w) {
  if (w <= qw.W(1)) return qw.Q(1);
  for (int i = 2; i <= kTzCurvePoints; ++i) {
    // W(i-1) < w <= W(i), so the step is never zero.
    if (qw.W(i) >= w)
      return qw.Q(i - 1) + (w - qw.W(i - 1)) * (qw.Q(i) - qw.Q(i - 1)) / (qw.W(i) - qw.W(i - 1));
  }
  return qw.Q(kTzCurvePoints);
}

}  // namespace korba
