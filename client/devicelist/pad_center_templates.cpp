// The per-device menu's template list: the store's templates beside the
// menu, refreshed by the template-list reply while the list is open.
#include "devicelist/PadCenterUI.h"
#include <list>
#include <string>

#include "NetCore/result_records.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "devicelist/device_area_hooks.h"

void PadCenterUI::OpenTemplateMenu(POINT screen) {
  if (!templateMenu_) templateMenu_ = std::make_unique<PopTemplateMenuUI>(Window(), this);
  if (!templateMenu_->GetHWND()) return;
  templateAt_ = screen;
  chosenTemplate_ = -1;
  FillTemplateMenu();
  ReqPadTemplateList(Window());
}

void PadCenterUI::FillTemplateMenu() {
  if (!templateMenu_ || !templateMenu_->GetHWND()) return;
  std::vector<PadTemplateInfo> templates;
  PadDataManager::Instance()->CopyTemplates(templates);
  templateMenu_->Fill(templates);
  // Shown at its place again: its height follows the rows.
  templateMenu_->ShowAt(templateAt_.x, templateAt_.y);
}

// The template chosen for the menu's pad: the service checks the pad against it first.
void PadCenterUI::OnTemplateChosen(UINT_PTR tag, const std::string&) {
  chosenTemplate_ = static_cast<int>(tag);
  PadInfo pad;
  if (chosenTemplate_ < 0 || PadDataManager::Instance()->GetPadById(pad, operations_.MenuPad()) != 0) return;
  OPERATION_DATA* r = NewRecord(kReqCheckCopyPadTemplate, Window());
  r->AddParam("padCodes", pad.padCode);
  r->AddParam("padTemplateId", std::to_string(chosenTemplate_));
  r->result = std::list<PadCopyCheckData>();
  r->ctx[0] = pad.padId;
  r->ctx[1] = chosenTemplate_;
  r->ctxText[0] = pad.padCode;
  Queue(r);
}

void PadCenterUI::OnTemplateCheckReply(OPERATION_DATA* r) {
  const auto& hooks = devlist::AreaHooks();
  if (r->requestType == kReqCheckMakePadTemplate) {
    PadInfo pad;
    if (hooks.templateMakeChecked && PadDataManager::Instance()->GetPadById(pad, r->ctx[0]) == 0)
      hooks.templateMakeChecked(pad, r->resultCode, r->message);
    return;
  }
  if (!hooks.templateCopyChecked) return;
  // A failed check leaves no list: the template window says the pad cannot take it.
  const std::list<PadCopyCheckData>* checks = nullptr;
  if (r->resultCode == 0 && r->result.IsType<std::list<PadCopyCheckData>>())
    checks = &r->result.AnyCast<std::list<PadCopyCheckData>>();
  hooks.templateCopyChecked(r->ctxText[0], r->ctx[0], static_cast<int>(r->ctx[1]), checks);
}
