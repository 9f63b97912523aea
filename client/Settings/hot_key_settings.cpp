#include "Settings/hot_key_settings.h"

#include <cstdio>

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Settings/hot_key_text.h"
#include "Util/hot_key.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIHotKey.h"
#include "duilib/Control/UIButton.h"
#include "Util/sys_info.h"

using namespace DuiLib;

namespace settings {
namespace {

std::string ValueName(int index) {
  char name[32];
  std::snprintf(name, sizeof(name), "GlobalHotKey%d", index);
  return name;
}

bool IsNoneText(const std::wstring& text) { return text == ::Utf8ToWide(util::LookupText("id_none")); }

}  // namespace

HotKeySettings::HotKeySettings(CPaintManagerUI* pm, CControlUI* page, HWND owner, HWND keyWindow)
    : pm_(pm), page_(page), owner_(owner), keyWindow_(keyWindow) {}

CControlUI* HotKeySettings::Find(const wchar_t* name) const { return pm_->FindSubControlByName(page_, name); }

void HotKeySettings::Load() {
  const std::string key = util::HotKeyManger::UserKey();
  if (util::os::RegKeyExists(util::os::Hive::CurrentUser, key)) {
    for (const HotKeyKind& k : kHotKeyKinds) {
      auto* field = static_cast<CHotKeyUI*>(Find(k.field));
      const auto mods = util::os::RegGetDword(util::os::Hive::CurrentUser, key, ValueName(k.kind));
      if (!field || !mods) continue;
      const auto vk = util::os::RegGetDword(util::os::Hive::CurrentUser, key, ValueName(k.kind + 1));
      const WORD flags = RegisterFlagsToField(*mods);
      if (vk && *vk != 0 && flags != 0) field->SetHotKey(static_cast<WORD>(*vk), flags);
    }
  }
  if (CControlUI* cancel = Find(L"btn_common_cancel")) cancel->SetFocus();
}

bool HotKeySettings::Normalise(TNotifyUI& msg) {
  const HotKeyKind* kind = nullptr;
  for (const HotKeyKind& k : kHotKeyKinds)
    if (msg.pSender && msg.pSender->GetName() == k.field) kind = &k;
  if (!kind) return false;
  if (CControlUI* label = Find(kind->failLabel); label && label->IsVisible()) label->SetVisible(false);
  auto* field = static_cast<CHotKeyUI*>(msg.pSender);
  const std::wstring text = field->GetText().GetData();
  if (IsNoneText(text)) return true;
  if (text.size() == 1 || text == L"Up" || text == L"Down" || text == L"Left" || text == L"Right") {
    WORD vk = 0, mods = 0;
    field->GetHotKey(vk, mods);
    field->SetHotKey(vk, HOTKEYF_CONTROL);
  }
  return true;
}

bool HotKeySettings::ApplyAll() {
  for (const HotKeyKind& k : kHotKeyKinds)
    if (!Apply(k)) return false;
  auto* manager = util::HotKeyManger::Instance();
  PlayWndMgr::Instance()->SendHotKeyInfo(manager->GetKeyText(5), manager->GetKeyText(7));
  return true;
}

void HotKeySettings::Fail(const std::string& text) {
  MsgBoxParams box;
  box.parent = owner_;
  box.text = ::Utf8ToWide(text);
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

bool HotKeySettings::Apply(const HotKeyKind& k) {
  CControlUI* field = Find(k.field);
  CControlUI* label = Find(k.failLabel);
  if (!field || !label) {
    Fail(util::LookupText("id_failed_to_get_shortcut_keys"));
    return false;
  }
  auto* manager = util::HotKeyManger::Instance();
  const bool wasRegistered = manager->GetId(k.kind) != -1;
  const std::string text = ::W2U(field->GetText().GetData());
  const ParsedHotKey parsed = ParseHotKeyText(text);
  // A key this reader cannot name would be stored as none while the page says it was saved.
  if (!parsed.readable || (parsed.modifiers != 0 && parsed.key == 0 && !IsNoneText(field->GetText().GetData()))) {
    Fail(util::LookupText("id_failed_to_get_shortcut_keys"));
    return false;
  }
  manager->UnregisterHotKey(keyWindow_, k.kind);
  if (parsed.modifiers == 0 || parsed.key == 0) return manager->SaveHotKey(k.kind, parsed.modifiers, parsed.key);
  if (!IsNoneText(field->GetText().GetData())) {
    if (k.kind == 1)
      util::Report::Instance()->ReportStatInfo("bosskey_report", util::Report::MakeJsonString("hotkey", text));
    if (k.kind == 3)
      util::Report::Instance()->ReportStatInfo("screenhotkey_report", util::Report::MakeJsonString("hotkey", text));
  }
  if (!manager->RegisterHotKey(keyWindow_, k.kind, parsed.modifiers, parsed.key)) {
    auto* remind = static_cast<COptionUI*>(Find(L"check_conflict_reminder"));
    if (remind && remind->IsSelected()) {
      const int error = manager->LastError(k.kind);
      std::string message = util::CSysInfo::Instance()->GetErrorText(error);
      if (error == static_cast<int>(ERROR_HOTKEY_ALREADY_REGISTERED)) {
        label->SetVisible(true);
        message = util::LookupText("id_hotkey_conflict_cannot_save");
      }
      // The stored key stays; it is taken back so the user keeps the key that worked before.
      if (wasRegistered) manager->LoadHotKey(k.kind);
      YXLOG_W("hot key %d not saved: error %d", k.kind, error);
      Fail(message);
      return false;
    }
  }
  return manager->SaveHotKey(k.kind, parsed.modifiers, parsed.key);
}

}  // namespace settings
