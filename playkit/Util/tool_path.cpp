/*
 * Passes folder requests on to util::Path and adds the play library's own file names to some of
 * them. The class holds no data, so each call asks util::Path again.
 */
#include "playkit/Util/tool_path.h"

#include "Util/path.h"

namespace Tool {

Path* Path::Instance() {
  static Path instance;
  return &instance;
}

bool Path::GetInstallDirPath(std::string& out) { return util::Path::Instance()->GetInstallDirPath(out); }
std::string Path::GetAppCachePath() { return util::Path::Instance()->GetAppCachePath(); }
std::string Path::GetLogPath() { return util::Path::Instance()->GetLogPath(); }
std::string Path::GetUserFolderPath() { return util::Path::Instance()->GetUserFolderPath(); }
std::string Path::GetVideoPath() { return util::Path::Instance()->GetVideoPath(); }
std::string Path::GetPlayRecordPath() { return util::Path::Instance()->GetPlayRecordPath(); }
std::string Path::GetScreenShotFolderPath() { return util::Path::Instance()->GetScreenShotFolderPath(); }
std::string Path::GetSystemIniPath() { return util::Path::Instance()->GetSystemIniPath(); }
std::string Path::GetWindowsDataIniPath() { return util::Path::Instance()->GetWindowsDataIniPath(); }
std::string Path::GetKeySettingIniPath() { return util::Path::Instance()->GetUserFilePath("keySetting.ini"); }
// The name is appended as it is, so this and the two paths below rely on the module folder ending
// in a separator.
std::string Path::GetPlayDumpPath() { return util::Path::Instance()->GetModuleDirPath() + "play.dmp"; }
std::string Path::GetPlayCrashDataPath() { return util::Path::Instance()->GetModuleDirPath() + "playCrash.data"; }
std::string Path::GetPlayCrashTimePath() { return util::Path::Instance()->GetModuleDirPath() + "playCrashTime.data"; }

// Replaces byte for byte in a copy, so the length stays the same. UTF-8 characters beyond ASCII
// pass unchanged, since none of their bytes equals one of these signs. An empty name stays empty,
// which PlayRecord::SaveEntry refuses.
std::string Path::MakeValidFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|': c = '_'; break;
      default: break;
    }
  }
  return out;
}

}  // namespace Tool
