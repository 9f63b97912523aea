/*
 * Gathers pad, user, settings and hot key values into one ordered JSON text and encodes it as
 * Base64 for the play host. Building the text also enters the pad in the play records, so it is
 * not a pure query. Two values come from callbacks that SetLaunchSources installs under a lock;
 * both are optional. HostArguments later splits a finished text into a reduced command line and a
 * file with the whole text.
 */
#include "launch_params.h"

#include <json/json.h>

#include <mutex>
#include <utility>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "RequestRecord/window_hooks.h"
#include "Util/algorithm.h"
#include "Util/hot_key.h"
#include "Util/json_text.h"
#include "PlaySlot/launch_file.h"
#include "PlaySlot/ordered_json.h"
#include "Util/settings.h"
#include "PadStore/pad_data_manager.h"

namespace play {
namespace {

constexpr int kHotKeyDevFront = 5;
constexpr int kHotKeyDevNext = 7;

std::mutex gSourcesLock;
LaunchSources gSources;

// Returns a copy, so the callbacks run without the lock and may themselves call SetLaunchSources.
LaunchSources Sources() {
  std::lock_guard<std::mutex> lock(gSourcesLock);
  return gSources;
}

}  // namespace

void SetLaunchSources(LaunchSources sources) {
  std::lock_guard<std::mutex> lock(gSourcesLock);
  gSources = std::move(sources);
}

std::string BuildLaunchJson(const LaunchRequest& request, PlayRecordTable& records) {
  PadInfo pad;
  // Any result but 0 ends here, before the records are touched.
  if (PadDataManager::Instance()->GetPadByCode(pad, request.padCode) != 0) return {};
  const LaunchSources sources = Sources();
  const bool syncMode = sources.syncMode && sources.syncMode();
  auto* cfg = CfgDtMgr::Instance();
  auto* data = CDataManager::Instance();
  const UserRecord user = data->CopyUserRecord();
  auto* hotKeys = util::HotKeyManger::Instance();

  OrderedJson o;
  o.Add("padCode", request.padCode);
  o.Add("padId", Json::Int64(pad.padId));
  o.Add("padType", pad.padType);
  o.Add("padGrade", pad.padGrade);
  o.Add("padName", pad.padName);
  o.Add("speedBindStatus", pad.speedBindStatus);
  o.Add("rebootStatus", pad.rebootStatus);
  o.Add("isSupportP2p", pad.p2pSupport ? 1 : 0);
  o.Add("uType", request.uType);
  o.Add("bShowRecord", request.showRecord ? 1 : 0);
  o.Add("bMacroMode", request.macroMode ? 1 : 0);
  o.Add("bSyncMode", syncMode ? 1 : 0);
  o.Add("mainWnd", Json::Int64(reinterpret_cast<std::intptr_t>(net::MainWindow())));
  o.Add("processId", "readefrm");
  o.Add("strUserAccount", user.account);
  o.Add("userMobilePhoneRegion", user.mobileRegion);
  o.Add("nUserId", Json::Int64(user.userId));
  o.Add("PlayerWindowVersionConfig", data->GetPlayerWindowVersion());
  o.Add("verformat", util::Interface::Instance()->GetVersion());
  o.Add("hotkeyDevFront", hotKeys->GetKeyText(kHotKeyDevFront));
  o.Add("hotKeyDevNext", hotKeys->GetKeyText(kHotKeyDevNext));
  // Only a setting of exactly 1 turns this on; 2 is sent as 0.
  const int enableH265 = cfg->GetInt("config_enable_h265", 0) == 1 ? 1 : 0;
  o.Add("enableH265", enableH265);
  o.Add("netLimitTime", cfg->GetInt("config_play_net_speed_limit_time", 5));
  // The text carries either the pad's quality setting or the bitrate lists, never both. With the
  // switch off, H264 is always sent, H265 only when enabled, and the two fps members only for
  // grade "7".
  if (cfg->GetInt("config_remote_control_quality_setting_enable", 1) == 1) {
    o.Add("qualityConfig", data->GetQualitySetting(request.padCode));
  } else {
    if (enableH265 == 1) o.Add("H265", cfg->GetString("config_bitrate_levels_h265", "2458,1228,614,307"));
    o.Add("H264", cfg->GetString("config_bitrate_levels_h264", "4096,2048,1024,512"));
    if (pad.padGrade == "7") {
      o.Add("control_max_fps_max_speed", cfg->GetInt("config_control_max_fps_max_speed", 5));
      o.Add("control_max_fps", cfg->GetInt("config_control_max_fps", 20));
    }
  }
  if (!syncMode) o.Add("log", cfg->GetInt("config_win_log_level", 2));

  records.Put({request.padCode, pad.padId, pad.padGrade, request.uType, request.showRecord});

  if (sources.controlList) {
    Json::Value controlList;
    // A text that does not parse, or parses to something other than an object, leaves the member
    // out; the launch text is still built.
    if (util::ParseJson(sources.controlList(request.padCode), controlList) && controlList.isObject())
      o.Add("controlList", controlList);
  }
  o.Add("startTime", Json::Int64(request.startTime));
  return o.Text();
}

std::vector<std::string> HostArguments(const std::string& padCode, const std::string& launchText) {
  auto* codec = util::algorithm::Instance();
  Json::Value root;
  if (!util::ParseJson(codec->Base64Decode(launchText), root) || !root.isObject()) return {};
  if (root["controlList"].isObject()) root["controlList"]["sessionId"] = "";
  // The check keeps an account member from being added to a text that had none.
  if (root.isMember("strUserAccount")) root["strUserAccount"] = "";
  // The file gets the unchanged launch text, while the first argument is encoded from the blanked
  // copy.
  const std::string file = WriteLaunchFile(padCode, launchText);
  if (file.empty()) return {};
  return {codec->Base64Encode(util::CompactJson(root)), kLaunchFileOption + file};
}

std::string BuildLaunchParams(const LaunchRequest& request, PlayRecordTable& records) {
  const std::string json = BuildLaunchJson(request, records);
  // Without this check an unknown pad's empty result would depend on how the encoder treats empty
  // input.
  if (json.empty()) return {};
  return util::algorithm::Instance()->Base64Encode(json);
}

}  // namespace play
