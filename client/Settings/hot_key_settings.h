// The common page's hot-key half: the four fields loaded from the user's
// stored keys, a lone key given Ctrl, and on saving each key registered for
// the main window, stored, or refused on a conflict with the old key kept.
#pragma once

#include "duilib/Core/UIManager.h"

namespace settings {

struct HotKeyKind {
  int kind;                  // the hot-key manager's kind, and the first registry index
  const wchar_t* field;      // the hot-key field
  const wchar_t* failLabel;  // shown beside it on a conflict
};
inline constexpr HotKeyKind kHotKeyKinds[] = {
    {1, L"hotkey_boss_key", L"lab_key_failed"},
    {3, L"hotkey_screenshot_key", L"lab_screenshot_key_failed"},
    {5, L"hotkey_switch_front_dev_key", L"lab_switch_front_dev_key_failed"},
    {7, L"hotkey_switch_next_dev_key", L"lab_switch_next_dev_key_failed"},
};

class HotKeySettings {
 public:
  // page: the controls' container; owner: the settings window (parent of the boxes); keyWindow: the window
  // the keys are registered for.
  HotKeySettings(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* page, HWND owner, HWND keyWindow);
  void Load();
  // "textchanged" of a field; false when the sender is none of the four.
  bool Normalise(DuiLib::TNotifyUI& msg);
  bool ApplyAll();
  bool Apply(const HotKeyKind& kind);

 private:
  void Fail(const std::string& text);
  DuiLib::CControlUI* Find(const wchar_t* name) const;
  DuiLib::CPaintManagerUI* pm_;
  DuiLib::CControlUI* page_;
  HWND owner_;
  HWND keyWindow_;
};

}  // namespace settings
