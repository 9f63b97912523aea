/*
 * Carries an account form through its picture code and its sent code. A request leaves with a tag;
 * the form that receives the reply compares the tag and calls back here to show the picture or
 * start the count-down. Buttons and rows are looked up by name at each use and skipped when the
 * layout lacks them. The count-down lives in counter_ and a timer on the code button, and
 * ResetCodeButton is what ends both.
 */
#include "login/code_form.h"
#include "RequestRecord/request_types.h"

#include <algorithm>
#include <regex>

#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_texts.h"

using namespace DuiLib;

namespace {
// Top padding of the padded row while no error is shown; visible error rows take their height out
// of it.
constexpr int kPaddingTop = 102;
}

// The walk starts at the control itself, so a control counts as inside itself. A null control
// gives false.
bool IsInside(const CControlUI* control, const CControlUI* container) {
  for (const CControlUI* c = control; c; c = c->GetParent())
    if (c == container) return true;
  return false;
}

void CodeForm::RequestPicture(int requestType, const Params& params, const std::string& tag, bool secondary) {
  HWND target = pm_->GetPaintWindow();
  // The button stays disabled until ShowImageCode runs, so a form has to call that for a failed
  // reply too, with an empty path.
  if (CControlUI* button = pm_->FindControl(names_.pictureButton)) button->SetEnabled(false);
  auto* r = new OPERATION_DATA(target);
  r->requestType = requestType;
  r->post = false;
  // The reply is a picture, left in the picture file by the request layer.
  r->encrypt = false;
  r->noParse = true;
  r->keepFlag = false;
  for (const auto& [key, value] : params) r->AddParam(key, value);
  // The tag travels with the record, and the receiving form compares it to tell its own reply from
  // another form's reply of the same request type.
  r->ctxText[0] = tag;
  CServiceDataManage::Instance()->AsyncReq(r, secondary);
}

