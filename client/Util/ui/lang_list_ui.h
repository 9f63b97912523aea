// The login window's pop-up list of interface languages.
#pragma once

#include <vector>

#include "duilib/UIlib.h"

class CLangListUI : public DuiLib::WindowImplBase {
 public:
  explicit CLangListUI(HWND owner);
  HWND CreatePopup();
  // One item per index; the window takes 272 x (88 + 32 per item), DPI-scaled.
  void FillItems(const std::vector<int>& indexes);
  void ShowAt(int x, int y);
  int ChosenIndex() const { return chosen_; }

  static constexpr UINT kArmMessage = 0x8001;

 protected:
  LPCTSTR GetWindowClassName() const override { return L"langListUI"; }
  DuiLib::CDuiString GetSkinFile() override { return L"LoginUI/LangListUI.xml"; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND owner_;
  int chosen_ = -1;
  int itemCount_ = 0;
  bool armed_ = false;
};
