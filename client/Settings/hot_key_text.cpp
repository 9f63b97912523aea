#include "Settings/hot_key_text.h"

#include <cstdlib>
#include <cwctype>
#include <map>

#include "Util/text_convert.h"
#include "duilib/Core/UIDefine.h"
#include "win/types.h"

namespace settings {
namespace {

std::wstring Trim(const std::wstring& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == L' ' || s[b] == L'\t')) ++b;
  while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t')) --e;
  return s.substr(b, e - b);
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Every key name the hot-key field writes, and the short forms typed by hand.
const std::map<std::wstring, UINT>& NamedKeys() {
  static const std::map<std::wstring, UINT> keys = {
      {L"up", VK_UP},       {L"down", VK_DOWN},     {L"left", VK_LEFT},     {L"right", VK_RIGHT},
      {L"space", VK_SPACE}, {L"enter", VK_RETURN},  {L"tab", VK_TAB},       {L"backspace", VK_BACK},
      {L"del", VK_DELETE},  {L"delete", VK_DELETE}, {L"ins", VK_INSERT},    {L"insert", VK_INSERT},
      {L"home", VK_HOME},   {L"end", VK_END},       {L"page up", VK_PRIOR}, {L"page down", VK_NEXT},
      {L"pause", VK_PAUSE},
  };
  return keys;
}

// "f1".."f12", "num 0".."num 9" and the field's "0xNN" for keys without a name.
UINT PatternKey(const std::wstring& part) {
  if (part.size() >= 2 && part.size() <= 3 && part[0] == L'f') {
    const int n = std::wcstol(part.c_str() + 1, nullptr, 10);
    if (n >= 1 && n <= 12 && std::to_wstring(n) == part.substr(1)) return VK_F1 + static_cast<UINT>(n - 1);
  }
  if (part.size() == 5 && part.rfind(L"num ", 0) == 0 && part[4] >= L'0' && part[4] <= L'9')
    return VK_NUMPAD0 + static_cast<UINT>(part[4] - L'0');
  if (part.size() == 4 && part.rfind(L"0x", 0) == 0 && std::iswxdigit(part[2]) && std::iswxdigit(part[3]))
    return static_cast<UINT>(std::wcstol(part.c_str() + 2, nullptr, 16));
  return 0;
}

}  // namespace

ParsedHotKey ParseHotKeyText(const std::string& utf8) {
  ParsedHotKey out;
  const std::wstring text = ::Utf8ToWide(utf8);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t plus = text.find(L'+', start);
    const std::wstring raw = text.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start);
    start = plus == std::wstring::npos ? text.size() + 1 : plus + 1;
    const std::wstring part = Lower(Trim(raw));
    if (part.empty()) continue;
    if (part == L"ctrl") {
      out.modifiers |= 2;
    } else if (part == L"alt") {
      out.modifiers |= 1;
    } else if (part == L"shift") {
      out.modifiers |= 4;
    } else if (part == L"win") {
      out.modifiers |= 8;
    } else if (part.size() == 1) {
      out.key = static_cast<UINT>(std::towupper(part[0]));
    } else if (auto it = NamedKeys().find(part); it != NamedKeys().end()) {
      out.key = it->second;
    } else if (UINT key = PatternKey(part)) {
      out.key = key;
    } else {
      out.readable = false;
    }
  }
  return out;
}

WORD RegisterFlagsToField(UINT modifiers) {
  WORD flags = 0;
  if (modifiers & 1) flags |= HOTKEYF_ALT;
  if (modifiers & 2) flags |= HOTKEYF_CONTROL;
  if (modifiers & 4) flags |= HOTKEYF_SHIFT;
  return flags;
}

UINT FieldFlagsToRegister(WORD flags) {
  UINT modifiers = 0;
  if (flags & HOTKEYF_ALT) modifiers |= 1;
  if (flags & HOTKEYF_CONTROL) modifiers |= 2;
  if (flags & HOTKEYF_SHIFT) modifiers |= 4;
  return modifiers;
}

}  // namespace settings
