// What the fuzz targets share: a private folder of the fuzzing process
// (removed when it ends) into which an input is written as a file, for the
// readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korba::fuzz {

// The process's own folder, created on first use.
const std::string& Folder();

// Writes the bytes to the file `name` of the folder and returns its path.
std::string WriteFile(const std::string& name, std::string_view bytes);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace korba::fuzz
