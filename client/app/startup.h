// Start-up and shut-down of the main client in their fixed order. The steps
// of the window layers are hooks, so the order and the checks between the
// steps run the same in the program and in tests.
#pragma once

#include <functional>

namespace shell {

// 1 when the installer or the updater runs (after telling the user), else 0
// after taking the client mutex; a client already running is not refused.
int CheckInstallerRunning();

struct StartupHooks {
  std::function<bool()> initBrowser;  // false: a browser sub-process, or no engine
  std::function<void()> installCrashHandler;
  std::function<void()> registerControls;
  std::function<void()> setupSkins;
  std::function<void()> regionPrompt;
  std::function<void()> startImageDownloader;
  std::function<void()> stopImageDownloader;
  std::function<void()> initStreaming;
  std::function<void()> deinitStreaming;
  std::function<void()> showLogin;
  std::function<void()> messageLoop;
  std::function<void()> closeAllPages;
  std::function<void()> stopCamera;
  std::function<void()> endAdb;
};

// Runs the whole client and answers its exit code (always 0).
int RunClient(const StartupHooks& hooks);

}  // namespace shell
