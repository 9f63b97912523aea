// The process-wide follower of template work: polls the progress of templates being made on its own
// thread and posts each row to the windows that show it, owns the one template-copy window, and
// routes the device list's template replies (copy checks, copy-progress lists) to it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetCore/result_records.h"
#include "PadStore/pad_info.h"
#include "PadTemplate/template_records.h"
#include "Util/base_thread.h"
#include "win/types.h"

class PadBatchCopyUI;

class PadTemplateManager : public BaseThread {
 public:
  static PadTemplateManager* Instance();

  // Pads whose template is being made (ids below 0 are ignored); watching starts the thread.
  void WatchPad(int64_t userPadId);
  void UnwatchPad(int64_t userPadId);
  std::vector<int64_t> WatchedPads() const;

  // Request 196 for the receiver window. Unless forced, at most one each 5000 ms. No receiver: the
  // thread fetches the list and watches every template still being made. False when nothing was sent.
  bool ReqPadTemplateList(HWND receiver, bool force);

  // The template-making window for the pad, modal over the main window.
  void ShowMakeWindow(const PadInfo& pad);
  // The copy entry after the check of one pad (request 200): rule, confirmation, then the copy window.
  void StartCopyFromTemplate(const std::string& padCode, int64_t userPadId, int templateId,
                             const std::list<PadCopyCheckData>* checks);
  // A copy-progress list (request 204 to the device list): the tasks it names are announced.
  void OnCopyProgressList(std::unique_ptr<std::list<PadCopyProgressData>> list);
  void GetCopyTasks(std::vector<PadCopyProgressData>& out) const;
  void OpenCopyTask(int taskId);
  void ShowCopyWindow();
  // The copy window while it exists (created on first need), else null.
  PadBatchCopyUI* CopyWindow() const { return copyWindow_; }
  void ReleaseCopyWindow();

  int GetPollInterval() const { return pollIntervalSec_.load(); }
  void SetPollInterval(int seconds) { pollIntervalSec_ = seconds; }
  bool CopyEntrance() const { return copyEntrance_.load(); }
  HWND Receiver() const { return receiver_.load(); }

  // One poll of the watched pads (the thread's step; tests call it).
  void PollOnce();
  // Ends the thread and waits for it (the client's end).
  void Shutdown();

 protected:
  void DoRun() override;

 private:
  PadTemplateManager();
  PadBatchCopyUI* EnsureCopyWindow();
  void ReadEntrance();
  void FetchTemplateList();
  void Publish(std::unique_ptr<TemplateProgressRecord> record);
  // Starts the body unless it runs; a body started now belongs to the generation Shutdown ends next.
  void StartPolling();
  bool SleepInterval(std::uint64_t generation);
  bool Ended(std::uint64_t generation) const { return generation_.load() != generation; }

  std::atomic<int> pollIntervalSec_{5};
  std::atomic<bool> copyEntrance_{false};
  // Each Shutdown ends a generation: a body, even one a timed-out stop left behind or one that begins only
  // after the shutdown, runs while the generation it was started for lasts (under wakeLock_ to change).
  std::atomic<std::uint64_t> generation_{0};
  std::uint64_t bodyGeneration_ = 0;
  std::atomic<bool> listWanted_{false};
  std::atomic<HWND> receiver_{nullptr};
  mutable std::mutex lock_;
  std::vector<int64_t> watchList_;
  std::vector<PadCopyProgressData> copyTasks_;
  int64_t lastListRequestMs_ = 0;         // UI thread
  PadBatchCopyUI* copyWindow_ = nullptr;  // UI thread
  std::mutex wakeLock_;
  std::condition_variable wake_;
};
