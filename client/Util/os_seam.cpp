#include "os_seam.h"

#include "win/utf.h"

#include <fcntl.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "win/files.h"
#include "win/ini.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/window.h"

namespace util::os {
namespace fs = std::filesystem;
namespace {

std::mutex& ProgramLock() {
  static std::mutex* m = new std::mutex();
  return *m;
}
std::string& ProgramOverride() {
  static auto* s = new std::string();
  return *s;
}

}  // namespace

std::string RootDir() {
  if (const char* r = std::getenv("ZU_ROOT"); r && *r) return r;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zucorvane";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zucorvane";
  return "/tmp/zucorvane";
}

std::string NativePath(const std::string& path) { return zu::win::paths::ToLinux(path); }

std::string ProgramFilePath() {
  {
    std::lock_guard<std::mutex> lock(ProgramLock());
    if (!ProgramOverride().empty()) return ProgramOverride();
  }
  wchar_t buf[4096];
  const DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
  if (n == 0 || n >= 4096) return {};
  return zu::win::utf::WideToUtf8(std::wstring_view(buf, n));
}

void SetProgramFilePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(ProgramLock());
  ProgramOverride() = path;
}

bool PathExists(const std::string& path) { return !path.empty() && PathFileExistsA(path.c_str()); }

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) { return !path.empty() && CreateDirectoryA(path.c_str(), nullptr); }

bool RemoveFile(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()); }

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<std::vector<std::string>> ListDir(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(NativePath(folder), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& e : it) names.push_back(e.path().filename().string());
  return names;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  return zu::win::paths::WriteFileAtomic(NativePath(path), bytes);
}

std::FILE* OpenPrivateFile(const std::string& path, bool append) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(NativePath(path).c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, append ? "a" : "w");
  if (!f) ::close(fd);
  return f;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- registry (the stand-in layer's store) ----------------------------------
namespace {

HKEY Root(Hive hive) { return hive == Hive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) RegCloseKey(h);
  }
};

}  // namespace

bool RegKeyExists(Hive hive, const std::string& key) {
  Key k;
  return RegOpenKeyExA(Root(hive), key.c_str(), 0, KEY_QUERY_VALUE, &k.h) == ERROR_SUCCESS;
}

bool RegCreateKey(Hive hive, const std::string& key) {
  Key k;
  return RegCreateKeyExA(Root(hive), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &k.h,
                         nullptr) == ERROR_SUCCESS;
}

std::optional<std::string> RegGetString(Hive hive, const std::string& key, const std::string& value) {
  Key k;
  if (RegOpenKeyExA(Root(hive), key.c_str(), 0, KEY_READ, &k.h) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k.h, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return std::nullopt;
  std::string data(size, '\0');
  if (RegQueryValueExA(k.h, value.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  data.resize(std::min<size_t>(size, data.size()));
  return std::string(data.c_str());
}

std::optional<std::uint32_t> RegGetDword(Hive hive, const std::string& key, const std::string& value) {
  Key k;
  if (RegOpenKeyExA(Root(hive), key.c_str(), 0, KEY_READ, &k.h) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, data = 0, size = sizeof(data);
  if (RegQueryValueExA(k.h, value.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return data;
}

bool RegSetString(Hive hive, const std::string& key, const std::string& value, const std::string& data) {
  Key k;
  if (RegCreateKeyExA(Root(hive), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &k.h,
                      nullptr) != ERROR_SUCCESS)
    return false;
  return RegSetValueExA(k.h, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

bool RegSetDword(Hive hive, const std::string& key, const std::string& value, std::uint32_t data) {
  Key k;
  if (RegCreateKeyExA(Root(hive), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &k.h,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const DWORD d = data;
  return RegSetValueExA(k.h, value.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof(d)) ==
         ERROR_SUCCESS;
}

bool RegDeleteKeyTree(Hive hive, const std::string& key) {
  std::wstring wide;
  for (unsigned char c : key) wide += static_cast<wchar_t>(c);  // key names are ASCII
  return RegDeleteTreeW(Root(hive), wide.c_str()) == ERROR_SUCCESS;
}

// ---- profile files (the stand-in layer's profile functions) -------------------

std::string IniGetString(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& def) {
  std::vector<char> buf(32768);
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buf.data(),
                                           static_cast<DWORD>(buf.size()), path.c_str());
  return std::string(buf.data(), n);
}

int IniGetInt(const std::string& path, const std::string& section, const std::string& key, int def) {
  static const std::string kMissing = "\x01missing";
  const std::string v = IniGetString(path, section, key, kMissing);
  if (v == kMissing) return def;
  // Leading sign and digits, as the profile functions read them; no digits give 0.
  return static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
}

bool IniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::optional<std::string>& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value ? value->c_str() : nullptr, path.c_str()) !=
         FALSE;
}

std::vector<std::pair<std::string, std::string>> IniGetSection(const std::string& path, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<char> buf(32768);
  const DWORD n = GetPrivateProfileSectionA(section.c_str(), buf.data(), static_cast<DWORD>(buf.size()), path.c_str());
  size_t i = 0;
  while (i < n && buf[i]) {
    const std::string entry(buf.data() + i);
    i += entry.size() + 1;
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    out.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return out;
}

}  // namespace util::os
