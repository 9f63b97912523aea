// The reboot of one pad from the device list's pad menu: the service is asked
// whether the pad may take a deep restart, then the reboot question offers it.
#pragma once

#include <string>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace deviceops {

struct DeepRestart {
  std::string depthInfoIds;
  std::string migrationReceipt;
  bool Allowed() const { return !depthInfoIds.empty() || !migrationReceipt.empty(); }
};
// What the check's reply offers; nothing for a body that is not such a reply.
DeepRestart ReadDeepRestart(const std::string& body);

// Sends the check (214) for the pad; its answer opens the question over the main window, whose choice sends
// a reboot (45) or a deep restart (215).
void RebootOnePad(HWND mainWindow, const PadInfo& pad);

}  // namespace deviceops
