// A play window's camera request, from the request to the pictures leaving for the pad.
#include <gtest/gtest.h>

#include <thread>

#include "Module/LiveStream/test_decoders.h"
#include "PlayerManager/Camera/camera.h"
#include "PlayerManager/Camera/play_inputs.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/window_hooks.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

namespace syn = zu::capture::synthetic;
const char* kPad = "AC7001";

HWND PlainWindow() {
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"CameraTestWnd";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, L"CameraTestWnd", L"", WS_POPUP, 0, 0, 400, 700, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// What the picker showed when it opened.
struct Seen {
  std::wstring className;
  std::vector<std::wstring> tiles;
  std::wstring boxText;
};

class CameraRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
    syn::SetCameraRate(50);
    main = PlainWindow();
    net::SetMainWindow(main);
    PadDataManager::Instance()->Clear();
    PadInfo pad;
    pad.padCode = kPad;
    pad.padId = 7001;
    PadDataManager::Instance()->AddPad(1, pad);
    ini = util::Path::Instance()->GetSystemIniPath();
    util::os::IniWrite(ini, "Camera", "open", "1");
    util::os::IniWrite(ini, "Camera", "close", "0");
    util::os::IniWrite(ini, "Camera", "id", "");
    play::PlayWndHooks hooks;
    PlayShowWnd::Instance()->Install(hooks);
    PlayWndMgr::Instance()->SetHooks(hooks);
    InstallPlayInputs();
    // The pictures are decoded here instead of leaving for a play host.
    CCamera::Instance()->SetSender([this](const std::string& pad, int kind, const char* data, int length) {
      if (kind == 0 || kind == 1) return;
      live::I420Picture p;
      std::lock_guard l(lock);
      if (decoder.Decode(reinterpret_cast<const std::uint8_t*>(data), length, p)) {
        last = std::move(p);
        ++pictures;
        lastPad = pad;
      }
    });
    playWnd = PlainWindow();
    PlayWndMgr::Instance()->OnWndCreate(kPad, playWnd);
    DuiLib::testing::WatchModals([this](DuiLib::CWindowWnd* window) {
      DuiLib::testing::Driver d(window->GetHWND());
      seen.className = window->GetWindowClassName();
      if (auto* tiles = d.FindAs<DuiLib::CContainerUI>(_T("main_tile")))
        for (int i = 0; i < tiles->GetCount(); ++i) seen.tiles.push_back(tiles->GetItemAt(i)->GetText().GetData());
      if (auto* msg = d.Find(_T("Msg"))) seen.boxText = msg->GetText().GetData();
    });
  }
  void TearDown() override {
    DuiLib::testing::WatchModals(nullptr);
    StopPlayInputs();
    CCamera::Instance()->SetSender(nullptr);
    CCamera::Instance()->SetFailureHook(nullptr);
    PlayRequestAdapter::Instance()->Drain();
    PlayWndMgr::Instance()->RemoveWnd(kPad);
    DuiLib::testing::RunUntilIdle();
    PlayWndMgr::Instance()->SetHooks({});
    PlayShowWnd::Instance()->SetServices({});
    if (::IsWindow(playWnd)) DestroyWindow(playWnd);
    net::SetMainWindow(nullptr);
    DestroyWindow(main);
    PadDataManager::Instance()->Clear();
    syn::SetCameraAttached(true);
    syn::SetCameraRate(25);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
  // The pad asks for its camera from the channel's thread; the UI thread answers.
  void Request(int type, int state, int width, int height) {
    std::thread worker([&] { PlayWndMgr::Instance()->Hooks().cameraInput(kPad, type, state, width, height); });
    worker.join();
    DuiLib::testing::RunUntilIdle();
  }
  int Pictures() {
    std::lock_guard l(lock);
    return pictures;
  }

  HWND main = nullptr, playWnd = nullptr;
  std::string ini;
  Seen seen;
  std::mutex lock;
  live::testing::H264Decoder decoder;
  live::I420Picture last;
  std::string lastPad;
  int pictures = 0;
};

TEST_F(CameraRequestTest, APickedCameraServesThePadAndIsSavedAsTheDefault) {
  DuiLib::testing::DriveNextModal([](HWND picker) {
    DuiLib::testing::Driver d(picker);
    d.Select(_T("opt_save"), 1);
    d.Click(_T("btn_ok"));
  });
  Request(199, 1, 720, 1280);
  EXPECT_EQ(seen.className, L"CameraUI");
  EXPECT_EQ(seen.tiles, std::vector<std::wstring>{L"Synthetic Camera"});
  // The tests run on the manual clock: the camera's pace moves with it.
  ASSERT_TRUE(zu::testkit::WaitUntil(
      [&] {
        zu::win::clock::Advance(20);
        return Pictures() >= 3;
      },
      10));
  {
    std::lock_guard l(lock);
    EXPECT_EQ(lastPad, kPad);
    EXPECT_EQ(last.width, 720);
    EXPECT_EQ(last.height, 1280);
  }
  EXPECT_EQ(util::os::IniGetString(ini, "Camera", "id", ""), CCamera::IdOf(syn::kCameraPath));
  // The pad closes its camera app: the capture ends.
  Request(199, 0, 0, 0);
  EXPECT_FALSE(CCamera::Instance()->Capturing());

  // The next request uses the saved camera without asking.
  seen = {};
  Request(212, 1, 720, 1280);
  EXPECT_EQ(seen.className, L"");
  EXPECT_TRUE(CCamera::Instance()->Capturing());
  EXPECT_EQ(CCamera::Instance()->PadCode(), kPad);
}

TEST_F(CameraRequestTest, CancelLeavesTheCameraStoppedAndNoCameraIsTold) {
  DuiLib::testing::AnswerNextModal(_T("btn_cancer"));
  Request(199, 1, 720, 1280);
  EXPECT_EQ(seen.className, L"CameraUI");
  EXPECT_FALSE(CCamera::Instance()->Capturing());

  syn::SetCameraAttached(false);
  seen = {};
  DuiLib::testing::AnswerNextModalWithCode(0);
  Request(199, 1, 720, 1280);
  EXPECT_EQ(seen.boxText, L"未检测到摄像头，无法使用该功能");
  EXPECT_FALSE(CCamera::Instance()->Capturing());
}

}  // namespace
