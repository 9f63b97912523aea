// The adb tool for tests: each instance has its own adb server port and HOME (adb writes its key there), so
// tests never meet another adb server, and its server is killed when the instance goes.
#pragma once

#include <string>
#include <vector>

namespace zu::testkit {

struct ToolResult {
  int exitCode = -1;   // -1: not started, killed at the deadline or ended by a signal
  std::string output;  // stdout and stderr together
};

class AdbTool {
 public:
  AdbTool();
  ~AdbTool();  // kills this instance's adb server and removes its HOME
  AdbTool(const AdbTool&) = delete;
  AdbTool& operator=(const AdbTool&) = delete;

  static bool Available();
  // Runs "adb <args>" with this instance's environment; killed after the deadline (seconds, stretched by
  // the build's factor).
  ToolResult Run(const std::vector<std::string>& args, double seconds = 20) const;
  int ServerPort() const { return serverPort_; }
  // The entries ("NAME=value") that give another program this instance's adb server and HOME.
  std::vector<std::string> Environment() const;

 private:
  int serverPort_ = 0;
  std::string home_;
};

// Runs a program with extra environment entries ("NAME=value"), output captured, killed after the deadline.
ToolResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, double seconds);

}  // namespace zu::testkit
