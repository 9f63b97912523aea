#include "MainUI/main_records.h"

#include <json/json.h>

#include <cstdio>
#include <memory>

#include "Log/yx_log.h"
#include "Util/json_text.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "Util/string_util.h"
#include "Util/sys_info.h"

namespace mainui {
namespace {

std::string ConfigIni() { return std::string(util::Path::Instance()->GetExeDir()) + "\\config.ini"; }

}  // namespace

std::vector<AbnormalDevice>& AbnormalDevices() {
  static auto* list = new std::vector<AbnormalDevice>();
  return *list;
}

bool InitCustomAbnormalDevicesData() {
  const auto text = util::os::ReadWholeFile(util::Path::Instance()->GetCustomAbnormalDevicesPath());
  if (!text) {
    YXLOG(3, "open file failed......");
    return false;
  }
  Json::Value root;
  if (!util::ParseJson(*text, root) || !root.isArray()) {
    YXLOG(3, "reader parse failed ...");
    return false;
  }
  auto& list = AbnormalDevices();
  for (const auto& e : root) {
    if (!e.isObject()) continue;
    list.push_back({e["DeviceCode"].asString(), e["DeviceName"].asString(), e["DeviceState"].asString(),
                    e["DeviceLeftTime"].asString()});
  }
  return true;
}

bool SaveCustomAbnormalDevicesData() {
  Json::Value root(Json::arrayValue);
  for (const auto& d : AbnormalDevices()) {
    Json::Value e(Json::objectValue);
    e["DeviceCode"] = d.code;
    e["DeviceName"] = d.name;
    e["DeviceState"] = d.state;
    e["DeviceLeftTime"] = d.timeLeft;
    root.append(e);
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const bool ok =
      util::os::WriteFileAtomic(util::Path::Instance()->GetCustomAbnormalDevicesPath(), Json::writeString(writer, root));
  YXLOG(1, "write json : new devices data ......");
  return ok;
}

bool MarkExpireRemind(std::time_t now) {
  if (CDataManager::Instance()->CopyUserRecord().session.empty()) return false;
  std::tm local{};
  localtime_r(&now, &local);
  char today[40];
  std::snprintf(today, sizeof(today), "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const std::string stored = util::os::IniGetString(ConfigIni(), "ExpireTime", "ExpireTime", "");
  if (stored == today) return false;
  return util::os::IniWrite(ConfigIni(), "ExpireTime", "ExpireTime", std::string(today));
}

std::string MakeH5Query(const std::map<std::string, std::string>& extra) {
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  const std::string version = util::Interface::Instance()->GetVersion();
  std::map<std::string, std::string> q = {
      {"platform", "11"},
      {"clientId", "100000001"},
      {"channelCode", util::regedit::Instance()->GetChannelId()},
      {"sysVersion", util::CSysInfo::Instance()->GetSystemName()},
      {"client", "win_zupro"},
      {"source", ""},
      {"supportKvip", "true"},
      {"supportMac", "true"},
      {"v", version},
      {"version", version},
      {"os", "pc"},
      {"osType", "windows"},
      {"platformCode", "PC"},
      {"cuid", util::CSysInfo::Instance()->GetMachineId()},
      {"userId", std::to_string(user.userId)},
      {"sessionId", user.session},
      {"accessToken", user.accessToken},
      {"poc", "HomeFloat"},
  };
  for (const auto& [k, v] : extra) q[k] = v;
  q["cliSign"] = util::StringU::Instance()->MakeSign(q);
  std::string out;
  for (const auto& [k, v] : q) {
    if (!out.empty()) out += "&";
    out += k + "=" + v;
  }
  return out;
}

}  // namespace mainui
