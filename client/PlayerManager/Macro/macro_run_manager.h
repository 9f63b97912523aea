// Running macro commands by name and the pads they run on.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "win/types.h"

// A running macro command: stops on request and tells the pads it runs on.
class MacroCmd {
 public:
  virtual ~MacroCmd() = default;
  virtual void Stop() = 0;
  void AddPad(const std::string& padCode);
  // The pad codes it runs on; empty codes are left out.
  std::vector<std::string> PadCodes() const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, int> pads_;
};

class MacroRunManager {
 public:
  static MacroRunManager* Instance();

  // The window told with kMsgMacroStopped when a command stops.
  void SetOwnerWnd(HWND owner);
  // A started command and the pads it runs on.
  void AddCmd(const std::string& name, std::shared_ptr<MacroCmd> cmd);
  bool IsPadRunning(const std::string& padCode) const;
  bool IsEmpty() const;
  // Stops the named command, frees its pads and tells the owner window.
  void StopCmd(const std::string& name);

 private:
  MacroRunManager() = default;

  mutable std::mutex lock_;
  HWND owner_ = nullptr;
  std::multiset<std::string> runningPads_;
  std::map<std::string, std::shared_ptr<MacroCmd>> cmds_;
};
