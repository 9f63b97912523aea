// The client's camera and microphone into a pad: the pictures decoded and drawn, the sound counted.
#include <gtest/gtest.h>

#include <algorithm>

#include "Module/LiveStream/aac_encoder.h"
#include "Module/LiveStream/camera_encoder.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "padsim/simulator.h"
#include "test_client.h"
#include "wait_until.h"
#include "win/clock.h"
#include "wire.h"

namespace zu::padsim {
namespace {

using std::chrono::milliseconds;
namespace syn = zu::capture::synthetic;

constexpr auto kWait = milliseconds(5000);

class MediaInTest : public testing::Test {
 protected:
  // The login asks for a 720x1280 stream, and the pixel positions worked out in the camera test
  // depend on that size.
  void SetUp() override {
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
    syn::SetCameraRate(0);
    ASSERT_TRUE(sim.Start());
    auto ports = sim.AddPad({"ZU01", {"s1"}, {}});
    ASSERT_TRUE(ports);
    client = test::TestClient::Connect(sim.Host(), *ports, ConnectKind::OldTcp, "ZU01");
    ASSERT_TRUE(client);
    ASSERT_EQ(client->Login("s1", "ZU01", test::Level(2, 720, 1280, 20, 2048)), 0);
  }
  // The device source and the camera rate are set through free functions, not on the fixture, so
  // they would carry over into later tests if they were not put back here.
  void TearDown() override {
    syn::SetCameraRate(25);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
  // Writes the type as an I32 and then the bare bytes with no length before them;
  // ParseClientMessage takes everything after the type as the data.
  void SendIn(uint16_t kind, int type, const uint8_t* data, int length) {
    wire::Writer w;
    w.I32(type).Bytes(data, static_cast<size_t>(length));
    client->Send(kind, w);
  }

  Simulator sim;
  std::unique_ptr<test::TestClient> client;
};

// Integer BT.601 conversion from limited range YUV, scaled by 256, with 128 added to round. White
// at Y 235 and U, V 128 gives (298 * 219 + 128) >> 8 = 255 in each channel. Results are not
// clamped; the tolerance of 60 absorbs small overshoots along with the coding loss.
bool NearRgb(const uint8_t* y, const uint8_t* u, const uint8_t* v, syn::Rgb want) {
  const int Y = *y - 16, U = *u - 128, V = *v - 128;
  const int r = (298 * Y + 409 * V + 128) >> 8, g = (298 * Y - 100 * U - 208 * V + 128) >> 8,
            b = (298 * Y + 516 * U + 128) >> 8;
  return std::abs(r - want.r) < 60 && std::abs(g - want.g) < 60 && std::abs(b - want.b) < 60;
}

TEST_F(MediaInTest, CameraPicturesAreDecodedRecordedAndDrawnOnTheScreen) {
  auto camera = zu::capture::OpenCamera(syn::kCameraPath);
  ASSERT_TRUE(camera && camera->SetSize({1280, 720}));
  live::CameraEncoder encoder;
  // Each landscape 1280x720 frame is encoded for a portrait 720x1280 target, which is why the
  // decoded picture is expected turned.
  for (int i = 0; i < 5; ++i) {
    zu::capture::CameraFrame f;
    ASSERT_EQ(camera->Read(f, 1000), zu::capture::ReadResult::kOk);
    ASSERT_TRUE(
        encoder.Encode(f.bgr.data(), f.width, f.height, {199, 720, 1280},
                       [&](int type, const uint8_t* data, int length) { SendIn(wire::kVideoIn, type, data, length); }));
  }
  // Sending does not wait for the pad to decode, so the counters are read only once the fifth
  // picture has been counted.
  ASSERT_TRUE(sim.WaitForMediaIn(
      "ZU01", [](const MediaInInfo& m) { return m.pictures >= 5; }, kWait));
  const MediaInInfo media = sim.MediaIn("ZU01");
  EXPECT_EQ(media.badVideoPackets, 0);
  EXPECT_EQ(media.videoPackets, 5 + 2);  // the first picture also sends SPS and PPS alone
  const auto picture = sim.LastCameraPicture("ZU01");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 720);
  ASSERT_EQ(picture->height, 1280);
  // I420 holds three planes back to back: 921600 bytes of Y, then U and V at half the width and
  // height, 230400 bytes each. The offsets assume rows without padding.
  const uint8_t* y = picture->i420.data();
  const uint8_t* u = y + 720 * 1280;
  const uint8_t* v = u + 360 * 640;
  // Turned clockwise: the camera's bottom-left mark is now top left.
  EXPECT_TRUE(NearRgb(y + 5 * 720 + 5, u + 2 * 360 + 2, v + 2 * 360 + 2, syn::kMarkBottomLeft));
  // Five frames were sent and the last one must read 4, as the counter starts at 0.
  EXPECT_EQ(syn::ReadCounter(y, 720, 720, 1280, syn::CounterSide(1280, 720), 1), 4);

