// The camera preview: the newest picture upright over the control, repainted on the UI thread, and
// nothing left of it after a clear.
#include "Module/LiveStream/ui/video_control_ui.h"

#include <gtest/gtest.h>

#include <thread>

#include "Util/message_window.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/surface.h"

using namespace DuiLib;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class PreviewWindow : public WindowImplBase {
 public:
  PreviewWindow() {
    Create(nullptr, L"preview", WS_POPUP, 0, 0, 0, 240, 160);
    ShowWindow(true, false);
    preview = new VideoControlUI();
    preview->SetFixedWidth(200);
    preview->SetFixedHeight(100);
    preview->SetBkColor(0xFF00FF00);
    if (auto* root = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"root"))) root->Add(preview);
  }
  ~PreviewWindow() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"PreviewWindow"; }
  // The colour the window shows at a point of the preview, 0xRRGGBB; 1 << 24 when unreadable.
  std::uint32_t ShownAt(int x, int y) {
    std::uint32_t colour = 1u << 24;
    zu::win::ReadWindowSurface(m_hWnd, [&](const zu::win::WindowPixels& px) {
      if (x >= px.width || y >= px.height) return;
      const auto* p = static_cast<const std::uint8_t*>(px.data) + static_cast<std::size_t>(y) * px.stride + x * 4;
      colour = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    });
    return colour;
  }
  VideoControlUI* preview = nullptr;

 protected:
  CDuiString GetSkinFile() override {
    return CDuiString(L"<Window size=\"240,160\"><VerticalLayout name=\"root\" /></Window>");
  }
};

// A picture as the camera delivers it: rows bottom row first, blue first in each pixel.
zu::capture::CameraFrame TwoBands(std::uint32_t top, std::uint32_t bottom) {
  zu::capture::CameraFrame f;
  f.width = 8;
  f.height = 4;
  for (int row = 0; row < f.height; ++row) {
    const std::uint32_t c = row < f.height / 2 ? bottom : top;
    for (int x = 0; x < f.width; ++x) {
      f.bgr.push_back(static_cast<std::uint8_t>(c & 0xFF));
      f.bgr.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
      f.bgr.push_back(static_cast<std::uint8_t>(c >> 16));
    }
  }
  return f;
}

void SetFrameFromAnotherThread(VideoControlUI* preview, const zu::capture::CameraFrame& frame) {
  std::thread capture([&] { preview->SetFrame(frame); });
  capture.join();
}

class VideoControlTest : public ::testing::Test {
 protected:
  void SetUp() override { CMessageWindow::Instance(); }  // the UI thread's dispatcher
};

TEST_F(VideoControlTest, ThePictureShowsUprightOverTheControlUntilItIsCleared) {
  PreviewWindow window;
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(window.ShownAt(100, 50), kGreen);

  SetFrameFromAnotherThread(window.preview, TwoBands(kRed, kBlue));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return window.ShownAt(100, 10) == kRed; }, 5));
  EXPECT_EQ(window.ShownAt(100, 90), kBlue);
  EXPECT_EQ(window.ShownAt(5, 10), kRed);  // stretched over the whole control

  // A picture without size or bytes leaves the shown one.
  zu::capture::CameraFrame empty = TwoBands(kBlue, kBlue);
  empty.width = 0;
  window.preview->SetFrame(empty);
  window.preview->SetFrame(zu::capture::CameraFrame{8, 4, {}, 0});
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(window.preview->PictureWidth(), 8);
  EXPECT_EQ(window.ShownAt(100, 10), kRed);

  window.preview->Clear();
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return window.ShownAt(100, 10) == kGreen; }, 5));
  EXPECT_EQ(window.preview->PictureWidth(), 0);
  EXPECT_EQ(window.preview->PictureHeight(), 0);
}

TEST_F(VideoControlTest, ARepaintAskedForByTheCaptureThreadIsSafeAfterTheControlWent) {
  PreviewWindow window;
  DuiLib::testing::RunUntilIdle();
  SetFrameFromAnotherThread(window.preview, TwoBands(kRed, kBlue));
  // The control goes before the UI thread runs the repaint the capture thread asked for.
  auto* root = dynamic_cast<CContainerUI*>(window.preview->GetParent());
  ASSERT_NE(root, nullptr);
  root->Remove(window.preview);
  window.preview = nullptr;
  DuiLib::testing::RunUntilIdle();
  EXPECT_NE(window.ShownAt(100, 10), kRed);
}

}  // namespace
