#include "playkit/Play/Record/save_record_ui.h"

#include "Util/text_convert.h"
#include "duilib/UIlib.h"
#include "playkit/Play/play_texts.h"

using namespace DuiLib;

namespace {
constexpr DWORD kDialogStyle = WS_POPUP;
constexpr DWORD kDialogExStyle = WS_EX_TOOLWINDOW;

}  // namespace

CSaveRecordUI::CSaveRecordUI(HWND parent, const std::string& suggestedName, Keep keep)
    : WndBaseUI(parent, L"PlayUI/xml/SaveRecordUI.xml", L"CSaveRecordUI", WaitingRect{}, kDialogStyle, kDialogExStyle),
      keep_(std::move(keep)) {
  SetControlText(::Utf8ToWide(suggestedName).c_str(), L"edit_name");
}

void CSaveRecordUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_save")) {
      CControlUI* edit = m_pm.FindControl(_T("edit_name"));
      const std::string text = edit ? ::W2U(edit->GetText().GetData()) : std::string();
      if (keep_ && keep_(text)) {
        kept_ = true;
        Close(IDOK);
      } else {
        SetControlText(playkit::PlayText(L"id_text_record_name_refused").c_str(), L"lab_error");
      }
      return;
    }
    if (name == _T("btn_cancel")) {
      Close(IDCANCEL);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

bool AskToKeepRecording(HWND parent, const std::string& suggestedName, const CSaveRecordUI::Keep& keep) {
  CSaveRecordUI dialog(parent, suggestedName, keep);
  if (!dialog.GetHWND()) return false;
  dialog.CenterWindow();
  dialog.ShowModal();
  return dialog.Kept();
}
