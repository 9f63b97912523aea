#include "devicelist/PadPopMenuUI.h"

#include <algorithm>

#include "devicelist/device_texts.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;

namespace {

constexpr int kMenuWidth = 166;
constexpr DWORD kHotColour = 0xFFECECF2;

int Scaled(CPaintManagerUI& pm, int v) {
  CDPI* dpi = pm.GetDPIObj();
  return dpi ? dpi->Scale(v) : v;
}

void DestroyPopup(WndBaseUI* pop) {
  if (pop && pop->GetHWND() && ::IsWindow(pop->GetHWND())) ::DestroyWindow(pop->GetHWND());
}

}  // namespace

// ---- sub-menu ----

PadPopSubMenuUI::PadPopSubMenuUI(HWND owner, PadPopSubMenuUINofity* menu)
    : WndBaseUI(owner, L"PopUI/PadSubMenu.xml", L"PadPopSubMenuUI", WaitingRect{}, WS_POPUP | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW),
      menu_(menu) {
  layout_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"main_layout"));
}

void PadPopSubMenuUI::ShowItems(const std::vector<std::wstring>& items, int width, int type, int current, POINT at) {
  if (!layout_) return;
  type_ = type;
  current_ = current;
  layout_->RemoveAll();
  int rowWidth = width;
  std::vector<std::pair<CControlUI*, CControlUI*>> rows;
  for (size_t i = 0; i < items.size(); ++i) {
    CDialogBuilder builder;
    CControlUI* row = builder.Create(L"PopUI/PadSubMenuItem.xml", nullptr, nullptr, &m_pm, nullptr);
    if (!row) continue;
    row->SetFixedHeight(kRowHeight);
    layout_->Add(row);
    auto* button = dynamic_cast<CButtonUI*>(m_pm.FindSubControlByName(row, L"item_btn"));
    auto* mark = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"item_opt"));
    if (!button) continue;
    button->SetText(items[i].c_str());
    button->SetTag(i);
    const bool isCurrent = static_cast<int>(i) == current;
    button->SetTextColor(isCurrent ? 0xFFFF015B : 0xFF606066);
    if (mark) mark->Selected(isCurrent, false);
    const SIZE text = CRenderEngine::GetTextSize(m_pm.GetPaintDC(), &m_pm, items[i].c_str(), button->GetFont(), 0);
    CDPI* dpi = m_pm.GetDPIObj();
    rowWidth = std::max(rowWidth, (dpi ? dpi->ScaleBack(text.cx) : text.cx) + 34);
    rows.emplace_back(button, mark);
  }
  for (auto& [button, mark] : rows) {
    button->SetFixedWidth(rowWidth);
    if (mark) mark->SetPadding(RECT{8 - rowWidth, mark->GetPadding().top, 0, 0});
  }
  const RECT inset = layout_->GetInset();
  const int w = Scaled(m_pm, rowWidth + inset.left + inset.right);
  const int h = Scaled(m_pm, static_cast<int>(rows.size()) * kRowHeight + inset.top + inset.bottom);
  MoveWindow(m_hWnd, at.x, at.y, w, h, TRUE);
  ShowWindow(true, true);
}

void PadPopSubMenuUI::CloseMenu() {
  ShowWindow(false, false);
  if (menu_) menu_->SubMenuClosed();
}

void PadPopSubMenuUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender || msg.pSender->GetName() != L"item_btn") return WndBaseUI::Notify(msg);
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    const int index = static_cast<int>(msg.pSender->GetTag());
    if (index != current_ && menu_) menu_->SubMenuChosen(type_, index);
    CloseMenu();
    return;
  }
  if (msg.sType == DUI_MSGTYPE_MOUSEENTER) msg.pSender->SetBkColor(kHotColour);
  if (msg.sType == DUI_MSGTYPE_MOUSELEAVE) msg.pSender->SetBkColor(0);
  WndBaseUI::Notify(msg);
}

