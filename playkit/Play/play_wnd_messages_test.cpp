// The play window's messages and layout against a simulated pad: keys and
// committed text, paste, full screen with its auto-hiding bars, the screen
// direction and the control + wheel pinch.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/tool_path.h"
#include "duilib/testing/Driver.h"
#include "win/clipboard.h"
#include "win/clock.h"
#include "win/imm.h"
#include "win/ini.h"
#include "win/test.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

constexpr char kEndMark[] = "end of input";

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Visible(HWND hwnd, LPCTSTR name) {
  DuiLib::CControlUI* c = Driver(hwnd).Find(name);
  return c && c->IsVisible();
}

// The control was given a frame of the pad and painted it.
bool HasFrame(CVideoImageUI* v) {
  if (!v) return false;
  v->lockFrameBuffer();
  const bool frame = v->frameWidth() > 0;
  v->unlockFrameBuffer();
  if (frame) v->Invalidate();
  DuiLib::testing::RunUntilIdle();
  return frame;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(0, (text.size() + 1) * sizeof(wchar_t));
  auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, chars);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Back to the real clock, whatever the test did.
struct RealClockAfter {
  ~RealClockAfter() { zu::win::clock::UseRealClock(); }
};

class PlayWindowMessages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override {
    zu::win::test::ResetKeyState();
    zu::win::test::ResetMonitors();
  }

  bool Connected(OpenWindow& w) {
    return PumpUntil([&] { return w->Session() && w->Session()->connected.load(); });
  }
  // What the pad recorded up to an end mark sent last: "1:30" for a key, "text:a" for text,
  // "clip:..." for clipboard content.
  std::vector<std::string> PadInputs(OpenWindow& w) {
    w->SendInputText(kEndMark, sizeof(kEndMark) - 1);
    EXPECT_TRUE(sim_.WaitForInput(
        code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Text && in.text == kEndMark; }, 10s));
    std::vector<std::string> seen;
    for (const auto& in : sim_.Inputs(code_)) {
      if (in.kind == padsim::InputKind::Key) seen.push_back(std::to_string(in.action) + ":" + std::to_string(in.code));
      if (in.kind == padsim::InputKind::Text && in.text != kEndMark) seen.push_back("text:" + in.text);
      if (in.kind == padsim::InputKind::Clipboard) seen.push_back("clip:" + in.text);
    }
    sim_.ClearInputs(code_);
    return seen;
  }
  std::vector<padsim::Input> Touches() {
    std::vector<padsim::Input> out;
    for (const auto& in : sim_.Inputs(code_))
      if (in.kind == padsim::InputKind::Touch) out.push_back(in);
    return out;
  }

  padsim::Simulator sim_;
  RecordingHandler handler_;
  std::string code_;
};

TEST_F(PlayWindowMessages, TypedKeysAndCommittedTextReachThePadButCopyAndPasteKeysNever) {
  code_ = "MK1";
  // The local input method follows the pad's text field only with this option on.
  const std::string ini = Tool::Path::Instance()->GetSystemIniPath();
  WritePrivateProfileStringA("System Settings", "InputLocal", "1", ini.c_str());
  struct OptionOff {
    std::string ini;
    ~OptionOff() { WritePrivateProfileStringA("System Settings", "InputLocal", nullptr, ini.c_str()); }
  } optionOff{ini};
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  Driver d(w.Hwnd());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();  // Ctrl+V pastes nothing here
  CloseClipboard();

  d.PressKey('A');
  d.PressKey('A', false, true);
  d.PressKey('C', true);
  d.PressKey('V', true);
  d.PressKey(VK_ESCAPE);
  // Control alone is no key of the table (-1); C and V under it never reach the pad.
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:30", "2:30", "1:42", "1:30", "2:30", "2:42", "1:-1", "2:-1",
                                                    "1:-1", "2:-1", "1:-1", "2:-1"}));

  // The pad's text field is active: letters become text, and so does what the input method commits.
  // Without a text field on the pad the PC's input method is off in the window.
  EXPECT_EQ(ImmGetContext(w.Hwnd()), nullptr);
  ASSERT_TRUE(sim_.SendCursor(code_, 32767));
  ASSERT_TRUE(PumpUntil([&] { return w->PadInputActive(); }, 5s));
  EXPECT_NE(ImmGetContext(w.Hwnd()), nullptr);
  d.PressKey('B');
  PostMessageW(w.Hwnd(), WM_IME_STARTCOMPOSITION, 0, 0);
  d.PressKey('N');  // a key for the input method while it composes
  zu::win::SetCompositionResult(w.Hwnd(), L"你好");
  PostMessageW(w.Hwnd(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  PostMessageW(w.Hwnd(), WM_IME_ENDCOMPOSITION, 0, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"text:b", "2:48", "text:你好"}));

  // Key mapping takes the keys once the text field is gone, and says so once.
  ASSERT_TRUE(sim_.SendCursor(code_, 32764));
  ASSERT_TRUE(PumpUntil([&] { return !w->PadInputActive(); }, 5s));
  EXPECT_EQ(ImmGetContext(w.Hwnd()), nullptr);
  w->SetKeyMappingOn(true);
  d.PressKey('W');
  d.PressKey('S');
  EXPECT_EQ(PadInputs(w), std::vector<std::string>{});
  EXPECT_EQ(std::count(handler_.reports.begin(), handler_.reports.end(), "padkeyop_report {\"ctrl\":\"one\"}"), 1);
}

