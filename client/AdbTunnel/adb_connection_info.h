// What one pad's ADB tunnel needs: the pad's SSH server and login, the far end of the channel, and the
// local address the user's adb connects to.
#pragma once

#include <cstdint>
#include <string>

namespace adbtunnel {

struct AdbConnectionInfo {
  std::string password;
  std::string user;
  std::string localAddress;    // shown to the user; empty until the tunnel listens
  std::int32_t localPort = 0;  // 0 or less: not chosen yet
  std::string sshHost;         // dotted IPv4, never resolved
  std::int32_t sshPort = 0;
  std::string targetHost;
  std::int32_t targetPort = 0;
  std::int32_t extra1 = 0;  // carried with the record, not used by the tunnel
  std::int32_t extra2 = 0;
};

// Statuses a tunnel reports (the ADB window's row states).
enum AdbStatus : int {
  kAdbCreated = -1,
  kAdbConnected = 0,       // the channel is open, waiting for or serving the local client
  kAdbClosed = 1,          // the tunnel's sockets and session are closed
  kAdbFinished = 2,        // the tunnel's thread ended
  kAdbHostKeyRefused = 3,  // the thread ended because the server showed another host key than the pinned one
};

}  // namespace adbtunnel
