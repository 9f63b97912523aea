// Text measurement, image decoding by content and image descriptions.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

// The process id in the name keeps test processes that run side by side from overwriting each
// other's files. The stream is a temporary, so it is flushed and closed when the statement ends
// and the caller can open the path at once. Removing the file is left to the caller.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + "duilib_" + std::to_string(::getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string PngBytes(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  std::string out;
  // Cairo delivers the PNG in pieces, so each call appends to what came before. The callback has
  // to be a plain function pointer, which rules out captures; the string travels through the
  // closure argument instead.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int len) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), len);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

std::string BmpBytes(int w, int h) {
  // BMP rows are padded to a multiple of four bytes: w = 4 gives 12 bytes with no padding, w = 5
  // gives 15 rounded up to 16.
  int row = (w * 3 + 3) & ~3;
  std::string b(54 + row * h, '\0');
  // Header numbers are little-endian whatever the host is, so 54 is stored as the bytes 36 00 00
  // 00 in hex.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. A 4 by 3
  // picture therefore takes 54 + 3 * 12 = 90 bytes.
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(0x80);
  return b;
}

// Gives an empty string when there is no MJPEG encoder or a step of the encoding fails; the image
// test asserts on that before it tries to decode.
std::string JpegBytes(int w, int h) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!codec) return {};
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = w;
  ctx->height = h;
  ctx->pix_fmt = AV_PIX_FMT_YUVJ420P;
  ctx->time_base = AVRational{1, 25};
  std::string out;
  if (avcodec_open2(ctx, codec, nullptr) == 0) {
    AVFrame* f = av_frame_alloc();
    f->format = ctx->pix_fmt;
    f->width = w;
    f->height = h;
    av_frame_get_buffer(f, 0);
    // Plane 0 is brightness at full size, planes 1 and 2 are colour at half size both ways, so 16
    // by 8 has colour planes of 8 by 4. Rows are filled one at a time because linesize may be
    // larger than the visible width. The value 128 everywhere is a neutral grey.
    for (int p = 0; p < 3; ++p)
      for (int y = 0; y < (p ? h / 2 : h); ++y) memset(f->data[p] + y * f->linesize[p], 128, p ? w / 2 : w);
    AVPacket* pkt = av_packet_alloc();
    if (avcodec_send_frame(ctx, f) == 0 && avcodec_receive_packet(ctx, pkt) == 0)
      out.assign(reinterpret_cast<char*>(pkt->data), pkt->size);
    av_packet_free(&pkt);
    av_frame_free(&f);
  }
  avcodec_free_context(&ctx);
  return out;
}

}  // namespace

TEST(Text, MeasurementIsStableAndScalesWithDpi) {
  CPaintManagerUI pm;
  pm.AddFont(4, L"whatever the skin says", 12, false, false, false);
  const wchar_t* text = L"柯万 Pro 设备列表 123";
  // No device context is passed, so this also checks that text can be measured before anything is
  // there to draw on.
  SIZE a = CRenderEngine::GetTextSize(nullptr, &pm, text, 4, DT_SINGLELINE);
  SIZE b = CRenderEngine::GetTextSize(nullptr, &pm, text, 4, DT_SINGLELINE);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  // The one bundled family gives these numbers on every machine.
  EXPECT_EQ(a.cx, 121);
  EXPECT_EQ(a.cy, 15);
  // Two ways of measuring the same string have to agree, or layout done with one would not fit
  // text placed with the other.
  EXPECT_EQ(CRenderEngine::MeasureTextWidth(pm.GetFontInfo(4), L"abc"),
            CRenderEngine::GetTextSize(nullptr, &pm, L"abc", 4, 0).cx);

  // 144 is one and a half times 96 dpi, so a width of 121 should become about 181, with 3 pixels
  // left for rounding. The font was added before the change, which checks that fonts already
  // registered follow the new scale.
  pm.SetDPI(144);
  SIZE c = CRenderEngine::GetTextSize(nullptr, &pm, text, 4, DT_SINGLELINE);
  EXPECT_NEAR(c.cx, a.cx * 3 / 2, 3);

  // Word-wrapped text grows by whole lines.
  RECT one{0, 0, 1000, 1000}, wrapped{0, 0, 40, 1000};
  // DT_CALCRECT draws nothing and writes the needed size back into the rectangle, so the
  // rectangles serve as the results below.
  CRenderEngine::DrawText(nullptr, &pm, one, L"abc def ghi jkl", 0, 4, DT_CALCRECT | DT_WORDBREAK);
  CRenderEngine::DrawText(nullptr, &pm, wrapped, L"abc def ghi jkl", 0, 4, DT_CALCRECT | DT_WORDBREAK);
  // At 40 pixels the text must break into at least three lines. With a line height of 15 the
  // wrapped box has to be at least 43 high, the 2 being slack.
  EXPECT_GE(wrapped.bottom - wrapped.top, 3 * (one.bottom - one.top) - 2);
  EXPECT_LE(wrapped.right - wrapped.left, 40);
}

