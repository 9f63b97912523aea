// Profile functions over UTF-8 INI files.
#include "win/ini.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "filelock.h"
#include "utf.h"
#include "win/error.h"
#include "win/paths.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

using Lines = std::vector<std::wstring>;

std::wstring Trim(const std::wstring& s) {
  const auto b = s.find_first_not_of(L" \t\r\n");
  if (b == std::wstring::npos) return L"";
  const auto e = s.find_last_not_of(L" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::string FilePath(LPCWSTR file) {
  std::wstring f = file ? file : L"";
  if (f.find_first_of(L"\\/") == std::wstring::npos) f = L"C:\\Windows\\" + f;
  return paths::Resolve(f);
}

Lines Load(const std::string& path, bool* exists = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  Lines lines;
  if (!in) return lines;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string line;
  std::istringstream is(text);
  while (std::getline(is, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Widen(line));
  }
  return lines;
}

bool Save(const std::string& path, const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += Narrow(l) + "\r\n";
  return paths::WriteFileAtomic(path, text);
}

bool IsHeader(const std::wstring& line, std::wstring* name) {
  const std::wstring t = Trim(line);
  if (t.size() < 2 || t.front() != L'[') return false;
  const auto close = t.find(L']');
  if (close == std::wstring::npos) return false;
  if (name) *name = Trim(t.substr(1, close - 1));
  return true;
}

bool IsEntry(const std::wstring& line, std::wstring* key, std::wstring* value) {
  const std::wstring t = Trim(line);
  if (t.empty() || t[0] == L';' || t[0] == L'[') return false;
  const auto eq = t.find(L'=');
  if (eq == std::wstring::npos) {
    if (key) *key = t;
    if (value) value->clear();
    return true;
  }
  if (key) *key = Trim(t.substr(0, eq));
  if (value) *value = Trim(t.substr(eq + 1));
  return true;
}

// [begin, end) of the first section with this name; begin is the header line.
bool FindSection(const Lines& lines, const std::wstring& app, std::size_t* begin, std::size_t* end) {
  std::wstring name;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsHeader(lines[i], &name) && SameNoCase(name, Trim(app))) {
      std::size_t j = i + 1;
      while (j < lines.size() && !IsHeader(lines[j], nullptr)) ++j;
      *begin = i;
      *end = j;
      return true;
    }
  }
  return false;
}

bool FindValue(const Lines& lines, const std::wstring& app, const std::wstring& key, std::wstring* value) {
  std::size_t b, e;
  if (!FindSection(lines, app, &b, &e)) return false;
  std::wstring k, v;
  for (std::size_t i = b + 1; i < e; ++i) {
    if (IsEntry(lines[i], &k, &v) && SameNoCase(k, Trim(key))) {
      // A value in matching quotes is returned without them.
      if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      *value = v;
      return true;
    }
  }
  return false;
}

