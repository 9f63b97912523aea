// Pad operations of the device area that other parts ask for or that must
// wait for the pad to be free: a group-control window's reboot and reset, and
// the checks before a pad is exchanged.
#include <cerrno>
#include <cstdlib>

#include "Log/yx_log.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "devicelist/PadCenterUI.h"
#include "PadStore/pad_data_manager.h"

namespace {

// The pad id of a reboot message: decimal text, nothing else; 0 for anything else.
int64_t PadIdOfText(const char* text) {
  if (!text || !*text) return 0;
  errno = 0;
  char* end = nullptr;
  const long long id = std::strtoll(text, &end, 10);
  return errno == 0 && end && *end == '\0' ? static_cast<int64_t>(id) : 0;
}

}  // namespace

void PadCenterUI::OnGroupWindowReboot(WPARAM padIdText) {
  OnGroupWindowPadOperation(PadIdOfText(reinterpret_cast<const char*>(padIdText)), true);
}

void PadCenterUI::OnGroupWindowReset(WPARAM padId) { OnGroupWindowPadOperation(static_cast<int64_t>(padId), false); }

void PadCenterUI::OnGroupWindowPadOperation(int64_t padId, bool reboot) {
  if (closing_ || padId <= 0) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) {
    YXLOG_W("%s of an unknown pad %lld", reboot ? "reboot" : "reset", static_cast<long long>(padId));
    return;
  }
  // Only group control's windows ask here; outside it the request belongs to the batch operations.
  if (!syncMode_) {
    YXLOG_W("%s of %s outside group control", reboot ? "reboot" : "reset", pad.padCode.c_str());
    return;
  }
  // The whole id: its low 32 bits alone could name another pad.
  const std::string ids = std::to_string(padId);
  if (reboot)
    MakePadIdsParams(Window(), ids, true);
  else
    MakePadIdsParams2(Window(), ids);
  ApplySyncMarks();
}

bool PadCenterUI::PadsBusyForExchange() {
  if (!MacroRunManager::Instance()->IsEmpty()) {
    Tip(L"宏命令正在进行时，请关闭宏命令再进行操作", 2);
    return true;
  }
  if (PlayWndMgr::Instance()->GetPlayCount() > 0) {
    Box(L"在控制云手机时不能进行更换操作！");
    return true;
  }
  return false;
}
