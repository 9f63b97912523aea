// The settings window's first page: version and update check, start with the
// system, the main panel's behaviour, reminders, hot keys, view mode, upload
// mode, camera and microphone, and this computer's name with its devices list.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Module/WndBase/AnimationUI.h"
#include "Settings/hot_key_settings.h"
#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

class WndBaseUI;

namespace settings {

// The model name as the page shows it: at most 15 bytes, cut on a character
// boundary, followed by "..." when it was cut.
std::string ShortDeviceName(const std::string& utf8);

}  // namespace settings

class CSettingsCommonUI : public DuiLib::CContainerUI {
 public:
  // owner: the settings window; its parent is the window the hot keys belong to.
  CSettingsCommonUI(DuiLib::CPaintManagerUI* pm, WndBaseUI* owner);
  ~CSettingsCommonUI() override;

  void ReportShow();
  void OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void HideWaiting();
  void OnNotify(DuiLib::TNotifyUI& msg);
  void SaveAll();
  bool IsAutorunSet();
  bool SetAutorun(bool enable);
  bool ViewModeChanged() const { return viewModeChanged_; }

 private:
  void InitControls();
  DuiLib::CControlUI* Find(const wchar_t* name) const;
  bool Selected(const wchar_t* name) const;
  void Select(const wchar_t* name, bool selected);
  void Tip(const char* textId);
  void SaveClick();
  void CancelClick();
  void CheckUpdate();
  void OpenLoginDevices();
  void Bind(const wchar_t* name, std::function<void()> onClick);

  DuiLib::CPaintManagerUI* pm_;
  WndBaseUI* owner_;
  WaitingAnimation waiting_;
  std::unique_ptr<settings::HotKeySettings> hotKeys_;
  bool viewModeChanged_ = false;
  int flipAtStart_ = 0;
};
