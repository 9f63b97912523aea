// The device area's side of the play window manager: a play window's previous
// or next pad in the order the area shows its pads, and the reset a window's
// user confirmed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "PlayerManager/play_wnd_hooks.h"
#include "PadStore/pad_info.h"

namespace devlist {

// The codes of the pads the device area shows, in its order; the play
// window manager reads them on its channel's thread.
class ShownPadOrder {
 public:
  static ShownPadOrder& Instance();
  void Set(std::vector<std::string> codes);
  // The stored pad after padCode (before it without next); false at either
  // end, and for a pad that is not shown or no longer stored.
  bool Neighbour(const std::string& padCode, bool next, PadInfo& out) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> codes_;
};

// Fills the hooks the device area answers: the neighbour pad and the reset.
void InstallPlayHooks(play::PlayWndHooks& hooks);

}  // namespace devlist
