// Facts about the machine sent with requests, reports and crash texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "singleton.h"

namespace util {

// Where the machine's facts come from; tests replace parts of it.
struct SysFacts {
  std::function<std::string()> boardSerial;       // raw serial tool output ("SerialNumber ...")
  std::function<std::string()> outboundMac;       // "AA:BB:..." or empty
  std::function<std::pair<int, int>()> workArea;  // desktop work area
};

// Never destroyed: worker threads (logger, reports) read it until the process ends.
class CSysInfo : public tovk::heap_singleton<CSysInfo> {
 public:
  CSysInfo();
  std::string GetMachineId();
  std::string GetMac();
  std::string GetSystemName();
  std::string GetCpuName();
  std::string GetCpuDescription();
  std::string GetBiosFamily();
  std::string GetMemoryText();
  double GetAvailMemoryGb();
  std::pair<int, int> GetWorkAreaSize();
  int GetWorkAreaWidth() { return GetWorkAreaSize().first; }
  int GetWorkAreaHeight() { return GetWorkAreaSize().second; }
  std::string GetUuid();
  void SetUuid(const std::string& text);
  bool Is64BitSystem();
  // True when the environment's locale is not "zh-CN" ("zh_CN.UTF-8" counts as "zh-CN").
  bool NeedsAreaPrompt();
  // LC_ALL, else LC_CTYPE, else LANG, without codeset and modifier, "_" as "-"; empty when none is set.
  static std::string EnvironmentLocaleName();
  // Tests hand in the locale variables (name to value; nullopt goes back to the environment): the process's
  // environment cannot be changed while other threads read it.
  static void SetLocaleVariables(std::optional<std::map<std::string, std::string>> variables);
  bool IsChineseSystem() const { return chinese_; }
  std::string GetErrorText(int code);
  bool IsWalletPayModeVisible();
  void SetWalletCount(bool reset, int count);
  void SetWalletThreshold(int threshold) { walletThreshold_ = threshold; }

  static std::string MakeGuid();
  static std::string CpuIdText();
  static std::string OsNameFor(int major, int minor, int build, bool x64);
  // Primary screen size in pixels (the crash report's "crl").
  static std::pair<int, int> ScreenSize();
  // "Comms\sys1238.sys" below the local application-data folder.
  static std::string MachineIdCachePath();
  static std::string SerialFromOutput(const std::string& output);

  void SetFacts(SysFacts facts);
  void ResetCachesForTest();

 private:
  void InitCPUID();
  std::string LocaleName();

  std::mutex lock_;
  std::mutex idLock_;  // held while the machine id is worked out
  SysFacts facts_;
  std::string osName_, cpuDesc_, uuid_, machineId_, cpuName_, mac_, bios_;
  bool macDone_ = false;
  int walletThreshold_ = 0;
  int walletCount_ = -1;
  bool chinese_ = false;
};

}  // namespace util
