#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void LOAD_SETTLEMENT(EngineState&) {}

}  // namespace korba
