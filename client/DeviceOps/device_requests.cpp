#include "DeviceOps/device_requests.h"

#include "RequestRecord/window_hooks.h"
#include "NetCore/result_records.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/window_messages.h"
#include "devicelist/pad_center_req_adapter.h"
#include "win/window.h"

namespace deviceops {

namespace {

int QueuePadIds(int type, HWND target, const std::string& padIds, int delay) {
  if (padIds.empty()) return -1;
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(type, target);
  if (!r) return -1;
  r->AddParam("padIds", padIds);
  if (delay > 0) r->AddParam(kRebootDelayKey, std::to_string(delay));
  r->ctx[0] = 1;  // the reply hides the waiting animation
  r->result = RebootInfo{};
  if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgShowWaiting, 1, 0);
  return PadCenterReqAdpater::Queue(r, true);
}

}  // namespace

int ReqRebootPads(HWND target, const std::string& padIds, int delay) {
  return QueuePadIds(kReqRebootPad, target, padIds, delay);
}

int ReqResetPads(HWND target, const std::string& padIds) { return QueuePadIds(kReqResetPad, target, padIds, 0); }

}  // namespace deviceops
