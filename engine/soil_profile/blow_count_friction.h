// Friction angle of sand from its SPT blow count and the effective overburden
// pressure (the correlation's curves are in design_charts.h).
#pragma once

namespace korba {

// Writes the friction angle (degrees) for blow count n at overburden pressure
// p (psi) to result. For p of 40 psi or more and n up to 10 the chart has no
// value and result is left untouched. Beyond the end of a curve the curve's
// last value holds.
void PHI_FROM_BLOWCOUNT(double& result, double n, double p);

}  // namespace korba
