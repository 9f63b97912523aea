#include "PlayerManager/ClipBoard/ClipPopIntroUI.h"

ClipPopIntroUI::ClipPopIntroUI(HWND parent)
    : WndBaseUI(parent, L"PlayUI/xml/ClipPopIntroUI.xml", L"ClipPopIntroUI", WaitingRect{}, WS_POPUP, 0) {}

void ClipPopIntroUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}
