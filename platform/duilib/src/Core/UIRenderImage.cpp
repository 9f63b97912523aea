// Image decoding (content sniffed; PNG, JPEG, BMP, GIF through FFmpeg's
// decoders) and image drawing on the canvas.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Core/UIResource.h"

namespace DuiLib {

namespace {

// Picks the decoder from the leading bytes, whatever the image is called. The length test stands
// before each compare, so short input is not read past its end. Unknown content gives
// AV_CODEC_ID_NONE.
AVCodecID SniffCodec(const std::string& b) {
  auto u = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return AV_CODEC_ID_PNG;
  if (b.size() >= 3 && u(0) == 0xFF && u(1) == 0xD8 && u(2) == 0xFF) return AV_CODEC_ID_MJPEG;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return AV_CODEC_ID_GIF;
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') return AV_CODEC_ID_BMP;
  return AV_CODEC_ID_NONE;
}

// Decodes the first picture in bytes to packed 32-bit pixels. The outputs are written only once a
// frame has been decoded and accepted; every later exit runs through the shared cleanup at the
// end.
bool DecodeWithAvcodec(AVCodecID id, const std::string& bytes, int* width, int* height,
                       std::vector<std::uint32_t>* out) {
  static std::once_flag once;
  // The log level is global to the process, so it is set once, even when several threads decode.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
  const AVCodec* codec = avcodec_find_decoder(id);
  if (!codec) return false;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool ok = false;
  // Each step runs only if the one before succeeded. av_new_packet also adds the zeroed padding
  // that decoders may read beyond the data, which is why the bytes are copied and not pointed at.
  if (ctx && pkt && frame && avcodec_open2(ctx, codec, nullptr) == 0 &&
      av_new_packet(pkt, static_cast<int>(bytes.size())) == 0) {
    std::memcpy(pkt->data, bytes.data(), bytes.size());
    if (avcodec_send_packet(ctx, pkt) == 0) {
      // The null packet marks the end of input, so a decoder that holds its picture back for more
      // data hands it out now.
      avcodec_send_packet(ctx, nullptr);
      // Pictures come from downloads too: refuse sizes no window could show.
      if (avcodec_receive_frame(ctx, frame) == 0 && frame->width > 0 && frame->height > 0 && frame->width <= 16384 &&
          frame->height <= 16384 && static_cast<long long>(frame->width) * frame->height <= 64LL * 1024 * 1024) {
        // At most 64 Mi pixels get here: 16384 by 4096 passes, 16384 by 4097 does not. The output
        // buffer thus stays within 256 MiB.
        int w = frame->width, h = frame->height;
        // Source and target have the same size, so this only converts the pixel format. BGRA bytes
        // read as a little-endian integer are 0xAARRGGBB, the layout CreateImage takes apart.
        SwsContext* sws = sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGRA,
                                         SWS_POINT, nullptr, nullptr, nullptr);
        if (sws) {
          out->assign(static_cast<size_t>(w) * h, 0);
          // BGRA is a packed format, so only the first plane and stride are used.
          uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out->data()), nullptr, nullptr, nullptr};
          int dstStride[4] = {w * 4, 0, 0, 0};
          sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
          sws_freeContext(sws);
          *width = w;
          *height = h;
          ok = true;
        }
      }
    }
  }
  // These calls accept pointers that are still null, so a failure at any earlier step can end
  // here.
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  return ok;
}

