// Watches the play host processes the main client started: a host that ends
// without saying so (killed, crashed) is reported by its pad code so its
// window, record and mappings can go.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "win/types.h"

class HostWatch {
 public:
  using Ended = std::function<void(const std::string& padCode)>;

  HostWatch();
  ~HostWatch();
  HostWatch(const HostWatch&) = delete;
  HostWatch& operator=(const HostWatch&) = delete;

  void SetEnded(Ended ended);
  // Takes the process handle; a second host for the same pad replaces the first.
  void Add(const std::string& padCode, HANDLE process);
  // The pad's host no longer needs watching (handle closed, no report).
  void Forget(const std::string& padCode);
  bool Watches(const std::string& padCode);
  // The host now plays another pad (next-pad switch).
  void Rename(const std::string& oldPadCode, const std::string& newPadCode);
  void Stop();
  // Process id of the pad's host, 0 when none is watched.
  DWORD ProcessId(const std::string& padCode);

 private:
  void Run();

  std::mutex lock_;
  std::map<std::string, HANDLE> processes_;
  Ended ended_;
  HANDLE wake_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};
