#include "clipboard.h"

#include <cstring>

#include "text_convert.h"
#include "win/clipboard.h"

namespace util {

namespace {

bool PutUnicodeText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  bool ok = false;
  if (EmptyClipboard()) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (mem) {
      if (void* p = GlobalLock(mem)) {
        std::memcpy(p, text.c_str(), bytes);
        GlobalUnlock(mem);
        ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
      }
      if (!ok) GlobalFree(mem);
    }
  }
  CloseClipboard();
  return ok;
}

}  // namespace

bool ClipBoard::SetClipboardText(const std::wstring& text) { return PutUnicodeText(nullptr, text); }

bool ClipBoard::SetClipboardText(HWND owner, const std::string& utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  if (wide.empty() && !utf8.empty()) return false;  // not UTF-8
  return PutUnicodeText(owner, wide);
}

std::wstring ClipBoard::GetClipboardText() {
  if (!OpenClipboard(nullptr)) return {};
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace util
