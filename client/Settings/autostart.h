// Start with the system: the user's XDG autostart entry for this program
// ($XDG_CONFIG_HOME/autostart, or below $ZU_ROOT when that is set).
#pragma once

#include <string>

namespace settings {

// Path of the entry file.
std::string AutostartEntryPath();
// The running program's full path (what the entry starts).
std::string ProgramPath();
// True when the entry exists and starts exactly this program.
bool IsAutostartSet();
// Writes the entry (atomically) or removes it; false when that failed.
bool SetAutostart(bool enable);

}  // namespace settings
