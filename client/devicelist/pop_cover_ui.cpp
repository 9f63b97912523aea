#include "devicelist/pop_cover_ui.h"

PopCoverUI::PopCoverUI(HWND owner)
    : WndBaseUI(owner, L"MainUI/PopCoverUI.xml", L"PopCoverUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void PopCoverUI::InitWindow() {
  WndBaseUI::InitWindow();
  main_ = m_pm.FindControl(L"vlay_main");
  SetBorders(borders_);
}

void PopCoverUI::SetBorders(RECT widths) {
  borders_ = widths;
  if (main_) main_->SetBorderSize(widths);
}
