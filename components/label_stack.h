// Labels written down a column beside the layers they name, as the soil
// column of a plot and the elevation view write the names of soil layers.
// Each label stands where its layer puts it; where the label above still
// takes that row, it stands just below that label instead. So the labels
// of layers thinner than a line of text stand one below the other and
// never cover each other, and every layer keeps a readable label.
#pragma once

#include <optional>

namespace korba {

class TLabelStack {
 public:
  // The top row of a label that its layer would put at `wanted`: that row,
  // or the first row below the labels written so far when that is lower.
  int TopFor(int wanted) const;
  // A label of `rows` rows is written from `top` down.
  void Take(int top, int rows);
  // Both: the top row of a label `rows` high, which is then written there.
  int Place(int wanted, int rows);

 private:
  std::optional<int> freeRow_;  // the first row below the labels written
};

}  // namespace korba
