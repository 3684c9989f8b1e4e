// Point cases of the cone-based side-friction methods (NGI, ICP/MTD, Fugro
// 2004, UWA) on a hand-filled engine state: a uniform layer cut into
// segments of equal length, with the effective stress growing linearly.
// Expected values are worked out here from the published formulas, in plain
// double precision, independently of the engine's code.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "methods/cpt_clay_rules.h"
#include "methods/cpt_side_friction.h"
#include "engine_harness.h"
#include "run/routines.h"

namespace korba {
namespace {

constexpr double kDegree = 57.2958;

struct Profile {
  int units = kUnitsSI;
  int segments = 30;
  double dz = 1;
  double length = 20;       // embedded length
  double unit_weight = 10;  // kN/m3 or pcf
  double soil_type = kSand;
  double qc = 10000;  // soil-row Qc: kPa or psf
  double phi = 35;
  double blow_count = 0;  // clay: yield stress ratio
  double su = 0;          // kPa or ksf
  double su_remolded = 0;
  double pi = 0;
  double od = 914;  // mm or in
  double ide = 0;   // inside diameter of the end section
  int loading = 0;  // 1 uplift
  int pile_type = 1;
  double lrfd_friction = 1;
  double zero_friction_length = 0;
  int factored = 0;
};

// The US pile of the point cases: 36 in pipe driven 60 ft into sand of
// 64 pcf with a soil-row Qc of 200 ksf (written in psf).
Profile us_profile() {
  Profile us;
  us.units = kUnitsUS;
  us.length = 60;
  us.segments = 70;
  us.unit_weight = 64;
  us.qc = 200000;
  us.od = 36;
  return us;
}

std::unique_ptr<EngineState> make_state(const Profile& p) {
  auto s = make_engine_state();
  s->UNIT_SYSTEM = p.units;
  s->SEGMENT_COUNT = p.segments;
  s->SEGMENT_LENGTH = p.dz;
  s->PILE_LENGTH = p.length;
  s->OUTSIDE_DIAMETER = p.od;
  s->INSIDE_DIAMETER = p.ide;
  s->ENHANCED_END_ID = p.ide;
  s->LOADING_TYPE = p.loading;
  s->PILE_TYPE_CODE = p.pile_type;
  s->ZERO_FRICTION_LENGTH = p.zero_friction_length;
  s->FACTORED_FLAG = p.factored;
  const double to_stress = p.units == kUnitsUS ? 1000.0 : 1.0;
  for (int k = 1; k <= p.segments; ++k) {
    s->POINT_TOP_DEPTH(k) = (k - 1) * p.dz;
    s->POINT_BOTTOM_DEPTH(k) = k * p.dz;
    s->SEGMENT_THICKNESS(k) = p.dz;
    s->POINT_SOIL_TYPE(k) = p.soil_type;
    s->POINT_UNIT_WEIGHT(k) = p.unit_weight;
    s->POINT_FRICTION_ANGLE(k) = p.phi;
    s->POINT_QC(k) = p.qc;
    s->POINT_BLOW_COUNT(k) = p.blow_count;
    s->POINT_SU(k) = p.su;
    s->POINT_SU_REMOLDED(k) = p.su_remolded;
    s->POINT_PI(k) = p.pi;
    s->POINT_LRFD_FRICTION(k) = p.lrfd_friction;
    s->EFFECTIVE_STRESS(2 * k - 1) = p.unit_weight * (k - 1) * p.dz / to_stress;
    s->EFFECTIVE_STRESS(2 * k) = p.unit_weight * k * p.dz / to_stress;
  }
  return s;
}

double stress_at(const Profile& p, double depth) {
  return p.unit_weight * depth / (p.units == kUnitsUS ? 1000.0 : 1.0);
}
double pa_of(const Profile& p) { return p.units == kUnitsUS ? 2.08855 : 100.0; }
double qc_of(const Profile& p) { return p.units == kUnitsUS ? p.qc / 1000.0 : p.qc; }
// Height of the top of segment k above the tip, in the diameter unit.
double height_of(const Profile& p, int k) {
  return (p.length - (k - 1) * p.dz) * (p.units == kUnitsUS ? 12.0 : 1000.0);
}
double point_depth(const Profile& p, int point) {
  return point % 2 == 0 ? (point / 2) * p.dz : ((point + 1) / 2 - 1) * p.dz;
}

void expect_close(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-6 * std::max(1.0, std::fabs(want))) << what;
}

// ---- NGI ------------------------------------------------------------------
// Lower bounds the engine writes as single-precision literals: near 10 the
// float step is about 1e-6, so 10.000001f - 10 is 9.5e-7, not 1e-6, and a
// power of that difference shows it.

double ngi_sand(const Profile& p, int point) {
  const int k = (point + 1) / 2;
  const double pa = pa_of(p);
  const double qc = qc_of(p);
  const double s = stress_at(p, point_depth(p, point));
  double dr = 0.4 * std::log(qc / (22 * std::sqrt(s * pa)));
  dr = std::max(dr, p.units == kUnitsUS ? double(0.200001f) : double(0.20001f));
  const double f_tip = p.ide <= 1e-5 ? 1.6 : 1.0;
  const double f_load = p.loading == 1 ? 1.0 : 1.3;
  const double f_mat = (p.pile_type == 2 || p.pile_type == 3) ? 1.2 : 1.0;
  return ((k - 1) * p.dz / p.length) * pa * 2.1 * std::pow(dr - 0.1, 1.7) * std::pow(s / pa, 0.25) * f_tip *
         f_load * f_mat;
}

TEST(NgiMethod, SandFrictionFollowsRelativeDensityAndStress) {
  struct Case {
    const char* name;
    Profile p;
    int point;
  };
  Profile si;
  Profile us = us_profile();
  Profile open = si;
  open.ide = 864;
  Profile uplift = si;
  uplift.loading = 1;
  Profile concrete = us;
  concrete.pile_type = 3;
  Profile timber_open_uplift = us;
  timber_open_uplift.pile_type = 2;
  timber_open_uplift.ide = 34;
  timber_open_uplift.loading = 1;
  Profile loose = si;  // cone resistance below the reference: Dr held at 0.2
  loose.qc = 500;
  const Case cases[] = {
      {"SI closed, 10 m, bottom point", si, 20},
      {"SI closed, 10 m, top point", si, 19},
      {"SI closed, tip segment bottom", si, 40},
      {"SI open-ended", open, 20},
      {"SI uplift", uplift, 20},
      {"US closed, 30 ft", us, 60},
      {"US concrete", concrete, 41},
      {"US timber, open, uplift", timber_open_uplift, 100},
      {"SI loose sand", loose, 30},
  };
  for (const Case& c : cases) {
    auto s = make_state(c.p);
    CAP_NGI(*s);
    expect_close(s->METHOD_UNIT_FRICTION(5, c.point), ngi_sand(c.p, c.point), c.name);
  }
}

TEST(NgiMethod, ConeResistanceFromRowCptTableOrBlowCount) {
  // The same sand described three ways gives the same friction: soil-row Qc,
  // a CPT table (ksf in US runs, not divided again) or 2.8 pa per blow.
  Profile us = us_profile();
  us.qc = 2.8 * 2.08855 * 40 * 1000;  // psf, as 40 blows give
  auto from_row = make_state(us);
  CAP_NGI(*from_row);

  Profile no_qc = us;
  no_qc.qc = 0;
  auto from_cpt = make_state(no_qc);
  from_cpt->CPT_COUNT = 2;
  from_cpt->CPT_DEPTH(1) = 0;
  from_cpt->CPT_QC(1) = us.qc / 1000;  // ksf
  from_cpt->CPT_DEPTH(2) = 100;
  from_cpt->CPT_QC(2) = us.qc / 1000;
  CAP_NGI(*from_cpt);

  no_qc.blow_count = 40;
  auto from_blows = make_state(no_qc);
  CAP_NGI(*from_blows);

  for (int point : {20, 41, 120}) {
    const double want = from_row->METHOD_UNIT_FRICTION(5, point);
    EXPECT_GT(want, 0);
    expect_close(from_cpt->METHOD_UNIT_FRICTION(5, point), want, "CPT table, point " + std::to_string(point));
    expect_close(from_blows->METHOD_UNIT_FRICTION(5, point), want, "blow count, point " + std::to_string(point));
  }
}

double ngi_clay_expected(double su, double s, double pi, bool closed, double* minimum_out) {
  const double psi = std::max(su / s, 1e-10);
  const double f_tip = closed ? 1.0 : 0.8 + 0.2 * std::sqrt(psi);
  *minimum_out = 0;
  if (psi < 0.25) return 0.08 * std::pow(std::max(pi, double(10.000001f)) - 10, 0.3) * s;
  if (psi > 1) return 0.5 / std::pow(psi, 0.3) * su * f_tip;
  const double p12 = pi <= 12 ? double(12.000001f) : pi;
  const double minimum = 0.06 * std::pow(p12 - 12, 0.33) * s;
  const double a1 = 0.5 / std::pow(psi, 0.3);
  const double a2 = 0.32 * std::pow(p12 - 10, 0.3);
  const double alpha = (psi - 0.25) * (a1 - a2) / 0.75 + a2;
  *minimum_out = minimum;
  return std::max(alpha * su * f_tip, minimum);
}

TEST(NgiMethod, ClayBandsOfTheStrengthRatio) {
  // Clay at 10 m: sigma'v = 100 kPa at the bottom of segment 10, so Su sets psi.
  struct Case {
    const char* name;
    double su;
    double pi;
    double ide;
  };
  const Case cases[] = {
      {"psi 0.1, normally consolidated band", 10, 30, 0},
      {"psi 0.1 with PI below 10", 10, 5, 0},
      {"psi exactly 0.25 falls in the middle band", 25, 40, 0},
      {"psi 0.6, middle band", 60, 40, 0},
      {"psi 0.6, middle band, open-ended", 60, 40, 864},
      {"psi 0.3, PI 60", 30, 60, 0},
      {"psi exactly 1 falls in the middle band", 100, 25, 0},
      {"psi 3, overconsolidated band", 300, 25, 0},
      {"psi 3, open-ended", 300, 25, 864},
  };
  for (const Case& c : cases) {
    Profile p;
    p.soil_type = kClay;
    p.su = c.su;
    p.su_remolded = c.su / 2;
    p.pi = c.pi;
    p.ide = c.ide;
    auto s = make_state(p);
    CAP_NGI(*s);
    double minimum = 0;
    const double want = ngi_clay_expected(c.su, 100, c.pi, c.ide <= 1e-5, &minimum);
    // Row 11 (10 m) reads the bottom of segment 10; clay friction is one value per segment.
    expect_close(s->SHARED_ROW_FRICTION(11), want, c.name);
    expect_close(s->SHARED_ROW_FRICTION(10), ngi_clay_expected(c.su, 90, c.pi, c.ide <= 1e-5, &minimum), c.name);
  }
}

TEST(NgiMethod, PlugFrictionOfClayFromTheRemoldedStrength) {
  // Middle band: alpha x Su_remolded x F_tip, not below the minimum.
  Profile p;
  p.soil_type = kClay;
  p.su = 60;
  p.su_remolded = 20;
  p.pi = 40;
  auto s = make_state(p);
  CAP_NGI(*s);
  double minimum = 0;
  const double outside = ngi_clay_expected(60, 100, 40, true, &minimum);
  const double alpha = outside / 60;  // the minimum does not govern here
  expect_close(s->METHOD_UNIT_FRICTION(5, 19), std::max(alpha * 20, minimum), "middle band");
  expect_close(s->METHOD_UNIT_FRICTION(5, 20), std::max(alpha * 20, minimum), "middle band, bottom");

  // The outer bands scale their own friction by the remolded strength.
  p.su = 300;
  p.su_remolded = 100;
  auto over = make_state(p);
  CAP_NGI(*over);
  expect_close(over->METHOD_UNIT_FRICTION(5, 20), ngi_clay_expected(300, 100, 40, true, &minimum) / 3,
               "overconsolidated");
  p.su = 10;
  p.su_remolded = 5;
  auto soft = make_state(p);
  CAP_NGI(*soft);
  expect_close(soft->METHOD_UNIT_FRICTION(5, 20), ngi_clay_expected(10, 100, 40, true, &minimum) / 2,
               "normally consolidated");
}

// ---- ICP/MTD --------------------------------------------------------------

double icp_sand(const Profile& p, int point) {
  const int k = (point + 1) / 2;
  const double pa = pa_of(p);
  const double qc = qc_of(p);
  const double r_star = std::sqrt(0.25 * (p.od * p.od - p.ide * p.ide));
  const double h_over_r = std::max(std::max(height_of(p, k), 1e-5) / r_star, 8.0);
  const double s = stress_at(p, point_depth(p, point));
  const double sigma_rc = 0.029 * qc * std::pow(s / pa, 0.13) * std::pow(h_over_r, -0.38);
  const double s_bottom = stress_at(p, k * p.dz);
  const double eta = qc / std::sqrt(s_bottom * pa);
  double den = 0.0203 + 0.00125 * eta - 1.216e-6 * eta * eta;
  if (den <= 0) den = 0.0203 + 0.00125 * 514 - 1.216e-6 * 514 * 514;
  const double g = qc / den;
  const double dr = p.units == kUnitsUS ? 0.000787402 : 0.02;
  const double d_sigma = 2 * g * dr / (p.od * 0.5);
  double sigma_rf = sigma_rc + d_sigma;
  if (p.loading == 1) {
    sigma_rf = 0.8 * sigma_rc + d_sigma;
    if (p.ide > 1e-5) sigma_rf *= 0.9;
  }
  return sigma_rf * std::tan((p.phi - 5) / kDegree);
}

TEST(IcpMethod, SandFrictionFromRadialStressAndDilation) {
  struct Case {
    const char* name;
    Profile p;
    int point;
  };
  Profile si;
  Profile open = si;
  open.ide = 864;
  Profile uplift = si;
  uplift.loading = 1;
  Profile open_uplift = open;
  open_uplift.loading = 1;
  Profile us = us_profile();
  const Case cases[] = {
      {"closed, far from the tip, bottom", si, 20},
      {"closed, far from the tip, top", si, 19},
      {"closed, tip segment: h/R* held at 8", si, 40},
      {"closed, tip segment top", si, 39},
      {"open-ended", open, 20},
      {"uplift, closed: 0.8 on the stationary stress", uplift, 20},
      {"uplift, closed, top point", uplift, 19},
      {"uplift, open-ended: a further 0.9", open_uplift, 20},
      {"uplift, open-ended, top point", open_uplift, 19},
      {"US units", us, 61},
  };
  for (const Case& c : cases) {
    auto s = make_state(c.p);
    CAP_ICP(*s);
    expect_close(s->METHOD_UNIT_FRICTION(6, c.point), icp_sand(c.p, c.point), c.name);
  }
}

TEST(IcpMethod, ShearModulusBeyondTheParabolaTakesItsVertex) {
  // eta = qc / sqrt(sigma' pa): the denominator 0.0203 + 0.00125 eta - 1.216e-6 eta^2
  // reaches 0 near eta 1044; there and beyond the vertex value (eta 514) is used.
  const double vertex = 0.0203 + 0.00125 * 514 - 1.216e-6 * 514 * 514;
  struct Case {
    double qc, stress, want;
  };
  const Case cases[] = {
      {10000, 100, 10000 / (0.0203 + 0.00125 * 100 - 1.216e-6 * 100 * 100)},  // eta 100
      {51400, 100, 51400 / vertex},                                            // eta 514
      {110000, 100, 110000 / vertex},                                          // eta 1100: past the root
      {500000, 100, 500000 / vertex},                                          // eta 5000
      {10000, 0, 10000 / vertex},                                              // no stress at all
      {0, 100, 0},                                                             // no cone resistance
  };
  for (const Case& c : cases) {
    const double g = icp_shear_modulus(c.qc, c.stress, 100);
    EXPECT_TRUE(std::isfinite(g)) << c.qc;
    expect_close(g, c.want, "qc " + std::to_string(c.qc) + ", stress " + std::to_string(c.stress));
  }
  // Through the method: a very dense sand near the surface stays finite and positive.
  Profile p;
  p.qc = 110000;
  auto s = make_state(p);
  CAP_ICP(*s);
  for (int point = 1; point <= 60; ++point) {
    EXPECT_TRUE(std::isfinite(s->METHOD_UNIT_FRICTION(6, point))) << point;
    EXPECT_GE(s->METHOD_UNIT_FRICTION(6, point), 0) << point;
  }
}

double icp_clay(const Profile& p, int point) {
  const int k = (point + 1) / 2;
  const double r_star = std::sqrt(0.25 * (p.od * p.od - p.ide * p.ide));
  const double h_over_r = std::max(height_of(p, k) / r_star, 8.0);
  const double st = p.su_remolded > 0 ? p.su / p.su_remolded : 1.0;
  const double kc = (2 - 0.625 * std::log10(st)) * std::pow(p.blow_count, 0.42) * std::pow(h_over_r, -0.2);
  return 0.8 * stress_at(p, point_depth(p, point)) * kc;  // times tan(delta_ult)
}

TEST(IcpMethod, ClayRuleSharedByFugroAndUwa) {
  struct Case {
    const char* name;
    double su, su_remolded, ysr, pi, delta_ult;
    int point;
  };
  const Case cases[] = {
      {"sensitivity 1: factor 2", 50, 50, 1.0, 20, 24.5, 20},
      {"sensitivity 4, YSR 2", 80, 20, 2.0, 40, 17, 20},
      {"top point", 80, 20, 2.0, 40, 17, 19},
      {"tip segment: h/R* held at 8", 80, 20, 2.0, 40, 17, 40},
      {"PI beyond the chart", 80, 20, 2.0, 95, 8.5, 20},
      {"no remolded strength: taken as insensitive", 80, 0, 2.0, 40, 17, 20},
  };
  for (const Case& c : cases) {
    Profile p;
    p.soil_type = kClay;
    p.su = c.su;
    p.su_remolded = c.su_remolded;
    p.blow_count = c.ysr;
    p.pi = c.pi;
    const double want = icp_clay(p, c.point) * std::tan(c.delta_ult / kDegree);
    auto icp = make_state(p);
    CAP_ICP(*icp);
    expect_close(icp->METHOD_UNIT_FRICTION(6, c.point), want, std::string("ICP ") + c.name);
    auto fugro = make_state(p);
    CAP_FUGRO(*fugro);
    expect_close(fugro->METHOD_UNIT_FRICTION(7, c.point), want, std::string("Fugro ") + c.name);
    auto uwa = make_state(p);
    CAP_UWA(*uwa);
    expect_close(uwa->METHOD_UNIT_FRICTION(8, c.point), want, std::string("UWA ") + c.name);
    EXPECT_EQ(icp->report.buffered(), "") << c.name;
  }
}

TEST(IcpMethod, ClayWithoutStrengthOrYieldStressRatioCarriesNoFriction) {
  EXPECT_EQ(icp_clay_kc(0, 0, 2, 10), 0);
  EXPECT_EQ(icp_clay_kc(50, 10, 0, 10), 0);
  expect_close(icp_clay_kc(50, 50, 1, 8), 2 * std::pow(8.0, -0.2), "sensitivity 1, YSR 1, h/R* 8");
  Profile p;
  p.soil_type = kClay;
  p.blow_count = 1.5;
  p.pi = 30;
  auto s = make_state(p);  // Su and remolded Su 0
  CAP_ICP(*s);
  for (int point = 1; point <= 60; ++point) EXPECT_EQ(s->METHOD_UNIT_FRICTION(6, point), 0) << point;
}

TEST(IcpMethod, SiltBlowCountIsNotTakenAsAYieldStressRatio) {
  // A silt row carries its SPT blow count in the column where a clay row
  // carries its yield stress ratio; 20 blows must not make the silt
  // overconsolidated (YSR 20 would multiply the friction by 20^0.42 = 3.5).
  Profile silt;
  silt.soil_type = kSilt;
  silt.su = 50;
  silt.blow_count = 20;
  silt.pi = 30;
  using Method = void (*)(EngineState&);
  const Method methods[] = {CAP_ICP, CAP_FUGRO, CAP_UWA};
  const int indices[] = {6, 7, 8};
  for (int m = 0; m < 3; ++m) {
    auto s = make_state(silt);
    methods[m](*s);
    for (int point : {19, 20, 39, 40}) EXPECT_EQ(s->METHOD_UNIT_FRICTION(indices[m], point), 0) << indices[m];
    EXPECT_EQ(s->SHARED_ROW_FRICTION(11), 0) << indices[m];
  }
  // The same values in a clay row are its yield stress ratio.
  Profile clay = silt;
  clay.soil_type = kClay;
  auto s = make_state(clay);
  CAP_ICP(*s);
  EXPECT_GT(s->METHOD_UNIT_FRICTION(6, 20), 0);
  // NGI's clay rule reads no yield stress ratio and still gives the silt friction.
  auto ngi = make_state(silt);
  CAP_NGI(*ngi);
  double minimum = 0;
  expect_close(ngi->SHARED_ROW_FRICTION(11), ngi_clay_expected(50, 100, 30, true, &minimum), "NGI silt");
}

TEST(IcpMethod, ClayFrictionDoesNotDependOnTheDrainageCondition) {
  // The drained/undrained choice concerns the end bearing only.
  Profile p;
  p.soil_type = kClay;
  p.su = 80;
  p.su_remolded = 20;
  p.blow_count = 2;
  p.pi = 40;
  auto undrained = make_state(p);
  undrained->ICP_CLAY_DRAINED = 0;
  CAP_ICP(*undrained);
  auto drained = make_state(p);
  drained->ICP_CLAY_DRAINED = 1;
  CAP_ICP(*drained);
  for (int point : {1, 20, 39, 40})
    EXPECT_EQ(drained->METHOD_UNIT_FRICTION(6, point), undrained->METHOD_UNIT_FRICTION(6, point)) << point;
}

TEST(IcpMethod, NegativePlasticityIndexIsReportedOncePerClaySegment) {
  Profile p;
  p.soil_type = kClay;
  p.segments = 3;
  p.length = 2;
  p.su = 50;
  p.su_remolded = 25;
  p.blow_count = 1;
  p.pi = -5;
  auto s = make_state(p);
  CAP_ICP(*s);
  const std::string line = " ERROR - NO DATA FOUND FOR PLASTIC INDEX.\n";
  EXPECT_EQ(s->report.buffered(), line + line + line);
  // The computation goes on with the chart's first angle (34 degrees at PI 0 and below).
  expect_close(s->METHOD_UNIT_FRICTION(6, 4), icp_clay(p, 4) * std::tan(34 / kDegree), "friction with PI -5");

  auto fugro = make_state(p);
  CAP_FUGRO(*fugro);
  EXPECT_EQ(fugro->report.buffered(), line + line + line);
  auto uwa = make_state(p);
  CAP_UWA(*uwa);
  EXPECT_EQ(uwa->report.buffered(), line + line + line);
}

// ---- Fugro 2004 -----------------------------------------------------------

double fugro_sand(const Profile& p, int point) {
  const int k = (point + 1) / 2;
  const double pa = pa_of(p);
  const double qc = qc_of(p);
  const double ar = 1 - (p.ide / p.od) * (p.ide / p.od);
  const double r_star = p.od * 0.5 * std::sqrt(ar);
  const double h = std::max(height_of(p, k), 1e-5);
  const double r = h / r_star;
  const double s = stress_at(p, point_depth(p, point));
  if (p.loading == 1) return 0.045 * qc * std::pow(s / pa, 0.15) * std::pow(std::max(r, 4.0), -0.85);
  const double tau = 0.08 * qc * std::pow(s / pa, 0.05) * std::pow(r, -0.9);
  return r > 4 ? tau : tau * r / 4;
}

TEST(FugroMethod, SandFrictionInCompressionAndUplift) {
  struct Case {
    const char* name;
    Profile p;
    int point;
  };
  Profile si;  // R* = 457 mm: r > 4 above 1.828 m from the tip
  Profile open = si;
  open.ide = 864;
  Profile uplift = si;
  uplift.loading = 1;
  Profile us = us_profile();
  const Case cases[] = {
      {"compression, far from the tip", si, 20},
      {"compression, far from the tip, top", si, 19},
      {"compression, 2 m above the tip (r > 4)", si, 36},
      {"compression, 1 m above the tip (r <= 4)", si, 40},
      {"open-ended", open, 20},
      {"open-ended near the tip", open, 40},
      {"uplift, far from the tip", uplift, 20},
      {"uplift, near the tip: r held at 4", uplift, 40},
      {"US units", us, 61},
  };
  for (const Case& c : cases) {
    auto s = make_state(c.p);
    CAP_FUGRO(*s);
    expect_close(s->METHOD_UNIT_FRICTION(7, c.point), fugro_sand(c.p, c.point), c.name);
  }
}

TEST(FugroMethod, CompressionRulesMeetAtFourRadii) {
  // A segment whose top lies exactly 4 R* above the tip: both forms give
  // 0.08 qc (s/pa)^0.05 4^-0.9.
  Profile p;
  p.dz = 0.457;  // segments of R* each
  p.segments = 60;
  p.length = 0.457 * 40;
  auto s = make_state(p);
  CAP_FUGRO(*s);
  const int k = 37;  // h = (40 - 36) x 457 mm = 4 R*
  const double stress = stress_at(p, k * p.dz);
  const double want = 0.08 * 10000 * std::pow(stress / 100, 0.05) * std::pow(4.0, -0.9);
  expect_close(s->METHOD_UNIT_FRICTION(7, 2 * k), want, "r = 4");
}

// ---- UWA ------------------------------------------------------------------

double uwa_sand(const Profile& p, int point) {
  const int k = (point + 1) / 2;
  const double pa = pa_of(p);
  const double qc = qc_of(p);
  const double ide_m = p.ide * (p.units == kUnitsUS ? 0.0254 : 0.001);
  const double ifr = std::min(1.0, std::pow(ide_m / 1.5, 0.2));
  const double ar = 1 - ifr * (p.ide / p.od) * (p.ide / p.od);
  const double h = std::max(height_of(p, k), 1e-5);
  const double hd = std::max(h / p.od, 2.0);
  const double sigma_rc = 0.03 * qc * std::pow(ar, 0.3) * std::pow(hd, -0.5);
  const double s = stress_at(p, point_depth(p, point));
  const double sn = std::max(s / pa, 1e-7);
  const double qc1n = (qc / pa) / std::sqrt(sn);
  const double g = 185 * qc / std::pow(qc1n, 0.75);
  const double dr = p.units == kUnitsUS ? 0.000787402 : 0.02;
  double sigma_rf = sigma_rc + 4 * g * dr / p.od;
  if (p.loading == 1) sigma_rf *= 0.75;
  return sigma_rf * std::tan((p.phi - 5) / kDegree);
}

TEST(UwaMethod, SandFrictionFromStationaryStressAndDilation) {
  struct Case {
    const char* name;
    Profile p;
    int point;
  };
  Profile si;
  Profile open = si;
  open.ide = 864;
  Profile wide = si;  // inside diameter of 1.5 m or more: IFR = 1
  wide.od = 2000;
  wide.ide = 1900;
  Profile uplift = si;
  uplift.loading = 1;
  Profile us = us_profile();
  us.ide = 34;
  const Case cases[] = {
      {"closed, far from the tip", si, 20},
      {"closed, top point", si, 19},
      {"closed, within two diameters of the tip: hD held at 2", si, 40},
      {"open-ended", open, 20},
      {"IDe beyond 1.5 m", wide, 20},
      {"uplift: 0.75 on the whole radial stress", uplift, 20},
      {"uplift, top point", uplift, 19},
      {"US open-ended", us, 61},
  };
  for (const Case& c : cases) {
    auto s = make_state(c.p);
    CAP_UWA(*s);
    expect_close(s->METHOD_UNIT_FRICTION(8, c.point), uwa_sand(c.p, c.point), c.name);
  }
}

// ---- the per-row frame ------------------------------------------------------

TEST(CptMethodRows, UnitFrictionSideResistanceAndLoadTransfer) {
  Profile p;
  p.lrfd_friction = 0.7;
  p.zero_friction_length = 2.5;
  p.segments = 20;  // the tip row 21 lies below the last segment and reads segment 20
  auto s = make_state(p);
  s->POINT_LRFD_FRICTION(20) = 0.5;
  CAP_UWA(*s);
  const double perimeter = 3.14159 * 914 / 1000;
  double side = 0;
  double reduced = 0;
  for (int row = 1; row <= 21; ++row) {
    const double z = row - 1.0;
    EXPECT_EQ(s->SEGMENT_DEPTH_PAIRS(row), z);
    // A row at a segment boundary reads the bottom of the segment above it.
    const double want_uf = z < 2.5 ? 0.0 : (row == 1 ? 0.0 : s->METHOD_UNIT_FRICTION(8, 2 * (row - 1)));
    expect_close(s->SHARED_ROW_FRICTION(row), want_uf, "unit friction of row " + std::to_string(row));
    if (row > 1) {
      const double increment = (s->SHARED_ROW_FRICTION(row - 1) + s->SHARED_ROW_FRICTION(row)) * 0.5 * perimeter;
      side += increment;
      reduced += increment * (row >= 20 ? 0.5 : 0.7);
    }
    expect_close(s->ROW_SIDE_RESISTANCE(row), reduced, "side resistance of row " + std::to_string(row));
    expect_close(s->TZ_TRANSFER_BY_METHOD(9, row), side, "load transfer of row " + std::to_string(row));
  }
  EXPECT_EQ(s->ROW_SIDE_RESISTANCE(1), 0);
  EXPECT_GT(side, reduced);
}

TEST(CptMethodRows, FactoredRunsFeedTheReducedSideLoadToLoadTransfer) {
  Profile p;
  p.lrfd_friction = 0.6;
  p.factored = 1;
  auto s = make_state(p);
  CAP_NGI(*s);
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(s->TZ_TRANSFER_BY_METHOD(6, row), s->ROW_SIDE_RESISTANCE(row));
  EXPECT_GT(s->ROW_SIDE_RESISTANCE(21), 0);
}

// ---- closed-ended pipes -------------------------------------------------------

TEST(CptMethods, ClosedEndedPipeIsFullDisplacementWhateverItsBore) {
  // A closed-ended steel pipe keeps its inside diameter in the project (the
  // end section then takes it over); its sealed tip still displaces the full
  // section, so every method treats it as a pile with no bore.
  using Method = void (*)(EngineState&);
  const Method methods[] = {CAP_NGI, CAP_ICP, CAP_FUGRO, CAP_UWA};
  const int indices[] = {5, 6, 7, 8};
  for (int loading : {0, 1}) {
    Profile solid;
    solid.loading = loading;
    Profile pipe = solid;
    pipe.ide = 864;
    Profile open = pipe;
    for (int m = 0; m < 4; ++m) {
      auto a = make_state(solid);
      a->CLOSED_END_FLAG = 1;
      auto b = make_state(pipe);
      b->CLOSED_END_FLAG = 1;
      auto c = make_state(open);
      methods[m](*a);
      methods[m](*b);
      methods[m](*c);
      for (int point : {20, 39, 40}) {
        EXPECT_EQ(b->METHOD_UNIT_FRICTION(indices[m], point), a->METHOD_UNIT_FRICTION(indices[m], point))
            << "method " << indices[m] << " loading " << loading << " point " << point;
      }
      // The same bore without the closed end is an open pipe, with less friction.
      EXPECT_LT(c->METHOD_UNIT_FRICTION(indices[m], 20), a->METHOD_UNIT_FRICTION(indices[m], 20))
          << "method " << indices[m] << " loading " << loading;
    }
  }
}

// ---- nothing undefined reaches a capacity -----------------------------------

TEST(CptMethods, ProfilesWithoutStrengthGiveFiniteResults) {
  using Method = void (*)(EngineState&);
  const Method methods[] = {CAP_NGI, CAP_ICP, CAP_FUGRO, CAP_UWA};
  const int flags[] = {6, 7, 8, 9};
  struct Case {
    const char* name;
    Profile p;
  };
  Profile zero_sand;
  zero_sand.qc = 0;
  zero_sand.phi = 0;
  Profile zero_clay;
  zero_clay.soil_type = kClay;
  zero_clay.qc = 0;
  Profile weightless = zero_sand;
  weightless.unit_weight = 0;
  weightless.qc = 5000;
  weightless.phi = 30;
  Profile weightless_clay = zero_clay;
  weightless_clay.unit_weight = 0;
  weightless_clay.su = 20;
  weightless_clay.blow_count = 1;
  Profile us_zero = zero_sand;
  us_zero.units = kUnitsUS;
  us_zero.od = 24;
  us_zero.ide = 22;
  const Case cases[] = {{"sand with no data", zero_sand},
                        {"clay with no data", zero_clay},
                        {"sand with no weight", weightless},
                        {"clay with no weight", weightless_clay},
                        {"US open sand with no data", us_zero}};
  for (const Case& c : cases) {
    for (int m = 0; m < 4; ++m) {
      auto s = make_state(c.p);
      methods[m](*s);
      const int index = method_index_of_flag(flags[m]);
      for (int point = 1; point <= 2 * c.p.segments; ++point) {
        ASSERT_TRUE(std::isfinite(s->METHOD_UNIT_FRICTION(index, point))) << c.name << " method " << flags[m];
        ASSERT_TRUE(std::isfinite(s->EFFECTIVE_STRESS(point))) << c.name;
      }
      for (int row = 1; row <= 21; ++row) {
        ASSERT_TRUE(std::isfinite(s->SHARED_ROW_FRICTION(row))) << c.name << " method " << flags[m];
        ASSERT_TRUE(std::isfinite(s->ROW_SIDE_RESISTANCE(row))) << c.name << " method " << flags[m];
        ASSERT_TRUE(std::isfinite(s->TZ_TRANSFER_BY_METHOD(flags[m], row))) << c.name << " method " << flags[m];
        // No negative friction from a missing friction angle.
        EXPECT_GE(s->SHARED_ROW_FRICTION(row), 0) << c.name << " method " << flags[m];
      }
    }
  }
}

TEST(UwaMethod, NoConeResistanceGivesNoDilationStiffness) {
  EXPECT_EQ(uwa_shear_modulus(0, 100, 100), 0);
  EXPECT_EQ(uwa_shear_modulus(0, 0, 100), 0);
  // qc1N = (qc / pa) / sqrt(max(s / pa, 1e-7))
  const double qc1n = (10000.0 / 100) / std::sqrt(1.0);
  expect_close(uwa_shear_modulus(10000, 100, 100), 185 * 10000 / std::pow(qc1n, 0.75), "G at 1 atmosphere");
  EXPECT_TRUE(std::isfinite(uwa_shear_modulus(10000, 0, 100)));
}


// ---- whole runs through the engine library ----------------------------------

using test::ProjectSpec;
using test::SoilValues;

// Rows of the capacity curves of the plot-data file (block 2), per curve.
struct PlotRow {
  double depth = 0, side = 0, tip = 0, total = 0, unit_friction = 0;
};
std::vector<std::vector<PlotRow>> capacity_curves(const std::string& plot) {
  std::istringstream in(plot);
  int curves = 0, rows = 0, units = 0, tz = 0;
  in >> curves >> rows >> units >> tz;
  std::vector<std::vector<PlotRow>> out(static_cast<std::size_t>(std::max(curves, 0)));
  for (auto& curve : out) {
    for (int r = 0; r < rows; ++r) {
      PlotRow row;
      in >> row.depth >> row.side >> row.tip >> row.total >> row.unit_friction;
      curve.push_back(row);
    }
  }
  return out;
}

// An SI project: closed 914 mm pipe, 20 m embedded, dz 1 m, sand to
// 30 m (gamma' 10 kN/m3, phi 35, Qc 10000 kPa), the four cone-based methods.
ProjectSpec si_sand_project() {
  ProjectSpec p;
  p.units = kUnitsSI;
  p.closed_end = true;
  p.outside_diameter = 914;
  p.inside_diameter = 0;
  p.modulus = 200000000;
  p.total_length = 20;
  p.segment_length = 1;
  p.tz_method = 7;
  for (int flag = 6; flag <= 9; ++flag) p.select(flag);
  SoilValues sand;
  sand.unit_weight = 10;
  sand.friction_angle = 35;
  sand.k0 = 0.8;
  sand.nq = 40;
  sand.qc = 10000;
  p.layers.push_back(test::uniform_layer(test::kSandLayer, 30, sand));
  return p;
}

TEST(CptMethodsRun, SiSandFollowsEachMethodAtTenMetresAndAtTheTip) {
  const test::EngineRun run = test::run_engine(si_sand_project());
  ASSERT_EQ(run.status, 0) << run.report;
  for (const char* title : {"*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *",
                            "*  IMPERIAL COLLEGE (MTD) METHOD  *", "*    FUGRO 2004 (FUGRO) METHOD    *",
                            "*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *"}) {
    EXPECT_NE(run.report.find(title), std::string::npos) << title;
  }
  const auto curves = capacity_curves(run.plot);
  ASSERT_EQ(curves.size(), 4u) << run.plot.substr(0, 200);
  const Profile p;  // the same soil and pile as the project
  // Row at 10 m reads the bottom of segment 10 (point 20); the tip row at
  // 20 m the bottom of segment 20 (point 40).
  const double ten_m[] = {ngi_sand(p, 20), icp_sand(p, 20), fugro_sand(p, 20), uwa_sand(p, 20)};
  const double tip[] = {ngi_sand(p, 40), icp_sand(p, 40), fugro_sand(p, 40), uwa_sand(p, 40)};
  const char* names[] = {"NGI", "ICP", "Fugro", "UWA"};
  const double perimeter = 3.14159 * 0.914;
  for (int m = 0; m < 4; ++m) {
    const auto& rows = curves[static_cast<std::size_t>(m)];
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_DOUBLE_EQ(rows[10].depth, 10.0);
    EXPECT_NEAR(rows[10].unit_friction, ten_m[m], 0.0006) << names[m] << " at 10 m";
    EXPECT_NEAR(rows[20].unit_friction, tip[m], 0.0006) << names[m] << " at the tip";
    // The side resistance is the trapezoidal integral of the unit friction.
    double side = 0;
    for (std::size_t r = 1; r < rows.size(); ++r)
      side += (rows[r - 1].unit_friction + rows[r].unit_friction) * 0.5 * perimeter;
    EXPECT_NEAR(rows[20].side, side, 0.1) << names[m];
    EXPECT_NEAR(rows[20].total, rows[20].side + rows[20].tip, 0.11) << names[m];
    EXPECT_GT(rows[20].tip, 0) << names[m];
  }
}

TEST(CptMethodsRun, CptFileGivesTheSameResultsAsSoilRowQc) {
  // SI: the CPT table in kPa against the soil rows' Qc in kPa.
  ProjectSpec with_rows = si_sand_project();
  ProjectSpec with_cpt = with_rows;
  with_cpt.layers[0].top.qc = 0;
  const test::EngineRun a = test::run_engine(with_rows);
  const test::EngineRun b = test::run_engine(with_cpt, test::cpt_text(2, {{0, 10000}, {15, 10000}, {40, 10000}}));
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  const auto rows_a = capacity_curves(a.plot);
  const auto rows_b = capacity_curves(b.plot);
  ASSERT_EQ(rows_a.size(), 4u);
  ASSERT_EQ(rows_b.size(), 4u);
  for (std::size_t m = 0; m < 4; ++m) {
    for (std::size_t r = 0; r < rows_a[m].size(); ++r) {
      EXPECT_EQ(rows_b[m][r].side, rows_a[m][r].side) << "curve " << m << " row " << r;
      EXPECT_EQ(rows_b[m][r].tip, rows_a[m][r].tip) << "curve " << m << " row " << r;
      EXPECT_EQ(rows_b[m][r].unit_friction, rows_a[m][r].unit_friction) << "curve " << m << " row " << r;
    }
  }
}

TEST(CptMethodsRun, UsCptTableInKsfEqualsSoilRowQcInPsf) {
  ProjectSpec with_rows;
  with_rows.units = kUnitsUS;
  with_rows.closed_end = true;
  with_rows.outside_diameter = 36;
  with_rows.inside_diameter = 0;
  with_rows.total_length = 60;
  with_rows.segment_length = 1;
  with_rows.tz_method = 8;
  for (int flag = 6; flag <= 9; ++flag) with_rows.select(flag);
  SoilValues sand;
  sand.unit_weight = 64;
  sand.friction_angle = 35;
  sand.k0 = 0.8;
  sand.nq = 40;
  sand.qc = 200000;  // psf
  with_rows.layers.push_back(test::uniform_layer(test::kSandLayer, 100, sand));
  ProjectSpec with_cpt = with_rows;
  with_cpt.layers[0].top.qc = 0;
  const test::EngineRun a = test::run_engine(with_rows);
  const test::EngineRun b = test::run_engine(with_cpt, test::cpt_text(1, {{0, 200}, {120, 200}}));  // ksf
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  const auto rows_a = capacity_curves(a.plot);
  const auto rows_b = capacity_curves(b.plot);
  ASSERT_EQ(rows_a.size(), 4u);
  ASSERT_EQ(rows_b.size(), 4u);
  for (std::size_t m = 0; m < 4; ++m) {
    ASSERT_EQ(rows_a[m].size(), 61u);
    EXPECT_GT(rows_a[m][60].side, 0) << "curve " << m;
    for (std::size_t r = 0; r < rows_a[m].size(); ++r) {
      EXPECT_EQ(rows_b[m][r].side, rows_a[m][r].side) << "curve " << m << " row " << r;
      EXPECT_EQ(rows_b[m][r].total, rows_a[m][r].total) << "curve " << m << " row " << r;
    }
  }
  // 200 ksf of cone resistance: the NGI unit friction at 30 ft as the formula gives it.
  Profile us;
  us.units = kUnitsUS;
  us.length = 60;
  us.unit_weight = 64;
  us.qc = 200000;
  us.od = 36;
  EXPECT_NEAR(rows_a[0][30].unit_friction, ngi_sand(us, 60), 0.0006);
}

TEST(CptMethodsRun, IcpClayEndBearingFollowsTheDrainageCondition) {
  // Closed pile in clay with a cone resistance: ICP end bearing 1.3 qc drained,
  // 0.8 qc undrained; the side friction does not change.
  ProjectSpec undrained = si_sand_project();
  SoilValues clay;
  clay.unit_weight = 8;
  clay.su = 60;
  clay.su_remolded = 30;
  clay.pi = 30;
  clay.yield_stress_ratio = 2;
  clay.qc = 1500;
  undrained.layers[0] = test::uniform_layer(test::kClayLayer, 30, clay);
  ProjectSpec drained = undrained;
  drained.clay_drained = 1;
  const test::EngineRun a = test::run_engine(undrained);
  const test::EngineRun b = test::run_engine(drained);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  const auto rows_a = capacity_curves(a.plot);
  const auto rows_b = capacity_curves(b.plot);
  ASSERT_EQ(rows_a.size(), 4u);
  ASSERT_EQ(rows_b.size(), 4u);
  const auto& icp_a = rows_a[1];
  const auto& icp_b = rows_b[1];
  EXPECT_EQ(icp_b[20].side, icp_a[20].side);
  EXPECT_GT(icp_a[20].side, 0);
  ASSERT_GT(icp_a[20].tip, 0);
  EXPECT_NEAR(icp_b[20].tip / icp_a[20].tip, 1.3 / 0.8, 0.01);
}

// Every number of the plot-data file and of the report must be finite.
void expect_no_undefined_numbers(const test::EngineRun& run) {
  for (const std::string* text : {&run.report, &run.plot}) {
    std::istringstream in(*text);
    std::string token;
    while (in >> token) {
      EXPECT_EQ(token.find("NaN"), std::string::npos) << token;
      EXPECT_EQ(token.find("Infinity"), std::string::npos) << token;
    }
  }
  std::istringstream in(run.plot);
  std::string token;
  int count = 0;
  while (in >> token) {
    double v = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    EXPECT_TRUE(error == std::errc() && end == token.data() + token.size() && std::isfinite(v))
        << "plot token " << token;
    ++count;
  }
  EXPECT_GT(count, 4);
}

TEST(CptMethodsRun, ProjectWithoutStrengthsRunsEveryMethodWithoutUndefinedNumbers) {
  for (int units : {kUnitsUS, kUnitsSI}) {
    for (int loading : {0, 1}) {
      ProjectSpec p;
      p.units = units;
      p.closed_end = false;
      p.outside_diameter = units == kUnitsUS ? 24 : 610;
      p.inside_diameter = units == kUnitsUS ? 23 : 585;
      p.modulus = units == kUnitsUS ? 29000000 : 200000000;
      p.total_length = 20;
      p.segment_length = 1;
      p.loading_type = loading;
      p.tz_method = 9;
      for (int flag = 1; flag <= 9; ++flag) p.select(flag);
      SoilValues sand;
      sand.unit_weight = units == kUnitsUS ? 60 : 9;
      SoilValues clay = sand;
      p.layers.push_back(test::uniform_layer(test::kSandLayer, 10, sand));
      p.layers.push_back(test::uniform_layer(test::kClayLayer, 25, clay));
      p.layers.push_back(test::uniform_layer(test::kSiltLayer, 40, sand));
      const test::EngineRun run = test::run_engine(p);
      SCOPED_TRACE("units " + std::to_string(units) + ", loading " + std::to_string(loading));
      ASSERT_EQ(run.status, 0) << run.report;
      expect_no_undefined_numbers(run);
    }
  }
}

}  // namespace
}  // namespace korba
