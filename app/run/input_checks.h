// The checks a project passes before it goes to the engine: a taper that
// leaves the tip a positive diameter, a positive modulus of elasticity, a
// remolded shear strength for clay layers under the cone-based methods that
// need it, and the counts the analysis can hold. Each failure is one warning
// for the user, naming the window where the value is entered.
#pragma once

#include <string>
#include <vector>

#include "program_data.h"

namespace korba {

// The warnings of every check that fails; empty when the project may run.
std::vector<std::string> CheckInputData(const TProgramData& project);

}  // namespace korba
