#include "playkit/Play/play_params.h"

#include <json/json.h>

#include "playkit/Play/play_settings.h"
#include "playkit/PlayControl/play_control.h"
#include "Util/algorithm.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/main_report.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_string.h"

namespace {

std::string Text(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  if (v.isString()) return v.asString();
  if (v.isObject() || v.isArray()) return util::CompactJson(v);
  if (v.isNull()) return "";
  return v.asString();
}

std::int64_t Integer(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  if (v.isNumeric()) return util::json::Int64Of(v);  // out of range: 0
  if (v.isString() && Tool::StringU::IsDigits(v.asString()) && v.asString().size() < 19)
    return std::stoll(v.asString());
  if (v.isBool()) return v.asBool() ? 1 : 0;
  return 0;
}

std::vector<int> BitRates(const std::string& text) {
  std::vector<int> out;
  for (const auto& part : Tool::StringU::Split(text, ",")) {
    if (!Tool::StringU::IsDigits(part) || part.size() > 9) return {};
    out.push_back(std::stoi(part));
  }
  return out;
}

void TakeFps(int& held, std::int64_t value) {
  if (value >= 1 && value <= 99) held = static_cast<int>(value);
}

}  // namespace

void UpadeLogLevel(int level) {
  if (level < 0) return;
  Logger::Instance()->SetLevel(level > 4 ? 4 : level);
  PLOG_W("level = %d", level);
}

PlayParams InitParams(const std::string& launchText) {
  return ReadPlayParams(util::algorithm::Instance()->Base64Decode(launchText));
}

PlayParams ReadPlayParams(const std::string& json) {
  PlayParams p;
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject()) {
    // The launch text carries the session id: only its size is logged.
    PLOG_E("launch text is no JSON object (%zu bytes)", json.size());
    return p;
  }
  p.padCode = Text(root, "padCode");
  p.padGrade = Text(root, "padGrade");
  p.padId = Integer(root, "padId");
  p.padName = Text(root, "padName");
  p.wndRole = static_cast<int>(Integer(root, "uType"));
  p.showRecord = Integer(root, "bShowRecord") > 0;
  p.macroMode = Integer(root, "bMacroMode") > 0;
  p.speedBindStatus = static_cast<int>(Integer(root, "speedBindStatus"));
  p.rebootStatus = static_cast<int>(Integer(root, "rebootStatus"));
  p.netLimitTime = static_cast<int>(Integer(root, "netLimitTime"));
  p.startTime = Integer(root, "startTime");
  p.hotkeyDevFront = Text(root, "hotkeyDevFront");
  p.hotKeyDevNext = Text(root, "hotKeyDevNext");
  p.controlList = Text(root, "controlList");
  p.qualityConfig = Text(root, "qualityConfig");
  PLOG_E("launch of %s: name %s, role %d, %zu bytes", p.padCode.c_str(), p.padName.c_str(), p.wndRole, json.size());

  auto* settings = DataManager::Instance();
  settings->syncMode.store(Integer(root, "bSyncMode") != 0);
  settings->mainWnd.store(static_cast<std::intptr_t>(Integer(root, "mainWnd")));
  settings->playerWindowVersion = static_cast<int>(Integer(root, "PlayerWindowVersionConfig"));
  settings->clientVersion = Text(root, "verformat");
  settings->h265Levels = BitRates(Text(root, "H265"));
  settings->h264Levels = BitRates(Text(root, "H264"));
  const std::string h265 = Text(root, "enableH265");
  if (Tool::StringU::IsDigits(h265) && h265.size() < 10) settings->enableH265 = std::stoi(h265) > 0;
  TakeFps(settings->controlMaxFpsMaxSpeed, Integer(root, "control_max_fps_max_speed"));
  TakeFps(settings->controlMaxFps, Integer(root, "control_max_fps"));
  settings->userAccount = Text(root, "strUserAccount");
  const std::int64_t userId = Integer(root, "nUserId");
  settings->userId = static_cast<int>(userId);
  // The library's stream metrics name the user they were seen for.
  if (settings->userId > 0) MainReport::Instance()->SetInstanceText(std::to_string(settings->userId));
  UpadeLogLevel(root.isMember("log") ? static_cast<int>(Integer(root, "log")) : 0);

  PlayControl::Instance()->InitControlList(p.controlList);
  PlayControl::Instance()->InitQualityConfig(p.padCode, p.qualityConfig);
  return p;
}
