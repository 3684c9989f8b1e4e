// The one export of the engine library, under its two names.
#include <cstdint>

#include "run/routines.h"

#define KORBA_EXPORT extern "C" __attribute__((visibility("default")))

KORBA_EXPORT std::int32_t IKORBA(std::int32_t option) {
  if (option != 3) return 1;
  try {
    int status = 0;
    korba::RUN_ANALYSIS(status);
    return status;
  } catch (...) {
    // RUN_ANALYSIS reports its own failures; nothing may cross the C boundary.
    return 1;
  }
}

KORBA_EXPORT std::int32_t _IKORBA(std::int32_t option) { return IKORBA(option); }
