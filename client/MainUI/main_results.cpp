// Request results the main window receives beyond the header and the expiry list:
// batch operations, order deletion, upgrades, reboot and reset, the cloud disk.
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>

#include "CloudDiskUI/cloud_disk_panel.h"
#include "Log/yx_log.h"
#include "MainUI/MainUI.h"
#include "MainUI/main_records.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/request_adapter.h"
#include "NetCore/result_records.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "app/shell_texts.h"
#include "devicelist/device_status_monitor.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int64_t kCloudDiskReminderMs = 604800000;  // 7 days
const wchar_t* const kBatchSubmitted =
    L"批量清理后台已经提交，将在1-2分钟内完成，若未正常执行请进入设备内手动操作’点击确认关闭弹窗";

// Allocated once and not destroyed at exit, so a late caller still finds a usable mutex.
std::mutex& BatchBoxLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

// Read or replace the function only while BatchBoxLock is held.
std::function<void(HWND, const std::wstring&)>& BatchBox() {
  static auto* box = new std::function<void(HWND, const std::wstring&)>();
  return *box;
}

template <typename T>
T* HeldPointer(OPERATION_DATA* r) {
  // The type is tested before the cast, so a result that is empty or holds something else gives
  // null instead of a failed cast.
  return r->result.IsType<T*>() ? r->result.AnyCast<T*>() : nullptr;
}

}  // namespace

// An empty function, such as nullptr, takes the hook out again, and the plain box is used from
// then on.
void SetBatchSuccessBox(std::function<void(HWND main, const std::wstring& text)> box) {
  std::lock_guard<std::mutex> lock(BatchBoxLock());
  BatchBox() = std::move(box);
}

void CMainUI::ShowMaintenance(const OPERATION_DATA& r) {
  // One empty text is enough for the plain message, since the notice below fills its fields from
  // these texts.
  for (const auto& text : r.resultText)
    if (text.empty()) {
      ShowBox(shell::Text("id_text_current_server_maintenance_try_later"));
      return;
    }
  MaintenanceNotice notice;
  notice.parent = m_hWnd;
  // The meaning of each text lies in its position alone, so this order has to match the one the
  // result was filled in.
  notice.hasLink = r.resultText[0];
  notice.imageUrl = r.resultText[1];
  notice.linkUrl = r.resultText[2];
  notice.message = r.resultText[3];
  notice.linkText = r.resultText[4];
  ShowMaintenanceNotice(notice);
}

