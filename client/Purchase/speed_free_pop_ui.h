// The offer of a free speed-up of some length, and the user's taking it.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

namespace purchase {
// "恭喜获得免费加速…" for the granted minutes, in whole days and hours (above half an hour counts as one).
std::wstring SpeedFreeText(int minutes);
}  // namespace purchase

class SpeedFreePopUI : public WndBaseUI {
 public:
  SpeedFreePopUI(HWND parent, int minutes);
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool Shown() const { return shown_; }
  // Read by the owner after the modal loop; this window does not change it.
  bool Taken() const { return taken_; }

 private:
  HWND owner_;
  std::wstring text_;
  bool shown_ = false;
  bool taken_ = false;
};
