#include "playkit/Play/player_data_helper.h"

#include <algorithm>

#include "playkit/Play/play_settings.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "win/display.h"
#include "win/ini.h"

namespace {

const char kSettings[] = "System Settings";

std::string WindowsIni() { return Tool::Path::Instance()->GetWindowsDataIniPath(); }
std::string SystemIni() { return Tool::Path::Instance()->GetSystemIniPath(); }

int ReadInt(const std::string& file, const std::string& section, const char* key, int def) {
  return static_cast<int>(GetPrivateProfileIntA(section.c_str(), key, def, file.c_str()));
}

std::string ReadText(const std::string& file, const std::string& section, const char* key) {
  char buffer[256] = {};
  GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof(buffer), file.c_str());
  return buffer;
}

bool WriteInt(const std::string& file, const std::string& section, const char* key, int value) {
  return WritePrivateProfileStringA(section.c_str(), key, std::to_string(value).c_str(), file.c_str()) != FALSE;
}

BOOL CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info;
  if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<MONITORINFO>*>(data)->push_back(info);
  return TRUE;  // an unreadable monitor is skipped, the walk goes on
}

std::vector<MONITORINFO> Monitors() {
  std::vector<MONITORINFO> out;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&out));
  return out;
}

long Overlap(const RECT& a, const RECT& b) {
  const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Moves `r` inside `area`, keeping its size where it fits.
RECT MoveInside(RECT r, const RECT& area) {
  const int w = std::min<int>(r.right - r.left, area.right - area.left);
  const int h = std::min<int>(r.bottom - r.top, area.bottom - area.top);
  int x = std::clamp<int>(r.left, area.left, area.right - w);
  int y = std::clamp<int>(r.top, area.top, area.bottom - h);
  return RECT{x, y, x + w, y + h};
}

}  // namespace

PlayerDataHelper::PlayerDataHelper()
    : multiMonitor_(GetSystemMetrics(SM_CMONITORS) > 1 && DataManager::Instance()->playerWindowVersion == 1) {}

std::vector<RECT> PlayerDataHelper::MonitorRects() {
  std::vector<RECT> out;
  for (const auto& m : Monitors()) out.push_back(m.rcMonitor);
  return out;
}

std::vector<RECT> PlayerDataHelper::MonitorWorkAreas() {
  std::vector<RECT> out;
  for (const auto& m : Monitors()) out.push_back(m.rcWork);
  return out;
}

int PlayerDataHelper::ReadPalyerUIPosition(const std::string& padCode, RECT& rect, int& bar, int& screen) {
  if (padCode.empty()) return -1;
  const std::string file = WindowsIni();
  const int x = ReadInt(file, padCode, "x", -1);
  const int y = ReadInt(file, padCode, "y", -1);
  const int w = ReadInt(file, padCode, "w", -1);
  const int h = ReadInt(file, padCode, "h", -1);
  bar = ReadInt(file, padCode, "bar", 1);
  screen = ReadInt(file, padCode, "screen", 0);
  PLOG_E("%d, %d, %d, %d, %d", x, y, w, h, bar);
  if (ReadText(file, padCode, "enable") != "true") return -1;
  if (w <= 0 || h <= 0) {
    PLOG_E("error size");
    return -1;
  }
  RECT stored{x, y, x + w, y + h};
  // The work area of the monitor the window overlaps most; none: off screen.
  const std::vector<MONITORINFO> monitors = Monitors();
  long best = 0;
  const MONITORINFO* on = nullptr;
  for (const auto& m : monitors) {
    const long o = Overlap(stored, m.rcMonitor);
    if (o > best) best = o, on = &m;
  }
  if (!on) {
    PLOG_E("error screen size");
    return -1;
  }
  rect = MoveInside(stored, on->rcWork);
  return 0;
}

int PlayerDataHelper::SavePlayerUIPosition(const std::string& padCode, int left, int top, int right, int bottom,
                                           int screen) {
  if (padCode.empty()) return -1;
  const std::string file = WindowsIni();
  bool ok = WriteInt(file, padCode, "x", left) && WriteInt(file, padCode, "y", top) &&
            WriteInt(file, padCode, "w", right - left) && WriteInt(file, padCode, "h", bottom - top);
  if (ok && screen >= 0 && screen <= 2) ok = WriteInt(file, padCode, "screen", screen);
  if (ok) ok = WritePrivateProfileStringA(padCode.c_str(), "enable", "true", file.c_str()) != FALSE;
  return ok ? 0 : -1;
}

int PlayerDataHelper::SaveBarState(const std::string& padCode, int bar) {
  if (padCode.empty()) return -1;
  return WriteInt(WindowsIni(), padCode, "bar", bar) ? 0 : -1;
}

int PlayerDataHelper::ReadPlayerSize(int* width, int* height) {
  if (!width || !height) return -1;
  const std::string file = WindowsIni();
  *width = ReadInt(file, "PLAYER_SIZE", "w", 0);
  *height = ReadInt(file, "PLAYER_SIZE", "h", 0);
  return ReadInt(file, "PLAYER_SIZE", "all", 0);
}

bool PlayerDataHelper::IsPosCentred() { return ReadInt(SystemIni(), kSettings, "Pos", 0) == 1; }
int PlayerDataHelper::ReadScreenSetting() { return ReadInt(SystemIni(), kSettings, "Screen", 2); }
int PlayerDataHelper::ReadMoreBarState() { return ReadInt(SystemIni(), kSettings, "moreBar", -1); }
void PlayerDataHelper::SaveMoreBarState(int state) { WriteInt(SystemIni(), kSettings, "moreBar", state); }

int PlayerDataHelper::ReadInputLocal() {
  const int value = ReadInt(SystemIni(), kSettings, "InputLocal", -1);
  PLOG_W("InputLocal %d", value);
  return value;
}

bool PlayerDataHelper::IsAskBeforeGroupClose() { return ReadInt(SystemIni(), "SyncPop", "PopClsMsgBox", 1) != 0; }
void PlayerDataHelper::SetAskBeforeGroupClose() {
  WritePrivateProfileStringA("SyncPop", "PopClsMsgBox", "0", SystemIni().c_str());
}

float PlayerDataHelper::GetMonitorScaleAt(int x, int /*width*/) {
  // The display reports each monitor's DPI; 96 is a scale of 1.
  for (const MONITORINFO& m : Monitors()) {
    if (x < m.rcMonitor.left || x >= m.rcMonitor.right) continue;
    UINT dpiX = 0, dpiY = 0;
    if (!GetMonitorDpi(MonitorFromPoint(POINT{x, m.rcMonitor.top}, MONITOR_DEFAULTTONULL), &dpiX, &dpiY) || dpiX == 0)
      return 1.0f;
    return static_cast<float>(dpiX) / 96.0f;
  }
  return 1.0f;
}
