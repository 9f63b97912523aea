#include "Module/LiveStream/i420_picture.h"

#include <gtest/gtest.h>

#include "Module/LiveStream/planar_scaler.h"

namespace live {
namespace {

// A w x h RGB24 picture (blue first, bottom row first) of one colour.
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < bgr.size(); i += 3) {
    bgr[i] = b;
    bgr[i + 1] = g;
    bgr[i + 2] = r;
  }
  return bgr;
}

TEST(Rgb24ToI420, PureColoursLandInTheirOwnPlanes) {
  const struct {
    const char* name;
    std::uint8_t r, g, b;
    int y, u, v;
  } cases[] = {
      {"red", 255, 0, 0, 82, 90, 240},         {"green", 0, 255, 0, 144, 54, 34}, {"blue", 0, 0, 255, 41, 240, 110},
      {"white", 255, 255, 255, 235, 128, 128}, {"black", 0, 0, 0, 16, 128, 128},
  };
  for (const auto& c : cases) {
    const auto bgr = Solid(4, 4, c.r, c.g, c.b);
    I420Picture p = I420Picture::Make(4, 4);
    int size = static_cast<int>(p.bytes.size());
    ASSERT_TRUE(Rgb24ToI420(bgr.data(), 4, 4, p.bytes.data(), &size)) << c.name;
    EXPECT_EQ(size, 24) << c.name;
    EXPECT_EQ(p.Y()[5], c.y) << c.name;
    EXPECT_EQ(p.U()[3], c.u) << c.name;
    EXPECT_EQ(p.V()[3], c.v) << c.name;
  }
}

TEST(Rgb24ToI420, ComesOutTopRowFirstAndRefusesBadInput) {
  // Bottom row (first in the buffer) white, top row black.
  std::vector<std::uint8_t> bgr(2 * 2 * 3, 0);
  std::fill(bgr.begin(), bgr.begin() + 6, 255);
  std::vector<std::uint8_t> out(6, 7);
  int size = 6;
  ASSERT_TRUE(Rgb24ToI420(bgr.data(), 2, 2, out.data(), &size));
  EXPECT_EQ(out[0], 16);
  EXPECT_EQ(out[2], 235);
  size = 6;
  EXPECT_FALSE(Rgb24ToI420(nullptr, 2, 2, out.data(), &size));
  EXPECT_FALSE(Rgb24ToI420(bgr.data(), 0, 2, out.data(), &size));
  size = 5;
  EXPECT_FALSE(Rgb24ToI420(bgr.data(), 2, 2, out.data(), &size));
}

// A picture whose every sample says where it lies.
I420Picture Numbered(int w, int h) {
  I420Picture p = I420Picture::Make(w, h);
  for (std::size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
  return p;
}

I420Picture Cropped(const I420Picture& src, int x, int y, int w, int h) {
  I420Picture out = I420Picture::Make(w, h);
  CropI420Center(out.bytes.data(), src.bytes.data(), x, y, w, h, src.width, src.height);
  return out;
}

TEST(FitI420, CropsCopiesOrScalesUpBeforeCropping) {
  const I420Picture src = Numbered(64, 48);
  // Larger both ways: the centred crop.
  EXPECT_EQ(FitI420(src, 32, 16).bytes, Cropped(src, 16, 16, 32, 16).bytes);
  // Equal: a copy.
  EXPECT_EQ(FitI420(src, 64, 48).bytes, src.bytes);
  // Larger one way only (48 x 48): scaled by 2 first, then cropped at (40, 24).
  const struct { int tw, th, k; } scaled[] = {{48, 48, 2}, {48, 64, 2}, {128, 48, 3}};
  for (const auto& c : scaled) {
    I420Picture big = I420Picture::Make(c.k * 64, c.k * 48);
    PlanarScaler scaler;
    scaler.Init(64, 48, big.width, big.height, PlanarScaler::kBicubic);
    scaler.Scale(src.bytes.data(), big.bytes.data());
    const I420Picture fitted = FitI420(src, c.tw, c.th);
    EXPECT_EQ(fitted.bytes, Cropped(big, (big.width - c.tw) / 2, (big.height - c.th) / 2, c.tw, c.th).bytes)
        << c.tw << "x" << c.th;
  }
  EXPECT_TRUE(FitI420(src, 0, 48).bytes.empty());
  EXPECT_TRUE(FitI420(I420Picture{}, 48, 48).bytes.empty());
}

TEST(Rotate, QuarterTurnsFollowTheirFormulas) {
  const int W = 8, H = 4;
  const I420Picture src = Numbered(W, H);
  I420Picture cw = I420Picture::Make(H, W);
  I420Picture ccw = I420Picture::Make(H, W);
  RotateI420Clockwise(cw.bytes.data(), src.bytes.data(), W, H);
  RotateI420CounterClockwise(ccw.bytes.data(), src.bytes.data(), W, H);
  for (int r = 0; r < W; ++r) {
    for (int c = 0; c < H; ++c) {
      EXPECT_EQ(cw.Y()[r * H + c], src.Y()[(H - 1 - c) * W + r]);
      EXPECT_EQ(ccw.Y()[r * H + c], src.Y()[c * W + (W - 1 - r)]);
    }
  }
  // Chroma planes turn with their own sizes (4 x 2 into 2 x 4).
  EXPECT_EQ(cw.U()[0], src.U()[1 * 4 + 0]);
  EXPECT_EQ(ccw.V()[0], src.V()[0 * 4 + 3]);
  I420Picture back = I420Picture::Make(W, H);
  RotateI420CounterClockwise(back.bytes.data(), cw.bytes.data(), H, W);
  EXPECT_EQ(back.bytes, src.bytes);
}

}  // namespace
}  // namespace live
