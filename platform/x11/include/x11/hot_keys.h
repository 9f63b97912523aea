// Global hot keys as passive key grabs on the root window: WM_HOTKEY goes to
// the window that registered the key, whatever window has the focus.
#pragma once

#include <memory>

#include "win/api.h"
#include "x11/connection.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

class HotKeys {
 public:
  HotKeys(Connection& connection, Sink& sink);
  ~HotKeys();
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;

  // MOD_* modifiers and a virtual key. Fails with ERROR_HOTKEY_ALREADY_REGISTERED
  // when the combination is taken (here or by another client), with
  // ERROR_INVALID_PARAMETER when the keyboard has no such key.
  bool Register(WindowKey window, int id, UINT modifiers, UINT vk, DWORD* error = nullptr);
  bool Unregister(WindowKey window, int id);
  void UnregisterAll(WindowKey window);

 private:
  class Grabber;
  Connection& connection_;
  std::shared_ptr<Grabber> grabber_;
};

}  // namespace zu::x11

ZU_WIN_API_END