TEST_F(PlayWindowMessages, PasteSendsTheClipboardCutAt4096BytesOnACharacterBoundary) {
  code_ = "MP1";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  const struct {
    std::wstring clipboard;
    std::string sent;
    bool toast;
  } cases[] = {
      {L"短文本 paste", "短文本 paste", false},
      {std::wstring(4096, L'a'), std::string(4096, 'a'), true},
      // 4094 bytes and a three-byte character: the character does not fit and is left out.
      {std::wstring(4094, L'a') + L"中", std::string(4094, 'a'), true},
      {std::wstring(5000, L'b'), std::string(4096, 'b'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent.size());
    PutOnClipboard(c.clipboard);
    if (HWND old = FindWindowW(L"Toast", nullptr)) DestroyWindow(old);
    Driver(w.Hwnd()).PressKey('V', true);
    EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:-1", "clip:" + c.sent, "2:-1"}));
    HWND toast = FindWindowW(L"Toast", nullptr);
    EXPECT_EQ(toast && IsWindowVisible(toast), c.toast);
  }
  EXPECT_EQ(std::count(handler_.reports.begin(), handler_.reports.end(), "padctr_cp_report "), 4);
}

TEST_F(PlayWindowMessages, FullScreenHidesItsBarsOnTheClockAndRestoresTheWindowOnLeaving) {
  code_ = "MF1";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(PumpUntil([&] { return sim_.WaitForFrames(code_, 2, 0ms); }));
  RealClockAfter realClock;
  zu::win::clock::UseManualClock();
  const HWND hwnd = w.Hwnd();
  Driver d(hwnd);
  std::filesystem::create_directories(ZU_PNG_DIR);
  ASSERT_TRUE(d.SavePng(std::string(ZU_PNG_DIR) + "/play_window_normal.png"));
  const RECT before = WindowRect(hwnd);
  const int direction = w->Orientation();

  ASSERT_TRUE(d.DoubleClick(L"title_min"));
  ASSERT_TRUE(w->IsFullScreen());
  EXPECT_TRUE(SameRect(WindowRect(hwnd), RECT{0, 0, 1920, 1080}));
  EXPECT_FALSE(Visible(hwnd, L"title_min"));
  EXPECT_TRUE(Visible(hwnd, L"topbar"));
  EXPECT_TRUE(Visible(hwnd, L"vlay_right_bar"));
  EXPECT_EQ(w->Video()->GetParent(), d.Find(L"fullPlay"));
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTNOWHERE);
  // The right bar lies at the right edge under the top bar.
  const RECT bar = d.Find(L"vlay_right_bar")->GetPos();
  EXPECT_TRUE(SameRect(bar, RECT{1880, 40, 1920, 1080}));
  // Turned twice in full screen: leaving still brings back the direction from before.
  w->ToggleScreenDirection();
  EXPECT_NE(w->Orientation(), direction);
  w->ToggleScreenDirection();
  w->ToggleScreenDirection();
  EXPECT_TRUE(SameRect(WindowRect(hwnd), RECT{0, 0, 1920, 1080}));
  ASSERT_TRUE(PumpUntil([&] { return HasFrame(w->Video()) && w->Video()->DrawRect().bottom > 1000; }));
  ASSERT_TRUE(d.SavePng(std::string(ZU_PNG_DIR) + "/play_window_full_screen.png"));

  // The right bar goes after a second, the top bar after two.
  d.MoveTo(POINT{900, 500});
  DuiLib::testing::AdvanceClock(1000);
  EXPECT_FALSE(Visible(hwnd, L"vlay_right_bar"));
  EXPECT_TRUE(Visible(hwnd, L"topbar"));
  DuiLib::testing::AdvanceClock(1000);
  EXPECT_FALSE(Visible(hwnd, L"topbar"));
  // The cursor at an edge brings each back.
  d.MoveTo(POINT{1919, 500});
  EXPECT_TRUE(Visible(hwnd, L"vlay_right_bar"));
  d.MoveTo(POINT{900, 0});
  EXPECT_TRUE(Visible(hwnd, L"topbar"));
  // Over the bar it stays.
  d.MoveTo(POINT{1900, 500});
  DuiLib::testing::AdvanceClock(3000);
  EXPECT_TRUE(Visible(hwnd, L"vlay_right_bar"));

  PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
  DuiLib::testing::RunUntilIdle();
  ASSERT_FALSE(w->IsFullScreen());
  EXPECT_TRUE(SameRect(WindowRect(hwnd), before));
  EXPECT_EQ(w->Orientation(), direction);
  EXPECT_TRUE(Visible(hwnd, L"title_min"));
  EXPECT_FALSE(Visible(hwnd, L"topbar"));
  EXPECT_EQ(w->Video()->GetParent(), d.Find(L"webrect"));
  DuiLib::testing::AdvanceClock(3000);
  EXPECT_TRUE(Visible(hwnd, L"vlay_right_bar"));
  // The video keeps playing in its new control.
  EXPECT_TRUE(PumpUntil([&] { return HasFrame(w->Video()); }));
}

