// The tunnel against real peers on loopback: the test SSH server (another SSH implementation), the pad
// simulator's ADB end and the adb tool, or a byte end for transfers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "AdbTunnel/adb_connect_manager.h"
#include "adb_tool.h"
#include "byte_ends.h"
#include "padsim/adb_device.h"
#include "sshd/ssh_server.h"
#include "wait_until.h"
#include "win/utf.h"

namespace adbtunnel {
namespace {

// Ends a client socket and the thread that writes into it, whatever way the case ends.
struct SocketWithThread {
  int fd;
  std::thread& t;
  ~SocketWithThread() {
    shutdown(fd, SHUT_RDWR);
    t.join();
    close(fd);
  }
};

using zu::testkit::WaitUntil;

constexpr const char* kUser = "pad-user";
constexpr const char* kPassword = "pad-pass-1";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountEntries(const char* folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Reads until the peer closes or fails; false when the deadline passes with the connection still open.
bool SeesClose(int fd, double seconds) {
  char buffer[65536];
  return WaitUntil(
      [&] {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) return false;
        return recv(fd, buffer, sizeof buffer, 0) <= 0;
      },
      seconds);
}

bool EchoesThrough(int port, const std::string& text) {
  const int fd = zu::testkit::ConnectLoopback(port);
  if (fd < 0) return false;
  std::string back;
  const bool sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  char buffer[4096];
  while (sent && back.size() < text.size()) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000 * zu::testkit::kDeadlineFactor) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    back.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return back == text;
}

class AdbTunnelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitSshLibrary());
    pinFile_ = testing::TempDir() + "adb_pins_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove(pinFile_);
    server_ = std::make_unique<zu::sshd::SshServer>(zu::sshd::SshServerOptions{.user = kUser, .password = kPassword});
    ASSERT_TRUE(server_->Start());
    manager_.SetPinFile(pinFile_);
    manager_.SetStatusListener([this](const std::string& pad, int status) {
      std::lock_guard<std::mutex> guard(lock_);
      statuses_[pad].push_back(status);
    });
    manager_.SetDisconnectCommand([this](const std::string& address) {
      std::lock_guard<std::mutex> guard(lock_);
      disconnected_.push_back(address);
      if (adb_ != nullptr) adb_->Run({"disconnect", address});
    });
  }
  void TearDown() override {
    manager_.EndSSH();
    server_->Stop();
    std::filesystem::remove(pinFile_);
  }

  AdbConnectionInfo Info(int targetPort) const {
    AdbConnectionInfo info;
    info.sshHost = "127.0.0.1";
    info.sshPort = server_->Port();
    info.user = kUser;
    info.password = kPassword;
    info.targetHost = "127.0.0.1";
    info.targetPort = targetPort;
    return info;
  }
  std::vector<int> Statuses(const std::string& pad) {
    std::lock_guard<std::mutex> guard(lock_);
    return statuses_[pad];
  }
  int Seen(const std::string& pad, int status) {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count(statuses_[pad].begin(), statuses_[pad].end(), status));
  }
  std::vector<std::string> Disconnected() {
    std::lock_guard<std::mutex> guard(lock_);
    return disconnected_;
  }
  std::string Address(const std::string& pad) { return zu::win::utf::WideToUtf8(manager_.GetAddress(pad)); }
  int LocalPort(const std::string& pad) {
    const std::string address = Address(pad);
    return address.empty() ? 0 : std::stoi(address.substr(address.rfind(':') + 1));
  }

  std::string pinFile_;
  std::unique_ptr<zu::sshd::SshServer> server_;
  ADBConnectManager manager_;
  const zu::testkit::AdbTool* adb_ = nullptr;
  std::mutex lock_;
  std::map<std::string, std::vector<int>> statuses_;
  std::vector<std::string> disconnected_;
};

