/*
 * Opens real play windows against a simulated pad and a recording host, then checks what the pad
 * received, what the host was told, what is on screen and what was saved. Tests that need a live
 * stream use the PlayWindow fixture and first wait for the session to connect, and for a painted
 * frame where they touch or measure the video. Others launch with an empty session id and look
 * only at placement, skins, pop-ups or stored settings. The Windows data ini, the monitor layout
 * and the skin source are shared by the whole process, so tests that change the last two put them
 * back. Windows and timers move only while the message loop runs, which is why checks sit inside
 * PumpUntil or follow RunUntilIdle.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/wnd_bridge.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/monitor_report.h"
#include "playkit/Util/tool_path.h"
#include "duilib/testing/Driver.h"
#include "win/ini.h"
#include "win/test.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

RECT WindowRect(HWND hwnd) {
  // Zeroed first, so a window that is already gone gives an empty rectangle instead of stray
  // values.
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Gives each test its own simulator and recording handler. A test must set code_ before it calls
// WaitForVideo or ClickVideo, since both ask the simulator about that pad. The windows are locals
// of the test bodies, so they are destroyed before the simulator and handler they use.
class PlayWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  // The monitor layout is global, so it is reset here even if a test stopped at a failed
  // assertion.
  void TearDown() override { zu::win::test::ResetMonitors(); }

  std::string Pad(const std::string& code) { return SimulatedPad(sim_, code); }
  // Waits until the window has painted a frame of the pad's current shape.
  bool WaitForVideo(OpenWindow& w, bool landscape) { return playtest::WaitForVideo(sim_, code_, w, landscape); }
  // Clicks at a fraction of the drawn video; the pad's down point comes back.
  std::optional<padsim::TouchPoint> ClickVideo(OpenWindow& w, double fx, double fy) {
    // Earlier touches are dropped so the wait below can only match this click, and pending
    // messages run first so that DrawRect is read after any waiting layout.
    sim_.ClearInputs(code_);
    DuiLib::testing::RunUntilIdle();
    const RECT r = w->Video()->DrawRect();
    // The fractions are taken within the drawn video, not the window. A video drawn from (10, 50)
    // to (410, 250) with fractions 0.25 and 0.75 is clicked at (110, 200).
    const POINT at{r.left + static_cast<LONG>((r.right - r.left) * fx),
                   r.top + static_cast<LONG>((r.bottom - r.top) * fy)};
    EXPECT_TRUE(Driver(w.Hwnd()).ClickAt(at));
    auto down = sim_.WaitForInput(
        code_,
        [](const padsim::Input& in) {
          // Action 0 with at least one point is a finger going down; the check for points also
          // makes reading points[0] below valid.
          return in.kind == padsim::InputKind::Touch && in.action == 0 && !in.points.empty();
        },
        5s);
    if (!down) return std::nullopt;
    return down->points[0];
  }

  padsim::Simulator sim_;
  RecordingHandler handler_;
  std::string code_;
};

// The host's switch to the next pad: the channel moves first (OnSwitchDevice, before the window asks
// anything for the new pad), the window shows and plays the new pad, and the old pad's session ends.
TEST_F(PlayWindow, TheHostsSwitchPlaysTheNextPadAndEndsTheOldPadsSession) {
  code_ = "WS1";
  OpenWindow w(handler_, Pad(code_));
  ASSERT_TRUE(w.Alive());
  ASSERT_TRUE(PumpUntil([&] { return w->Session() && w->Session()->connected.load(); }));
  const std::string next = "WS2";
  const std::string launch = SimulatedPad(sim_, next);
  // Cleared so that the order and the count checked below concern the switch alone, not the
  // opening of the window.
  handler_.calls.clear();
  w->SwitchDev(launch);  // comes on the host's channel thread: nothing happens until the UI thread runs
  EXPECT_EQ(w->PadCode(), code_);
  // Both halves are needed: the new pad's login may come before the old pad's session has ended.
  ASSERT_TRUE(PumpUntil([&] { return sim_.Session(next).loggedIn && !sim_.Session(code_).loggedIn; }));
  EXPECT_EQ(w->PadCode(), next);
  EXPECT_EQ(Driver(w.Hwnd()).Find(L"lab_padCode")->GetText(), DuiLib::CDuiString(L"WS2"));
  EXPECT_TRUE(WndBridge::Instance()->IsRegistered(next));
  EXPECT_FALSE(WndBridge::Instance()->IsRegistered(code_));
  const auto& calls = handler_.calls;
  const auto switched = std::find(calls.begin(), calls.end(), "OnSwitchDevice WS2");
  // Checked before the positions are compared, since the end iterator would otherwise be taken for
  // a position.
  ASSERT_NE(switched, calls.end());
  EXPECT_LT(switched - calls.begin(), std::find(calls.begin(), calls.end(), "play1") - calls.begin());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnSwitchDevice WS2"), 1);
  // A text that is no launch text switches nothing.
  handler_.calls.clear();
  w->SwitchDev("not a launch text");
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(w->PadCode(), next);
  EXPECT_TRUE(handler_.calls.empty());
}

// The point lies at 100/400 = 0.25 across and 150/200 = 0.75 down. Unrotated that is 0.25 * 720 =
// 180 and 0.75 * 1280 = 960. At 90 the axes swap: x is (1 - 0.75) * 720 = 180 and y is 0.25 * 1280
// = 320. At 270 x is 0.75 * 720 = 540 and y is (1 - 0.25) * 1280 = 960. An angle that is no
// quarter turn, such as 45, is mapped as 0.
TEST(PlayTouchMapping, EachDrawRotation) {
  // A point of a 400 x 200 video on a 720 x 1280 frame.
  const struct {
    int rotation;
    TouchPt expected;
  } cases[] = {{0, {180, 960}}, {90, {180, 320}}, {180, {180, 320}}, {270, {540, 960}}, {45, {180, 960}}};
  for (const auto& c : cases) {
    const TouchPt p = MapVideoPoint(100, 150, 400, 200, 720, 1280, c.rotation);
    EXPECT_EQ(p.x, c.expected.x) << c.rotation;
    EXPECT_EQ(p.y, c.expected.y) << c.rotation;
  }
}

TEST_F(PlayWindow, PlaysThePadAndPaintsItsFrames) {
  code_ = "WV1";
  OpenWindow w(handler_, Pad(code_));
  ASSERT_TRUE(w.Alive());
  EXPECT_TRUE(handler_.Saw("OnWndCreate"));
  EXPECT_TRUE(handler_.Saw("play2"));
  EXPECT_TRUE(WndBridge::Instance()->IsRegistered(code_));
  ASSERT_TRUE(PumpUntil([&] { return w->Session() && w->Session()->connected.load(); }));
  // The picture is saved below, so a frame has to be painted first; being connected alone does not
  // put one on screen.
  ASSERT_TRUE(WaitForVideo(w, false));
  // The connect state is reported only in script mode.
  EXPECT_FALSE(handler_.Saw("connected"));

  // What the user sees: the pad's blue status bar across the top of the video.
  std::filesystem::create_directories(ZU_PNG_DIR);
  const std::string png = std::string(ZU_PNG_DIR) + "/play_window.png";
  ASSERT_TRUE(Driver(w.Hwnd()).SavePng(png));
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  // cairo returns an error surface rather than null when the file can't be read, so the status is
  // what tells.
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  const RECT r = w->Video()->DrawRect();
  ASSERT_GT(r.right - r.left, 100);
  auto pixel = [&](int x, int y) {
    // cairo wants a flush before its pixels are read directly. The stride counts bytes, so the row
    // is found through the byte pointer and only then indexed as 32-bit pixels; the mask drops the
    // top byte and leaves red, green and blue.
    cairo_surface_flush(shot);
    const auto* row = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  };
  // Compares the three colour channels one by one and allows each to differ by up to 40, as
  // decoding and scaling shift colours. 0x102030 and 0x382030 are near, since red differs by
  // exactly 40; 0x392030 is not.
  auto near = [](uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 40) return false;
    return true;
  };
  const int midX = (r.left + r.right) / 2;
  // Twice the divisor gives the middle of the bar, away from its blurred edges. Were the divisor
  // 20, a video drawn 600 high would have a 30 pixel bar, sampled 15 pixels down.
  const int barY = r.top + (r.bottom - r.top) / (2 * padsim::kStatusBarHeightDivisor);
  EXPECT_TRUE(near(pixel(midX, barY), padsim::kStatusBarColour)) << std::hex << pixel(midX, barY);
  // The middle of the video must not have the bar's colour, or a picture filled with that one
  // colour would pass.
  EXPECT_FALSE(near(pixel(midX, (r.top + r.bottom) / 2), padsim::kStatusBarColour));
  cairo_surface_destroy(shot);
}

TEST_F(PlayWindow, TouchesLandWhereClickedInEveryRotation) {
  code_ = "WT1";
  OpenWindow w(handler_, Pad(code_));
  ASSERT_TRUE(PumpUntil([&] { return w->Session() && w->Session()->connected.load(); }));
  for (int rotation : {0, 1, 2, 3}) {
    SCOPED_TRACE(rotation);
    ASSERT_TRUE(sim_.SendRotation(code_, rotation));
    // Odd rotations lay the pad on its side, so the frame becomes 1280 x 720. The last rotation is
    // 3, which leaves the window landscape for the check after the loop.
    const bool landscape = rotation % 2 == 1;
    ASSERT_TRUE(WaitForVideo(w, landscape));
    const int fw = landscape ? 1280 : 720, fh = landscape ? 720 : 1280;
    const auto p = ClickVideo(w, 0.25, 0.75);
    ASSERT_TRUE(p);
    // The tolerance is a fiftieth of the frame, because a click lands on whole window pixels.
    // Upright, x must be within 14 of 180 and y within 25 of 960; on its side, x within 25 of 320
    // and y within 14 of 540.
    EXPECT_NEAR(p->x, fw / 4, fw / 50);
    EXPECT_NEAR(p->y, fh * 3 / 4, fh / 50);
    // The up is action 1 and carries no points. Waiting for it ends this touch before the next
    // rotation is sent.
    EXPECT_TRUE(sim_.WaitForInput(
        code_,
        [](const padsim::Input& in) {
          return in.kind == padsim::InputKind::Touch && in.action == 1 && in.points.empty();
        },
        5s));
  }
  // The window turned with the pad: a landscape window is wider than high.
  const RECT r = WindowRect(w.Hwnd());
  EXPECT_GT(r.right - r.left, r.bottom - r.top);
}

TEST_F(PlayWindow, WheelSwipesAndQualityChoiceSetsTheLevel) {
  code_ = "WQ1";
  OpenWindow w(handler_, Pad(code_));
  ASSERT_TRUE(PumpUntil([&] { return w->Session() && w->Session()->connected.load(); }));
  ASSERT_TRUE(WaitForVideo(w, false));

  sim_.ClearInputs(code_);
  // The pointer is put over the video before the wheel turns, so the swipe has a place to start
  // from.
  Driver(w.Hwnd()).MoveTo(Driver::CenterOf(w->Video()));
  ASSERT_TRUE(Driver(w.Hwnd()).Scroll(L"video_image", 1));
  // A down, a move upward, and the up once the wheel rested 200 ms.
  EXPECT_TRUE(PumpUntil(
      [&] {
        for (const auto& in : sim_.Inputs(code_))
          if (in.kind == padsim::InputKind::Touch && in.action == 1) return true;
        return false;
      },
      5s));
  // Collected only after the wait for the up, so the whole swipe is in the list; inputs of other
  // kinds are left out.
  std::vector<padsim::Input> touches;
  for (const auto& in : sim_.Inputs(code_))
    if (in.kind == padsim::InputKind::Touch) touches.push_back(in);
  ASSERT_GE(touches.size(), 3u);
  EXPECT_EQ(touches.front().action, 0);
  EXPECT_EQ(touches.back().action, 1);
  EXPECT_EQ(touches[1].action, 2);
  // The up has no points, so the swipe's final position is in the touch just before it. A smaller
  // y means the finger moved up. The size check above guarantees that this entry exists.
  EXPECT_LT(touches[touches.size() - 2].points[0].y, touches.front().points[0].y);

  ASSERT_TRUE(Driver(w.Hwnd()).Click(L"quality_btn"));
  ASSERT_TRUE(w->QualityPopup());
  const HWND popup = w->QualityPopup()->GetHWND();
  EXPECT_TRUE(IsWindowVisible(popup));
  // One choice has three effects checked here: the pop-up hides, the button takes the level's
  // name, and the pad is sent level 3.
  ASSERT_TRUE(Driver(popup).Click(L"opt_quality_3"));
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_EQ(Driver(w.Hwnd()).Find(L"quality_btn")->GetText(), DuiLib::CDuiString(L"高速"));
  EXPECT_TRUE(sim_.WaitForInput(
      code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::VideoLevel && in.code == 3; }, 5s));
}

TEST_F(PlayWindow, ClosingEndsTheSessionAndWritesItsRecords) {
  code_ = "WC1";
  OpenWindow w(handler_, Pad(code_));
  ASSERT_TRUE(PumpUntil([&] { return w->Session() && w->Session()->connected.load(); }));
  // Waits for a first delay entry, so the session has measured something before it is closed.
  ASSERT_TRUE(PumpUntil([&] { return !w->Delays().empty(); }, 5s));
  ASSERT_TRUE(Driver(w.Hwnd()).Click(L"close_btn"));
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
  EXPECT_TRUE(handler_.Saw("OnWndDestory"));
  EXPECT_FALSE(WndBridge::Instance()->IsRegistered(code_));
  EXPECT_TRUE(sim_.WaitForSession(code_, false, 5s));
  const std::string ini = Tool::Path::Instance()->GetWindowsDataIniPath();
  char enable[16] = {};
  GetPrivateProfileStringA(code_.c_str(), "enable", "", enable, sizeof(enable), ini.c_str());
  EXPECT_STREQ(enable, "true");
  bool written = false;
  // The saved summaries may include those of other tests, so one entry with this pad's code is
  // enough.
  for (const auto& s : util::ReadSavedSummaries(0)) written |= s["padCode"].asString() == code_;
  EXPECT_TRUE(written);
}

TEST_F(PlayWindow, OpensAtItsSavedPlaceOrOnAPresentMonitor) {
  zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
  zu::win::test::AddMonitor(RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1040});
  const std::string ini = Tool::Path::Instance()->GetWindowsDataIniPath();
  auto store = [&](const std::string& pad, int x, int y) {
    for (auto [k, v] : {std::pair{"x", x}, {"y", y}, {"w", 424}, {"h", 704}})
      WritePrivateProfileStringA(pad.c_str(), k, std::to_string(v).c_str(), ini.c_str());
    WritePrivateProfileStringA(pad.c_str(), "enable", "true", ini.c_str());
  };
  // WG1 fits the second monitor: 2000 + 424 = 2424 and 100 + 704 = 804. WG2 would reach 2124 and
  // 1204, so it is pushed back to 1920 - 424 = 1496 and 1040 - 704 = 336. WG3 is centred at (1920
  // - 424) / 2 = 748 and (1040 - 704) / 2 = 168. The height used is the work area's 1040, not the
  // monitor's 1080.
  struct Case {
    std::string pad;
    int x, y;
    bool secondMonitor;
    RECT expected;
  } cases[] = {
      {"WG1", 2000, 100, true, {2000, 100, 2424, 804}},
      {"WG2", 1700, 500, false, {1496, 336, 1920, 1040}},  // partly off: moved onto the monitor
      {"WG3", 2000, 100, false, {748, 168, 1172, 872}},    // its monitor gone: centred on the primary
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pad);
    // Each case builds its monitors anew; otherwise the second one from WG1 would still be there
    // for WG3.
    zu::win::test::ResetMonitors();
    zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
    if (c.secondMonitor) zu::win::test::AddMonitor(RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1040});
    store(c.pad, c.x, c.y);
    RecordingHandler handler;
    // No session id yet: the window asks the host for one and waits under its loading pop-up.
    OpenWindow w(handler, LaunchText(c.pad, ""));
    ASSERT_TRUE(w.Alive());
    const RECT r = WindowRect(w.Hwnd());
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_TRUE(handler.Saw("OnGetNextPad"));
    ASSERT_TRUE(w->LoadingPopup());
    EXPECT_TRUE(IsWindowVisible(w->LoadingPopup()->GetHWND()));
    // Closed within the pass, because the handler that must see OnWndDestory lives only as long as
    // the pass.
    PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
    EXPECT_TRUE(handler.Saw("OnWndDestory"));
  }
}

// Waiting for a session, the loading pop-up leaves the title bar to the user; an answer that brings no
// session is shown (the main client's reason, else the window's own text) and the window closes.
TEST(PlayWindowLoading, TheTitleBarStaysUsableAndAnAnswerWithoutASessionIsShownBeforeTheWindowCloses) {
  const struct {
    std::string pad;
    std::string answer;
    std::wstring shown;
  } cases[] = {{"WL1", "{\"code\":1,\"msg\":\"pad not found\"}", L"pad not found"},
               {"WL2", "{\"code\":-1,\"msg\":\"\"}", L"获取云手机连接信息失败，请稍后重试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pad);
    RecordingHandler handler;
    OpenWindow w(handler, LaunchText(c.pad, ""));
    ASSERT_TRUE(w.Alive());
    ASSERT_TRUE(w->LoadingPopup());
    const HWND loading = w->LoadingPopup()->GetHWND();
    ASSERT_TRUE(IsWindowVisible(loading));
    POINT clientTop{0, 0};
    ClientToScreen(w.Hwnd(), &clientTop);
    // The pop-up starts below the title bar, so the close button stays reachable while the window
    // waits.
    EXPECT_EQ(WindowRect(loading).top, clientTop.y + PlayUIWnd::kTitleHeight);
    // What lies under the title bar's close button is the play window itself.
    Driver d(w.Hwnd());
    POINT close = Driver::CenterOf(d.Find(L"close_btn"));
    // CenterOf gives a point in the window's client area, while WindowFromPoint takes screen
    // coordinates.
    ClientToScreen(w.Hwnd(), &close);
    EXPECT_EQ(WindowFromPoint(close), w.Hwnd());
    POINT middle{clientTop.x + 200, clientTop.y + 300};
    EXPECT_EQ(WindowFromPoint(middle), loading);

    // The answer is set up before the message that raises the box: a modal box runs its own loop,
    // so the test could not press the button afterwards.
    DuiLib::testing::AnswerNextModal(L"yes_button");
    w->SessionInfo(c.answer);
    EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
    EXPECT_EQ(PlayUIWnd::LastBoxText(), c.shown);
  }
}

// In group control the skins come from the main client's archive.
TEST(PlayWindowSkins, BuildFromTheClientsArchive) {
  // The resource type and path are static and would otherwise carry over to later tests. Restoring
  // them in a destructor also covers a failed ASSERT, which returns early. As it is declared
  // before the window, it runs after the window is gone.
  struct FolderAgain {
    ~FolderAgain() {
      DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
      DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    }
  } restore;
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_ZIP);
  ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(ZU_SKIN_ARCHIVE));
  RecordingHandler handler;
  OpenWindow w(handler, LaunchText("WZ1", ""));
  ASSERT_TRUE(w.Alive());
  Driver d(w.Hwnd());
  ASSERT_NE(d.Find(L"quality_btn"), nullptr);
  EXPECT_EQ(d.Find(L"lab_padCode")->GetText(), DuiLib::CDuiString(L"WZ1"));
  ASSERT_TRUE(w->QualityPopup());
  EXPECT_NE(Driver(w->QualityPopup()->GetHWND()).Find(L"opt_quality_4"), nullptr);
}

// The right bar opens as the user left it, and a window closed in full screen, where the bar hides by
// itself, keeps it unfolded.
TEST(PlayWindowBar, TheRightBarOpensAsItWasLeftAndFullScreenSavesItShown) {
  const std::string ini = Tool::Path::Instance()->GetWindowsDataIniPath();
  // BAR1 has nothing stored and opens with the bar shown. BAR2 opens hidden and saves 0 again.
  // BAR3 also opens hidden, but closing in full screen saves 1 although the bar is hidden at that
  // moment.
  struct Case {
    const char* pad;
    const char* stored;  // "bar" before the window opens; null: none
    bool fullScreenAtClose;
    bool shownAtOpen;
    int savedAtClose;
  } cases[] = {{"BAR1", nullptr, false, true, 1}, {"BAR2", "0", false, false, 0}, {"BAR3", "0", true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    for (auto [k, v] : {std::pair{"x", "100"}, {"y", "100"}, {"w", "424"}, {"h", "704"}, {"enable", "true"}})
      WritePrivateProfileStringA(c.pad, k, v, ini.c_str());
    // A null value deletes the key, so BAR1 starts without one even if an earlier run left it.
    WritePrivateProfileStringA(c.pad, "bar", c.stored, ini.c_str());
    RecordingHandler handler;
    OpenWindow w(handler, LaunchText(c.pad, ""));
    ASSERT_TRUE(w.Alive());
    EXPECT_EQ(Driver(w.Hwnd()).Find(L"vlay_right_bar")->IsVisible(), c.shownAtOpen);
    if (c.fullScreenAtClose) {
      w->SetFullScreen(true);
      w->ShowRightBar(false);  // the auto-hide
    }
    PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
    DropQuit();
    char bar[8] = {};
    GetPrivateProfileStringA(c.pad, "bar", "", bar, sizeof(bar), ini.c_str());
    EXPECT_EQ(std::string(bar), std::to_string(c.savedAtClose));
    // A null key removes the pad's whole section, so nothing is left for the next run.
    WritePrivateProfileStringA(c.pad, nullptr, nullptr, ini.c_str());
  }
}

// The scale is the monitor's DPI over 96, so 144 gives 1.5. A monitor's right edge is not part of
// it: x 1919 is on the first and 1920 on the second. 3840 and -5 lie on no monitor and get 1.0.
TEST(PlayWindowBar, TheMonitorScaleIsTheDisplaysDpiOfTheMonitorThatHoldsThePoint) {
  zu::win::test::ResetMonitors();
  zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96);
  zu::win::test::AddMonitor(RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1040}, 144);
  // This test has no fixture to reset the monitors, so a local does it on every way out.
  struct ResetAfter {
    ~ResetAfter() { zu::win::test::ResetMonitors(); }
  } resetAfter;
  PlayerDataHelper helper;
  const struct {
    int x;
    float scale;
  } cases[] = {{0, 1.0f}, {1919, 1.0f}, {1920, 1.5f}, {3839, 1.5f}, {3840, 1.0f}, {-5, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(helper.GetMonitorScaleAt(c.x, 100), c.scale) << c.x;
}

TEST(PlayWindowBar, OneSizeForAllWindowsIsTakenAtTheirPlace) {
  const std::string ini = Tool::Path::Instance()->GetWindowsDataIniPath();
  // PLAYER_SIZE applies to every window, so a leftover section would resize the windows of other
  // tests. Its destructor removes it, along with the two pads' sections, even after a failure.
  struct NoOneSize {
    std::string ini;
    ~NoOneSize() {
      for (const char* section : {"PLAYER_SIZE", "SIZE1", "SIZE2"})
        WritePrivateProfileStringA(section, nullptr, nullptr, ini.c_str());
    }
  } noOneSize{ini};
  for (auto [k, v] : {std::pair{"all", "1"}, {"w", "500"}, {"h", "800"}})
    WritePrivateProfileStringA("PLAYER_SIZE", k, v, ini.c_str());
  // The stored 424 x 704 differs from the common 500 x 800 on purpose: the window must take its
  // place from here but not its size.
  for (auto [k, v] : {std::pair{"x", "100"}, {"y", "50"}, {"w", "424"}, {"h", "704"}, {"enable", "true"}})
    WritePrivateProfileStringA("SIZE1", k, v, ini.c_str());
  // A pad with a stored place keeps it; one without opens centred; both take the one size.
  for (const char* pad : {"SIZE1", "SIZE2"}) {
    SCOPED_TRACE(pad);
    RecordingHandler handler;
    OpenWindow w(handler, LaunchText(pad, ""));
    RECT r{};
    GetWindowRect(w.Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 800);
    // Only SIZE1 has a stored place to compare with; for SIZE2 the size alone is checked.
    if (std::string(pad) == "SIZE1") {
      EXPECT_EQ(r.left, 100);
      EXPECT_EQ(r.top, 50);
    }
  }
}

}  // namespace
