// GetKeyState/GetAsyncKeyState from delivered key and mouse messages.
#include "keystate.h"

#include <array>
#include <atomic>

#include "win/input.h"

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
std::array<std::atomic<BYTE>, 256> gKeys{};

void SetDown(UINT vk, bool down) {
  if (vk > 255) return;
  BYTE v = gKeys[vk].load();
  if (down && !(v & kDown)) v ^= kToggled;
  v = down ? static_cast<BYTE>(v | kDown) : static_cast<BYTE>(v & ~kDown);
  gKeys[vk].store(v);
  // The generic modifier follows its left/right keys.
  auto generic = [&](UINT g, UINT l, UINT r) {
    if (vk == l || vk == r) {
      const bool any = (gKeys[l].load() & kDown) || (gKeys[r].load() & kDown);
      gKeys[g].store(static_cast<BYTE>((gKeys[g].load() & kToggled) | (any ? kDown : 0)));
    }
  };
  generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  generic(VK_MENU, VK_LMENU, VK_RMENU);
}

}  // namespace

namespace zu::win::detail {

void TrackKeyMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetDown(static_cast<UINT>(msg.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetDown(static_cast<UINT>(msg.wParam), false); break;
    case WM_LBUTTONDOWN: SetDown(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetDown(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetDown(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetDown(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: SetDown(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetDown(VK_MBUTTON, false); break;
    default: break;
  }
}

}  // namespace zu::win::detail

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  const BYTE v = gKeys[vk].load();
  return static_cast<SHORT>(((v & kDown) ? 0x8000 : 0) | (v & kToggled));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (gKeys[vk].load() & kDown) ? static_cast<SHORT>(0x8000) : 0;
}

namespace zu::win::test {

void SetKeyDown(int vk, bool down) {
  if (vk >= 0 && vk <= 255) SetDown(static_cast<UINT>(vk), down);
}

void ResetKeyState() {
  for (auto& k : gKeys) k.store(0);
}

}  // namespace zu::win::test
