// The SSH/ADB window of a play window: the pad's SSH and ADB commands with
// their passwords. The passwords stay masked on screen; their copy buttons put
// them on the clipboard. Closing only hides the window: the play window keeps it.
#pragma once

#include <string>

#include "duilib/UIlib.h"

class SshInfoUI : public DuiLib::WindowImplBase {
 public:
  struct Info {
    std::string sshCommand, sshPwd, adbCommand, adbPwd;
    std::string adbAddress;  // the main client's tunnel to the pad, empty when it has none
  };
  // {"sshCommand","sshPwd","adbCommand","adbPwd"[,"adbAddress"]}; false when the text is no such object.
  static bool ReadInfo(const std::string& json, Info& info);

  explicit SshInfoUI(HWND owner);
  ~SshInfoUI() override;

  LPCTSTR GetWindowClassName() const override { return _T("SshInfoUI"); }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Shows the information beside the owner.
  void Show(const Info& info);
  bool IsShown() const;
  const Info& Current() const { return info_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/SshInfoUI.xml"); }

 private:
  void CopyText(const std::string& text);
  HWND owner_;
  Info info_;
};