// True means that the type was dealt with here, also when the request itself failed; false leaves
// the result to the caller. The record stays the caller's, and only the pointer held in a
// cloud-disk result is freed here.
bool CMainUI::OperateMoreResults(OPERATION_DATA* r) {
  const int rc = r->resultCode;
  switch (r->requestType) {
    case 23:
      if (rc != 0) {
        ShowBox(::Utf8ToWide(r->message));
        return true;
      }
      {
        std::function<void(HWND, const std::wstring&)> box;
        {
          std::lock_guard<std::mutex> lock(BatchBoxLock());
          // The function is copied under the lock and called after it is released. A box that
          // calls SetBatchSuccessBox would otherwise wait for a mutex its own thread holds.
          box = BatchBox();
        }
        if (box)
          box(m_hWnd, kBatchSubmitted);
        else
          ShowBox(kBatchSubmitted);
      }
      return true;
    case 26:
      if (rc == 0) {
        // A deletion that went through makes the record of an earlier refusal obsolete.
        const std::string file = util::Path::Instance()->GetNoShowRecordFile();
        if (!file.empty() && util::os::PathExists(file) && !util::os::RemoveFile(file))
          YXLOG(3, "delete %s error,%d", file.c_str(), errno);
      } else if (rc == 1107030 || rc == 1107029 || rc == 1107011) {
        // These codes replace the user's record with the first request parameter and the service's
        // message; other failures are only logged.
        mainui::SaveExistRecord(r->params[0], r->message);
      } else {
        YXLOG(3, "unkonw error, %s code:%d", r->message.c_str(), rc);
      }
      return true;
    case 27:
      // "1" as the first text leads on to the upgrade preview for the pad named in the context;
      // another text means that the upgrade is not supported.
      if (rc != 0)
        ShowBox(::Utf8ToWide(r->message));
      else if (r->resultText[0] == "1")
        RequestAdapter::ReqPreviewUp(m_hWnd, r->ctxText[0], 0);
      else
        ShowBox(L"暂不支持当前云手机的升级功能");
      return true;
    case 44:
    case 45: {
      // The waiting display ends before either outcome opens a box.
      ShowWaiting(false);
      if (rc != 0) {
        ShowBox(::Utf8ToWide(r->message));
        return true;
      }
      const bool reboot = r->requestType == 45;
      // A result without a RebootInfo counts as having no failures: no pad is followed, and the
      // general text is shown.
      const bool someFailed = r->result.IsType<RebootInfo>() && !r->result.AnyCast<RebootInfo>().fail.empty();
      // Only pads that succeeded are followed, and only they start the list timer. With one pad in
      // each list, the first is watched and the user is told of a partial failure. SetTimer with a
      // running id restarts it, so results close together lead to one refresh.
      if (r->result.IsType<RebootInfo>() && !r->result.AnyCast<RebootInfo>().success.empty()) {
        DeviceStatusMonitor::Watch(r->result.AnyCast<RebootInfo>().success,
                                   reboot ? DeviceStatusMonitor::kReboot : DeviceStatusMonitor::kReset);
        // The restarting pads change the state row's counts (online, fault): asked again once they are back.
        SetTimer(m_hWnd, kTimerPadList, kPadListAfterRestartMs, nullptr);
      }
      if (someFailed)
        ShowBox(
            shell::Text(reboot ? "id_text_partial_device_restart_failure" : "id_text_partial_device_reset_failure"));
      else
        ShowBox(shell::Text(reboot ? "id_text_device_restarting" : "id_text_device_reseting"));
      return true;
    }
    case 74:
    case 75:
      // The agreement, phone-binding and version-tour pop-ups and the message centre are not hosted yet.
      return true;
    case 90:
      // A non-zero context value keeps the outcome silent, and success needs no message either.
      if (r->ctx[0] != 0 || rc == 0) return true;
      if (rc == 1104078) {
        MsgBoxParams params;
        params.parent = m_hWnd;
        params.kind = 4;
        params.width = 300;
        params.height = 180;
        params.text = L"您的云手机剩余时长不足一天，请续费后再进行升级";
        ShowDeviceNotice(params);
      } else {
        const std::string& text = r->message;
        // The posted message is handled later, when the record may be gone, so the text travels in
        // a heap copy including its terminator. The receiver has to free it; if posting fails, it
        // still belongs to this code and is freed here.
        auto* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        if (!PostMessage(kMsgShowText, reinterpret_cast<WPARAM>(copy), 0)) delete[] copy;
      }
      return true;
    case 165: {
      CloudDiskEntrance* entrance = HeldPointer<CloudDiskEntrance>(r);
      if (entrance && rc == 0) ApplyCloudDisk(*entrance);
      // Freed whatever the code says, as the result carried ownership; deleting null does nothing.
      // ApplyCloudDisk only gets a reference and must not keep it.
      delete entrance;
      // Emptied so that nobody who looks at the record later finds the freed pointer.
      r->result = Any();
      return true;
    }
    default: return false;
  }
}

void CMainUI::ApplyCloudDisk(const CloudDiskEntrance& entrance) {
  const bool enabled = entrance.panSwitch;
  if (enabled && cloudDisk_ != nullptr) cloudDisk_->SetEntranceInfo(entrance.willExpirePan.expireTime, entrance.state);
  if (CControlUI* disk = m_pm.FindControl(L"opt_disk")) disk->SetVisible(enabled);
  // Called when the disk is switched off too, with 0 and an empty text, so values of an earlier
  // answer do not remain.
  TakeCloudDiskClosing(enabled ? entrance.willExpirePan.padNum : 0,
                       enabled ? entrance.willExpirePan.remainDays : std::string());
  if (!enabled) {
    // The disk tab cannot stay open once its button is hidden, so the window goes back to the
    // first tab.
    if (CurrentTab() == 2) SelectTab(0);
    return;
  }
  // This value is used as time left in milliseconds, not as a point in time. Six days are
  // 518400000 and bring the reminder; exactly seven days do not.
  const int64_t leftMs = entrance.willExpirePan.expireTime;
  if (entrance.willExpirePan.present && entrance.willExpirePan.showNotice && leftMs < kCloudDiskReminderMs)
    MainPageAccess::ShowMainTip(shell::Text("id_text_clouddisk_expire_soon_tips"), 3);
}
