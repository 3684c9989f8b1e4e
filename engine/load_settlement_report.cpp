#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void REPORT_LOAD_SETTLEMENT(EngineState&) {}
void REPORT_TZ_CURVES(EngineState&) {}

}  // namespace korba
