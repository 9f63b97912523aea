// The play window's part in group control: the input its main window passes on to the other pads of
// the group, the check that waits for the group's pads to connect before the loading pop-up goes, the
// question before the group's main window closes the group, and the window leaving the group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "playkit/Play/VideoImage/video_host.h"
#include "win/types.h"

class HandlerCalls;
class PlayerDataHelper;
struct PlayParams;

class GroupControl {
 public:
  static constexpr UINT_PTR kControlStateTimer = 21089;

  GroupControl(const PlayParams& params, HandlerCalls& calls) : params_(params), calls_(calls) {}

  // Group input goes out from the main window only, while group control is on.
  bool IsMain() const;

  void ForwardMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect, int x,
                         int y);
  void ForwardMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                         int drawRotation, const RECT& drawRect);
  void ForwardKey(int action, int linuxCode);
  void ForwardText(const char* text, int length);
  void ForwardClipboard(const std::string& text);
  void ForwardPinch(int action, int count, const int* x, const int* y);
  void ForwardShake(float x, float y, float z);

  // The host's connection check: every 6 x interval ms on the window's timer 21089.
  void StartConnectCheck(HWND hwnd, int interval);
  // One round of the check; true once the group counts as loaded (all pads connected, or the rounds
  // ran out) and the loading pop-up may go. Outside group control the window's own pad is the one
  // waited for (selfConnected).
  bool CheckConnected(HWND hwnd, bool selfConnected);
  bool Loaded() const { return loaded_; }

  // "close_btn" of the group's main window asks whether the group may close (unless the user said not
  // to ask again); false when the user kept it open. The window may be gone after it.
  using Report = std::function<void(const char* keyword, const std::string& params)>;
  // settings: where "don't ask again" is kept.
  bool ConfirmClose(HWND self, PlayerDataHelper& settings, const Report& report);
  // The pad no longer plays in the group (its session ended for good).
  void LeaveGroup();
  // The window's last message: it leaves the group and its handler's map; reconnectShown: the main
  // window closes while it offers to reconnect, which the main client hears of.
  void LeaveHandler(bool reconnectShown);

 private:
  const PlayParams& params_;
  HandlerCalls& calls_;
  int checkInterval_ = 0;  // of MainCheckDevConnectAll; the check runs every 6 x interval ms
  int checkRounds_ = 0;
  bool loaded_ = false;
};
