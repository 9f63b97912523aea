#include "playkit/Play/SshInfo/ssh_info_ui.h"

#include <json/json.h>

#include "Util/json_text.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 250;
constexpr wchar_t kMasked[] = L"••••••••";

std::string Member(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  return v.isString() ? v.asString() : std::string();
}
}  // namespace

bool SshInfoUI::ReadInfo(const std::string& json, Info& info) {
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject()) return false;
  info = Info{Member(root, "sshCommand"), Member(root, "sshPwd"), Member(root, "adbCommand"), Member(root, "adbPwd"),
              Member(root, "adbAddress")};
  return true;
}

SshInfoUI::SshInfoUI(HWND owner) : owner_(owner) {
  Create(owner, _T("SshInfoUI"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, kWidth, kHeight);
  if (!GetHWND()) PLOG_E("SshInfoUI could not be created");
}

SshInfoUI::~SshInfoUI() {
  if (::IsWindow(GetHWND())) ::DestroyWindow(GetHWND());
}

void SshInfoUI::Show(const Info& info) {
  info_ = info;
  auto set = [&](const wchar_t* name, const std::wstring& text) {
    if (CControlUI* c = m_pm.FindControl(name)) c->SetText(text.c_str());
  };
  set(L"lab_ssh_command", ::Utf8ToWide(info.sshCommand));
  set(L"lab_ssh_pwd", info.sshPwd.empty() ? L"" : kMasked);
  set(L"lab_adb_command", ::Utf8ToWide(info.adbCommand));
  set(L"lab_adb_pwd", info.adbPwd.empty() ? L"" : kMasked);
  // With the main client's tunnel up, adb reaches the pad on this machine's own address.
  set(L"lab_adb_address", ::Utf8ToWide(info.adbAddress.empty() ? "" : "adb connect " + info.adbAddress));
  if (CControlUI* row = m_pm.FindControl(L"hlay_adb_address")) row->SetVisible(!info.adbAddress.empty());
  RECT ownerRect{};
  ::GetWindowRect(owner_, &ownerRect);
  ::SetWindowPos(GetHWND(), nullptr, ownerRect.left + (ownerRect.right - ownerRect.left - kWidth) / 2,
                 ownerRect.top + (ownerRect.bottom - ownerRect.top - kHeight) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(true, false);
}

bool SshInfoUI::IsShown() const { return ::IsWindow(GetHWND()) && ::IsWindowVisible(GetHWND()); }

void SshInfoUI::CopyText(const std::string& text) {
  if (text.empty()) return;
  if (!Tool::ClipBoard::Instance()->SetClipboardText(GetHWND(), text)) PLOG_E("the SSH text could not be copied");
}

void SshInfoUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_close")) return ShowWindow(false, false);
    if (name == _T("btn_copy_ssh_command")) return CopyText(info_.sshCommand);
    if (name == _T("btn_copy_ssh_pwd")) return CopyText(info_.sshPwd);
    if (name == _T("btn_copy_adb_command")) return CopyText(info_.adbCommand);
    if (name == _T("btn_copy_adb_pwd")) return CopyText(info_.adbPwd);
    if (name == _T("btn_copy_adb_address"))
      return CopyText(info_.adbAddress.empty() ? "" : "adb connect " + info_.adbAddress);
  }
  WindowImplBase::Notify(msg);
}

LRESULT SshInfoUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    ShowWindow(false, false);
    return 0;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}
