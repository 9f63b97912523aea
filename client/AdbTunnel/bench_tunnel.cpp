// bench_tunnel: bytes through the client's ADB tunnel (a local port, libssh2, the test SSH server, a pad-side
// sink, source or echo) beside OpenSSH's own "ssh -N -L" against the same server in the same run, both
// with the same cipher and MAC. Prints throughput each way, 1-byte round trips (p50, p99), the client's CPU
// per MiB and the server's CPU beside, so a saturated server is not read as a goal met; then 8 tunnels at
// once. Options: --mib N (default 256), --samples N (default 10000).
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AdbTunnel/adb_connect_manager.h"
#include "byte_ends.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kCipher = "aes128-ctr";
constexpr const char* kMac = "hmac-sha2-256";
constexpr const char* kUser = "bench";

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU seconds (user + system) of a process, or of the tasks of this process with the given name.
double CpuOfProcess(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double CpuOfThreadsNamed(const std::string& name) {
  double total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string n;
    std::getline(comm, n);
    if (n != name) continue;
    std::ifstream stat(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14 || i == 15) total += std::atof(field.c_str());
    }
  }
  return total / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Child {
  pid_t pid = -1;
  int out = -1;
  ~Child() { Stop(); }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
    if (out >= 0) close(out);
    out = -1;
  }
};

bool Spawn(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  child.pid = fork();
  if (child.pid == 0) {
    dup2(fds[1], 1);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 2);
    setsid();  // no terminal: ssh asks its askpass program for the password
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  child.out = fds[0];
  return child.pid > 0;
}

