#include "adb_tool.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "wait_until.h"

extern char** environ;

namespace zu::testkit {
namespace {

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
    port = ntohs(sa.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, double seconds) {
  ToolResult result;
  int pipeFds[2];
  if (args.empty() || pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& extra : extraEnv) {
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(extra);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    // Its own process group, so a killed tool takes what it started (but not a daemonized adb server).
    setpgid(0, 0);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(Deadline(seconds) * 1000));
  char buffer[4096];
  bool open = true;
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0)
      open = false;
    else
      result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  if (open) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return result;
  }
  // The output closed: the tool ended, or a child it left holds no copy of the pipe.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

AdbTool::AdbTool() {
  serverPort_ = FreeLoopbackPort();
  char pattern[] = "/tmp/zu-adb-home-XXXXXX";
  if (mkdtemp(pattern) != nullptr) home_ = pattern;
  // The server takes its port at once: left free until the first command, the next program to ask the
  // system for a port (a pad simulator binds hundreds) could get it, and adb would then talk to that.
  if (serverPort_ > 0 && Available()) Run({"start-server"}, 20);
}

AdbTool::~AdbTool() {
  if (serverPort_ > 0) Run({"kill-server"}, 10);
  std::error_code ignored;
  if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

bool AdbTool::Available() { return access("/usr/bin/adb", X_OK) == 0; }

std::vector<std::string> AdbTool::Environment() const {
  return {"ANDROID_ADB_SERVER_PORT=" + std::to_string(serverPort_), "HOME=" + home_};
}

ToolResult AdbTool::Run(const std::vector<std::string>& args, double seconds) const {
  std::vector<std::string> full = {"adb"};
  full.insert(full.end(), args.begin(), args.end());
  ToolResult r = RunTool(full, Environment(), seconds);
  // The tool's first command starts its server; on a loaded machine the command can lose the server's answer
  // while it starts ("protocol fault"), which a second try, with the server up, does not.
  for (int again = 0; again < 2 && r.output.find("protocol fault") != std::string::npos; ++again)
    r = RunTool(full, Environment(), seconds);
  return r;
}

}  // namespace zu::testkit
