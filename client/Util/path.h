// Folders and file names of the program, install, data and user folders.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "singleton.h"

namespace util {

// Never destroyed: worker threads (the logger above all) read it until the process ends.
class Path : public tovk::heap_singleton<Path> {
 public:
  Path();

  bool GetInstallDirPath(std::string& out);
  std::string GetAppCachePath();
  std::string GetUserFolderPath();
  std::string CreateUserPath(const std::string& name);
  std::string GetUserFilePath(const std::string& name);
  std::string GetLogPath();
  std::string GetAdPath();
  std::string GetScreenShotFolderPath();
  std::string GetReportCashPath();
  std::string GetPlayRecordPath();
  std::string GetVideoPath();
  std::string GetAppSystemIniPath();
  std::string GetCopyDataPath();
  std::string GetCopyDataNewPath();
  std::string GetSwitchAccountPath();
  std::string GetPadMsgIdIniPath();
  std::string GetNoShowRecordFile();
  std::string GetSystemIniPath();
  std::string GetWindowsDataIniPath();
  std::string GetRtmpIniPath();
  std::string GetCustomAbnormalDevicesPath();
  std::string GetDeviceSelectedStatusPath();
  std::string GetExceptionRecordPath();
  std::string GetAppSearchConfigPath();
  std::string GetSearchPath();
  std::string GetSelNewPath();
  std::string GetUserHeadImagePath();
  std::string GetTestImagePath();
  std::string GetReportIniPath();  // user folder + "report.ini"
  const char* GetExeDir();
  bool GetExeDirW(std::wstring& out);
  std::string GetModuleDirPath();
  std::string GetCrashDataPath();
  std::string GetCrashTimePath();
  std::string GetMiniDumpPath();
  bool GetPlayUIExePath(std::wstring& out);
  bool GetAaptExePath(std::wstring& out);
  bool GetUpdateExePath(std::wstring& out);
  static std::string ReplaceSpecialChars(const std::string& utf8);

  // Registry key of the client's uninstall entry (64-bit view on 64-bit systems).
  static std::string UninstallKey();
  // The logger's folder: install folder (or program folder) + "zucorvaneprodata\Logs\".
  static std::string LoggerFolder();

 private:
  std::string SubFolder(const std::string& parent, const std::string& name, const char* failText, bool returnOnFailure);
  static std::string ProgramFolderWithSlash();

  std::mutex lock_;
  // Each cache is written once, under lock_, before its flag is set; readers that see the flag read it
  // without the lock.
  char dataFolderCache_[1024];
  char exeFolderCache_[1024];
  std::atomic<bool> dataFolderKnown_{false};
  std::atomic<bool> exeFolderKnown_{false};
};

}  // namespace util