// The lines a program prints up to its "ready" line; empty when it did not get there in time.
std::vector<std::string> ReadUntilReady(int fd, double seconds) {
  std::string buffer;
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (Clock::now() < deadline && buffer.find("ready\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  std::vector<std::string> lines;
  if (buffer.find("ready\n") == std::string::npos) return lines;
  std::istringstream in(buffer);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Value(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return {};
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  close(fd);
  return ntohs(sa.sin_port);
}

bool WaitListening(int port, double seconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (Clock::now() < deadline) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(static_cast<uint16_t>(port));
    const bool taken = bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno == EADDRINUSE;
    close(fd);
    if (taken) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int ConnectWithin(int port, double seconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (Clock::now() < deadline) {
    const int fd = zu::testkit::ConnectLoopback(port);
    if (fd >= 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// One side of the comparison: how a client gets a local port forwarded to a pad-side port.
struct Side {
  std::string name;
  std::function<int(int target)> open;  // the local port, ready for a client; 0 on failure
  std::function<void()> closeAll;
  std::function<double()> cpu;  // the client's CPU seconds so far
};

struct Figures {
  double uploadMiBs = 0, downloadMiBs = 0, p50us = 0, p99us = 0;
  double clientCpuPerMiB = 0, serverCpu = 0;
  double parallelMiBs = 0;
};

double Upload(int port, zu::testkit::ByteEnd& sink, std::uint64_t bytes) {
  const int fd = ConnectWithin(port, 10);
  if (fd < 0) return 0;
  const std::uint64_t before = sink.BytesReceived();
  std::vector<char> piece(256 * 1024, 'u');
  const auto start = Clock::now();
  std::uint64_t sent = 0;
  while (sent < bytes) {
    const ssize_t n = send(fd, piece.data(), std::min<std::uint64_t>(piece.size(), bytes - sent), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::uint64_t>(n);
  }
  while (sink.BytesReceived() - before < bytes && Seconds(start, Clock::now()) < 120) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double s = Seconds(start, Clock::now());
  close(fd);
  return sink.BytesReceived() - before >= bytes ? bytes / 1048576.0 / s : 0;
}

double Download(int port, std::uint64_t bytes) {
  const int fd = ConnectWithin(port, 10);
  if (fd < 0) return 0;
  std::vector<char> buffer(256 * 1024);
  const auto start = Clock::now();
  std::uint64_t got = 0;
  while (got < bytes) {
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  const double s = Seconds(start, Clock::now());
  close(fd);
  return got >= bytes ? bytes / 1048576.0 / s : 0;
}

bool RoundTrips(int port, int samples, double& p50, double& p99) {
  const int fd = ConnectWithin(port, 10);
  if (fd < 0) return false;
  std::vector<double> us;
  us.reserve(static_cast<size_t>(samples));
  char byte = 'x';
  for (int i = 0; i < samples + 100; ++i) {
    const auto start = Clock::now();
    if (send(fd, &byte, 1, MSG_NOSIGNAL) != 1 || recv(fd, &byte, 1, MSG_WAITALL) != 1) {
      close(fd);
      return false;
    }
    if (i >= 100) us.push_back(Seconds(start, Clock::now()) * 1e6);  // the first hundred warm up
  }
  close(fd);
  std::sort(us.begin(), us.end());
  p50 = us[us.size() / 2];
  p99 = us[us.size() * 99 / 100];
  return true;
}

Figures Measure(Side& side, pid_t server, zu::testkit::ByteEnd& sink, zu::testkit::ByteEnd& source,
                zu::testkit::ByteEnd& echo, std::uint64_t bytes, int samples) {
  Figures f;
  const double cpu0 = side.cpu(), server0 = CpuOfProcess(server);
  int port = side.open(sink.Port());
  if (port > 0) f.uploadMiBs = Upload(port, sink, bytes);
  port = side.open(source.Port());
  if (port > 0) f.downloadMiBs = Download(port, bytes);
  const double cpu1 = side.cpu();
  f.serverCpu = CpuOfProcess(server) - server0;
  f.clientCpuPerMiB = (cpu1 - cpu0) / (2.0 * bytes / 1048576.0);
  port = side.open(echo.Port());
  if (port > 0) RoundTrips(port, samples, f.p50us, f.p99us);
  side.closeAll();
  // Eight tunnels at once, each carrying an eighth.
  std::vector<int> ports;
  for (int i = 0; i < 8; ++i) ports.push_back(side.open(sink.Port()));
  const std::uint64_t each = bytes / 8;
  const std::uint64_t before = sink.BytesReceived();
  const auto start = Clock::now();
  std::vector<std::thread> senders;
  for (int p : ports) {
    senders.emplace_back([p, each] {
      const int fd = ConnectWithin(p, 10);
      if (fd < 0) return;
      std::vector<char> piece(256 * 1024, 'p');
      std::uint64_t sent = 0;
      while (sent < each) {
        const ssize_t n = send(fd, piece.data(), std::min<std::uint64_t>(piece.size(), each - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::uint64_t>(n);
      }
      // Kept open until the sink has everything: a closed client ends its tunnel's pump.
      while (true) {
        pollfd pf{fd, POLLIN, 0};
        if (poll(&pf, 1, 50) != 0) break;
      }
      close(fd);
    });
  }
  while (sink.BytesReceived() - before < each * 8 && Seconds(start, Clock::now()) < 120) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double s = Seconds(start, Clock::now());
  side.closeAll();
  for (auto& t : senders) t.join();
  if (sink.BytesReceived() - before >= each * 8) f.parallelMiBs = each * 8 / 1048576.0 / s;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t mib = 256;
  int samples = 10000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--mib") mib = std::strtoull(argv[i + 1], nullptr, 10);
    if (a == "--samples") samples = std::atoi(argv[i + 1]);
  }
  const std::uint64_t bytes = mib * 1048576;
  signal(SIGPIPE, SIG_IGN);
  char folderTemplate[] = "/tmp/zu-bench-tunnel-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 1;
  const std::string folder = folderTemplate;
  struct Cleanup {
    std::string folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{folder};
  const std::string password = "bench-" + std::to_string(getpid());
  {
    std::ofstream(folder + "/password") << password << "\n";
    std::ofstream askpass(folder + "/askpass");
    askpass << "#!/bin/sh\ncat '" << folder << "/password'\n";
  }
  std::filesystem::permissions(folder + "/askpass", std::filesystem::perms::owner_all);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  Child server;
  if (!Spawn(server,
             {self + "/../bin/zu-sshd", "--user", kUser, "--password-file", folder + "/password", "--ciphers", kCipher,
              "--macs", kMac},
             {})) {
    return 1;
  }
  const std::vector<std::string> printed = ReadUntilReady(server.out, 10);
  const int sshPort = std::atoi(Value(printed, "port=").c_str());
  const std::string known = Value(printed, "known_hosts=");
  if (sshPort <= 0 || known.empty()) {
    std::fprintf(stderr, "bench_tunnel: zu-sshd did not start (built beside this program?)\n");
    return 1;
  }
  std::ofstream(folder + "/known_hosts") << known << "\n";

  zu::testkit::ByteEnd sink(zu::testkit::ByteEnd::Mode::kSink);
  zu::testkit::ByteEnd source(zu::testkit::ByteEnd::Mode::kSource, bytes);
  zu::testkit::ByteEnd echo(zu::testkit::ByteEnd::Mode::kEcho);
  if (!sink.Start() || !source.Start() || !echo.Start()) return 1;

  // Ours: one tunnel per local port, as the ADB window makes them.
  adbtunnel::InitSshLibrary();
  adbtunnel::ADBConnectManager manager;
  manager.SetPinFile(folder + "/pins");
  manager.SetDisconnectCommand([](const std::string&) {});
  std::mutex lock;
  std::map<std::string, int> connectedCount;
  manager.SetStatusListener([&](const std::string& pad, int status) {
    if (status != adbtunnel::kAdbConnected) return;
    std::lock_guard<std::mutex> guard(lock);
    ++connectedCount[pad];
  });
  int tunnels = 0;
  Side ours{"tunnel (libssh2)", nullptr, nullptr, [] { return CpuOfThreadsNamed("127.0.0.1"); }};
  ours.open = [&](int target) {
    const std::string pad = "B" + std::to_string(++tunnels);
    adbtunnel::AdbConnectionInfo info;
    info.sshHost = "127.0.0.1";
    info.sshPort = sshPort;
    info.user = kUser;
    info.password = password;
    info.targetHost = "127.0.0.1";
    info.targetPort = target;
    if (manager.Connect(pad, info) != 0) return 0;
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard<std::mutex> guard(lock);
        if (connectedCount[pad] > 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::wstring address = manager.GetAddress(pad);
    return address.empty() ? 0 : std::stoi(std::string(address.begin() + address.rfind(L':') + 1, address.end()));
  };
  ours.closeAll = [&] { manager.EndSSH(); };

  // OpenSSH's client: one process per forward, its password from the askpass program, the server's key
  // in its known-hosts file.
  std::vector<std::unique_ptr<Child>> sshProcesses;
  Side openssh{"ssh -N -L (OpenSSH)", nullptr, nullptr, nullptr};
  openssh.cpu = [&] {
    double total = 0;
    for (auto& c : sshProcesses) total += CpuOfProcess(c->pid);
    return total;
  };
  openssh.open = [&](int target) {
    const int local = FreePort();
    auto child = std::make_unique<Child>();
    const std::vector<std::string> env = {"SSH_ASKPASS=" + folder + "/askpass", "SSH_ASKPASS_REQUIRE=force",
                                          "DISPLAY=:0"};
    if (!Spawn(*child,
               {"ssh",
                "-N",
                "-F",
                "/dev/null",
                "-o",
                "UserKnownHostsFile=" + folder + "/known_hosts",
                "-o",
                "StrictHostKeyChecking=yes",
                "-o",
                std::string("Ciphers=") + kCipher,
                "-o",
                std::string("MACs=") + kMac,
                "-o",
                "PubkeyAuthentication=no",
                "-o",
                "PreferredAuthentications=password",
                "-p",
                std::to_string(sshPort),
                "-L",
                "127.0.0.1:" + std::to_string(local) + ":127.0.0.1:" + std::to_string(target),
                std::string(kUser) + "@127.0.0.1"},
               env)) {
      return 0;
    }
    sshProcesses.push_back(std::move(child));
    // Up once the port is taken: a probe connection would open a channel (and start a source sending).
    return WaitListening(local, 10) ? local : 0;
  };
  openssh.closeAll = [&] {
    // The CPU of ended processes is read before they go.
    sshProcesses.clear();
  };

  std::printf("bench_tunnel: %llu MiB each way, %d round trips, cipher %s, MAC %s, one run\n",
              static_cast<unsigned long long>(mib), samples, kCipher, kMac);
  double sshCpuTotal = 0;
  auto cpuBefore = openssh.cpu;
  openssh.cpu = [&] { return sshCpuTotal + cpuBefore(); };
  auto closeBefore = openssh.closeAll;
  openssh.closeAll = [&] {
    sshCpuTotal += cpuBefore();
    closeBefore();
  };
  const Figures a = Measure(ours, server.pid, sink, source, echo, bytes, samples);
  const Figures b = Measure(openssh, server.pid, sink, source, echo, bytes, samples);
  auto row = [](const char* name, const Figures& f) {
    std::printf(
        "%-22s upload %8.1f MiB/s  download %8.1f MiB/s  p50 %7.1f us  p99 %7.1f us  client CPU %.4f s/MiB"
        "  server CPU %.2f s  8 tunnels %8.1f MiB/s\n",
        name, f.uploadMiBs, f.downloadMiBs, f.p50us, f.p99us, f.clientCpuPerMiB, f.serverCpu, f.parallelMiBs);
  };
  row("tunnel (libssh2)", a);
  row("ssh -N -L (OpenSSH)", b);
  auto ratio = [](double x, double y) { return y > 0 ? x / y : 0; };
  std::printf(
      "ratios tunnel/ssh: upload %.2f, download %.2f (goal >= 0.8); p50 %.2f, p99 %.2f (goal <= 1.5); "
      "8 tunnels %.2f\n",
      ratio(a.uploadMiBs, b.uploadMiBs), ratio(a.downloadMiBs, b.downloadMiBs), ratio(a.p50us, b.p50us),
      ratio(a.p99us, b.p99us), ratio(a.parallelMiBs, b.parallelMiBs));
  return 0;
}
