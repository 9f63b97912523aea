#include "wnd_yun_player_mgr.h"

#include <json/json.h>

#include "Log/yx_log.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/json_text.h"
#include "PadStore/pad_data_manager.h"
#include "win/window.h"

namespace {

std::string TextOf(const Json::Value& v) {
  if (v.isString()) return v.asString();
  return v.isNull() ? std::string() : util::CompactJson(v);
}

}  // namespace

bool WndYunPlayerMgr::OnRecvWndData(const std::string& padCode, std::int32_t id, const std::string& text) {
  switch (id) {
    case play::kHostDeepRebootResult: OnDeepRebootResult(padCode, text); return true;
    case play::kHostReset: OnReset(padCode); return true;
    case play::kHostPadIds: OnPadIds(padCode, text); return true;
    default: return false;
  }
}

void WndYunPlayerMgr::OnDeepRebootResult(const std::string& padCode, const std::string& text) {
  DeepRebootResult result;
  result.text = text;
  Json::Value v;
  if (!util::ParseJson(text, v) || !v.isObject()) {
    YXLOG_E("%s", "deep reboot result is not a JSON object");
    return;
  }
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0)
    result.ios = pad.padType == "IOS" && pad.padGrade == "5";
  result.depthInfoIds = TextOf(v["depthInfoIds"]);
  result.migrationReceipt = TextOf(v["migrationReceipt"]);
  std::lock_guard<std::mutex> lock(lock_);
  deepReboots_[padCode] = result;
}

bool WndYunPlayerMgr::GetDeepRebootResult(const std::string& padCode, DeepRebootResult& out) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = deepReboots_.find(padCode);
  if (it == deepReboots_.end()) return false;
  out = it->second;
  return true;
}

void WndYunPlayerMgr::OnReset(const std::string& padCode) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) return;
  auto* mgr = PlayWndMgr::Instance();
  auto* group = mgr->Group();
  if (group && group->IsSyncMode() && group->MainPadCode() == padCode) {
    // The whole id: its low 32 bits could name another pad.
    if (HWND main = net::MainWindow(); main && IsWindow(main))
      SendMessageW(main, kResetPadMessage, static_cast<WPARAM>(pad.padId), 0);
    return;
  }
  if (auto recovery = mgr->Hooks().recovery)
    recovery(std::to_string(pad.padId));
  else
    YXLOG_W("no recovery for pad %s", padCode.c_str());
}

void WndYunPlayerMgr::OnPadIds(const std::string& padCode, const std::string& text) {
  Json::Value v;
  if (text.empty() || !util::ParseJson(text, v) || !v.isObject()) {
    YXLOG_E("%s", "pad ids are not a JSON object");
    return;
  }
  // The host names only the ids; the package names its pad.
  const std::string code = v["padCode"].isString() ? v["padCode"].asString() : padCode;
  if (auto sink = PlayWndMgr::Instance()->Hooks().padIds) sink(code, TextOf(v["padIds"]));
}
