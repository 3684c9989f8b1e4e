// The expression evaluator behind every numeric entry: any text gives a
// finite value or the evaluator's own error, never a crash, a hang, another
// exception, NaN or infinity.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "expression_evaluator.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const long double value = korba::EvaluateExpression(korba::fuzz::Bytes(data, size));
    if (!std::isfinite(value)) std::abort();
  } catch (const korba::EAssignError&) {
  }
  return 0;
}
