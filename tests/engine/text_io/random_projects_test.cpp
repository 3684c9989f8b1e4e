// Random projects within what the input windows take run in both unit
// systems: each project is typed in one system, with values drawn from the
// typical range of each quantity and, now and then, from the very ends of
// its plausible range, and is run as typed and again after the program's
// change of units (values written to ten digits). Every run must end with
// status 0: a refusal here is a valid project that the engine turns away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_harness.h"
#include "project_state.h"
#include "random_project.h"

namespace {

using namespace korba::test;

TEST(RandomProjects, ProjectsWithinTheWindowsRunInBothUnitSystems) {
  constexpr std::uint32_t kFirstSeed = 2026;
  constexpr int kProjectsPerSystem = 12;
  for (const SystemLimits& limits : {kUsLimits, kSiLimits}) {
    for (int k = 0; k < kProjectsPerSystem; ++k) {
      const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(k);
      const RandomProject typed = draw_project(seed, limits);
      for (int units : {1, 2}) {
        const ProjectSpec p = in_units(typed.spec, units, 10);
        const auto cpt = units == limits.units ? typed.cpt : cpt_points_in(typed.cpt, units, 10);
        const EngineRun run = run_engine(p, cpt_text(units, cpt));
        const auto lines = lines_of(run.report);
        EXPECT_EQ(run.status, 0) << "seed " << seed << " typed in unit system " << limits.units
                                 << ", run in unit system " << units << ": "
                                 << (lines.empty() ? std::string() : lines.back()) << "\n"
                                 << p.text();
      }
    }
  }
}

}  // namespace

namespace {

// Projects whose depths tie with the segments (layer boundaries and tips on
// whole and half segments, bottom rows of 0 that leave the friction angle to
// the blow count and the strength to the cone) decide every tie alike as
// typed and after a change of units that writes table cells to eight digits
// and scalars to ten, as the program does: the same segments and output
// rows, the same soil rows after thin layers are thickened, and on every
// segment the same soil type, friction angle and undrained strength. These
// take no constant of either unit system, so they must agree whatever the
// capacity methods make of them.
TEST(RandomProjects, TiesWithTheSegmentsResolveAlikeInBothUnitSystems) {
  constexpr std::uint32_t kFirstSeed = 3100;
  constexpr int kProjectsPerSystem = 25;
  for (const SystemLimits& limits : {kUsLimits, kSiLimits}) {
    for (int k = 0; k < kProjectsPerSystem; ++k) {
      const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(k);
      const ProjectSpec typed = draw_tie_project(seed, limits).spec;
      const int other = typed.units == 1 ? 2 : 1;
      const ProjectSpec changed = in_units(typed, other, 10, 8);
      SCOPED_TRACE("seed " + std::to_string(seed) + " typed in unit system " + std::to_string(typed.units));
      const auto a = run_project_state(typed.text(), cpt_text(typed.units, {}));
      const auto b = run_project_state(changed.text(), cpt_text(other, {}));
      // Lengths and stresses of the changed run in the typed units.
      const double length = typed.units == 1 ? 1 / kMetresPerFoot : kMetresPerFoot;
      const double stress = typed.units == 1 ? 1 / kKpaPerKsf : kKpaPerKsf;
      ASSERT_EQ(a->SEGMENT_COUNT, b->SEGMENT_COUNT);
      ASSERT_EQ(a->POINT_COUNT, b->POINT_COUNT);
      ASSERT_EQ(a->SOIL_ROW_COUNT, b->SOIL_ROW_COUNT);
      for (int r = 1; r <= a->SOIL_ROW_COUNT; ++r)
        EXPECT_NEAR(a->SOIL_ROW_DEPTH(r), b->SOIL_ROW_DEPTH(r) * length, 1e-6 * (1 + a->SOIL_ROW_DEPTH(r))) << "row " << r;
      for (int seg = 1; seg <= a->SEGMENT_COUNT; ++seg) {
        EXPECT_EQ(a->POINT_SOIL_TYPE(seg), b->POINT_SOIL_TYPE(seg)) << "segment " << seg;
        EXPECT_NEAR(a->POINT_FRICTION_ANGLE(seg), b->POINT_FRICTION_ANGLE(seg), 1e-3) << "segment " << seg;
        EXPECT_NEAR(a->POINT_SU(seg), b->POINT_SU(seg) * stress, 1e-4 * (1 + a->POINT_SU(seg))) << "segment " << seg;
      }
      for (int i = 1; i <= a->POINT_COUNT; ++i) EXPECT_EQ(a->ROW_SOIL_TYPE(i), b->ROW_SOIL_TYPE(i)) << "row " << i;
    }
  }
}

}  // namespace
