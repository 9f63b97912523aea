// The modal connection test of the main window: the number of checked pads,
// one test button and a read-only log that the test's worker fills through
// window messages.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "duilib/Window/UIWindow.h"

class CNetworkTestingUI : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT kMsgFinished = 2560;  // the worker ended
  static constexpr UINT kMsgLog = 2561;       // wParam 1 clears first; lParam a heap std::wstring, freed here

  explicit CNetworkTestingUI(HWND parent);
  ~CNetworkTestingUI() override;

  LPCTSTR GetWindowClassName() const override { return _T("NetworkTestingUI"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void InitWindow() override;
  void OnFinalMessage(HWND hwnd) override;

  // Any thread: the text goes to the log on the UI thread.
  void PostLog(const std::string& utf8, bool clear);
  void StopTest();
  bool Testing() const { return worker_ != nullptr; }
  // Shows the dialog over the main window until it is closed.
  static void Run(HWND parent);

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("Main\\network_testing.xml"); }

 private:
  void OnTestClick(DuiLib::CControlUI* button);
  void FillGroupCombo();
  void DropQueuedLogs();

  std::unique_ptr<std::thread> worker_;
  std::atomic<bool> stop_{false};
};
