// Hot-key field: records a key with its modifiers (HOTKEYF_SHIFT 1,
// HOTKEYF_CONTROL 2, HOTKEYF_ALT 4, HOTKEYF_EXT 8), shows it as
// "Ctrl + Shift + A" and sends "textchanged".
#pragma once

#include "duilib/Control/UILabel.h"

namespace DuiLib {

class CHotKeyUI : public CLabelUI {
 public:
  CHotKeyUI();
  LPCTSTR GetClass() const override { return _T("HotKeyUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }
  void GetHotKey(WORD& virtualKey, WORD& modifiers) const {
    virtualKey = m_wVirtualKey;
    modifiers = m_wModifiers;
  }
  DWORD GetHotKey() const { return MAKELONG(m_wVirtualKey, m_wModifiers); }
  void SetHotKey(WORD virtualKey, WORD modifiers);
  static CDuiString HotKeyText(WORD virtualKey, WORD modifiers);
  void DoEvent(TEventUI& event) override;

 private:
  WORD m_wVirtualKey = 0;
  WORD m_wModifiers = 0;
};

}  // namespace DuiLib
