#include "PadTemplate/confirm_box.h"

using namespace DuiLib;

void TemplateConfirmBox::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"confirm_btn" || name == L"close_btn" || name == L"cancel_btn") {
      confirmed_ = name == L"confirm_btn";
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}
