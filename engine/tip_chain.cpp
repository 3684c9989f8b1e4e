/*
 * RUN_TIP_CHAIN only stores the method number in METHOD_INDEX; the empty steps defined beside it
 * are not called from it.
 */
#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void UNIT_END_BEARING(EngineState&) {}
void TIP_FORCE(EngineState&) {}
void PLUG_FRICTION(EngineState&) {}
void SUM_CAPACITY(EngineState&) {}
void TIP_PROFILE(EngineState&) {}
void SELF_WEIGHT_PLUG(EngineState&) {}

}  // namespace korba
namespace korba { void RUN_TIP_CHAIN(EngineState& s, int m) { s.METHOD_INDEX = m; } }
