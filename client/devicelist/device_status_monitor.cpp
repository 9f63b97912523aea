#include "devicelist/device_status_monitor.h"

#include "devicelist/pad_refresh_thread.h"
#include "PadStore/pad_data_manager.h"

namespace DeviceStatusMonitor {

int Watch(const std::vector<int64_t>& padIds, Kind kind) {
  int watched = 0;
  for (int64_t padId : padIds) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) continue;
    PadDataManager::Instance()->SetTaskStatus(padId, kind);
    PadRefreshThread::Instance().AddPriorityPad(padId, pad.groupId);
    ++watched;
  }
  return watched;
}

}  // namespace DeviceStatusMonitor
