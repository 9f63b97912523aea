/*
 * Grows the window for an advert strip on Open and shrinks it again on Close, with open_ keeping
 * the two paired. Show changes the text only while the strip is open.
 */
#include "playkit/Play/ios_advert_area.h"

#include "playkit/Play/play_settings.h"

using namespace DuiLib;

namespace {
constexpr UINT kIosLayoutMessage = WM_USER + 2010;  // 3034: an iOS pad of grade "1" opened
}  // namespace

bool IosAdvertArea::Open(const std::string& padType, const std::string& padGrade) {
  if (open_ || padType != "IOS" || padGrade != "1") return false;
  // Set before the callbacks run, so an Open made from inside one returns at once.
  open_ = true;
  ::PostMessageW(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()), kIosLayoutMessage, 0, 0);
  if (CControlUI* area = pm_.FindControl(_T("vlay_ad_show"))) {
    area->SetFixedHeight(kHeight);
    area->SetVisible(true);
    RECT client{};
    ::GetClientRect(sink_.hwnd(), &client);
    // At 150% scale the 36 becomes 54, so a client area 720 high grows to 774.
    sink_.resizeClient(client.right - client.left, client.bottom - client.top + pm_.GetDPIObj()->Scale(kHeight));
  }
  sink_.relayout();
  sink_.askAdvert();
  return true;
}

void IosAdvertArea::Show(const std::wstring& text) {
  // An answer that arrives after Close is dropped.
  if (!open_) return;
  if (CControlUI* label = pm_.FindControl(_T("lab_ad_show"))) label->SetText(text.c_str());
  if (CControlUI* area = pm_.FindControl(_T("vlay_ad_show"))) area->Invalidate();
}

bool IosAdvertArea::Close() {
  if (!open_) return false;
  open_ = false;
  if (CControlUI* label = pm_.FindControl(_T("lab_ad_show"))) label->SetText(_T(""));
  // Shrinks only if the strip was visible, so a layout without it keeps its size.
  if (CControlUI* area = pm_.FindControl(_T("vlay_ad_show")); area && area->IsVisible()) {
    area->SetVisible(false);
    RECT client{};
    ::GetClientRect(sink_.hwnd(), &client);
    sink_.resizeClient(client.right - client.left, client.bottom - client.top - pm_.GetDPIObj()->Scale(kHeight));
  }
  sink_.relayout();
  return true;
}
