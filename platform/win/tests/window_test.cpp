// Window life cycle, relations, placement, z-order, focus and painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/presenter.h"
#include "win/test.h"
#include "win/windows.h"

namespace {

// Points at the running fixture's log_ from SetUp to TearDown and is null otherwise, when
// CALLBACK_Log only passes messages on.
std::vector<std::string>* gLog = nullptr;

// Logs the messages the tests compare, then lets DefWindowProcW handle each one. The tag is the
// number Make stores in GWLP_USERDATA, and Make can store it only after CreateWindowExW has
// returned. That is why "nccreate" and "create" carry no tag.
LRESULT CALLBACK_Log(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (gLog) {
    const auto tag = std::to_string(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_NCCREATE: gLog->push_back("nccreate"); break;
      case WM_CREATE: gLog->push_back("create"); break;
      case WM_DESTROY: gLog->push_back("destroy:" + tag); break;
      case WM_NCDESTROY: gLog->push_back("ncdestroy:" + tag); break;
      case WM_PAINT: gLog->push_back("paint:" + tag); break;
      case WM_SIZE:
        // The entry is the resize kind from wp, then width and height from the low and high words
        // of lp. Maximising to 1000 by 760 gives "size:2:1000x760".
        gLog->push_back("size:" + std::to_string(wp) + ":" + std::to_string(LOWORD(lp)) + "x" +
                        std::to_string(HIWORD(lp)));
        break;
      default: break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log_;
    WNDCLASSEXW wc;
    wc.lpfnWndProc = CALLBACK_Log;
    wc.lpszClassName = L"ZuWindowTest";
    RegisterClassExW(&wc);  // may already exist from an earlier case
  }
  void TearDown() override {
    // A test may have destroyed some of these already, and destroying a parent takes its children
    // and owned windows along, so each handle is checked first.
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    zu::win::test::RunUntilIdle();
    // Cleared last: destroying windows and draining the queue still log into log_, which lives
    // only as long as the fixture.
    gLog = nullptr;
  }
  // Creates a window at 10,20 with size 300x200, so a top-level one covers 10,20 to 310,220 on
  // screen. The tests' coordinates build on these numbers. For a child the position counts from
  // the parent's client corner. The handle is kept in made_ for TearDown.
  HWND Make(int tag, DWORD style = WS_POPUP, HWND parent = nullptr, DWORD ex = 0) {
    HWND h = CreateWindowExW(ex, L"zuwindowtest", L"title", style, 10, 20, 300, 200, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(h, GWLP_USERDATA, tag);
    made_.push_back(h);
    return h;
  }
  std::vector<std::string> log_;
  std::vector<HWND> made_;
};

TEST_F(WindowTest, CreateAndDestroyOrderChildrenAndOwnedFirst) {
  HWND main = Make(1);
  HWND child = Make(2, WS_CHILD, main);
  HWND grandchild = Make(3, WS_CHILD, child);
  HWND owned = Make(4, WS_POPUP, child);  // owner becomes the top-level ancestor
  EXPECT_EQ(GetWindow(owned, GW_OWNER), main);
  EXPECT_EQ(GetParent(grandchild), child);
  EXPECT_TRUE(IsChild(main, grandchild));
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), main);
  wchar_t cls[64];
  GetClassNameW(main, cls, 64);
  EXPECT_EQ(std::wstring(cls), L"ZuWindowTest");  // class names match without case
  // Drops the creation entries so that the log holds the destruction sequence alone.
  log_.clear();
  ASSERT_TRUE(DestroyWindow(main));
  // The owned window 4 is finished completely before its owner starts. Then WM_DESTROY runs from
  // the parent down (1, 2, 3) and WM_NCDESTROY from the innermost child up (3, 2, 1), so a parent
  // can still reach its children in its own WM_DESTROY.
  const std::vector<std::string> want{"destroy:4", "ncdestroy:4", "destroy:1",   "destroy:2",
                                      "destroy:3", "ncdestroy:3", "ncdestroy:2", "ncdestroy:1"};
  EXPECT_EQ(log_, want);
  for (HWND h : {main, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(zu::win::test::LiveWindowCount(), 0);
  EXPECT_FALSE(DestroyWindow(main));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

LRESULT RefuseCreate(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Returning -1 from WM_CREATE cancels the creation: CreateWindowExW returns nullptr and the
  // half-made window must not stay in the live count.
  if (msg == WM_CREATE) return -1;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(WindowTest, FailedCreateAndUnknownClass) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = RefuseCreate;
  wc.lpszClassName = L"ZuRefuse";
  RegisterClassExW(&wc);
  EXPECT_EQ(CreateWindowExW(0, L"ZuRefuse", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(zu::win::test::LiveWindowCount(), 0);
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  // The same class a second time: registration returns 0 and leaves the first one in place. SetUp
  // relies on this when it registers its class again for every test.
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowTest, TextStylesAndGeometry) {
  HWND main = Make(1);
  HWND child = Make(2, WS_CHILD | WS_VISIBLE, main);
  wchar_t buf[4];
  // The count of 4 includes the terminator, so three characters of "title" fit and 3 is returned.
  EXPECT_EQ(GetWindowTextW(main, buf, 4), 3);
  EXPECT_EQ(std::wstring(buf), L"tit");  // truncated to the buffer
  SetWindowTextW(main, L"Hello");
  EXPECT_EQ(GetWindowTextLengthW(main), 5);
  SetWindowLongW(main, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CAPTION));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)) & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));

  MoveWindow(child, 5, 6, 50, 60, FALSE);
  RECT r;
  GetWindowRect(child, &r);
  // The child's 5,6 counts from main's client corner at 10,20, giving 15,26 on screen. Main has
  // WS_CAPTION by now, and the result shows that the caption adds no offset.
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 26);
  // A client rectangle starts at 0,0, so right and bottom are the width and height.
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 60);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 15);
  // WindowFromPoint skips hidden windows, so main has to be shown before the hit tests.
  ShowWindow(main, SW_SHOW);
  // The child covers 15,26 to 65,86 on screen. The point 20,30 falls inside it, while 12,22 is
  // left of and above it and hits only main.
  EXPECT_EQ(WindowFromPoint(POINT{20, 30}), child);
  EXPECT_EQ(WindowFromPoint(POINT{12, 22}), main);
}