TEST_F(PlayWindowMessages, TurningTheWindowSwapsItsSizeOrCentresItOnTheWorkArea) {
  zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1000, 600}, RECT{0, 0, 1000, 560});
  RecordingHandler handler;
  OpenWindow w(handler, LaunchText("MD1", ""));
  ASSERT_TRUE(w.Alive());
  const HWND hwnd = w.Hwnd();
  MoveWindow(hwnd, 100, 180, 560, 420, TRUE);
  const struct {
    int direction;
    RECT window;
  } steps[] = {
      // Turned about its centre the window would leave the monitor: the size of its direction, centred.
      {1, {168, 68, 832, 492}},
      // 424 x 704 would not fit the work area: kept 20 pixels short of it.
      {0, {308, 10, 692, 550}},
      // Turned about its centre.
      {1, {230, 88, 770, 472}},
  };
  for (const auto& s : steps) {
    w->ToggleScreenDirection();
    DuiLib::testing::RunUntilIdle();
    EXPECT_EQ(w->Orientation(), s.direction);
    const RECT r = WindowRect(hwnd);
    EXPECT_TRUE(SameRect(r, s.window)) << s.direction << ": " << r.left << "," << r.top << "," << r.right << ","
                                       << r.bottom;
  }
}

TEST_F(PlayWindowMessages, ControlWheelPinchesOnThePadWhileTheWindowKeepsPainting) {
  code_ = "MW1";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(PumpUntil([&] { return sim_.WaitForFrames(code_, 2, 0ms); }));
  std::atomic<int> paints{0};
  CVideoImageUI::SetPaintObserver([&](int64_t) { ++paints; });
  struct ObserverOff {
    ~ObserverOff() { CVideoImageUI::SetPaintObserver(nullptr); }
  } observerOff;
  const struct {
    short delta;
    int left, right, stride;  // first points and the left point's change per move
  } cases[] = {{120, 340, 380, -3}, {-120, 320, 400, 3}};
  RealClockAfter realClock;
  zu::win::clock::UseManualClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    sim_.ClearInputs(code_);
    const POINT centre = Driver::CenterOf(w->Video());
    PostMessageW(w.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(c.delta)),
                 MAKELPARAM(centre.x, centre.y));
    DuiLib::testing::RunUntilIdle();
    // The handler came back with the gesture under way: the down and the first move are out,
    // the rest waits for the clock, and the window paints new frames meanwhile.
    ASSERT_TRUE(PlayUIWnd::IsPinchRunning());
    ASSERT_TRUE(PumpUntil([&] { return Touches().size() == 2; }, 5s));
    const int paintsBefore = paints.load();
    EXPECT_TRUE(PumpUntil([&] { return paints.load() > paintsBefore; }));
    EXPECT_EQ(Touches().size(), 2u);
    DuiLib::testing::AdvanceClock(400, 50);
    EXPECT_FALSE(PlayUIWnd::IsPinchRunning());
    ASSERT_TRUE(sim_.WaitForInput(
        code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Touch && in.action == 1; }, 5s));
    const auto touches = Touches();
    ASSERT_EQ(touches.size(), 9u);
    EXPECT_EQ(touches[0].action, 0);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      const int step = i == 0 ? 0 : i - 1;
      EXPECT_EQ(touches[i].action, i == 0 ? 0 : 2);
      ASSERT_EQ(touches[i].points.size(), 2u);
      EXPECT_EQ(touches[i].points[0].x, c.left + c.stride * step);
      EXPECT_EQ(touches[i].points[1].x, c.right - c.stride * step);
      EXPECT_EQ(touches[i].points[0].y, 640);
      EXPECT_EQ(touches[i].points[1].y, 640);
    }
    EXPECT_EQ(touches[8].action, 1);
    EXPECT_TRUE(touches[8].points.empty());
    // The plain wheel swipes again afterwards.
    EXPECT_TRUE(w->Video()->scrollTouchOn.load());
  }
}

