#include "Settings/settings_common_ui.h"

#include "Log/yx_log.h"
#include "Module/WndBase/WndBaseUI.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/api_models.h"
#include "NetCore/interface.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/Macro/SaveMacroMsgBoxUI.h"
#include "Settings/autostart.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/process_mutex.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "app/updater_launch.h"
#include "app/version_text.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "login/account/device_login_manager_ui.h"

using namespace DuiLib;

namespace settings {

std::string ShortDeviceName(const std::string& utf8) {
  if (utf8.size() <= 15) return utf8;
  return ::Utf8Prefix(utf8, 15) + "...";
}

}  // namespace settings

namespace {

constexpr const char* kSection = "System Settings";

// The boxes of the main panel, with the label whose focus toggles each.
struct LabelledBox {
  const wchar_t* label;
  const wchar_t* box;
};
constexpr LabelledBox kToggleLabels[] = {{L"label_start_item", L"checkbox_start_item"},
                                         {L"label_topmost_yes", L"check_topmost_yes"},
                                         {L"label_set_notify_icon", L"check_set_notify_icon"},
                                         {L"label_save_wnd_pos", L"check_save_wnd_pos"}};
constexpr const wchar_t* kSavedOnChange[] = {
    L"check_topmost_yes", L"check_set_notify_icon", L"check_save_wnd_pos", L"check_donot_exit",
    L"check_exit",        L"check_remind",          L"opt_roll_mode",      L"opt_flip_mode"};

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }
int ReadInt(const char* section, const char* key, int def) { return util::os::IniGetInt(Ini(), section, key, def); }
void WriteInt(const char* section, const char* key, int value) {
  util::os::IniWrite(Ini(), section, key, std::to_string(value));
}

}  // namespace

CSettingsCommonUI::CSettingsCommonUI(CPaintManagerUI* pm, WndBaseUI* owner) : pm_(pm), owner_(owner) {
  CDialogBuilder builder;
  if (CControlUI* root = builder.Create(_T("Settings/OptionCommonUI.xml"), nullptr, nullptr, pm_)) Add(root);
  hotKeys_ = std::make_unique<settings::HotKeySettings>(pm_, this, owner_ ? owner_->GetHWND() : nullptr,
                                                        owner_ ? owner_->GetParentWnd() : nullptr);
  InitControls();
}

CSettingsCommonUI::~CSettingsCommonUI() { HideWaiting(); }

CControlUI* CSettingsCommonUI::Find(const wchar_t* name) const {
  // The page looks inside itself: it is built before the settings window adds it to its tabs.
  return pm_->FindSubControlByName(const_cast<CSettingsCommonUI*>(this), name);
}

bool CSettingsCommonUI::Selected(const wchar_t* name) const {
  auto* option = static_cast<COptionUI*>(Find(name));
  return option && option->IsSelected();
}

void CSettingsCommonUI::Select(const wchar_t* name, bool selected) {
  if (auto* option = static_cast<COptionUI*>(Find(name))) option->Selected(selected, false);
}

void CSettingsCommonUI::Bind(const wchar_t* name, std::function<void()> onClick) {
  if (CControlUI* control = Find(name))
    control->OnNotify += MakeDelegate(std::function<bool(void*)>([onClick](void* param) {
      if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK) onClick();
      return true;
    }));
}

