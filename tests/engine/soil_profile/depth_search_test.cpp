// The cone resistance of the CPT profile at a depth does not depend on which
// depths were looked up before: the search that carries on from the previous
// look-up must give the first point at or below the depth, as a search from
// the top of the table does, whatever the order of the look-ups and even for
// a table whose depths are not in order.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "soil_profile/cpt_lookup.h"

namespace korba {
namespace {

// The rule itself: the first point i >= 2 whose depth reaches the depth,
// linear between points i-1 and i; the end values beyond the table.
double first_match_rule(const std::vector<std::pair<double, double>>& table, double depth) {
  if (depth <= table[0].first) return table[0].second;
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (depth <= table[i].first) {
      const auto [d0, q0] = table[i - 1];
      const auto [d1, q1] = table[i];
      return q1 - (q1 - q0) * (d1 - depth) / (d1 - d0);
    }
  }
  return table.back().second;
}

void load(EngineState& s, const std::vector<std::pair<double, double>>& table) {
  s.CPT_COUNT = static_cast<int>(table.size());
  for (int i = 1; i <= s.CPT_COUNT; ++i) {
    s.CPT_DEPTH(i) = table[static_cast<std::size_t>(i - 1)].first;
    s.CPT_QC(i) = table[static_cast<std::size_t>(i - 1)].second;
  }
}

TEST(ProfileSearch, LookUpsInAnyOrderGiveTheFirstMatchingPoint) {
  const std::vector<std::vector<std::pair<double, double>>> tables = {
      {{0, 10}, {1, 20}, {2, 15}, {4, 40}, {4, 45}, {7, 30}, {10, 60}},  // increasing, one repeated depth
      {{1, 10}, {5, 50}, {3, 30}, {8, 80}, {6, 20}, {12, 5}},           // out of order
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> depth(-1, 13);
  for (const auto& table : tables) {
    std::vector<double> depths;
    for (double d = -1; d <= 13; d += 0.25) depths.push_back(d);  // down the pile
    for (double d = 13; d >= -1; d -= 0.5) depths.push_back(d);   // back up
    for (int i = 0; i < 300; ++i) depths.push_back(depth(random));  // anywhere
    for (const double d : {4.0, 4.0, 3.0, 12.0, 12.0, 0.5}) depths.push_back(d);
    auto s = make_engine_state();
    load(*s, table);
    for (const double d : depths) {
      const double want = first_match_rule(table, d);
      ASSERT_DOUBLE_EQ(PROFILE_AT_DEPTH(*s, d), want) << "depth " << d;
      EXPECT_DOUBLE_EQ(s->memory.LAST_PROFILE_QC, want);
    }
  }
}

}  // namespace
}  // namespace korba
