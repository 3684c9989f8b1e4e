// Random projects within what the input windows take, typed in one unit
// system: values drawn from the typical range of each quantity and, now and
// then, from the very ends of its plausible range. The tie draws add what a
// change of units puts to the test: layer boundaries and pile tips on whole
// and half segments, and layers whose bottom row leaves the friction angle
// or the undrained strength to the blow count or the cone (a value of 0).
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine_harness.h"

namespace korba::test {

// The plausible ends of each quantity in one unit system, as each system
// has documented them for the user: lengths in ft or m, diameters and
// perimeters in in or mm, areas in in2 or m2, the modulus in psi or kPa,
// unit weights in pcf or kN/m3, soil stresses in psf or kPa, CPT cone
// resistances in ksf or kPa.
struct SystemLimits {
  int units;
  double length_max;
  double diameter_min, diameter_max;
  double perimeter_min, perimeter_max;
  double area_max;
  double modulus_min, modulus_max;
  double unit_weight_max;
  double stress_max;
  double cpt_max;
};

inline constexpr SystemLimits kUsLimits{1, 3300, 0.1, 1000, 0.3, 3200, 1e6, 1000, 1e9, 650, 1e8, 1e5};
inline constexpr SystemLimits kSiLimits{2, 1000, 2.5, 25000, 8, 80000, 500, 7000, 7e9, 100, 5e6, 5e6};

struct RandomProject {
  ProjectSpec spec;
  std::vector<std::pair<double, double>> cpt;  // (depth, qc) in the project's units
};

// A project drawn from a seed; without the ends, every value comes from its
// typical range.
RandomProject draw_project(std::uint32_t seed, const SystemLimits& limits, bool ends = true);

// A project drawn from a seed whose depths tie with the segments: segments
// of 0.2, 0.25 or 0.5 m (SI) or 0.5, 1 or 2 ft (US), layer boundaries on
// whole or half segments, the pile tip on a boundary now and then, and
// bottom rows with a friction angle or strength of 0 under a top row
// that has one; every value from its typical range. Depths are typed as
// an engineer would (to a millionth of the length unit).
RandomProject draw_tie_project(std::uint32_t seed, const SystemLimits& limits);

}  // namespace korba::test
