// The streaming SDK's process-wide runtime as the handlers use it. The SDK
// build registers its runtime; until then set-up only logs.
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
