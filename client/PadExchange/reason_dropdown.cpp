#include "PadExchange/reason_dropdown.h"

#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

std::vector<std::wstring> SplitReasons(const std::wstring& text) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L',', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring part = text.substr(start, end - start);
    const size_t first = part.find_first_not_of(L" \t");
    const size_t last = part.find_last_not_of(L" \t");
    if (first != std::wstring::npos) parts.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return parts;
}

ExchangeComUI::ExchangeComUI(HWND parent, std::function<void(const std::wstring&)> chosen, std::function<void()> closed)
    : WndBaseUI(parent, L"Batch/ExchangeResonUI.xml", L"ExchangeComUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW),
      chosen_(std::move(chosen)),
      closed_(std::move(closed)) {}

void ExchangeComUI::SetReasons(const std::wstring& commaSeparated, const std::wstring& current) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"reason_list"));
  if (!list) return;
  list->RemoveAll();
  reasons_ = SplitReasons(commaSeparated);
  for (const std::wstring& reason : reasons_) {
    auto* option = new COptionUI;
    option->SetName(L"reason_opt");
    option->SetText(reason.c_str());
    option->SetFixedHeight(kRowHeight);
    option->SetHotBkColor(0xFFE7E8EE);
    option->SetTextColor(0xFF4A4A4A);
    option->SetFont(1);
    option->SetTextStyle(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    option->SetTextPadding(RECT{12, 0, 0, 0});
    option->SetAttribute(L"cursor", L"hand");
    option->SetGroup(L"exchange_reason");
    option->SetSelectedImage(L"file='Style/gou.png' dest='184,9,194,19'");
    list->Add(option);
    // Ticked without telling: only the user's choice closes the list.
    if (reason == current) option->Selected(true, false);
  }
}

void ExchangeComUI::ShowUnder(const RECT& button) {
  const int rows = static_cast<int>(reasons_.size());
  CDPI* dpi = m_pm.GetDPIObj();
  const int height = dpi->Scale(rows * kRowHeight + 2);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, button.left, button.bottom, button.right - button.left, height, 0);
  ShowWindow(true, true);
}

void ExchangeComUI::Close() {
  if (!::IsWindowVisible(m_hWnd)) return;
  ShowWindow(false, false);
  if (closed_) closed_();
}

void ExchangeComUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender && msg.pSender->GetName() == L"reason_opt") {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    if (option && option->IsSelected()) {
      const std::wstring reason = option->GetText().GetData();
      Close();
      if (chosen_) chosen_(reason);
      return;
    }
  }
  if (msg.sType == DUI_MSGTYPE_KILLFOCUS) return Close();
  WndBaseUI::Notify(msg);
}

LRESULT ExchangeComUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) Close();
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