// All five texts are sent even when empty; the forgotten-password page, for one, leaves
// mobileRegion and mobile blank. The code button is not touched here: the caller disables it and
// starts the count-down once the reply reports success.
void CodeForm::SendVerifyCode(HWND target, const CodeFormFields& f, const std::string& tag) {
  auto* r = new OPERATION_DATA(target);
  r->requestType = kReqSendSmsCode;
  r->post = true;
  r->encrypt = true;
  r->AddParam("type", f.type);
  r->AddParam("mobileRegion", f.mobileRegion);
  r->AddParam("mobile", f.mobile);
  r->AddParam("userEmail", f.userEmail);
  r->AddParam("validCode", f.validCode);
  r->ctxText[0] = tag;
  r->keepFlag = false;
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void CodeForm::ShowImageCode(const std::wstring& path) {
  CControlUI* button = pm_->FindControl(names_.pictureButton);
  if (!button) return;
  // Enabled for a picture and for a failure alike, so that the user can always ask for another
  // one.
  button->SetEnabled(true);
  button->SetBkImage(path.c_str());
  button->SetText(path.empty() ? shell::Text("id_btn_image_code_retry").c_str() : L"");
  button->Invalidate();
}

void CodeForm::ShowFieldErrors(const wchar_t* account, const wchar_t* picture, const wchar_t* code,
                               const wchar_t* password) {
  const wchar_t* texts[4] = {account, picture, code, password};
  int shownHeight = 0;
  for (int i = 0; i < 4; ++i) {
    // A null pointer and an empty string both mean that the row has no error, which also hides a
    // row left over from an earlier call.
    const bool error = texts[i] && *texts[i];
    CControlUI* row = pm_->FindControl(names_.errorRows[i]);
    if (row) row->SetVisible(error);
    if (error) {
      if (auto* label = dynamic_cast<CLabelUI*>(pm_->FindControl(names_.errorLabels[i]))) {
        const int height = SetLangTextFitted(pm_, label, texts[i]);
        if (row) {
          // Equal minimum and maximum pin the row to the height the fitted text needs, which may
          // differ between languages.
          row->SetMinHeight(height);
          row->SetMaxHeight(height);
        }
        shownHeight += height;
      }
    }
    if (CControlUI* input = pm_->FindControl(names_.inputRows[i]))
      input->SetBkImage(error ? L"LoginUI/Input_error.png" : L"");
  }
  if (CControlUI* padded = pm_->FindControl(names_.paddedRow)) {
    RECT padding = padded->GetPadding();
    // Keeps the content below in place while errors appear: rows of 20 and 30 leave 102 - 50 = 52.
    // Beyond 102 the padding stops at 0 and the content moves down.
    padding.top = std::max(0, kPaddingTop - shownHeight);
    padded->SetPadding(padding);
  }
}

void CodeForm::StartCountdown() {
  counter_ = 60;
  CControlUI* button = pm_->FindControl(names_.codeButton);
  if (!button) return;
  button->SetText(L"60s");
  button->SetBkColor(kCodeButtonColour);
  button->SetEnabled(false);
  pm_->SetTimer(button, names_.timerId, 1000);
}

void CodeForm::CountdownTick() {
  CControlUI* button = pm_->FindControl(names_.codeButton);
  if (!button) return;
  // The tick that finds 1 resets the button instead of showing "0s". From 60, 59 ticks count down
  // to "1s" and the 60th, a minute after the start, brings back the retry text.
  if (counter_ <= 1) {
    ResetCodeButton("id_btn_phone_code_get_retry");
    return;
  }
  --counter_;
  button->SetText((std::to_wstring(counter_) + L"s").c_str());
}

void CodeForm::ResetCodeButton(const char* textId) {
  counter_ = 60;
  CControlUI* button = pm_->FindControl(names_.codeButton);
  if (!button) return;
  // Without this the timer would go on ticking and overwrite the idle text with a count.
  pm_->KillTimer(button, names_.timerId);
  button->SetBkColor(kCodeButtonColour);
  button->SetText(shell::Text(textId).c_str());
  button->SetEnabled(true);
}

// The whole text is judged, not the last key, so a paste with one refused character is undone
// entirely. With lastGood "ab1", typing "-" gives "ab1-", which is set back to "ab1" with the
// caret at 3. Each edit needs a lastGood of its own that outlives the notification.
void CodeForm::FilterText(CControlUI* edit, std::wstring& lastGood, const wchar_t* refused) {
  if (!edit) return;
  const std::wstring text = edit->GetText().GetData();
  if (std::regex_search(text, std::wregex(refused))) {
    edit->SetText(lastGood.c_str());
    if (auto* e = dynamic_cast<CEditUI*>(edit))
      e->SetSel(static_cast<long>(lastGood.size()), static_cast<long>(lastGood.size()));
  } else {
    lastGood = text;
  }
}

void CodeForm::FilterAlnum(CControlUI* edit, std::wstring& lastGood) { FilterText(edit, lastGood, L"[^a-zA-Z0-9]+"); }

// False leaves the reply to the caller; true means that a box has already been shown for it.
bool CodeForm::CommonReply(HWND parent, OPERATION_DATA* r) {
  MsgBoxParams box;
  box.parent = parent;
  box.width = 300;
  box.height = 180;
  if (r->resultCode == 120006) {
    box.text = L"登录状态失效, 请重新登陆!";
    ShowMsgBox(box);
    return true;
  }
  if (r->resultCode == -8888) {
    // The notice with picture and link needs all five texts; if one is empty, the plain
    // maintenance box is shown instead.
    const bool complete =
        std::all_of(r->resultText, r->resultText + 5, [](const std::string& t) { return !t.empty(); });
    if (complete) {
      MaintenanceNotice notice;
      notice.parent = parent;
      notice.hasLink = r->resultText[0];
      notice.imageUrl = r->resultText[1];
      notice.linkUrl = r->resultText[2];
      notice.message = r->resultText[3];
      notice.linkText = r->resultText[4];
      ShowMaintenanceNotice(notice);
    } else {
      box.text = L"当前服务器维护, 请稍后再试!";
      ShowMsgBox(box);
    }
    return true;
  }
  return false;
}

std::wstring CodeForm::TakePicture(CPaintManagerUI* pm, const std::string& name) {
  const std::string target = util::Path::Instance()->GetUserFilePath(name);
  // The target name is the same for each picture of a form, so the previous file is removed to
  // free the name. If the rename then fails, the old picture is gone as well, and the empty path
  // makes ShowImageCode offer a retry.
  util::os::RemoveFile(target);
  if (!util::os::RenameFile(util::Path::Instance()->GetTestImagePath(), target)) return std::wstring();
  const std::wstring path = ::Utf8ToWide(target);
  if (pm) pm->RemoveImage(path.c_str());
  return path;
}

void CodeForm::TipAt(const wchar_t* control, const std::string& text) {
  ShowMsgTipAt(pm_->GetPaintWindow(), pm_->GetFont(4), ::Utf8ToWide(text), pm_->FindControl(control), 2, kTipColour);
}

void CodeForm::Tip(const std::string& text) {
  ShowMsgTip(pm_->GetPaintWindow(), pm_->GetFont(4), ::Utf8ToWide(text), 2);
}