LRESULT PadPopSubMenuUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) {
    CloseMenu();
    return 0;
  }
  if (msg == WM_KILLFOCUS && ::IsWindowVisible(m_hWnd)) {
    POINT cursor{};
    RECT own{};
    GetCursorPos(&cursor);
    GetWindowRect(m_hWnd, &own);
    const bool inside = cursor.x >= own.left && cursor.x < own.right && cursor.y >= own.top && cursor.y < own.bottom;
    if (!inside) CloseMenu();
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

// ---- menu ----

PadPopMenuUI::PadPopMenuUI(HWND owner, PadPopMenuUINofity* bar)
    : WndBaseUI(owner, L"PopUI/PadMenu.xml", L"PadPopMenuUI", WaitingRect{}, WS_POPUP | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW),
      bar_(bar) {
  layout_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"main_layout"));
  if (!layout_) return;
  const char* const texts[kItems] = {"id_text_view_mode", "id_text_swith_mode", "id_text_view_size"};
  for (int i = 0; i < kItems; ++i) {
    CDialogBuilder builder;
    CControlUI* item = builder.Create(L"PopUI/PadMenuItem.xml", nullptr, nullptr, &m_pm, nullptr);
    if (!item) continue;
    item->SetFixedHeight(kItemHeight);
    layout_->Add(item);
    if (CControlUI* button = m_pm.FindSubControlByName(item, L"name_btn")) {
      button->SetName(L"pad_rig_menu_view_item");
      button->SetText(devlist::Text(texts[i]).c_str());
      button->SetTag(i);
    }
    items_.push_back(item);
  }
}

PadPopMenuUI::~PadPopMenuUI() { DestroyPopup(sub_.get()); }

int PadPopMenuUI::ShownItems() const {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return 0;
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](CControlUI* c) { return c->IsVisible(); }));
}

void PadPopMenuUI::ShowItems(int n, int x, int y) {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    items_[i]->SetVisible(i < n);
    if (CControlUI* line = m_pm.FindSubControlByName(items_[i], L"line_ctrl")) line->SetVisible(i == 0 && n > 1);
    if (i >= 2)
      if (CControlUI* button = m_pm.FindSubControlByName(items_[i], L"pad_rig_menu_view_item"))
        button->SetEnabled(enabled_);
  }
  const RECT inset = layout_ ? layout_->GetInset() : RECT{};
  const int w = Scaled(m_pm, kMenuWidth);
  const int h = Scaled(m_pm, n * kItemHeight + inset.top + inset.bottom);
  MoveWindow(m_hWnd, x - w, y + Scaled(m_pm, 6), w, h, TRUE);
  ShowWindow(true, true);
  type_ = -1;
}

void PadPopMenuUI::Hide() {
  if (sub_) sub_->ShowWindow(false, false);
  ShowWindow(false, false);
}

void PadPopMenuUI::OpenSubMenu(int type) {
  RECT own{};
  GetWindowRect(m_hWnd, &own);
  const POINT at{own.right + Scaled(m_pm, 8), own.top + Scaled(m_pm, 8 + kItemHeight * type)};
  type_ = type;
  if (bar_) bar_->MenuClosing();
  if (!enabled_ && type >= 2) {
    Hide();
    return;
  }
  if (!sub_) sub_ = std::make_unique<PadPopSubMenuUI>(GetParentWnd(), this);
  std::vector<std::wstring> texts;
  int width = 0;
  const int current = bar_ ? bar_->SubMenuItems(type, width, texts) : -1;
  if (texts.empty() || current < 0) {
    Hide();
    return;
  }
  sub_->ShowItems(texts, width, type, current, at);
}

void PadPopMenuUI::SubMenuChosen(int type, int index) {
  Hide();
  if (bar_) bar_->SubMenuChoice(type, index);
}

void PadPopMenuUI::SubMenuClosed() {
  if (type_ != 0) ShowWindow(false, false);
}

void PadPopMenuUI::Notify(TNotifyUI& msg) {
  const bool item = msg.pSender && msg.pSender->GetName() == L"pad_rig_menu_view_item";
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (!item || !enabled_) {
      Hide();
      return;
    }
    OpenSubMenu(static_cast<int>(msg.pSender->GetTag()));
    return;
  }
  if (item && msg.sType == DUI_MSGTYPE_MOUSEENTER) {
    const int tag = static_cast<int>(msg.pSender->GetTag());
    if (tag < 2 || enabled_) msg.pSender->SetBkColor(kHotColour);
    OpenSubMenu(tag);
    return;
  }
  if (item && msg.sType == DUI_MSGTYPE_MOUSELEAVE) msg.pSender->SetBkColor(0);
  WndBaseUI::Notify(msg);
}

LRESULT PadPopMenuUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) {
    Hide();
    if (bar_) bar_->MenuClosing();
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