TEST(Text, AStartEllipsisKeepsTheEndOfATextTooLongForItsBox) {
  CPaintManagerUI pm;
  pm.AddFont(4, L"whatever the skin says", 12, false, false, false);
  // Two names that differ only at the end, in a box too narrow for either.
  auto drawn = [&](const wchar_t* text, UINT ellipsis) {
    // Each call starts from a fresh white canvas and returns its raw pixels, so two drawings are
    // equal only if the visible text came out the same.
    CCanvas canvas(60, 20);
    canvas.Clear(0xFFFFFFFF);
    RECT rc{0, 0, 60, 20};
    CRenderEngine::DrawText(canvas.GetHDC(), &pm, rc, text, 0xFF000000, 4, DT_SINGLELINE | DT_VCENTER | ellipsis);
    const std::uint8_t* p = canvas.GetPixels();
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(canvas.GetStride()) * 20);
  };
  // The text must really be wider than the box; otherwise no ellipsis would be needed and the
  // comparisons below would prove nothing.
  ASSERT_GT(CRenderEngine::GetTextSize(nullptr, &pm, L"Demo-0001", 4, DT_SINGLELINE).cx, 60);
  // Cutting at the end hides the differing last digit, so both pictures match; cutting at the
  // start keeps it, so they differ.
  EXPECT_EQ(drawn(L"Demo-0001", DT_END_ELLIPSIS), drawn(L"Demo-0002", DT_END_ELLIPSIS));
  EXPECT_NE(drawn(L"Demo-0001", DT_START_ELLIPSIS_UI), drawn(L"Demo-0002", DT_START_ELLIPSIS_UI));
  // A label takes it from its skin.
  CLabelUI label;
  label.SetAttribute(L"startellipsis", L"true");
  EXPECT_NE(label.GetTextStyle() & DT_START_ELLIPSIS_UI, 0u);
  label.SetAttribute(L"startellipsis", L"false");
  EXPECT_EQ(label.GetTextStyle() & DT_START_ELLIPSIS_UI, 0u);
}

TEST(Text, HugeFontSizesFromASkinStayHugeInsteadOfOverflowing) {
  struct Case {
    int size;
    int dpi;
  };
  // INT_MAX and 100,000,000 leave the 32-bit range once multiplied by their dpi (100,000,000 * 96
  // is 9.6 billion). 3,000,000 * 144 still fits, and shows that a size which does not overflow is
  // bounded as well.
  for (const Case& c : {Case{INT_MAX, 192}, Case{100'000'000, 96}, Case{3'000'000, 144}}) {
    CPaintManagerUI pm;
    pm.SetDPI(c.dpi);
    pm.AddFont(7, L"big", c.size, false, false, false);
    TFontInfo* font = pm.GetFontInfo(7);
    ASSERT_NE(font, nullptr);
    // A wrapped-around size would turn up as tiny or negative, an unbounded one as far above
    // 10000; the range excludes both.
    EXPECT_GE(font->tmHeight, 1000) << c.size;
    EXPECT_LE(font->tmHeight, 10000) << c.size;
    EXPECT_GT(CRenderEngine::GetTextSize(nullptr, &pm, L"A", 7, DT_SINGLELINE).cx, 100) << c.size;
  }
}

