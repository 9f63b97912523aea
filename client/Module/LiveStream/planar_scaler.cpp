/*
 * Scales the three planes of an I420 picture with one of four algorithms. Init must run first: it
 * stores both sizes and builds the bicubic and chroma lookup tables, which the const scaling
 * methods only read. Scale and ScaleWindow both end in ScaleIn, which locates the planes and picks
 * the routine. Nearest and linear work their positions out from the stored sizes as they go.
 * Bicubic takes luma through precomputed integer weights and chroma through nearest-sample tables,
 * and is the one mode that can restrict itself to a window.
 */
#include "Module/LiveStream/planar_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace live {

// Piecewise cubic that is 1 at 0 and 0 at every other whole distance, so a position falling
// exactly on a sample gives that sample back. Between 1 and 2 it is negative, which sharpens edges
// but can overshoot. At 0.5 it gives 1 - 0.5 + 0.125 = 0.625, at 1.5 it gives 4 - 12 + 11.25 -
// 3.375 = -0.125.
float CubicWeight(float t) {
  const double x = t;
  const double a = std::fabs(x);
  if (a < 1) return static_cast<float>(1 - 2 * x * x + a * a * a);
  if (a < 2) return static_cast<float>(4 - 8 * a + 5 * x * x - a * a * a);
  return 0.0f;
}

namespace {

// The bicubic tables of one direction: index of the sample and its four weights.
void CubicTables(int dst, int src, float scale, std::vector<int>& index, std::vector<int> (&weights)[4]) {
  index.assign(static_cast<std::size_t>(dst), 0);
  for (auto& w : weights) w.assign(static_cast<std::size_t>(dst), 0);
  for (int x = 0; x < dst; ++x) {
    float u = static_cast<float>(x) / scale;
    // The fraction is taken before the index is clamped, so near the borders the weights still
    // follow the unclamped position.
    const float f = u - std::trunc(u);
    // The index ends up in 1 .. src - 3, because the reader touches the samples from index - 1 to
    // index + 2. The lower bound is applied last and wins when src is below 4; ScaleIn doesn't use
    // the luma tables for such sources.
    u = std::min(u, static_cast<float>(src - 3));
    if (!(u > 1)) u = 1;
    index[static_cast<std::size_t>(x)] = static_cast<int>(u);
    // Distances from the position to the samples at index - 1, index, index + 1 and index + 2, in
    // that order.
    const float at[4] = {f + 1, f, f - 1, f - 2};
    // Weights are 8-bit fixed point cut towards zero. A fraction of 0.5 gives -32, 160, 160, -32,
    // which sum to 256; a fraction of 1/3 gives -37, 208, 104, -18, which sum to 257.
    for (int k = 0; k < 4; ++k)
      weights[k][static_cast<std::size_t>(x)] = static_cast<int>(static_cast<float>(CubicWeight(at[k]) * 256));
  }
}

}  // namespace

int PlanarScaler::Init(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int algorithm) {
  // Clearing first means that the early return for a bad size leaves empty tables, not those of an
  // earlier size.
  Release();
  algorithm_ = algorithm;
  srcWidth_ = srcWidth;
  srcHeight_ = srcHeight;
  dstWidth_ = dstWidth;
  dstHeight_ = dstHeight;
  // A size that isn't positive is still stored and still returns 0; ScaleIn then sees it and
  // writes nothing.
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return 0;
  const float sx = static_cast<float>(dstWidth) / static_cast<float>(srcWidth);
  const float sy = static_cast<float>(dstHeight) / static_cast<float>(srcHeight);
  CubicTables(dstWidth, srcWidth, sx, lumaColumns_, columnWeights_);
  CubicTables(dstHeight, srcHeight, sy, lumaRows_, rowWeights_);
  // Rows are stored as offsets of the row's first sample, not as row numbers. ScaleBicubicLuma
  // divides by the source width to get the number back.
  for (int& r : lumaRows_) r *= srcWidth;
  chromaColumns_.resize(static_cast<std::size_t>(dstWidth / 2));
  for (int x = 0; x < dstWidth / 2; ++x)
    chromaColumns_[static_cast<std::size_t>(x)] =
        std::clamp(static_cast<int>(static_cast<float>(x) / sx), 0, std::max(0, srcWidth / 2 - 1));
  // Chroma rows are offsets too, in steps of the chroma width, so a sample is found by adding its
  // row and column entries.
  chromaRows_.resize(static_cast<std::size_t>(dstHeight / 2));
  for (int y = 0; y < dstHeight / 2; ++y)
    chromaRows_[static_cast<std::size_t>(y)] =
        std::clamp(static_cast<int>(static_cast<float>(y) / sy), 0, std::max(0, srcHeight / 2 - 1)) * (srcWidth / 2);
  return 0;
}

void PlanarScaler::Release() {
  chromaColumns_.clear();
  chromaRows_.clear();
  lumaColumns_.clear();
  lumaRows_.clear();
  for (auto& w : columnWeights_) w.clear();
  for (auto& w : rowWeights_) w.clear();
}

