// A program the journey starts: its output goes to a log file, and it is stopped
// (SIGTERM, then SIGKILL after a grace period) when the guard goes, also when an
// assertion ends the journey early.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zu::journey {

class ChildProcess {
 public:
  // argv[0] is the program's path; env adds or replaces NAME=VALUE entries of this process's environment.
  // passFd, when set, reaches the program as descriptor passAs.
  static std::optional<ChildProcess> Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                           const std::string& logPath, std::string* whyNot, int passFd = -1,
                                           int passAs = -1);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  const std::string& logPath() const { return logPath_; }
  bool Running();
  // The exit code once it ended within the deadline (128 + signal for a signal), nothing otherwise.
  std::optional<int> WaitForExit(double seconds);
  void Stop();

 private:
  ChildProcess(pid_t pid, std::string logPath) : pid_(pid), logPath_(std::move(logPath)) {}
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::string logPath_;
};

// Processes of this user whose environment carries ZU_ROOT=root: the programs a journey started and
// everything they started in turn (play hosts), wherever they were re-parented.
std::vector<pid_t> ProcessesUnderRoot(const std::string& root);
// Stops them: SIGTERM, then SIGKILL for any left after the grace period.
void StopProcessesUnderRoot(const std::string& root);

}  // namespace zu::journey
