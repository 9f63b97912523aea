// The play window's session events against simulated pads: recovery from
// dropped and refused sessions, the pad's notes and requests, and the two
// clipboards.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/PlayerManager/sdk_error_text.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/text_convert.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"
#include "win/test.h"
#include "x11/clipboard.h"
#include "x11/connection.h"
#include "xvfb_server.h"

extern char** environ;

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

constexpr int kReconnectsUsedUp = 0x30004;
constexpr int kIdle = 0x30006;
constexpr int kSessionRefused = 0x3000D;
constexpr int kRefreshable = 0x30014;

// Records what the session events raise besides the shared callbacks.
class EventsHandler : public RecordingHandler {
 public:
  int padInfoRequests = 0;
  std::vector<std::string> sensors;
  void OnSendReqGetPadInfo(bool) override { ++padInfoRequests; }
  void OnSendSensorAudioInput(int type, int state) override {
    sensors.push_back("mic " + std::to_string(type) + " " + std::to_string(state));
  }
  void OnSendSensorCameraInput(int type, int state, int width, int height) override {
    sensors.push_back("camera " + std::to_string(type) + " " + std::to_string(state) + " " + std::to_string(width) +
                      "x" + std::to_string(height));
  }
};

// A play window for a launch text, destroyed at the end of the test.
class EventWindow {
 public:
  EventWindow(PlaySingleHandler& handler, const std::string& launchText) {
    auto launch = ReadLaunchText(launchText);
    wnd_ = new PlayUIWnd();
    if (!launch || !wnd_->Create(&handler, *launch)) {
      ADD_FAILURE() << "play window not created";
      return;
    }
    hwnd_ = wnd_->GetHWND();
  }
  ~EventWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    DuiLib::testing::RunUntilIdle();
    DropQuit();
  }
  // Only while Alive(): the window deletes itself when it closes.
  PlayUIWnd* operator->() const { return wnd_; }
  HWND Hwnd() const { return hwnd_; }
  bool Alive() const { return IsWindow(hwnd_) != FALSE; }
  bool Connected() const { return Alive() && wnd_->Session() && wnd_->Session()->connected.load(); }

 private:
  PlayUIWnd* wnd_ = nullptr;
  HWND hwnd_ = nullptr;
};

// The layer's manual clock for one test.
struct ManualClock {
  ManualClock() { zu::win::clock::UseManualClock(); }
  ~ManualClock() { zu::win::clock::UseRealClock(); }
};

class SessionEvents : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override {
    DuiLib::testing::ClearModalAnswers();
    EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  }

  // A pad reached by old TCP only, so no other way of connecting is tried.
  std::string Pad(const std::string& code, const std::string& extra = "") {
    code_ = code;
    ports_ = sim_.AddPad({.padCode = code, .sessionIds = {}, .ports = {}}).value_or(padsim::PadPorts{});
    return LaunchText(code, ControlList(ports_, code, "sess-" + code, "2"), extra);
  }
  int64_t Logins() const { return sim_.Session(code_).sessionsStarted; }
  // Runs the window's loop until the pad has received a matching input.
  bool PadGot(const std::function<bool(const padsim::Input&)>& match) {
    return PumpUntil([&] { return sim_.WaitForInput(code_, match, 0ms).has_value(); });
  }

  padsim::Simulator sim_;
  padsim::PadPorts ports_;
  EventsHandler handler_;
  std::string code_;
};

