/*
 * String support for wide text: printf-style formatting with Windows conventions, comparison
 * without case, UTF-8 conversion and the CDuiString methods. Format strings pass through
 * ToGlibcFormat before FormatWide hands them to vswprintf. CDuiString keeps its text in m_s, and
 * its search and slice methods work with int positions, where -1 means not found or, as a length,
 * up to the end.
 */
#include "duilib/Utils/UIString.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "win/utf.h"

namespace DuiLib {

namespace {
// Windows wide printf: %s/%c are wide, %S/%C narrow. glibc wants %ls/%lc for wide.
std::wstring ToGlibcFormat(LPCTSTR fmt) {
  std::wstring out;
  for (const wchar_t* p = fmt; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    // An explicit length modifier settles the width, so such a conversion is copied unchanged.
    // Without one, "%-10s" becomes "%-10ls" and "%S" becomes "%s".
    bool hasLength = false;
    while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
    while (*p && std::wcschr(L"hlLqjzt", *p)) {
      hasLength = true;
      out += *p++;
    }
    // The format ended in the middle of a conversion, so there is no type character to copy.
    if (!*p) break;
    if (!hasLength && (*p == L's' || *p == L'c')) out += L'l';
    if (!hasLength && *p == L'S') {
      out += L's';
      continue;
    }
    if (!hasLength && *p == L'C') {
      out += L'c';
      continue;
    }
    out += *p;
  }
  return out;
}
}  // namespace

std::wstring FormatWide(LPCTSTR fmt, va_list args) {
  if (!fmt) return {};
  std::wstring f = ToGlibcFormat(fmt);
  std::vector<wchar_t> buf(256);
  for (;;) {
    va_list copy;
    // Each attempt consumes its argument list, so every round needs a fresh copy.
    va_copy(copy, args);
    int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
    va_end(copy);
    if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
    // vswprintf reports a buffer that is too small just as a negative result, without the size
    // needed, so the buffer grows fourfold per round. A conversion that fails for another reason
    // looks the same, and this limit ends the loop with an empty string.
    if (buf.size() > (1u << 24)) return {};
    buf.resize(buf.size() * 4);
  }
}

int CompareNoCase(LPCTSTR a, LPCTSTR b) {
  // Null compares like an empty string.
  if (!a) a = L"";
  if (!b) b = L"";
  for (;; ++a, ++b) {
    wint_t ca = std::towlower(*a), cb = std::towlower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

std::wstring Utf8ToWide(const std::string& s) { return zu::win::utf::Utf8ToWide(s); }

std::string WideToUtf8(const std::wstring& s) { return zu::win::utf::WideToUtf8(s); }

CDuiString::CDuiString(LPCTSTR s, int len) { Assign(s, len); }
CDuiString& CDuiString::operator=(LPCTSTR s) {
  Assign(s);
  return *this;
}
CDuiString& CDuiString::operator=(TCHAR ch) {
  m_s.assign(1, ch);
  return *this;
}

void CDuiString::Assign(LPCTSTR s, int len) {
  if (!s) {
    m_s.clear();
    return;
  }
  if (len < 0)
    m_s.assign(s);
  else {
    // len is an upper limit: copying stops at a terminator that comes earlier.
    size_t n = 0;
    while (n < static_cast<size_t>(len) && s[n]) ++n;
    m_s.assign(s, n);
  }
}

int CDuiString::Compare(LPCTSTR s) const { return std::wcscmp(m_s.c_str(), s ? s : L""); }
int CDuiString::CompareNoCase(LPCTSTR s) const { return DuiLib::CompareNoCase(m_s.c_str(), s); }
void CDuiString::MakeUpper() {
  for (auto& c : m_s) c = static_cast<wchar_t>(std::towupper(c));
}
void CDuiString::MakeLower() {
  for (auto& c : m_s) c = static_cast<wchar_t>(std::towlower(c));
}

CDuiString CDuiString::Left(int len) const {
  if (len < 0) len = 0;
  return CDuiString(m_s.substr(0, static_cast<size_t>(len)));
}
CDuiString CDuiString::Mid(int pos, int len) const {
  if (pos < 0) pos = 0;
  if (pos >= GetLength()) return CDuiString();
  return CDuiString(len < 0 ? m_s.substr(pos) : m_s.substr(pos, static_cast<size_t>(len)));
}
CDuiString CDuiString::Right(int len) const {
  if (len < 0) len = 0;
  if (len >= GetLength()) return *this;
  return CDuiString(m_s.substr(m_s.size() - len));
}
int CDuiString::Find(TCHAR ch, int pos) const {
  // A position equal to the length is allowed and searches the empty rest.
  if (pos < 0 || pos > GetLength()) return -1;
  auto r = m_s.find(ch, pos);
  return r == std::wstring::npos ? -1 : static_cast<int>(r);
}
int CDuiString::Find(LPCTSTR s, int pos) const {
  if (!s || pos < 0 || pos > GetLength()) return -1;
  auto r = m_s.find(s, pos);
  return r == std::wstring::npos ? -1 : static_cast<int>(r);
}
int CDuiString::ReverseFind(TCHAR ch) const {
  auto r = m_s.rfind(ch);
  return r == std::wstring::npos ? -1 : static_cast<int>(r);
}
int CDuiString::Replace(LPCTSTR from, LPCTSTR to) {
  // An empty search text would match at every position, so it is refused.
  if (!from || !*from) return 0;
  std::wstring f(from), t(to ? to : L"");
  int count = 0;
  // Continues behind the inserted text, so replacing "a" with "aa" in "aba" gives "aabaa" and a
  // count of 2 instead of running on.
  for (size_t pos = 0; (pos = m_s.find(f, pos)) != std::wstring::npos; pos += t.size()) {
    m_s.replace(pos, f.size(), t);
    ++count;
  }
  return count;
}

int CDuiString::Format(LPCTSTR fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The result is complete before m_s changes, so an argument may point into this string's own
  // text.
  m_s = FormatWide(fmt, args);
  va_end(args);
  return GetLength();
}
int CDuiString::SmallFormat(LPCTSTR fmt, ...) {
  va_list args;
  va_start(args, fmt);
  m_s = FormatWide(fmt, args);
  va_end(args);
  return GetLength();
}

}  // namespace DuiLib
