// The play library's folders and files. The folder rules are the client's;
// this copy lives inside the library, so it never shares state with the
// main client's when both run in one process.
#pragma once

#include <string>

namespace Tool {

class Path {
 public:
  static Path* Instance();

  bool GetInstallDirPath(std::string& out);
  std::string GetAppCachePath();
  std::string GetLogPath();
  std::string GetUserFolderPath();
  std::string GetVideoPath();
  std::string GetPlayRecordPath();
  std::string GetScreenShotFolderPath();
  std::string GetSystemIniPath();
  std::string GetWindowsDataIniPath();
  std::string GetKeySettingIniPath();
  std::string GetPlayDumpPath();
  std::string GetPlayCrashDataPath();
  std::string GetPlayCrashTimePath();
  // Each of \ / : * ? " < > | becomes "_".
  static std::string MakeValidFileName(const std::string& name);
};

}  // namespace Tool
