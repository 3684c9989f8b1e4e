// The engine's routines, in the order the driver calls them. Each works on
// the shared data of one run; the file that defines it is named after what it holds.
#pragma once

#include "run/engine_state.h"

namespace korba {

// ---- run control (run_control.cpp) ------------------------------------------
// One complete analysis; status 0 ran, 1 refused.
void RUN_ANALYSIS(int& status);
void SET_UNIT_LABELS(EngineState& s, int unit_system);
void WRITE_ANALYSIS_DATE(EngineState& s);

// ---- input (input_reader.cpp, input_echo.cpp) -------------------------------
void READ_PROJECT_FILE(EngineState& s);
void READ_CPT_FILE(EngineState& s);
// Soil-depth check; false when the run is refused (message in the report).
bool CHECK_SOIL_DEPTH(EngineState& s);
void ECHO_INPUT(EngineState& s);

// ---- driver (analysis_driver.cpp) ------------------------------------------
// Segment set-up; false when refused (more than 500 segments).
bool SEGMENT_SETUP(EngineState& s);
void RUN_PASSES(EngineState& s);

// ---- stress profile (stress_profile.cpp) ------------------------------------
void SOIL_STRESS_PROFILE(EngineState& s);

// ---- tip and plug chain (tip_chain.cpp), for s.METHOD_INDEX -----------------
void UNIT_END_BEARING(EngineState& s);
void TIP_FORCE(EngineState& s);
void PLUG_FRICTION(EngineState& s);
void SUM_CAPACITY(EngineState& s);
void TIP_PROFILE(EngineState& s);
void SELF_WEIGHT_PLUG(EngineState& s);
// Sets METHOD_INDEX and runs the six chain routines in order.
void RUN_TIP_CHAIN(EngineState& s, int method_index);

// ---- capacity methods -------------------------------------------------------
void CAP_FHWA(EngineState& s);     // fhwa_method.cpp
void CAP_USACE(EngineState& s);    // usace_method.cpp
void CAP_LAMBDA2(EngineState& s);  // lambda2_method.cpp
void CAP_API(EngineState& s);      // api_method.cpp
void CAP_GENERAL(EngineState& s);  // general_method.cpp
void CAP_NGI(EngineState& s);      // ngi_method.cpp
void CAP_ICP(EngineState& s);      // icp_method.cpp
void CAP_FUGRO(EngineState& s);    // fugro_method.cpp
void CAP_UWA(EngineState& s);      // uwa_method.cpp

// ---- capacity tables and plot-data file (capacity_tables.cpp) --------------
void WRITE_PLOT_HEADER(EngineState& s);
// Report table and plot rows of one method (METHOD_FLAGS numbering), with
// the extra-row rules of that method; for Lambda also the side-by-side row.
// A selected user-specified method without user values gets a note instead.
void WRITE_CAPACITY_TABLE(EngineState& s, int method_flag);

// ---- load-settlement (load_settlement.cpp, load_settlement_report.cpp) ------
void LOAD_SETTLEMENT(EngineState& s);
void REPORT_LOAD_SETTLEMENT(EngineState& s);
void REPORT_TZ_CURVES(EngineState& s);
void WRITE_TZ_CURVES(EngineState& s);
// Maximum unit load transfer (psi or kPa) at a depth below the soil surface
// (in or m), from the slope of the load-transfer method's side load.
double UNIT_TRANSFER_AT(const EngineState& s, double depth);

}  // namespace korba
