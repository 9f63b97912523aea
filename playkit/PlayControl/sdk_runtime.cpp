#include "playkit/PlayControl/sdk_runtime.h"

#include <mutex>

#include "qvplay/runtime.h"

namespace {
std::mutex gLock;

SdkRuntime StreamingSdk() {
  return SdkRuntime{[](int platform, const std::string& logFolder) {
                      return QvRuntime::getInstance()->init(platform, logFolder.c_str());
                    },
                    [] { QvRuntime::getInstance()->deinit(); }};
}

SdkRuntime& Runtime() {
  static SdkRuntime runtime = StreamingSdk();
  return runtime;
}
}  // namespace

void SetSdkRuntime(SdkRuntime runtime) {
  std::lock_guard<std::mutex> lock(gLock);
  Runtime() = std::move(runtime);
}

SdkRuntime CurrentSdkRuntime() {
  std::lock_guard<std::mutex> lock(gLock);
  return Runtime();
}
