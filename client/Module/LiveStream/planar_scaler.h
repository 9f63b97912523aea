// Scales an I420 picture; the camera's up-scaling uses bicubic luma with nearest chroma.
#pragma once

#include <cstdint>
#include <vector>

namespace live {

float CubicWeight(float t);

class PlanarScaler {
 public:
  enum Algorithm { kNearest = 0, kBilinear = 1, kTwelveNeighbours = 2, kBicubic = 3 };

  // Builds the tables for one source and destination size. Returns 0.
  int Init(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int algorithm);
  // 0, or -1 for an unknown algorithm (nothing written).
  int Scale(const std::uint8_t* src, std::uint8_t* dst) const;
  void Release();

 private:
  void ScaleNearest(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh) const;
  void ScaleLinear(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh, bool twelve) const;
  void ScaleBicubicLuma(const std::uint8_t* src, std::uint8_t* dst) const;
  void ScaleChromaByTables(const std::uint8_t* src, std::uint8_t* dst) const;

  int algorithm_ = 0;
  int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
  std::vector<int> chromaColumns_, chromaRows_, lumaColumns_, lumaRows_;
  std::vector<int> columnWeights_[4], rowWeights_[4];
};

}  // namespace live