// Paints one source rectangle into one target rectangle, stretched or repeated per axis. Empty
// parts return at once; DrawImage relies on this when a corner is 0.
void DrawPart(cairo_t* cr, cairo_surface_t* src, double sx, double sy, double sw, double sh, double dx, double dy,
              double dw, double dh, double alpha, bool tiledX, bool tiledY) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // The sub-surface keeps sampling inside the part: repeating tiles only this part, and padding
  // takes its own edge pixels and not those of the neighbouring part.
  cairo_surface_t* sub = cairo_surface_create_for_rectangle(src, sx, sy, sw, sh);
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  // A tiled axis keeps its scale at 1. A part 10 wide in a target 50 wide is drawn as five copies
  // when tiled and at scale 5 otherwise.
  double scx = tiledX ? 1.0 : dw / sw, scy = tiledY ? 1.0 : dh / sh;
  cairo_scale(cr, scx, scy);
  cairo_set_source_surface(cr, sub, 0, 0);
  // Setting the source surface makes a new pattern, so extend and filter have to be set after it.
  cairo_pattern_t* pat = cairo_get_source(cr);
  cairo_pattern_set_extend(pat, (tiledX || tiledY) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  // At scale 1 the pixels are copied without smoothing; any other scale is filtered.
  cairo_pattern_set_filter(pat, (scx == 1.0 && scy == 1.0) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  if (alpha >= 1.0)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(sub);
}

}  // namespace

bool CRenderEngine::DecodeImage(const std::string& bytes, int* width, int* height, std::vector<std::uint32_t>* argb) {
  AVCodecID id = SniffCodec(bytes);
  if (id == AV_CODEC_ID_NONE) return false;
  return DecodeWithAvcodec(id, bytes, width, height, argb);
}

// Takes width * height unmultiplied 0xAARRGGBB pixels without gaps between rows. A null argb gives
// a transparent image, or an opaque black one when alpha is false. The caller owns the result and
// releases it through FreeImage.
TImageInfo* CRenderEngine::CreateImage(int width, int height, const std::uint32_t* argb, bool alpha) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through the status of the surface and not through a null pointer.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // A row of the surface may be longer than width * 4 bytes, so each row is found through the
    // stride.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = argb ? argb[static_cast<size_t>(y) * width + x] : 0;
      unsigned a = alpha ? p >> 24 : 255;
      // bAlpha records whether some pixel is really translucent, not what the caller passed.
      if (a != 255) anyAlpha = true;
      unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Cairo stores colours multiplied by alpha: 0x80FF0000 becomes 0x80800000, as 255 * 128 /
      // 255 is 128.
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo has to be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  auto* info = new TImageInfo;
  info->surface = s;
  info->nX = width;
  info->nY = height;
  info->bAlpha = anyAlpha;
  return info;
}

TImageInfo* CRenderEngine::LoadImageFromMemory(const std::string& bytes, DWORD mask) {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  if (!DecodeImage(bytes, &w, &h, &px)) return nullptr;
  // Pixels of the mask colour become transparent, with alpha left out of the comparison. Mask 0
  // means no mask, so keying out black takes a value such as 0xFF000000.
  if (mask) {
    for (auto& p : px)
      if ((p & 0x00FFFFFF) == (mask & 0x00FFFFFF)) p = 0;
  }
  TImageInfo* info = CreateImage(w, h, px.data(), true);
  if (info) info->dwMask = mask;
  return info;
}

// type is only recorded in the result; the content decides the format. An empty name, a failed
// read and a failed decode all return null.
TImageInfo* CRenderEngine::LoadImage(LPCTSTR name, LPCTSTR type, DWORD mask) {
  if (!name || !*name) return nullptr;
  std::string bytes;
  if (!CResourceStore::Instance().Read(name, &bytes)) return nullptr;
  TImageInfo* info = LoadImageFromMemory(bytes, mask);
  if (info && type) info->sResType = type;
  return info;
}

void CRenderEngine::FreeImage(TImageInfo* image) {
  if (!image) return;
  if (image->surface) cairo_surface_destroy(image->surface);
  delete image;
}

