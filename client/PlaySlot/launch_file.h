// Hands a play host its whole launch text through a file only the user can
// read: every local user can read a process's command line, and the text
// carries the pad connection's session id.
#pragma once

#include <optional>
#include <string>

namespace play {

// The host's argument that names the file: the option, then the path.
inline constexpr const char* kLaunchFileOption = "--launch-file=";

// The pad's file in the user's private runtime folder, written 0600; empty when it could not be written.
std::string WriteLaunchFile(const std::string& padCode, const std::string& launchText);
void RemoveLaunchFile(const std::string& padCode);
// The text of a file WriteLaunchFile made, which is removed once read. Empty for any other file: one not named
// as a launch file, a link, not the user's own, or readable by anyone else.
std::optional<std::string> TakeLaunchFile(const std::string& path);

}  // namespace play
