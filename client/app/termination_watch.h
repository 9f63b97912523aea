// SIGTERM (a desktop session ending, kill) ends the client through its shut-down order instead of at once.
#pragma once

#include <thread>

#include "win/types.h"

namespace shell {

// While one lives, the first SIGTERM ends the message loop of the given thread (a WM_QUIT posted to it), so
// the shut-down steps after the loop run; a second SIGTERM ends the process as the signal's earlier action
// would have. One at a time per process.
class TerminationWatch {
 public:
  explicit TerminationWatch(DWORD uiThread);
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

 private:
  void Watch(DWORD uiThread);

  int pipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace shell
