// The launch text of one play session: Base64 of a one-line JSON object whose
// members keep a fixed order. It is the play host's command line, the third
// argument of the in-process handler's Play, and the payload of message 47.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayerManager/play_records.h"

namespace play {

// What the text needs from parts of the client built elsewhere.
struct LaunchSources {
  std::function<bool()> syncMode;                                      // group control running
  std::function<std::string(const std::string& padCode)> controlList;  // node manager's JSON text
};
void SetLaunchSources(LaunchSources sources);

struct LaunchRequest {
  std::string padCode;
  std::int32_t uType = 0;
  bool showRecord = false;
  bool macroMode = false;
  std::int32_t reserved = 0;  // not used
  std::int64_t startTime = 0;
};

// Empty when the pad store does not hold the pad (nothing recorded then).
std::string BuildLaunchParams(const LaunchRequest& request, PlayRecordTable& records);

// The JSON text before Base64 (ends with a line feed).
std::string BuildLaunchJson(const LaunchRequest& request, PlayRecordTable& records);

// A play host's arguments for a launch text. Every local user can read a command line, so the text there keeps
// its form but lacks the connection's session id and the user's account; the whole text goes through the
// user's private file that the second argument names. Empty when that file cannot be written.
std::vector<std::string> HostArguments(const std::string& padCode, const std::string& launchText);

}  // namespace play
