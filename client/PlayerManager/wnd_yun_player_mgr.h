// Three messages of the play hosts that concern the pad rather than its
// window: deep-reboot results (12), recovery asked for (13) and pad ids
// handed over (10).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "win/types.h"

class WndYunPlayerMgr {
 public:
  // To the main window (sent): reset this pad; wParam is the whole pad id.
  static constexpr UINT kResetPadMessage = 21138;

  // True when the message was handled here.
  bool OnRecvWndData(const std::string& padCode, std::int32_t id, const std::string& text);

  struct DeepRebootResult {
    std::string text;
    std::string depthInfoIds;
    std::string migrationReceipt;
    bool ios = false;
  };
  bool GetDeepRebootResult(const std::string& padCode, DeepRebootResult& out);

 private:
  void OnDeepRebootResult(const std::string& padCode, const std::string& text);
  void OnReset(const std::string& padCode);
  void OnPadIds(const std::string& padCode, const std::string& text);

  std::mutex lock_;
  std::map<std::string, DeepRebootResult> deepReboots_;
};
