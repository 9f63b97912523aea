#include "Module/LiveStream/camera_encoder.h"

#include <gtest/gtest.h>

#include "Module/LiveStream/test_decoders.h"
#include "capture/devices.h"
#include "capture/synthetic.h"

namespace live {
namespace {

namespace syn = zu::capture::synthetic;

// The colour of a decoded picture near one of its corners.
syn::Rgb CornerColour(const I420Picture& p, bool right, bool bottom) {
  const int x = right ? p.width - 4 : 3;
  const int y = bottom ? p.height - 4 : 3;
  const int Y = p.Y()[y * p.width + x] - 16;
  const int U = p.U()[(y / 2) * (p.width / 2) + x / 2] - 128;
  const int V = p.V()[(y / 2) * (p.width / 2) + x / 2] - 128;
  auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  return {clamp((298 * Y + 409 * V + 128) >> 8), clamp((298 * Y - 100 * U - 208 * V + 128) >> 8),
          clamp((298 * Y + 516 * U + 128) >> 8)};
}

bool Near(syn::Rgb got, syn::Rgb want) {
  return std::abs(got.r - want.r) < 60 && std::abs(got.g - want.g) < 60 && std::abs(got.b - want.b) < 60;
}

struct Decoded {
  std::vector<I420Picture> pictures;
  std::vector<int> types;
};

class CameraToPad : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
    syn::SetCameraRate(0);
    camera_ = zu::capture::OpenCamera(syn::kCameraPath);
    ASSERT_TRUE(camera_);
  }
  void TearDown() override {
    syn::SetCameraRate(25);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }

  // Captures `count` pictures and sends them through the encoder to a decoder.
  void Run(CameraEncoder& encoder, const CameraTarget& target, int count, Decoded& out) {
    for (int i = 0; i < count; ++i) {
      zu::capture::CameraFrame f;
      ASSERT_EQ(camera_->Read(f, 1000), zu::capture::ReadResult::kOk);
      ASSERT_TRUE(
          encoder.Encode(f.bgr.data(), f.width, f.height, target, [&](int type, const std::uint8_t* data, int length) {
            out.types.push_back(type);
            // SPS and PPS come again inside the key picture's packet.
            if (type == kFrameSps || type == kFramePps) return;
            I420Picture p;
            if (decoder_.Decode(data, length, p)) out.pictures.push_back(std::move(p));
          }));
    }
  }

  std::unique_ptr<zu::capture::Camera> camera_;
  testing::H264Decoder decoder_;
};

TEST_F(CameraToPad, TheTurnPutsTheCornerMarksWhereThePadExpectsThem) {
  const struct {
    int inputType;
    int turns;  // clockwise quarters
    syn::Rgb topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {199, 1, syn::kMarkBottomLeft, syn::kMarkTopLeft, syn::kMarkBottomRight, syn::kMarkTopRight},
      {212, 3, syn::kMarkTopRight, syn::kMarkBottomRight, syn::kMarkTopLeft, syn::kMarkBottomLeft},
  };
  ASSERT_TRUE(camera_->SetSize({1280, 720}));
  for (const auto& c : cases) {
    CameraEncoder encoder;
    Decoded out;
    Run(encoder, {c.inputType, 720, 1280}, 4, out);
    ASSERT_FALSE(out.pictures.empty()) << c.inputType;
    const I420Picture& p = out.pictures.back();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 1280);
    EXPECT_TRUE(Near(CornerColour(p, false, false), c.topLeft)) << c.inputType;
    EXPECT_TRUE(Near(CornerColour(p, true, false), c.topRight)) << c.inputType;
    EXPECT_TRUE(Near(CornerColour(p, false, true), c.bottomLeft)) << c.inputType;
    EXPECT_TRUE(Near(CornerColour(p, true, true), c.bottomRight)) << c.inputType;
    // The frame counter advances picture by picture.
    int previous = -1;
    for (const I420Picture& q : out.pictures) {
      const int n = syn::ReadCounter(q.Y(), q.width, q.width, q.height, syn::CounterSide(1280, 720), c.turns);
      ASSERT_GE(n, 0) << c.inputType;
      if (previous >= 0) {
        EXPECT_EQ(n, previous + 1) << c.inputType;
      }
      previous = n;
    }
  }
}

TEST_F(CameraToPad, ASizeChangeWhileRunningReopensTheEncoder) {
  ASSERT_TRUE(camera_->SetSize({1280, 720}));
  CameraEncoder encoder;
  Decoded out;
  Run(encoder, {199, 720, 1280}, 2, out);
  // The pad now asks for 480 x 640: the 1280 x 720 picture is cropped to 640 x 480 and turned.
  Run(encoder, {199, 480, 640}, 2, out);
  ASSERT_GE(out.pictures.size(), 3u);
  EXPECT_EQ(out.pictures.front().width, 720);
  EXPECT_EQ(out.pictures.back().width, 480);
  EXPECT_EQ(out.pictures.back().height, 640);
  // The new size starts with its own parameter sets.
  EXPECT_EQ(std::count(out.types.begin(), out.types.end(), kFrameSps), 2);
}

// A camera no larger than the pad's picture is scaled up by 2 and cropped: a 640 x 480 picture
// for a 640 x 480 request is fitted to 480 x 640 out of 1280 x 960 at (400, 160), then turned.
TEST_F(CameraToPad, ASmallCameraIsScaledUpAndCropped) {
  ASSERT_TRUE(camera_->SetSize({640, 480}));
  const zu::capture::CameraFrame probe = [&] {
    zu::capture::CameraFrame f;
    camera_->Read(f, 1000);
    return f;
  }();
  const I420Picture turned = TurnForPad(probe.bgr.data(), 640, 480, {199, 640, 480});
  ASSERT_EQ(turned.width, 640);
  ASSERT_EQ(turned.height, 480);
  // The grid, twice its size, stays centred; the corner marks were cropped away.
  EXPECT_EQ(syn::ReadCounter(turned.Y(), 640, 640, 480, 2 * syn::CounterSide(640, 480), 1), 0);
  EXPECT_GT(turned.Y()[0], 90);  // the stripes, not the blue mark's dark luma
}

}  // namespace
}  // namespace live
