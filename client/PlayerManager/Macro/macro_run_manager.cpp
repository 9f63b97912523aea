#include "PlayerManager/Macro/macro_run_manager.h"

#include "Log/yx_log.h"
#include "Util/window_messages.h"
#include "win/window.h"

void MacroCmd::AddPad(const std::string& padCode) {
  std::lock_guard<std::mutex> guard(lock_);
  pads_[padCode] = 1;
}

std::vector<std::string> MacroCmd::PadCodes() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> codes;
  for (const auto& [code, unused] : pads_) {
    if (!code.empty()) codes.push_back(code);
  }
  return codes;
}

MacroRunManager* MacroRunManager::Instance() {
  static MacroRunManager instance;
  return &instance;
}

void MacroRunManager::SetOwnerWnd(HWND owner) {
  std::lock_guard<std::mutex> guard(lock_);
  owner_ = owner;
}

void MacroRunManager::AddCmd(const std::string& name, std::shared_ptr<MacroCmd> cmd) {
  if (name.empty() || !cmd) return;
  const auto codes = cmd->PadCodes();
  std::lock_guard<std::mutex> guard(lock_);
  cmds_[name] = std::move(cmd);
  runningPads_.insert(codes.begin(), codes.end());
}

bool MacroRunManager::IsPadRunning(const std::string& padCode) const {
  if (padCode.empty()) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return runningPads_.count(padCode) != 0;
}

bool MacroRunManager::IsEmpty() const {
  std::lock_guard<std::mutex> guard(lock_);
  return cmds_.empty();
}

void MacroRunManager::StopCmd(const std::string& name) {
  if (name.empty()) return;
  std::shared_ptr<MacroCmd> cmd;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = cmds_.find(name);
    if (it == cmds_.end()) return;
    cmd = std::move(it->second);
    cmds_.erase(it);
    if (!cmd) return;
  }
  YXLOG_W("stop %s", name.c_str());
  cmd->Stop();
  const auto codes = cmd->PadCodes();  // under the command's lock only
  HWND owner = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::string& code : codes) {
      const auto it = runningPads_.find(code);
      if (it != runningPads_.end()) runningPads_.erase(it);
    }
    owner = owner_;
  }
  if (!owner) return;
  auto* copy = new std::string(name);
  if (!PostMessageW(owner, kMsgMacroStopped, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
}
