// The live-stream window's camera: the device list, the preview of every picture, the push to the pad at
// the camera's size, and an unplugged camera.
#include "Module/LiveStream/camera_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "Module/LiveStream/test_decoders.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "wait_until.h"

namespace live {
namespace {

namespace syn = zu::capture::synthetic;
using zu::testkit::WaitUntil;

class CameraCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic); }
  void TearDown() override {
    syn::SetCameraAttached(true);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
  // What the pad decodes of the packets sent so far.
  struct Pad {
    std::mutex lock;
    std::vector<std::string> padCodes;
    testing::H264Decoder decoder;
    std::vector<I420Picture> pictures;
    std::size_t Pictures() {
      std::lock_guard guard(lock);
      return pictures.size();
    }
  } pad;
  PadVideoSender Sender() {
    return [this](const std::string& code, int, const char* data, int length) {
      std::lock_guard guard(pad.lock);
      pad.padCodes.push_back(code);
      I420Picture picture;
      if (pad.decoder.Decode(reinterpret_cast<const std::uint8_t*>(data), length, picture))
        pad.pictures.push_back(std::move(picture));
    };
  }
};

TEST_F(CameraCaptureTest, TheListHoldsTheAttachedCamerasAndAnAbsentOneDoesNotOpen) {
  const auto cameras = CameraCapture::EnumCameras();
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_EQ(cameras[0].name, syn::kCameraName);
  EXPECT_EQ(cameras[0].path, syn::kCameraPath);
  syn::SetCameraAttached(false);
  EXPECT_TRUE(CameraCapture::EnumCameras().empty());

  CameraCapture capture(Sender());
  EXPECT_FALSE(capture.OpenCamera(syn::kCameraPath));
  EXPECT_FALSE(capture.OpenCamera("/dev/video-not-there"));
  EXPECT_FALSE(capture.IsOpen());
}

TEST_F(CameraCaptureTest, EveryPictureReachesThePreviewAndOnlyPushedOnesThePadAtTheCamerasSize) {
  CameraCapture capture(Sender());
  std::atomic<int> previewed{0};
  std::atomic<int> previewWidth{0};
  capture.SetFrameCallback([&](const zu::capture::CameraFrame& f) {
    previewWidth.store(f.width);
    ++previewed;
  });
  ASSERT_TRUE(capture.OpenCamera(syn::kCameraPath));
  // The pad's size counts only where the camera's is unknown; a second call changes nothing.
  capture.SetPadCameraInfo("P1", 199, 720, 1280);
  capture.SetPadCameraInfo("P2", 212, 480, 640);
  ASSERT_TRUE(WaitUntil([&] { return previewed.load() >= 3; }));
  EXPECT_GT(previewWidth.load(), 0);
  EXPECT_EQ(pad.Pictures(), 0u) << "sent before the push was switched on";

  capture.StartPush();
  ASSERT_TRUE(WaitUntil([&] { return pad.Pictures() >= 3; }));
  capture.StopPush();
  // A picture already past the switch is encoded and sent; the next one's preview comes after it.
  const int stoppedAt = previewed.load();
  ASSERT_TRUE(WaitUntil([&] { return previewed.load() > stoppedAt; }));
  {
    std::lock_guard guard(pad.lock);
    EXPECT_EQ(pad.pictures.back().width, previewWidth.load());
    for (const auto& code : pad.padCodes) EXPECT_EQ(code, "P1");
  }
  // Switched off: pictures reach the preview only.
  const std::size_t sent = [&] {
    std::lock_guard guard(pad.lock);
    return pad.padCodes.size();
  }();
  const int seen = previewed.load();
  ASSERT_TRUE(WaitUntil([&] { return previewed.load() >= seen + 3; }));
  std::lock_guard guard(pad.lock);
  EXPECT_EQ(pad.padCodes.size(), sent);
}

TEST_F(CameraCaptureTest, AnUnpluggedCameraEndsItsCaptureAndClosesCleanly) {
  CameraCapture capture(Sender());
  std::atomic<int> previewed{0};
  capture.SetFrameCallback([&](const zu::capture::CameraFrame&) { ++previewed; });
  ASSERT_TRUE(capture.OpenCamera(syn::kCameraPath));
  ASSERT_TRUE(WaitUntil([&] { return previewed.load() >= 1; }));
  syn::SetCameraAttached(false);
  EXPECT_TRUE(WaitUntil([&] { return !capture.IsOpen(); }, 5));
  capture.CloseCamera();
  syn::SetCameraAttached(true);
  EXPECT_TRUE(capture.OpenCamera(syn::kCameraPath));
}

TEST(H264EncoderTest, OnlyPicturesOfItsSizeAreEncodedAndTheyGoToItsPad) {
  std::vector<std::string> codes;
  H264Encoder encoder("P9", [&](const std::string& code, int, const char*, int) { codes.push_back(code); });
  EXPECT_FALSE(encoder.Initialize(0, 480, true, 2000, 25));
  EXPECT_FALSE(encoder.EncodeYUVFrame(I420Picture::Make(640, 480)));
  ASSERT_TRUE(encoder.Initialize(640, 480, true, 2000, 25));
  EXPECT_FALSE(encoder.EncodeYUVFrame(I420Picture::Make(480, 640)));
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(encoder.EncodeYUVFrame(I420Picture::Make(640, 480)));
  ASSERT_FALSE(codes.empty());
  for (const auto& code : codes) EXPECT_EQ(code, "P9");
  zu::capture::CameraFrame empty;
  EXPECT_FALSE(encoder.EncodeRgbFrame(empty));
  encoder.Release();
  EXPECT_FALSE(encoder.Initialized());
}

}  // namespace
}  // namespace live
