// Without a display the engine still starts, so the client runs on, and a
// browser is refused: it would have nowhere to show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "webpane/webpane.h"
#include "win/window.h"

namespace {

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST(WebpaneWithoutDisplay, StartsButRefusesBrowsers) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_EQ(Webpane::Initialize(L"", false), 0);
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &HostProc;
  wc.lpszClassName = L"HeadlessHost";
  RegisterClassExW(&wc);
  HWND host =
      CreateWindowExW(0, L"HeadlessHost", L"host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(Webpane::LoadCef(host, L"about:blank", RECT{0, 0, 100, 100}, false));
  EXPECT_FALSE(Webpane::RunJs(1, L"x()"));
  DestroyWindow(host);
  Webpane::UnInitialize();
}

}  // namespace
