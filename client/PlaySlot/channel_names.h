// Names of a pad's mappings: the pad code with every character outside
// [A-Za-z0-9_-] replaced by "_", then "_w" (main client writes) or "_r".
#pragma once

#include <string>

namespace play {

std::string SafePadCode(const std::string& padCode);
std::string MainToHostSlotName(const std::string& padCode);  // "<pad>_w"
std::string HostToMainSlotName(const std::string& padCode);  // "<pad>_r"
// The wake word of a "_w" slot (its reader is that pad's host).
std::string HostWakeName(const std::string& padCode);
// One wake word for every "_r" slot: the main client has one reader for all.
std::string MainWakeName();
// Whether a mapping of the user belongs to the play channel.
bool IsChannelMappingName(const std::string& name);

}  // namespace play
