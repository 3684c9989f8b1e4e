// Reads project text into a fresh EngineState through the engine's own
// reader (static library), the way a run does before its checks, so that a
// test can look at the data the routines will see.
#pragma once

#include <memory>
#include <string>

#include "run/engine_state.h"

namespace korba::test {

// Presets, project file (and CPT file) read, unit labels set. Throws
// EngineRefusal when the reader refuses the text.
std::unique_ptr<EngineState> read_project_state(const std::string& project_text,
                                                const std::string& cpt_text = " 1 0\r\n");

// The same, then the input echo (the pile length becomes the embedded length),
// the segment set-up and both passes of the driver. Returns the state after
// the run; the report and plot-data text are in state->report / state->plot.
std::unique_ptr<EngineState> run_project_state(const std::string& project_text,
                                               const std::string& cpt_text = " 1 0\r\n");

}  // namespace korba::test