TEST_F(SessionEvents, QuickReconnectAfterADropThenTheReconnectLayout) {
  ManualClock clock;
  EventWindow w(handler_, Pad("EV1"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));

  ASSERT_TRUE(sim_.SendDisconnect(code_, kReconnectsUsedUp));
  ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));
  DuiLib::testing::AdvanceClock(3990);
  EXPECT_EQ(Logins(), 1);
  DuiLib::testing::AdvanceClock(10);
  ASSERT_TRUE(PumpUntil([&] { return Logins() == 2 && w.Connected(); }));
  // A usable session again: the counts start over.
  EXPECT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 0; }));

  // Idle too long: the reconnect layout with the code's text, and its button plays again.
  ASSERT_TRUE(sim_.SendDisconnect(code_, kIdle));
  Driver d(w.Hwnd());
  ASSERT_TRUE(PumpUntil([&] { return d.Find(L"reconnect_layout")->IsVisible(); }));
  EXPECT_FALSE(w->Session());
  DuiLib::CControlUI* label = d.Find(L"lab_reconnect_text");
  EXPECT_EQ(std::wstring(label->GetText().GetData()), Utf8ToWide(GetSdkErrorText(kIdle)));

  // What the user sees: the text drawn in white on the layout's dark cover.
  std::filesystem::create_directories(ZU_PNG_DIR);
  const std::string png = std::string(ZU_PNG_DIR) + "/play_reconnect.png";
  ASSERT_TRUE(d.SavePng(png));
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  auto whiteIn = [&](const RECT& r) {
    int count = 0;
    const auto* data = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
        count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
      }
    return count;
  };
  const RECT text = label->GetPos();
  EXPECT_GT(whiteIn(text), 30);
  EXPECT_EQ(whiteIn(RECT{text.left, text.top - 30, text.right, text.top - 10}), 0);
  cairo_surface_destroy(shot);

  ASSERT_TRUE(d.Click(L"reconnect"));
  EXPECT_TRUE(PumpUntil([&] { return Logins() == 3 && w.Connected(); }));
  EXPECT_FALSE(d.Find(L"reconnect_layout")->IsVisible());
}

TEST_F(SessionEvents, ControlShowsOnlyWhileThePadIsConnectedAndControlled) {
  ManualClock clock;
  const std::string launch = Pad("EV9");
  sim_.Stall(code_, true);
  EventWindow w(handler_, launch);
  Driver d(w.Hwnd());
  std::filesystem::create_directories(ZU_PNG_DIR);
  // Grey text pixels of the title's control label in a snapshot (the title bar itself is near black).
  auto textDrawn = [&](const std::string& name) {
    const std::string png = std::string(ZU_PNG_DIR) + "/play_control_" + name + ".png";
    EXPECT_TRUE(d.SavePng(png));
    const RECT r = d.Find(L"control_mode")->GetPos();
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    int count = 0;
    const auto* data = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        count += ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 16) & 0xFF) > 0x50;
    cairo_surface_destroy(shot);
    return count > 10;
  };
  auto shown = [&] { return d.Find(L"control_mode")->IsVisible(); };
  // Still connecting: nothing is controlled yet.
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(w.Connected());
  EXPECT_FALSE(shown());
  EXPECT_FALSE(d.Find(L"full_control_mode")->IsVisible());
  sim_.Stall(code_, false);
  ASSERT_TRUE(PumpUntil([&] { return w.Connected() && shown(); }));
  EXPECT_TRUE(textDrawn("connected"));
  // Watching only, then controlling again.
  ASSERT_TRUE(sim_.SendControlAuthChange(code_, 1));
  ASSERT_TRUE(PumpUntil([&] { return !shown(); }));
  EXPECT_FALSE(textDrawn("watching"));
  ASSERT_TRUE(sim_.SendControlAuthChange(code_, 2));
  ASSERT_TRUE(PumpUntil(shown));
  // Dropped: gone while the window waits to reconnect, back once the pad is.
  ASSERT_TRUE(sim_.SendDisconnect(code_, kReconnectsUsedUp));
  ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));
  EXPECT_FALSE(shown());
  EXPECT_FALSE(textDrawn("dropped"));
  DuiLib::testing::AdvanceClock(4000);
  EXPECT_TRUE(PumpUntil([&] { return w.Connected() && shown(); }));
}

TEST_F(SessionEvents, FourQuickReconnectsThenTheFailureIsShown) {
  ManualClock clock;
  EventWindow w(handler_, Pad("EV2"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  sim_.RefuseLogin(code_, kReconnectsUsedUp);
  ASSERT_TRUE(sim_.SendDisconnect(code_, kReconnectsUsedUp));
  ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));
  int reconnects = 1;
  for (int delay : {4000, 500, 500, 500}) {
    SCOPED_TRACE(reconnects);
    DuiLib::testing::AdvanceClock(delay - 10);
    EXPECT_EQ(w->ReconnectCount(), reconnects);
    if (reconnects == 4) DuiLib::testing::AnswerNextModal(L"yes_button");
    DuiLib::testing::AdvanceClock(10);
    // Each reconnect is refused again; the fifth refusal ends the window.
    ASSERT_TRUE(PumpUntil([&] { return !w.Alive() || w->ReconnectCount() == reconnects + 1; }));
    ++reconnects;
  }
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
  EXPECT_EQ(PlayUIWnd::LastBoxText(), Utf8ToWide(GetSdkErrorText(kReconnectsUsedUp)));
  EXPECT_TRUE(handler_.Saw("OnWndDestory"));
}

