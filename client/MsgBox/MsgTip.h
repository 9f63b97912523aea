// Feedback that needs no answer: tips (a bubble drawn by a thread of its
// own), toasts (a small top-most window), and the modal update prompt.
#pragma once

#include <string>

#include "duilib/Window/UIWindow.h"

// The bubble's sizes as measured (device pixels), for callers that place things by it.
struct MsgTipGeometry {
  int width = 0;
  int height = 0;
};

void ShowMsgTip(HWND parent, HFONT font, const std::wstring& text, int seconds);
void ShowMsgTipAt(HWND parent, HFONT font, const std::wstring& text, DuiLib::CControlUI* anchor, int seconds,
                  DWORD borderColour);
// Size of a tip's bubble for a text (width wraps at 240 pixels x scale).
MsgTipGeometry MeasureMsgTip(HFONT font, const std::wstring& text);
// Tips shown right now (their windows and timers run).
int OpenMsgTipCount();
// Tips shown since the process started, gone or not.
int ShownMsgTipCount();
// Timer ticks the tip threads have handled so far.
int MsgTipTicksHandled();

class CToastWnd : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT kTimer = 51024;
  LPCTSTR GetWindowClassName() const override { return _T("Toast"); }
  void OnFinalMessage(HWND hwnd) override;
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void Start(int lifetimeMs);
  int Ticks() const { return ticks_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("MsgBox/ToastWnd.xml"); }

 private:
  int lifetimeMs_ = 0;
  int ticks_ = 0;
};

// Returns the toast's window (it closes and deletes itself).
HWND ShowToast(HWND parent, bool success, int font, const std::wstring& text, int width, int height, int lifetimeMs,
               int x, int y);
HWND ShowImageToast(HWND parent, const std::wstring& backgroundImage, int width, int height, int lifetimeMs, int x,
                    int y);

class CTipWnd : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return _T("TipBox"); }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool IsConfirmed() const { return confirmed_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("updateTipWnd.xml"); }

 private:
  bool confirmed_ = true;
};

// True when the user chose to update.
bool ShowUpdateTip(HWND parent, const std::string& versionText, const std::string& description);
