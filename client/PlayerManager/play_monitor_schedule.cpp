#include "PlayerManager/play_monitor_schedule.h"

#include "PlayerManager/play_wnd_mgr.h"
#include "Util/monitor_report.h"
#include "win/clock.h"

bool PlayMonitorSchedule::Due(std::uint64_t nowMs, std::size_t openWindows) {
  if (openWindows == 0) {
    open_ = false;
    return false;
  }
  if (!open_) {
    open_ = true;
    nextMs_ = nowMs + kFirstRoundMs;
    return false;
  }
  if (nowMs < nextMs_) return false;
  nextMs_ = nowMs + kRoundEveryMs;
  return true;
}

void TickPlayNetworkMonitor() {
  static PlayMonitorSchedule schedule;
  auto* windows = PlayWndMgr::Instance();
  if (!schedule.Due(zu::win::clock::NowMs(), windows->GetWnds().size())) return;
  MonitorReport::Instance()->SetPlayWindowSource([] { return PlayWndMgr::Instance()->GetWnds(); });
  MonitorReport::Instance()->Start();
}
