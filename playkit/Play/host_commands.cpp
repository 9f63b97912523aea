#include "playkit/Play/host_commands.h"

#include <json/json.h>

#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "playkit/Play/SshInfo/ssh_info_ui.h"
#include "playkit/Play/connection_recovery.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Util/play_services.h"

namespace {

// A JSON object from the host, or null.
bool ReadObject(const std::string& json, Json::Value& root) { return util::ParseJson(json, root) && root.isObject(); }

}  // namespace

HostCommands::HostCommands(PlayParams& params, HandlerCalls& calls, ConnectionRecovery& recovery, Sink sink)
    : params_(params), calls_(calls), recovery_(recovery), sink_(std::move(sink)) {}

HostCommands::~HostCommands() = default;

void HostCommands::SetMacroMode(bool on) {
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, on] {
    if (params_.macroMode == on) return;
    PLOG_I("%s macro mode %s", params_.padCode.c_str(), on ? "on" : "off");
    // The macro owns the pad's input: keys are lifted while they still go out.
    if (on) sink_.macroStarts();
    params_.macroMode = on;
    // A running macro is a script: the host hears of each connection from then on.
    DataManager::Instance()->scriptMode.store(on);
  });
}

void HostCommands::HotKeyInfo(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("hot keys unreadable (%zu bytes)", json.size());
    return;
  }
  const Json::Value& front = root["hotkeyDevFront"];
  const Json::Value& next = root["hotKeyDevNext"];
  const std::string frontText = front.isString() ? front.asString() : params_.hotkeyDevFront;
  const std::string nextText = next.isString() ? next.asString() : params_.hotKeyDevNext;
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, frontText, nextText] {
    params_.hotkeyDevFront = frontText;
    params_.hotKeyDevNext = nextText;
  });
}

void HostCommands::IosAdAnswer(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("iOS advert answer unreadable (%zu bytes)", json.size());
    return;
  }
  // The main client's answer lists the adverts of the window's direction in their order: the first shows.
  const Json::Value& adverts = util::json::Member(root, "adverts");
  const Json::Value& first = adverts.isArray() && !adverts.empty() ? adverts[0] : Json::Value::nullSingleton();
  const std::wstring shown = ::Utf8ToWide(util::json::String(first, "pictureName"));
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, shown] { sink_.showIosAdvert(shown); });
}

void HostCommands::DeepReboot(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("deep reboot answer unreadable (%zu bytes)", json.size());
    return;
  }
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, json] {
    // The pad restarts: a drop from now on is the restart, not an error.
    recovery_.RestartStarted();
    calls_.DeepRebootResult(json);
  });
}

void HostCommands::SshInfo(const std::string& json) {
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, json] {
    if (sink_.closing()) return;
    SshInfoUI::Info info;
    if (!SshInfoUI::ReadInfo(json, info)) {
      PLOG_E("SSH information unreadable (%zu bytes)", json.size());
      return;
    }
    const HWND hwnd = sink_.hwnd();
    if (!sshWnd_) sshWnd_ = std::make_unique<SshInfoUI>(hwnd);
    if (!sshWnd_->GetHWND()) return;
    sshWnd_->Show(info);
    // Asked again while the window shows: the pad's passwords change.
    ::SetTimer(hwnd, kSshInfoTimer, kSshInfoAskMs, nullptr);
  });
}

void HostCommands::AskSshInfo() { calls_.ReqSshInfo(); }

bool HostCommands::OnTimer(UINT_PTR id) {
  if (id != kSshInfoTimer) return false;
  if (sshWnd_ && sshWnd_->IsShown())
    AskSshInfo();
  else
    ::KillTimer(sink_.hwnd(), kSshInfoTimer);
  return true;
}

void HostCommands::HideSshWindow() {
  if (sshWnd_ && sshWnd_->GetHWND()) ::ShowWindow(sshWnd_->GetHWND(), SW_HIDE);
}
