#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void RUN_PASSES(EngineState&) {}

}  // namespace korba
namespace korba { bool SEGMENT_SETUP(EngineState&) { return true; } }
