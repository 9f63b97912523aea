// What the account forms with a picture code and a sent code do alike: the
// picture-code request and its display, the code-send request, the 60 s
// count-down on the get-code button, the letters-and-digits filter, the
// per-field error rows and the reply codes every form treats the same way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "duilib/UIlib.h"
#include "RequestRecord/request_types.h"

struct OPERATION_DATA;

// The five texts of one code-send request, in the order they are sent.
struct CodeFormFields {
  std::string type;
  std::string mobileRegion;
  std::string mobile;
  std::string userEmail;
  std::string validCode;  // the picture code
};

// Control names of one form: error row, error label and input row for the
// account, picture code, sent code and password, and the padded row below.
struct CodeFormNames {
  const wchar_t* pictureButton;
  const wchar_t* codeButton;
  UINT timerId;
  const wchar_t* errorRows[4];
  const wchar_t* errorLabels[4];
  const wchar_t* inputRows[4];
  const wchar_t* paddedRow;
};

inline constexpr DWORD kCodeButtonColour = 0xFFFEF3F4;
inline constexpr DWORD kTipColour = 0xFFF96D6F;

// True when control is container or lies inside it: panels of one window see each other's notifications.
bool IsInside(const DuiLib::CControlUI* control, const DuiLib::CControlUI* container);

class CodeForm {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  CodeForm(DuiLib::CPaintManagerUI* pm, const CodeFormNames& names) : pm_(pm), names_(names) {}

  // Request 17 (a picture, GET, not parsed) to the form's window; disables the picture button.
  void RequestImageCode(const Params& params, const std::string& tag, bool secondary) {
    RequestPicture(kReqImageCode, params, tag, secondary);
  }
  void RequestPicture(int requestType, const Params& params, const std::string& tag, bool secondary);
  // Request 18 to target with the fields and the purpose tag, on the secondary pool.
  static void SendVerifyCode(HWND target, const CodeFormFields& fields, const std::string& tag);
  // The picture on the picture button; an empty path shows the retry text.
  void ShowImageCode(const std::wstring& path);
  // One text id (or nullptr/empty) per row; all empty clears every error.
  void ShowFieldErrors(const wchar_t* account, const wchar_t* picture, const wchar_t* code, const wchar_t* password);
  // After the code was sent: "60s", the counter at 60, the timer running, the button disabled.
  void StartCountdown();
  // One "timer" notification of the code button.
  void CountdownTick();
  // Back to idle with the text id given, the counter at 60 and the timer stopped.
  void ResetCodeButton(const char* textId = "id_btn_phone_code_get");
  unsigned Counter() const { return counter_; }

  // Sets the edit back to lastGood when its text has a match of refused, else remembers the text.
  static void FilterText(DuiLib::CControlUI* edit, std::wstring& lastGood, const wchar_t* refused);
  // Only ASCII letters and digits.
  static void FilterAlnum(DuiLib::CControlUI* edit, std::wstring& lastGood);
  // The codes every form handles first (120006, -8888); true when the reply was one of them.
  static bool CommonReply(HWND parent, OPERATION_DATA* record);
  // Moves the downloaded picture to the user-folder file of that name and drops the file from the
  // image cache, so the new picture is loaded and not the cached one; the path, or empty on failure.
  static std::wstring TakePicture(DuiLib::CPaintManagerUI* pm, const std::string& name);
  // The tip with the service's message under a control of the form.
  void TipAt(const wchar_t* control, const std::string& text);
  void Tip(const std::string& text);

 private:
  DuiLib::CPaintManagerUI* pm_;
  CodeFormNames names_;
  unsigned counter_ = 60;
};
