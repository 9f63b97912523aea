#include "sdk_runtime.h"

#include <mutex>

namespace {
std::mutex gLock;
SdkRuntime gRuntime;
}  // namespace

void SetSdkRuntime(SdkRuntime runtime) {
  std::lock_guard<std::mutex> lock(gLock);
  gRuntime = std::move(runtime);
}

SdkRuntime CurrentSdkRuntime() {
  std::lock_guard<std::mutex> lock(gLock);
  return gRuntime;
}
