#include "devicelist/PopListUI.h"

#include "Util/text_convert.h"
#include "devicelist/search_terms.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;

namespace {
constexpr int kOptionHeight = 32;
constexpr int kListWidth = 143;
constexpr wchar_t kArrowPlain[] = L"file='MainUI/img/tree-b-hor.png' dest='60,9,72,21'";
constexpr wchar_t kArrowChosen[] = L"file='MainUI/img/tree-b-hor.png' dest='70,9,82,21'";
}  // namespace

PopListUI::PopListUI(HWND owner)
    : WndBaseUI(owner, L"DeviceUI/PopListUI.xml", L"PopListUI", WaitingRect{}, WS_POPUP | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW) {
  list_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_list"));
}

void PopListUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  list_ = nullptr;
}

void PopListUI::FillSystem() { Build(devlist::kFilterSystem); }
void PopListUI::FillGrade() { Build(devlist::kFilterGrade); }
void PopListUI::FillState() { Build(devlist::kFilterState); }

void PopListUI::Build(int kind) {
  kind_ = kind;
  if (!list_) return;
  list_->RemoveAll();
  const auto& options = devlist::FilterOptions(kind);
  for (size_t i = 0; i < options.size(); ++i) {
    auto* option = new COptionUI();
    option->SetName(L"pop_com_opt");
    option->SetText(options[i].text);
    option->SetAttribute(L"height", L"32");
    option->SetAttribute(L"selectedtextcolor", L"#FF14141A");
    option->SetAttribute(L"hottextcolor", L"#FF14141A");
    option->SetAttribute(L"textcolor", L"#FF606066");
    option->SetAttribute(L"selectedimage", L"file='MainUI/img/ico-sel-s-16.png' dest='102,8,118,24'");
    option->SetAttribute(L"normalimage", L"file='MainUI/img/opt-nor.png'  dest='102,8,118,24'");
    option->SetAttribute(L"hotimage", L"file='MainUI/img/opt-hor.png'  dest='102,8,118,24'");
    option->SetAttribute(L"font", L"3");
    option->SetAttribute(L"align", L"left");
    option->SetAttribute(L"textpadding", L"16");
    option->SetAttribute(L"cursor", L"hand");
    option->SetTag(i);
    list_->Add(option);
    auto it = kept_.find(static_cast<int>(i));
    if (it != kept_.end()) option->Selected(it->second, false);
  }
  if (!m_hWnd) return;
  const RECT inset = list_->GetInset();
  CDPI* dpi = m_pm.GetDPIObj();
  auto scale = [&](int v) { return dpi ? dpi->Scale(v) : v; };
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  const int height = static_cast<int>(options.size()) * kOptionHeight + inset.top + inset.bottom;
  MoveWindow(m_hWnd, rc.left, rc.top, scale(kListWidth), scale(height), TRUE);
}

void PopListUI::ShowUnder(CControlUI* button) {
  if (!m_hWnd || !button) return;
  const RECT pos = button->GetPos();
  POINT at{pos.left, pos.bottom};
  if (CPaintManagerUI* pm = button->GetManager()) ClientToScreen(pm->GetPaintWindow(), &at);
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  MoveWindow(m_hWnd, at.x, at.y, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  ShowWindow(SW_SHOW, true);
  ::SetFocus(m_hWnd);
}

void PopListUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"pop_com_opt") {
    const int index = static_cast<int>(msg.pSender->GetTag());
    kept_[index] = !kept_[index];
  }
  WndBaseUI::Notify(msg);
}

void PopListUI::Commit() {
  if (button_ && list_) {
    button_->SetAttribute(L"bkimage", kArrowPlain);
    if (list_->GetCount() > 0) {
      std::vector<bool> ticked;
      for (int i = 0; i < list_->GetCount(); ++i) {
        auto* option = dynamic_cast<COptionUI*>(list_->GetItemAt(i));
        ticked.push_back(option && option->IsSelected());
      }
      const devlist::FilterChoice choice = devlist::ChooseFilter(kind_, ticked);
      button_->SetText(choice.text.c_str());
      button_->SetToolTip(choice.titled ? L"" : choice.text.c_str());
      if (!choice.titled) button_->SetAttribute(L"bkimage", kArrowChosen);
      button_->SetUserData(::Utf8ToWide(choice.codes).c_str());
      if (CPaintManagerUI* pm = button_->GetManager()) pm->SendNotify(button_, DUI_MSGTYPE_TEXTCHANGED);
      if (listener_) listener_->OnFilterChosen(button_);
    }
  }
  if (m_hWnd) ShowWindow(false, false);
}

LRESULT PopListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS && m_hWnd && ::IsWindowVisible(m_hWnd)) Commit();
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
