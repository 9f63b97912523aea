// The process-wide owner of the pads' ADB tunnels and of the table of their local addresses. The ADB
// window registers itself as the manager's window (ShowADBUI opens it; the tunnels' states reach it as
// message 21158). The main program calls EndSSH once at shut-down.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "AdbTunnel/adb_connect.h"
#include "win/types.h"

namespace adbtunnel {

// A tunnel's state for the ADB window: wParam a heap copy of the pad code (strdup; the receiver frees it
// with free), lParam the status.
inline constexpr UINT kAdbConnectResultMessage = 21158;

// The pad data the menus hand to the window. The id is kept whole: pad ids are 64-bit.
struct AdbPadData {
  std::int64_t padId = 0;
  std::string padName;
};

// The ADB window as the manager sees it.
class AdbWindowHost {
 public:
  virtual ~AdbWindowHost() = default;
  virtual void ShowPads(const std::map<std::string, AdbPadData>& pads) = 0;
  virtual HWND Handle() const = 0;
  virtual void HideAndDestroy() = 0;
};

// libssh2_init once per process; false when it failed.
bool InitSshLibrary();

class ADBConnectManager {
 public:
  static ADBConnectManager* Instance();
  ADBConnectManager();
  virtual ~ADBConnectManager();

  void SetWindowHost(AdbWindowHost* host);
  // An empty map does nothing; otherwise the window loads the pads and shows itself.
  void ShowADBUI(const std::map<std::string, AdbPadData>& pads);

  // 0 when the pad's tunnel runs or was started, -1 for a missing field or a failed start.
  int Connect(const std::string& padCode, const AdbConnectionInfo& info);
  void Disconnect(const std::string& padCode);
  bool IsConnected(const std::string& padCode) const;
  std::wstring GetAddress(const std::string& padCode) const;
  void SetAddress(const std::string& padCode, const std::string& address);
  void RemoveAddress(const std::string& padCode);
  // Stops every tunnel, waits for each thread, deletes them; each ends its own adb connection.
  void EndSSH();

  // Seams for tests and the demo: the pin file (default: the user's data folder), the command that ends
  // the user's adb connection to an address (default: adb disconnect), and a listener of every status.
  void SetPinFile(const std::string& path);
  void SetDisconnectCommand(std::function<void(const std::string& address)> command);
  void SetStatusListener(std::function<void(const std::string& padCode, int status)> listener);
  int TunnelCount() const;

 private:
  TunnelHooks MakeHooks();

  mutable std::mutex lock_;
  std::map<std::string, std::unique_ptr<AdbConnect>> tunnels_;
  std::map<std::string, std::string> addresses_;
  AdbWindowHost* window_ = nullptr;
  std::string pinFile_;
  std::function<void(const std::string&)> disconnectCommand_;
  std::function<void(const std::string&, int)> statusListener_;
};

}  // namespace adbtunnel