TEST_F(WindowTest, MinimiseMaximiseRestore) {
  // The work area is 40 pixels shorter than the monitor, which lets the test tell them apart: a
  // maximised window must end at 760, not 800.
  zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1000, 800}, RECT{0, 0, 1000, 760});
  HWND main = Make(1);
  // ShowWindow returns whether the window was visible before, not whether the call worked: false
  // here, true for the SW_HIDE below.
  EXPECT_FALSE(ShowWindow(main, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetForegroundWindow(), main);
  log_.clear();
  ShowWindow(main, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(main));
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right, 1000);
  EXPECT_EQ(r.bottom, 760);
  EXPECT_EQ(log_.back(), "size:2:1000x760");
  ShowWindow(main, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(main));
  EXPECT_FALSE(IsZoomed(main));
  ShowWindow(main, SW_RESTORE);  // back to maximised, as it was before
  EXPECT_FALSE(IsIconic(main));
  EXPECT_TRUE(IsZoomed(main));
  // The first restore undid only the minimise; this second one leaves the maximised state.
  ShowWindow(main, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(main));
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 310);  // back to the normal placement
  EXPECT_TRUE(ShowWindow(main, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(main));
  // The monitor setup outlives the test, so it is put back here. The checks above are all EXPECT,
  // which lets a failed one still reach this line.
  zu::win::test::ResetMonitors();
}

TEST_F(WindowTest, ZOrderKeepsTopmostAbove) {
  HWND a = Make(1, WS_POPUP | WS_VISIBLE);
  HWND b = Make(2, WS_POPUP | WS_VISIBLE);
  HWND top = Make(3, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), top);
  // The order goes from top, b, a to top, a, b.
  BringWindowToTop(a);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), a);  // raised, but still below the topmost one
  // The two flags make the call ignore the zero position and size, so only the stacking changes.
  // The order becomes b, top, a.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);
  EXPECT_TRUE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Losing the topmost style puts b at the head of the ordinary windows, not back where it was:
  // top, b, a.
  SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), top);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
}

