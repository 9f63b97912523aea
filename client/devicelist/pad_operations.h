// What the device area does with one pad: play it after its checks, exchange
// it, reboot it from the per-device menu or a group-control window, and the
// per-device menu itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

namespace DuiLib {
class CMenuWnd;
}

struct OPERATION_DATA;
class DeviceAreaHost;
class PadListView;
class PadTileView;

// The group-control and pop-up side of the area that the operations hand over to.
class PadOperationsHost {
 public:
  virtual ~PadOperationsHost() = default;
  virtual bool SyncStarted() const = 0;
  // A pad handed to play management in sync mode.
  virtual void OnSyncPadPlayed(const PadInfo& pad) = 0;
  virtual void ApplySyncMarks() = 0;
  virtual void OpenMoveToGroup(DuiLib::CControlUI* anchor) = 0;
  virtual void OpenTemplateMenu(POINT screen) = 0;
  virtual void ReloadGroups() = 0;
};

class PadOperations {
 public:
  PadOperations(DeviceAreaHost& host, PadOperationsHost& area, PadListView& list, PadTileView& tiles)
      : host_(host), area_(area), list_(list), tiles_(tiles) {}

  // Plays a pad after its checks (expiry, sync mode and its memory limit).
  void PlayPad(int64_t padId);
  // A connection-information answer for a play waiting on it.
  void OnPlayNodesAnswered(int64_t batches);
  void CancelWaitingPlay() { playWaitingForNodes_.reset(); }
  // Asks to exchange a pad for a fresh one (after the user confirms). The pad's control (a row or a tile), when
  // given, shows the exchange under way and its index goes with the request.
  void ReNewalDev(const std::string& padCode, DuiLib::CControlUI* control = nullptr);
  // The per-device menu for a pad, at a point of the window.
  void OpenPadMenu(int64_t padId, POINT client);
  int64_t MenuPad() const { return menuPad_; }
  void OnMenuCommand(const std::wstring& command);
  // Closes the per-device menu when it is open.
  void CloseMenu();
  // True (the user is told) while a macro runs: no operation may change pads then.
  bool MacroRunning();
  void OnRebootReply(OPERATION_DATA* r);
  void OnExchangeReply(OPERATION_DATA* r);
  // A group-control window's reboot (pad id as text) and reset (pad id) of its pad.
  void OnGroupWindowReboot(WPARAM padIdText);
  void OnGroupWindowReset(WPARAM padId);

 private:
  void PlayGroupOrPad(const PadInfo& pad);
  static void HideMenuEntries(DuiLib::CMenuWnd& menu, std::initializer_list<const wchar_t*> names);
  void OnGroupWindowPadOperation(int64_t padId, bool reboot);
  // True (the user is told why) while a macro runs or a play window is open: no pad may be exchanged then.
  bool PadsBusyForExchange();

  DeviceAreaHost& host_;
  PadOperationsHost& area_;
  PadListView& list_;
  PadTileView& tiles_;
  int64_t menuPad_ = -1;
  HWND menuWnd_ = nullptr;
  std::optional<PadInfo> playWaitingForNodes_;  // the pad (or group master) that waits for connection records
  int64_t nodeAnswers_ = 0;
};
