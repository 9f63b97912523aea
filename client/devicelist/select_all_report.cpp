#include "devicelist/select_all_report.h"

#include <json/json.h>

#include "NetCore/interface.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/sys_info.h"

namespace devlist {

std::string SelectAllReport(bool selectAll) {
  auto* sys = util::CSysInfo::Instance();
  Json::Value report(Json::objectValue);
  report["sessionId"] = util::Report::Instance()->SessionId();
  report["pageName"] = "PadCenterUI";
  report["imei"] = "";
  report["model"] = sys->GetBiosFamily();
  report["mac"] = sys->GetMac();
  report["source"] = util::regedit::Instance()->GetChannelId();
  report["version"] = util::Interface::Instance()->GetVersion();
  report["client"] = "win_zupro";
  report["ip"] = "";
  report["cuid"] = sys->GetMachineId();
  report["selectAll"] = selectAll ? 1 : 0;
  return util::CompactJson(report);
}

}  // namespace devlist
