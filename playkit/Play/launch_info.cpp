#include "playkit/Play/launch_info.h"

#include "Util/algorithm.h"
#include "Util/json_read.h"
#include "Util/json_text.h"

LaunchInfo ReadLaunchTextAsFarAsItGoes(const std::string& launchText) {
  LaunchInfo info;
  info.json = util::algorithm::Instance()->Base64Decode(launchText);
  Json::Value root;
  if (!util::ParseJson(info.json, root) || !root.isObject()) return info;
  info.padCode = util::json::String(root, "padCode");
  info.padName = util::json::String(root, "padName");
  auto integer = [&root](const char* key) -> std::int64_t {
    const Json::Value& v = root[key];
    return v.isInt64() ? v.asInt64() : 0;
  };
  info.padId = integer("padId");
  info.userId = integer("nUserId");
  info.mainWnd = static_cast<std::intptr_t>(integer("mainWnd"));
  info.syncMode = integer("bSyncMode") == 1;
  return info;
}

std::optional<LaunchInfo> ReadLaunchText(const std::string& launchText) {
  LaunchInfo info = ReadLaunchTextAsFarAsItGoes(launchText);
  if (info.padCode.empty()) return std::nullopt;
  return info;
}
