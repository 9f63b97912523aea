// The per-device menu's template list: the store's templates beside the
// menu, refreshed by the template-list reply while the list is open.
#include "devicelist/PadCenterUI.h"
#include "PadStore/pad_data_manager.h"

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

void PadCenterUI::OnTemplateChosen(UINT_PTR tag, const std::string&) { chosenTemplate_ = static_cast<int>(tag); }
