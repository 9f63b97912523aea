#include "command_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "text_convert.h"

extern char** environ;

namespace {

// Splits a parameter text into arguments at blanks, keeping quoted parts whole.
std::vector<std::string> SplitArgs(const std::string& text) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) args.push_back(cur);
  return args;
}

}  // namespace

namespace CommonUtil {

// Looks at the program's state every 100 ms.
int RunAndWait(const std::vector<std::string>& args, const std::string& stdoutPath) {
  if (args.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return 0;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

int RunCmdHidden(const std::wstring& parameters) {
  if (parameters.empty()) return -1;
  // The parameter text is split into an argument list; no shell reads it.
  std::vector<std::string> args = SplitArgs(W2U(parameters));
  // The command interpreter's "/c" switch has no meaning without it.
  if (!args.empty() && (args[0] == "/c" || args[0] == "/C")) args.erase(args.begin());
  return RunAndWait(args, "");
}

}  // namespace CommonUtil
