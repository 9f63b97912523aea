// The main window (page 4): header, left navigation and the tab area that
// hosts the later subsystems' pages, with the tray icon, the timers, the
// window position and the client's own window messages.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "MainUI/main_pop_adapter.h"
#include "MsgBox/instruction_tip.h"
#include "Module/WndBase/PageBaseUI.h"
#include "Notices/message_centre.h"
#include "Purchase/web_jump_page.h"
#include "Util/window_messages.h"
#include "devicelist/cover_sel_adapter.h"
#include "win/tray.h"

struct OPERATION_DATA;
struct CloudDiskEntrance;
class PadCenterUI;
namespace purchase {
class PurchasePage;
}
namespace appstore {
class AppStoreUI;
}
namespace clouddisk {
class CloudDiskManagerUI;
}
class CPersonalDataUI;

// Timers of the main window.
enum MainTimer : UINT_PTR {
  kTimerUserInfo = 21024,
  kTimerExpireList = 21028,
  kTimerUnsentMessages = 21032,
  kTimerPadList = 21034,  // one-shot after a reboot or reset the service took: the state row's counts again
  kTimerBuyStep = 21129,
  kTimerTick = 21145,
  kTimerPlayMonitor = 21170,  // 1 s, also while minimised: the play-network monitor's schedule
};

// From a reboot or reset the service took to the state row's next counts: about one round of the status poller.
inline constexpr UINT kPadListAfterRestartMs = 20000;

// WM_COPYDATA identifier of a wide text for the play windows' shared notice.
inline constexpr ULONG_PTR kMsgCopyDataNotice = 81024;

class CMainUI : public CPageBaseUI, public MainUICoverSelAdapter, public IWebJumpPage, public MainUIPopAdapter {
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
  // The purchase pages' navigation (main_purchase_tabs.cpp).
  void JumpToPad() override;
  void JumpToProxy() override;
  void JumpToBuy() override;
  void JumpToOrder() override;
  void JumpToCloudPan() override;
  void ExitLogin() override;
  void JumpToPadAndRefresh() override;
  // The buy tab with extra query parameters for its page (the cashier's); empty: the plain page.
  void JumpToBuyCenter(const std::string& query) override;
  // The buy, order or proxy page of a tab, null before the tab was first shown.
  purchase::PurchasePage* PurchasePageOf(int tab) const;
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
  // The header as before any sign-in: no name, no picture.
  void ResetHeader();
  PadCenterUI* PadCenter() const { return padCenter_; }
  clouddisk::CloudDiskManagerUI* CloudDisk() const { return cloudDisk_; }
  const InstructionTip& Instructions() const { return instructionTip_; }
  appstore::AppStoreUI* AppStore() const { return appStore_; }
  // The device list asks its lists again.
  void RefreshDeviceList();
  // The pad statistics over every group (request 89).
  void RequestPadStatistics();
  // Before something that ends play: true when nothing plays (open play windows are closed then);
  // false, the user told why, while group control plays or its stop is still running.
  bool PlayCheck();
  // True, the user told, while a macro runs on a pad.
  bool RefuseForMacro(const std::wstring& text);
  // Folds or unfolds the group column of the device list.
  void ToggleGroupColumn(bool fromOption = false);
  bool GroupColumnFolded() const;
  // The account window under the header's account button; made on first use, then moved and shown.
  void OpenPersonalData();
  HWND PersonalDataWindow() const { return personalData_; }

  // The service's messages of this sign-in (main_pop_steps.cpp).
  notices::MessageCentre& Messages() { return messages_; }
  // The notice step of the pop-up sequence: forced after the home advert, else only once the sequence
  // has ended; waits for the notices' first answer.
  void RunNoticeStep(bool force);
  // The header's message button: the three kinds of messages, modal over this window.
  void OpenMessageCentre();

  bool BackToLogin() const { return backToLogin_; }
  bool BossHidden() const { return bossHidden_; }
  // The boss key hides every window of the client, and shows them again.
  void OnBossKey(int id);
  void ShowHiddenWindows();

 protected:
  // The pop-up sequence's hooks (main_pop_steps.cpp).
  void HideStatePanel(bool remember) override;
  HWND PopOwner() const override { return m_hWnd; }
  void RequestGiftBox(HWND main) override;
  void RequestSpeedFreeOffer(HWND main) override;
  void OpenSettingsWindow() override { OpenSettings(); }
  void SequenceEnded() override { RunNoticeStep(false); }

