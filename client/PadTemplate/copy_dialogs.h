// The small modal windows of templates: the copy's rule and its count-down confirmation, the template
// error box, and the confirmations of making and cancelling a template.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "PadTemplate/confirm_box.h"

// Confirms a copy of a template onto pads; the button counts down from 5 s before it can be pressed.
class PadCopyConfirmUI : public WndBaseUI {
 public:
  static constexpr UINT_PTR kCountdownTimer = 3024;
  PadCopyConfirmUI(HWND parent, int templateId, std::string padCodes);
  int GetTaskId() const { return taskId_; }
  bool IsStarted() const { return started_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Init();
  int templateId_;
  std::string padCodes_;
  int countdown_ = 5;
  int taskId_ = -1;
  bool started_ = false;
};

// The copy's rule text (request 206); confirmed or not.
class PadCopyRuleUI : public TemplateConfirmBox {
 public:
  explicit PadCopyRuleUI(HWND parent);
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Init();
};

// A headline and "message（error code）", its height following the text.
class PadTemplateErrorUI : public WndBaseUI {
 public:
  PadTemplateErrorUI(HWND parent, std::wstring headline, int code, const std::wstring& message);
  const std::wstring& Content() const { return content_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void Init();
  std::wstring headline_;
  std::wstring content_;
};
