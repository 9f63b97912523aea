// Base of the client's popup windows: built from a skin, centred,
// registered with the page manager and the session watch, optionally
// covered by a waiting animation, and handed its finished requests.
#pragma once

#include "Module/WndBase/AnimationUI.h"
#include "duilib/Window/UIWindow.h"

struct OPERATION_DATA;

// A waiting rectangle: x, y, width and height; a height of 0 means no animation.
struct WaitingRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class WndBaseUI : public DuiLib::WindowImplBase {
 public:
  WndBaseUI(HWND parent, const wchar_t* skinFile, const wchar_t* className, WaitingRect waiting, DWORD style,
            DWORD exStyle);
  ~WndBaseUI() override;

  LPCTSTR GetWindowClassName() const override { return className_; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void InitWindow() override;

  virtual void OperateServiceEvent(OPERATION_DATA* record, bool& handled);

  void ShowWaiting(bool show);
  DuiLib::CControlUI* CreateControlFromXml(const DuiLib::CDuiString& xml);
  void SetControlText(const wchar_t* text, const wchar_t* controlName);
  void CoverParent();

  CAnimationUI* GetWaiting() const { return waiting_.Get(); }
  HWND GetParentWnd() const { return parentWnd_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return DuiLib::CDuiString(skinFile_.c_str()); }

  HWND parentWnd_ = nullptr;
  WaitingAnimation waiting_;
  std::wstring skinFile_;
  const wchar_t* className_;
};
