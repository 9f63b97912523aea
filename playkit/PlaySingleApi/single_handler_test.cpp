#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playkit/Play/basic_play_wnd.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "Util/algorithm.h"
#include "win/clock.h"
#include "win/test.h"
#include "win/window.h"

namespace {

// Records every callback as a line of text.
class RecordingHandler : public PlaySingleHandler {
 public:
  void Setup() {
    InitUI(nullptr);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
  }
  std::vector<std::string> calls;
  HWND created = nullptr;

  void OnWndCreate(HWND hwnd, const std::string& padCode) override {
    created = hwnd;
    calls.push_back("create " + padCode);
  }
  void OnWndDestory() override { calls.push_back("destroy"); }
  void OnGetNextPad() override { calls.push_back("next pad"); }
  void OnSendScreenshot(int) override { calls.push_back("screenshot"); }
  void OnSendOnClipBoardClick(std::int64_t, int) override { calls.push_back("clipboard"); }
  void OnSendPadIds(std::int64_t) override { calls.push_back("pad ids"); }
  void OnReqSSHInfo() override { calls.push_back("ssh"); }
  void OnSendListKeyMapping(int) override { calls.push_back("key mapping"); }
  void OnSendText(const std::string& text) override { calls.push_back("text " + text); }
  void OnReserved() override {}
  void OnSendReqGetPadInfo(bool) override { calls.push_back("pad info"); }
  void OnSendConnectState(bool) override { calls.push_back("connect"); }
  void OnSendSensorAudioInput(int, int) override { calls.push_back("audio"); }
  void OnSendSensorCameraInput(int, int, int, int) override { calls.push_back("camera"); }
  void OnRecvNextPadCodeOK() override {}
  void OnSendGetNextPadInfo(bool) override { calls.push_back("next info"); }
  void OnShowSyncWindowSizeToast(int) override {}
  void OnSendDeepReboot(std::int64_t) override {}
  void OnSendDeepRebootResult(const std::string&) override {}
  void OnSendReset() override {}
  void OnSendScreenshotRequest() override {}
  void OnSendReport(const std::string&, const std::string&) override {}
  void OnGatherPlayInfo(const std::string&, const std::string&) override {}
  void OnSendGetIOSAD(int) override {}
  void OnSwitchDevice(const std::string&) override {}
  void OnRecvRightBarState(int) override {}
  void OnRecvScreenDirectState(int) override {}
  void OnSendBatchAddApp() override {}
  void OnSendLiveStream(int, int, int) override {}
  int GetIconId() override { return 134; }
  void OnSendSaveKeyMapping(const std::string&) override { calls.push_back("save key mapping"); }
};

void EveryCommand(PlaySingleHandler& h) {
  h.MainSendVideo(1, "ab", 2);
  h.MainSendAudio(1, "ab", 2);
  h.MainSwitchDev("{}");
  h.MainListKeyMapping("{}");
  h.MainSwitchKeyMapping();
  h.MainSaveKeyMapping(1);
  h.MainOnRecvHotKeyInfo("{}");
  h.MainOnRecvPadInfo("{}");
  h.MainOnRecvReloadToopBar();
  h.MainSetWndCnt(2);
  h.MainSetRecordCnt(1);
  h.MainSendShowShutcutWaiting();
  h.MainSendScreenshotClick();
  h.MainSendUpdateDirImg(1);
  h.MainOnRecvSetMacroMode(true);
  h.MainOnRecvSendGetIOSADBk("{}");
  h.MainOnRecvApassSessionIdInfo("{}");
  h.MainOnRecvSSHInfo("{}");
  h.MainOnRecvSendTouchEvent(1, 2, 3, 4, 1.0f);
  h.MainOnRecvSendKeyEvent(1, 2);
  h.MainOnRecvSendInputAccelerometer(1, 2, 3);
  h.MainOnRecvClipBoardText("x");
  h.MainOnRecvSendInputLocation(1, 2);
  h.MainOnDeepReboot("{}");
}

class SingleHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::win::clock::UseManualClock();
    handler_.Setup();
    SetPlayWndFactory([this] { return window_ = new BasicPlayWnd(); });
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SingleHandlerMain";
    RegisterClassExW(&wc);
    main_ = CreateWindowExW(0, L"SingleHandlerMain", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (IsWindow(main_)) DestroyWindow(main_);
    zu::win::test::RunUntilIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    RegisterPlayUIWnd();  // the library's window again, for the tests that follow in this process
    zu::win::clock::UseRealClock();
  }
  std::string Launch() {
    const std::string json = "{\"padCode\":\"AC7\",\"padName\":\"Pad seven\",\"mainWnd\":" +
                             std::to_string(reinterpret_cast<std::intptr_t>(main_)) + "}\n";
    return util::algorithm::Instance()->Base64Encode(json);
  }
  RecordingHandler handler_;
  BasicPlayWnd* window_ = nullptr;
  HWND main_ = nullptr;
};

