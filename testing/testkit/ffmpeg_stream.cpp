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
#include <thread>
#include <vector>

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
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

bool FfmpegStream::Available() { return ::access(kFfmpeg, X_OK) == 0; }

std::unique_ptr<FfmpegStream> FfmpegStream::Start(std::uint32_t rgb, int seconds, std::string* whyNot) {
  auto fail = [&](const char* why) -> std::unique_ptr<FfmpegStream> {
    if (whyNot) *whyNot = why;
    return nullptr;
  };
  if (!Available()) return fail("no ffmpeg");
  const int port = FreePort();
  if (port == 0) return fail("no free port");
  char colour[64], address[96];
  std::snprintf(colour, sizeof colour, "color=c=0x%06X:size=320x240:rate=10", rgb & 0xFFFFFF);
  std::snprintf(address, sizeof address, "rtmp://127.0.0.1:%d/live/test", port);
  const std::string duration = std::to_string(seconds);
  std::vector<std::string> args = {
      kFfmpeg, "-nostdin", "-hide_banner", "-loglevel", "error",   "-re",     "-f",        "lavfi", "-i",
      colour,  "-t",       duration,       "-c:v",      "libx264", "-preset", "ultrafast", "-tune", "zerolatency",
      "-g",    "10",       "-f",           "flv",       "-listen", "1",       address};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kFfmpeg, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return fail("ffmpeg did not start");
  return std::unique_ptr<FfmpegStream>(new FfmpegStream(pid, address));
}

FfmpegStream::~FfmpegStream() {
  ::kill(pid_, SIGTERM);
  for (int i = 0; i < 40; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace zu::testkit
