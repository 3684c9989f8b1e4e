#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void CAP_UWA(EngineState&) {}

}  // namespace korba
