// Where each pad's play window was, how large, its right bar and screen
// direction ("WindowsData.ini"), and the play window's user settings
// ("System.ini").
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

class PlayerDataHelper {
 public:
  PlayerDataHelper();
  virtual ~PlayerDataHelper() = default;

  // 0 with a rectangle that lies on a present monitor (moved fully onto the
  // monitor it overlaps most), -1 when there is none to use.
  int ReadPalyerUIPosition(const std::string& padCode, RECT& rect, int& bar, int& screen);
  int SavePlayerUIPosition(const std::string& padCode, int left, int top, int right, int bottom, int screen);
  int SaveBarState(const std::string& padCode, int bar);
  int ReadPlayerSize(int* width, int* height);

  bool IsPosCentred();
  int ReadScreenSetting();
  int ReadMoreBarState();
  void SaveMoreBarState(int state);
  int ReadInputLocal();
  bool IsAskBeforeGroupClose();
  void SetAskBeforeGroupClose();

  // The scale of the monitor holding the point; 1.0 when none holds it.
  float GetMonitorScaleAt(int x, int width);
  static std::vector<RECT> MonitorRects();
  static std::vector<RECT> MonitorWorkAreas();

 protected:
  bool multiMonitor_ = false;
  float monitorScale_ = 1.0f;
};
