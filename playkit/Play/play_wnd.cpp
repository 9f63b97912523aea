#include "playkit/Play/play_wnd.h"

#include <mutex>

#include "playkit/Play/basic_play_wnd.h"

namespace {

std::mutex gFactoryLock;
PlayWndFactory gFactory;

}  // namespace

void SetPlayWndFactory(PlayWndFactory factory) {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  gFactory = std::move(factory);
}

PlayWnd* MakePlayWnd() {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  return gFactory ? gFactory() : new BasicPlayWnd();
}
