// Global atoms (shared file table), hot-key registrations and key names.
#include "win/hotkey.h"
#include "win/desktop_services.h"
#include "win/utf.h"
#include "shared.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "filelock.h"
#include "internal.h"
#include "utf.h"
#include "win/error.h"
#include "win/paths.h"
#include "win/test.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

constexpr ATOM kFirstAtom = 0xC100;

std::map<std::string, ATOM> LoadAtoms(const std::string& path) {
  std::map<std::string, ATOM> t;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto sp = line.find(' ');
    if (sp == std::string::npos) continue;
    t[line.substr(sp + 1)] = static_cast<ATOM>(std::strtoul(line.c_str(), nullptr, 10));
  }
  return t;
}

// Atom names match without case.
std::string AtomKey(LPCWSTR name) { return Narrow(zu::win::utf::FoldCase(std::wstring_view(name))); }

struct Combo {
  UINT mods;
  UINT vk;
  bool operator<(const Combo& o) const { return mods != o.mods ? mods < o.mods : vk < o.vk; }
};

struct Owner {
  HWND hwnd;
  int id;
  DWORD tid;  // thread hot keys (no window) go to this thread's queue
};

struct HotKeyState {
  std::mutex mutex;
  std::map<Combo, Owner> hotKeys;
  std::set<Combo> occupied;
};

HotKeyState& St() {
  static HotKeyState& s = zu::win::detail::Shared<HotKeyState>("hotkeys");
  return s;
}

Combo Of(UINT mods, UINT vk) { return Combo{mods & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN), vk}; }

struct KeyName {
  UINT vk;
  UINT scan;
  bool extended;
  const char* name;
};

