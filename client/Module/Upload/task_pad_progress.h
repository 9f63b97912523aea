// How far one task has come over its pads, from the engine's reports: each pad counts once however
// often the log repeats its state, so the windows' "installed / pads" never runs past the pads.
#pragma once

#include <cstdint>
#include <map>

#include "Module/Upload/task_state_report.h"

class TaskPadProgress {
 public:
  explicit TaskPadProgress(int padCount = 0) : padCount_(padCount) {}

  // Takes a report of this task; true when it changed a count.
  bool Apply(const TaskStateReport& report);
  // Back to nothing done (a retry runs the task again).
  void Restart() { pads_.clear(); }

  int PadCount() const { return padCount_; }
  int Installed() const { return Count(kDone); }
  int Failed() const { return Count(kFailedEnd); }
  int Percent() const { return padCount_ > 0 ? Installed() * 100 / padCount_ : 0; }
  // Every pad installed (or arrived, where nothing is to be installed).
  bool Complete() const { return padCount_ > 0 && Installed() == padCount_; }
  // Every pad has ended and some of them failed.
  bool EndedWithFailures() const { return Failed() > 0 && Installed() + Failed() == padCount_; }

 private:
  enum End { kUnderWay, kDone, kFailedEnd };
  int Count(End end) const;

  int padCount_;
  std::map<int64_t, End> pads_;
};
