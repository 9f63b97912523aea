#include "DeviceOps/pad_reboot.h"

#include <utility>

#include "DeviceOps/device_requests.h"
#include "DeviceOps/reboot_dialogs.h"
#include "NetCore/parse_helpers.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/json_text.h"
#include "devicelist/pad_center_req_adapter.h"

namespace deviceops {

DeepRestart ReadDeepRestart(const std::string& body) {
  DeepRestart deep;
  Json::Value root;
  if (!util::ParseJson(body, root) || !root.isObject()) return deep;
  for (const char* member : {"data", "response", "resultInfo"}) {
    const Json::Value& data = std::as_const(root)[member];
    if (!data.isObject()) continue;
    try {
      deep.depthInfoIds = parse::Text(data, "depthInfoIds");
      deep.migrationReceipt = parse::Text(data, "migrationReceipt");
    } catch (const std::exception&) {
      return {};  // values of another kind offer nothing
    }
    break;
  }
  return deep;
}

void RebootOnePad(HWND mainWindow, const PadInfo& pad) {
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqCheckDepthRestart, mainWindow);
  if (!r) return;
  r->AddParam("padIds", std::to_string(pad.padId));
  const int64_t padId = pad.padId;
  const bool padFlag = pad.padState == 1 || pad.padState == 2;
  r->callback = [mainWindow, padId, padFlag](OPERATION_DATA* answer) {
    // A failed check still lets the pad reboot the ordinary way.
    const DeepRestart deep = answer->resultCode == 0 ? ReadDeepRestart(answer->response) : DeepRestart{};
    RebotAlertUI question(mainWindow, padFlag, false, deep.Allowed(), 1);
    question.ShowModal();
    const std::string id = std::to_string(padId);
    if (question.Result() == RebotAlertUI::kReboot)
      ReqRebootPads(mainWindow, id, 0);
    else if (question.Result() == RebotAlertUI::kDeepReboot)
      PadCenterReqAdpater::MakeRestartParams(mainWindow, id, deep.depthInfoIds, deep.migrationReceipt);
  };
  PadCenterReqAdpater::Queue(r, true);
}

}  // namespace deviceops
