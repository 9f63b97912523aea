// The service's long-running work on pads: templates being made, template-copy tasks and the data
// transfers of exchanged pads. Each moves on the desk's clock (the steady clock plus what a test
// advanced), so a test moves it on without waiting. Tests also script failures here. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zu::demo {

class TaskDesk {
 public:
  // How long the work takes on the desk's clock.
  static constexpr int64_t kMakeMs = 20000;      // making a template
  static constexpr int64_t kCopyMs = 15000;      // copying a template onto one pad
  static constexpr int64_t kTransferMs = 20000;  // the data transfer of a lossless exchange

  // Result codes of the lossless check that send the user to the confirmation.
  static constexpr int kCodeLosslessWait = 1106220;
  static constexpr int kCodeLosslessNow = 1106221;

  int64_t NowMs() const;
  void Advance(int64_t ms);

  // Scripts for tests.
  // The next copy (or retry) onto this pad fails with the reason.
  void FailCopyOnce(const std::string& padCode, const std::string& reason);
  // The check of a copy refuses this pad.
  void SetUncopyable(const std::string& padCode, const std::string& reason);
  // The template being made from this pad ends in the failure state (11, 31, 90 or 91).
  void FailMaking(int64_t userPadId, int state);
  // Exchanges of this pad fail with the reason.
  void FailExchange(const std::string& padCode, const std::string& reason);
  // The lossless check answers this code (0, kCodeLosslessWait or kCodeLosslessNow) with the message.
  void SetLosslessCheck(int code, const std::string& message);
  // The data transfer of this pad ends in this state (11, 31, 90 or 91) in place of 100.
  void FailTransfer(int64_t userPadId, int state);
  // Whether the service offers copying templates at all (its copy-entrance answer); on unless a test says.
  std::atomic<bool> copyEntrance{true};

  struct Template {
    int id = 0;
    int64_t userId = 0;
    int64_t userPadId = 0;
    std::string name;
    int status = 0;  // 0 being made, 1 unused, 2 copying, 3 in use, 4 deleting, 5 failed
    int64_t startMs = 0;
    int failState = 0;  // the state the making ends in; 0: it succeeds
    std::string failReason;
    std::string romVersion, padType, padGrade;
    int64_t size = 0;
    int mountCount = 0;
  };
  struct CopyPad {
    int64_t userPadId = 0;
    std::string padCode, padName, padType, padGrade;
    int64_t expireTime = 0;
    int64_t startMs = 0;
    int64_t doneMs = 0;  // when the copy ends
    bool fails = false;
    std::string failReason;
  };
  struct CopyTask {
    int taskId = 0;
    int64_t userId = 0;
    int templateId = 0;
    std::string templateName, romVersion;
    std::vector<CopyPad> pads;
    bool read = false;
  };
  struct Transfer {
    int id = 0;
    int64_t userPadId = 0;
    int64_t startMs = 0;
    int seq = 0;
    int failState = 0;
  };

  // The progress of work at a time: percent 0..100.
  static int Percent(int64_t startMs, int64_t lengthMs, int64_t now);

  // What the endpoints share (the lock guards all below).
  std::mutex mutex;
  std::map<int, Template> templates;      // by id
  std::set<int64_t> seededUsers;          // users whose sample templates were made
  std::map<int, CopyTask> copyTasks;      // by task id
  std::map<int64_t, Transfer> transfers;  // by user pad id
  std::map<std::string, std::string> failCopyOnce, uncopyable, failExchange;
  std::map<int64_t, int> failMaking, failTransfer;
  int losslessCheckCode = 0;
  std::string losslessCheckMessage;
  int nextTemplateId = 7001;
  int nextTaskId = 3001;
  int nextTransferId = 9001;

 private:
  std::atomic<int64_t> advancedMs_{0};
};

}  // namespace zu::demo
