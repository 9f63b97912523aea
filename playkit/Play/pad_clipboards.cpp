#include "playkit/Play/pad_clipboards.h"

#include <json/json.h>

#include <utility>

#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "playkit/Play/json_member.h"
#include "Util/message_window.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

void SetVisible(CPaintManagerUI& pm, const wchar_t* name, bool visible) {
  if (CControlUI* c = pm.FindControl(name)) c->SetVisible(visible);
}

}  // namespace

PadClipboards::PadClipboards(CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls, Sink sink)
    : pm_(pm), params_(params), calls_(calls), sink_(std::move(sink)) {}

void PadClipboards::FromPad(const std::string& json) {
  // The pad's clipboard may hold passwords: its text is never logged.
  PLOG_I("copy from remote, %zu bytes", json.size());
  if (json.empty()) {
    PLOG_E("error:recv message is empty");
    return;
  }
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject()) {
    PLOG_E("error:%s", "clipboard message is not JSON");
    return;
  }
  const std::string opType = playkit::TextMember(root, "opType");
  if (opType != "CopyClipperToPC" && opType != "clipboardChanged") return;
  std::string text = playkit::TextMember(root, "message");
  if (text.empty()) text = playkit::TextMember(root, "content");
  if (text.empty()) {
    PLOG_W("warning:msg is empty");
    return;
  }
  // On the clipboard before the box, so closing the window meanwhile loses nothing.
  if (!Tool::ClipBoard::Instance()->SetClipboardText(sink_.hwnd(), text)) PLOG_E("error open clipboard failed");
  if (util::json::String(root, "isTailor") == "1" || util::json::Int(root, "isTailor") == 1)
    sink_.showBox(playkit::PlayText(L"id_text_copy_content_too_long_truncated"));
}

void PadClipboards::ToPad(const std::string& text) {
  if (text.empty()) return;
  {
    // A clipboard holds one text: a newer one replaces what still waits, so callers cannot flood the queue.
    std::lock_guard<std::mutex> lock(lock_);
    const bool waiting = pending_.has_value();
    pending_ = text;
    if (waiting) return;
  }
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this] {
    std::string newest;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (!pending_) return;
      newest = std::move(*pending_);
      pending_.reset();
    }
    if (auto session = sink_.session()) session->view_copyToRemote(newest.c_str(), static_cast<int>(newest.size()));
  });
}

void PadClipboards::PasteResult(int result) {
  if (DataManager::Instance()->syncMode.load()) {
    if (params_.wndRole == 0 && calls_.SyncAnyMode()) calls_.SyncAnyMode()->OnCopyToRemoteRes(params_.padId, result);
    return;
  }
  if (calls_.SingleAnyMode()) calls_.SingleAnyMode()->OnSendReport("pastetoast_show", "{\"type\":\"one\"}");
  if (result != 0) {
    SetVisible(pm_, L"copy_failed_layout", true);
    return;
  }
  sink_.armCopySuccessHide();
  SetVisible(pm_, L"copy_success_layout", true);
}