TEST(Text, MarkupIsStrippedAndClosingsNeedNotNest) {
  EXPECT_EQ(CRenderEngine::StripHtml(L"<f 13>您有<c FF015B>3台</c>设备</f>"), L"您有3台设备");
  // The closings come in the wrong order and are still all removed. Two spaces remain, one from
  // before the tags and one from after them.
  EXPECT_EQ(CRenderEngine::StripHtml(L"x <c #FF015B><f 2><a href=\"u\"></f></c> u</a> y"), L"x  u y");
  // A "<" followed by a space opens no tag and stays in the text.
  EXPECT_EQ(CRenderEngine::StripHtml(L"a < b"), L"a < b");
}

// The names carry no real extension, so only the leading bytes can tell the decoder which format
// it has. The GIF is given with its length of 43 because it contains zero bytes, at which a plain
// literal would end.
TEST(Images, FormatIsSniffedFromContentNotName) {
  struct Case {
    const char* name;
    std::string bytes;
    int w, h;
  } cases[] = {
      {"pic_png", PngBytes(7, 5), 7, 5},
      {"pic_bmp", BmpBytes(4, 3), 4, 3},
      {"pic_gif",
       std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                   "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                   43),
       1, 1},
      {"pic_jpg", JpegBytes(16, 8), 16, 8},
  };
  for (auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    std::string path = WriteTemp(c.name, c.bytes);
    TImageInfo* img = CRenderEngine::LoadImage(Utf8ToWide(path).c_str());
    ASSERT_NE(img, nullptr) << c.name;
    EXPECT_EQ(img->nX, c.w) << c.name;
    EXPECT_EQ(img->nY, c.h) << c.name;
    CRenderEngine::FreeImage(img);
    std::remove(path.c_str());
  }
  // Bytes of no known format give null rather than an empty image.
  EXPECT_EQ(CRenderEngine::LoadImageFromMemory("plain text"), nullptr);
}

TEST(Images, DescriptionsParseAsWritten) {
  TDrawInfo d;
  // The four dest numbers are left, top, right and bottom, and the double space between the
  // attributes must not matter.
  d.Parse(L"file='MainUI/img/ico-name-refesh.png'  dest='10,15,22,27'");
  EXPECT_EQ(d.sImageName, L"MainUI/img/ico-name-refesh.png");
  EXPECT_TRUE(d.bHasDest);
  EXPECT_EQ(d.rcDest.left, 10);
  EXPECT_EQ(d.rcDest.bottom, 27);
  // The same object is parsed again on purpose: bHasDest must be false afterwards, so Parse has to
  // clear what an earlier description left behind.
  d.Parse(L"file='Style/img/ico-bk.png' corner='8,8,8,8' fade='128'");
  EXPECT_EQ(d.rcCorner.right, 8);
  EXPECT_EQ(d.uFade, 128);
  EXPECT_FALSE(d.bHasDest);
  // Text without any key is taken whole as the image name.
  d.Parse(L"LoginUI/Input_error.png");
  EXPECT_EQ(d.sImageName, L"LoginUI/Input_error.png");
  // Six digits get an opaque alpha of FF in front. Eight digits already start with their alpha,
  // here 0F, and the "#" may be left out.
  EXPECT_EQ(CRenderEngine::ParseColor(L"#FF015B"), 0xFFFF015Bu);
  EXPECT_EQ(CRenderEngine::ParseColor(L"#0F4060FF"), 0x0F4060FFu);
  EXPECT_EQ(CRenderEngine::ParseColor(L"FFF96D6F"), 0xFFF96D6Fu);
}

TEST(Strings, FormatFollowsWideWindowsRules) {
  CDuiString s;
  // In a wide format %s takes a wide string and %S a narrow one. The wide printf functions of
  // glibc read %s as narrow, so passing the format straight to them would fail here.
  s.Format(L"%s-%d-%c-%S", L"宽", 42, L'x', "narrow");
  EXPECT_EQ(s, L"宽-42-x-narrow");
  s.Format(L"%lld%%", 1234567890123LL);
  EXPECT_EQ(s, L"1234567890123%");
  EXPECT_EQ(CDuiString(L"Btn_Close").CompareNoCase(L"btn_close"), 0);
  EXPECT_EQ(WideToUtf8(Utf8ToWide("柯万专业版")), "柯万专业版");
  std::wstring copied = s;  // texts of controls go straight into std::wstring
  EXPECT_EQ(copied, L"1234567890123%");
}
