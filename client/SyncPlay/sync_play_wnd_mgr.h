// The main client's side of the in-process play windows in group control:
// input the user gives in the main pad's window goes to the whole group,
// window events go to play management.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "SyncPlay/in_process_play.h"
#include "win/types.h"

class SyncPlayWndMgr {
 public:
  static constexpr int kIconId = 102;
  static constexpr UINT kBusyNoticeMessage = 11042;
  static constexpr UINT kRebootPadMessage = 21137;
  static constexpr UINT kResetPadMessage = 21138;
  static constexpr UINT kPadIdCopyMessage = 21166;

  explicit SyncPlayWndMgr(InProcessPlayHandler* handler) : handler_(handler) {}

  // The main page hears which pad's window opened (pad id, 1 for the main one).
  void SetPadWindowNotice(std::function<void(std::int64_t padId, int main)> notice) { notice_ = std::move(notice); }
  bool Play(const std::string& skinPath, HINSTANCE instance, const std::string& launchText);
  int GetIconId() const { return kIconId; }

  // Callbacks of the main pad's window.
  void SendTouchEvent(int action, int pointerCount, const int* x, const int* y, const float* pressure);
  void SendMouseTouchEvent(const RECT& video, int code, POINT point, int last);
  void SendInputAccelerometer(float x, float y, float z);
  void SendInputString(const char* text, int length);
  void SendKeyEvent(int action, int keyCode);
  void SendClipperEvent(const char* text, int length);
  void OnWndCreate(HWND hwnd, const char* padCode);
  void OnWndDestory(const char* padCode);
  // Reset of a pad: the main window gets its whole id.
  void OnSendReset(const char* padCode);

 private:
  InProcessPlayHandler* handler_;
  std::function<void(std::int64_t, int)> notice_;
};
