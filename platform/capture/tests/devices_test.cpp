#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>

#include "av_devices.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "win/clock.h"

namespace zu::capture {
namespace {

class SyntheticDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDeviceSource(DeviceSource::kSynthetic);
    synthetic::SetCameraRate(0);
  }
  void TearDown() override {
    synthetic::SetCameraAttached(true);
    synthetic::SetMicrophoneAttached(true);
    synthetic::SetToneFrequency(440);
    synthetic::SetCameraRate(25);
    zu::win::clock::UseRealClock();
    SetDeviceSource(DeviceSource::kAuto);
  }
};

TEST_F(SyntheticDevices, CameraIsListedWithAnIdTheSavedDefaultMatches) {
  const std::vector<CameraInfo> cameras = ListCameras();
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_EQ(cameras[0].name, synthetic::kCameraName);
  std::smatch m;
  const std::regex id("(usb.*\\})", std::regex::icase);
  ASSERT_TRUE(std::regex_search(cameras[0].path, m, id));
  EXPECT_EQ(m[1].str(), "usb#vid_5a55&pid_0c01#camera0#{zu-synthetic-camera}");
  const std::vector<MicrophoneInfo> mics = ListMicrophones();
  ASSERT_EQ(mics.size(), 1u);
  EXPECT_EQ(mics[0].number, 0);
}

TEST_F(SyntheticDevices, CameraOffersItsSizesAndDeliversNumberedPictures) {
  auto camera = OpenCamera(synthetic::kCameraPath);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->Sizes(), synthetic::CameraSizes());
  EXPECT_FALSE(camera->SetSize({800, 600}));
  ASSERT_TRUE(camera->SetSize({1280, 720}));
  for (int n = 0; n < 3; ++n) {
    CameraFrame f;
    ASSERT_EQ(camera->Read(f, 1000), ReadResult::kOk);
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    ASSERT_EQ(f.bgr.size(), 1280u * 720 * 3);
    // Luma of the picture top row first, as the counter reader takes it.
    std::vector<std::uint8_t> luma(1280 * 720);
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) luma[y * 1280 + x] = f.bgr[((719 - y) * 1280 + x) * 3 + 1];
    EXPECT_EQ(synthetic::ReadCounter(luma.data(), 1280, 1280, 720, synthetic::CounterSide(1280, 720), 0), n);
  }
}

TEST_F(SyntheticDevices, UnpluggedDevicesLeaveTheListAndEndTheirReads) {
  auto camera = OpenCamera(synthetic::kCameraPath);
  auto mic = OpenMicrophone(0, {8000, 2});
  ASSERT_TRUE(camera && mic);
  synthetic::SetCameraAttached(false);
  synthetic::SetMicrophoneAttached(false);
  EXPECT_TRUE(ListCameras().empty());
  EXPECT_TRUE(ListMicrophones().empty());
  CameraFrame f;
  EXPECT_EQ(camera->Read(f, 1000), ReadResult::kGone);
  std::vector<std::uint8_t> buffer(5120);
  EXPECT_EQ(mic->Read(buffer, 1000), ReadResult::kGone);
  EXPECT_FALSE(OpenCamera(synthetic::kCameraPath));
  EXPECT_FALSE(OpenMicrophone(0, {8000, 2}));
}

TEST_F(SyntheticDevices, MicrophoneDeliversTheToneAtItsPace) {
  zu::win::clock::UseManualClock();
  synthetic::SetToneFrequency(500);
  auto mic = OpenMicrophone(0, {8000, 2});
  ASSERT_TRUE(mic);
  std::vector<std::uint8_t> buffer(5120);  // 1280 stereo samples: 160 ms
  EXPECT_EQ(mic->Read(buffer, 0), ReadResult::kTimedOut);
  zu::win::clock::Advance(160);
  ASSERT_EQ(mic->Read(buffer, 0), ReadResult::kOk);
  int crossings = 0;
  std::int16_t previous = 0;
  for (std::size_t i = 0; i < buffer.size(); i += 4) {
    std::int16_t left, right;
    std::memcpy(&left, &buffer[i], 2);
    std::memcpy(&right, &buffer[i + 2], 2);
    ASSERT_EQ(left, right);
    if (i > 0 && (previous < 0) != (left < 0)) ++crossings;
    previous = left;
  }
  EXPECT_NEAR(crossings, 2 * 500 * 0.16, 2);  // two crossings a period
}

TEST(DeviceNodes, CameraPathsNameTheirNode) {
  const struct {
    const char* path;
    const char* node;
  } cases[] = {
      {"v4l2:usb#HD Camera#{/dev/video0}", "/dev/video0"},
      {"v4l2:usb#A #{b}#{/dev/video2}", "/dev/video2"},
      {"/dev/video0", ""},
      {"v4l2:usb#no node", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(av::DeviceNodeOf(c.path), c.node) << c.path;
}

}  // namespace
}  // namespace zu::capture