  // The screen shows the picture in its lower right corner: a third of the width, above the frame line.
  const int unit = 720 / 24, boxWidth = 240, boxHeight = 1280 / 3;
  // With unit 30 and a box of 240 by 426, x is 720 - 240 - 30 + 8 = 458 and top is 1280 - 426 -
  // 120 + 8 = 742. The 8 moves the sample point inside the box's top left corner, away from its
  // edge.
  const int x = 720 - boxWidth - unit + 8, top = 1280 - boxHeight - unit * 4 + 8;
  test::TestDecoder decoder(2);
  // Frames sent before the picture was drawn may come first. They are still decoded in order,
  // because later frames can build on them.
  const bool shown = zu::testkit::WaitUntil(
      [&] {
        auto frame = client->NextOf(wire::kVideoFrame, milliseconds(500));
        if (!frame) return false;
        const auto video = test::ParseVideoFrame(*frame);
        return decoder.Decode(video.data, video.size) && test::Near(decoder.Pixel(x, top), 0x0000FF, 60);
      },
      5);
  EXPECT_TRUE(shown);
  // And says which source it plays.
  const auto texts = sim.Snapshot("ZU01").texts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Live: camera"), texts.end());
}

TEST_F(MediaInTest, MicrophoneFramesAreCountedWithTheirRate) {
  zu::win::clock::UseManualClock();
  auto mic = zu::capture::OpenMicrophone(0, {8000, 2});
  ASSERT_TRUE(mic);
  live::AacEncoder encoder;
  ASSERT_TRUE(encoder.Open(8000, 2, 48000));
  // 160 ms at 8000 Hz is 1280 samples a channel, which for two channels of 16 bits makes 5120
  // bytes: one clock step fills one buffer.
  std::vector<uint8_t> buffer(5120);
  int sent = 0;
  for (int i = 0; i < 8; ++i) {
    zu::win::clock::Advance(160);
    ASSERT_EQ(mic->Read(buffer, 0), zu::capture::ReadResult::kOk);
    sent += encoder.Encode(buffer.data(), buffer.size(),
                           [&](const uint8_t* adts, int length) { SendIn(wire::kAudioIn, 1, adts, length); });
  }
  zu::win::clock::UseRealClock();
  const uint8_t junk[] = {1, 2, 3};
  // The junk goes last on the same connection. Messages are taken in order, so once it is counted
  // as bad, every good frame before it has been counted too and the totals are final.
  SendIn(wire::kAudioIn, 1, junk, 3);
  ASSERT_TRUE(sim.WaitForMediaIn(
      "ZU01", [](const MediaInInfo& m) { return m.badAudioFrames >= 1; }, kWait));
  const MediaInInfo media = sim.MediaIn("ZU01");
  // Eight reads give 10240 samples a channel, or ten AAC frames of 1024. The lower bound leaves
  // room for what the encoder still holds back.
  EXPECT_GE(sent, 8);
  EXPECT_EQ(media.aacFrames, sent);
  EXPECT_EQ(media.sampleRate, 8000);
  EXPECT_EQ(media.channels, 2);
  EXPECT_EQ(media.badAudioFrames, 1);
}

}  // namespace
}  // namespace zu::padsim
