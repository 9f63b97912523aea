#include "Module/WndBase/shell_open.h"

#include <cwctype>
#include <mutex>
#include <vector>

#include "win/shell.h"

namespace wndbase {

namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::function<bool(const std::wstring&)>& Opener() {
  static std::function<bool(const std::wstring&)> f;
  return f;
}
std::function<bool(const std::wstring&, const std::wstring&)>& Starter() {
  static std::function<bool(const std::wstring&, const std::wstring&)> f;
  return f;
}

bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || static_cast<wchar_t>(std::towlower(s[i])) != prefix[i]) return false;
  return true;
}

bool ShellOk(HINSTANCE result) { return reinterpret_cast<intptr_t>(result) > 32; }

}  // namespace

bool IsWebAddress(const std::wstring& url) {
  return StartsWithNoCase(url, L"http://") || StartsWithNoCase(url, L"https://");
}

bool OpenWebAddress(const std::wstring& url) {
  if (!IsWebAddress(url)) return false;
  std::function<bool(const std::wstring&)> opener;
  {
    std::lock_guard<std::mutex> lock(Lock());
    opener = Opener();
  }
  if (opener) return opener(url);
  return ShellOk(ShellExecuteW(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOW));
}

bool StartProgram(const std::wstring& path, const std::wstring& parameters) {
  if (path.empty()) return false;
  std::function<bool(const std::wstring&, const std::wstring&)> starter;
  {
    std::lock_guard<std::mutex> lock(Lock());
    starter = Starter();
  }
  if (starter) return starter(path, parameters);
  return ShellOk(ShellExecuteW(nullptr, L"open", path.c_str(), parameters.c_str(), L"", SW_SHOWNORMAL));
}

void SetShellOpener(std::function<bool(const std::wstring&)> opener) {
  std::lock_guard<std::mutex> lock(Lock());
  Opener() = std::move(opener);
}

void SetProgramStarter(std::function<bool(const std::wstring&, const std::wstring&)> starter) {
  std::lock_guard<std::mutex> lock(Lock());
  Starter() = std::move(starter);
}

}  // namespace wndbase
