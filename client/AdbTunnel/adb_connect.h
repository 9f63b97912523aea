// One pad's ADB tunnel: a worker thread that logs in to the pad's SSH server with a password, opens one
// direct-tcpip channel to the pad's adb end, listens on a loopback port and moves bytes between the one
// local client (the user's adb) and the channel as they arrive.
//
// Every wait (connect, handshake, login, channel, accept, the pump) also watches a wake-up descriptor,
// so Stop() ends the thread promptly in any phase, and the owner joins it (Join) before it restarts or
// deletes the tunnel.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "AdbTunnel/adb_connection_info.h"
#include "AdbTunnel/host_key_pins.h"
#include "AdbTunnel/socket_read_ahead.h"

struct _LIBSSH2_SESSION;
struct _LIBSSH2_CHANNEL;

namespace adbtunnel {

// What a tunnel tells its owner; each may be empty. Called on the tunnel's thread.
struct TunnelHooks {
  std::function<void(const std::string& padCode, int status)> onStatus;
  std::function<void(const std::string& padCode, const std::string& address)> setAddress;
  std::function<void(const std::string& padCode)> removeAddress;
  // Ends the user's adb connection to the tunnel's own address ("127.0.0.1:<port>") when a run ends.
  std::function<void(const std::string& address)> disconnectAddress;
};

class AdbConnect {
 public:
  AdbConnect(const std::string& sshHost, int sshPort, const std::string& targetHost, int targetPort, HostKeyPins pins,
             TunnelHooks hooks);
  ~AdbConnect();  // stops and joins
  AdbConnect(const AdbConnect&) = delete;
  AdbConnect& operator=(const AdbConnect&) = delete;

  // -1 when the pad code, user or password is empty; otherwise keeps them and starts the thread unless it
  // runs (a thread that already ended is joined first).
  int Start(const std::string& padCode, const std::string& user, const std::string& password);
  // Asks the thread to end; returns at once. Without a thread it closes everything now.
  void Stop();
  // Waits for the thread to end (after Stop it ends within a poll round and its teardown).
  void Join();
  bool IsRunning() const { return running_.load(); }

  int GetStatus() const { return status_.load(); }
  // "<local address>:<local port>" once both are set, else empty.
  std::string GetAddress() const;
  const std::string& PadCode() const { return padCode_; }

  // The default disconnect: "adb disconnect <address>", an argument list, never a shell.
  static void RunAdbDisconnect(const std::string& address);

 private:
  void DoRun();
  int ConnectSSHAndSocket();
  int ConnectSSH();
  int Login();
  int Pump();
  // Runs a libssh2 call until it stops asking to be called again; waits on the session's socket.
  template <class Call>
  long RetrySession(Call call, int timeoutMs, bool wakeable);
  int WaitSocket(int fd, short events, int timeoutMs, bool wakeable) const;
  void DisconnectSSH(bool post);
  void CloseSockets();
  void Close();
  void RunDisconnectCmd();
  void PostStatus(int status);
  bool WaitStopFor(int ms);
  bool Stopping() const { return !running_.load(); }

  HostKeyPins pins_;
  TunnelHooks hooks_;
  mutable std::mutex lock_;  // the connection record, the session and channel while they are torn down
  std::string padCode_;
  AdbConnectionInfo info_;
  std::atomic<int> status_{kAdbCreated};
  std::atomic<bool> running_{false};
  int wakeFd_ = -1;  // an eventfd, readable once a stop was asked
  std::thread thread_;
  std::mutex waitLock_;
  std::condition_variable waitCv_;

  int sshSocket_ = -1;
  int listenSocket_ = -1;
  int clientSocket_ = -1;
  _LIBSSH2_SESSION* session_ = nullptr;
  _LIBSSH2_CHANNEL* channel_ = nullptr;
  // The session reads the server's socket through it (the library asks for 16 KiB at a time).
  SocketReadAhead readAhead_;
  std::int64_t bufferSize_ = 10485760;
};

}  // namespace adbtunnel
