// A program a benchmark starts beside itself (the pad simulator, a private X server), so
// its work is not counted in the benchmark's own process: its output goes to a file, and it
// is stopped with SIGTERM and reaped when the guard goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/clock.h"

extern "C" char** environ;

namespace zu::bench {

class ChildProgram {
 public:
  // argv[0] is the program's path; its standard output (or descriptor outputFd) goes to outputPath, and
  // with the standard output its errors to outputPath.errors, apart, so no line of the one splits the other's.
  ChildProgram(std::vector<std::string> args, const std::string& outputPath, int outputFd = 1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, outputFd, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string errorsPath = outputPath + ".errors";
    if (outputFd == 1)
      posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProgram() { Stop(); }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Running() const { return pid_ > 0; }
  void Signal(int number) const {
    if (pid_ > 0) kill(pid_, number);
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// True once the file holds the text, false after ms.
inline bool WaitForText(const std::string& path, const std::string& text, DWORD ms) {
  const auto end = zu::win::clock::NowMs() + ms;
  while (zu::win::clock::NowMs() < end) {
    if (ReadFile(path).find(text) != std::string::npos) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace zu::bench