void CRenderEngine::DrawImage(HDC hdc, const TImageInfo* image, const RECT& rcDest, const RECT& rcPaint,
                              const RECT& rcSource, const RECT& rcCorner, BYTE fade, bool hole, bool tiledX,
                              bool tiledY) {
  CCanvas* canvas = CCanvas::FromHDC(hdc);
  if (!canvas || !image || !image->surface || fade == 0) return;
  RECT clip;
  // Nothing is painted outside the overlap of target and paint area, and without an overlap the
  // image is skipped.
  if (!IntersectRectUI(&clip, rcDest, rcPaint)) return;
  cairo_t* cr = canvas->GetCairo();
  cairo_save(cr);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  double a = fade / 255.0;
  const RECT& s = rcSource;
  const RECT& c = rcCorner;
  double dl = rcDest.left, dt = rcDest.top, dr = rcDest.right, db = rcDest.bottom;
  double sl = s.left, st = s.top, sr = s.right, sb = s.bottom;
  // Nine parts: corners keep their size, edges stretch one way, the middle both.
  double xs[4] = {sl, sl + c.left, sr - c.right, sr};
  // With a source of 0 to 30, a target of 0 to 100 and corners of 10, the source cuts are 0, 10,
  // 20, 30 and the target cuts 0, 10, 90, 100, so the middle stretches from 10 to 80. Corners of 0
  // leave only the middle part.
  double ys[4] = {st, st + c.top, sb - c.bottom, sb};
  double xd[4] = {dl, dl + c.left, dr - c.right, dr};
  double yd[4] = {dt, dt + c.top, db - c.bottom, db};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (hole && i == 1 && j == 1) continue;
      // Tiling applies to the middle part alone; edges are stretched even when it is on.
      bool mid = i == 1 && j == 1;
      DrawPart(cr, image->surface, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], xd[i], yd[j], xd[i + 1] - xd[i],
               yd[j + 1] - yd[j], a, mid && tiledX, mid && tiledY);
    }
  }
  cairo_restore(cr);
}

// The result tells whether the image was found, not whether something was painted: an item outside
// the paint area still returns true.
bool CRenderEngine::DrawImageInfo(HDC hdc, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint,
                                  const TDrawInfo& info) {
  if (!pm || info.sImageName.IsEmpty()) return false;
  const TImageInfo* image =
      pm->GetImageEx(info.sImageName, info.sResType.IsEmpty() ? nullptr : info.sResType.GetData(), info.dwMask);
  if (!image) return false;
  RECT dest = rcItem;
  if (info.bHasDest) {
    // dest is relative to the item and scaled for the DPI. If scaling gives 20 to 100 in an item
    // that starts at 100, the target is 120 to 200, cut at the item's right edge.
    RECT d = pm->GetDPIObj()->Scale(info.rcDest);
    dest = RECT{rcItem.left + d.left, rcItem.top + d.top, rcItem.left + d.right, rcItem.top + d.bottom};
    if (dest.right > rcItem.right) dest.right = rcItem.right;
    if (dest.bottom > rcItem.bottom) dest.bottom = rcItem.bottom;
  }
  RECT src{0, 0, image->nX, image->nY};
  if (info.bHasSource) {
    // source is counted in image pixels and so is not scaled; its far edges are trimmed to the
    // image.
    src = info.rcSource;
    if (src.right > image->nX) src.right = image->nX;
    if (src.bottom > image->nY) src.bottom = image->nY;
  }
  RECT paint;
  if (!IntersectRectUI(&paint, rcItem, rcPaint)) return true;
  DrawImage(hdc, image, dest, paint, src, info.rcCorner, info.uFade, info.bHole, info.bTiledX, info.bTiledY);
  return true;
}

// Parses the description on every call, with modify laid over it. A caller that keeps a parsed
// TDrawInfo can go straight to DrawImageInfo.
bool CRenderEngine::DrawImageString(HDC hdc, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR image, LPCTSTR modify) {
  if (!image || !*image) return false;
  TDrawInfo info;
  info.Parse(image, modify);
  return DrawImageInfo(hdc, pm, rcItem, rcPaint, info);
}

}  // namespace DuiLib
