// The play window's messages around its tool bar against a simulated pad: the
// tip that follows the window, the pad switch and its first/last toast, the
// screenshot wait counted down on the button, the restart's box and the
// quality pop-up's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

constexpr UINT kToolTipGone = 1925;
constexpr UINT kNoNeighbour = 3013;
constexpr UINT kSwitchPad = 3016;
constexpr UINT kShotWaiting = 11046;
constexpr int kGeneralFault = 0x30010;  // neither reconnected nor refreshed
constexpr int kReconnectable = 0x30004;

class ToolHandler : public RecordingHandler {
 public:
  void OnSendScreenshot(int rotation) override { calls.push_back("screenshot " + std::to_string(rotation)); }
  void OnSendGetNextPadInfo(bool next) override { calls.push_back(next ? "next pad" : "previous pad"); }
  void OnSendDeepReboot(std::int64_t padId) override { calls.push_back("restart " + std::to_string(padId)); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  bool Reported(const std::string& line) const {
    return std::find(reports.begin(), reports.end(), line) != reports.end();
  }
};

struct ManualClock {
  ManualClock() { zu::win::clock::UseManualClock(); }
  ~ManualClock() { zu::win::clock::UseRealClock(); }
};

RECT ScreenRect(HWND hwnd, const DuiLib::CControlUI* c) {
  RECT r = c->GetPos();
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  ClientToScreen(hwnd, &tl);
  ClientToScreen(hwnd, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

// The text of the toast on screen, empty when none shows.
std::wstring ToastText() {
  HWND toast = FindWindowW(L"Toast", nullptr);
  if (!toast || !IsWindowVisible(toast)) return L"";
  DuiLib::CControlUI* label = Driver(toast).Find(L"lab_content");
  return label ? label->GetText().GetData() : L"";
}

void CloseToasts() {
  while (HWND toast = FindWindowW(L"Toast", nullptr)) DestroyWindow(toast);
  DuiLib::testing::RunUntilIdle();
}

class PlayToolMessages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override {
    CloseToasts();
    DuiLib::testing::ClearModalAnswers();
  }

  // connectType "2": old TCP only, so a drop has no other way to try.
  std::string Pad(const std::string& code) {
    code_ = code;
    auto ports = sim_.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
    EXPECT_TRUE(ports);
    return LaunchText(code, ControlList(ports.value_or(padsim::PadPorts{}), code, "sess-" + code, "2"));
  }
  bool Connected(OpenWindow& w) {
    return PumpUntil([&] { return w->Session() && w->Session()->connected.load(); });
  }
  // The window with its right bar out, as the user sees it once the video plays.
  // The first frame turns the window to the pad's shape; a later turn would move
  // the controls under a test measuring them.
  void BarsOut(OpenWindow& w) {
    ASSERT_TRUE(Connected(w));
    ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
    w->ShowRightBar(true);
    w->RelayoutBars();
  }

  padsim::Simulator sim_;
  ToolHandler handler_;
  std::string code_;
};

TEST_F(PlayToolMessages, TipFollowsTheWindowAndGoesWithItsMessagePadSwitchToastsNotesStayCentred) {
  OpenWindow w(handler_, Pad("TM1"));
  BarsOut(w);
  const HWND hwnd = w.Hwnd();
  Driver d(hwnd);

  ASSERT_TRUE(d.Hover(L"btn_req_screenshot"));
  CToolTipsUI* tip = w->ToolTips();
  ASSERT_TRUE(tip);
  const HWND tipHwnd = tip->GetHWND();
  RECT own{};
  GetWindowRect(tipHwnd, &own);
  const int tipWidth = own.right - own.left;
  // The window moves: the tip keeps its place by the window's right edge.
  MoveWindow(hwnd, 300, 150, 424, 704, TRUE);
  DuiLib::testing::RunUntilIdle();
  GetWindowRect(tipHwnd, &own);
  EXPECT_EQ(own.left, 300 + 424 - 40 - tipWidth);
  EXPECT_EQ(own.top, 150 + 140);
  EXPECT_EQ(own.right - own.left, tipWidth);
  // Only the pop-up that went is forgotten.
  PostMessageW(hwnd, kToolTipGone, reinterpret_cast<WPARAM>(hwnd), 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(w->ToolTips(), tip);
  PostMessageW(hwnd, kToolTipGone, reinterpret_cast<WPARAM>(tipHwnd), 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(w->ToolTips(), nullptr);
  DestroyWindow(tipHwnd);
  DuiLib::testing::RunUntilIdle();

  // The host's hot keys switch pads; no pad that way gives the first or the last toast.
  struct Case {
    WPARAM direction;
    const char* asked;
    const char* report;
    const wchar_t* toast;
  };
  for (const Case& c : {Case{0, "previous pad", "firstpadtoast_report ", L"当前已是第一台设备"},
                        Case{1, "next pad", "lastpadtoast_report ", L"当前已是最后一台设备"}}) {
    CloseToasts();
    const size_t before = handler_.calls.size();
    PostMessageW(hwnd, kSwitchPad, c.direction, 0);
    DuiLib::testing::RunUntilIdle();
    // Stream events of the window may come in between: the ask is among the calls since the message.
    EXPECT_NE(std::find(handler_.calls.begin() + static_cast<std::ptrdiff_t>(before), handler_.calls.end(), c.asked),
              handler_.calls.end())
        << c.asked;
    PostMessageW(hwnd, kNoNeighbour, c.direction, 0);
    DuiLib::testing::RunUntilIdle();
    EXPECT_TRUE(handler_.Reported(c.report)) << c.report;
    EXPECT_EQ(ToastText(), c.toast);
  }

  // A note in the middle of the window stays there when the window changes size.
  MoveWindow(hwnd, 300, 150, 600, 500, TRUE);
  DuiLib::testing::RunUntilIdle();
  for (const wchar_t* name : {L"copy_success_layout", L"copy_failed_layout"}) {
    d.Find(name)->SetVisible(true);
    const RECT note = d.Find(name)->GetPos();
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_NEAR((note.left + note.right) / 2, client.right / 2, 1) << name;
    EXPECT_NEAR((note.top + note.bottom) / 2, client.bottom / 2, 1) << name;
    d.Find(name)->SetVisible(false);
  }

  // The quality pop-up opens under the button, from 18 pixels short of its right edge.
  ASSERT_TRUE(d.Click(L"quality_btn"));
  const HWND quality = w->QualityPopup()->GetHWND();
  ASSERT_TRUE(IsWindowVisible(quality));
  RECT popup{};
  GetWindowRect(quality, &popup);
  const RECT button = ScreenRect(hwnd, d.Find(L"quality_btn"));
  EXPECT_EQ(popup.left, button.right - 18);
  EXPECT_EQ(popup.top, button.bottom);
}

TEST_F(PlayToolMessages, ScreenshotWaitCountsDownOnTheButtonWhichRestsUntilItEnds) {
  OpenWindow w(handler_, Pad("TM2"));
  BarsOut(w);
  ManualClock clock;
  Driver d(w.Hwnd());
  auto image = [&](const wchar_t* name) {
    return std::wstring(d.FindAs<DuiLib::CButtonUI>(name)->GetNormalImage().GetData());
  };
  const std::wstring plainShot = image(L"btn_req_screenshot");

  // The main client saved the shots: the wait begins and the folder has something new.
  static_cast<PlayWnd*>(w.operator->())->ShowShotWaiting();
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(image(L"btn_req_screenshot"), L"file='PlayUI/img/delay5.png' dest='4,4,28,28'");
  EXPECT_EQ(image(L"btn_open_screenshot_dir"), L"file='PlayUI/img/toolbar/dir-red.png' dest='4,4,28,28'");
  EXPECT_FALSE(d.Find(L"btn_req_screenshot")->IsEnabled());
  std::filesystem::create_directories(ZU_PNG_DIR);
  EXPECT_TRUE(d.SavePng(std::string(ZU_PNG_DIR) + "/play_shot_wait.png"));
  // Neither the resting button nor the host's screenshot command asks for a shot.
  d.Click(L"btn_req_screenshot");
  w->ScreenshotClick();
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler_.Count("screenshot 0"), 0);

  DuiLib::testing::AdvanceClock(1000);
  EXPECT_EQ(image(L"btn_req_screenshot"), L"file='PlayUI/img/delay4.png' dest='4,4,28,28'");
  DuiLib::testing::AdvanceClock(3000);
  EXPECT_EQ(image(L"btn_req_screenshot"), L"file='PlayUI/img/delay1.png' dest='4,4,28,28'");
  DuiLib::testing::AdvanceClock(1000);
  EXPECT_EQ(image(L"btn_req_screenshot"), plainShot);
  EXPECT_TRUE(d.Find(L"btn_req_screenshot")->IsEnabled());
  ASSERT_TRUE(d.Click(L"btn_req_screenshot"));
  EXPECT_EQ(handler_.Count("screenshot 0"), 1);
  // Seen: the mark goes.
  ASSERT_TRUE(d.Click(L"btn_open_screenshot_dir"));
  EXPECT_EQ(image(L"btn_open_screenshot_dir"), L"file='PlayUI/img/toolbar/dir.png' dest='4,4,28,28'");

  // The window's own message shows the wait and takes it away again.
  PostMessageW(w.Hwnd(), kShotWaiting, 1, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(image(L"btn_req_screenshot"), L"file='PlayUI/img/delay5.png' dest='4,4,28,28'");
  PostMessageW(w.Hwnd(), kShotWaiting, 0, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(image(L"btn_req_screenshot"), plainShot);
  EXPECT_TRUE(d.Find(L"btn_req_screenshot")->IsEnabled());
}

TEST_F(PlayToolMessages, ADropAfterTheRestartButtonSaysThePadIsRestartingUntilThePadIsBack) {
  struct Case {
    const char* pad;
    bool backFirst;  // the pad came back (a quick reconnect) before the fault
    bool restartText;
  };
  for (const Case& c : {Case{"TM3", false, true}, Case{"TM4", true, false}}) {
    SCOPED_TRACE(c.pad);
    ManualClock clock;
    OpenWindow w(handler_, Pad(c.pad));
    BarsOut(w);
    ASSERT_TRUE(Driver(w.Hwnd()).Click(L"btn_req_restart"));
    EXPECT_EQ(handler_.Count("restart 7001"), 1);
    handler_.calls.clear();
    if (c.backFirst) {
      ASSERT_TRUE(sim_.SendDisconnect(code_, kReconnectable));
      ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));
      DuiLib::testing::AdvanceClock(4000);
      ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 0 && Connected(w); }));
    }
    DuiLib::testing::AnswerNextModal(L"yes_button");
    ASSERT_TRUE(sim_.SendDisconnect(code_, kGeneralFault));
    ASSERT_TRUE(PumpUntil([&] { return !w.Alive(); }));
    EXPECT_EQ(PlayUIWnd::LastBoxText() == L"云手机正在重启，请稍候", c.restartText) << PlayUIWnd::LastBoxText();
    EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  }
}

TEST_F(PlayToolMessages, AMoreBarOpenedAfterALayoutStaysAndOneOpenAtTheNextLayoutCloses) {
  ManualClock clock;
  OpenWindow w(handler_, Pad("TM5"));
  BarsOut(w);
  const HWND more = w->MoreBar()->GetHWND();
  // Runs the loop until the layout's check, 180 ms after the layout, has run: a task due later has run too.
  auto afterLayoutCheck = [&] {
    std::atomic<bool> ran{false};
    CMessageWindow::Instance()->PostDelayedTask(w.Hwnd(), 190, reinterpret_cast<std::uintptr_t>(&ran),
                                                [&ran] { ran = true; });
    DuiLib::testing::AdvanceClock(200);
    return PumpUntil([&] { return ran.load(); });
  };
  w->RelayoutBars();
  w->OnToolOpenMoreBar();
  ASSERT_TRUE(IsWindowVisible(more));
  ASSERT_TRUE(afterLayoutCheck());
  EXPECT_TRUE(IsWindowVisible(more));
  // The window's layout changes under the open list: it goes.
  w->RelayoutBars();
  ASSERT_TRUE(afterLayoutCheck());
  EXPECT_FALSE(IsWindowVisible(more));
}

}  // namespace
