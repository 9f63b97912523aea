// Keys of a play window's delayed tasks. The dispatcher keeps one pending task
// a key, so a key must name the window and the pad it plays, never an address:
// a window made where a freed one lay, or a window switched to another pad,
// gets keys of its own.
#pragma once

#include <cstdint>

namespace playkit {

// A number no earlier call of the process gave.
std::uint64_t NewTaskGeneration();

enum class DelayedTask : std::uint8_t { kReconnect = 1, kMoreBarCheck = 2 };

// Bit 63 marks the key as generated: no user-space address, the other keys of the dispatcher, has it.
constexpr std::uintptr_t TaskKey(std::uint64_t generation, DelayedTask task) {
  return (std::uintptr_t{1} << 63) | static_cast<std::uintptr_t>(generation << 8) | static_cast<std::uint8_t>(task);
}

}  // namespace playkit