// US layout, set 1 scan codes.
const KeyName kKeys[] = {
    {VK_ESCAPE, 0x01, false, "Esc"},
    {'1', 0x02, false, "1"},
    {'2', 0x03, false, "2"},
    {'3', 0x04, false, "3"},
    {'4', 0x05, false, "4"},
    {'5', 0x06, false, "5"},
    {'6', 0x07, false, "6"},
    {'7', 0x08, false, "7"},
    {'8', 0x09, false, "8"},
    {'9', 0x0A, false, "9"},
    {'0', 0x0B, false, "0"},
    {0xBD, 0x0C, false, "-"},
    {0xBB, 0x0D, false, "="},
    {VK_BACK, 0x0E, false, "Backspace"},
    {VK_TAB, 0x0F, false, "Tab"},
    {'Q', 0x10, false, "Q"},
    {'W', 0x11, false, "W"},
    {'E', 0x12, false, "E"},
    {'R', 0x13, false, "R"},
    {'T', 0x14, false, "T"},
    {'Y', 0x15, false, "Y"},
    {'U', 0x16, false, "U"},
    {'I', 0x17, false, "I"},
    {'O', 0x18, false, "O"},
    {'P', 0x19, false, "P"},
    {0xDB, 0x1A, false, "["},
    {0xDD, 0x1B, false, "]"},
    {VK_RETURN, 0x1C, false, "Enter"},
    {VK_CONTROL, 0x1D, false, "Ctrl"},
    {'A', 0x1E, false, "A"},
    {'S', 0x1F, false, "S"},
    {'D', 0x20, false, "D"},
    {'F', 0x21, false, "F"},
    {'G', 0x22, false, "G"},
    {'H', 0x23, false, "H"},
    {'J', 0x24, false, "J"},
    {'K', 0x25, false, "K"},
    {'L', 0x26, false, "L"},
    {0xBA, 0x27, false, ";"},
    {0xDE, 0x28, false, "'"},
    {0xC0, 0x29, false, "`"},
    {VK_SHIFT, 0x2A, false, "Shift"},
    {0xDC, 0x2B, false, "\\"},
    {'Z', 0x2C, false, "Z"},
    {'X', 0x2D, false, "X"},
    {'C', 0x2E, false, "C"},
    {'V', 0x2F, false, "V"},
    {'B', 0x30, false, "B"},
    {'N', 0x31, false, "N"},
    {'M', 0x32, false, "M"},
    {0xBC, 0x33, false, ","},
    {0xBE, 0x34, false, "."},
    {0xBF, 0x35, false, "/"},
    {VK_RSHIFT, 0x36, false, "Right Shift"},
    {0x6A, 0x37, false, "Num *"},
    {VK_MENU, 0x38, false, "Alt"},
    {VK_SPACE, 0x39, false, "Space"},
    {VK_CAPITAL, 0x3A, false, "Caps Lock"},
    {VK_F1, 0x3B, false, "F1"},
    {VK_F2, 0x3C, false, "F2"},
    {VK_F3, 0x3D, false, "F3"},
    {VK_F4, 0x3E, false, "F4"},
    {VK_F5, 0x3F, false, "F5"},
    {VK_F6, 0x40, false, "F6"},
    {VK_F7, 0x41, false, "F7"},
    {VK_F8, 0x42, false, "F8"},
    {VK_F9, 0x43, false, "F9"},
    {VK_F10, 0x44, false, "F10"},
    {0x90, 0x45, false, "Pause"},
    {0x91, 0x46, false, "Scroll Lock"},
    {0x67, 0x47, false, "Num 7"},
    {0x68, 0x48, false, "Num 8"},
    {0x69, 0x49, false, "Num 9"},
    {0x6D, 0x4A, false, "Num -"},
    {0x64, 0x4B, false, "Num 4"},
    {0x65, 0x4C, false, "Num 5"},
    {0x66, 0x4D, false, "Num 6"},
    {0x6B, 0x4E, false, "Num +"},
    {0x61, 0x4F, false, "Num 1"},
    {0x62, 0x50, false, "Num 2"},
    {0x63, 0x51, false, "Num 3"},
    {VK_NUMPAD0, 0x52, false, "Num 0"},
    {0x6E, 0x53, false, "Num Del"},
    {VK_F11, 0x57, false, "F11"},
    {VK_F12, 0x58, false, "F12"},
    {VK_HOME, 0x47, true, "Home"},
    {VK_UP, 0x48, true, "Up"},
    {VK_PRIOR, 0x49, true, "Page Up"},
    {VK_LEFT, 0x4B, true, "Left"},
    {VK_RIGHT, 0x4D, true, "Right"},
    {VK_END, 0x4F, true, "End"},
    {VK_DOWN, 0x50, true, "Down"},
    {VK_NEXT, 0x51, true, "Page Down"},
    {VK_INSERT, 0x52, true, "Insert"},
    {VK_DELETE, 0x53, true, "Delete"},
    {VK_LWIN, 0x5B, true, "Left Windows"},
    {VK_RWIN, 0x5C, true, "Right Windows"},
    {0x6F, 0x35, true, "Num /"},
    {VK_LCONTROL, 0x1D, false, "Ctrl"},
    {VK_RCONTROL, 0x1D, true, "Right Ctrl"},
    {VK_LSHIFT, 0x2A, false, "Shift"},
    {VK_LMENU, 0x38, false, "Alt"},
    {VK_RMENU, 0x38, true, "Right Alt"},
};

}  // namespace

ATOM GlobalAddAtomW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string key = AtomKey(name);
  if (key.find_first_of("\r\n") != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string path = paths::RuntimeDir() + "/atoms.txt";
  UserLock lock("atoms");
  auto table = LoadAtoms(path);
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  ATOM next = kFirstAtom;
  for (const auto& [k, v] : table) next = std::max<ATOM>(next, static_cast<ATOM>(v + 1));
  if (next == 0 || next < kFirstAtom) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  table[key] = next;
  std::ostringstream out;
  for (const auto& [k, v] : table) out << v << ' ' << k << '\n';
  if (!paths::WriteFileAtomic(path, out.str())) return 0;
  return next;
}

