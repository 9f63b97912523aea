// Play host entry: one play window of the pad its launch text names, bridged
// to the main client by the play channel. Always ends with exit code 0.
#include "launch_args.h"
#include "play_mgr.h"
#include "win/sysinfo.h"
#include "win/windows.h"
#include "x11/display.h"

int main() {
  CoInitialize(nullptr);
  const std::string launchText = LaunchText(ProcessArguments());
  if (launchText.empty()) {
    PlaySingleHandler::SLOGE("exits...");
    CoUninitialize();
    return 0;
  }
  zu::x11::StartDisplay();
  {
    PlayMgr manager;
    manager.Run(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)), launchText);
  }
  zu::x11::StopDisplay();
  CoUninitialize();
  return 0;
}
