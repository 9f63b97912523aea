// The least play window: shows the pad's name and code, reports its creation
// and its end to the handler and ends with the main client's window (timer
// 21094); it does nothing with the host's commands.
#pragma once

#include <atomic>

#include "playkit/Play/play_wnd.h"
#include "duilib/UIlib.h"

class BasicPlayWnd : public PlayWnd, public DuiLib::WindowImplBase {
 public:
  static constexpr UINT_PTR kMainWndTimer = 21094;
  static constexpr UINT kMainWndCheckMs = 100;

  bool Create(PlaySingleHandler* handler, const LaunchInfo& launch) override;
  HWND Hwnd() const override { return GetHWND(); }
  std::string PadCode() const override { return launch_.padCode; }
  bool IsClosing() const override { return closing_.load(); }

  LPCTSTR GetWindowClassName() const override { return _T("PlayUI"); }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void OnFinalMessage(HWND hwnd) override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/BasicPlayWnd.xml"); }

 private:
  PlaySingleHandler* handler_ = nullptr;
  LaunchInfo launch_;
  std::atomic<bool> closing_{false};
};
