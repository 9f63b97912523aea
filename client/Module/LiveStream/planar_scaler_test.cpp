/*
 * Checks the scaler on small synthetic pictures whose expected samples can be derived by hand or
 * by a plain reimplementation. The cases cover the cubic kernel's values, clamping and flat
 * chroma, exact bicubic luma with and without a window, and the return code for each algorithm.
 * Expectations are exact to the integer, so a change in how weights are rounded shows up here.
 */
#include "Module/LiveStream/planar_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Module/LiveStream/i420_picture.h"

namespace live {
namespace {

// The inputs cover both cubic pieces, their joints at 1 and 2, a negative argument for symmetry,
// and a distance beyond the kernel's reach.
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
  // Chroma starts after the 16 * 16 = 256 luma bytes. It is flat, and nearest copying must bring
  // it through as exactly 77.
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

// Each luma sample is the 4 x 4 neighbourhood weighed by the tables' integer weights, as written out here.
TEST(PlanarScaler, BicubicLumaIsTheWeightedNeighbourhood) {
  const int sw = 12, sh = 10, dw = 36, dh = 30;
  I420Picture src = I420Picture::Make(sw, sh);
  // 251 is prime and the luma plane has only 120 samples, so they are all different and a wrong
  // row or column changes the result.
  for (std::size_t i = 0; i < src.bytes.size(); ++i) src.bytes[i] = static_cast<std::uint8_t>((i * 37) % 251);
  I420Picture dst = I420Picture::Make(dw, dh);
  PlanarScaler scaler;
  scaler.Init(sw, sh, dw, dh, PlanarScaler::kBicubic);
  ASSERT_EQ(scaler.Scale(src.bytes.data(), dst.bytes.data()), 0);
  // Repeats the table rules on purpose, including taking the fraction before clamping and cutting
  // the weights to integers. A change to CubicTables has to be matched here.
  auto table = [](int x, float scale, int size, int& index, int(&w)[4]) {
    float u = static_cast<float>(x) / scale;
    const float f = u - std::trunc(u);
    u = std::min(u, static_cast<float>(size - 3));
    if (!(u > 1)) u = 1;
    index = static_cast<int>(u);
    const float at[4] = {f + 1, f, f - 1, f - 2};
    for (int k = 0; k < 4; ++k) w[k] = static_cast<int>(static_cast<float>(CubicWeight(at[k]) * 256));
  };
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      int r, c, rw[4], cw[4];
      // 3.0f is the factor in both directions: 36 / 12 and 30 / 10.
      table(y, 3.0f, sh, r, rw);
      table(x, 3.0f, sw, c, cw);
      int value = 0;
      for (int i = 0; i < 4; ++i) {
        int sum = 0;
        for (int j = 0; j < 4; ++j) sum += cw[j] * src.Y()[(r + i - 1) * sw + c + j - 1];
        value += rw[i] * sum;
      }
      ASSERT_EQ(dst.Y()[y * dw + x], std::clamp(value >> 16, 0, 255)) << x << "," << y;
    }
  }
  // A window computes the same samples inside it and leaves the rest alone.
  I420Picture part = I420Picture::Make(dw, dh);
  // The window covers columns 6 .. 25 and rows 4 .. 15. The check for 0 elsewhere relies on Make
  // giving zeroed bytes.
  ASSERT_EQ(scaler.ScaleWindow(src.bytes.data(), part.bytes.data(), 6, 4, 20, 12), 0);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x)
      ASSERT_EQ(part.Y()[y * dw + x], x >= 6 && x < 26 && y >= 4 && y < 16 ? dst.Y()[y * dw + x] : 0) << x << "," << y;
}

TEST(PlanarScaler, EveryKnownAlgorithmScalesAndOthersWriteNothing) {
  I420Picture src = I420Picture::Make(8, 8);
  // On a flat picture, each algorithm must return the input value. At factor 2 the fractions are 0
  // or 0.5, where the bicubic weights sum to exactly 256.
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
  // Init accepts the unknown algorithm 4; it is Scale that rejects it, before touching dst.
  scaler.Init(8, 8, 16, 16, 4);
  EXPECT_EQ(scaler.Scale(src.bytes.data(), dst.bytes.data()), -1);
  for (std::uint8_t v : dst.bytes) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace live
