// What the play library reads of a launch text (Base64 of a JSON object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct LaunchInfo {
  std::string padCode;
  std::string padName;
  std::int64_t padId = 0;
  std::int64_t userId = 0;
  std::intptr_t mainWnd = 0;
  bool syncMode = false;
  std::string json;  // the decoded text, for the window's own reading
};

// Empty when the text is not Base64 of a JSON object with a pad code.
std::optional<LaunchInfo> ReadLaunchText(const std::string& launchText);
// What can be read of any text: members it does not give keep their start values (a text that is no JSON
// object gives only `json`).
LaunchInfo ReadLaunchTextAsFarAsItGoes(const std::string& launchText);
