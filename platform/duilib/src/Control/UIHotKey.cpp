#include "duilib/Control/UIHotKey.h"

#include "duilib/Core/UIManager.h"
#include "win/input.h"

namespace DuiLib {

CHotKeyUI::CHotKeyUI() {
  SetBkColor(0xFFFFFFFF);
  m_rcTextPadding = RECT{4, 0, 4, 0};
}

LPVOID CHotKeyUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("HotKey"))) return this;
  return CLabelUI::GetInterface(name);
}

CDuiString CHotKeyUI::HotKeyText(WORD vk, WORD mods) {
  std::wstring s;
  auto add = [&](const wchar_t* part) {
    if (!s.empty()) s += L" + ";
    s += part;
  };
  if (mods & HOTKEYF_CONTROL) add(L"Ctrl");
  if (mods & HOTKEYF_SHIFT) add(L"Shift");
  if (mods & HOTKEYF_ALT) add(L"Alt");
  if (vk == 0) return CDuiString(s);
  wchar_t buf[16] = {0};
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    buf[0] = static_cast<wchar_t>(vk);
    add(buf);
  } else if (vk >= VK_F1 && vk <= VK_F12) {
    std::swprintf(buf, 16, L"F%d", vk - VK_F1 + 1);
    add(buf);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
    std::swprintf(buf, 16, L"Num %d", vk - VK_NUMPAD0);
    add(buf);
  } else {
    switch (vk) {
      case VK_SPACE: add(L"Space"); break;
      case VK_TAB: add(L"Tab"); break;
      case VK_RETURN: add(L"Enter"); break;
      case VK_BACK: add(L"Backspace"); break;
      case VK_DELETE: add(L"Del"); break;
      case VK_INSERT: add(L"Ins"); break;
      case VK_HOME: add(L"Home"); break;
      case VK_END: add(L"End"); break;
      case VK_PRIOR: add(L"Page Up"); break;
      case VK_NEXT: add(L"Page Down"); break;
      case VK_LEFT: add(L"Left"); break;
      case VK_RIGHT: add(L"Right"); break;
      case VK_UP: add(L"Up"); break;
      case VK_DOWN: add(L"Down"); break;
      case VK_PAUSE: add(L"Pause"); break;
      default:
        std::swprintf(buf, 16, L"0x%02X", vk);
        add(buf);
        break;
    }
  }
  return CDuiString(s);
}

void CHotKeyUI::SetHotKey(WORD vk, WORD mods) {
  m_wVirtualKey = vk;
  m_wModifiers = mods;
  m_sText = HotKeyText(vk, mods);
  Invalidate();
}

void CHotKeyUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KEYDOWN || event.Type == UIEVENT_SYSKEY) {
    if (!IsEnabled()) return;
    WORD vk = static_cast<WORD>(event.wParam);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LSHIFT || vk == VK_RSHIFT ||
        vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_LMENU || vk == VK_RMENU)
      return;  // a modifier alone is not a hot key
    WORD mods = 0;
    if (GetKeyState(VK_CONTROL) < 0) mods |= HOTKEYF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) mods |= HOTKEYF_SHIFT;
    if (GetKeyState(VK_MENU) < 0 || event.Type == UIEVENT_SYSKEY) mods |= HOTKEYF_ALT;
    if (event.lParam & (1 << 24)) mods |= HOTKEYF_EXT;
    if (vk == VK_BACK && mods == 0) vk = 0;  // Backspace clears the field
    SetHotKey(vk, mods);
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
    return;
  }
  if (event.Type == UIEVENT_CHAR) return;
  CLabelUI::DoEvent(event);
}

}  // namespace DuiLib
