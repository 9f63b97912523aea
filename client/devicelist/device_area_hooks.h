// Windows of subsystems that sit beside or above the device area and that it
// opens: they register their entries here; an empty entry opens nothing.
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "NetCore/result_records.h"
#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

namespace devlist {

struct DeviceAreaHooks {
  // The batch pop-up of operations on the checked pads, under its button.
  std::function<void(DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds)> openBatch;
  // Installing apps on the checked pads.
  std::function<void(const std::vector<int64_t>& padIds)> installApps;
  // Files to pads from the pad menu: the checked pads, else the menu's pad.
  std::function<void(const std::vector<PadInfo>& pads)> uploadFiles;
  // The reboot of one pad from its menu (the deep-restart check, then the question); unset: a plain confirmation.
  std::function<void(const PadInfo& pad)> rebootPad;
  // Sharing one pad (its share's details when it is shared), and red beans for days of one pad.
  std::function<void(const PadInfo& pad)> sharePad;
  std::function<void(const std::string& padCode)> redBeanExchange;
  // The ADB window for one pad.
  std::function<void(const PadInfo& pad)> adbPad;
  // The device-exchange window of a pad.
  std::function<void(const std::string& padCode)> openExchange;
  // The change-location window for the checked pads (modal).
  std::function<void(const std::vector<int64_t>& padIds)> openChangeLocation;
  // The template task window at a point of the screen (the view bar's task button).
  std::function<void(POINT at)> openTasks;
  // Whether the service offers templates to this account: the pad menu shows its template entries only
  // then; unset: shown.
  std::function<bool()> templateEntrance;
  // The service's answer whether the menu's pad can be made into a template (result 0: yes, else why not).
  std::function<void(const PadInfo& pad, int result, const std::string& message)> templateMakeChecked;
  // The service's check of the menu's pad against the template chosen for it (the check list may be empty).
  std::function<void(const std::string& padCode, int64_t userPadId, int templateId,
                     const std::list<PadCopyCheckData>* checks)>
      templateCopyChecked;
  // The renewal status queue: a lossless renewal retried (key, context values 1 and 3, context text), or
  // cancelled (key).
  std::function<void(int32_t key, int64_t value, int64_t extra, const std::string& text)> renewalQueued;
  std::function<void(int32_t key)> renewalCancelled;
  // The notice over a pad under maintenance or forbidden from use, at a point of the screen; and its hiding.
  std::function<void(const PadInfo& pad, bool maintenance, POINT at)> showDisabledNotice;
  std::function<void()> hideDisabledNotice;
  // A pad came online again (the main window's abnormal-device list follows it).
  std::function<void(const std::string& padCode)> padOnline;
};

void SetDeviceAreaHooks(DeviceAreaHooks hooks);
const DeviceAreaHooks& AreaHooks();

// The progress dialog of an operation on pads, while it is open: it registers itself with the area.
class DeviceProgressView {
 public:
  virtual ~DeviceProgressView() = default;
  virtual void ShowText(const std::wstring& text) = 0;
  virtual void SetProgress(int value) = 0;
};

}  // namespace devlist
