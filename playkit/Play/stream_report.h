// The stream report of a playing window: every six seconds (timer 21146) "app_player_stream" with the
// pad, its system type, its latest network delay (-1 before the first), the quality chosen and the one
// in force, and whether the window is in full screen. Nothing goes while the pad is not connected.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "win/types.h"

class YunPlayer;
struct PlayParams;

// What one report says.
struct StreamFigures {
  std::string padCode;
  std::string padType;
  int delay = -1;
  int quality = 0;
  int videoLevel = 0;
  bool fullScreen = false;
};

// The report's parameter text: one compact JSON object.
std::string StreamReportText(const StreamFigures& figures);

class StreamReport {
 public:
  static constexpr UINT_PTR kTimer = 21146;
  static constexpr UINT kPeriodMs = 6000;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    std::function<std::string()> padType;
    std::function<int()> lastDelay;
    std::function<int()> qualityLevel;
    std::function<bool()> fullScreen;
    std::function<void(const char* keyword, const std::string& params)> report;
  };

  StreamReport(const PlayParams& params, Sink sink) : params_(params), sink_(std::move(sink)) {}

  void Start();
  void Stop();
  bool OnTimer(UINT_PTR id);

 private:
  const PlayParams& params_;
  Sink sink_;
};
