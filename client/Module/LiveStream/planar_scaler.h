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
  // The same, computing only the samples of the luma window x0, y0, w x h and of its chroma
  // window (x0 / 2 .. (x0 + w) / 2, likewise for rows); the rest of dst is left as it was.
  int ScaleWindow(const std::uint8_t* src, std::uint8_t* dst, int x0, int y0, int w, int h) const;
  void Release();

 private:
  void ScaleNearest(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh) const;
  void ScaleLinear(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh, bool twelve) const;
  struct Window {
    int x0, y0, x1, y1;  // luma columns and rows, end exclusive
  };
  int ScaleIn(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const;
  void ScaleBicubicLuma(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const;
  void ScaleChromaByTables(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const;

  int algorithm_ = 0;
  int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
  std::vector<int> chromaColumns_, chromaRows_, lumaColumns_, lumaRows_;
  std::vector<int> columnWeights_[4], rowWeights_[4];
};

}  // namespace live
