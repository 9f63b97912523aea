// What the parts of the device area (list view, tile view, group bar, pad
// operations, state polling) ask of the area that owns and wires them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace DuiLib {
class CPaintManagerUI;
class CControlUI;
}  // namespace DuiLib

class DeviceAreaHost {
 public:
  virtual ~DeviceAreaHost() = default;
  virtual DuiLib::CPaintManagerUI* PaintManager() const = 0;
  // The area's own control: its parts find their controls below it.
  virtual DuiLib::CControlUI* AreaRoot() = 0;
  virtual HWND Window() const = 0;
  virtual bool Closing() const = 0;
  virtual bool SyncMode() const = 0;
  // The tile view is the chosen view (not the list).
  virtual bool TilesShown() const = 0;
  // The pads shown, in their order.
  virtual std::vector<std::shared_ptr<PadInfo>>& Shown() = 0;
  // Checks one pad through the selection; false when the limit refuses it.
  virtual bool CheckPad(int64_t padId, int64_t groupId, bool checked) = 0;
  virtual void Redraw(bool keepDisplay) = 0;
  virtual void RefreshSelection() = 0;
  virtual void ShowGroup(int64_t groupId) = 0;
  virtual void PlayPad(int64_t padId) = 0;
  virtual void Tip(const std::wstring& text, int seconds) = 0;
  virtual void Box(const std::wstring& text) = 0;
  virtual void ShowLoading(bool show) = 0;
};
