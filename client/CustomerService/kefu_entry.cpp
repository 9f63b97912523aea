#include "CustomerService/kefu_entry.h"

#include <string>

#include "CustomerService/kefu_message_box.h"
#include "CustomerService/kefu_queries.h"
#include "MsgBox/MsgBox.h"
#include "Util/text_convert.h"

namespace cs {
namespace {

void Say(HWND parent, const std::string& text) {
  MsgBoxParams box;
  box.parent = parent;
  box.text = ::Utf8ToWide(text);
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

}  // namespace

bool PrepareCustomerService(HWND parent) {
  std::string error;
  if (!CheckAuthCode(error)) {
    Say(parent, error);
    return false;
  }
  std::string content, title;
  if (GetNotice(content, title)) {
    if (!title.empty()) {
      CKeFuMessageBoxUI box(parent);
      if (!box.GetHWND()) return false;
      box.SetTexts(title, content);
      if (box.ShowModal() != CKeFuMessageBoxUI::kGoOn) return false;
    } else if (!content.empty()) {
      Say(parent, content);
    }
  }
  if (IsNewCustomerService()) {
    int code = 0;
    std::string message;
    bool admitted = ApplyQueue(code, message);
    if (!admitted && code == kQueueTicketExpired) {
      ClearTicket();
      code = 0;
      admitted = ApplyQueue(code, message);
    }
    if (!admitted) {
      Say(parent, message.empty() ? "人工坐席繁忙，请您稍后重试" : message);
      return false;
    }
    return true;
  }
  std::string limit;
  if (GetLeaveMessageLimit(limit) && !limit.empty()) {
    CKeFuMessageBoxUI box(parent);
    if (box.GetHWND()) {
      box.SetTexts("提示", limit);
      box.SetSingleButton();
      box.ShowModal();
    }
  }
  return true;
}

}  // namespace cs
