#include "playkit/Play/play_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_ui_wnd.h"
#include "Util/message_window.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

namespace playtest {

namespace {
class PlayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(L"Language\\zh-CN.xml");
  }
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new PlayEnvironment);

// A more bar one test left open does not open in the next test's windows.
class FreshMoreBarState : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { PlayerDataHelper().SaveMoreBarState(-1); }
};
const bool gFreshMoreBar = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshMoreBarState);
  return true;
}();
}  // namespace

bool RecordingHandler::Saw(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string SimulatedPad(zu::padsim::Simulator& sim, const std::string& code) {
  auto ports = sim.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
  EXPECT_TRUE(ports);
  return LaunchText(code, ControlList(ports.value_or(zu::padsim::PadPorts{}), code, "sess-" + code, "1"));
}

OpenWindow::OpenWindow(RecordingHandler& handler, const std::string& launchText) {
  auto launch = ReadLaunchText(launchText);
  EXPECT_TRUE(launch);
  wnd_ = new PlayUIWnd();
  if (!launch || !wnd_->Create(&handler, *launch)) {
    ADD_FAILURE() << "play window not created";
    return;
  }
  hwnd_ = wnd_->GetHWND();
}

OpenWindow::~OpenWindow() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  DuiLib::testing::RunUntilIdle();
  DropQuit();
}

bool OpenWindow::Alive() const { return IsWindow(hwnd_) != FALSE; }

bool WaitForVideo(zu::padsim::Simulator& sim, const std::string& padCode, OpenWindow& w, bool landscape) {
  // The first frame shown posts the turn to its shape: until the window took it,
  // the controls may still move.
  return PumpUntil([&] {
    CVideoImageUI* v = w->Video();
    if (!v || !sim.WaitForFrames(padCode, 1, 0ms) || !v->FirstFrameShown()) return false;
    DuiLib::testing::RunUntilIdle();
    v->lockFrameBuffer();
    const bool shape = v->frameWidth() > 0 && (v->frameWidth() > v->frameHeight()) == landscape;
    v->unlockFrameBuffer();
    if (!shape || w->Orientation() != (landscape ? 1 : 0)) return false;
    DuiLib::testing::Driver(w.Hwnd()).Manager()->Invalidate();
    return true;
  });
}

}  // namespace playtest
