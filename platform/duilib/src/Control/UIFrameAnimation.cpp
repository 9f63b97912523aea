#include "duilib/Control/UIFrameAnimation.h"

#include <cwchar>

#include "duilib/Core/UIManager.h"

namespace DuiLib {

LPVOID CFrameAnimationUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("FrameAnimation"))) return this;
  return CControlUI::GetInterface(name);
}

void CFrameAnimationUI::SetImagePrefix(LPCTSTR prefix, int frames) {
  m_sPrefix = prefix;
  m_nFrames = frames > 0 ? frames : 0;
  m_nFrame = 0;
  Invalidate();
}

void CFrameAnimationUI::SetInterval(UINT ms) {
  m_uInterval = ms > 0 ? ms : 1;
  if (m_bPlaying) SetTimer(kTimerId, m_uInterval);
}

CDuiString CFrameAnimationUI::GetFrameImage(int frame) const {
  CDuiString s;
  s.Format(L"%s%02d.png", m_sPrefix.GetData(), frame);
  return s;
}

void CFrameAnimationUI::Start() {
  m_bPlaying = true;
  if (m_nFrames > 0) SetTimer(kTimerId, m_uInterval);
}

void CFrameAnimationUI::Stop() {
  m_bPlaying = false;
  KillTimer(kTimerId);
}

void CFrameAnimationUI::DoInit() {
  if (m_bAutoPlay && m_nFrames > 0) Start();
}

void CFrameAnimationUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_TIMER && event.wParam == kTimerId) {
    if (m_nFrames > 0) m_nFrame = (m_nFrame + 1) % m_nFrames;
    Invalidate();
    return;
  }
  CControlUI::DoEvent(event);
}

void CFrameAnimationUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"prefix"))
    SetImagePrefix(value, m_nFrames);
  else if (IsNameEqual(name, L"frames"))
    m_nFrames = static_cast<int>(std::wcstol(value, nullptr, 10));
  else if (IsNameEqual(name, L"interval"))
    SetInterval(static_cast<UINT>(std::wcstoul(value, nullptr, 10)));
  else if (IsNameEqual(name, L"imagesize")) {
    SIZE s = ParseSizeValue(value);
    SetImageSize(s.cx, s.cy);
  } else if (IsNameEqual(name, L"autoplay"))
    m_bAutoPlay = ParseBool(value);
  else
    CControlUI::SetAttribute(name, value);
}

void CFrameAnimationUI::PaintBkImage(HDC hdc) {
  CControlUI::PaintBkImage(hdc);
  if (m_nFrames <= 0 || !m_pManager) return;
  const TImageInfo* img = m_pManager->GetImageEx(GetFrameImage(m_nFrame));
  if (!img) return;
  SIZE sz = m_szImage.cx > 0 ? GetDPIObj()->Scale(m_szImage) : SIZE{img->nX, img->nY};
  int x = (m_rcItem.left + m_rcItem.right - sz.cx) / 2, y = (m_rcItem.top + m_rcItem.bottom - sz.cy) / 2;
  CRenderEngine::DrawImage(hdc, img, RECT{x, y, x + sz.cx, y + sz.cy}, m_rcPaint, RECT{0, 0, img->nX, img->nY}, RECT{});
}

}  // namespace DuiLib
