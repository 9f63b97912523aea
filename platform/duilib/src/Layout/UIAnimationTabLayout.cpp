/*
 * Slides a newly selected tab page into place. SelectItem lets the base class switch the page at
 * once, then starts a timer. Each tick in DoEvent raises m_nStep and requests an update, and
 * SetPos shifts the page the base class has just placed by the part of the distance still left.
 * StopAnimation sets m_nStep to -1 and asks for one more update, so the page ends at the base
 * position.
 */
#include "duilib/Core/UIManager.h"
#include "duilib/Layout/UILayouts.h"

namespace DuiLib {

LPVOID CAnimationTabLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("AnimationTabLayout"))) return this;
  return CTabLayoutUI::GetInterface(name);
}

void CAnimationTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"animation_direction"))
    m_bVertical = IsNameEqual(value, L"vertical");
  else
    CTabLayoutUI::SetAttribute(name, value);
}

bool CAnimationTabLayoutUI::SelectItem(int index, bool triggerEvent) {
  // Read before the base call, which overwrites the selection.
  int old = GetCurSel();
  if (!CTabLayoutUI::SelectItem(index, triggerEvent)) return false;
  if (old < 0 || old == GetCurSel()) return true;
  StopAnimation();
  // Only a laid-out page in a window animates; otherwise the switch stays instant.
  const RECT& rc = GetPos();
  if (!m_pManager || !m_pManager->GetPaintWindow() || rc.right <= rc.left || rc.bottom <= rc.top) return true;
  m_nDirection = GetCurSel() > old ? 1 : -1;
  if (!SetTimer(kAnimationTimerId, kAnimationIntervalMs)) return true;
  m_nStep = 0;
  NeedUpdate();
  return true;
}

void CAnimationTabLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CTabLayoutUI::SetPos(rc, needInvalidate);
  if (!IsAnimating()) return;
  CControlUI* page = GetItemAt(GetCurSel());
  if (!page || page->IsFloat()) return;
  RECT content = GetContentRect();
  int distance = m_bVertical ? content.bottom - content.top : content.right - content.left;
  // At step 0 the page sits a full content length away; halfway through the steps it is half that
  // far.
  int offset = m_nDirection * distance * (kAnimationSteps - m_nStep) / kAnimationSteps;
  RECT r = page->GetPos();
  if (m_bVertical) {
    r.top += offset;
    r.bottom += offset;
  } else {
    r.left += offset;
    r.right += offset;
  }
  page->SetPos(r, false);
}

void CAnimationTabLayoutUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_TIMER && event.wParam == kAnimationTimerId) {
    if (!IsAnimating() || ++m_nStep >= kAnimationSteps)
      StopAnimation();
    else
      NeedUpdate();
    return;
  }
  CTabLayoutUI::DoEvent(event);
}

void CAnimationTabLayoutUI::StopAnimation() {
  if (!IsAnimating()) return;
  m_nStep = -1;
  KillTimer(kAnimationTimerId);
  NeedUpdate();
}

}  // namespace DuiLib
