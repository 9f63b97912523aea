#include "AdbTunnel/adb_connect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libssh2.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "Log/yx_log.h"
#include "Util/base_thread.h"
#include "Util/command_run.h"
#include "Util/settings.h"

namespace adbtunnel {
namespace {

constexpr int kStepTimeoutMs = 10000;  // connect, handshake, login, channel: each at most this long
constexpr int kTeardownMs = 1000;      // a polite close of channel and session, then they are freed
constexpr int kMinBuffer = 64 * 1024;
constexpr unsigned long kReceiveWindow = 8 * 1024 * 1024;
constexpr std::size_t kMaxPadCode = 128;
constexpr std::size_t kMaxLogin = 1023;
constexpr std::size_t kReadAheadBytes = 256 * 1024;

enum : int {
  kServedUntilStopped = 0,
  kSocketFailed = -1,
  kConnectFailed = -2,
  kLoginRefused = -3,
  kChannelFailed = -4,
  kHostKeyChanged = -5,
};

// A waited call that a stop ended rather than the peer.
constexpr long kWoken = -1000;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void SetLinger(int fd) {
  linger l{1, 5};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

// Each SSH packet (and each piece for the client) goes out at once: a packet smaller than a segment
// would otherwise wait for the previous one's acknowledgement.
void SetNoDelay(int fd) {
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

using Clock = std::chrono::steady_clock;

// The session's receive call: the session's abstract pointer is the tunnel's read-ahead.
ssize_t RecvThroughReadAhead(libssh2_socket_t fd, void* buffer, size_t length, int, void** abstract) {
  return static_cast<SocketReadAhead*>(*abstract)->Recv(fd, buffer, length);
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

}  // namespace

AdbConnect::AdbConnect(const std::string& sshHost, int sshPort, const std::string& targetHost, int targetPort,
                       HostKeyPins pins, TunnelHooks hooks)
    : pins_(std::move(pins)), hooks_(std::move(hooks)), readAhead_(kReadAheadBytes) {
  info_.sshHost = sshHost.substr(0, 255);
  info_.sshPort = sshPort;
  info_.targetHost = targetHost.substr(0, 255);
  info_.targetPort = targetPort;
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bufferSize_ = std::max(CfgDtMgr::Instance()->GetInt("config_adb_space_size", 10485760), kMinBuffer);
}

AdbConnect::~AdbConnect() {
  // A run closes all it opened on its way out; a tunnel that is not running has nothing left to report.
  if (running_.load()) Stop();
  Join();
  CloseFd(wakeFd_);
}

int AdbConnect::Start(const std::string& padCode, const std::string& user, const std::string& password) {
  if (padCode.empty() || user.empty() || password.empty()) return -1;
  if (running_.load()) return 0;
  // A run that ended (or was asked to end) is finished and joined before the next one starts.
  Join();
  {
    std::lock_guard<std::mutex> guard(lock_);
    padCode_ = padCode.substr(0, kMaxPadCode);
    info_.user = user.substr(0, kMaxLogin);
    info_.password = password.substr(0, kMaxLogin);
  }
  std::uint64_t drained = 0;
  while (read(wakeFd_, &drained, sizeof drained) > 0) {
  }
  running_ = true;
  try {
    thread_ = std::thread([this] { DoRun(); });
    NameStdThread(&thread_, info_.sshHost);
  } catch (const std::system_error&) {
    running_ = false;
    return -1;
  }
  return 0;
}

void AdbConnect::Stop() {
  if (!running_.exchange(false)) {
    if (!thread_.joinable()) Close();
    return;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
  std::lock_guard<std::mutex> guard(waitLock_);
  waitCv_.notify_all();
}

void AdbConnect::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::string AdbConnect::GetAddress() const {
  std::lock_guard<std::mutex> guard(lock_);
  if (info_.localAddress.empty() || info_.localPort <= 0) return {};
  return info_.localAddress + ":" + std::to_string(info_.localPort);
}

bool AdbConnect::WaitStopFor(int ms) {
  std::unique_lock<std::mutex> guard(waitLock_);
  return waitCv_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return Stopping(); });
}

int AdbConnect::WaitSocket(int fd, short events, int timeoutMs, bool wakeable) const {
  pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
  const int n = poll(fds, wakeable ? 2 : 1, timeoutMs);
  if (n < 0) return errno == EINTR ? 0 : -1;
  if (wakeable && (fds[1].revents & POLLIN) != 0) return -1;
  return n > 0 ? 1 : 0;
}

template <class Call>
long AdbConnect::RetrySession(Call call, int timeoutMs, bool wakeable) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const long rc = call();
    if (rc != LIBSSH2_ERROR_EAGAIN) return rc;
    const int dirs = libssh2_session_block_directions(session_);
    short events = 0;
    if ((dirs & LIBSSH2_SESSION_BLOCK_INBOUND) != 0) events |= POLLIN;
    if ((dirs & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0) events |= POLLOUT;
    const int left = RemainingMs(deadline);
    if (left == 0) return LIBSSH2_ERROR_TIMEOUT;
    const int w = WaitSocket(sshSocket_, events == 0 ? POLLIN : events, left, wakeable);
    if (w < 0) return kWoken;
  }
}

void AdbConnect::DoRun() {
  if (info_.sshHost.empty() || info_.sshPort <= 0) {
    running_ = false;
    return;
  }
  int retries = CfgDtMgr::Instance()->GetInt("config_adb_retry_time", 100);
  bool keyRefused = false;
  while (!Stopping() && retries >= 0) {
    const int result = ConnectSSHAndSocket();
    if (result == kServedUntilStopped) break;
    if (result == kHostKeyChanged) {
      keyRefused = true;
      break;
    }
    YXLOG_E("ADBConnect::DoRun error, %d (local port %d)", result, info_.localPort);
    DisconnectSSH(false);
    CloseSockets();
    --retries;
    WaitStopFor(100);
  }
  RunDisconnectCmd();
  Close();
  PostStatus(keyRefused ? kAdbHostKeyRefused : kAdbFinished);
  running_ = false;
}

int AdbConnect::ConnectSSHAndSocket() {
  listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenSocket_ < 0) {
    YXLOG_E("ADBConnect::ConnectSSHAndSocket error (socket)");
    return kSocketFailed;
  }
  const int reuse = 1;
  setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  SetLinger(listenSocket_);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<std::uint16_t>(std::max(info_.localPort, 0)));
  socklen_t len = sizeof sa;
  if (bind(listenSocket_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    YXLOG_E("ADBConnect::ConnectSSHAndSocket error (bind %d)", errno);
    return kSocketFailed;
  }
  {
    // A port once chosen is kept for every later attempt of the run, so the user's address stays valid.
    std::lock_guard<std::mutex> guard(lock_);
    if (info_.localAddress.empty() || info_.localPort <= 0) {
      info_.localAddress = "127.0.0.1";
      info_.localPort = ntohs(sa.sin_port);
    }
  }
  if (listen(listenSocket_, SOMAXCONN) != 0) {
    YXLOG_E("ADBConnect::ConnectSSHAndSocket error (listen)");
    return kSocketFailed;
  }

  int result = kConnectFailed;
  while (!Stopping()) {
    result = ConnectSSH();
    if (result == kHostKeyChanged) return result;
    if (result == 0) {
      result = Login();
      break;
    }
    WaitStopFor(50);
  }
  if (Stopping()) return kServedUntilStopped;
  if (session_ == nullptr || channel_ == nullptr) {
    YXLOG_E("ADBConnect::ConnectSSHAndSocket ssh session or channle is null");
    return result != 0 ? result : kSocketFailed;
  }

  YXLOG_I("ADBConnect::ConnectSSHAndSocket wait connect, %s:%d", info_.localAddress.c_str(), info_.localPort);
  PostStatus(kAdbConnected);
  for (;;) {
    const int w = WaitSocket(listenSocket_, POLLIN, -1, true);
    if (w < 0) return Stopping() ? kServedUntilStopped : kSocketFailed;
    if (w == 0) continue;
    clientSocket_ = accept4(listenSocket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (clientSocket_ >= 0) break;
    if (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED) continue;
    YXLOG_E("ADBConnect::ConnectSSHAndSocket %s local close", padCode_.c_str());
    return kSocketFailed;
  }
  SetLinger(clientSocket_);
  SetNoDelay(clientSocket_);
  YXLOG_I("ADBConnect::ConnectSSHAndSocket read data");
  const int pumped = Pump();
  return Stopping() ? kServedUntilStopped : pumped;
}

int AdbConnect::ConnectSSH() {
  if (info_.localAddress.empty() || info_.localPort <= 0 || info_.targetHost.empty() || info_.targetPort <= 0 ||
      info_.password.empty() || info_.user.empty()) {
    return kConnectFailed;
  }
  in_addr host{};
  if (inet_pton(AF_INET, info_.sshHost.c_str(), &host) != 1) return kConnectFailed;
  sshSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (sshSocket_ < 0) return kConnectFailed;
  SetNoDelay(sshSocket_);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr = host;
  sa.sin_port = htons(static_cast<std::uint16_t>(info_.sshPort));
  if (connect(sshSocket_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    int error = errno;
    if (error == EINPROGRESS && WaitSocket(sshSocket_, POLLOUT, kStepTimeoutMs, true) == 1) {
      socklen_t len = sizeof error;
      getsockopt(sshSocket_, SOL_SOCKET, SO_ERROR, &error, &len);
    }
    if (error != 0) {
      CloseFd(sshSocket_);
      return kConnectFailed;
    }
  }
  readAhead_.Clear();
  LIBSSH2_SESSION* session = libssh2_session_init_ex(nullptr, nullptr, nullptr, &readAhead_);
  if (session == nullptr) {
    CloseFd(sshSocket_);
    return kConnectFailed;
  }
  libssh2_session_callback_set(session, LIBSSH2_CALLBACK_RECV, reinterpret_cast<void*>(&RecvThroughReadAhead));
  {
    std::lock_guard<std::mutex> guard(lock_);
    session_ = session;
  }
  // Non-blocking from the start, so a stop ends a handshake or login the server drags out.
  libssh2_session_set_blocking(session_, 0);
  const long rc = RetrySession([&] { return static_cast<long>(libssh2_session_handshake(session_, sshSocket_)); },
                               kStepTimeoutMs, true);
  if (rc != 0) {
    if (rc != kWoken) YXLOG_E("ADBConnect::ConnectSSH %ld", rc);
    DisconnectSSH(false);
    return kConnectFailed;
  }
  // The service names no key, so the first key met for this server is pinned and a different one refused
  // here, before the password goes anywhere.
  const char* hash = libssh2_hostkey_hash(session_, LIBSSH2_HOSTKEY_HASH_SHA256);
  if (hash == nullptr) {
    DisconnectSSH(false);
    return kConnectFailed;
  }
  KeyDigest digest{};
  std::memcpy(digest.data(), hash, digest.size());
  switch (pins_.Check(info_.sshHost, info_.sshPort, digest)) {
    case PinCheck::kFirstSeen:
      YXLOG_I("ADBConnect::ConnectSSH host key of %s:%d pinned (sha256 %s)", info_.sshHost.c_str(), info_.sshPort,
              HostKeyPins::Hex(digest).c_str());
      break;
    case PinCheck::kMatches: break;
    case PinCheck::kChanged:
      YXLOG_E("ADBConnect::ConnectSSH the host key of %s:%d changed (now sha256 %s); refused before login",
              info_.sshHost.c_str(), info_.sshPort, HostKeyPins::Hex(digest).c_str());
      DisconnectSSH(false);
      return kHostKeyChanged;
    case PinCheck::kNotStored:
      YXLOG_E("ADBConnect::ConnectSSH the host key of %s:%d can't be pinned (%s); not logging in",
              info_.sshHost.c_str(), info_.sshPort, pins_.Path().c_str());
      DisconnectSSH(false);
      return kConnectFailed;
  }
  return 0;
}

int AdbConnect::Login() {
  const long auth = RetrySession(
      [&] {
        return static_cast<long>(libssh2_userauth_password_ex(
            session_, info_.user.c_str(), static_cast<unsigned>(info_.user.size()), info_.password.c_str(),
            static_cast<unsigned>(info_.password.size()), nullptr));
      },
      kStepTimeoutMs, true);
  if (auth != 0) {
    if (auth != kWoken) YXLOG_E("ADBConnect::ConnectSSHAndSocket ssh fail");
    return kLoginRefused;
  }
  LIBSSH2_CHANNEL* channel = nullptr;
  const long opened = RetrySession(
      [&]() -> long {
        channel = libssh2_channel_direct_tcpip_ex(session_, info_.targetHost.c_str(), info_.targetPort,
                                                  info_.localAddress.c_str(), info_.localPort);
        return channel != nullptr ? 0 : static_cast<long>(libssh2_session_last_errno(session_));
      },
      kStepTimeoutMs, true);
  if (opened != 0 || channel == nullptr) {
    if (opened != kWoken) YXLOG_E("ADBConnect::ConnectSSHAndSocket %s channel fail", padCode_.c_str());
    return kChannelFailed;
  }
  std::lock_guard<std::mutex> guard(lock_);
  channel_ = channel;
  // A wider receive window than the library's default keeps the server sending while the client reads.
  unsigned int window = 0;
  RetrySession(
      [&] { return static_cast<long>(libssh2_channel_receive_window_adjust2(channel_, kReceiveWindow, 1, &window)); },
      kStepTimeoutMs, true);
  return 0;
}

int AdbConnect::Pump() {
  // One allocation per client, half for each direction; bytes are held until the other side took them.
  const std::size_t half = static_cast<std::size_t>(bufferSize_ / 2);
  // Left unfilled: only the pages the bytes reach are ever touched.
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[half * 2]);
  if (buffer == nullptr) return kSocketFailed;
  char* const toClient = buffer.get();
  char* const toChannel = buffer.get() + half;
  std::size_t toClientLen = 0, toClientOff = 0, toChannelLen = 0, toChannelOff = 0;
  // A side is asked again only once poll says it has something, or its last call moved bytes: a call
  // that would block costs a system call and finds nothing.
  bool channelMayRead = true, clientMayRead = true, clientMayWrite = true;
  while (!Stopping()) {
    bool progress = false;
    bool channelWouldBlock = false;
    if (toClientLen == 0 && channelMayRead) {
      const ssize_t n = libssh2_channel_read_ex(channel_, 0, toClient, half);
      if (n > 0) {
        toClientLen = static_cast<std::size_t>(n);
        toClientOff = 0;
        progress = true;
      } else if (n == LIBSSH2_ERROR_EAGAIN || n == 0) {
        channelWouldBlock = n == LIBSSH2_ERROR_EAGAIN;
        channelMayRead = false;
        if (libssh2_channel_eof(channel_) != 0) {
          YXLOG_I("ADBConnect::ReadSocketData openssh end, %d", info_.localPort);
          return kSocketFailed;
        }
      } else {
        YXLOG_E("ADBConnect::ReadSocketData ssh read error, %lld", static_cast<long long>(n));
        return kSocketFailed;
      }
    }
    // Straight from the read buffer; what the client does not take now stays for its next POLLOUT.
    if (toClientLen > toClientOff && clientMayWrite) {
      const ssize_t sent = send(clientSocket_, toClient + toClientOff, toClientLen - toClientOff, MSG_NOSIGNAL);
      if (sent > 0) {
        toClientOff += static_cast<std::size_t>(sent);
        progress = true;
      } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        YXLOG_E("ADBConnect::ReadSocketData %d", errno);
        return kSocketFailed;
      }
      if (toClientOff < toClientLen) clientMayWrite = false;
      if (toClientOff == toClientLen) toClientLen = toClientOff = 0;
    }
    if (toChannelLen == 0 && clientMayRead) {
      const ssize_t n = recv(clientSocket_, toChannel, half, 0);
      if (n > 0) {
        toChannelLen = static_cast<std::size_t>(n);
        toChannelOff = 0;
        progress = true;
      } else if (n == 0) {
        // The local client closed its end: this client is served.
        YXLOG_I("ADBConnect::SendSocketData %s local client left", padCode_.c_str());
        return kSocketFailed;
      } else if (errno == EAGAIN) {
        clientMayRead = false;
      } else if (errno != EINTR) {
        YXLOG_E("ADBConnect::SendSocketData %d", errno);
        return kSocketFailed;
      }
    }
    // The channel takes a packet per call: write until it is all out or the channel would block.
    while (toChannelLen > toChannelOff) {
      const ssize_t w = libssh2_channel_write_ex(channel_, 0, toChannel + toChannelOff, toChannelLen - toChannelOff);
      if (w == LIBSSH2_ERROR_EAGAIN) {
        channelWouldBlock = true;
        break;
      }
      if (w < 0) {
        YXLOG_E("ADBConnect::SendSocketData send error, ssh write error, %lld", static_cast<long long>(w));
        return kSocketFailed;
      }
      if (w == 0) break;
      toChannelOff += static_cast<std::size_t>(w);
      progress = true;
      // A write takes in the server's packets first; data among them is read on the next round.
      channelMayRead = true;
    }
    if (toChannelOff == toChannelLen) toChannelLen = toChannelOff = 0;
    if (progress) continue;
    // Nothing moved: sleep until the client, the server or a stop has something.
    // Bytes already read from the server's socket wake no poll.
    if (toClientLen == 0 && (readAhead_.Holding() || libssh2_poll_channel_read(channel_, 0) != 0)) {
      channelMayRead = true;
      continue;
    }
    short sshEvents = POLLIN;
    const int dirs = libssh2_session_block_directions(session_);
    if (channelWouldBlock && (dirs & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0) sshEvents |= POLLOUT;
    short clientEvents = 0;
    if (toChannelLen == 0) clientEvents |= POLLIN;
    if (toClientLen > 0) clientEvents |= POLLOUT;
    pollfd fds[3] = {{clientSocket_, clientEvents, 0}, {sshSocket_, sshEvents, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 3, 1000) < 0) {
      if (errno == EINTR) continue;
      YXLOG_E("ADBConnect::ReadSocketData %d, %d", errno, errno);
      return kSocketFailed;
    }
    // Errors and hang-ups are met by the next call on that side.
    constexpr short kGone = POLLERR | POLLHUP;
    if ((fds[0].revents & (POLLIN | kGone)) != 0) clientMayRead = true;
    if ((fds[0].revents & (POLLOUT | kGone)) != 0) clientMayWrite = true;
    if (fds[1].revents != 0) channelMayRead = true;
  }
  return kServedUntilStopped;
}

void AdbConnect::DisconnectSSH(bool post) {
  try {
    std::lock_guard<std::mutex> guard(lock_);
    if (channel_ != nullptr) {
      RetrySession([&] { return static_cast<long>(libssh2_channel_close(channel_)); }, kTeardownMs, false);
      RetrySession([&] { return static_cast<long>(libssh2_channel_wait_closed(channel_)); }, kTeardownMs, false);
      libssh2_channel_free(channel_);
      channel_ = nullptr;
    }
    if (session_ != nullptr) {
      if (sshSocket_ >= 0) {
        RetrySession(
            [&] {
              return static_cast<long>(
                  libssh2_session_disconnect_ex(session_, SSH_DISCONNECT_BY_APPLICATION, "Close", ""));
            },
            kTeardownMs, false);
      }
      libssh2_session_free(session_);
      session_ = nullptr;
    }
    CloseFd(sshSocket_);
  } catch (const std::exception& e) {
    YXLOG_E("ADBConnect::DisconnectSSH %s", e.what());
  }
  if (post) PostStatus(kAdbClosed);
}

void AdbConnect::CloseSockets() {
  CloseFd(listenSocket_);
  CloseFd(clientSocket_);
}

void AdbConnect::Close() {
  DisconnectSSH(true);
  CloseSockets();
  std::lock_guard<std::mutex> guard(lock_);
  info_.localPort = 0;
  info_.localAddress.clear();
}

void AdbConnect::RunAdbDisconnect(const std::string& address) {
  if (CommonUtil::RunAndWait({"adb", "disconnect", address}, "") != 0) {
    YXLOG_E("ADBConnect::RunDisconnectCmd adb disconnect %s", address.c_str());
  }
}

void AdbConnect::RunDisconnectCmd() {
  const std::string address = GetAddress();
  if (address.empty()) return;
  YXLOG_I("ADBConnect::RunDisconnectCmd adb disconnect %s", address.c_str());
  if (hooks_.disconnectAddress) hooks_.disconnectAddress(address);
}

void AdbConnect::PostStatus(int status) {
  YXLOG_I("ADBConnect::PostConnectResultMessage %s status = %d", padCode_.c_str(), status);
  status_ = status;
  if (padCode_.empty()) return;
  // The address table is right before anyone hears of the status: whoever is told "connected" may ask for the
  // address at once.
  if (status == kAdbConnected) {
    if (hooks_.setAddress) hooks_.setAddress(padCode_, GetAddress());
  } else if (hooks_.removeAddress) {
    hooks_.removeAddress(padCode_);
  }
  if (hooks_.onStatus) hooks_.onStatus(padCode_, status);
}

}  // namespace adbtunnel
