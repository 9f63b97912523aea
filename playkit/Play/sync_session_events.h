// What a play window in group control tells the multi-window handler about
// its stream session. The handler of group control forwards these to its own
// callbacks of the same names; pad codes are valid only during the call.
#pragma once

#include <cstdint>
#include <string>

class SyncSessionEvents {
 public:
  virtual ~SyncSessionEvents() = default;
  // The window gave up its pad's session and waits for a new one.
  virtual void OnGetNextPad(const char* padCode) = 0;
  virtual void OnSendSensorAudioInput(const char* padCode, int inputType, int state) = 0;
  virtual void OnSendSensorCameraInput(const char* padCode, int inputType, int state, int width, int height) = 0;
  // true: the pad's connection became usable; false: the window left the group.
  virtual void OnMainPadChange(std::int64_t padId, const std::string& padCode, bool usable) = 0;
  virtual void OnSendScriptMode(int mode, const char* text, const char* name) = 0;
  virtual void OnCopyToRemoteRes(std::int64_t padId, int result) = 0;
  // The window asks for the pad's connection information again.
  virtual void OnSendReqGetPadInfo(const char* padCode, bool refresh) = 0;
};
