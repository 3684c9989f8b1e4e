#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void CAP_LAMBDA2(EngineState&) {}

}  // namespace korba
