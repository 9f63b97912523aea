#include "devicelist/PopTemplateMenuUI.h"

#include <algorithm>

#include "Util/text_convert.h"
#include "controls/list_controls.h"
#include "PadStore/pad_info.h"

using namespace DuiLib;

PopTemplateMenuUI::PopTemplateMenuUI(HWND parent, PopTemplateMenuEvent* listener)
    : WndBaseUI(parent, L"DeviceUI/PopTemplateMenuUI.xml", L"PopTemplateMenuUI", WaitingRect{},
                WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW),
      listener_(listener) {
  list_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"list"));
  if (!list_) {
    Close(0);
    return;
  }
  AddEmptyRow();
}

int PopTemplateMenuUI::RowCount() const { return list_ ? list_->GetCount() : 0; }

void PopTemplateMenuUI::AddEmptyRow() {
  CDialogBuilder builder;
  CControlUI* row = builder.Create(L"DeviceUI/TemplateMenuIEmptytem.xml", nullptr, nullptr, &m_pm, nullptr);
  if (!row) return;
  row->SetFixedHeight(kEmptyRowHeight);
  list_->Add(row);
  empty_ = true;
}

void PopTemplateMenuUI::Fill(const std::vector<PadTemplateInfo>& templates) {
  if (!list_) return;
  ++fills_;
  list_->RemoveAll();
  for (const auto& entry : templates) {
    if (entry.status == 4 || entry.status == 5) continue;
    auto* row = new TemplateMenuItem(&m_pm, true);
    row->SetFixedHeight(kRowHeight);
    list_->Add(row);
    row->SetTemplate(&entry);
  }
  if (list_->GetCount() == 0) {
    AddEmptyRow();
  } else {
    empty_ = false;
  }
}

void PopTemplateMenuUI::ShowAt(int x, int y) {
  if (!m_hWnd || !list_) return;
  ShowWindow(true, true);
  const int rows = std::clamp(RowCount(), 1, kMaxShownRows);
  const RECT inset = list_->GetInset();
  CDPI* dpi = m_pm.GetDPIObj();
  auto scale = [&](int v) { return dpi ? dpi->Scale(v) : v; };
  const int height = scale(rows * kShownRowHeight + inset.top + inset.bottom);
  MoveWindow(m_hWnd, x + scale(10), y - height / 2, scale(kWidth), height, TRUE);
}

void PopTemplateMenuUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"item_btn") {
    if (listener_) listener_->OnTemplateChosen(msg.pSender->GetTag(), W2U(msg.pSender->GetUserData().GetData()));
    ShowWindow(false, false);
    return;
  }
  if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
    ShowWindow(false, false);
  } else if (msg.sType == DUI_MSGTYPE_MOUSEENTER) {
    if (listener_) listener_->OnTemplateMenuEntered();
  } else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE) {
    if (listener_) listener_->OnTemplateMenuLeft();
  }
  WndBaseUI::Notify(msg);
}
