#include "MsgBox/MsgBoxWnds.h"

#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIRender.h"

using namespace DuiLib;

namespace {
constexpr DWORD kBoxStyle = 0x81;
constexpr DWORD kBoxExStyle = 0x100;
bool IsClickOn(const TNotifyUI& msg, LPCTSTR name) {
  return msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == name;
}
// Closes a box on its cancel (not confirmed) and ok (confirmed) buttons.
void CloseOnOkCancel(CWindowWnd& box, const TNotifyUI& msg, bool& confirmed) {
  if (IsClickOn(msg, _T("btn_cancer"))) {
    box.Close(0);
  } else if (IsClickOn(msg, _T("btn_ok"))) {
    confirmed = true;
    box.Close(0);
  }
}
COptionUI* OptionOf(CPaintManagerUI& pm) {
  CControlUI* c = pm.FindControl(_T("opt_sel"));
  return c ? static_cast<COptionUI*>(c->GetInterface(_T("Option"))) : nullptr;
}
}  // namespace

MsgBoxWnd::MsgBoxWnd(HWND parent)
    : WndBaseUI(parent, L"Module/MessageBox/MsgBoxWnd.xml", L"MsgBoxWnd", WaitingRect{}, kBoxStyle, kBoxExStyle) {}

void MsgBoxWnd::Notify(TNotifyUI& msg) {
  CloseOnOkCancel(*this, msg, confirmed_);
  WndBaseUI::Notify(msg);
}

int MsgBoxWnd::LinesFor(int textWidth, int windowWidth) {
  if (windowWidth <= 0) return 1;
  return textWidth / windowWidth + (textWidth % windowWidth ? 1 : 0);
}

void MsgBoxWnd::SetContent(const CDuiString& text) {
  auto* label = static_cast<CLabelUI*>(m_pm.FindControl(_T("lab_content")));
  if (!label) return;
  label->SetText(text);
  TFontInfo* font = label->GetFont() >= 0 ? m_pm.GetFontInfo(label->GetFont()) : m_pm.GetDefaultFontInfo();
  int textWidth = font ? CRenderEngine::MeasureTextWidth(font, text) : 0;
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  int lines = LinesFor(textWidth, rc.right - rc.left);
  int lineHeight = font ? font->tmHeight : 0;
  label->SetFixedHeight(m_pm.GetDPIObj()->ScaleBack(lineHeight * std::max(lines, 1)));
  label->SetAttribute(_T("wordbreak"), _T("true"));
}

void MsgBoxWnd::SetTitle(const CDuiString& text) { SetControlText(text, L"lab_title"); }
void MsgBoxWnd::SetOkText(const CDuiString& text) { SetControlText(text, L"btn_ok"); }

void MsgBoxWnd::SetWidth(int width) {
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  MoveWindow(m_hWnd, rc.left, rc.top, m_pm.GetDPIObj()->Scale(width), rc.bottom - rc.top, TRUE);
}

void MsgBoxWnd::SetHeight(int height) {
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, m_pm.GetDPIObj()->Scale(height), TRUE);
}

void MsgBoxWnd::ShowCancel() {
  if (CControlUI* c = m_pm.FindControl(_T("btn_cancer"))) c->SetVisible(true);
}

KtSelMsgBoxWnd::KtSelMsgBoxWnd(HWND parent)
    : WndBaseUI(parent, L"MsgBox/KtSelMsgBoxWnd.xml", L"同步弹框提示", WaitingRect{}, kBoxStyle, kBoxExStyle) {}

void KtSelMsgBoxWnd::Notify(TNotifyUI& msg) {
  if (IsClickOn(msg, _T("btn_ok"))) {
    confirmed_ = true;
    Close(1);
  }
  WndBaseUI::Notify(msg);
}

void KtSelMsgBoxWnd::SetContent(const CDuiString& text) { SetControlText(text, L"lab_content"); }
void KtSelMsgBoxWnd::SetTitle(const CDuiString& text) { SetControlText(text, L"lab_title"); }
void KtSelMsgBoxWnd::SetOkText(const CDuiString& text) { SetControlText(text, L"btn_ok"); }

bool KtSelMsgBoxWnd::IsNoAskSelected() {
  COptionUI* opt = OptionOf(m_pm);
  return opt && opt->IsSelected();
}

SelectMsgBoxWnd::SelectMsgBoxWnd(HWND parent, bool optionSelected)
    : WndBaseUI(parent, L"MsgBox/SelectedMsgBoxWnd.xml", L"提示", WaitingRect{}, kBoxStyle, kBoxExStyle) {
  if (COptionUI* opt = OptionOf(m_pm)) opt->Selected(optionSelected, true);
}

void SelectMsgBoxWnd::Notify(TNotifyUI& msg) {
  CloseOnOkCancel(*this, msg, confirmed_);
  WndBaseUI::Notify(msg);
}

void SelectMsgBoxWnd::SetContent(const std::string& text, bool centreVertically, int height) {
  CControlUI* label = m_pm.FindControl(_T("lab_conent"));
  if (!label) return;
  if (centreVertically) label->SetAttribute(_T("valign"), _T("vcenter"));
  label->SetText(::Utf8ToWide(text).c_str());
  if (height > 0) label->SetFixedHeight(height);
}

bool SelectMsgBoxWnd::IsOptionSelected() {
  COptionUI* opt = OptionOf(m_pm);
  return opt && opt->IsSelected();
}

CJustShowMsgBox::CJustShowMsgBox(HWND parent)
    : WndBaseUI(parent, L"PlayUI/xml/JustShowMsgBoxUI.xml", L"CJustShowMsgBox", WaitingRect{}, kBoxStyle, kBoxExStyle) {
}

void CJustShowMsgBox::Notify(TNotifyUI& msg) {
  if (IsClickOn(msg, _T("btn_close1"))) Close(0);
  WndBaseUI::Notify(msg);
}

void CJustShowMsgBox::SetContent(const CDuiString& text) { SetControlText(text, L"lab_content"); }
