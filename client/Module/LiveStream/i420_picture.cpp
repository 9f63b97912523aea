#include "Module/LiveStream/i420_picture.h"

#include <algorithm>
#include <cstring>

#include "Module/LiveStream/planar_scaler.h"

namespace live {

I420Picture I420Picture::Make(int width, int height) {
  I420Picture p;
  p.width = width;
  p.height = height;
  p.bytes.assign(I420Size(width, height), 0);
  return p;
}

bool Rgb24ToI420(const std::uint8_t* bgr, int w, int h, std::uint8_t* out, int* size) {
  if (!bgr || !out || !size || w <= 0 || h <= 0) return false;
  const std::size_t need = I420Size(w, h);
  if (*size < 0 || static_cast<std::size_t>(*size) < need) return false;
  std::memset(out, 0, static_cast<std::size_t>(*size));
  std::uint8_t* y = out;
  std::uint8_t* u = out + static_cast<std::size_t>(w) * h;
  std::uint8_t* v = u + static_cast<std::size_t>(w / 2) * (h / 2);
  const int cw = w / 2;
  const int ch = h / 2;
  for (int i = 0; i < h; ++i) {
    const std::uint8_t* row = bgr + static_cast<std::size_t>(h - 1 - i) * w * 3;
    for (int j = 0; j < w; ++j) {
      // The capture puts blue first: b, g, r.
      const int b = row[j * 3];
      const int g = row[j * 3 + 1];
      const int r = row[j * 3 + 2];
      *y++ = static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
      if (j % 2 != 0 || j / 2 >= cw || i / 2 >= ch) continue;
      // One chroma sample per 2 x 2 block: V from the block's upper row, U from its lower row.
      if (i % 2 == 0) {
        v[(i / 2) * cw + j / 2] = static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
      } else {
        u[(i / 2) * cw + j / 2] = static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      }
    }
  }
  *size = static_cast<int>(need);
  return true;
}

namespace {

void CropPlane(std::uint8_t*& dst, const std::uint8_t* src, int stride, int rows, int x0, int y0, int x1, int y1) {
  for (int r = y0; r < y1 && r < rows; ++r) {
    const int end = std::min(x1, stride);
    if (end > x0) {
      std::memcpy(dst, src + static_cast<std::size_t>(r) * stride + x0, static_cast<std::size_t>(end - x0));
      dst += end - x0;
    }
  }
}

}  // namespace

void CropI420Center(std::uint8_t* dst, const std::uint8_t* src, int left, int top, int cw, int ch, int W, int H) {
  if (!dst || !src || cw <= 0 || ch <= 0 || W <= 0 || H <= 0 || left < 0 || top < 0) return;
  const std::uint8_t* sy = src;
  const std::uint8_t* su = src + static_cast<std::size_t>(W) * H;
  const std::uint8_t* sv = su + static_cast<std::size_t>(W / 2) * (H / 2);
  // The output is packed as a cw x ch picture whatever the source's edges cut off.
  std::uint8_t* py = dst;
  std::uint8_t* pu = dst + static_cast<std::size_t>(cw) * ch;
  std::uint8_t* pv = pu + static_cast<std::size_t>(cw / 2) * (ch / 2);
  CropPlane(py, sy, W, H, left, top, left + cw, top + ch);
  CropPlane(pu, su, W / 2, H / 2, left / 2, top / 2, (left + cw) / 2, (top + ch) / 2);
  CropPlane(pv, sv, W / 2, H / 2, left / 2, top / 2, (left + cw) / 2, (top + ch) / 2);
}

I420Picture FitI420(const I420Picture& src, int tw, int th) {
  const int w = src.width;
  const int h = src.height;
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0 || src.bytes.size() < I420Size(w, h)) return {};
  I420Picture out = I420Picture::Make(tw, th);
  if (w > tw && h > th) {
    CropI420Center(out.bytes.data(), src.bytes.data(), (w - tw) / 2, (h - th) / 2, tw, th, w, h);
  } else if (w == tw && h == th) {
    std::memcpy(out.bytes.data(), src.bytes.data(), out.bytes.size());
  } else {
    int k = 2;
    while (!(k * w > tw && k * h >= th)) ++k;
    const int sw = k * w;
    const int sh = k * h;
    I420Picture scaled = I420Picture::Make(sw, sh);
    PlanarScaler scaler;
    scaler.Init(w, h, sw, sh, PlanarScaler::kBicubic);
    // Only what the crop keeps is scaled.
    const int x0 = (sw - tw) / 2;
    const int y0 = (sh - th) / 2;
    scaler.ScaleWindow(src.bytes.data(), scaled.bytes.data(), x0, y0, tw, th);
    CropI420Center(out.bytes.data(), scaled.bytes.data(), x0, y0, tw, th, sw, sh);
  }
  return out;
}

namespace {

// Turns each plane of a W x H picture into H x W; cw selects the direction.
void Rotate(std::uint8_t* dst, const std::uint8_t* src, int W, int H, bool cw) {
  const int planeW[3] = {W, W / 2, W / 2};
  const int planeH[3] = {H, H / 2, H / 2};
  for (int p = 0; p < 3; ++p) {
    const int pw = planeW[p];
    const int ph = planeH[p];
    // Output is ph wide and pw tall.
    for (int r = 0; r < pw; ++r) {
      for (int c = 0; c < ph; ++c) {
        const int sr = cw ? ph - 1 - c : c;
        const int sc = cw ? r : pw - 1 - r;
        dst[static_cast<std::size_t>(r) * ph + c] = src[static_cast<std::size_t>(sr) * pw + sc];
      }
    }
    dst += static_cast<std::size_t>(pw) * ph;
    src += static_cast<std::size_t>(pw) * ph;
  }
}

}  // namespace

void RotateI420Clockwise(std::uint8_t* dst, const std::uint8_t* src, int width, int height) {
  if (!dst || !src || width <= 0 || height <= 0) return;
  Rotate(dst, src, width, height, true);
}

void RotateI420CounterClockwise(std::uint8_t* dst, const std::uint8_t* src, int width, int height) {
  if (!dst || !src || width <= 0 || height <= 0) return;
  Rotate(dst, src, width, height, false);
}

}  // namespace live
