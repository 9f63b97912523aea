/*
 * Passes play management's calls on to the main page through registered helpers, dropping a call
 * when the page is not shown.
 */
#include "PlayerManager/main_bridge.h"

namespace play {

MainBridge& MainBridge::Instance() {
  static MainBridge bridge;
  return bridge;
}

void MainBridge::SetPage(MainPageHelpers helpers) {
  std::lock_guard<std::mutex> lock(lock_);
  page_ = std::move(helpers);
}

// Returns a copy, so a caller can still run its helper after SetPage has replaced the set.
MainPageHelpers MainBridge::Shown() {
  MainPageHelpers page;
  {
    std::lock_guard<std::mutex> lock(lock_);
    page = page_;
  }
  // Called outside the lock: a helper may register the page anew.
  if (!page.shown || !page.shown()) return {};
  return page;
}

void MainBridge::PadWindowNotice(std::int64_t padId, int master) {
  // A shown page may leave single helpers unset, hence the second check.
  if (auto page = Shown(); page.padWindowNotice) page.padWindowNotice(padId, master);
}

void MainBridge::ClearBusyMark() {
  if (auto page = Shown(); page.clearBusyMark) page.clearBusyMark();
}

void MainBridge::HandText(int kind, const std::string& text) {
  if (auto page = Shown(); page.text) page.text(kind, text);
}

}  // namespace play
