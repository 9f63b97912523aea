/*
 * Starts ffmpeg as a one-connection RTMP server that streams a plain colour, and hands it out as
 * an object whose destructor ends the process. Start picks a port, spawns ffmpeg and waits until
 * that very process listens, trying another port if ffmpeg exits first. The wait reads /proc and
 * does not connect, since a probe would use up the one connection ffmpeg takes.
 */
#include "ffmpeg_stream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "wait_until.h"

extern char** environ;

namespace zu::testkit {

namespace {

constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";

// A loopback port nothing listens on now (ffmpeg binds it a moment later).
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // Binding to port 0 makes the system choose; any failure leaves the result at 0.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// The socket inodes that listen on the loopback port, from the kernel's table of TCP sockets.
std::set<std::string> ListeningInodes(int port) {
  std::set<std::string> inodes;
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  char wanted[16];
  // The table writes ports as four upper-case hex digits: 1935 becomes ":078F".
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
      continue;
    // State 0A is LISTEN. Only the port at the end of the local address is compared, not the
    // address itself.
    if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) inodes.insert(inode);
  }
  return inodes;
}

// Whether the process holds one of the sockets.
bool Holds(pid_t pid, const std::set<std::string>& inodes) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    // A link reads like "socket:[12345]": 14 characters, so 5 from position 8 on give the inode
    // "12345".
    if (target.rfind("socket:[", 0) == 0 && inodes.count(target.substr(8, target.size() - 9))) return true;
  }
  return false;
}

enum class Listen { kYes, kExited, kTimedOut };

// Until ffmpeg listens on the port itself, or has ended (another program took the port first).
Listen WaitForListen(pid_t pid, int port) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Deadline(20));
  while (std::chrono::steady_clock::now() < deadline) {
    // This also reaps the process, so after kExited its pid must not be used again.
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return Listen::kExited;
    // Checking who owns the socket tells ffmpeg from another program that took the same port.
    if (Holds(pid, ListeningInodes(port))) return Listen::kYes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Listen::kTimedOut;
}

}  // namespace

bool FfmpegStream::Available() { return ::access(kFfmpeg, X_OK) == 0; }

std::unique_ptr<FfmpegStream> FfmpegStream::Start(std::uint32_t rgb, int seconds, std::string* whyNot) {
  auto fail = [&](const char* why) -> std::unique_ptr<FfmpegStream> {
    if (whyNot) *whyNot = why;
    return nullptr;
  };
  if (!Available()) return fail("no ffmpeg");
  // The free port is free only when asked: a program starting meanwhile may bind it first, and then
  // ffmpeg ends at once and another port is tried.
  constexpr int kAttempts = 5;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int port = FreePort();
    if (port == 0) return fail("no free port");
    char colour[64], address[96];
    // The mask drops everything above 24 bits: 0xFF112233 gives 0x112233. Ten frames a second with
    // "-g 10" below make a key frame about every second.
    std::snprintf(colour, sizeof colour, "color=c=0x%06X:size=320x240:rate=10", rgb & 0xFFFFFF);
    std::snprintf(address, sizeof address, "rtmp://127.0.0.1:%d/live/test", port);
    const std::string duration = std::to_string(seconds);
    std::vector<std::string> args = {
        kFfmpeg, "-nostdin", "-hide_banner", "-loglevel", "error",   "-re",     "-f",        "lavfi", "-i",
        colour,  "-t",       duration,       "-c:v",      "libx264", "-preset", "ultrafast", "-tune", "zerolatency",
        "-g",    "10",       "-f",           "flv",       "-listen", "1",       address};
    // These point into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is discarded; ffmpeg's errors still go to the test's stderr.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kFfmpeg, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return fail("ffmpeg did not start");
    // Owned from here on, so the return after a timeout also ends ffmpeg through the destructor.
    auto stream = std::unique_ptr<FfmpegStream>(new FfmpegStream(pid, address));
    switch (WaitForListen(pid, port)) {
      case Listen::kYes: return stream;
      // Clearing the pid keeps the destructor from signalling a number the system may have given
      // to another process. The continue goes on with the next attempt.
      case Listen::kExited: stream->pid_ = 0; continue;  // reaped already
      case Listen::kTimedOut: return fail("ffmpeg did not listen");
    }
  }
  return fail("ffmpeg found no free port");
}

FfmpegStream::~FfmpegStream() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Gives ffmpeg about 2 seconds (40 times 50 ms) to end by itself before it is killed; either way
  // it is reaped and leaves no zombie.
  for (int i = 0; i < 40; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace zu::testkit