// Copies a 0-separated list; truncation gives size-2 as on Windows.
DWORD CopyList(const std::vector<std::wstring>& items, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  std::wstring all;
  for (const auto& s : items) {
    all += s;
    all.push_back(0);
  }
  if (all.size() + 1 <= size) {
    std::copy(all.begin(), all.end(), buffer);
    buffer[all.size()] = 0;
    return static_cast<DWORD>(all.size() == 0 ? 0 : all.size());
  }
  std::copy_n(all.begin(), size - 2, buffer);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

DWORD CopyString(const std::wstring& s, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::size_t n = std::min<std::size_t>(s.size(), size - 1);
  std::copy_n(s.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// The narrow forms run the wide ones and apply the same limits in bytes.
// content holds the result with its embedded terminators, without the final one.
DWORD NarrowResult(const std::wstring& content, bool list, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::string s = Narrow(content);
  if (!list) {
    const std::size_t n = std::min<std::size_t>(s.size(), size - 1);
    std::copy_n(s.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
  }
  if (s.size() + 1 <= size) {
    std::copy(s.begin(), s.end(), buffer);
    buffer[s.size()] = 0;
    return static_cast<DWORD>(s.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::copy_n(s.begin(), size - 2, buffer);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

std::wstring W(LPCSTR s) { return s ? Widen(s) : std::wstring(); }

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR file) {
  const Lines lines = Load(FilePath(file));
  if (!app) {
    std::vector<std::wstring> names;
    std::wstring n;
    for (const auto& l : lines)
      if (IsHeader(l, &n)) names.push_back(n);
    return CopyList(names, buffer, size);
  }
  if (!key) {
    std::vector<std::wstring> keys;
    std::size_t b, e;
    std::wstring k;
    if (FindSection(lines, app, &b, &e))
      for (std::size_t i = b + 1; i < e; ++i)
        if (IsEntry(lines[i], &k, nullptr)) keys.push_back(k);
    return CopyList(keys, buffer, size);
  }
  std::wstring value;
  if (!FindValue(lines, app, key, &value)) {
    value = defaultValue ? defaultValue : L"";
    // Trailing blanks of the default are dropped.
    while (!value.empty() && value.back() == L' ') value.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
  }
  return CopyString(value, buffer, size);
}

DWORD GetPrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file) {
  const std::wstring wa = W(app), wk = W(key), wd = W(defaultValue), wf = W(file);
  // Wide units never outnumber UTF-8 bytes, so this buffer holds at least what fits in `size` bytes.
  std::vector<wchar_t> wide(static_cast<std::size_t>(size) + 64);
  const DWORD n = GetPrivateProfileStringW(app ? wa.c_str() : nullptr, key ? wk.c_str() : nullptr,
                                           defaultValue ? wd.c_str() : nullptr, wide.data(),
                                           static_cast<DWORD>(wide.size()), file ? wf.c_str() : nullptr);
  return NarrowResult(std::wstring(wide.data(), n), !app || !key, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue, LPCWSTR file) {
  if (!app || !key) return static_cast<UINT>(defaultValue);
  std::wstring value;
  if (!FindValue(Load(FilePath(file)), app, key, &value) || value.empty()) return static_cast<UINT>(defaultValue);
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == L'-' || value[i] == L'+')) negative = value[i++] == L'-';
  long long n = 0;
  for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i) {
    n = n * 10 + (value[i] - L'0');
    if (n > 0xFFFFFFFFll) n = 0xFFFFFFFFll;
  }
  return static_cast<UINT>(negative ? -n : n);
}

UINT GetPrivateProfileIntA(LPCSTR app, LPCSTR key, INT defaultValue, LPCSTR file) {
  if (!app || !key) return static_cast<UINT>(defaultValue);
  return GetPrivateProfileIntW(W(app).c_str(), W(key).c_str(), defaultValue, W(file).c_str());
}

DWORD GetPrivateProfileSectionW(LPCWSTR app, LPWSTR buffer, DWORD size, LPCWSTR file) {
  const Lines lines = Load(FilePath(file));
  std::vector<std::wstring> entries;
  std::size_t b, e;
  std::wstring k, v;
  if (app && FindSection(lines, app, &b, &e)) {
    for (std::size_t i = b + 1; i < e; ++i) {
      if (!IsEntry(lines[i], &k, &v)) continue;
      entries.push_back(Trim(lines[i]).find(L'=') == std::wstring::npos ? k : k + L"=" + v);
    }
  }
  return CopyList(entries, buffer, size);
}

DWORD GetPrivateProfileSectionA(LPCSTR app, LPSTR buffer, DWORD size, LPCSTR file) {
  const std::wstring wa = W(app), wf = W(file);
  std::vector<wchar_t> wide(static_cast<std::size_t>(size) + 64);
  const DWORD n = GetPrivateProfileSectionW(app ? wa.c_str() : nullptr, wide.data(), static_cast<DWORD>(wide.size()),
                                            file ? wf.c_str() : nullptr);
  return NarrowResult(std::wstring(wide.data(), n), true, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, file);
}

BOOL WritePrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!app) return app == nullptr && key == nullptr && value == nullptr ? TRUE : FALSE;  // flush request
  if (!file || !*file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = FilePath(file);
  UserLock lock("ini");
  bool exists = false;
  Lines lines = Load(path, &exists);
  std::size_t b, e;
  const bool haveSection = FindSection(lines, app, &b, &e);
  if (!key) {
    if (!haveSection) return TRUE;
    lines.erase(lines.begin() + static_cast<long>(b), lines.begin() + static_cast<long>(e));
  } else if (!value) {
    if (!haveSection) return TRUE;
    std::wstring k;
    auto it = std::find_if(lines.begin() + static_cast<long>(b) + 1, lines.begin() + static_cast<long>(e),
                           [&](const std::wstring& l) { return IsEntry(l, &k, nullptr) && SameNoCase(k, Trim(key)); });
    if (it == lines.begin() + static_cast<long>(e)) return TRUE;
    lines.erase(it);
  } else {
    const std::wstring entry = Trim(key) + L"=" + value;
    if (!haveSection) {
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(L"");
      lines.push_back(L"[" + Trim(app) + L"]");
      lines.push_back(entry);
    } else {
      std::wstring k;
      std::size_t last = b;
      bool replaced = false;
      for (std::size_t i = b + 1; i < e; ++i) {
        if (IsEntry(lines[i], &k, nullptr)) {
          if (SameNoCase(k, Trim(key))) {
            lines[i] = entry;
            replaced = true;
            break;
          }
        }
        if (!Trim(lines[i]).empty()) last = i;
      }
      if (!replaced) lines.insert(lines.begin() + static_cast<long>(last) + 1, entry);
    }
  }
  if (!Save(path, lines)) {
    SetLastError(exists ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL WritePrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file) {
  const std::wstring wa = W(app), wk = W(key), wv = W(value), wf = W(file);
  return WritePrivateProfileStringW(app ? wa.c_str() : nullptr, key ? wk.c_str() : nullptr,
                                    value ? wv.c_str() : nullptr, file ? wf.c_str() : nullptr);
}
