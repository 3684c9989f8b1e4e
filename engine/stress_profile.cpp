#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void SOIL_STRESS_PROFILE(EngineState&) {}

}  // namespace korba