void CSettingsCommonUI::InitControls() {
  viewModeChanged_ = false;
  flipAtStart_ = 0;
  if (CControlUI* mode = Find(L"scroll_mode_layout")) mode->SetVisible(true);
  if (CControlUI* version = Find(L"label_versions"))
    version->SetText(
        ::Utf8ToWide(util::LookupText("id_text_set_cur_ver") + util::Interface::Instance()->GetVersion()).c_str());
  Bind(L"btn_check_new_version", [this] { CheckUpdate(); });
  Bind(L"btn_common_save", [this] { SaveClick(); });
  Bind(L"btn_common_cancel", [this] { CancelClick(); });
  Bind(L"btn_loginDevice_manager", [this] { OpenLoginDevices(); });
  Bind(L"btn_remind", [this] {
    Select(L"check_remind", !Selected(L"check_remind"));
    SaveAll();
    Tip("id_data_saved_close_window_to_set");
  });
  Bind(L"btn_conflict_reminder", [this] { Select(L"check_conflict_reminder", !Selected(L"check_conflict_reminder")); });

  Select(L"check_remind", true);
  if (IsAutorunSet()) Select(L"checkbox_start_item", true);
  if (util::os::PathExists(Ini())) {
    Select(L"check_topmost_yes", ReadInt(kSection, "TopMost", -1) == 1);
    Select(L"check_set_notify_icon", ReadInt(kSection, "NotifyIcon", -1) == 1);
    Select(L"check_save_wnd_pos", ReadInt(kSection, "SaveWndPos", -1) == 1);
    const int exitProgram = ReadInt(kSection, "ExitProgram", -1);
    Select(exitProgram == 1 || exitProgram < 0 ? L"check_exit" : L"check_donot_exit", true);
    Select(L"check_remind", ReadInt(kSection, "ExpiredRemind", -1) != 0);
    Select(L"check_conflict_reminder", ReadInt(kSection, "HotKeyRemind", -1) != 0);
    const bool page = ReadInt(kSection, "ViewMode", -1) == 1;
    Select(page ? L"opt_flip_mode" : L"opt_roll_mode", true);
    flipAtStart_ = page ? 1 : 0;
    Select(L"opt_upload_serial", ReadInt(kSection, "UploadMode", -1) > 0);
    Select(L"check_camera", ReadInt("Camera", "open", 0) >= 1);
    Select(L"check_microphone", ReadInt("MicroPhone", "open", 0) >= 1);
  } else {
    Select(L"check_donot_exit", true);
    SaveAll();
  }
  if (CControlUI* name = Find(L"label_show_device_name")) {
    std::string family = util::CSysInfo::Instance()->GetBiosFamily();
    if (family.empty()) family = "未知设备";
    const std::string text = util::LookupText("id_current_login_device") + " " + settings::ShortDeviceName(family);
    name->SetText(::Utf8ToWide(text).c_str());
  }
}

void CSettingsCommonUI::ReportShow() { util::Report::Instance()->ReportStatInfo("commonsetpage_show", ""); }

void CSettingsCommonUI::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_MOVE && waiting_) waiting_->FollowParent();
  if (msg == WM_TIMER && wParam == 1101) hotKeys_->Load();
}

void CSettingsCommonUI::HideWaiting() {
  if (waiting_) waiting_->Show(false);
}

void CSettingsCommonUI::Tip(const char* textId) {
  if (owner_ && IsWindow(owner_->GetHWND()))
    ShowMsgTip(owner_->GetHWND(), pm_->GetFont(4), ::Utf8ToWide(util::LookupText(textId)), 2);
}

void CSettingsCommonUI::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
    for (const LabelledBox& pair : kToggleLabels)
      if (name == pair.label)
        if (auto* box = static_cast<COptionUI*>(Find(pair.box))) {
          if (name == L"label_start_item") {
            pm_->SendNotify(box, DUI_MSGTYPE_CLICK);
          } else {
            box->Selected(!box->IsSelected(), true);
          }
          SetFocus();
        }
    if (name == L"label_donot_exit" || name == L"label_exit") {
      if (auto* box = static_cast<COptionUI*>(Find(name == L"label_exit" ? L"check_exit" : L"check_donot_exit")))
        box->Selected(true, true);
      SetFocus();
    }
    return;
  }
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    for (const wchar_t* box : kSavedOnChange)
      if (name == box) {
        SaveAll();
        Tip("id_data_saved_close_window_to_set");
        return;
      }
    return;
  }
  if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    hotKeys_->Normalise(msg);
    return;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"checkbox_start_item") {
    auto* box = static_cast<COptionUI*>(msg.pSender);
    const bool wanted = !box->IsSelected();
    // The kit turns the box over after this click; a refused change turns it back first.
    if (!SetAutorun(wanted)) box->Selected(!box->IsSelected(), false);
  }
}

