#include "routines.h"

namespace korba {

// Not built yet: writes nothing.
void WRITE_PLOT_HEADER(EngineState&) {}

}  // namespace korba
namespace korba { void WRITE_CAPACITY_TABLE(EngineState&, int) {} }
