// The main window (page 4): header, left navigation and the tab area that
// hosts the later subsystems' pages, with the tray icon, the timers, the
// window position and the client's own window messages.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "Module/WndBase/PageBaseUI.h"
#include "Util/window_messages.h"
#include "devicelist/cover_sel_adapter.h"
#include "win/tray.h"

struct OPERATION_DATA;
struct CloudDiskEntrance;

// Timers of the main window.
enum MainTimer : UINT_PTR {
  kTimerUserInfo = 21024,
  kTimerExpireList = 21028,
  kTimerUnsentMessages = 21032,
  kTimerPadList = 21034,
  kTimerBuyStep = 21129,
  kTimerTick = 21145,
  kTimerPlayMonitor = 21170,  // 1 s, also while minimised: the play-network monitor's schedule
};

class CMainUI : public CPageBaseUI, public MainUICoverSelAdapter {
 public:
  CMainUI();
  ~CMainUI() override;

  void InitPage(int kind, void* data) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  void SelectTab(int index);
  int CurrentTab() const;
  void AddTrayIcon();
  void RemoveTrayIcon();
  bool HasTrayIcon() const { return trayShown_; }
  void StartTimers();
  void StopTimers(bool keepBackground);
  bool TimersStarted() const { return timersStarted_; }
  void ApplySystemSettings();
  void SaveWindowPos();
  void RestoreWindowPos();
  void ReqUserInfo();
  // Header from the signed-in user's record.
  void UpdateHeader();

  bool BackToLogin() const { return backToLogin_; }
  bool BossHidden() const { return bossHidden_; }
  // The boss key hides every window of the client, and shows them again.
  void OnBossKey(int id);
  void ShowHiddenWindows();

 private:
  void ReadSystemSettings();
  // A copied text joins the clipboard history.
  void OnDrawClipboard(WPARAM wParam, LPARAM lParam);
  void CloseSequence();
  // Every open play window closes: the hosts' and group control's.
  void ClosePlayWindows();
  // The signed-in user's background threads end with the window (configuration, play-network monitor).
  void StopUserThreads();
  void OpenPersonalData();
  // The modal settings window, once at a time; the main window reads its keys again after it.
  void OpenSettings();
  void SessionInvalid(const std::string& message);
  void ShowBox(const std::wstring& text);
  // The service page of the button's user data, with the common web-page query.
  void OpenSharePage(DuiLib::CControlUI* button);
  // The maintenance notice with the reply's five texts, or the short message when one is missing.
  void ShowMaintenance(const OPERATION_DATA& record);
  // Results of the request types main_results.cpp handles; false for a type without a branch.
  bool OperateMoreResults(OPERATION_DATA* record);
  void ApplyCloudDisk(const CloudDiskEntrance& entrance);

  NOTIFYICONDATAW tray_{};
  HWND nextClipViewer_ = nullptr;
  HWND personalData_ = nullptr;
  bool trayShown_ = false;
  bool timersStarted_ = false;
  bool logoutRequested_ = false;
  bool trayExit_ = false;
  bool sessionInvalidArmed_ = true;
  bool backToLogin_ = false;
  bool bossHidden_ = false;
  bool settingsOpen_ = false;
  std::time_t lastExpireListTime_ = 0;
  bool expireRemindPending_ = true;
  int topMost_ = -1;
  int notifyIcon_ = -1;
  int saveWndPos_ = -1;
  int exitProgram_ = -1;
};

// Finds the main window again on every call; null when it is absent.
namespace MainPageAccess {
CMainUI* GetMainUI();
void ShowMainTip(const std::wstring& text, int seconds);
}  // namespace MainPageAccess

// Registers the main window as page 4 of the page manager, and lets in the
// messages other processes of the client send it.
void RegisterMainPage();
