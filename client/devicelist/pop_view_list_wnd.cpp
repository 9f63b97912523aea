/*
 * Fills the pop-up with one option per size step and reports the chosen one. Each option carries
 * its percentage as its tag, by which SetCurrentSize finds the option to select and Notify tells
 * the listener what was chosen. SetChoices decides how many options are visible and so how high
 * ShowUnder makes the window, which is why it has to be called first.
 */
#include "devicelist/pop_view_list_wnd.h"

#include <algorithm>
#include <string>

#include "devicelist/view_item_manager.h"
#include "win/display.h"
#include "devicelist/view_menu_layout.h"

using namespace DuiLib;

// The window is made by the base's constructor, before this class's own calls reach it.
PopViewListWnd::PopViewListWnd(HWND owner)
    : WndBaseUI(owner, L"MainUI/xml/PopViewListWnd.xml", L"PopViewListWnd", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  FillOptions();
}

void PopViewListWnd::FillOptions() {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_main"));
  if (!list) return;
  for (int step = 0; step < devlist::kSizeSteps; ++step) {
    const int percent = devlist::SizePercent(step);
    auto* option = new COptionUI();
    option->SetFixedWidth(kOptionWidth);
    option->SetFixedHeight(kOptionHeight);
    option->SetText((std::to_wstring(percent) + L"%").c_str());
    option->SetTag(static_cast<UINT_PTR>(percent));
    option->SetName(L"opt_view_list");
    // The shared group makes the options exclude one another: selecting one deselects the others.
    option->SetGroup(L"opt_view_list_wnd");
    option->SetAttribute(L"hotimage", L"file='MainUI/img/ico-bk.png' corner='8,8,8,8'");
    option->SetAttribute(L"cursor", L"hand");
    option->SetAttribute(L"font", L"920");
    option->SetAttribute(L"textpadding", L"28");
    option->SetAttribute(L"selectedtextcolor", L"#FFFF015B");
    option->SetAttribute(L"selectedimage", L"file='MainUI/img/opt-com-hor.png' dest='8,10,24,26'");
    option->SetAttribute(L"align", L"left");
    list->Add(option);
  }
  choices_ = list->GetCount();
}

void PopViewListWnd::SetChoices(int count) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_main"));
  if (!list) return;
  // With six options, 9 becomes 6 and -1 becomes 0. Surplus options are hidden, not removed, so a
  // larger count brings them back.
  choices_ = std::clamp(count, 0, list->GetCount());
  for (int i = 0; i < list->GetCount(); ++i) list->GetItemAt(i)->SetVisible(i < choices_);
}

void PopViewListWnd::SetCurrentSize(int percent) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_main"));
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i)
    if (auto* option = dynamic_cast<COptionUI*>(list->GetItemAt(i)))
      option->Selected(static_cast<int>(option->GetTag()) == percent, false);
}

void PopViewListWnd::ShowUnder(const RECT& anchor) {
  const UINT dpi = ::GetDpiForWindow(m_hWnd);
  // A DPI of 0 counts as 96. At 144 DPI the width is 70 * 144 / 96 = 105, and six choices are 34 *
  // 6 * 144 / 96 = 306 high.
  const int scale = static_cast<int>(dpi ? dpi : 96);
  const int width = kOptionWidth * scale / 96;
  const int height = kOptionHeight * choices_ * scale / 96;
  ::SetWindowPos(m_hWnd, nullptr, anchor.left + (anchor.right - anchor.left - width) / 2, anchor.bottom, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(true, true);
}

void PopViewListWnd::Notify(TNotifyUI& msg) {
  if (msg.pSender && msg.pSender->GetName() == L"opt_view_list") {
    auto* option = static_cast<COptionUI*>(msg.pSender);
    // The option losing its selection can report a change too; checking IsSelected lets only the
    // newly chosen one reach the listener.
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && option->IsSelected()) {
      if (listener_) listener_->OnViewSizeChosen(static_cast<int>(option->GetTag()));
      ShowWindow(false, false);
      return;
    }
  }
  // Losing the focus closes the pop-up without a choice.
  if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
    ShowWindow(false, false);
    return;
  }
  WndBaseUI::Notify(msg);
}
