// GetKeyState/GetAsyncKeyState from delivered key and mouse messages.
#include "keystate.h"
#include "shared.h"

#include <array>
#include <atomic>

#include "win/input.h"
#include "win/test.h"

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
struct KeyState {
  std::array<std::atomic<BYTE>, 256> keys{};
};

KeyState& St() {
  static KeyState& s = zu::win::detail::Shared<KeyState>("keystate");
  return s;
}

void SetDown(UINT vk, bool down) {
  if (vk > 255) return;
  BYTE v = St().keys[vk].load();
  if (down && !(v & kDown)) v ^= kToggled;
  v = down ? static_cast<BYTE>(v | kDown) : static_cast<BYTE>(v & ~kDown);
  St().keys[vk].store(v);
  // The generic modifier follows its left/right keys.
  auto generic = [&](UINT g, UINT l, UINT r) {
    if (vk == l || vk == r) {
      const bool any = (St().keys[l].load() & kDown) || (St().keys[r].load() & kDown);
      St().keys[g].store(static_cast<BYTE>((St().keys[g].load() & kToggled) | (any ? kDown : 0)));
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
  const BYTE v = St().keys[vk].load();
  return static_cast<SHORT>(((v & kDown) ? 0x8000 : 0) | (v & kToggled));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (St().keys[vk].load() & kDown) ? static_cast<SHORT>(0x8000) : 0;
}

namespace zu::win::test {

void SetKeyDown(int vk, bool down) {
  if (vk >= 0 && vk <= 255) SetDown(static_cast<UINT>(vk), down);
}

void ResetKeyState() {
  for (auto& k : St().keys) k.store(0);
}

}  // namespace zu::win::test
