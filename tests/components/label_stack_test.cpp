// Labels down a column: each where its layer puts it, or just below the
// label above where that one still takes the row.
#include "label_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace korba {
namespace {

TEST(LabelStack, ALabelGoesBelowTheOneAboveOnlyWhereItWouldCoverIt) {
  struct Label {
    int wanted, rows, top;
  };
  const std::vector<Label> labels = {
      {10, 12, 10},    // the first stands where its layer puts it
      {15, 12, 22},    // a thin layer's label: below the first
      {20, 30, 34},    // and the next below that one
      {100, 12, 100},  // a thick layer's label: where it belongs again
      {112, 12, 112},  // right below, touching: not moved
  };
  TLabelStack stack;
  for (const Label& l : labels) EXPECT_EQ(stack.Place(l.wanted, l.rows), l.top) << l.wanted;

  // Asking leaves the column as it was; only a label written takes rows.
  TLabelStack column;
  column.Take(0, 20);
  EXPECT_EQ(column.TopFor(5), 20);
  EXPECT_EQ(column.TopFor(5), 20);
  EXPECT_EQ(column.TopFor(25), 25);
}

}  // namespace
}  // namespace korba
