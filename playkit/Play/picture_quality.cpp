#include "playkit/Play/picture_quality.h"

#include <cwchar>
#include <string>

#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr int kPopupInset = 18;  // from the quality button's right edge

const wchar_t* QualityTextId(int level) {
  switch (level) {
    case 1: return L"id_text_set_hd";
    case 2: return L"id_text_set_normal";
    case 3: return L"id_text_set_high";
    case 4: return L"id_text_set_fast";
    default: return L"id_text_set_auto";
  }
}

}  // namespace

void PictureQuality::Create() {
  popup_ = new CSetqualityUI(sink_.hwnd(), [this](int level) { SetLevel(level); });
  if (!popup_->GetHWND()) PLOG_D("pOperation == NULL");
}

void PictureQuality::Destroy() {
  delete popup_;
  popup_ = nullptr;
}

void PictureQuality::SetLevel(int level) {
  level_ = level;
  const std::wstring text = playkit::PlayText(QualityTextId(level));
  for (const wchar_t* name : {L"quality_btn", L"quality_btn_fullplay"}) {
    auto* button = dynamic_cast<CButtonUI*>(pm_.FindControl(name));
    if (!button) continue;
    const RECT pad = button->GetTextPadding();
    const int textWidth = CRenderEngine::MeasureTextWidth(pm_.GetFontInfo(button->GetFont()), text.c_str());
    const int scale = pm_.GetDPIObj()->GetScale();
    const int width = (textWidth + pad.left + pad.right) * 100 / (scale > 0 ? scale : 100);
    button->SetFixedWidth(width);
    button->SetText(text.c_str());
    wchar_t image[128];
    swprintf(image, 128, L"file='PlayUI/img/down.png' dest='%d,%d,%d,%d'", width - 15, 7, width - 5, 17);
    button->SetForeImage(image);
  }
  sink_.applyLevel(level);
}

bool PictureQuality::PopupShown() const { return popup_ && popup_->GetHWND() && ::IsWindowVisible(popup_->GetHWND()); }

void PictureQuality::HidePopup() {
  if (PopupShown()) popup_->ShowWindow(false, false);
}

void PictureQuality::ShowPopup(bool fullScreen, int titleHeight) {
  if (!popup_ || !popup_->GetHWND()) return;
  CControlUI* button = pm_.FindControl(fullScreen ? _T("quality_btn_fullplay") : _T("quality_btn"));
  POINT at{0, titleHeight};
  // The pop-up opens under the button's arrow, near its right edge.
  if (button) at = POINT{button->GetPos().right - pm_.GetDPIObj()->Scale(kPopupInset), button->GetPos().bottom};
  ::ClientToScreen(sink_.hwnd(), &at);
  popup_->Popup(at, level_);
}

void PictureQuality::TogglePopup(bool fullScreen, int titleHeight) {
  if (!popup_ || !popup_->GetHWND()) return;
  if (::IsWindowVisible(popup_->GetHWND()))
    popup_->ShowWindow(false, false);
  else
    ShowPopup(fullScreen, titleHeight);
}
