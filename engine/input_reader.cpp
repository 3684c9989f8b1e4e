#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void READ_PROJECT_FILE(EngineState&) {}
void READ_CPT_FILE(EngineState&) {}

}  // namespace korba
namespace korba { bool CHECK_SOIL_DEPTH(EngineState&) { return true; } }
