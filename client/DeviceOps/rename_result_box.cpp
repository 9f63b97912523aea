#include "DeviceOps/rename_result_box.h"

#include <algorithm>

#include "Module/WndBase/notice_strip.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

UpdateNameBox::UpdateNameBox(HWND parent, int kind, std::wstring text)
    : WndBaseUI(parent, L"MsgBox/PadRenameBox.xml", L"PadRenamePopUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW),
      kind_(kind),
      text_(std::move(text)) {
  Layout();
}

void UpdateNameBox::Layout() {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_layout"));
  if (!tabs) {
    Close(0);
    return;
  }
  CDPI* dpi = m_pm.GetDPIObj();
  RECT rc{};
  ::GetWindowRect(GetHWND(), &rc);
  if (kind_ == kSuccess) {
    tabs->SelectItem(0, false);
    if (CControlUI* label = m_pm.FindControl(L"succes_label"); label && !text_.empty()) label->SetText(text_.c_str());
    PlaceAsNoticeStrip(GetHWND(), dpi, 232, 48);
    // A success needs no answer: the note goes by itself.
    ::SetTimer(GetHWND(), kCloseTimer, kSuccessMs, nullptr);
  } else {
    tabs->SelectItem(1, false);
    if (CControlUI* icon = m_pm.FindControl(L"tip_ctrl"))
      icon->SetBkImage(kind_ == kWarning ? L"MsgBox/warn_icon_24.png" : L"MsgBox/error_btn_24.png");
    CControlUI* edit = m_pm.FindControl(L"fail_edit");
    // The box grows with the lines of its text.
    const int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), L'\n'));
    const int textHeight = lines * kLineHeight;
    if (edit) edit->SetText(text_.c_str());
    const int w = dpi->Scale(360);
    const int h = dpi->Scale(textHeight + 140);
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    ::MoveWindow(GetHWND(), cx - w / 2, cy - h / 2, w, h, FALSE);
  }
}

LRESULT UpdateNameBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kCloseTimer) {
    ::KillTimer(GetHWND(), kCloseTimer);
    Close(0);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void UpdateNameBox::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn" || name == L"know_btn") {
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

PadRenameGuardUI::PadRenameGuardUI(HWND parent)
    : WndBaseUI(parent, L"VerIntro/RenameGuardUI.xml", L"RenameGuardUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  if (!parent || !::IsWindow(parent)) {
    ::DestroyWindow(GetHWND());
    return;
  }
  ShowPage();
}

void PadRenameGuardUI::ShowPage() {
  if (page_ != 1 && page_ != 2) {
    Close(0);
    return;
  }
  if (CControlUI* main = m_pm.FindControl(L"main_layout"))
    main->SetBkImage(page_ == 1 ? L"VerIntro/rename_1.png" : L"VerIntro/rename_2.png");
  if (CControlUI* last = m_pm.FindControl(L"last_btn")) last->SetVisible(page_ == 2);
  if (CControlUI* next = m_pm.FindControl(L"next_btn")) next->SetText(page_ == 1 ? L"下一步" : L"去体验");
}

void PadRenameGuardUI::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"next_btn" || name == L"last_btn") {
      page_ += name == L"next_btn" ? 1 : -1;
      ShowPage();
      return;
    }
    if (name == L"close_btn") {
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}