TEST_F(WindowTest, FocusFollowsActivationAndDisable) {
  HWND main = Make(1, WS_POPUP | WS_VISIBLE);
  HWND child = Make(2, WS_CHILD | WS_VISIBLE, main);
  // Creating main with WS_VISIBLE is enough to activate it and give it the focus.
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  // EnableWindow returns whether the window was disabled before, hence false here and true when it
  // is enabled again. Disabling the focused child leaves no window with the focus; it does not
  // move to the parent.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_TRUE(EnableWindow(child, TRUE));
  SetCapture(child);
  EXPECT_EQ(GetCapture(), child);
  // Destroying the window that holds the capture must release it, or mouse input would stay tied
  // to a dead handle.
  DestroyWindow(child);
  EXPECT_EQ(GetCapture(), nullptr);

  // A modal dialog: the owner is disabled while it runs and active again after it.
  HWND dialog = Make(3, WS_POPUP, main);
  EnableWindow(main, FALSE);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), main);  // owned windows stay above their owner
  // The owner is enabled before the dialog goes away. A disabled window cannot take the
  // activation, so in the reverse order it would not come back to main.
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetForegroundWindow(), main);
}

// Windows the display is asked to bring forward.
class ForegroundLog : public zu::win::IPresenter {
 public:
  void OnForeground(HWND hwnd) override { raised.push_back(hwnd); }
  std::vector<HWND> raised;
};

TEST_F(WindowTest, ABoxOverAnotherProgramHandsTheKeyboardBackWhenItCloses) {
  ForegroundLog display;
  // The previous presenter is kept and put back at the end, since display is a local object.
  zu::win::IPresenter* previous = zu::win::SetPresenter(&display);
  HWND main = Make(1, WS_POPUP | WS_VISIBLE);
  struct Case {
    const char* what;
    bool userElsewhere;
  };
  for (const Case& c : {Case{"the user was in another program", true}, Case{"the user was in our window", false}}) {
    // Each round starts with main active; the first one ends with no active window at all.
    SetForegroundWindow(main);
    if (c.userElsewhere) zu::win::LoseForeground(main);
    HWND box = Make(2, WS_POPUP, nullptr, WS_EX_TOPMOST);  // no owner: the window it reports on is not ours
    ShowWindow(box, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), box) << c.what;
    // Showing the box may report a raise too. Only what its destruction causes is to be compared.
    display.raised.clear();
    DestroyWindow(box);
    if (c.userElsewhere) {
      // Our main window is neither activated nor raised over the program the user is in.
      EXPECT_EQ(GetActiveWindow(), nullptr) << c.what;
      EXPECT_TRUE(display.raised.empty()) << c.what;
    } else {
      EXPECT_EQ(GetActiveWindow(), main) << c.what;
      // Exactly one request, for main, is expected.
      EXPECT_EQ(display.raised, std::vector<HWND>{main}) << c.what;
    }
  }
  // The user comes back to the main window and a box opens from there: it goes back to the window.
  SetForegroundWindow(main);
  HWND box = Make(3, WS_POPUP);
  ShowWindow(box, SW_SHOW);
  DestroyWindow(box);
  EXPECT_EQ(GetActiveWindow(), main);
  zu::win::SetPresenter(previous);
}

TEST_F(WindowTest, PaintArrivesWhenQueueIsEmptyAndOnlyOnce) {
  HWND main = Make(1, WS_POPUP | WS_VISIBLE);
  // Becoming visible makes the window due for painting. That first paint is used up here so the
  // test sees only its own.
  zu::win::test::RunUntilIdle();
  log_.clear();
  PostMessageW(main, WM_USER, 0, 0);
  RECT a{0, 0, 10, 10}, b{20, 20, 30, 40};
  InvalidateRect(main, &a, FALSE);
  InvalidateRect(main, &b, FALSE);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));  // posted messages come before paint
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  RECT u;
  // Removing WM_PAINT from the queue does not clear the update region. It is still the box around
  // both rectangles: 0,0,10,10 and 20,20,30,40 give 0,0,30,40.
  EXPECT_TRUE(GetUpdateRect(main, &u, FALSE));
  EXPECT_EQ(u.right, 30);
  EXPECT_EQ(u.bottom, 40);
  // CALLBACK_Log passes the paint to DefWindowProcW, which validates the region. Without that,
  // WM_PAINT would be generated again and the next peek would find it.
  DispatchMessageW(&m);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  HWND hidden = Make(2);
  InvalidateRect(hidden, nullptr, FALSE);
  EXPECT_EQ(zu::win::test::RunUntilIdle(), 0);  // invisible windows are not painted
}

