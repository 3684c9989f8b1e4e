#include "routines.h"

namespace korba {

// Not built yet.
void RUN_ANALYSIS(int& status) { status = 1; }
void SET_UNIT_LABELS(EngineState&, int) {}
void WRITE_ANALYSIS_DATE(EngineState&) {}

}  // namespace korba
