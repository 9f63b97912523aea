#include "Module/Upload/task_pad_progress.h"

bool TaskPadProgress::Apply(const TaskStateReport& report) {
  End end = kUnderWay;
  if (report.state == kPadInstalled || (report.state == kPadArrived && !report.autoInstall))
    end = kDone;
  else if (IsFinalPadState(report.state, report.autoInstall))
    end = kFailedEnd;
  else
    return false;
  auto [it, added] = pads_.emplace(report.padId, end);
  if (!added) {
    if (it->second == end) return false;
    it->second = end;
  }
  return true;
}

int TaskPadProgress::Count(End end) const {
  int n = 0;
  for (const auto& [pad, e] : pads_) n += e == end ? 1 : 0;
  return n;
}
