// NGI method: unit side friction from the relative density of sand (from the
// cone resistance) and from the strength ratio Su / sigma'v of clay.
#include <algorithm>
#include <cmath>

#include "methods/cpt_side_friction.h"
#include "run/routines.h"

namespace korba {

namespace {

constexpr int kNgiIndex = 5;  // METHOD_INDEX
constexpr int kNgiFlag = 6;   // METHOD_FLAGS

// Relative density Dr = 0.4 ln(qc / (22 sqrt(sigma'v pa))), not below 0.2.
// Where the ratio has no meaning (no stress or no cone resistance) the
// logarithmic term is 0 and the lower bound applies.
double relative_density(const EngineState& s, double qc, double stress, double pa) {
  const bool us = s.UNIT_SYSTEM == kUnitsUS;
  const double d = sp(22.0f) * std::sqrt(stress * pa);
  double dr = 0;
  if (d > 0 && qc > 0) {
    // SI: a cone resistance below the reference is lifted just above it.
    const double q = (!us && qc < d) ? sp(1.01f) * d : qc;
    dr = sp(0.4f) * std::log(q / d);
  }
  const double lowest = us ? sp(0.200001f) : sp(0.20001f);
  return dr < lowest ? lowest : dr;
}

double density_factor(double dr) { return sp(2.1f) * std::pow(dr - sp(0.1f), sp(1.7f)); }

void sand_segment(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  const double pa = cpt_atmospheric_pressure(s);
  const double qc = segment_cone_resistance(s, k);

  const double tip_factor = cpt_closed_ended(s) ? sp(1.6f) : sp(1.0f);
  const double load_factor = s.LOADING_TYPE == 1 ? sp(1.0f) : sp(1.3f);
  const double material_factor = (s.PILE_TYPE_CODE == 2 || s.PILE_TYPE_CODE == 3) ? sp(1.2f) : sp(1.0f);
  // Friction grows linearly with the depth of the segment top over the pile length.
  const double depth_ratio = s.PILE_LENGTH > 0 ? s.POINT_TOP_DEPTH(k) / s.PILE_LENGTH : 0.0;
  const double common = depth_ratio * pa * tip_factor * load_factor * material_factor;

  const double bottom_stress = s.EFFECTIVE_STRESS(bottom);
  const double bottom_fdr = density_factor(relative_density(s, qc, bottom_stress, pa));
  f(bottom) = common * bottom_fdr * std::pow(stress_level(bottom_stress, pa), sp(0.25f));

  // At the ground surface there is no stress to take a density from: the
  // top of the first segment takes the density of its bottom.
  const double top_stress = s.EFFECTIVE_STRESS(top);
  const double top_fdr = k > 1 ? density_factor(relative_density(s, qc, top_stress, pa)) : bottom_fdr;
  f(top) = common * top_fdr * std::pow(stress_level(top_stress, pa), sp(0.25f));
  // The ground-surface point keeps a token stress for the cone-based rules
  // that follow (their stress level enters through small powers, so even this
  // token gives friction and a relative density): 1e-8 ksf in either unit
  // system, so that a project gives the same results in US and SI units.
  const double token_stress = s.UNIT_SYSTEM == kUnitsUS ? sp(1e-8f) : sp(1e-8f) * sp(47.88f);
  if (s.EFFECTIVE_STRESS(top) < token_stress) s.EFFECTIVE_STRESS(top) = token_stress;

  s.METHOD_UNIT_FRICTION(kNgiIndex, top) = f(top);
  s.METHOD_UNIT_FRICTION(kNgiIndex, bottom) = f(bottom);
}

void clay_segment(EngineState& s, int k, HalfPointArray& f) {
  const int top = 2 * k - 1;
  const int bottom = 2 * k;
  if (s.EFFECTIVE_STRESS(bottom) < kNotGiven) s.EFFECTIVE_STRESS(bottom) = kNotGiven;
  const double stress = s.EFFECTIVE_STRESS(bottom);
  const double su = s.POINT_SU(k);
  double psi = su / stress;  // strength ratio
  if (psi < kNotGiven) psi = kNotGiven;
  const double tip_factor = cpt_closed_ended(s) ? sp(1.0f) : sp(0.8f) + sp(0.2f) * std::sqrt(psi);

  double friction = 0;
  double inside = 0;  // friction of the soil plug on the inside wall, from the remolded strength
  if (psi < sp(0.25f)) {
    // Normally consolidated: friction from the plasticity index and the stress.
    const double pi = s.POINT_PI(k) <= sp(10.0f) ? sp(10.000001f) : s.POINT_PI(k);
    friction = sp(0.08f) * std::pow(pi - sp(10.0f), sp(0.3f)) * stress;
    // The plug takes the same friction scaled by the remolded strength.
    inside = su > 0 ? friction * s.POINT_SU_REMOLDED(k) / su : 0.0;
  } else if (psi > sp(1.0f)) {
    // Overconsolidated: adhesion factor from the strength ratio.
    const double alpha = sp(0.5f) / std::pow(psi, sp(0.3f));
    friction = alpha * su * tip_factor;
    inside = alpha * s.POINT_SU_REMOLDED(k) * tip_factor;
  } else {
    // Between the two: the adhesion factor blends linearly in psi, with a
    // minimum friction from the plasticity index.
    const double pi = s.POINT_PI(k) <= sp(12.0f) ? sp(12.000001f) : s.POINT_PI(k);
    const double minimum = sp(0.06f) * std::pow(pi - sp(12.0f), sp(0.33f)) * stress;
    const double alpha1 = sp(0.5f) / std::pow(psi, sp(0.3f));
    const double alpha2 = sp(0.32f) * std::pow(pi - sp(10.0f), sp(0.3f));
    const double alpha = (psi - sp(0.25f)) * (alpha1 - alpha2) / sp(0.75f) + alpha2;
    friction = std::max(alpha * su * tip_factor, minimum);
    inside = std::max(alpha * s.POINT_SU_REMOLDED(k) * tip_factor, minimum);
  }
  f(top) = friction;
  f(bottom) = friction;
  s.METHOD_UNIT_FRICTION(kNgiIndex, top) = inside;
  s.METHOD_UNIT_FRICTION(kNgiIndex, bottom) = inside;
}

}  // namespace

void CAP_NGI(EngineState& s) {
  HalfPointArray f;
  for (int k = 1; k <= s.SEGMENT_COUNT; ++k) {
    if (is_cpt_sand(s, k)) {
      sand_segment(s, k, f);
    } else {
      clay_segment(s, k, f);
    }
  }
  write_cpt_method_rows(s, f, kNgiFlag);
}

}  // namespace korba