// Writes each presenter call as a short string, so one vector comparison checks both the calls and
// their order. Of a move only the left edge is kept.
struct RecordingPresenter : zu::win::IPresenter {
  std::vector<std::string> events;
  void OnCreate(HWND, const RECT&, DWORD, DWORD) override { events.push_back("create"); }
  void OnDestroy(HWND) override { events.push_back("destroy"); }
  void OnShow(HWND, bool visible, int cmd) override {
    events.push_back((visible ? "show:" : "hide:") + std::to_string(cmd));
  }
  void OnMoveSize(HWND, const RECT& r) override { events.push_back("move:" + std::to_string(r.left)); }
  void OnText(HWND, const std::wstring&) override { events.push_back("text"); }
};

TEST_F(WindowTest, PresenterHearsTopLevelChangesOnly) {
  RecordingPresenter p;
  zu::win::SetPresenter(&p);
  HWND main = Make(1);
  Make(2, WS_CHILD | WS_VISIBLE, main);
  // A child of HWND_MESSAGE is a message-only window, never shown, so the presenter must not hear
  // of it.
  HWND msgOnly = CreateWindowExW(0, L"ZuWindowTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  made_.push_back(msgOnly);
  ShowWindow(main, SW_SHOWNA);
  MoveWindow(main, 40, 40, 100, 100, FALSE);
  SetWindowTextW(main, L"x");
  ShowWindow(main, SW_MINIMIZE);  // stays visible: the state change is still reported
  ShowWindow(main, SW_RESTORE);
  DestroyWindow(main);
  DestroyWindow(msgOnly);
  zu::win::SetPresenter(nullptr);
  // The numbers are the ShowWindow commands: SW_SHOWNA 8, SW_MINIMIZE 6, SW_RESTORE 9. Minimising
  // and restoring report no move, and destroying a visible window reports a hide with 0 first. The
  // child and the message-only window add nothing.
  const std::vector<std::string> want{"create", "show:8", "move:40", "text", "show:6", "show:9", "hide:0", "destroy"};
  EXPECT_EQ(p.events, want);
}

}  // namespace

namespace {

struct InputPresenter : zu::win::IPresenter {
  std::vector<std::string> events;
  void OnCapture(HWND hwnd, bool captured) override {
    // The tag shows which window was reported: the capture is set on child 2, yet the expected
    // entries name its top-level window 1.
    events.push_back(std::string("capture:") + (captured ? "on:" : "off:") +
                     std::to_string(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  }
  void OnCursor(HWND, int idc) override { events.push_back("cursor:" + std::to_string(idc)); }
  void OnCompositionSpot(HWND, POINT pt) override {
    events.push_back("spot:" + std::to_string(pt.x) + "," + std::to_string(pt.y));
  }
};

TEST_F(WindowTest, PresenterHearsCaptureCursorAndCaretOfTopLevelWindows) {
  InputPresenter p;
  zu::win::SetPresenter(&p);
  HWND main = Make(1);
  HWND child = Make(2, WS_CHILD | WS_VISIBLE, main);  // at 10,20 in main
  ShowWindow(main, SW_SHOWNA);
  SetCapture(child);
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  ReleaseCapture();
  zu::win::test::SetCursorPosition(50, 50);  // over main
  SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
  zu::win::test::SetCursorPosition(900, 900);  // over no window of this thread
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  // The arrow becomes the thread's current cursor although the pointer is over none of its
  // windows; the presenter gets no call, so 32512 is absent from the expected list.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  // 1 is not the number of a system cursor, so loading it fails.
  EXPECT_EQ(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(1))), nullptr);
  ASSERT_TRUE(CreateCaret(child, nullptr, 1, 16));
  // The caret is given in the child's client coordinates and reported in main's: 3,4 plus the
  // child's offset 10,20 makes "spot:13,24". The composition point 5,6 below becomes "spot:15,26"
  // the same way.
  SetCaretPos(3, 4);
  POINT caret{};
  EXPECT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, 3);
  HIMC context = ImmGetContext(child);
  COMPOSITIONFORM form;
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = POINT{5, 6};
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(child, context);
  DestroyCaret();
  // With the caret destroyed the call fails and reports no further spot.
  EXPECT_FALSE(SetCaretPos(1, 1));
  // TearDown destroys main and child after p is gone, so the presenter has to be removed inside
  // the test.
  zu::win::SetPresenter(nullptr);
  const std::vector<std::string> want{"capture:on:1", "cursor:32649", "capture:off:1",
                                      "cursor:32513", "spot:13,24",   "spot:15,26"};
  EXPECT_EQ(p.events, want);
}

