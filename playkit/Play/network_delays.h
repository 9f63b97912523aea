// The pad's network delays as its stream reports them: kept for the session's delay record (at most
// the launch text's minutes of them), and shown beside the pad's name in the title bar and in full
// screen.
#pragma once

#include <deque>
#include <mutex>

#include "duilib/UIlib.h"

class NetworkDelays {
 public:
  explicit NetworkDelays(DuiLib::CPaintManagerUI& pm) : pm_(pm) {}

  // keep: the delay counts for the record (not in group control); at most limitMinutes x 60 are kept.
  void Add(int ms, bool keep, int limitMinutes);
  // The newest, or -1 before the first.
  int Last();
  std::deque<int> All();

 private:
  DuiLib::CPaintManagerUI& pm_;
  std::mutex lock_;  // the record is written when the window ends
  std::deque<int> delays_;
};