TEST_F(SingleHandlerTest, CommandsBeforePlayDoNothing) {
  EveryCommand(handler_);
  zu::win::test::RunUntilIdle();
  std::string code = "kept";
  handler_.GetPadCode(code);
  EXPECT_EQ(code, "kept");
  EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(SingleHandlerTest, ThePlayedWindowShowsItsPadAndAnswersUntilItCloses) {
  handler_.Play(Launch());
  ASSERT_NE(handler_.created, nullptr);
  EXPECT_TRUE(IsWindowVisible(handler_.created));
  ASSERT_EQ(handler_.calls.size(), 1u);
  EXPECT_EQ(handler_.calls[0], "create AC7");
  auto* name = window_->GetPaintManager().FindControl(_T("lab_pad_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::wstring(name->GetText().GetData()), L"Pad seven");
  std::string code;
  handler_.GetPadCode(code);
  EXPECT_EQ(code, "AC7");

  // The least window takes the host's commands and answers none of them.
  handler_.MainSetWndCnt(3);
  EXPECT_EQ(DataManager::Instance()->wndCount.load(), 3);
  EveryCommand(handler_);
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(handler_.calls.size(), 1u);
  EXPECT_TRUE(IsWindow(handler_.created));
  // The counts are the process's: the windows of the tests that follow see none.
  handler_.MainSetWndCnt(0);
  handler_.MainSetRecordCnt(0);

  // The main client's window goes: within the timer's 100 ms the play window does too.
  const HWND played = handler_.created;
  DestroyWindow(main_);
  zu::win::test::RunFor(110);
  EXPECT_FALSE(IsWindow(played));
  EXPECT_EQ(handler_.calls.back(), "destroy");
  const size_t seen = handler_.calls.size();
  EveryCommand(handler_);
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(handler_.calls.size(), seen);
}

TEST_F(SingleHandlerTest, ATextThatIsNoLaunchTextStillOpensTheWindow) {
  for (const std::string& text : {std::string("not base64 !!"), util::algorithm::Instance()->Base64Encode("[1,2]")}) {
    handler_.created = nullptr;
    handler_.Play(text);
    ASSERT_NE(handler_.created, nullptr) << text;
    EXPECT_TRUE(IsWindowVisible(handler_.created));
    std::string code = "kept";
    handler_.GetPadCode(code);
    EXPECT_EQ(code, "");
    DestroyWindow(handler_.created);
    zu::win::test::RunUntilIdle();
  }
}

// A window the platform refuses to make.
class RefusedWindow : public BasicPlayWnd {
 public:
  bool Create(PlaySingleHandler*, const LaunchInfo&) override { return false; }
};

TEST_F(SingleHandlerTest, WithoutAWindowTheLoopEndsAtOnce) {
  SetPlayWndFactory([] { return new RefusedWindow(); });
  handler_.Play(Launch());
  EXPECT_EQ(handler_.created, nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  std::string code = "kept";
  handler_.GetPadCode(code);
  EXPECT_EQ(code, "kept");
}

}  // namespace
