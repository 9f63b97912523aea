// The main client's play windows: starts one play host per pad (at most 8),
// keeps their windows, receives every package the hosts send and sends the
// main client's messages to them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PlayerManager/host_watch.h"
#include "PlayerManager/play_records.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlaySlot/play_package.h"
#include "PadStore/pad_info.h"
#include "win/types.h"

class WndYunPlayerMgr;

class PlayWndMgr {
 public:
  static constexpr size_t kMaxPlayCount = 8;
  static constexpr size_t kClipboardBatch = 30;
  static constexpr UINT kBusyToastMessage = 21085;
  // To a play window: there is no playable pad before or after its own.
  static constexpr UINT kNoNeighbourMessage = 3013;
  // To a play window before it is given a cell: it drops its minimum size until the user sizes it.
  static constexpr UINT kClearMinSizeMessage = 3017;

  static PlayWndMgr* Instance();

  // Registers the manager as the channel's receiver and starts it.
  void Activate();
  void Deactivate();
  void SetHooks(play::PlayWndHooks hooks);
  void SetGroupControl(play::GroupPlayControl* group);
  // The host program; empty: the one beside the client.
  void SetHostProgram(const std::string& path);

  // The device list's play entry: true when the pad's window is shown or opening, false when refused.
  bool Play(const PadInfo& pad);
  bool SinglePlay(const PadInfo& pad);
  void ClosePlayer(const std::string& padCode);
  void RemoveWnd(const std::string& padCode);
  void ShowAll(bool show);
  void SetAllTopmost();
  void BringToFront(const std::string& padCode);
  // Whether a shown play window of this process stands above `main` (how other programs' windows
  // are stacked is not known here).
  bool InFrontOf(HWND main);
  // Puts the shown play windows back on top without taking the focus, and once more a moment later
  // on main's thread, after the window that pushed them down has settled.
  void KeepOnTop(HWND main);
  static constexpr DWORD kKeepOnTopFollowUpMs = 300;

  size_t GetPlayCount();
  bool IsPlaying(const std::string& padCode);
  // Process id of the pad's host, 0 when none runs.
  DWORD HostProcessId(const std::string& padCode) { return hosts_.ProcessId(padCode); }
  size_t MaxWndCount() const { return maxWndCount_.load(); }
  // Open windows: pad code to the play window.
  std::map<std::string, HWND> GetWnds();
  HWND GetWnd(const std::string& padCode);
  // Posts a plain window message to every open play window.
  void PostToAll(UINT msg, WPARAM wParam, LPARAM lParam);
  // Closes every host's play window (its host then ends); group control closes its own windows.
  void CloseAll();

  // The text for the pad's clipboard: to its in-process window in group
  // control, else to its host (32). False when it could not be sent.
  bool SendClipBoardText(const std::string& padCode, const std::string& text);
  void SendClipBoardTextOrder(const std::vector<std::string>& padCodes, const std::string& text);
  // The screenshot of the pad its window asked for; the result goes to the screenshotDone hook.
  void OnSendScreenshot(const std::string& padCode, int rotation);
  void SendVideo(const std::string& padCode, int kind, const char* data, int length);
  void SendAudio(const std::string& padCode, int kind, const char* data, int length);
  void SendHotKeyInfo(const std::string& front, const std::string& next);
  // Hot keys, each for the pad whose play window has the focus: its screenshot (36), and its window's
  // switch to the previous or the next pad; with no play window in front nothing happens.
  void OnScreenshotHotKey();
  void OnPadSwitchHotKey(bool next);

  // Messages to one host.
  bool SendText(const std::string& padCode, std::int32_t id, const std::string& text);
  bool SendNumber(const std::string& padCode, std::int32_t id, std::uint32_t value);
  bool SendId(const std::string& padCode, std::int32_t id);

  // Previous (next = false) or next pad of padCode's window.
  void GetNextPadInfo(const std::string& padCode, bool next);
  // Switches the host of oldPad to newPad when oldPad's window closes.
  void SetPendingNextPad(std::int64_t padId);
  bool HasPendingNextPad() const { return pendingNextPad_.load(); }
  bool SendNextPadInfo(const std::string& oldPadCode, std::int64_t newPadId);

  void OnRecvWndData(const play::ReceivedPackage& package);
  // A play window of the pad exists (reported by its host, or in-process).
  void OnWndCreate(const std::string& padCode, HWND hwnd);
  // The in-process window of oldPadCode plays newPadCode now: its record moves and it comes to the top.
  void ReplaceWnd(const std::string& oldPadCode, const std::string& newPadCode);

  // What a pad's window last said of its right tool bar (shown) and its screen direction; -1 before it said.
  void OnRecvRightBarState(const std::string& padCode, bool shown);
  void OnRecvScreenDirectState(const std::string& padCode, int screenDirect);
  int RightBarState(const std::string& padCode);
  int ScreenDirect(const std::string& padCode);
  // Places the open play windows side by side over the work area ("RankRowCnt" windows a row).
  void ArrangeWnds();
  // With "AutoRank" 1 the windows are arranged whenever one opens, closes or turns: a window that turns
  // to its pad's shape once it plays takes a cell of that shape rather than leaving the grid.
  void ArrangeIfAuto();

  PlayRecordTable& Records() { return records_; }
  play::PlayWndHooks Hooks();
  play::GroupPlayControl* Group();
  // Group control's mode is on (a registered group control says so).
  bool InSyncMode();

 private:
  PlayWndMgr();
  // The pad of the play window in front; empty when none is.
  std::string FocusedPad();
  // The shown play windows, the lowest first.
  std::vector<HWND> ShownLowestFirst();
  void RaiseShown();
  struct WndState {
    int rightBar = -1;
    int screenDirect = -1;
  };
  struct ReportEntry {
    HWND hwnd = nullptr;
    std::uint64_t createdMs = 0;
    std::int64_t userId = 0;
  };
  void OnWndCreatePackage(const std::string& padCode, const std::string& text);
  // Moves the window, its state and its report entry to another pad code; the window, null when none.
  HWND MoveWndRecord(const std::string& oldPadCode, const std::string& newPadCode);
  void OnWndDestory(const std::string& padCode);
  void OnHostGone(const std::string& padCode);
  void SendWndCount();
  bool StartGroupPlay(const PadInfo& pad);
  void PostBusyToast();
  void Dispatch(const play::ReceivedPackage& package);

  std::atomic<bool> active_{false};
  std::mutex wndLock_;
  std::map<std::string, HWND> wnds_;
  std::map<std::string, WndState> wndStates_;  // under wndLock_
  // Pads whose window closed while their host still ends, and the plays asked meanwhile (under wndLock_):
  // such a play starts once the host is gone instead of being dropped.
  std::set<std::string> endingHosts_;
  struct PlayAfterHost {
    PadInfo pad;
    HWND mainWindow = nullptr;  // the main window it was asked in: a play belongs to that sign-in
  };
  std::map<std::string, PlayAfterHost> playsAfterHost_;
  PlayRecordTable records_;
  std::mutex reportLock_;
  std::map<std::string, ReportEntry> reports_;
  std::mutex hooksLock_;
  play::PlayWndHooks hooks_;
  play::GroupPlayControl* group_ = nullptr;
  std::string hostProgram_;
  // Offered every package once the first window was reported.
  std::unique_ptr<WndYunPlayerMgr> wndPlayer_;
  std::atomic<bool> wndPlayerReady_{false};
  std::atomic<size_t> maxWndCount_{0};
  std::atomic<bool> pendingNextPad_{false};
  std::atomic<std::int64_t> nextPadId_{-1};
  HostWatch hosts_;
};
