#include "PlayerManager/Macro/SaveMacroMsgBoxUI.h"

#include "MsgBox/MsgBox.h"
#include "PlayerManager/Macro/record_plans.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace {

constexpr wchar_t kSkin[] = L"Macro/SaveMacroMsgBoxU.xml";
constexpr wchar_t kClass[] = L"CSaveMacroMsgBoxUI";
constexpr int kMessageWidth = 320;
constexpr int kMessageHeight = 180;
constexpr int kMessageFont = 3;

std::string TextOf(CControlUI* c) { return c ? ::W2U(c->GetText().GetData()) : std::string(); }

}  // namespace

CSaveMacroMsgBoxUI::CSaveMacroMsgBoxUI(HWND parent, int page)
    : WndBaseUI(parent, kSkin, kClass, WaitingRect{}, WS_POPUP, 0) {
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")))) tab->SelectItem(page);
  if (page == kPageMessage && m_hWnd) {
    const CDPI* dpi = m_pm.GetDPIObj();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, dpi->Scale(kMessageWidth), dpi->Scale(kMessageHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
  }
}

void CSaveMacroMsgBoxUI::SetNames(const std::wstring& text) {
  SetControlText(text.c_str(), L"edit_name");
  SetControlText(text.c_str(), L"edit_name_record");
}

void CSaveMacroMsgBoxUI::SetContent(const std::wstring& text) { SetControlText(text.c_str(), L"lab_content"); }

void CSaveMacroMsgBoxUI::SetMessage(const std::wstring& title, const std::wstring& content,
                                    const std::wstring& okCaption) {
  SetControlText(title.c_str(), L"lab_title");
  if (!okCaption.empty()) SetControlText(okCaption.c_str(), L"btn_normal_ok");
  CControlUI* box = m_pm.FindControl(_T("redit_content"));
  if (!box) return;
  box->SetText(content.c_str());
  const SIZE size = CRenderEngine::GetTextSize(m_pm.GetPaintDC(), &m_pm, content.c_str(), kMessageFont, 0);
  const int width = box->GetFixedWidth() > 0 ? box->GetFixedWidth() : m_pm.GetDPIObj()->Scale(kMessageWidth - 48);
  const int lines = width > 0 ? (size.cx + width - 1) / width : 1;
  box->SetFixedHeight((size.cy + 8) * (lines > 0 ? lines : 1) + 10);
}

void CSaveMacroMsgBoxUI::Finish(int result) {
  result_ = result;
  Close(result);
}

void CSaveMacroMsgBoxUI::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    CleanName(msg.pSender);
  } else if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == _T("btn_return")) {
      Finish(kLeaveUnsaved);
    } else if (name == _T("btn_save_return") || name == _T("btn_save_clsoe")) {
      result_ = kSave;
      if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")))) tab->SelectItem(kPagePlanName);
    } else if (name == _T("btn_ok")) {
      OnPlanNameOk();
    } else if (name == _T("btn_record_name_ok")) {
      OnRecordNameOk();
    } else if (name == _T("btn_close")) {
      result_ = kClosed;  // the base closes the window
    } else if (name == _T("btn_cancer") || name == _T("btn_normal_cancer")) {
      Finish(kClosed);
    } else if (name == _T("btn_normal_ok")) {
      Finish(kConfirmed);
    }
  }
  WndBaseUI::Notify(msg);
}

void CSaveMacroMsgBoxUI::OnPlanNameOk() {
  CControlUI* edit = m_pm.FindControl(_T("edit_name"));
  name_ = TextOf(edit);
  MsgBoxParams box;
  box.parent = m_hWnd;
  box.title = L"提示";
  if (name_.empty()) {
    box.text = L"请输入方案名称";
    ShowMsgBox(box);
    return;
  }
  int taken = 0;
  if (parentWnd_) {
    auto* copy = new std::string(name_);
    ::SendMessageW(parentWnd_, kMsgMacroPlanNameTaken, reinterpret_cast<WPARAM>(copy),
                   reinterpret_cast<LPARAM>(&taken));
  }
  if (taken == 1) {
    box.text = L"该方案名称已存在";
    ShowMsgBox(box);
    name_.clear();
    return;
  }
  Close(result_);
}

void CSaveMacroMsgBoxUI::OnRecordNameOk() {
  SetControlText(L"", L"lab_tip");
  name_ = TextOf(m_pm.FindControl(_T("edit_name_record")));
  if (name_.empty()) {
    SetControlText(::Utf8ToWide(record_plans::kNameMissing).c_str(), L"lab_tip");
    return;
  }
  if (record_plans::NameTaken(name_)) {
    name_.clear();
    SetControlText(::Utf8ToWide(record_plans::kNameTaken).c_str(), L"lab_tip");
    return;
  }
  Close(result_);
}

void CSaveMacroMsgBoxUI::CleanName(CControlUI* edit) {
  if (!edit) return;
  std::string text = TextOf(edit);
  if (util::StringU::ReplaceInvalidFileNameChars(text)) edit->SetText(::Utf8ToWide(text).c_str());
}
