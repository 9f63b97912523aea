#include "Module/LiveStream/planar_scaler.h"

#include <gtest/gtest.h>

#include "Module/LiveStream/i420_picture.h"

namespace live {
namespace {

TEST(CubicWeight, IsTheCubicConvolutionKernel) {
  const struct {
    float t, w;
  } cases[] = {{0, 1}, {0.5f, 0.625f}, {-0.5f, 0.625f}, {1, 0}, {1.5f, -0.125f}, {2, 0}, {3, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CubicWeight(c.t), c.w) << c.t;
}

TEST(PlanarScaler, BicubicClampsAndKeepsFlatAreas) {
  // Hard black and white columns ring below 0 and above 255: the results are clamped.
  I420Picture src = I420Picture::Make(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.Y()[y * 16 + x] = (x / 2) % 2 ? 255 : 0;
  std::fill(src.bytes.begin() + 256, src.bytes.end(), 77);
  I420Picture dst = I420Picture::Make(48, 48);
  PlanarScaler scaler;
  ASSERT_EQ(scaler.Init(16, 16, 48, 48, PlanarScaler::kBicubic), 0);
  ASSERT_EQ(scaler.Scale(src.bytes.data(), dst.bytes.data()), 0);
  int zeros = 0, fulls = 0;
  for (int i = 0; i < 48 * 48; ++i) {
    zeros += dst.Y()[i] == 0;
    fulls += dst.Y()[i] == 255;
  }
  EXPECT_GT(zeros, 0);
  EXPECT_GT(fulls, 0);
  for (std::size_t i = 48 * 48; i < dst.bytes.size(); ++i) ASSERT_EQ(dst.bytes[i], 77);
}

TEST(PlanarScaler, EveryKnownAlgorithmScalesAndOthersWriteNothing) {
  I420Picture src = I420Picture::Make(8, 8);
  std::fill(src.bytes.begin(), src.bytes.end(), 100);
  for (int algorithm = 0; algorithm <= 3; ++algorithm) {
    I420Picture dst = I420Picture::Make(16, 16);
    PlanarScaler scaler;
    scaler.Init(8, 8, 16, 16, algorithm);
    ASSERT_EQ(scaler.Scale(src.bytes.data(), dst.bytes.data()), 0) << algorithm;
    for (std::uint8_t v : dst.bytes) ASSERT_EQ(v, 100) << algorithm;
  }
  I420Picture dst = I420Picture::Make(16, 16);
  PlanarScaler scaler;
  scaler.Init(8, 8, 16, 16, 4);
  EXPECT_EQ(scaler.Scale(src.bytes.data(), dst.bytes.data()), -1);
  for (std::uint8_t v : dst.bytes) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace live