 private:
  // The sequence's start after the agreement's reply, its messages and its results; false for others.
  void StartPopSequence(OPERATION_DATA* agreementReply);
  bool OnPopMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnPopResult(OPERATION_DATA* record);
  // What play management may ask of this page while it is shown.
  void RegisterWithPlayManagement();
  void ReadSystemSettings();
  // A copied text joins the clipboard history.
  void OnDrawClipboard(WPARAM wParam, LPARAM lParam);
  // A notice another process of the client sends as WM_COPYDATA 81024.
  bool OnCopyData(LPARAM lParam);
  // Open play windows whose clipboard window is shown list the history again.
  void HandHistoryToPlayWindows();
  // Tray icon, boss key: the play windows follow the main window.
  void ShowPlayWindows(bool show);
  void ApplyTopMostToPlayWindows();
  void OnMaximizeClick(DuiLib::CControlUI* button);
  void MovePersonalData();
  void HidePersonalDataWhenLeft();
  void CloseSequence();
  // Whether files go up now: the cloud disk's uploads, its transfers to pads or the upload window's.
  bool UploadsRunning() const;
  // While files go up, the user confirms that ending stops them (they stop then); false when refused.
  bool UploadCheck();
  // The cloud disk's uploads and transfers and the upload window's end.
  void StopUploads();
  // The sign-out asked for: confirmed (with the upload warning while files go up), the user signs out.
  void AskSignOut();
  // Every open play window closes: the hosts' and group control's.
  void ClosePlayWindows();
  // Closes the open boxes this window owns and posts its close again; false when none is open.
  bool CloseOwnBoxesFirst();
  // The signed-in user's background threads end with the window (configuration, play-network monitor).
  void StopUserThreads();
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
  // The proxy, buy and order tabs make their page when first shown, and show only the selected one's.
  void ShowPurchaseTab(int index);
  void MovePurchaseWeb();

  NOTIFYICONDATAW tray_{};
  HWND nextClipViewer_ = nullptr;
  HWND personalData_ = nullptr;
  CPersonalDataUI* personalDataWnd_ = nullptr;          // frees itself with its window, which this window closes
  PadCenterUI* padCenter_ = nullptr;                    // owned by "vlay_center_pad"
  purchase::PurchasePage* proxyPage_ = nullptr;         // owned by "vlay_center_proxy"
  purchase::PurchasePage* buyPage_ = nullptr;           // owned by "vlay_center_buy"
  purchase::PurchasePage* orderPage_ = nullptr;         // owned by "vlay_center_order"
  clouddisk::CloudDiskManagerUI* cloudDisk_ = nullptr;  // owned by "vlay_cloud_disk"
  InstructionTip instructionTip_;
  appstore::AppStoreUI* appStore_ = nullptr;  // owned by "vlay_app_store"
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
  notices::MessageCentre messages_;
  int noticeStepPending_ = 0;  // 1 unforced, 2 forced: the step waits for the notices' answer
  int topMost_ = -1;
  int notifyIcon_ = -1;
  int saveWndPos_ = -1;
  int exitProgram_ = -1;
};

// Finds the main window again on every call; each call does nothing, or answers its neutral value,
// when the main window or its device list is absent.
namespace MainPageAccess {
CMainUI* GetMainUI();
PadCenterUI* GetPadCenter();
void ShowMainTip(const std::wstring& text, int seconds);
// Play management's entries: the device list's preview pictures start again from none; the pad id
// beside the given one in the shown order (-1 without one).
void RestartPreviewShots();
int64_t GetNextPadInfo(int64_t padId, bool next);
// The group tree's entry: a rubber band being drawn ends (true), or there is none (false).
bool EndCoverSelection();
}  // namespace MainPageAccess

// Where a notice other processes send the main window goes (the play windows' shared notice); set by
// play management, unset it drops the notice.
void SetPlayNoticeSink(std::function<void(const std::string& utf8)> sink);
// After the agreement messages: the phone binding of an account the service asks one of (the login
// library's window, registered at start); unset, nothing is asked.
void SetBindPhoneStage(std::function<bool(HWND main)> stage);
// Where the batch operation's success goes (the device operations' box); unset, a plain box says it.
void SetBatchSuccessBox(std::function<void(HWND main, const std::wstring& text)> box);

// Registers the main window as page 4 of the page manager, and lets in the
// messages other processes of the client send it.
void RegisterMainPage();
