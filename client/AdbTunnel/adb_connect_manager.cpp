#include "AdbTunnel/adb_connect_manager.h"

#include <libssh2.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Log/yx_log.h"
#include "win/utf.h"
#include "win/window.h"

namespace adbtunnel {
namespace {

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}
bool g_libraryReady = false;  // under LibraryLock

}  // namespace

bool InitSshLibrary() {
  std::lock_guard<std::mutex> guard(LibraryLock());
  if (!g_libraryReady) g_libraryReady = libssh2_init(0) == 0;
  return g_libraryReady;
}

ADBConnectManager* ADBConnectManager::Instance() {
  static ADBConnectManager manager;
  return &manager;
}

ADBConnectManager::ADBConnectManager() : disconnectCommand_(&AdbConnect::RunAdbDisconnect) {}

namespace {
// Asks every tunnel first, so they end side by side; each thread is joined before its tunnel goes.
void EndTunnels(std::map<std::string, std::unique_ptr<AdbConnect>>& tunnels) {
  for (auto& [code, tunnel] : tunnels) tunnel->Stop();
  for (auto& [code, tunnel] : tunnels) tunnel->Join();
  tunnels.clear();
}
}  // namespace

// Tunnels still up at exit end while the tables their threads report to are still there.
ADBConnectManager::~ADBConnectManager() {
  std::map<std::string, std::unique_ptr<AdbConnect>> tunnels;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tunnels.swap(tunnels_);
    window_ = nullptr;
  }
  EndTunnels(tunnels);
}

void ADBConnectManager::SetWindowHost(AdbWindowHost* host) {
  std::lock_guard<std::mutex> guard(lock_);
  window_ = host;
}

void ADBConnectManager::ShowADBUI(const std::map<std::string, AdbPadData>& pads) {
  if (pads.empty()) return;
  AdbWindowHost* window = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    window = window_;
  }
  if (window != nullptr) window->ShowPads(pads);
}

TunnelHooks ADBConnectManager::MakeHooks() {
  TunnelHooks hooks;
  hooks.onStatus = [this](const std::string& padCode, int status) {
    HWND target = nullptr;
    std::function<void(const std::string&, int)> listener;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (window_ != nullptr) target = window_->Handle();
      listener = statusListener_;
    }
    if (target != nullptr) {
      char* copy = strdup(padCode.c_str());
      if (PostMessageW(target, kAdbConnectResultMessage, reinterpret_cast<WPARAM>(copy), status) == FALSE) {
        std::free(copy);
      }
    }
    if (listener) listener(padCode, status);
  };
  hooks.setAddress = [this](const std::string& padCode, const std::string& address) { SetAddress(padCode, address); };
  hooks.removeAddress = [this](const std::string& padCode) { RemoveAddress(padCode); };
  hooks.disconnectAddress = [this](const std::string& address) {
    std::function<void(const std::string&)> command;
    {
      std::lock_guard<std::mutex> guard(lock_);
      command = disconnectCommand_;
    }
    if (command) command(address);
  };
  return hooks;
}

int ADBConnectManager::Connect(const std::string& padCode, const AdbConnectionInfo& info) {
  if (padCode.empty()) return -1;
  if (!InitSshLibrary()) {
    YXLOG_E("ADBConnectManager::Connect init ssh fail");
    return -1;
  }
  AdbConnect* tunnel = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = tunnels_.find(padCode);
    if (it != tunnels_.end()) tunnel = it->second.get();
  }
  if (tunnel != nullptr) {
    if (tunnel->GetStatus() == kAdbConnected && tunnel->IsRunning()) return 0;
    // The old run ends and its thread is joined before the tunnel starts again (outside the lock: the
    // thread takes it to update the addresses on its way out).
    tunnel->Stop();
    tunnel->Join();
  } else {
    if (info.sshHost.empty() || info.sshPort <= 0 || info.targetHost.empty() || info.targetPort <= 0 ||
        info.user.empty() || info.password.empty()) {
      return -1;
    }
    std::lock_guard<std::mutex> guard(lock_);
    HostKeyPins pins = pinFile_.empty() ? HostKeyPins::ForCurrentUser() : HostKeyPins(pinFile_);
    auto made = std::make_unique<AdbConnect>(info.sshHost, info.sshPort, info.targetHost, info.targetPort,
                                             std::move(pins), MakeHooks());
    tunnel = made.get();
    tunnels_[padCode] = std::move(made);
  }
  if (tunnel->Start(padCode, info.user, info.password) != 0) {
    YXLOG_E("ADBConnectManager::Connect %s error %p", padCode.c_str(), static_cast<void*>(tunnel));
    return -1;
  }
  return 0;
}

void ADBConnectManager::Disconnect(const std::string& padCode) {
  AdbConnect* tunnel = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = tunnels_.find(padCode);
    if (it != tunnels_.end()) tunnel = it->second.get();
  }
  // Outside the lock: a tunnel without a thread closes at once and reports it, which takes the lock.
  if (tunnel != nullptr) tunnel->Stop();
}

bool ADBConnectManager::IsConnected(const std::string& padCode) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = addresses_.find(padCode);
  return it != addresses_.end() && !it->second.empty();
}

std::wstring ADBConnectManager::GetAddress(const std::string& padCode) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = tunnels_.find(padCode);
  return it == tunnels_.end() ? std::wstring() : zu::win::utf::Utf8ToWide(it->second->GetAddress());
}

void ADBConnectManager::SetAddress(const std::string& padCode, const std::string& address) {
  std::lock_guard<std::mutex> guard(lock_);
  addresses_[padCode] = address;
}

void ADBConnectManager::RemoveAddress(const std::string& padCode) {
  std::lock_guard<std::mutex> guard(lock_);
  addresses_.erase(padCode);
}

void ADBConnectManager::EndSSH() {
  std::map<std::string, std::unique_ptr<AdbConnect>> tunnels;
  AdbWindowHost* window = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tunnels.swap(tunnels_);
    window = window_;
  }
  EndTunnels(tunnels);
  {
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (g_libraryReady) libssh2_exit();
    g_libraryReady = false;
  }
  if (window != nullptr) window->HideAndDestroy();
  // Each tunnel ended the user's adb connection to its own address; other adb connections stay.
  YXLOG_I("ADBConnectManager::EndSSH disconnect all");
}

void ADBConnectManager::SetPinFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  pinFile_ = path;
}

void ADBConnectManager::SetDisconnectCommand(std::function<void(const std::string&)> command) {
  std::lock_guard<std::mutex> guard(lock_);
  disconnectCommand_ = std::move(command);
}

void ADBConnectManager::SetStatusListener(std::function<void(const std::string&, int)> listener) {
  std::lock_guard<std::mutex> guard(lock_);
  statusListener_ = std::move(listener);
}

int ADBConnectManager::TunnelCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(tunnels_.size());
}

}  // namespace adbtunnel