TEST_F(PlayWindowMessages, AShiftedKeyNeverLeavesShiftDownOnThePad) {
  code_ = "MK3";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  const auto key = [&](int vk, bool down) {
    zu::win::test::SetKeyDown(vk, down);
    PostMessageW(w.Hwnd(), down ? WM_KEYDOWN : WM_KEYUP, vk, down ? 1 : static_cast<LPARAM>(0xC0000001u));
    DuiLib::testing::RunUntilIdle();
  };
  // Shift let go before the letter: shift comes up on the pad with it.
  key(VK_SHIFT, true);
  key('A', true);
  key(VK_SHIFT, false);
  key('A', false);
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:42", "1:30", "2:42", "2:30"}));
  // The focus goes while both are held: both come up.
  key(VK_SHIFT, true);
  key('A', true);
  SendMessageW(w.Hwnd(), WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:42", "1:30", "2:30", "2:42"}));
  key('A', false);
  key(VK_SHIFT, false);
}

TEST_F(PlayWindowMessages, APadGetsAKeyUpOnlyForAKeyWhoseKeyDownItGot) {
  code_ = "MK4";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  const auto key = [&](int vk, bool down) {
    zu::win::test::SetKeyDown(vk, down);
    PostMessageW(w.Hwnd(), down ? WM_KEYDOWN : WM_KEYUP, vk, down ? 1 : static_cast<LPARAM>(0xC0000001u));
    DuiLib::testing::RunUntilIdle();
  };
  // Esc in full screen, pressed and let go as a user does: the window leaves full screen and the
  // pad sees neither half of the key.
  ASSERT_TRUE(Driver(w.Hwnd()).DoubleClick(L"title_min"));
  ASSERT_TRUE(w->IsFullScreen());
  key(VK_ESCAPE, true);
  EXPECT_FALSE(w->IsFullScreen());
  key(VK_ESCAPE, false);
  key('A', true);
  key('A', false);
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:30", "2:30"}));
  // Out of full screen Esc is a key of the pad like any other.
  key(VK_ESCAPE, true);
  key(VK_ESCAPE, false);
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:-1", "2:-1"}));
  // A key lifted when the focus went is not lifted a second time when it comes up, a numeric-pad
  // digit (the digit to the pad) neither.
  for (int vk : {int{'B'}, VK_NUMPAD0 + 1}) {
    key(vk, true);
    SendMessageW(w.Hwnd(), WM_KILLFOCUS, 0, 0);
    key(vk, false);
  }
  EXPECT_EQ(PadInputs(w), (std::vector<std::string>{"1:48", "2:48", "1:2", "2:2"}));
}

TEST_F(PlayWindowMessages, AWheelOfSeveralNotchesSwipesOnTheClockWithoutHoldingTheWindow) {
  code_ = "MW2";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  RealClockAfter realClock;
  zu::win::clock::UseManualClock();
  sim_.ClearInputs(code_);
  Driver(w.Hwnd()).MoveTo(Driver::CenterOf(w->Video()));
  ASSERT_TRUE(Driver(w.Hwnd()).Scroll(L"video_image", 3));
  // The down and the first move are out; each further notch's move waits 10 ms on the clock.
  ASSERT_TRUE(PumpUntil([&] { return Touches().size() == 2; }, 5s));
  PumpUntil([] { return false; }, 100ms);
  EXPECT_EQ(Touches().size(), 2u);
  DuiLib::testing::AdvanceClock(10, 10);
  ASSERT_TRUE(PumpUntil([&] { return Touches().size() == 3; }, 5s));
  DuiLib::testing::AdvanceClock(10, 10);
  ASSERT_TRUE(PumpUntil([&] { return Touches().size() == 4; }, 5s));
  DuiLib::testing::AdvanceClock(300, 50);
  ASSERT_TRUE(PumpUntil([&] { return Touches().size() == 6; }, 5s));
  const auto touches = Touches();
  EXPECT_EQ(touches[0].action, 0);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(touches[i].action, 2) << i;
  EXPECT_LT(touches[3].points[0].y, touches[1].points[0].y);  // a swipe upward
  EXPECT_EQ(touches[5].action, 1);
}

TEST_F(PlayWindowMessages, TheTitleBarDoubleClickWaitsForTheScreenshotCountdown) {
  code_ = "MF3";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  Driver d(w.Hwnd());
  PostMessageW(w.Hwnd(), 11046, 1, 0);  // the screenshot wait begins
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(d.DoubleClick(L"title_min"));
  EXPECT_FALSE(w->IsFullScreen());
  EXPECT_TRUE(Visible(w.Hwnd(), L"title_min"));
  PostMessageW(w.Hwnd(), 11046, 0, 0);
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(d.DoubleClick(L"title_min"));
  EXPECT_TRUE(w->IsFullScreen());
}

TEST_F(PlayWindowMessages, AClearedMinimumHoldsUntilTheUserSizesTheWindow) {
  code_ = "MF4";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(w.Alive());
  const HWND hwnd = w.Hwnd();
  auto sizeOf = [&] {
    const RECT r = WindowRect(hwnd);
    return std::pair{r.right - r.left, r.bottom - r.top};
  };
  // Play management clears the minimum and gives the window a cell smaller than it.
  PostMessageW(hwnd, PlayUIWnd::kClearMinSizeMessage, 0, 0);
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(w->MinSizeCleared());
  SetWindowPos(hwnd, nullptr, 100, 100, 180, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  DuiLib::testing::RunUntilIdle();
  // Turning keeps the small cell's shape.
  w->ToggleScreenDirection();
  EXPECT_EQ(sizeOf(), (std::pair{300, 180}));
  // The user sizes the window: the minimum is back for the next turn.
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetWindowPos(hwnd, nullptr, 100, 100, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(w->MinSizeCleared());
  w->ToggleScreenDirection();
  const auto [width, height] = sizeOf();
  EXPECT_GE(width, 244);
  EXPECT_GE(height, 399);
}

TEST_F(PlayWindowMessages, AWindowOutsideGroupControlWaitsForItsOwnPadInTheConnectionCheck) {
  code_ = "MF5";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  w->CheckDevConnect(1);
  EXPECT_TRUE(PumpUntil([&] { return w->GroupLoaded(); }));
}

TEST_F(PlayWindowMessages, APadThatTurnsTellsTheHostItsDirection) {
  // Play management arranges the windows again when one turns.
  struct DirectionHandler : RecordingHandler {
    std::vector<int> directions;
    void OnRecvScreenDirectState(int direction) override { directions.push_back(direction); }
  } handler;
  code_ = "MF6";
  OpenWindow w(handler, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  handler.directions.clear();
  ASSERT_TRUE(sim_.SendRotation(code_, 1));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, true));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler.directions, std::vector<int>{1});
  ASSERT_TRUE(sim_.SendRotation(code_, 0));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler.directions, (std::vector<int>{1, 0}));
}

TEST_F(PlayWindowMessages, AWindowWhosePadRunsAMacroRefusesToClose) {
  RecordingHandler handler;
  OpenWindow w(handler, LaunchText("MM1", "", "\"bMacroMode\":1"));
  ASSERT_TRUE(w.Alive());
  DuiLib::testing::AnswerNextModalWithCode(IDOK);
  PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
  PostMessageW(w.Hwnd(), 22025, 0, 0);
  DuiLib::testing::RunUntilIdle();
  // The box told the user, and the window stayed.
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  EXPECT_TRUE(w.Alive());
  EXPECT_FALSE(handler.Saw("OnWndDestory"));
}

}  // namespace
