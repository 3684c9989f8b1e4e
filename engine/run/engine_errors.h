// Errors that end an engine run cleanly with status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace korba {

// A run that cannot go on: bad input, an index outside the data model.
// The message is written to the report (when it is open) as one line;
// the run status becomes 1. Nothing of this type leaves the library.
class EngineRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& message);

}  // namespace korba
