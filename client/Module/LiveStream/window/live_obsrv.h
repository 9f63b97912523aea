// How the live-stream window's pages reach their window: it arbitrates which page pushes, sends the
// service's start and stop of the server-side sources and keeps the modal windows the pages open.
#pragma once

#include <string>

#include "win/types.h"

namespace live {
// Pages and sources alike.
enum LiveSourceKind { kSourceNone = 0, kSourceCamera = 1, kSourceVideo = 2, kSourceStream = 3 };
}  // namespace live

class LiveObsrv {
 public:
  virtual ~LiveObsrv() = default;
  // Asks the service to make the pads play the file (source 2, with loop) or pull the address (any other).
  virtual void StartPush(int source, const std::string& path, bool loop) = 0;
  virtual void StopPush() = 0;
  // The pushing page (camera first), 0 for none.
  virtual int GetPushingPage() = 0;
  // True when the asking page may start now; asks the user first and stops the page that pushes.
  virtual bool ConfirmReplace(int pushingPage) = 0;
  virtual bool IsClosing() = 0;
  virtual void AddChildWnd(HWND hwnd) = 0;
  virtual void RemoveChildWnd(HWND hwnd) = 0;
};
