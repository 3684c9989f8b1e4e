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
