#include "playkit/Play/session_answers.h"

#include <json/json.h>

#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "playkit/Play/json_member.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_texts.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "win/window.h"

void SessionAnswers::SessionInfo(const std::string& json) {
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject() || playkit::TextMember(root, "sessionId").empty()) {
    // No session can be had (no connection information, or the service refused).
    PLOG_E("%s", "session answer without a session id");
    const std::string reason = root.isObject() ? playkit::TextMember(root, "msg") : std::string();
    CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, reason] { NoSession(reason); });
    return;
  }
  auto* control = PlayControl::Instance();
  if (root.isMember("controlNodes") || root.isMember("remoteNodes")) {
    if (!root.isMember("padCode")) root["padCode"] = params_.padCode;
    control->InitControlList(util::CompactJson(root));
  } else if (!control->UpdateSessionId(params_.padCode, playkit::TextMember(root, "sessionId"))) {
    PLOG_E("%s has no nodes for its new session", params_.padCode.c_str());
  }
  sessionIdReceived_ = true;
  // A window that still plays keeps its stream; the new id serves its next connect.
  if (auto session = sink_.session(); session && session->connected.load()) return;
  sink_.stopPlay();
  sink_.beginPlay();
}

void SessionAnswers::NoSession(const std::string& reason) {
  if (sessionIdReceived_) return;  // a session came meanwhile
  const HWND self = sink_.hwnd();
  sink_.stopPlay();
  sink_.showLoading(false);
  sink_.leaveGroup();
  sink_.showBox(reason.empty() ? playkit::PlayText(L"id_text_no_connect_info") : ::Utf8ToWide(reason));
  // The window may be gone after its box, and this part with it.
  if (::IsWindow(self)) sink_.closeUnlessMacro(self);
}

void SessionAnswers::PadInfo(const std::string& json) {
  // The answer of a refresh is read on the UI thread.
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, json] {
    ApplyPadInfo(json);
    if (sink_.refreshPending()) sink_.refreshAnswered(json);
  });
}

void SessionAnswers::ApplyPadInfo(const std::string& json) {
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject()) return;
  if (const std::string type = util::json::String(root, "padType"); !type.empty()) padType_ = type;
  sink_.padTypeKnown();
}
