// What every fuzz target shares: a private root for the layers' files, so a run writes nothing
// outside it, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zu::fuzz {

// Points ZU_ROOT at a new temporary folder (once per process) and returns that folder.
const std::string& PrivateRoot();

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes bytes to a file, replacing it; false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace zu::fuzz
