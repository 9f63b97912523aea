// What the two phone-binding windows do alike: a phone, a picture code and a texted code; the picture
// request, the code-send checks and reply, the count-down and the input filters. Each window keeps its
// own binding request and what a bound phone changes.
#pragma once

#include <string>

#include "login/code_form.h"

struct PhoneBindNames {
  const wchar_t* phoneEdit;
  const wchar_t* pictureEdit;
  const wchar_t* codeEdit;
  const wchar_t* pictureButton;
  const wchar_t* codeButton;
};

struct PhoneBindKind {
  const char* pictureType;  // request 17's "type"
  bool secondaryPool;
  const char* sendTag;        // request 18's purpose
  const char* pictureMetric;  // reported on a failed picture, or nullptr
  const char* sendMetric;     // reported on a failed send, or nullptr
};

class PhoneBindForm {
 public:
  PhoneBindForm(DuiLib::CPaintManagerUI* pm, HWND window, const PhoneBindNames& names, const PhoneBindKind& kind);

  void RequestImageCode();
  // The picture and code buttons, the filters and the count-down; true when the notification was the form's.
  bool Notify(DuiLib::TNotifyUI& msg);
  // The picture and code-send replies; true when the reply was the form's.
  bool OnReply(OPERATION_DATA* record);
  // Before the binding request: both the phone and the code typed, else the tip under the code.
  bool Filled();
  std::string Phone() { return TextOf(names_.phoneEdit); }
  std::string Code() { return TextOf(names_.codeEdit); }
  void TipUnderCode(const std::string& text) { form_.TipAt(names_.codeEdit, text); }

 private:
  std::string TextOf(const wchar_t* control);
  void SendCode(DuiLib::CControlUI* button);

  DuiLib::CPaintManagerUI* pm_;
  HWND window_;
  PhoneBindNames names_;
  PhoneBindKind kind_;
  CodeForm form_;
  std::wstring lastPicture_;
  std::wstring lastCode_;
};
