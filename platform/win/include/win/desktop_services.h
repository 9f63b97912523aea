// System services a display backend lends the layer. With one registered,
// global hot keys are also grabbed on the display (so other programs' keys
// conflict) and clipboard text is shared with the display's other programs.
#pragma once

#include <optional>
#include <string>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::win {

class IDesktopServices {
 public:
  virtual ~IDesktopServices();
  // False with *error set when the display refuses the combination.
  virtual bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk, DWORD* error) = 0;
  virtual void ReleaseHotKey(HWND hwnd, int id) = 0;
  // Called after this process changed the clipboard's text.
  virtual void PublishClipboardText(const std::wstring& text) = 0;
  // Text that another program of the display holds; nullopt when the layer's own clipboard is current.
  virtual std::optional<std::wstring> ForeignClipboardText() = 0;
};

// The display backend's word that another program of the display took the clipboard: the viewer
// chain's first window gets WM_DRAWCLIPBOARD and the format listeners WM_CLIPBOARDUPDATE, as after
// a change made here. It waits on the viewer (as a change made here does): not for a display's
// event thread.
void NotifyForeignClipboardChange();

// Registers the process's services (nullptr removes them). Returns the previous ones.
IDesktopServices* SetDesktopServices(IDesktopServices* services);
IDesktopServices* GetDesktopServices();

}  // namespace zu::win

ZU_WIN_API_END
