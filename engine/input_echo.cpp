#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void ECHO_INPUT(EngineState&) {}

}  // namespace korba
