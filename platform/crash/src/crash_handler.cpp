#include "crash/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace zu::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Kept in static storage so the handler touches no allocator.
struct State {
  char reportPath[1024];
  char timePath[1024];
  char dumpPath[1024];
  char header[8192];
  std::function<void(const std::string&, int)> afterWrite;
  bool installed;
};
State gState;
std::mutex gInstallLock;
volatile sig_atomic_t gInHandler = 0;
char gAltStack[64 * 1024];

void CopyText(char* dst, size_t size, const std::string& src) {
  std::strncpy(dst, src.c_str(), size - 1);
  dst[size - 1] = '\0';
}

void WriteAll(int fd, const char* text, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}
void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

void CopyFileInto(int fd, const char* path) {
  const int in = ::open(path, O_RDONLY);
  if (in < 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(in, buf, sizeof(buf))) > 0) WriteAll(fd, buf, static_cast<size_t>(n));
  ::close(in);
}

void Handler(int sig, siginfo_t* info, void* /*context*/) {
  if (gInHandler) _exit(128 + sig);
  gInHandler = 1;
  char line[512];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[64];
  std::snprintf(when, sizeof(when), "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  void* frames[64];
  const int count = backtrace(frames, 64);
  const int fd = ::open(gState.reportPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    std::snprintf(line, sizeof(line), "Time: %s\r\n", when);
    WriteText(fd, line);
    WriteText(fd, gState.header);
    std::snprintf(line, sizeof(line), "ErrorCode: 0x%08X\r\nAddress: %p\r\nFlags: %d\r\nCallStack:\r\n",
                  static_cast<unsigned>(sig), info ? info->si_addr : nullptr, info ? info->si_code : 0);
    WriteText(fd, line);
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
  }
  const int tfd = ::open(gState.timePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (tfd >= 0) {
    std::snprintf(line, sizeof(line), "%lld", static_cast<long long>(now));
    WriteText(tfd, line);
    ::close(tfd);
  }
  const int dfd = ::open(gState.dumpPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (dfd >= 0) {
    CopyFileInto(dfd, gState.reportPath);
    WriteText(dfd, "\r\nMaps:\r\n");
    CopyFileInto(dfd, "/proc/self/maps");
    ::close(dfd);
  }
  // Not signal-safe, but the files above are already on disk.
  if (gState.afterWrite) {
    std::string report;
    if (FILE* f = std::fopen(gState.reportPath, "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) report.append(buf, n);
      std::fclose(f);
    }
    gState.afterWrite(report, sig);
  }
  // Let the signal end the process the usual way.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

}  // namespace

void Install(const CrashFiles& files) {
  std::lock_guard<std::mutex> lock(gInstallLock);
  CopyText(gState.reportPath, sizeof(gState.reportPath), files.reportPath);
  CopyText(gState.timePath, sizeof(gState.timePath), files.timePath);
  CopyText(gState.dumpPath, sizeof(gState.dumpPath), files.dumpPath);
  CopyText(gState.header, sizeof(gState.header), files.header);
  gState.afterWrite = files.afterWrite;
  if (gState.installed) return;
  stack_t ss{};
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof(gAltStack);
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = Handler;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaction(s, &sa, nullptr);
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside the handler
  gState.installed = true;
}

void Uninstall() {
  std::lock_guard<std::mutex> lock(gInstallLock);
  if (!gState.installed) return;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s : kSignals) sigaction(s, &dfl, nullptr);
  gState.installed = false;
}

std::string DescribeSignal(int signal, const void* address, int code) {
  char buf[160];
  std::snprintf(buf, sizeof(buf), "ErrorCode: 0x%08X\r\nAddress: %p\r\nFlags: %d\r\n", static_cast<unsigned>(signal),
                address, code);
  return buf;
}

}  // namespace zu::crash
