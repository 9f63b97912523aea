// The window of one template-copy task: the templates the user may copy from, which of the chosen pads
// can take the copy, confirmation, the task's progress on a timer, a retry for failed pads and the
// outcome. Hidden, the task and its polling go on. PadTemplateManager owns the one instance.
#pragma once

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"
#include "PadStore/pad_info.h"

class PadBatchCopyUI : public WndBaseUI {
 public:
  enum Mode { kIdle = 0, kReady = 2, kCopying = 3, kFinished = 4 };
  static constexpr UINT_PTR kProgressTimer = 21151;

  struct Candidate {
    std::string padCode;
    int64_t userPadId = -1;
    std::string padName, templateName, padType;
    bool copyable = false;
  };

  explicit PadBatchCopyUI(HWND mainWindow);

  // One pad's copy started after its confirmation (template id, task id, userPadId).
  void StartTask(int templateId, int taskId, int64_t userPadId);
  // The pads a copy is to check and start for: the templates are listed and the first is checked.
  void ChoosePads(const std::vector<PadInfo>& pads);
  void ReadTask(int taskId);
  void Show();
  void Hide(bool reset);
  void Reset();

  int TaskId() const { return taskId_; }
  int CurrentMode() const { return mode_; }
  int Successes() const { return successCount_; }
  int Failures() const { return failureCount_; }
  int Copying() const { return copyingCount_; }
  std::string FailedIds() const { return failedUserPadIds_; }
  // The pad codes a copy of the selected template goes to: the copyable candidates only.
  std::string CopyCodes() const;

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Init();
  void SetMode(int mode);
  void StartTimer();
  void StopTimer();
  void ShowTemplates();
  void SelectTemplate(int index);
  void CheckSelected();
  void ShowChecks(const std::list<PadCopyCheckData>& checks);
  void ProgressStep(const PadCopyProgressData& entry);
  void RebuildFrom(const PadCopyProgressData& entry);
  void StartCopy();
  void Retry();
  void RemoveCandidate(int64_t userPadId);
  void Recount();
  void ShowCounters();
  void AddPadRow(const Candidate& c, bool copyable);
  void AddTemplateRow(const PadTemplateInfo& t, bool selected);
  DuiLib::CControlUI* RowOf(int64_t userPadId) const;
  void Box(const OPERATION_DATA& record);

  HWND main_;
  int taskId_ = -1;
  int templateId_ = -1;
  std::string templateName_;
  int successCount_ = 0, failureCount_ = 0, copyingCount_ = 0;
  int mode_ = kIdle;
  mutable std::mutex lock_;
  std::vector<Candidate> candidates_;
  std::string failedUserPadIds_;
  int selectedTemplate_ = 0;
  std::vector<PadTemplateInfo> templates_;  // the rows of the template list
  std::vector<std::string> chosenCodes_;    // the pads ChoosePads gave
  bool timerOn_ = false;
};
