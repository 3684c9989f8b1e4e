/*
 * Takes project and CPT text through temporary files into a fresh engine state, then optionally on
 * through the checks and passes in-process.
 */
#include "project_state.h"

#include "engine_harness.h"
#include "run/routines.h"

namespace korba::test {

std::unique_ptr<EngineState> read_project_state(const std::string& project_text, const std::string& cpt_text) {
  TempFolder folder;
  folder.write("project.kb7d", project_text);
  folder.write("project.cpt", cpt_text);
  auto state = make_engine_state();
  EngineState& s = *state;
  s.WATER_TABLE_DEPTH = kNoWaterTable;
  s.TENSION_FACTOR = sp(1.0f);
  s.run.INPUT_PATH = folder.file("project.kb7d").string();
  s.run.CPT_PATH = folder.file("project.cpt").string();
  READ_PROJECT_FILE(s);
  // Must follow the project read, which supplies the unit system.
  SET_UNIT_LABELS(s, s.UNIT_SYSTEM);
  READ_CPT_FILE(s);
  return state;
}

std::unique_ptr<EngineState> run_project_state(const std::string& project_text, const std::string& cpt_text) {
  auto state = read_project_state(project_text, cpt_text);
  EngineState& s = *state;
  // A failed check still returns the state, never null, with the later steps not run.
  if (!CHECK_SOIL_DEPTH(s)) return state;
  // Goes before the segment set-up because it takes off the stick-up: 45 ft with 5 ft becomes 40
  // ft.
  ECHO_INPUT(s);
  if (!SEGMENT_SETUP(s)) return state;
  RUN_PASSES(s);
  return state;
}

}  // namespace korba::test
