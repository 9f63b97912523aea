// The play show windows: requests from worker threads open their windows on
// the UI thread over the pad's play window, and go with that window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RequestRecord/window_hooks.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/main_bridge.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"
#include "win/sync.h"
#include "win/window.h"

using DuiLib::testing::Driver;

namespace {

const char* kPad = "AC7001";
constexpr std::int64_t kPadId = 7001;

struct Box {
  std::wstring text;
  std::wstring title;
  HWND owner;
};

// What the fake live streaming and device operations were asked, and on which thread.
struct Calls {
  std::vector<std::string> log;
  std::vector<DWORD> threads;
  std::string cameraPad;
  void Add(const std::string& what) {
    log.push_back(what);
    threads.push_back(::GetCurrentThreadId());
  }
};

class FakeLive : public LiveStreamWindow {
 public:
  explicit FakeLive(Calls& calls) : calls_(calls) {}
  void SetPadCameraInfo(int type, int w, int h) override {
    calls_.Add("live info " + std::to_string(type) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void Show() override { calls_.Add("live show"); }
  void CloseLive() override { calls_.Add("live close"); }

 private:
  Calls& calls_;
};

std::vector<Box>* g_boxes = nullptr;

// Every modal box is read as the user sees it and closed.
void ReadAndCloseBox(DuiLib::CWindowWnd* window) {
  HWND hwnd = window->GetHWND();
  auto* pm = DuiLib::CPaintManagerUI::FromWindow(hwnd);
  Box box{L"", L"", ::GetWindow(hwnd, GW_OWNER)};
  if (pm) {
    pm->UpdateLayout();
    if (auto* msg = pm->FindControl(_T("Msg")); msg && msg->IsVisible()) box.text = msg->GetText().GetData();
    if (auto* title = pm->FindControl(_T("title"))) box.title = title->GetText().GetData();
  }
  if (g_boxes) g_boxes->push_back(box);
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

HWND PlainWindow() {
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"PlayShowTestWnd";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, L"PlayShowTestWnd", L"", WS_POPUP, 0, 0, 400, 700, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Runs on a worker thread, as the channel's dispatcher would.
template <typename F>
void FromWorker(F f) {
  std::thread worker(f);
  worker.join();
}

class PlayShowWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes = &boxes;
    DuiLib::CWindowWnd::SetModalHook(ReadAndCloseBox);
    main = PlainWindow();
    net::SetMainWindow(main);
    PadDataManager::Instance()->Clear();
    PadInfo pad;
    pad.padCode = kPad;
    pad.padId = kPadId;
    PadDataManager::Instance()->AddPad(1, pad);
    util::os::WriteFileAtomic(util::Path::Instance()->GetCopyDataNewPath(), R"({"copydata":[]})");

    PlayShowServices services;
    services.cameraPadCode = [this] { return calls.cameraPad; };
    services.stopCamera = [this] { calls.Add("camera stop"); };
    services.showCamera = [this](HWND owner, const std::string& pad, int type, int w, int h) {
      calls.Add("camera " + pad + " " + std::to_string(type) + " " + std::to_string(w) + "x" + std::to_string(h) +
                (owner == playWnd ? " over play" : " no owner"));
    };
    services.startRecord = [this](const std::string& pad) { calls.Add("mic start " + pad); };
    services.stopRecord = [this](const std::string& pad) { calls.Add("mic stop " + pad); };
    services.createLiveStream = [this](HWND owner, const std::string& pad) {
      calls.Add("live create " + pad + (owner == playWnd ? " over play" : " no owner"));
      return std::make_unique<FakeLive>(calls);
    };
    services.changeLocation = [this](HWND owner, const std::string& ids) {
      calls.Add("location " + ids + (owner == playWnd ? " over play" : " no owner"));
    };
    PlayShowWnd::Instance()->SetServices(services);
    play::PlayWndHooks hooks;
    PlayShowWnd::Instance()->Install(hooks);
    PlayWndMgr::Instance()->SetHooks(hooks);

    // The pad's play window, in this process as in group control.
    playWnd = PlainWindow();
    PlayWndMgr::Instance()->OnWndCreate(kPad, playWnd);
  }
  void TearDown() override {
    // A window made here has the pad's saved mapping asked for: let that request end inside the case.
    PlayRequestAdapter::Instance()->Drain();
    PlayWndMgr::Instance()->RemoveWnd(kPad);
    DuiLib::testing::RunUntilIdle();
    PlayWndMgr::Instance()->SetHooks({});
    PlayShowWnd::Instance()->SetServices({});
    if (::IsWindow(playWnd)) DestroyWindow(playWnd);
    net::SetMainWindow(nullptr);
    DestroyWindow(main);
    PadDataManager::Instance()->Clear();
    g_boxes = nullptr;
  }
  static play::PlayWndHooks Hooks() { return PlayWndMgr::Instance()->Hooks(); }
  static HWND ClipboardWindow() {
    ClipboardUI* ui = PlayShowWnd::Instance()->ClipboardOf(kPad);
    return ui ? ui->GetHWND() : nullptr;
  }
  bool AllOnThisThread() const {
    for (DWORD t : calls.threads)
      if (t != ::GetCurrentThreadId()) return false;
    return true;
  }

  HWND main = nullptr;
  HWND playWnd = nullptr;
  std::vector<Box> boxes;
  Calls calls;
};

TEST_F(PlayShowWndTest, WorkerThreadRequestsOpenTheirWindowsOnTheUiThreadOverThePlayWindow) {
  FromWorker([] {
    Hooks().clipboardWindow(kPad, kPadId, 0);
    Hooks().clipboardWindow(kPad, kPadId, 0);
    PlayShowWnd::Instance()->ShowText(kPad, "按键方案保存失败");
    PlayShowWnd::Instance()->ShowScreenshotCounts(kPad, 3, 1);
    Hooks().padIds(kPad, "7001");
    PlayShowWnd::Instance()->ShowText("AC0404", "a pad without a play window");
  });
  // Nothing is made off the UI thread.
  EXPECT_EQ(FindWindowW(L"clipboard", nullptr), nullptr);
  EXPECT_TRUE(boxes.empty());
  DuiLib::testing::RunUntilIdle();

  // Asked twice, one window shows again.
  HWND clip = ClipboardWindow();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(FindWindowW(L"clipboard", nullptr), clip);
  EXPECT_TRUE(IsWindowVisible(clip));
  EXPECT_EQ(GetWindow(clip, GW_OWNER), playWnd);
  Driver d(clip);
  auto* title = d.Find(_T("title_context"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->IsVisible());
  EXPECT_FALSE(title->GetText().IsEmpty());
  EXPECT_TRUE(d.Find(_T("clipboard_empty"))->IsVisible());

  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"按键方案保存失败");
  EXPECT_EQ(boxes[0].title, L"提示");
  EXPECT_EQ(boxes[0].owner, playWnd);
  EXPECT_EQ(boxes[1].text, L"成功：3, 失败：1");
  EXPECT_EQ(calls.log, std::vector<std::string>({"location 7001 over play"}));
  EXPECT_TRUE(AllOnThisThread());
}

TEST_F(PlayShowWndTest, ATaskForAPlayWindowThatWentIsDropped) {
  FromWorker([] { PlayShowWnd::Instance()->ShowText(kPad, "晚到的错误"); });
  DestroyWindow(playWnd);
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PlayShowWndTest, WindowsOfAPadGoWithItsPlayWindow) {
  calls.cameraPad = kPad;
  FromWorker([] {
    Hooks().clipboardWindow(kPad, kPadId, 1);
    Hooks().liveStream(kPad, 2, 1280, 720);
    Hooks().liveStream(kPad, 2, 1280, 720);
  });
  DuiLib::testing::RunUntilIdle();
  HWND clip = ClipboardWindow();
  ASSERT_TRUE(clip && IsWindowVisible(clip));
  // One live-stream window, made once (stopping the camera first) and shown twice.
  EXPECT_EQ(calls.log, std::vector<std::string>({"camera stop", "live create AC7001 over play", "live info 2 1280x720",
                                                 "live show", "live show"}));
  calls.log.clear();

  // The host reported its window gone.
  FromWorker([] { PlayWndMgr::Instance()->RemoveWnd(kPad); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindow(clip));
  EXPECT_EQ(FindWindowW(L"clipboard", nullptr), nullptr);
  EXPECT_EQ(calls.log, std::vector<std::string>({"camera stop", "live close"}));
  EXPECT_TRUE(AllOnThisThread());
}

// The play window goes while the clipboard window's box waits for the user: the box's loop returns into a window
// that must still exist.
TEST_F(PlayShowWndTest, APlayWindowGoingWhileTheClipboardsBoxIsOpenClosesBoth) {
  FromWorker([] { Hooks().clipboardWindow(kPad, kPadId, 1); });
  DuiLib::testing::RunUntilIdle();
  HWND clip = ClipboardWindow();
  ASSERT_NE(clip, nullptr);
  Driver d(clip);  // before the hook: the driver's first use installs its own
  HWND box = nullptr;
  DuiLib::CWindowWnd::SetModalHook([&box](DuiLib::CWindowWnd* window) {
    box = window->GetHWND();
    FromWorker([] { PlayWndMgr::Instance()->RemoveWnd(kPad); });
  });
  d.Click(_T("clean_btn"));
  DuiLib::CWindowWnd::SetModalHook(ReadAndCloseBox);
  DuiLib::testing::RunUntilIdle();
  EXPECT_NE(box, nullptr);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_FALSE(IsWindow(clip));
  EXPECT_EQ(PlayShowWnd::Instance()->ClipboardOf(kPad), nullptr);
}

TEST_F(PlayShowWndTest, AHostSwitchingPadsTakesItsClipboardWindowAlong) {
  PadInfo next;
  next.padCode = "AC7002";
  next.padId = 7002;
  PadDataManager::Instance()->AddPad(1, next);
  calls.cameraPad = kPad;
  FromWorker([] { Hooks().clipboardWindow(kPad, kPadId, 0); });
  DuiLib::testing::RunUntilIdle();
  HWND clip = ClipboardWindow();
  ASSERT_NE(clip, nullptr);

  FromWorker([] {
    Hooks().padSwitched(kPad, "AC0404");  // not in the store: the window stays with its pad
    Hooks().padSwitched(kPad, "AC7002");
  });
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(PlayShowWnd::Instance()->ClipboardOf(kPad), nullptr);
  ClipboardUI* moved = PlayShowWnd::Instance()->ClipboardOf("AC7002");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetHWND(), clip);
  EXPECT_EQ(moved->PadCode(), "AC7002");
  // The camera served the pad the window left.
  EXPECT_EQ(calls.log, std::vector<std::string>({"camera stop", "camera stop"}));
  PlayWndMgr::Instance()->RemoveWnd("AC7002");
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindow(clip));
}

TEST_F(PlayShowWndTest, ThePasteNoteIsMadeHiddenShownOnRequestAndGoesOutsideGroupControl) {
  FromWorker([this] { Hooks().clipNote(kPad, playWnd); });
  DuiLib::testing::RunUntilIdle();
  HWND note = PlayShowWnd::Instance()->NoteWindow();
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(IsWindowVisible(note));
  FromWorker([] { PlayShowWnd::Instance()->NoteShowTimed(); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(note));

  FromWorker([] { PlayWndMgr::Instance()->RemoveWnd(kPad); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindow(note));
  EXPECT_EQ(PlayShowWnd::Instance()->NoteWindow(), nullptr);
}

// A group's stop (on its own thread) takes the paste note of its copy results with it; a group that starts
// keeps it.
TEST_F(PlayShowWndTest, ThePasteNoteGoesWhenTheGroupsStopHasEnded) {
  FromWorker([this] { Hooks().clipNote(kPad, playWnd); });
  DuiLib::testing::RunUntilIdle();
  HWND note = PlayShowWnd::Instance()->NoteWindow();
  ASSERT_NE(note, nullptr);
  FromWorker([] { PlayShowWnd::Instance()->OnGroupStarted(); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(PlayShowWnd::Instance()->NoteWindow(), note);
  FromWorker([] { PlayShowWnd::Instance()->OnGroupStopped(); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindow(note));
  EXPECT_EQ(PlayShowWnd::Instance()->NoteWindow(), nullptr);
}

// A text for the main page reaches it as a tip, on the UI thread, only while the page is shown.
TEST_F(PlayShowWndTest, ATextForTheMainPageReachesItAsATipWhileItIsShown) {
  std::vector<std::string> tips;
  std::vector<DWORD> threads;
  play::MainPageHelpers page;
  page.shown = [this] { return IsWindowVisible(main) != FALSE; };
  page.text = [&](int kind, const std::string& text) {
    tips.push_back(std::to_string(kind) + " " + text);
    threads.push_back(::GetCurrentThreadId());
  };
  play::MainBridge::Instance().SetPage(page);
  FromWorker([] { PlayShowWnd::Instance()->HandMainText("复制成功"); });
  DuiLib::testing::RunUntilIdle();
  ShowWindow(main, SW_HIDE);
  FromWorker([] { PlayShowWnd::Instance()->HandMainText("hidden"); });
  DuiLib::testing::RunUntilIdle();
  play::MainBridge::Instance().SetPage({});
  EXPECT_EQ(tips, std::vector<std::string>{"2 复制成功"});
  EXPECT_EQ(threads, std::vector<DWORD>{::GetCurrentThreadId()});
}

TEST_F(PlayShowWndTest, CameraRequestsOpenTheCameraWindowAndStopOnlyThePadsCamera) {
  struct Case {
    const char* name;
    std::string cameraPad;
    int state, width, height;
    std::vector<std::string> calls;
  } cases[] = {
      {"no size opens at 640x480", "", 1, 0, 0, {"camera AC7001 3 640x480 over play"}},
      {"a negative height too", "", 1, 800, -1, {"camera AC7001 3 640x480 over play"}},
      {"the size asked", "", 1, 1280, 720, {"camera AC7001 3 1280x720 over play"}},
      {"off stops the pad's camera", kPad, 0, 0, 0, {"camera stop"}},
      {"off leaves another pad's camera", "AC0002", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    calls = {};
    calls.cameraPad = c.cameraPad;
    FromWorker([&] { Hooks().cameraInput(kPad, 3, c.state, c.width, c.height); });
    DuiLib::testing::RunUntilIdle();
    EXPECT_EQ(calls.log, c.calls) << c.name;
  }
  // The capture failed: the camera stops and the user is told over the play window.
  calls = {};
  FromWorker([this] { PlayShowWnd::Instance()->OnCameraFailed(playWnd); });
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(calls.log, std::vector<std::string>({"camera stop"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, playWnd);
  EXPECT_EQ(boxes[0].text, ::Utf8ToWide(util::LookupText("id_text_camera_disconnected_reconnect")));
}

TEST_F(PlayShowWndTest, MicrophoneStartsOnlyWhenTheSettingAllowsIt) {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  struct Case {
    const char* name;
    std::optional<std::string> open;
    const char* pad;
    int inputType, state;
    std::vector<std::string> calls;
  } cases[] = {
      {"allowed", "1", kPad, 211, 1, {"mic start AC7001"}},
      {"allowed above one", "2", kPad, 211, 1, {"mic start AC7001"}},
      {"setting off", "0", kPad, 211, 1, {}},
      {"no setting", std::nullopt, kPad, 211, 1, {}},
      {"off", "1", kPad, 211, 0, {"mic stop AC7001"}},
      {"another input type", "1", kPad, 210, 1, {}},
      {"no play window stops", "1", "AC0404", 211, 1, {"mic stop AC0404"}},
  };
  for (const Case& c : cases) {
    util::os::IniWrite(ini, "MicroPhone", "open", c.open);
    calls = {};
    FromWorker([&] { Hooks().audioInput(c.pad, c.inputType, c.state); });
    EXPECT_EQ(calls.log, c.calls) << c.name;
  }
  util::os::IniWrite(ini, "MicroPhone", "open", std::nullopt);
}

}  // namespace
