/*
 * Converts BGRA frames into an I420 picture of fixed size, scaling and centring those that differ
 * from it. Fit divides by the frame's sides, so frames should pass IsUsableFrame first. The
 * scaling buffer is reused between calls, so one fitter must not run on two threads at once.
 */
#include "playkit/VideoRecorder/frame_fit.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>

namespace recorder {

namespace {

constexpr int kMaxSide = 8192;
// Black in limited-range BT.601, what the conversion writes.
constexpr int kBlackY = 16;
constexpr int kBlackUV = 128;

int EvenDown(int v) { return v & ~1; }

void ToI420(const std::uint8_t* bgra, int stride, int width, int height, I420Picture& picture, int x, int y) {
  const int w = picture.width;
  // x and y must be even: U and V hold one sample for each 2 x 2 block.
  std::uint8_t* yPlane = picture.Y() + static_cast<size_t>(y) * w + x;
  std::uint8_t* uPlane = picture.U() + static_cast<size_t>(y / 2) * (w / 2) + x / 2;
  std::uint8_t* vPlane = picture.V() + static_cast<size_t>(y / 2) * (w / 2) + x / 2;
  libyuv::ARGBToI420(bgra, stride, yPlane, w, uPlane, w / 2, vPlane, w / 2, width, height);
}

}  // namespace

bool IsUsableFrame(const std::uint8_t* bgra, int width, int height, int stride) {
  // Sides of at least 2 stay above zero when rounded down to even.
  return bgra != nullptr && width >= 2 && height >= 2 && width <= kMaxSide && height <= kMaxSide && stride >= width * 4;
}

void RecordingSize(int width, int height, int& outWidth, int& outHeight) {
  outWidth = EvenDown(width);
  outHeight = EvenDown(height);
}

void FrameFitter::Fit(const std::uint8_t* bgra, int width, int height, int stride, I420Picture& picture) {
  const int dw = picture.width, dh = picture.height;
  // Same size but for an odd last column or row: those are left out.
  if (width - dw >= 0 && width - dw <= 1 && height - dh >= 0 && height - dh <= 1) {
    ToI420(bgra, stride, dw, dh, picture, 0, 0);
    return;
  }
  // The smaller ratio keeps the whole frame visible: 720 x 1280 into 1280 x 720 gives 0.5625, so
  // 404 x 720 at x = 438.
  const double scale = std::min(static_cast<double>(dw) / width, static_cast<double>(dh) / height);
  const int fw = std::clamp(EvenDown(static_cast<int>(width * scale + 0.5)), 2, dw);
  const int fh = std::clamp(EvenDown(static_cast<int>(height * scale + 0.5)), 2, dh);
  const int x = EvenDown((dw - fw) / 2), y = EvenDown((dh - fh) / 2);
  // Paints everything black first, so the bars do not show what the picture held before.
  libyuv::I420Rect(picture.Y(), dw, picture.U(), dw / 2, picture.V(), dw / 2, 0, 0, dw, dh, kBlackY, kBlackUV,
                   kBlackUV);
  scaled_.resize(static_cast<size_t>(fw) * fh * 4);
  libyuv::ARGBScale(bgra, stride, width, height, scaled_.data(), fw * 4, fw, fh, libyuv::kFilterBilinear);
  ToI420(scaled_.data(), fw * 4, fw, fh, picture, x, y);
}

}  // namespace recorder
