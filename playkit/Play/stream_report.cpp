#include "playkit/Play/stream_report.h"

#include <json/json.h>

#include "Util/json_text.h"
#include "playkit/Play/play_params.h"
#include "playkit/PlayerManager/yun_player.h"
#include "win/window.h"

std::string StreamReportText(const StreamFigures& figures) {
  Json::Value report(Json::objectValue);
  report["padCode"] = figures.padCode;
  report["padType"] = figures.padType;
  report["delay"] = figures.delay;
  report["quality"] = figures.quality;
  report["videoLevel"] = figures.videoLevel;
  report["fullScreen"] = figures.fullScreen ? 1 : 0;
  std::string text = util::CompactJson(report);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void StreamReport::Start() { ::SetTimer(sink_.hwnd(), kTimer, kPeriodMs, nullptr); }

void StreamReport::Stop() { ::KillTimer(sink_.hwnd(), kTimer); }

bool StreamReport::OnTimer(UINT_PTR id) {
  if (id != kTimer) return false;
  auto session = sink_.session();
  if (!session || !session->connected.load()) return true;
  const StreamFigures figures{
      .padCode = params_.padCode,
      .padType = sink_.padType(),
      .delay = sink_.lastDelay(),
      .quality = sink_.qualityLevel(),
      .videoLevel = session->GetVideoLevel(),
      .fullScreen = sink_.fullScreen(),
  };
  sink_.report("app_player_stream", StreamReportText(figures));
  return true;
}
