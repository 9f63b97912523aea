/*
 * Creates the account popup for its owner and sizes it as a square of 320 units, scaled for DPI.
 */
#include "controls/win_list_ex.h"

using namespace DuiLib;

CWinListExUI::CWinListExUI(HWND owner, int x, int y) : owner_(owner) {
  Create(owner, GetWindowClassName(), 0x81, 0x100);
  if (!m_hWnd) return;
  int size = m_pm.GetDPIObj() ? m_pm.GetDPIObj()->Scale(320) : 320;
  MoveWindow(m_hWnd, x, y, size, size, TRUE);
}

CWinListExUI::~CWinListExUI() { text_ = CDuiString(); }
