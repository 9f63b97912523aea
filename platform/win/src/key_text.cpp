// What a key types: the display's keyboard layout when a backend tells it, else a US layout. Keys
// whose text no layout changes (the numeric pad) are answered here.
#include <mutex>
#include <string>

#include "win/input.h"

namespace {

std::mutex gSourceLock;
zu::win::KeyTextSource& Source() {
  static zu::win::KeyTextSource source;
  return source;
}

bool Down(const BYTE* state, int vk) { return (state[vk] & 0x80) != 0; }

std::u32string NumericPad(UINT vk) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return std::u32string(1, U'0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case 0x6A: return U"*";
    case 0x6B: return U"+";
    case 0x6D: return U"-";
    case 0x6E: return U".";
    case 0x6F: return U"/";
    default: return {};
  }
}

std::u32string UsLayout(UINT vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return std::u32string(1, shift ? char32_t(vk) : char32_t(vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9') return std::u32string(1, shift ? U")!@#$%^&*("[vk - '0'] : char32_t(vk));
  static const struct {
    UINT vk;
    char32_t plain, shifted;
  } kKeys[] = {{VK_SPACE, U' ', U' '}, {0xBA, U';', U':'},  {0xBB, U'=', U'+'}, {0xBC, U',', U'<'},
               {0xBD, U'-', U'_'},     {0xBE, U'.', U'>'},  {0xBF, U'/', U'?'}, {0xC0, U'`', U'~'},
               {0xDB, U'[', U'{'},     {0xDC, U'\\', U'|'}, {0xDD, U']', U'}'}, {0xDE, U'\'', U'"'}};
  for (const auto& k : kKeys)
    if (k.vk == vk) return std::u32string(1, shift ? k.shifted : k.plain);
  return {};
}

int ToUtf16(const std::u32string& text, LPWSTR buffer, int size) {
  int n = 0;
  for (char32_t c : text) {
    if (n >= size) break;
    buffer[n++] = static_cast<wchar_t>(c);  // the layer's wide characters hold a code point each
  }
  return n;
}

}  // namespace

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  for (int vk = 0; vk < 256; ++vk) {
    const SHORT s = GetKeyState(vk);
    state[vk] = static_cast<BYTE>(((s & 0x8000) ? 0x80 : 0) | (s & 0x01));
  }
  return TRUE;
}

int ToUnicode(UINT vk, UINT /*scanCode*/, const BYTE* keyState, LPWSTR buffer, int size, UINT /*flags*/) {
  if (!keyState || !buffer || size <= 0 || vk > 255) return 0;
  const bool shift = Down(keyState, VK_SHIFT);
  const bool altGr = Down(keyState, VK_CONTROL) && Down(keyState, VK_MENU);
  std::u32string text = NumericPad(vk);
  if (text.empty()) {
    zu::win::KeyTextSource source;
    {
      std::lock_guard<std::mutex> lock(gSourceLock);
      source = Source();
    }
    text = source ? source(vk, shift, altGr) : UsLayout(vk, shift);
  }
  // Caps lock turns letters the way shift does.
  if ((keyState[VK_CAPITAL] & 0x01) && text.size() == 1) {
    char32_t& c = text[0];
    if (c >= U'a' && c <= U'z' && !shift)
      c = c - U'a' + U'A';
    else if (c >= U'A' && c <= U'Z' && shift)
      c = c - U'A' + U'a';
  }
  return ToUtf16(text, buffer, size);
}

namespace zu::win {

void SetKeyTextSource(KeyTextSource source) {
  std::lock_guard<std::mutex> lock(gSourceLock);
  Source() = std::move(source);
}

}  // namespace zu::win
