#include "PlayerManager/show_sync_wnd_sz_mgr.h"

#include "Log/yx_log.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "PadStore/pad_data_manager.h"

namespace {

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }

}  // namespace

ShowSyncWndSzMgr* ShowSyncWndSzMgr::Instance() {
  static ShowSyncWndSzMgr instance;
  return &instance;
}

void ShowSyncWndSzMgr::SaveShowSyncWndSz(const std::string& padCode, HWND window, bool show) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_W("sync window size tip of an unknown pad :%s", padCode.c_str());
    return;
  }
  {
    std::lock_guard<std::mutex> lock(lock_);
    windows_[padCode] = window;
  }
  if (!util::os::IniWrite(Ini(), kSection, padCode, show ? "1" : "0"))
    YXLOG_E("sync window size tip of %s not saved", padCode.c_str());
}

bool ShowSyncWndSzMgr::IsShowSyncWndSz(const std::string& padCode) {
  return util::os::IniGetInt(Ini(), kSection, padCode, 1) != 0;
}

HWND ShowSyncWndSzMgr::AnsweredBy(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = windows_.find(padCode);
  return it == windows_.end() ? nullptr : it->second;
}
