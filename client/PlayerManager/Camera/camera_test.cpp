/*
 * Tests the size and id helpers of CCamera by table, then runs the real capture thread against a
 * synthetic camera. Pictures travel from that thread through the sender into one decoder per pad,
 * and the tests wait on the decoded pictures. The CCamera instance is shared by the whole process,
 * so the fixture sets its hooks before each test and stops and resets it afterwards.
 */
#include "PlayerManager/Camera/camera.h"

#include <gtest/gtest.h>

#include <map>

#include "Module/LiveStream/test_decoders.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "wait_until.h"
#include "win/clock.h"

namespace {

namespace syn = zu::capture::synthetic;
using zu::capture::FrameSize;

// The target is compared turned: for 640x480 a camera size needs a width of at least 480 and a
// height of at least 640. So 640x480 fails on its height, and the walk goes on to 1280x720.
TEST(CameraSize, TheWalkStopsAtTheFirstSizeThatCoversTheTurnedTarget) {
  const struct {
    std::vector<FrameSize> offered;
    int w, h;
    FrameSize chosen;
  } cases[] = {
      {{{320, 240}, {640, 480}, {1280, 720}}, 640, 480, {1280, 720}},
      {{{1280, 720}, {320, 240}, {640, 480}}, 640, 480, {1280, 720}},  // ordered by width
      {{{640, 480}}, 640, 480, {640, 480}},                            // none covers: the widest
      {{{640, 480}, {640, 360}, {320, 240}}, 1080, 1920, {640, 480}},  // a width keeps its first height
      {{}, 640, 480, {640, 480}},                                      // nothing offered: the preset
      {{{1280, 720}, {1920, 1080}}, 720, 1280, {1280, 720}},
  };
  for (const auto& c : cases) EXPECT_EQ(CCamera::ChooseSize(c.offered, c.w, c.h), c.chosen) << c.w << "x" << c.h;
}

// The match ignores case but keeps the text as it came, and it runs to the last closing brace, so
// whatever follows that brace is cut off.
TEST(CameraId, IsTheUsbPartOfTheDisplayName) {
  const struct {
    const char* name;
    const char* id;
  } cases[] = {
      {syn::kCameraPath, "usb#vid_5a55&pid_0c01#camera0#{zu-synthetic-camera}"},
      {"v4l2:usb#HD Cam#{/dev/video0}", "usb#HD Cam#{/dev/video0}"},
      {"@device:pnp:\\\\?\\USB#VID_046D&PID_0825#{65e8773d}\\global", "USB#VID_046D&PID_0825#{65e8773d}"},
      {"pci#no brace", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CCamera::IdOf(c.name), c.id) << c.name;
}

// Waits for the capture thread; on the manual clock time moves meanwhile, as the camera's pace needs.
bool Until(const std::function<bool()>& done) {
  return zu::testkit::WaitUntil(
      [&] {
        // The capture thread pauses 50 ms after a picture that covers the target, so three checks
        // move the clock far enough for the next one.
        zu::win::clock::Advance(20);
        return done();
      },
      10);
}

// Decodes what each pad receives.
struct Pads {
  // Guards both maps: the capture thread fills them while the test thread reads them.
  std::mutex lock;
  std::map<std::string, live::testing::H264Decoder> decoders;
  std::map<std::string, std::vector<live::I420Picture>> pictures;
  std::size_t Count(const std::string& pad) {
    std::lock_guard l(lock);
    return pictures[pad].size();
  }
  // Returns a copy, so the test can look at the picture after the lock is released while new ones
  // arrive.
  live::I420Picture Last(const std::string& pad) {
    std::lock_guard l(lock);
    return pictures[pad].empty() ? live::I420Picture{} : pictures[pad].back();
  }
};

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
    syn::SetCameraRate(50);
    camera->SetSender([this](const std::string& pad, int kind, const char* data, int length) {
      if (kind == 0 || kind == 1) return;  // sent again inside the key picture
      std::lock_guard l(pads.lock);
      live::I420Picture p;
      if (pads.decoders[pad].Decode(reinterpret_cast<const std::uint8_t*>(data), length, p))
        pads.pictures[pad].push_back(std::move(p));
    });
    camera->SetFailureHook([this](HWND) {
      ++failures;
      // Runs on the capture thread, where Stop only marks the end; joining there would make the
      // thread wait for itself.
      camera->Stop();
    });
  }
  void TearDown() override {
    // Comes first because it joins the capture thread. After that no callback can reach this
    // fixture, and the hooks that hold its address can be dropped.
    camera->Stop();
    camera->SetSender(nullptr);
    camera->SetFailureHook(nullptr);
    syn::SetCameraAttached(true);
    syn::SetCameraRate(25);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
  CCamera* camera = CCamera::Instance();
  Pads pads;
  std::atomic<int> failures{0};
};

TEST_F(CameraTest, ServesThePadAndFollowsANewSizeWhileRunning) {
  std::vector<CameraDevice> list;
  ASSERT_TRUE(camera->EnumCapDrv(list));
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(camera->Start("P1", list[0].index, nullptr, 199, 720, 1280));
  EXPECT_EQ(camera->PadCode(), "P1");
  ASSERT_TRUE(Until([&] { return pads.Count("P1") >= 3; }));
  live::I420Picture p = pads.Last("P1");
  EXPECT_EQ(p.width, 720);
  EXPECT_EQ(p.height, 1280);
  const int n = syn::ReadCounter(p.Y(), p.width, p.width, p.height, syn::CounterSide(1280, 720), 1);
  EXPECT_GE(n, 2);
  // The capture is still running, so this only replaces the request; the thread keeps its camera
  // and encodes the next picture it reads at the new size.
  ASSERT_TRUE(camera->Start("P1", 0, nullptr, 199, 480, 640));
  ASSERT_TRUE(Until([&] { return pads.Last("P1").width == 480; }));
  EXPECT_EQ(pads.Last("P1").height, 640);
  camera->Stop();
  EXPECT_FALSE(camera->Capturing());
  // Empty because the capture has stopped, although the last request is still stored.
  EXPECT_EQ(camera->PadCode(), "");
}

TEST_F(CameraTest, ASecondPadTakesTheCameraOver) {
  ASSERT_TRUE(camera->Start("P1", 0, nullptr, 199, 720, 1280));
  ASSERT_TRUE(Until([&] { return pads.Count("P1") >= 1; }));
  ASSERT_TRUE(camera->Start("P2", 0, nullptr, 212, 720, 1280));
  ASSERT_TRUE(Until([&] { return pads.Count("P2") >= 2; }));
  // Counted only after P2 has pictures: one thread serves one pad at a time, so from here on P1
  // must receive nothing more.
  const std::size_t p1 = pads.Count("P1");
  ASSERT_TRUE(Until([&] { return pads.Count("P2") >= 4; }));
  EXPECT_EQ(pads.Count("P1"), p1);
  EXPECT_EQ(camera->PadCode(), "P2");
}

TEST_F(CameraTest, UnplugEndsTheCaptureThroughTheFailureHook) {
  ASSERT_TRUE(camera->Start("P1", 0, nullptr, 199, 720, 1280));
  ASSERT_TRUE(Until([&] { return pads.Count("P1") >= 1; }));
  syn::SetCameraAttached(false);
  ASSERT_TRUE(Until([&] { return !camera->Capturing(); }));
  // The hook counts before it calls Stop, so the count is complete once Capturing turns false. The
  // loop ends after the first failure, hence exactly one.
  EXPECT_EQ(failures.load(), 1);
  std::vector<CameraDevice> list;
  EXPECT_FALSE(camera->EnumCapDrv(list));
  // With no camera listed, index 0 is out of range and Start returns before it makes a thread.
  EXPECT_FALSE(camera->Start("P1", 0, nullptr, 199, 720, 1280));
  syn::SetCameraAttached(true);
  ASSERT_TRUE(camera->Start("P1", 0, nullptr, 199, 720, 1280));  // plugged in again
  // P1 already has pictures from before the unplugging, so only a growing count proves that the
  // new capture delivers.
  const std::size_t before = pads.Count("P1");
  ASSERT_TRUE(Until([&] { return pads.Count("P1") > before; }));
}

}  // namespace
