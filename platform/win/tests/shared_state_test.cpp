// The program and a shared library using the layer (linked by both)
// see one window table, one set of queues and one presenter.
#include <gtest/gtest.h>

#include "win/presenter.h"
#include "win/test.h"
#include "wait_until.h"
#include "win/windows.h"

extern "C" HWND ZuWinLibCreateWindow();
extern "C" int ZuWinLibWindowCount();
extern "C" HANDLE ZuWinLibStartThread();

namespace {

struct CountingPresenter : zu::win::IPresenter {
  int created = 0;
  void OnCreate(HWND, const RECT&, DWORD, DWORD) override { ++created; }
};

TEST(SharedState, ALibraryUsingTheLayerSharesTheProcessState) {
  CountingPresenter presenter;
  zu::win::SetPresenter(&presenter);
  HWND theirs = ZuWinLibCreateWindow();
  ASSERT_NE(theirs, nullptr);
  WNDCLASSEXW wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"ZuWinMainClass";
  RegisterClassExW(&wc);
  HWND mine = CreateWindowExW(0, L"ZuWinMainClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(mine, theirs);  // one numbering
  EXPECT_EQ(presenter.created, 2);
  EXPECT_EQ(ZuWinLibWindowCount(), zu::win::test::LiveWindowCount());
  EXPECT_TRUE(IsWindow(theirs));
  // The library's window is served by the program's message loop.
  EXPECT_TRUE(PostMessageW(theirs, WM_APP + 7, 55, 0));
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(GetWindowLongPtrW(theirs, GWLP_USERDATA), 55);
  wchar_t cls[64];
  GetClassNameW(theirs, cls, 64);
  EXPECT_EQ(std::wstring(cls), L"ZuWinLibClass");
  zu::win::SetPresenter(nullptr);
  DestroyWindow(theirs);
  DestroyWindow(mine);
  EXPECT_EQ(ZuWinLibWindowCount(), 0);

  // Handles made by the library work in the program.
  HANDLE thread = ZuWinLibStartThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(GetThreadId(thread), 0u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(CloseHandle(thread));
}

}  // namespace
