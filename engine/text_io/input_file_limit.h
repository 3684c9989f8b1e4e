// The largest input file the analysis reads, shared with the desktop
// program, which refuses a larger file by the same measure before reading
// it. The largest project or CPT file the limits allow is far smaller.
#pragma once

#include <cstddef>

namespace korba {

inline constexpr std::size_t kMaxInputFileSize = std::size_t{8} << 20;

}  // namespace korba