int PlanarScaler::Scale(const std::uint8_t* src, std::uint8_t* dst) const {
  return ScaleIn(src, dst, {0, 0, dstWidth_, dstHeight_});
}

int PlanarScaler::ScaleWindow(const std::uint8_t* src, std::uint8_t* dst, int x0, int y0, int w, int h) const {
  // Only the camera's algorithm computes a window; the others scale the whole picture.
  if (algorithm_ != kBicubic) return Scale(src, dst);
  // Clamping both ends to the destination keeps every table index in range. A window wholly
  // outside becomes empty and no luma is computed for it.
  return ScaleIn(src, dst,
                 {std::clamp(x0, 0, dstWidth_), std::clamp(y0, 0, dstHeight_), std::clamp(x0 + w, 0, dstWidth_),
                  std::clamp(y0 + h, 0, dstHeight_)});
}

int PlanarScaler::ScaleIn(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const {
  // Checked before the buffers and sizes, so an unknown algorithm gives -1 even with null
  // pointers.
  if (algorithm_ < kNearest || algorithm_ > kBicubic) {
    std::printf("Not supported scaling Algorithm\n");
    return -1;
  }
  if (!src || !dst || srcWidth_ <= 0 || srcHeight_ <= 0 || dstWidth_ <= 0 || dstHeight_ <= 0) return 0;
  const int sw = srcWidth_, sh = srcHeight_, dw = dstWidth_, dh = dstHeight_;
  // The planes follow each other without row padding, and chroma sizes round down. For 16 x 16, U
  // starts at 256, V at 320, and the picture ends at 384.
  const std::uint8_t* su = src + static_cast<std::size_t>(sw) * sh;
  const std::uint8_t* sv = su + static_cast<std::size_t>(sw / 2) * (sh / 2);
  std::uint8_t* du = dst + static_cast<std::size_t>(dw) * dh;
  std::uint8_t* dv = du + static_cast<std::size_t>(dw / 2) * (dh / 2);
  switch (algorithm_) {
    case kNearest:
      ScaleNearest(src, dst, sw, sh, dw, dh);
      ScaleNearest(su, du, sw / 2, sh / 2, dw / 2, dh / 2);
      ScaleNearest(sv, dv, sw / 2, sh / 2, dw / 2, dh / 2);
      break;
    case kBilinear:
    case kTwelveNeighbours: {
      const bool twelve = algorithm_ == kTwelveNeighbours;
      ScaleLinear(src, dst, sw, sh, dw, dh, twelve);
      ScaleLinear(su, du, sw / 2, sh / 2, dw / 2, dh / 2, twelve);
      ScaleLinear(sv, dv, sw / 2, sh / 2, dw / 2, dh / 2, twelve);
      break;
    }
    default:
      // The bicubic neighbourhood needs four source rows and columns.
      if (sw < 4 || sh < 4) {
        ScaleNearest(src, dst, sw, sh, dw, dh);
      } else {
        ScaleBicubicLuma(src, dst, window);
      }
      ScaleChromaByTables(su, du, window);
      ScaleChromaByTables(sv, dv, window);
  }
  return 0;
}

void PlanarScaler::ScaleNearest(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh) const {
  if (sw <= 0 || sh <= 0) return;
  // The factors come from the full picture sizes for chroma planes as well, so the bound on the
  // source index matters with odd sizes. From width 5 to 15 the factor is 3 and chroma goes from 2
  // columns to 7: column 6 maps to 2 and is held at 1.
  const float sx = static_cast<float>(dstWidth_) / static_cast<float>(srcWidth_);
  const float sy = static_cast<float>(dstHeight_) / static_cast<float>(srcHeight_);
  for (int y = 0; y < dh; ++y) {
    const int r = std::min(static_cast<int>(static_cast<float>(y) / sy), sh - 1);
    for (int x = 0; x < dw; ++x) {
      const int c = std::min(static_cast<int>(static_cast<float>(x) / sx), sw - 1);
      dst[static_cast<std::size_t>(y) * dw + x] = src[static_cast<std::size_t>(r) * sw + c];
    }
  }
}

void PlanarScaler::ScaleLinear(const std::uint8_t* src, std::uint8_t* dst, int sw, int sh, int dw, int dh,
                               bool twelve) const {
  if (sw <= 0 || sh <= 0) return;
  const float sx = static_cast<float>(dstWidth_) / static_cast<float>(srcWidth_);
  const float sy = static_cast<float>(dstHeight_) / static_cast<float>(srcHeight_);
  // Coordinates outside the plane repeat the border sample, so neighbours can be asked for without
  // checks at the edges.
  auto at = [&](int r, int c) {
    return static_cast<int>(src[static_cast<std::size_t>(std::clamp(r, 0, sh - 1)) * sw + std::clamp(c, 0, sw - 1)]);
  };
  for (int y = 0; y < dh; ++y) {
    const float v = static_cast<float>(y) / sy;
    const int r = static_cast<int>(v);
    const int fy = static_cast<int>((v - static_cast<float>(r)) * 256);
    for (int x = 0; x < dw; ++x) {
      const float u = static_cast<float>(x) / sx;
      const int c = static_cast<int>(u);
      int value = 0;
      // This branch ignores the fractions: destination samples that map to the same source cell
      // get the same value.
      if (twelve) {
        // The nearest sample weighs 5, the rest of the 2 x 2 centre 3 each, the eight around it 1 each: 22.
        value = 5 * at(r, c) + 3 * (at(r, c + 1) + at(r + 1, c) + at(r + 1, c + 1)) + at(r - 1, c) + at(r - 1, c + 1) +
                at(r + 2, c) + at(r + 2, c + 1) + at(r, c - 1) + at(r + 1, c - 1) + at(r, c + 2) + at(r + 1, c + 2);
        value /= 22;
      } else {
        const int fx = static_cast<int>((u - static_cast<float>(c)) * 256);
        const int top = at(r, c) * (256 - fx) + at(r, c + 1) * fx;
        const int bottom = at(r + 1, c) * (256 - fx) + at(r + 1, c + 1) * fx;
        // Each direction's weights sum to 256, hence the shift by 16. With both fractions 128 and
        // samples 0, 100 over 100, 200: top is 12800, bottom 38400, and the result 100.
        value = (top * (256 - fy) + bottom * fy) >> 16;
      }
      dst[static_cast<std::size_t>(y) * dw + x] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    }
  }
}

// Separable filter: horizontal sums per source row first, then four of them combined vertically.
// It needs a source of at least 4 x 4 and a window inside the destination, both seen to by ScaleIn
// and its callers.
void PlanarScaler::ScaleBicubicLuma(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const {
  const int sw = srcWidth_;
  const int width = window.x1 - window.x0;
  if (width <= 0 || window.y1 <= window.y0) return;
  // The column sums of a source row serve every destination row that reads it (the factor's worth):
  // each is computed once, when first needed.
  std::vector<int> sums(static_cast<std::size_t>(srcHeight_) * static_cast<std::size_t>(width));
  std::vector<bool> done(static_cast<std::size_t>(srcHeight_), false);
  // The returned pointers stay valid while other rows are filled, because sums is not resized
  // after its construction.
  auto rowSums = [&](int row) -> const int* {
    int* out = sums.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    if (!done[static_cast<std::size_t>(row)]) {
      done[static_cast<std::size_t>(row)] = true;
      const std::uint8_t* line = src + static_cast<std::size_t>(row) * static_cast<std::size_t>(sw);
      for (int x = window.x0; x < window.x1; ++x) {
        const auto xi = static_cast<std::size_t>(x);
        const std::uint8_t* p = line + lumaColumns_[xi];
        out[x - window.x0] = columnWeights_[0][xi] * p[-1] + columnWeights_[1][xi] * p[0] +
                             columnWeights_[2][xi] * p[1] + columnWeights_[3][xi] * p[2];
      }
    }
    return out;
  };
  for (int y = window.y0; y < window.y1; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    // The table keeps row in 1 .. srcHeight_ - 3, so row - 1 to row + 2 all exist.
    const int row = lumaRows_[yi] / sw;
    const int* r0 = rowSums(row - 1);
    const int* r1 = rowSums(row);
    const int* r2 = rowSums(row + 1);
    const int* r3 = rowSums(row + 2);
    const int w0 = rowWeights_[0][yi], w1 = rowWeights_[1][yi], w2 = rowWeights_[2][yi], w3 = rowWeights_[3][yi];
    std::uint8_t* out = dst + yi * static_cast<std::size_t>(dstWidth_);
    for (int i = 0; i < width; ++i) {
      // Both passes carry a factor of 256, removed together by the shift. The weights' absolute
      // values sum to at most 384 per direction, so 384 * 384 * 255, about 37.6 million, fits an
      // int.
      const int value = w0 * r0[i] + w1 * r1[i] + w2 * r2[i] + w3 * r3[i];
      out[window.x0 + i] = static_cast<std::uint8_t>(std::clamp(value >> 16, 0, 255));
    }
  }
}

// Copies the nearest chroma sample for the halved luma window. Luma columns 6 .. 26 become chroma
// columns 3 .. 13, end exclusive.
void PlanarScaler::ScaleChromaByTables(const std::uint8_t* src, std::uint8_t* dst, const Window& window) const {
  const std::size_t dw = static_cast<std::size_t>(dstWidth_ / 2);
  const std::size_t x1 = std::min(chromaColumns_.size(), static_cast<std::size_t>(window.x1 / 2));
  const std::size_t y1 = std::min(chromaRows_.size(), static_cast<std::size_t>(window.y1 / 2));
  for (std::size_t y = static_cast<std::size_t>(window.y0 / 2); y < y1; ++y)
    for (std::size_t x = static_cast<std::size_t>(window.x0 / 2); x < x1; ++x)
      dst[y * dw + x] = src[chromaRows_[y] + chromaColumns_[x]];
}

}  // namespace live
