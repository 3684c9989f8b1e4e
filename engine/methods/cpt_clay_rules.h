// The clay rule of the ICP/MTD method, which the Fugro 2004 and UWA methods
// take over unchanged for clay and silt segments: unit side friction from the
// radial effective stress at failure, Kc x sigma'v, with the ultimate
// interface friction angle of the clay's plasticity index.
#pragma once

#include "run/engine_state.h"

namespace korba {

// Unit side friction of clay segment k at its top and bottom points,
// f(2k-1) and f(2k): 0.8 x sigma'v x Kc x tan(delta_ult), with
//   Kc = (2 - 0.625 log10 St) x YSR^0.42 x (h/R*)^-0.2,
// St = Su / Su_remolded the sensitivity (1 when the remolded strength is not
// given), YSR the yield stress ratio carried in a clay segment's blow-count
// column (none for silt), and h/R* held at 8 or more. A clay with no strength (Su 0) or no
// yield stress ratio carries no friction. A negative plasticity index writes
// an error line to the report and the computation goes on with it.
void icp_clay_friction(EngineState& s, int k, HalfPointArray& f);

// A cone-based method that takes this clay rule (ICP/MTD, Fugro 2004, UWA):
// its own sand rule on sand segments, the clay rule on clay and silt
// segments, the friction of both points kept as the method's unit friction
// (which the plug chain reads), then the per-row frame.
using SandFrictionRule = void (*)(EngineState& s, int k, HalfPointArray& f);
void run_method_with_icp_clay(EngineState& s, int method_index, int method_flag, SandFrictionRule sand_segment);

// Yield stress ratio of segment k: a clay carries it in the blow-count
// column; a silt has none (0), since that column holds its SPT blow count.
double clay_yield_stress_ratio(const EngineState& s, int k);

// Kc of the rule above, for tests and for the reader of the formula.
double icp_clay_kc(double su, double su_remolded, double ysr, double h_over_r);

}  // namespace korba
