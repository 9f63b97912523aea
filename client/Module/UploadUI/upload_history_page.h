// The upload window's history: a row per task and pad with the pad's transfer state; a row that reached
// a final state (18 or above) ignores lower states.
#pragma once

#include "Module/Upload/task_state_report.h"
#include "Module/WndBase/ContainerBase.h"

class UploadHistoryPageUI : public ContainerBase {
 public:
  explicit UploadHistoryPageUI(DuiLib::CPaintManagerUI* pm);

  void UpdatePadState(const TaskStateReport& report);
  // The task's rows that are not final show the text (pause, resume), or lose their content and hide
  // (an empty text: delete).
  void MarkUnfinished(int taskIndex, const std::wstring& text);

 private:
  DuiLib::CControlUI* RowOf(int taskIndex, int64_t padId) const;
  DuiLib::CContainerUI* list_ = nullptr;
};