// Has to point at a log whenever a window using FocusLogProc can get activation, focus or
// character messages.
std::vector<std::string>* gFocusLog = nullptr;

LRESULT FocusLogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const auto tag = std::to_string(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The low word of wp is the activation state, 0 for deactivated; the high word tells whether the
  // window is minimised and is left out.
  if (msg == WM_ACTIVATE) gFocusLog->push_back("activate:" + std::to_string(LOWORD(wp)) + ":" + tag);
  if (msg == WM_KILLFOCUS) gFocusLog->push_back("killfocus:" + tag);
  if (msg == WM_CHAR) gFocusLog->push_back("char:" + std::to_string(wp));
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(WindowTest, ForegroundLostToAnotherProgramAndCommittedImeText) {
  std::vector<std::string> log;
  gFocusLog = &log;
  WNDCLASSEXW wc;
  wc.lpfnWndProc = FocusLogProc;
  wc.lpszClassName = L"ZuFocusLog";
  RegisterClassExW(&wc);
  // Like Make, but for the class with FocusLogProc. The handles go into made_ too, so TearDown
  // destroys these windows.
  auto make = [&](int tag) {
    HWND h = CreateWindowExW(0, L"ZuFocusLog", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(h, GWLP_USERDATA, tag);
    made_.push_back(h);
    return h;
  };
  HWND other = make(1);
  HWND main = make(2);
  ShowWindow(other, SW_SHOW);
  // Shown last, so main is the active window and other is the one that could wrongly take over.
  ShowWindow(main, SW_SHOW);
  SetFocus(main);
  log.clear();
  // The window loses activation and focus; the process's other window is not activated instead.
  zu::win::LoseForeground(main);
  // Deactivation comes before the loss of focus, both for window 2. An entry with tag 1 would mean
  // that the other window was touched.
  EXPECT_EQ(log, (std::vector<std::string>{"activate:0:2", "killfocus:2"}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  zu::win::LoseForeground(main);  // no longer active: nothing more
  EXPECT_EQ(log.size(), 2u);

  // The composition and the committed text; an unhandled result arrives as characters.
  log.clear();
  zu::win::SetCompositionText(main, L"ni", 2);
  HIMC context = ImmGetContext(main);
  wchar_t buffer[8] = {};
  // With no buffer the call returns the size needed, in bytes and not characters, so the expected
  // value scales with sizeof(wchar_t).
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), static_cast<LONG>(2 * sizeof(wchar_t)));
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, buffer, sizeof buffer),
            static_cast<LONG>(2 * sizeof(wchar_t)));
  // The copied text has no terminator, so the length is given explicitly.
  EXPECT_EQ(std::wstring(buffer, 2), L"ni");
  // The cursor position is the return value itself; 2 is the end of "ni".
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 2);
  // Committing the result ends the composition, so its text is empty afterwards.
  zu::win::SetCompositionResult(main, L"\u4f60\u597d");
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
  ImmReleaseContext(main, context);
  // FocusLogProc does not handle this message, so DefWindowProcW turns the stored result into one
  // WM_CHAR per character: 0x4f60 is 20320 and 0x597d is 22909. Two entries in all also show that
  // setting the result sent no characters by itself.
  PostMessageW(main, WM_IME_COMPOSITION, 0x597d, GCS_RESULTSTR);
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"char:20320", "char:22909"}));
  gFocusLog = nullptr;
}

}  // namespace
