// Turning one pad into a copy template: the pad's card, its apps, the copy rule and its templates, with
// the confirmations of making and cancelling. Lives for one modal showing.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "PadTemplate/confirm_box.h"
#include "PadStore/pad_info.h"

// Confirms making a template of the named pad, with the account's limits.
class PadTemplateConfirmMakeUI : public TemplateConfirmBox {
 public:
  PadTemplateConfirmMakeUI(HWND parent, std::string padName, int maxTemplates, int maxSizeGb);

 private:
  void Init();
  std::string padName_;
  int maxTemplates_;
  int maxSizeGb_;
};

class PadTemplateCancelMakeUI : public TemplateConfirmBox {
 public:
  explicit PadTemplateCancelMakeUI(HWND parent);
};

class PadMakeTemplateUI : public WndBaseUI {
 public:
  static constexpr int kMaxTemplates = 2;
  static constexpr int kMaxSizeGb = 50;

  PadMakeTemplateUI(HWND parent, const PadInfo& pad);
  int TemplateId() const { return templateId_; }
  // Rename (non-empty name), delete and stop of the template rows.
  void RenameTemplate(int templateId, const std::string& name, const std::string& text);
  void DeleteTemplate(int templateId, int64_t userPadId);
  void StopMaking(int templateId, int64_t userPadId);

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Init();
  void ShowMaking(bool making);
  void FillTemplates();

  PadInfo pad_;
  int templateId_ = -1;
  int flag_ = 0;
};
