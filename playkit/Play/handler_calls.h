// The play window's calls to the handler that made it: in a play host the single-window handler (the
// host turns each call into a package on its channel to the main client), in the main client's process
// the multi-window handler of group control (each call names the window's pad). One rule picks the
// handler for every call, so no call reaches both or the wrong one.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

class PlaySingleHandler;
class PlayWndHandler;

class HandlerCalls {
 public:
  explicit HandlerCalls(const std::string& padCode) : padCode_(padCode) {}

  void SetSingle(PlaySingleHandler* handler) { single_ = handler; }
  void SetSync(PlayWndHandler* handler) { sync_ = handler; }
  // The single handler while sync mode is off; null otherwise.
  PlaySingleHandler* Single() const;
  // The multi-window handler when the single one is not the one to call.
  PlayWndHandler* Sync() const;
  // The multi-window handler while sync mode is on.
  PlayWndHandler* SyncInSyncMode() const;
  PlaySingleHandler* SingleAnyMode() const { return single_; }
  PlayWndHandler* SyncAnyMode() const { return sync_; }

  void WndCreate(HWND hwnd);
  void WndDestroy();
  void GetNextPad();
  void GatherPlayInfo(const char* status, const std::string& padType);
  void ScreenDirectState(int direction);
  void RightBarState(bool shown);
  void Report(const std::string& keyword, const std::string& params);
  void ListKeyMapping(int padId);
  void SaveKeyMapping(const std::string& json);
  void ReqPadInfo();
  void AudioInput(int type, int state);
  void CameraInput(int type, int state, int width, int height);
  void ReqSshInfo();
  void WindowSizeToast(bool shown);
  void DeepRebootResult(const std::string& text);
  void GetIosAd(int direction);

 private:
  const std::string& padCode_;
  PlaySingleHandler* single_ = nullptr;
  PlayWndHandler* sync_ = nullptr;
};
