// Two copies of the layer in one process (the program's and a shared
// library's) see one window table, one set of queues and one presenter.
#include <gtest/gtest.h>

#include "win/presenter.h"
#include "win/test.h"
#include "win/windows.h"

extern "C" HWND ZuWinCopyCreateWindow();
extern "C" int ZuWinCopyWindowCount();
extern "C" HANDLE ZuWinCopyStartThread();

namespace {

struct CountingPresenter : zu::win::IPresenter {
  int created = 0;
  void OnCreate(HWND, const RECT&, DWORD, DWORD) override { ++created; }
};

TEST(SharedState, ALibraryCopyOfTheLayerSharesTheProcessState) {
  CountingPresenter presenter;
  zu::win::SetPresenter(&presenter);
  HWND theirs = ZuWinCopyCreateWindow();
  ASSERT_NE(theirs, nullptr);
  WNDCLASSEXW wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"ZuWinMainCopyClass";
  RegisterClassExW(&wc);
  HWND mine = CreateWindowExW(0, L"ZuWinMainCopyClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(mine, theirs);  // one numbering
  EXPECT_EQ(presenter.created, 2);
  EXPECT_EQ(ZuWinCopyWindowCount(), zu::win::test::LiveWindowCount());
  EXPECT_TRUE(IsWindow(theirs));
  // The library's window is served by this copy's message loop.
  EXPECT_TRUE(PostMessageW(theirs, WM_APP + 7, 55, 0));
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(GetWindowLongPtrW(theirs, GWLP_USERDATA), 55);
  wchar_t cls[64];
  GetClassNameW(theirs, cls, 64);
  EXPECT_EQ(std::wstring(cls), L"ZuWinCopyClass");
  zu::win::SetPresenter(nullptr);
  DestroyWindow(theirs);
  DestroyWindow(mine);
  EXPECT_EQ(ZuWinCopyWindowCount(), 0);

  // Handles made by one copy work in the other.
  HANDLE thread = ZuWinCopyStartThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(GetThreadId(thread), 0u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(CloseHandle(thread));
}

}  // namespace
