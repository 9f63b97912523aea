// The naming and confirmation dialog of macro plans and screen records.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

class CSaveMacroMsgBoxUI : public WndBaseUI {
 public:
  // Pages of "tab_main".
  enum Page { kPageSaveQuestion = 0, kPagePlanName = 1, kPageRecordName = 2, kPageMessage = 4, kPageUpdate = 5 };
  enum Result { kClosed = 0, kLeaveUnsaved = 1, kSave = 2, kConfirmed = 3 };

  CSaveMacroMsgBoxUI(HWND parent, int page);

  void SetNames(const std::wstring& text);
  void SetContent(const std::wstring& text);
  void SetMessage(const std::wstring& title, const std::wstring& content, const std::wstring& okCaption);
  int GetResult() const { return result_; }
  std::string GetName() const { return name_; }

 protected:
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void Finish(int result);
  void OnPlanNameOk();
  void OnRecordNameOk();
  static void CleanName(DuiLib::CControlUI* edit);

  int result_ = kClosed;
  std::string name_;
};
