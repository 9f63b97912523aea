// Sharing pads with another account for a time, to watch or to control: the
// grant form over the pads that can be shared, the lists of pads shared with
// the user and by the user with their cancellation, and the details of one
// shared pad. Both windows end with 1 after a change the service accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "PadStore/pad_info.h"

// The grant form and the cancel requests both windows share.
class ShareWindowBase : public WndBaseUI {
 public:
  ShareWindowBase(HWND parent, const wchar_t* skin, const wchar_t* className);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  int64_t RemainingHours() const { return remainingHours_; }

 protected:
  // Fills the grant form over the pads (mode 0 one pad, 1 several).
  void InitPadInfos(const std::vector<PadInfo>& pads, int mode);
  void ReqCancel(const std::string& padIds);
  bool ConfirmCancel();
  void Tip(const std::wstring& text, int font);

 private:
  void Grant();
  void OnDurationLeft();
  std::string padIds_;
  int64_t remainingHours_ = 0;
};

class AuthorizationWnd : public ShareWindowBase {
 public:
  explicit AuthorizationWnd(HWND parent);
  void SetPads(const std::vector<PadInfo>& pads);
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void LoadPads(const wchar_t* page, const std::vector<PadInfo>& pads, const std::string& kind);
  DuiLib::CControlUI* CurrentPage();
};

class AuthorizationSingleWnd : public ShareWindowBase {
 public:
  explicit AuthorizationSingleWnd(HWND parent);
  void SetPad(const PadInfo& pad);
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  std::string padId_;
};
