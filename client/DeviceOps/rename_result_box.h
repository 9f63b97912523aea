// The result of a rename: a short success note that closes by itself, or a
// box with the warning or error icon and the text of what failed.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

class UpdateNameBox : public WndBaseUI {
 public:
  enum Kind { kSuccess = 0, kWarning = 1, kError = 2 };
  static constexpr UINT kCloseTimer = 1;
  static constexpr int kSuccessMs = 2000;

  UpdateNameBox(HWND parent, int kind, std::wstring text);
  int Kind() const { return kind_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr int kLineHeight = 20;
  void Layout();

  int kind_;
  std::wstring text_;
};

// The two-page picture guide to the batch rename.
class PadRenameGuardUI : public WndBaseUI {
 public:
  explicit PadRenameGuardUI(HWND parent);
  int Page() const { return page_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void ShowPage();

  int page_ = 1;
};