TEST_F(AdbTunnelTest, AdbRunsAShellCommandThroughTheTunnelAndConnectsAgainAfterADisconnect) {
  if (!zu::testkit::AdbTool::Available()) GTEST_SKIP() << "adb is not installed";
  zu::padsim::AdbDevice device({.padCode = "ZU10", .model = "ZU Pad X"});
  ASSERT_TRUE(device.Start());
  zu::testkit::AdbTool adb;
  adb_ = &adb;
  ASSERT_EQ(manager_.Connect("ZU10", Info(device.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU10", kAdbConnected) == 1; }));
  EXPECT_TRUE(manager_.IsConnected("ZU10"));
  // A pad whose tunnel is up is connected again at once, without a second tunnel or login.
  EXPECT_EQ(manager_.Connect("ZU10", Info(device.Port())), 0);
  EXPECT_EQ(manager_.TunnelCount(), 1);
  EXPECT_EQ(server_->LoginsAccepted(), 1);
  const std::string address = Address("ZU10");
  ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
  // The server's key is pinned at the first meeting.
  EXPECT_NE(ReadAll(pinFile_).find("127.0.0.1:" + std::to_string(server_->Port()) + " " +
                                   HostKeyPins::Hex(server_->HostKeySha256())),
            std::string::npos);

  zu::testkit::ToolResult r = adb.Run({"connect", address});
  ASSERT_NE(r.output.find("connected to " + address), std::string::npos) << r.output;
  r = adb.Run({"-s", address, "shell", "getprop", "ro.product.model"});
  EXPECT_NE(r.output.find("ZU Pad X"), std::string::npos) << r.output;

  // The client leaving is noticed at once: the tunnel waits for the next one on the same address.
  r = adb.Run({"disconnect", address});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU10", kAdbConnected) == 2; }));
  EXPECT_EQ(Address("ZU10"), address);
  r = adb.Run({"connect", address});
  ASSERT_NE(r.output.find("connected to " + address), std::string::npos) << r.output;
  r = adb.Run({"-s", address, "shell", "echo", "again"});
  EXPECT_NE(r.output.find("again"), std::string::npos) << r.output;

  // A second pad's tunnel: at the end each ends only its own adb connection.
  ASSERT_EQ(manager_.Connect("ZU11", Info(device.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU11", kAdbConnected) == 1; }));
  const std::string second = Address("ZU11");
  manager_.EndSSH();
  std::vector<std::string> ended = Disconnected();
  std::sort(ended.begin(), ended.end());
  std::vector<std::string> want = {address, second};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ended, want);
  EXPECT_EQ(Statuses("ZU11"), (std::vector<int>{kAdbConnected, kAdbClosed, kAdbFinished}));
  adb_ = nullptr;
}

// At exit the manager goes with its tunnels still up (no sign-out ended them): they end before the tables
// their threads report to.
TEST_F(AdbTunnelTest, AManagerGoingWithATunnelUpEndsItFirst) {
  zu::padsim::AdbDevice device({.padCode = "ZU13", .model = "ZU Pad X"});
  ASSERT_TRUE(device.Start());
  auto manager = std::make_unique<ADBConnectManager>();
  manager->SetPinFile(pinFile_);
  manager->SetStatusListener([this](const std::string& pad, int status) {
    std::lock_guard<std::mutex> guard(lock_);
    statuses_[pad].push_back(status);
  });
  manager->SetDisconnectCommand([](const std::string&) {});
  ASSERT_EQ(manager->Connect("ZU13", Info(device.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU13", kAdbConnected) == 1; }));
  manager.reset();
  EXPECT_EQ(Statuses("ZU13"), (std::vector<int>{kAdbConnected, kAdbClosed, kAdbFinished}));
}

TEST_F(AdbTunnelTest, AChangedHostKeyIsRefusedBeforeAnyPassword) {
  const std::string pin = "127.0.0.1:" + std::to_string(server_->Port()) + " " + HostKeyPins::Hex(KeyDigest{0xab});
  {
    std::ofstream out(pinFile_);
    out << pin << "\n";
  }
  ASSERT_EQ(manager_.Connect("ZU12", Info(9)), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU12", kAdbHostKeyRefused) == 1; }));
  EXPECT_EQ(Statuses("ZU12"), (std::vector<int>{kAdbClosed, kAdbHostKeyRefused}));
  EXPECT_EQ(server_->LoginsAccepted() + server_->LoginsRefused(), 0);
  EXPECT_EQ(ReadAll(pinFile_), pin + "\n");
  EXPECT_FALSE(manager_.IsConnected("ZU12"));
}

TEST_F(AdbTunnelTest, ARefusedPasswordRetriesWithoutEverConnecting) {
  server_->RefuseLogins(true);
  ASSERT_EQ(manager_.Connect("ZU13", Info(9)), 0);
  ASSERT_TRUE(WaitUntil([&] { return server_->LoginsRefused() >= 3; }));
  EXPECT_EQ(Seen("ZU13", kAdbConnected), 0);
  EXPECT_FALSE(manager_.IsConnected("ZU13"));
  manager_.Disconnect("ZU13");
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU13", kAdbFinished) == 1; }));
  EXPECT_EQ(Statuses("ZU13"), (std::vector<int>{kAdbClosed, kAdbFinished}));
}

// Far past one read of the server's socket: a side the pump stopped asking after a would-block and never
// woke for would stall, and bytes split between blocks would fail the MAC.
TEST_F(AdbTunnelTest, MegabytesBothWaysComeBackUnchangedAndADownloadArrivesWholeBeforeTheClose) {
  zu::testkit::ByteEnd echo(zu::testkit::ByteEnd::Mode::kEcho);
  ASSERT_TRUE(echo.Start());
  ASSERT_EQ(manager_.Connect("ZU15", Info(echo.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU15", kAdbConnected) == 1; }));
  const int fd = zu::testkit::ConnectLoopback(LocalPort("ZU15"));
  ASSERT_GE(fd, 0);
  std::string sent(6 * 1024 * 1024 + 12345, '\0');
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>((i * 131 + i / 4099) & 0xff);
  std::thread writer([fd, &sent] {
    for (size_t off = 0; off < sent.size();) {
      const ssize_t n = send(fd, sent.data() + off, std::min<size_t>(sent.size() - off, 100000), MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
  });
  SocketWithThread guard{fd, writer};
  std::string back;
  back.reserve(sent.size());
  char buffer[65536];
  EXPECT_TRUE(WaitUntil(
      [&] {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) back.append(buffer, static_cast<size_t>(n));
        return n <= 0 || back.size() >= sent.size();
      },
      30));
  ASSERT_EQ(back.size(), sent.size());
  EXPECT_TRUE(back == sent) << "the echoed bytes differ";

  // One way only, the pad's end closing after the last byte: nothing but the server's socket wakes the
  // pump, and every byte reaches the client before the close does.
  constexpr std::uint64_t kDownload = 8 * 1024 * 1024;
  zu::testkit::ByteEnd source(zu::testkit::ByteEnd::Mode::kSource, kDownload);
  ASSERT_TRUE(source.Start());
  ASSERT_EQ(manager_.Connect("ZU16", Info(source.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU16", kAdbConnected) == 1; }));
  const int down = zu::testkit::ConnectLoopback(LocalPort("ZU16"));
  ASSERT_GE(down, 0);
  std::uint64_t got = 0;
  bool closed = false;
  EXPECT_TRUE(WaitUntil(
      [&] {
        pollfd p{down, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) return false;
        const ssize_t n = recv(down, buffer, sizeof buffer, 0);
        if (n > 0) got += static_cast<std::uint64_t>(n);
        closed = n <= 0;
        return closed;
      },
      30));
  close(down);
  EXPECT_EQ(got, kDownload);
}

TEST_F(AdbTunnelTest, AChannelDroppedMidTransferClosesTheClientAndTheTunnelComesBack) {
  zu::testkit::ByteEnd echo(zu::testkit::ByteEnd::Mode::kEcho);
  ASSERT_TRUE(echo.Start());
  ASSERT_EQ(manager_.Connect("ZU14", Info(echo.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU14", kAdbConnected) == 1; }));
  const int port = LocalPort("ZU14");
  const int fd = zu::testkit::ConnectLoopback(port);
  ASSERT_GE(fd, 0);
  std::thread writer([fd] {
    const std::vector<char> piece(64 * 1024, 'x');
    for (int i = 0; i < 256; ++i) {
      if (send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) <= 0) break;
    }
  });
  SocketWithThread guard{fd, writer};
  std::uint64_t echoed = 0;
  char buffer[65536];
  ASSERT_TRUE(WaitUntil([&] {
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) echoed += static_cast<std::uint64_t>(n);
    return echoed >= 256 * 1024;
  }));
  server_->DropChannels();
  EXPECT_TRUE(SeesClose(fd, 10));
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU14", kAdbConnected) == 2; }, 30));  // a new login and forward
  EXPECT_EQ(LocalPort("ZU14"), port);
  EXPECT_TRUE(EchoesThrough(port, "after the drop"));
}

TEST_F(AdbTunnelTest, TwoHundredConnectAndEndCyclesLeaveNoThreadOrSocket) {
  zu::testkit::ByteEnd echo(zu::testkit::ByteEnd::Mode::kEcho);
  ASSERT_TRUE(echo.Start());
  // A first cycle starts what lives on for the process (the logger's thread), then the count is taken.
  ASSERT_EQ(manager_.Connect("ZU15", Info(echo.Port())), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU15", kAdbConnected) == 1; }));
  manager_.Disconnect("ZU15");
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU15", kAdbFinished) == 1; }));
  manager_.EndSSH();
  ASSERT_TRUE(InitSshLibrary());
  ASSERT_TRUE(WaitUntil([&] { return server_->SessionsRunning() == 0; }));
  const int threads = CountEntries("/proc/self/task");
  const int fds = CountEntries("/proc/self/fd");
  for (int i = 2; i <= 201; ++i) {
    ASSERT_EQ(manager_.Connect("ZU15", Info(echo.Port())), 0);
    ASSERT_TRUE(WaitUntil([&] { return Seen("ZU15", kAdbConnected) == i; })) << "cycle " << i;
    if (i % 50 == 0) {
      EXPECT_TRUE(EchoesThrough(LocalPort("ZU15"), "cycle")) << "cycle " << i;
    }
    manager_.Disconnect("ZU15");
    ASSERT_TRUE(WaitUntil([&] { return Seen("ZU15", kAdbFinished) == i; })) << "cycle " << i;
  }
  manager_.EndSSH();
  EXPECT_TRUE(WaitUntil([&] {
    // At most as many as before: a thread or socket of the first cycle may still have been ending at the count.
    return CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") <= fds &&
           server_->SessionsRunning() == 0;
  })) << CountEntries("/proc/self/task")
      << " threads (were " << threads << "), " << CountEntries("/proc/self/fd") << " descriptors (were " << fds << ")";
  for (const std::string& address : Disconnected()) EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
}

TEST_F(AdbTunnelTest, ATunnelThatCouldNotRestartIsDisconnectedWithoutHangingTheCaller) {
  ASSERT_EQ(manager_.Connect("ZU17", Info(9)), 0);
  AdbConnectionInfo noLogin = Info(9);
  noLogin.password.clear();
  EXPECT_EQ(manager_.Connect("ZU17", noLogin), -1);  // the old run is joined, the new one refused
  manager_.Disconnect("ZU17");                       // closes at once and reports it
  EXPECT_FALSE(manager_.IsConnected("ZU17"));
  EXPECT_EQ(Statuses("ZU17").back(), kAdbClosed);
}

TEST_F(AdbTunnelTest, AStalledServerDoesNotHoldUpARestartOrTheEnd) {
  server_->Stall(true);
  ASSERT_EQ(manager_.Connect("ZU16", Info(9)), 0);
  ASSERT_TRUE(WaitUntil([&] { return server_->SessionsRunning() >= 1; }));
  const auto start = std::chrono::steady_clock::now();
  // A restart stops the run that hangs in its handshake and joins its thread first.
  ASSERT_EQ(manager_.Connect("ZU16", Info(9)), 0);
  ASSERT_TRUE(WaitUntil([&] { return Seen("ZU16", kAdbFinished) == 1; }));
  manager_.EndSSH();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 3.0 * zu::testkit::kDeadlineFactor);  // the session's own time-out is 10 s
  EXPECT_EQ(Statuses("ZU16"), (std::vector<int>{kAdbClosed, kAdbFinished, kAdbClosed, kAdbFinished}));
  EXPECT_EQ(manager_.TunnelCount(), 0);
}

}  // namespace
}  // namespace adbtunnel
