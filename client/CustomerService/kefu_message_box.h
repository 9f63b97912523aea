// The small modal box of the customer-service entry: a notice or a limit
// text with a button that goes on to customer service and one that cancels.
#pragma once

#include <string>

#include "duilib/Window/UIWindow.h"

class CKeFuMessageBoxUI : public DuiLib::WindowImplBase {
 public:
  enum Result { kGoOn = 1, kCancel = 2, kClosed = 8 };
  explicit CKeFuMessageBoxUI(HWND parent);

  LPCTSTR GetWindowClassName() const override { return _T("MessageBoxUI"); }
  void InitWindow() override;
  // Long texts (220 bytes and more) go into the scrolling edit, shorter ones into the label.
  void SetTexts(const std::string& title, const std::string& content);
  void SetSingleButton();

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("LoginUI\\KeFuMessageBoxUI.xml"); }

 private:
  HWND parent_ = nullptr;
};
