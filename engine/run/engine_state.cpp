/*
 * Raises refusals and bad indexes as EngineRefusal exceptions, and converts between the two method
 * numberings through a pair of tables that must stay exact inverses.
 */
#include "run/engine_state.h"

namespace korba {

void refuse(const std::string& message) { throw EngineRefusal(message); }

void index_out_of_range(long index, long lo, long hi) {
  refuse("INTERNAL LIMIT EXCEEDED: INDEX " + std::to_string(index) + " OUTSIDE " + std::to_string(lo) +
         ".." + std::to_string(hi) + " OF THE ENGINE DATA");
}

int method_index_of_flag(int flag) {
  // Element 0 only pads the table, as flags start at 1; flag 6 gives index 5, which kFlag turns
  // back into 6.
  static const int kIndex[10] = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8};
  if (flag < 1 || flag > 9) index_out_of_range(flag, 1, 9);
  return kIndex[flag];
}

int flag_of_method_index(int index) {
  static const int kFlag[10] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 5};
  if (index < 1 || index > 9) index_out_of_range(index, 1, 9);
  return kFlag[index];
}

std::unique_ptr<EngineState> make_engine_state() { return std::make_unique<EngineState>(); }

}  // namespace korba
