/*
 * Starts programs with fork and exec, tracks each one through its pid until its exit status is
 * collected, and finds leftover processes by an environment entry. Running is the one place that
 * reaps the child; WaitForExit polls it, and Stop builds on both. The functions at the end work
 * without a ChildProcess: they scan /proc, so they also reach processes that a started program
 * started itself.
 */
#include "child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;  // NOLINT: the process environment

namespace zu::journey {
namespace {

constexpr double kGraceSeconds = 5;

// An exit with 3 gives 3; a death by SIGKILL (9) gives 128 + 9 = 137.
int CodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                const std::vector<std::string>& env, const std::string& logPath,
                                                std::string* whyNot, int passFd, int passAs) {
  // Inherited entries whose name also occurs in env are dropped first, so the program doesn't see
  // two values for one name.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& added : env) replaced = replaced || NameOf(added) == NameOf(entry);
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  // These pointers refer into the strings of environment and args, so neither vector may change
  // before execve. Building everything ahead of fork leaves the child with system calls only.
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  // fork and exec rather than posix_spawn: the child asks to be killed when the journey's process dies,
  // so nothing outlives a journey that was killed (a test time-out) before its guards ran.
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) {
    *whyNot = "cannot write " + logPath;
    return std::nullopt;
  }
  // Taken before fork so the child can tell whether its parent is still the same process.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would never trigger the death signal; the
    // changed parent pid reveals that case.
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDONLY);
    // Copies made by dup2 do not inherit close-on-exec, so descriptors 0 to 2 survive execve while
    // the log's original descriptor closes.
    dup2(null, 0);
    dup2(log, 1);
    dup2(log, 2);
    if (passFd >= 0) dup2(passFd, passAs);
    execve(argp[0], argp.data(), envp.data());
    // Reached only when execve fails. The caller still gets a ChildProcess, which then ends with
    // code 127.
    _exit(127);
  }
  close(log);
  if (pid < 0) {
    *whyNot = args[0] + " did not start: " + std::strerror(errno);
    return std::nullopt;
  }
  return ChildProcess(pid, logPath);
}

// The source is left with pid -1, so its destructor stops nothing and one object owns the process.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exitCode_(other.exitCode_), logPath_(std::move(other.logPath_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The process held so far is ended before its pid is overwritten; otherwise nothing would stop
    // or reap it.
    Stop();
    pid_ = std::exchange(other.pid_, -1);
    exitCode_ = other.exitCode_;
    logPath_ = std::move(other.logPath_);
  }
  return *this;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() {
  // Once the exit code is stored, waitpid and kill are no longer reached for this pid, which the
  // system may have given to another process.
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    exitCode_ = CodeOf(status);
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::WaitForExit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The state is checked before the deadline, so even zero seconds collects a child that has
  // already ended.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exitCode_;
}

void ChildProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (!WaitForExit(kGraceSeconds)) {
    kill(pid_, SIGKILL);
    WaitForExit(kGraceSeconds);
  }
}

std::vector<pid_t> ProcessesUnderRoot(const std::string& root) {
  std::vector<pid_t> found;
  const std::string wanted = "ZU_ROOT=" + root;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Skips names that aren't entirely digits, such as "self", and this process itself.
    if (end == entry->d_name || *end != '\0' || pid == getpid()) continue;
    std::ifstream file("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
    if (!file) continue;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t stop = text.find('\0', start);
      // Entries are separated by NUL bytes and compared whole, so a root of "/tmp/a" does not
      // match "ZU_ROOT=/tmp/ab".
      const std::string var = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
      if (var == wanted) {
        // A zombie has ended already; its parent reaps it.
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The program name stands in parentheses and may itself contain ")" or spaces, so the last
        // ")" is the reliable mark: in "7 (a) b) Z 1" the state letter follows two characters
        // after it.
        const std::size_t paren = line.rfind(')');
        if (paren == std::string::npos || paren + 2 >= line.size() || line[paren + 2] != 'Z')
          found.push_back(static_cast<pid_t>(pid));
        break;
      }
      if (stop == std::string::npos) break;
      start = stop + 1;
    }
  }
  closedir(proc);
  return found;
}

void StopProcessesUnderRoot(const std::string& root) {
  for (pid_t pid : ProcessesUnderRoot(root)) kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGraceSeconds);
  while (!ProcessesUnderRoot(root).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Scanned afresh, so processes that appeared during the grace period are included and those that
  // ended are not.
  for (pid_t pid : ProcessesUnderRoot(root)) kill(pid, SIGKILL);
}

}  // namespace zu::journey