ATOM GlobalFindAtomW(LPCWSTR name) {
  if (!name) return 0;
  UserLock lock("atoms");
  auto table = LoadAtoms(paths::RuntimeDir() + "/atoms.txt");
  auto it = table.find(AtomKey(name));
  if (it == table.end()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return it->second;
}

// Atoms stay for the session: other processes may hold the same name.
ATOM GlobalDeleteAtom(ATOM) { return 0; }

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const Combo c = Of(modifiers, vk);
  std::lock_guard<std::mutex> lock(St().mutex);
  if (St().occupied.count(c) || St().hotKeys.count(c)) {
    SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
    return FALSE;
  }
  for (const auto& [combo, owner] : St().hotKeys)
    if (owner.hwnd == hwnd && owner.id == id && (hwnd || owner.tid == CurrentTid())) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  St().hotKeys[c] = Owner{hwnd, id, CurrentTid()};
  if (IDesktopServices* display = GetDesktopServices()) {
    // Other programs on the display hold combinations too.
    DWORD error = ERROR_HOTKEY_ALREADY_REGISTERED;
    if (!display->GrabHotKey(hwnd, id, modifiers, vk, &error)) {
      St().hotKeys.erase(c);
      SetLastError(error);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  std::lock_guard<std::mutex> lock(St().mutex);
  for (auto it = St().hotKeys.begin(); it != St().hotKeys.end(); ++it) {
    if (it->second.hwnd == hwnd && it->second.id == id && (hwnd || it->second.tid == CurrentTid())) {
      St().hotKeys.erase(it);
      if (IDesktopServices* display = GetDesktopServices()) display->ReleaseHotKey(hwnd, id);
      return TRUE;
    }
  }
  SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  for (const auto& k : kKeys) {
    if (mapType == MAPVK_VK_TO_VSC && k.vk == code) return k.scan;
    if (mapType == MAPVK_VSC_TO_VK && k.scan == code && !k.extended) return k.vk;
  }
  if (mapType == MAPVK_VK_TO_CHAR) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == VK_SPACE) return code;
    for (const auto& k : kKeys)
      if (k.vk == code && std::strlen(k.name) == 1) return static_cast<UINT>(k.name[0]);
  }
  return 0;
}

int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
  const bool extended = (static_cast<DWORD>(lParam) >> 24) & 1;
  for (const auto& k : kKeys) {
    if (k.scan == scan && k.extended == extended) {
      const int n = std::min<int>(static_cast<int>(std::strlen(k.name)), size - 1);
      std::memcpy(buffer, k.name, static_cast<std::size_t>(n));
      buffer[n] = 0;
      return n;
    }
  }
  buffer[0] = 0;
  return 0;
}

int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size) {
  char narrow[64];
  const int n = GetKeyNameTextA(lParam, narrow, sizeof(narrow));
  if (!buffer || size <= 0) return 0;
  const int m = std::min(n, size - 1);
  for (int i = 0; i < m; ++i) buffer[i] = static_cast<wchar_t>(narrow[i]);
  buffer[m] = 0;
  return m;
}

namespace zu::win {

bool FireHotKey(UINT modifiers, UINT vk) {
  Owner target{};
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    auto it = St().hotKeys.find(Of(modifiers, vk));
    if (it == St().hotKeys.end()) return false;
    target = it->second;
  }
  const LPARAM lp = MAKELPARAM(modifiers & 0xF, vk);
  if (target.hwnd) return PostMessageW(target.hwnd, WM_HOTKEY, static_cast<WPARAM>(target.id), lp) != FALSE;
  return PostThreadMessageW(target.tid, WM_HOTKEY, static_cast<WPARAM>(target.id), lp) != FALSE;
}

namespace test {

void OccupyHotKey(UINT modifiers, UINT vk, bool occupied) {
  std::lock_guard<std::mutex> lock(St().mutex);
  if (occupied) {
    St().occupied.insert(Of(modifiers, vk));
  } else {
    St().occupied.erase(Of(modifiers, vk));
  }
}

bool FireHotKey(UINT modifiers, UINT vk) { return zu::win::FireHotKey(modifiers, vk); }

}  // namespace test
}  // namespace zu::win