TEST_F(SessionEvents, RefreshesAtMostThreeTimesOrMovesToTheNewAddress) {
  // Three answers that give no other node: the failure is shown and the window closes.
  const struct {
    std::string pad;
    bool sameNode;  // else the service refuses
    std::wstring shown;
  } cases[] = {{"EV3", true, L"播放失败，错误码: " + std::to_wstring(kRefreshable)}, {"EV31", false, L"云手机不存在"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pad);
    EventsHandler handler;
    EventWindow w(handler, Pad(c.pad));
    ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
    const std::string answer = c.sameNode
                                   ? "{\"code\":0,\"result\":" + ControlList(ports_, code_, "sess-" + code_, "2") + "}"
                                   : "{\"code\":1,\"result\":\"云手机不存在\"}";
    ASSERT_TRUE(sim_.SendDisconnect(code_, kRefreshable));
    for (int asked = 1; asked <= 3; ++asked) {
      SCOPED_TRACE(asked);
      ASSERT_TRUE(PumpUntil([&] { return handler.padInfoRequests == asked; }));
      if (asked == 3) DuiLib::testing::AnswerNextModal(L"yes_button");
      w->PadInfo(answer);
    }
    EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
    EXPECT_EQ(handler.padInfoRequests, 3);
    EXPECT_EQ(PlayUIWnd::LastBoxText(), c.shown);
  }
  // Another node: the window connects there.
  padsim::SimulatorOptions onOtherHost;
  onOtherHost.host = "127.0.0.2";
  padsim::Simulator other(onOtherHost);
  ASSERT_TRUE(other.Start());
  EventsHandler handler;
  EventWindow w(handler, Pad("EV4"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  auto otherPorts = other.AddPad({.padCode = code_, .sessionIds = {}, .ports = {}});
  ASSERT_TRUE(otherPorts);
  std::string nodes = ControlList(*otherPorts, code_, "sess-" + code_, "2");
  for (size_t at; (at = nodes.find("127.0.0.1")) != std::string::npos;) nodes.replace(at, 9, "127.0.0.2");
  ASSERT_TRUE(sim_.SendDisconnect(code_, kRefreshable));
  ASSERT_TRUE(PumpUntil([&] { return handler.padInfoRequests == 1; }));
  w->PadInfo("{\"code\":0,\"result\":" + nodes + "}");
  EXPECT_TRUE(PumpUntil([&] { return other.Session(code_).loggedIn && w.Connected(); }));
  EXPECT_EQ(handler.padInfoRequests, 1);
}

TEST_F(SessionEvents, APadSwitchStartsRecoveryOverForTheNewPad) {
  ManualClock clock;
  EventWindow w(handler_, Pad("EV5"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  // The first pad drops: its quick reconnect waits 4 s.
  ASSERT_TRUE(sim_.SendDisconnect("EV5", kReconnectsUsedUp));
  ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));

  const auto next = ReadLaunchText(Pad("EV6"));
  ASSERT_TRUE(next);
  w->SwitchPad(*next);
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  EXPECT_EQ(w->ReconnectCount(), 0);
  // The old pad's reconnect does not run for the new one.
  DuiLib::testing::AdvanceClock(4000);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(sim_.Session("EV5").sessionsStarted, 1);

  // The new pad's first drop has its own first quick reconnect.
  ASSERT_TRUE(sim_.SendDisconnect("EV6", kReconnectsUsedUp));
  ASSERT_TRUE(PumpUntil([&] { return w->ReconnectCount() == 1; }));
  DuiLib::testing::AdvanceClock(4000);
  EXPECT_TRUE(PumpUntil([&] { return Logins() == 2 && w.Connected(); }));

  // A refresh asked for the new pad is not answered by pad information that comes after the next switch.
  ASSERT_TRUE(sim_.SendDisconnect("EV6", kRefreshable));
  ASSERT_TRUE(PumpUntil([&] { return handler_.padInfoRequests == 1; }));
  const auto third = ReadLaunchText(Pad("EV7"));
  ASSERT_TRUE(third);
  w->SwitchPad(*third);
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  w->PadInfo("{\"code\":1,\"result\":\"no pad\"}");
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler_.padInfoRequests, 1);
  EXPECT_TRUE(w.Connected());
}

TEST_F(SessionEvents, ADroppedSessionTriesTheNextWayOfConnectingFirst) {
  // "1": new TCP first; after a drop the window tries WebRTC, and after that no way is left.
  code_ = "EV9";
  ports_ = sim_.AddPad({.padCode = code_, .sessionIds = {}, .ports = {}}).value_or(padsim::PadPorts{});
  EventWindow w(handler_, LaunchText(code_, ControlList(ports_, code_, "sess-" + code_, "1")));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  EXPECT_EQ(sim_.Session(code_).kind, padsim::ConnectKind::NewTcp);
  ASSERT_TRUE(sim_.SendDisconnect(code_, kIdle));
  ASSERT_TRUE(PumpUntil([&] { return Logins() == 2 && w.Connected(); }));
  EXPECT_EQ(sim_.Session(code_).kind, padsim::ConnectKind::WebRtc);
  ASSERT_TRUE(sim_.SendDisconnect(code_, kIdle));
  EXPECT_TRUE(PumpUntil([&] { return Driver(w.Hwnd()).Find(L"reconnect_layout")->IsVisible(); }));
}

// Stands in for the multi-window handler of group control.
class RecordingSyncEvents : public RecordingSyncHandler {
 public:
  std::vector<std::string> events;
  void OnGetNextPad(const char* padCode) override { events.push_back(std::string("next ") + padCode); }
  void OnSendSensorAudioInput(const char* padCode, int type, int state) override {
    events.push_back(std::string("mic ") + padCode + " " + std::to_string(type) + " " + std::to_string(state));
  }
  void OnSendSensorCameraInput(const char* padCode, int type, int state, int width, int height) override {
    events.push_back(std::string("camera ") + padCode + " " + std::to_string(type) + " " + std::to_string(state) + " " +
                     std::to_string(width) + "x" + std::to_string(height));
  }
  void OnMainPadChange(std::int64_t padId, const std::string& padCode, bool usable) override {
    events.push_back("main " + std::to_string(padId) + " " + padCode + (usable ? " usable" : " left"));
  }
  void OnSendScriptMode(int mode, const char*, const char* name) override {
    events.push_back("script " + std::to_string(mode) + " " + name);
  }
  void OnCopyToRemoteRes(std::int64_t padId, int result) override {
    events.push_back("copied " + std::to_string(padId) + " " + std::to_string(result));
  }
  void OnSendReqGetPadInfo(const char* padCode, bool refresh) override {
    events.push_back(std::string("padinfo ") + padCode + (refresh ? " refresh" : ""));
  }
  bool Saw(const std::string& call) const { return std::find(events.begin(), events.end(), call) != events.end(); }
};

TEST_F(SessionEvents, InGroupControlTheMultiWindowHandlerHearsTheEvents) {
  struct SingleModeAgain {
    ~SingleModeAgain() { DataManager::Instance()->syncMode.store(false); }
  } again;
  RecordingSyncEvents group;
  EventWindow w(handler_, Pad("EV10", "\"bSyncMode\":1"));
  ASSERT_TRUE(w.Alive());
  w->SetSyncHandler(&group);
  ASSERT_TRUE(PumpUntil([&] { return w.Connected() && group.Saw("main 7001 EV10 usable"); }));
  ASSERT_TRUE(sim_.SendSensorRequest(code_, 211, 1));
  ASSERT_TRUE(sim_.SendSensorRequest(code_, 212, 0, 1280, 720));
  w->ClipboardText("group text");
  EXPECT_TRUE(PumpUntil([&] {
    return group.Saw("mic EV10 211 1") && group.Saw("camera EV10 212 0 1280x720") && group.Saw("copied 7001 0");
  }));
  EXPECT_TRUE(handler_.sensors.empty());
  // A refreshable drop asks the group's handler; a refused session gives the pad up there.
  ASSERT_TRUE(sim_.SendDisconnect(code_, kRefreshable));
  EXPECT_TRUE(PumpUntil([&] { return group.Saw("padinfo EV10 refresh"); }));
  EXPECT_EQ(handler_.padInfoRequests, 0);
  w->OnDisconnected(kSessionRefused);
  EXPECT_TRUE(group.Saw("next EV10"));
  EXPECT_FALSE(handler_.Saw("OnGetNextPad"));
}

// The main client's main window, in a process of its own.
class MainWindowPeer {
 public:
  MainWindowPeer() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = ZU_PLAY_MAIN_PEER;
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~MainWindowPeer() {
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The next line the peer prints, or empty at the deadline (0: only what has arrived).
  std::string Line(std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (auto at = buffer_.find('\n'); at != std::string::npos) {
        std::string line = buffer_.substr(0, at);
        buffer_.erase(0, at + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) return {};
      char chunk[256];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

TEST_F(SessionEvents, ASessionRefusedTwiceTellsTheMainWindowOfAnotherProcess) {
  MainWindowPeer peer;
  const std::string mainWnd = peer.Line();
  ASSERT_FALSE(mainWnd.empty());
  struct ForgetMainWnd {
    ~ForgetMainWnd() { DataManager::Instance()->mainWnd.store(0); }
  } forget;
  EventWindow w(handler_, Pad("EV5", "\"mainWnd\":" + mainWnd));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));

  // The first refusal asks the host for a new session and waits under the loading pop-up.
  sim_.RefuseLogin(code_, kSessionRefused);
  ASSERT_TRUE(sim_.SendDisconnect(code_, kSessionRefused));
  ASSERT_TRUE(PumpUntil([&] { return handler_.Saw("OnGetNextPad"); }));
  ASSERT_TRUE(w->LoadingPopup());
  EXPECT_TRUE(IsWindowVisible(w->LoadingPopup()->GetHWND()));
  EXPECT_FALSE(w->Session());

  // The new session is refused too: the window closes and the main window hears it.
  w->SessionInfo("{\"padCode\":\"" + code_ + "\",\"sessionId\":\"sess-new\"}");
  std::string heard;
  EXPECT_TRUE(PumpUntil([&] { return !(heard = peer.Line(0ms)).empty(); }));
  EXPECT_EQ(heard, "21066 1 0");
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
}

TEST_F(SessionEvents, NotesAndRequestsOfThePad) {
  ManualClock clock;
  EventWindow w(handler_, Pad("EV6"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  Driver d(w.Hwnd());

  // Text from the host reaches the pad; its answer shows the success note for a second.
  w->ClipboardText("to the pad");
  ASSERT_TRUE(PadGot(
      [](const padsim::Input& in) { return in.kind == padsim::InputKind::Clipboard && in.text == "to the pad"; }));
  ASSERT_TRUE(PumpUntil([&] { return d.Find(L"copy_success_layout")->IsVisible(); }));
  EXPECT_NE(std::find(handler_.reports.begin(), handler_.reports.end(), "pastetoast_show {\"type\":\"one\"}"),
            handler_.reports.end());
  DuiLib::testing::AdvanceClock(990);
  EXPECT_TRUE(d.Find(L"copy_success_layout")->IsVisible());
  DuiLib::testing::AdvanceClock(10);
  EXPECT_FALSE(d.Find(L"copy_success_layout")->IsVisible());

  // The pad asks for microphone and camera; the host hears both.
  ASSERT_TRUE(sim_.SendSensorRequest(code_, 211, 1));
  ASSERT_TRUE(sim_.SendSensorRequest(code_, 199, 1, 640, 480));
  ASSERT_TRUE(PumpUntil([&] { return handler_.sensors.size() == 2; }));
  EXPECT_EQ(handler_.sensors[0], "mic 211 1");
  EXPECT_EQ(handler_.sensors[1], "camera 199 1 640x480");

  // Another client asks for control: the user agrees and the pad gets the answer.
  DuiLib::testing::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(sim_.SendControlRequest(code_, 1));
  EXPECT_TRUE(
      PadGot([](const padsim::Input& in) { return in.kind == padsim::InputKind::ControlAnswer && in.code == 1; }));
  EXPECT_EQ(PlayUIWnd::LastBoxText(), L"云手机正在被其他客户端请求控制，是否同意？");

  // Control time running short is told; none left closes the window.
  DuiLib::testing::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(sim_.SendControlTime(code_, 30));
  ASSERT_TRUE(PumpUntil([&] { return PlayUIWnd::LastBoxText() == L"云手机的剩余控制时间不足 30秒"; }));
  EXPECT_TRUE(w.Alive());
  DuiLib::testing::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(sim_.SendControlTime(code_, 0));
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
  EXPECT_EQ(PlayUIWnd::LastBoxText(), L"云手机的剩余控制时间不足，请联系客服");
}

TEST_F(SessionEvents, DelayLabelsTakeTheColourAndImageOfTheirRange) {
  EventWindow w(handler_, LaunchText("EV7", ""));
  ASSERT_TRUE(w.Alive());
  Driver d(w.Hwnd());
  const struct {
    int ms;
    DWORD colour;
    const wchar_t* image;
  } cases[] = {{60, 0xFF04D1B5, L"PlayUI/img/net_1.png"},
               {61, 0xFFF5A623, L"PlayUI/img/net_2.png"},
               {150, 0xFFF5A623, L"PlayUI/img/net_2.png"},
               {151, 0xFFF96D6F, L"PlayUI/img/net_3.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    w->OnRecvNetworkDelay(c.ms);
    for (const wchar_t* suffix : {L"", L"1"}) {
      auto* delay = d.FindAs<DuiLib::CLabelUI>((std::wstring(L"label_network_delay") + suffix).c_str());
      ASSERT_TRUE(delay);
      EXPECT_EQ(std::wstring(delay->GetText().GetData()), std::to_wstring(c.ms) + L"ms");
      EXPECT_EQ(delay->GetTextColor(), c.colour);
      EXPECT_EQ(std::wstring(d.Find((std::wstring(L"label_network_state") + suffix).c_str())->GetBkImage().GetData()),
                c.image);
    }
  }
}

TEST_F(SessionEvents, PadClipboardReachesTheDisplaysClipboard) {
  ZU_REQUIRE_XVFB(xvfb);
  zu::x11::testing::DisplaySession display(xvfb->name());
  ASSERT_TRUE(display.started());
  auto reader = zu::x11::Connection::Open(xvfb->name().c_str());
  ASSERT_TRUE(reader);
  zu::x11::Clipboard otherProgram(*reader);

  EventWindow w(handler_, Pad("EV8"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  for (const auto& [opType, text] : {std::pair<std::string, std::string>{"clipboardChanged", "copied on the pad"},
                                     {"CopyClipperToPC", "云手机文字"}}) {
    SCOPED_TRACE(opType);
    ASSERT_TRUE(sim_.SendClipboard(code_, opType, text));
    EXPECT_TRUE(PumpUntil([&] { return otherProgram.GetText(200) == text; }));
  }
}

// The pad's clipboard message with hostile "isTailor" marks: the truncation note only for 1 or
// "1", and no value ends the process.
TEST_F(SessionEvents, TheTruncationNoteOnlyForATailorMarkOfOne) {
  EventWindow w(handler_, Pad("EV9"));
  ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
  const struct {
    const char* tailor;
    bool note;
  } cases[] = {{"1", true},           {"\"1\"", true},       {"1.0", true},    {"0", false},
               {"2147483648", false}, {"4294967297", false}, {"1e300", false}, {"-9223372036854775809", false},
               {"true", false},       {"\"01\"", false},     {"[1]", false},   {"{}", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tailor);
    DuiLib::testing::AnswerNextModal(L"yes_button");
    w->OnRecvCopyFromRemote(std::string("{\"opType\":\"CopyClipperToPC\",\"message\":\"x\",\"isTailor\":") + c.tailor +
                            "}");
    EXPECT_EQ(DuiLib::testing::PendingModalAnswers() == 0, c.note);
    DuiLib::testing::ClearModalAnswers();
  }
}

// A refresh answer whose code is a number out of int range counts as a failed one: the window asks
// again instead of ending the process or reading a wrapped 0 as success.
TEST_F(SessionEvents, ARefreshCodeOutOfRangeCountsAsFailed) {
  int pad = 0;
  for (const char* code : {"1e300", "-1e300", "2147483648", "4294967296", "1.5e10"}) {
    SCOPED_TRACE(code);
    EventsHandler handler;
    EventWindow w(handler, Pad("EV10" + std::to_string(++pad)));
    ASSERT_TRUE(PumpUntil([&] { return w.Connected(); }));
    w->OnRecvRefreshResult(std::string("{\"result\":\"x\",\"code\":") + code + "}");
    EXPECT_EQ(handler.padInfoRequests, 1);
    EXPECT_TRUE(w.Alive());
  }
}

}  // namespace
