// An SSH server on loopback for tests and the demo: password login, the host key it was started with, and
// direct-tcpip channels to loopback targets (the pad simulator's ADB ends). Tests script its faults:
//
//   zu::sshd::SshServer server({.user = "pad", .password = "secret"});
//   ASSERT_TRUE(server.Start());
//   ... connect a client to 127.0.0.1:server.Port(), pin server.HostKeySha256() ...
//   server.RefuseLogins(true);  // every password is refused
//   server.DropChannels();      // every open channel closes at once
//   server.Stall(true);         // new connections are accepted and then never answered
//
// Every call is safe from any thread. One thread accepts; each session runs on a thread of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zu::sshd {

struct SshServerOptions {
  std::string user{};
  std::string password{};
  // The host key file (OpenSSH private key format); made and written (mode 0600) when it does not exist,
  // so a restarted server keeps its key. Empty: a fresh key for this run only.
  std::string hostKeyPath{};
  // The algorithms offered in both directions, comma-separated; empty: the library's defaults.
  std::string ciphers{};
  std::string macs{};
  // One line per notable event (login, refusal, channel, drop); never a password.
  std::function<void(const std::string&)> onLog{};
};

class SshServer {
 public:
  explicit SshServer(SshServerOptions options);
  ~SshServer();  // stops
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  // Listens on 127.0.0.1 at the port (0: a free one); false when the key or the port can't be had.
  bool Start(int port = 0);
  // Ends every session and joins every thread.
  void Stop();
  int Port() const;

  // SHA-256 of the host key's public blob, as a client computes it from the key exchange.
  std::array<uint8_t, 32> HostKeySha256() const;
  // "[127.0.0.1]:<port> <type> <base64>" for an OpenSSH known-hosts file.
  std::string KnownHostsLine() const;

  void RefuseLogins(bool refuse);
  void DropChannels();
  void Stall(bool stall);

  int LoginsAccepted() const;
  int LoginsRefused() const;
  int ChannelsOpened() const;
  int SessionsRunning() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zu::sshd
