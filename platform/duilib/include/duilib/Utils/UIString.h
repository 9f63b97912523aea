// Wide string of the UI kit. Format() follows the Windows wide-printf rules:
// %s and %c take wide arguments (%S and %C take narrow ones).
#pragma once

#include <cstdarg>
#include <string>

#include "duilib/Core/UIDefine.h"

namespace DuiLib {

class CDuiString {
 public:
  CDuiString() = default;
  CDuiString(const CDuiString&) = default;
  CDuiString(CDuiString&&) noexcept = default;
  CDuiString(TCHAR ch) : m_s(1, ch) {}
  CDuiString(LPCTSTR s, int len = -1);
  CDuiString(const std::wstring& s) : m_s(s) {}
  CDuiString& operator=(const CDuiString&) = default;
  CDuiString& operator=(CDuiString&&) noexcept = default;
  CDuiString& operator=(LPCTSTR s);
  CDuiString& operator=(TCHAR ch);

  void Empty() { m_s.clear(); }
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  TCHAR GetAt(int i) const { return i >= 0 && i < GetLength() ? m_s[i] : 0; }
  void Append(LPCTSTR s) {
    if (s) m_s += s;
  }
  void Assign(LPCTSTR s, int len = -1);
  LPCTSTR GetData() const { return m_s.c_str(); }
  const std::wstring& str() const { return m_s; }
  std::wstring& str() { return m_s; }
  void SetAt(int i, TCHAR ch) {
    if (i >= 0 && i < GetLength()) m_s[i] = ch;
  }
  operator LPCTSTR() const { return m_s.c_str(); }
  operator std::wstring() const { return m_s; }

  TCHAR operator[](int i) const { return GetAt(i); }
  const CDuiString& operator+=(const CDuiString& s) {
    m_s += s.m_s;
    return *this;
  }
  const CDuiString& operator+=(LPCTSTR s) {
    if (s) m_s += s;
    return *this;
  }
  const CDuiString& operator+=(TCHAR ch) {
    m_s += ch;
    return *this;
  }
  CDuiString operator+(const CDuiString& s) const { return CDuiString(m_s + s.m_s); }
  CDuiString operator+(LPCTSTR s) const { return CDuiString(m_s + (s ? s : L"")); }
  friend CDuiString operator+(LPCTSTR a, const CDuiString& b) { return CDuiString(std::wstring(a ? a : L"") + b.m_s); }

  bool operator==(const CDuiString& s) const { return m_s == s.m_s; }
  bool operator==(LPCTSTR s) const { return m_s == (s ? s : L""); }
  bool operator!=(const CDuiString& s) const { return m_s != s.m_s; }
  bool operator!=(LPCTSTR s) const { return !(*this == s); }
  bool operator<(const CDuiString& s) const { return m_s < s.m_s; }

  int Compare(LPCTSTR s) const;
  int CompareNoCase(LPCTSTR s) const;
  void MakeUpper();
  void MakeLower();
  CDuiString Left(int len) const;
  CDuiString Mid(int pos, int len = -1) const;
  CDuiString Right(int len) const;
  int Find(TCHAR ch, int pos = 0) const;
  int Find(LPCTSTR s, int pos = 0) const;
  int ReverseFind(TCHAR ch) const;
  int Replace(LPCTSTR from, LPCTSTR to);

  int Format(LPCTSTR fmt, ...);
  int SmallFormat(LPCTSTR fmt, ...);

 private:
  std::wstring m_s;
};

// Formats with the Windows wide-printf rules (see CDuiString).
std::wstring FormatWide(LPCTSTR fmt, va_list args);
// Case-insensitive comparison of wide texts (ASCII and Latin letters).
int CompareNoCase(LPCTSTR a, LPCTSTR b);

// UTF-8 <-> wide conversions used throughout the kit.
std::wstring Utf8ToWide(const std::string& s);
std::string WideToUtf8(const std::wstring& s);

}  // namespace DuiLib
