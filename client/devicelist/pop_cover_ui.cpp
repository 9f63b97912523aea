#include "devicelist/pop_cover_ui.h"

// The window is made by the base's constructor, before this class's own calls reach it.
PopCoverUI::PopCoverUI(HWND owner)
    : WndBaseUI(owner, L"MainUI/PopCoverUI.xml", L"PopCoverUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  main_ = m_pm.FindControl(L"vlay_main");
  SetBorders(borders_);
}

void PopCoverUI::SetBorders(RECT widths) {
  borders_ = widths;
  if (main_) main_->SetBorderSize(widths);
}