void CSettingsCommonUI::SaveAll() {
  auto flag = [&](const wchar_t* name) { return Find(name) ? (Selected(name) ? 1 : 0) : -1; };
  WriteInt(kSection, "TopMost", flag(L"check_topmost_yes"));
  WriteInt(kSection, "NotifyIcon", flag(L"check_set_notify_icon"));
  WriteInt(kSection, "SaveWndPos", flag(L"check_save_wnd_pos"));
  WriteInt(kSection, "ExitProgram", Selected(L"check_donot_exit") ? 0 : Selected(L"check_exit") ? 1 : -1);
  WriteInt(kSection, "ExpiredRemind", Selected(L"check_remind") ? 1 : 0);
  WriteInt(kSection, "HotKeyRemind", Selected(L"check_conflict_reminder") ? 1 : 0);
  const bool page = Selected(L"opt_flip_mode");
  WriteInt(kSection, "ViewMode", page ? 1 : -1);
  if ((page ? 1 : 0) != flipAtStart_) {
    viewModeChanged_ = true;
    util::Report::Instance()->ReportStatInfo("syssetpage_filpmode_click",
                                             util::Report::MakeJsonString("flipMode", page ? "page" : "scroll"));
  }
  WriteInt(kSection, "UploadMode", Selected(L"opt_upload_serial") ? 1 : 0);
  for (auto [section, box] : {std::pair{"Camera", L"check_camera"}, std::pair{"MicroPhone", L"check_microphone"}}) {
    const bool on = Selected(box);
    // Turning a device off leaves word for the window that streams it to close it.
    if (ReadInt(section, "open", 0) > 0 && !on) WriteInt(section, "close", 1);
    WriteInt(section, "open", on ? 1 : 0);
  }
}

void CSettingsCommonUI::SaveClick() {
  util::Report::Instance()->ReportStatInfo("commonsetpage_yes_click", "");
  SaveAll();
  if (hotKeys_->ApplyAll()) Tip("id_data_saved");
}

void CSettingsCommonUI::CancelClick() {
  util::Report::Instance()->ReportStatInfo("commonsetpage_close_click", "");
  if (owner_) ::PostMessageW(owner_->GetHWND(), WM_CLOSE, 0, 0);
}

void CSettingsCommonUI::OpenLoginDevices() {
  if (!owner_ || !IsWindow(owner_->GetHWND())) return;
  // The devices window asks for its first page of 200 itself and keeps this computer at the top.
  (new CDeviceLoginManagerUI(owner_->GetHWND()))->Start();
}

bool CSettingsCommonUI::IsAutorunSet() { return settings::IsAutostartSet(); }

bool CSettingsCommonUI::SetAutorun(bool enable) {
  if (settings::SetAutostart(enable)) return true;
  YXLOG_W("autostart entry %s could not be written", settings::AutostartEntryPath().c_str());
  MsgBoxParams box;
  box.parent = owner_ ? owner_->GetHWND() : nullptr;
  box.text = ::Utf8ToWide(util::LookupText("id_failed_to_write_registry"));
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
  return false;
}

void CSettingsCommonUI::CheckUpdate() {
  if (!owner_) return;
  if (!waiting_) waiting_.Create(owner_->GetHWND(), RECT{109, 40, 422, 365});
  if (waiting_) waiting_->Show(true);
  OPERATION_DATA record(nullptr);
  record.requestType = kReqCheckNewVersion;
  record.encrypt = true;
  record.post = true;
  record.AddParam("installType", util::regedit::Instance()->GetInstallWay());
  record.AddParam("mac", util::CSysInfo::Instance()->GetMac());
  record.AddParam("systemName", "windows");
  record.AddParam("cpuMessage", util::CSysInfo::Instance()->GetCpuName());
  record.AddParam("validNewClient", util::regedit::Instance()->GetIsNewClient() == "-1" ? "1" : "0");
  record.AddParam("platform", "11");
  record.result = VersionInfo{};
  CServiceDataManage::Instance()->SyncReq(&record);
  HideWaiting();
  const HWND owner = owner_->GetHWND();
  if (record.resultCode != 0 || !record.result.IsType<VersionInfo>()) {
    MsgBoxParams box;
    box.parent = owner;
    box.text = ::Utf8ToWide(util::LookupText("id_unknown_reason"));
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    return;
  }
  const auto& info = record.result.AnyCast<VersionInfo>();
  const std::string own = util::Interface::Instance()->GetVersion();
  if (shell::IsNewerVersion(info.versionCode, own)) {
    if (!ShowUpdateTip(owner, "v" + info.versionCode, info.versionDesc)) return;
    shell::PrepareUpdater();
    if (!shell::StartUpdater(owner, L"")) {
      CreateClientMutex();
      return;
    }
    // The client ends through its shut-down order (pages closed, streaming and helpers stopped), not at once.
    owner_->Close(8);
    PostQuitMessage(0);
    return;
  }
  CSaveMacroMsgBoxUI box(owner, CSaveMacroMsgBoxUI::kPageUpdate);
  box.SetContent(L"v" + ::Utf8ToWide(own));
  box.ShowModal();
}
