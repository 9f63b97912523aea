// The streaming SDK's process-wide runtime as the handlers use it: the SDK's
// own by default; tests may put another in its place.
#pragma once

#include <functional>
#include <string>

struct SdkRuntime {
  std::function<int(int platform, const std::string& logFolder)> init;
  std::function<void()> deinit;
};
void SetSdkRuntime(SdkRuntime runtime);
SdkRuntime CurrentSdkRuntime();

// The client platform value the runtime is started with.
inline constexpr int kSdkClientPlatform = 4;
