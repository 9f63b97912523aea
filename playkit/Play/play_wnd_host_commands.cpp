// The host's commands that change the window at run time: macro mode, the switch buttons' hot keys,
// the iOS advert answer and the deep-reboot answer; and the iOS layout the advert shows in.
#include <json/json.h>

#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr int kIosPictureState = 3;

// A JSON object from the host, or null.
bool ReadObject(const std::string& json, Json::Value& root) { return util::ParseJson(json, root) && root.isObject(); }

}  // namespace

void PlayUIWnd::SetMacroMode(bool on) {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, on] {
    if (params_.macroMode == on) return;
    PLOG_I("%s macro mode %s", params_.padCode.c_str(), on ? "on" : "off");
    if (on) {
      // The macro owns the pad's input: nothing the user holds stays down (lifted while keys still go
      // out), and the editor closes unsaved.
      OnLostFocus();
      keys_.CloseEditor();
    }
    params_.macroMode = on;
    // A running macro is a script: the host hears of each connection from then on.
    DataManager::Instance()->scriptMode.store(on);
  });
}

void PlayUIWnd::HotKeyInfo(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("hot keys unreadable (%zu bytes)", json.size());
    return;
  }
  const Json::Value& front = root["hotkeyDevFront"];
  const Json::Value& next = root["hotKeyDevNext"];
  const std::string frontText = front.isString() ? front.asString() : params_.hotkeyDevFront;
  const std::string nextText = next.isString() ? next.asString() : params_.hotKeyDevNext;
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, frontText, nextText] {
    params_.hotkeyDevFront = frontText;
    params_.hotKeyDevNext = nextText;
  });
}

void PlayUIWnd::IosAdAnswer(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("iOS advert answer unreadable (%zu bytes)", json.size());
    return;
  }
  // The main client's answer lists the adverts of the window's direction in their order: the first shows.
  const Json::Value& adverts = util::json::Member(root, "adverts");
  const Json::Value& first = adverts.isArray() && !adverts.empty() ? adverts[0] : Json::Value::nullSingleton();
  const std::wstring shown = ::Utf8ToWide(util::json::String(first, "pictureName"));
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, shown] { iosAdvert_.Show(shown); });
}

void PlayUIWnd::DeepReboot(const std::string& json) {
  Json::Value root;
  if (!ReadObject(json, root)) {
    PLOG_E("deep reboot answer unreadable (%zu bytes)", json.size());
    return;
  }
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, json] {
    // The pad restarts: a drop from now on is the restart, not an error.
    recovery_.RestartStarted();
    calls_.DeepRebootResult(json);
  });
}

void PlayUIWnd::ApplyIosLayout() {
  if (iosAdvert_.Open(padType_, params_.padGrade)) pictureState_ = kIosPictureState;
}

void PlayUIWnd::OnUserSizing(bool ended) {
  RECT r{};
  ::GetWindowRect(GetHWND(), &r);
  const SIZE size{r.right - r.left, r.bottom - r.top};
  if (!ended) {
    sizeAtDragStart_ = size;
    return;
  }
  // A drag of the caption moves only. The main client keeps whether the window-size tip shows for the
  // pad: the user gave the window a size by hand.
  if (fullScreen_.On() || (size.cx == sizeAtDragStart_.cx && size.cy == sizeAtDragStart_.cy)) return;
  shape_.UserSized();
  calls_.WindowSizeToast(true);
}
