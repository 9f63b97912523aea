#include "Module/WndBase/shell_open.h"

#include <cwctype>
#include <mutex>
#include <vector>

#include "win/process.h"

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

// Quotes one argument by the Windows command-line rules.
std::wstring Quote(const std::wstring& arg) {
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') out.append(slashes * 2 + 1, L'\\');
    else out.append(slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

bool Spawn(const std::wstring& commandLine) {
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(0);
  STARTUPINFOW si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  return true;
}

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
  return Spawn(L"xdg-open " + Quote(url));
}

bool StartProgram(const std::wstring& path, const std::wstring& parameters) {
  if (path.empty()) return false;
  std::function<bool(const std::wstring&, const std::wstring&)> starter;
  {
    std::lock_guard<std::mutex> lock(Lock());
    starter = Starter();
  }
  if (starter) return starter(path, parameters);
  return Spawn(Quote(path) + (parameters.empty() ? L"" : L" " + parameters));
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
