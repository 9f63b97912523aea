#include "path.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "../Log/yx_log.h"
#include "os_seam.h"
#include "sys_info.h"
#include "text_convert.h"
#include "user_context.h"

namespace util {

namespace {
std::mutex gUserLock;
std::function<UserContext()> gUserProvider;

void CopyCache(char (&cache)[1024], const std::string& text) {
  std::memset(cache, 0, sizeof(cache));
  std::strncpy(cache, text.c_str(), sizeof(cache) - 1);
}

bool EnsureFolder(const std::string& folder) {
  return os::PathExists(folder) || os::CreateDir(folder) || os::IsDirectory(folder);
}

std::string CutAtLastSeparator(const std::string& file) {
  size_t pos = file.rfind('\\');
  if (pos == std::string::npos) pos = file.rfind('/');
  return pos == std::string::npos ? std::string() : file.substr(0, pos);
}
}  // namespace

void SetUserContextProvider(std::function<UserContext()> provider) {
  std::lock_guard<std::mutex> lock(gUserLock);
  gUserProvider = std::move(provider);
}

UserContext CurrentUser() {
  std::function<UserContext()> p;
  {
    std::lock_guard<std::mutex> lock(gUserLock);
    p = gUserProvider;
  }
  return p ? p() : UserContext{};
}

#define PATH_LOG(level, func, ...) YxLog::Instance()->WriteLog(level, "util_path", __LINE__, func, __VA_ARGS__)

Path::Path() {
  std::memset(dataFolderCache_, 0, sizeof(dataFolderCache_));
  std::memset(exeFolderCache_, 0, sizeof(exeFolderCache_));
}

std::string Path::UninstallKey() {
  const std::string base = CSysInfo::Instance()->Is64BitSystem()
                               ? "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                               : "SOFTWARE\\Microsoft\\windows\\CurrentVersion\\Uninstall\\";
  return base + "Corvane PRO";
}

std::string Path::ProgramFolderWithSlash() {
  std::string dir = CutAtLastSeparator(os::ProgramFilePath());
  return dir.empty() ? std::string() : dir + "\\";
}

std::string Path::LoggerFolder() {
  std::string base;
  if (auto v = os::RegGetString(os::Hive::LocalMachine, UninstallKey(), "InstallLocation"); v && !v->empty()) {
    base = *v;
    if (base.back() != '\\' && base.back() != '/') base += "\\";
  } else {
    base = ProgramFolderWithSlash();
  }
  if (base.empty()) return {};
  // The logger may run before anything asked for the data folder.
  const std::string data = base + "zucorvaneprodata";
  EnsureFolder(data);
  EnsureFolder(data + "\\Logs");
  return data + "\\Logs\\";
}

bool Path::GetInstallDirPath(std::string& out) {
  out.clear();
  const std::string key = UninstallKey();
  if (!os::RegKeyExists(os::Hive::LocalMachine, key)) {
    PATH_LOG(1, "util::Path::GetInstallDirPath", "regedit is empty");
    return false;
  }
  auto v = os::RegGetString(os::Hive::LocalMachine, key, "InstallLocation");
  if (!v || v->empty()) return false;
  std::string value = v->substr(0, 259);
  if (value.back() != '\\' && value.back() != '/') value += "\\";
  out = value;
  return true;
}

std::string Path::GetAppCachePath() {
  if (dataFolderCache_[0]) return dataFolderCache_;
  std::lock_guard<std::mutex> lock(lock_);
  std::string path;
  if (!GetInstallDirPath(path)) path = ProgramFolderWithSlash();
  if (!path.empty()) {
    path += "zucorvaneprodata\\";
    if (!os::PathExists(path) && !os::CreateDir(path)) {
      PATH_LOG(3, "util::Path::GetAppCachePath", "%s failed", path.c_str());
    } else {
      CopyCache(dataFolderCache_, path);
    }
  }
  return dataFolderCache_;
}

std::string Path::GetUserFolderPath() {
  const std::string account = CurrentUser().userAccount;
  const std::string data = GetAppCachePath();
  std::string folder;
  if (account.empty()) {
    PATH_LOG(1, "util::Path::GetUserFolderPath", "warning userAccount is empty");
    folder = data;
  } else {
    folder = data + account + "\\";
  }
  if (folder.empty() || (!os::PathExists(folder) && !os::CreateDir(folder))) {
    PATH_LOG(3, "util::Path::GetUserFolderPath", "create userPath folder failed");
    return {};
  }
  return folder;
}

std::string Path::SubFolder(const std::string& parent, const std::string& name, const char* failText,
                            bool returnOnFailure) {
  const std::string folder = parent + name + "\\";
  if (!os::PathExists(folder) && !os::CreateDir(folder)) {
    PATH_LOG(3, "util::Path", "%s", failText);
    return returnOnFailure ? folder : std::string();
  }
  return folder;
}

std::string Path::CreateUserPath(const std::string& name) {
  const std::string folder = GetUserFolderPath() + name + "\\";
  if (!os::PathExists(folder) && !os::CreateDir(folder)) {
    PATH_LOG(3, "util::Path::CreateUserPath", "create userPath folder failed:%s", name.c_str());
    return {};
  }
  return folder;
}

std::string Path::GetUserFilePath(const std::string& name) { return GetUserFolderPath() + name; }
std::string Path::GetLogPath() { return SubFolder(GetAppCachePath(), "Logs", "create Logs folder failed", true); }
std::string Path::GetAdPath() { return SubFolder(GetAppCachePath(), "AD", "create AdPath folder failed", true); }
std::string Path::GetScreenShotFolderPath() {
  return SubFolder(GetAppCachePath(), "ScreenShot", "create ScreenShot folder failed", true);
}
std::string Path::GetReportCashPath() {
  return SubFolder(GetAppCachePath(), "ReportCash", "create reportPath folder failed", false);
}
std::string Path::GetPlayRecordPath() {
  return SubFolder(GetUserFolderPath(), "record", "create recordPath folder failed", false);
}
std::string Path::GetVideoPath() {
  return SubFolder(GetUserFolderPath(), "video", "create videoPath folder failed", false);
}

std::string Path::GetAppSystemIniPath() {
  const std::string data = GetAppCachePath();
  return data.empty() ? std::string() : data + "System.ini";
}
std::string Path::GetCopyDataPath() { return GetAppCachePath() + "copydata.json"; }
std::string Path::GetCopyDataNewPath() { return GetAppCachePath() + "copydata_new.json"; }
std::string Path::GetSwitchAccountPath() { return GetAppCachePath() + "switchAcount"; }

std::string Path::GetPadMsgIdIniPath() {
  // The name is built whole; an account too long for a fixed buffer is not cut.
  return GetAppCachePath() + "pad-msgid-" + CurrentUser().userAccount + ".ini";
}

std::string Path::GetNoShowRecordFile() {
  const std::int64_t id = CurrentUser().userId;
  if (id == 0) {
    PATH_LOG(3, "util::Path::GetNoShowRecordFile", "userId is 0");
    return {};
  }
  return GetAdPath() + std::to_string(id) + "_NoShowRecord.txt";
}

std::string Path::GetSystemIniPath() { return GetUserFolderPath() + "System.ini"; }
std::string Path::GetWindowsDataIniPath() { return GetUserFolderPath() + "WindowsData.ini"; }
std::string Path::GetRtmpIniPath() { return GetUserFolderPath() + "rtmp.ini"; }
std::string Path::GetCustomAbnormalDevicesPath() { return GetUserFolderPath() + "CustomAbnormalDevicesData.json"; }
std::string Path::GetDeviceSelectedStatusPath() { return GetUserFolderPath() + "DeviceSelectedStatus.json"; }
std::string Path::GetExceptionRecordPath() { return GetUserFolderPath() + "ExceptionRecord.data"; }
std::string Path::GetAppSearchConfigPath() { return GetUserFolderPath() + "AppSearchConfig"; }
std::string Path::GetSearchPath() { return GetUserFolderPath() + "search"; }
std::string Path::GetSelNewPath() { return GetUserFolderPath() + "selnew"; }
std::string Path::GetUserHeadImagePath() { return GetUserFolderPath() + "user_head.jpg"; }
std::string Path::GetTestImagePath() { return GetUserFolderPath() + "test.jpg"; }
std::string Path::GetReportIniPath() { return GetUserFolderPath() + "report.ini"; }

const char* Path::GetExeDir() {
  if (!exeFolderCache_[0]) {
    std::lock_guard<std::mutex> lock(lock_);
    CopyCache(exeFolderCache_, CutAtLastSeparator(os::ProgramFilePath()));
  }
  return exeFolderCache_;
}

bool Path::GetExeDirW(std::wstring& out) {
  out = Utf8ToWide(GetExeDir());
  return !out.empty();
}

std::string Path::GetModuleDirPath() { return ProgramFolderWithSlash(); }
// Crash files go to the data folder: the program's folder need not be writable.
std::string Path::GetCrashDataPath() { return GetAppCachePath() + "Crash.data"; }
std::string Path::GetCrashTimePath() { return GetAppCachePath() + "CrashTime.data"; }
std::string Path::GetMiniDumpPath() { return GetAppCachePath() + "minidump.dmp"; }

namespace {
bool ExistingFile(const std::string& path, std::wstring& out) {
  if (os::PathExists(path)) {
    out = Utf8ToWide(path);
    return true;
  }
  YxLog::Instance()->WriteLog(3, "util_path", __LINE__, "util::Path", "error, %s", path.c_str());
  return false;
}
}  // namespace

// The host and aapt sit beside the main program, under the names the build gives them.
bool Path::GetPlayUIExePath(std::wstring& out) {
  out.clear();
  const std::string dir = ProgramFolderWithSlash();
  if (dir.empty()) return false;
  return ExistingFile(dir + "ZuPlayUI", out);
}

bool Path::GetAaptExePath(std::wstring& out) {
  out.clear();
  const std::string dir = ProgramFolderWithSlash();
  if (dir.empty()) return false;
  return ExistingFile(dir + "aapt", out);
}

bool Path::GetUpdateExePath(std::wstring& out) {
  out.clear();
  std::string dir;
  if (!GetInstallDirPath(dir)) dir = ProgramFolderWithSlash();
  if (dir.empty()) return false;
  return ExistingFile(dir + "Update.exe", out);
}

std::string Path::ReplaceSpecialChars(const std::string& utf8) {
  static const std::unordered_set<char32_t> kSet = [] {
    std::unordered_set<char32_t> s;
    for (char c : std::string(" \"`.~!@#$%^&*()+=|{}':;,\\[]<>/?")) s.insert(static_cast<unsigned char>(c));
    for (char32_t c : {0xFF01, 0xFFE5, 0x2026, 0xFF08, 0xFF09, 0x2014, 0x3010, 0x3011, 0x2018, 0xFF1B, 0xFF1A, 0x201C,
                       0x201D, 0x2019, 0x3002, 0xFF0C, 0x3001, 0xFF1F})
      s.insert(c);
    return s;
  }();
  std::wstring w = Utf8ToWide(utf8);
  for (auto& c : w)
    if (kSet.count(static_cast<char32_t>(c))) c = L'_';
  return W2U(w);
}

}  // namespace util
