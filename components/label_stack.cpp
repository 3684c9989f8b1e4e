/*
 * Remembers the first free row below the written labels; Place lowers a label to it when needed,
 * then advances it.
 */
#include "label_stack.h"

#include <algorithm>

namespace korba {

int TLabelStack::TopFor(int wanted) const { return freeRow_ ? std::max(wanted, *freeRow_) : wanted; }

void TLabelStack::Take(int top, int rows) { freeRow_ = std::max(freeRow_.value_or(top), top + rows); }

int TLabelStack::Place(int wanted, int rows) {
  const int top = TopFor(wanted);
  Take(top, rows);
  return top;
}

}  // namespace korba
