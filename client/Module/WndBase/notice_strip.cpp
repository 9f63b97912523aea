#include "Module/WndBase/notice_strip.h"

#include "win/window.h"

void PlaceAsNoticeStrip(HWND window, DuiLib::CDPI* dpi, int width, int height) {
  RECT rc{};
  ::GetWindowRect(window, &rc);
  const int w = dpi->Scale(width);
  const int centre = (rc.left + rc.right) / 2;
  ::MoveWindow(window, centre - w / 2, dpi->Scale(60), w, dpi->Scale(height), FALSE);
}
