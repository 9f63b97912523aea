// The clipboards between the user's computer and the pad: text the pad copied lands on the local
// clipboard; text for the pad's clipboard waits for the UI thread, only the newest; the result of a
// paste into the pad shows in the window.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "duilib/UIlib.h"

class HandlerCalls;
class YunPlayer;
struct PlayParams;

class PadClipboards {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    std::function<void(const std::wstring& text)> showBox;
    std::function<void()> armCopySuccessHide;  // "copy_success_layout" goes after a while
  };

  PadClipboards(DuiLib::CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls, Sink sink);

  // The pad's clipboard message (JSON): its text goes on the local clipboard. UI thread.
  void FromPad(const std::string& json);
  // Text for the pad's clipboard; any thread.
  void ToPad(const std::string& text);
  // The pad's answer to a paste.
  void PasteResult(int result);

 private:
  DuiLib::CPaintManagerUI& pm_;
  const PlayParams& params_;
  HandlerCalls& calls_;
  Sink sink_;
  std::mutex lock_;
  std::optional<std::string> pending_;  // for the pad, waiting for the UI thread
};
