#include "MsgBox/instruction_tip.h"

#include "duilib/UIlib.h"

using namespace DuiLib;

class InstructionTip::Wnd : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return _T("InstructionTip"); }
  void OnFinalMessage(HWND) override { delete this; }

 protected:
  CDuiString GetSkinFile() override { return _T("MsgBox/InstructionTip.xml"); }
};

InstructionTip::~InstructionTip() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

HWND InstructionTip::Window() const { return hwnd_ != nullptr && ::IsWindow(hwnd_) ? hwnd_ : nullptr; }

std::wstring InstructionTip::Text() const {
  if (Window() == nullptr) return L"";
  CControlUI* label = wnd_->GetPaintManager().FindControl(_T("lab_tip_text"));
  return label != nullptr ? std::wstring(label->GetText().GetData()) : L"";
}

void InstructionTip::Show(HWND owner, const std::wstring& text, RECT at) {
  if (owner == nullptr || !::IsWindow(owner)) return;
  if (Window() == nullptr) {
    wnd_ = new Wnd();
    hwnd_ = wnd_->Create(owner, _T("InstructionTip"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0);
    if (hwnd_ == nullptr) {
      delete wnd_;
      wnd_ = nullptr;
      return;
    }
  }
  CPaintManagerUI& pm = wnd_->GetPaintManager();
  auto* label = static_cast<CLabelUI*>(pm.FindControl(_T("lab_tip_text")));
  if (label == nullptr) return;
  label->SetText(text.c_str());
  CDPI* dpi = pm.GetDPIObj();
  TFontInfo* font = label->GetFont() >= 0 ? pm.GetFontInfo(label->GetFont()) : pm.GetDefaultFontInfo();
  const int width = (font != nullptr ? CRenderEngine::MeasureTextWidth(font, label->GetText()) : 0) + dpi->Scale(24);
  POINT below{at.left, at.bottom + dpi->Scale(4)};
  ::ClientToScreen(owner, &below);
  ::SetWindowPos(hwnd_, nullptr, below.x, below.y, width, dpi->Scale(32), SWP_NOZORDER | SWP_NOACTIVATE);
  wnd_->ShowWindow(true, false);
}

void InstructionTip::Hide() {
  if (Window() != nullptr) wnd_->ShowWindow(false, false);
}
