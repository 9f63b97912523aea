// Drawing for the kit: a canvas over a cairo image surface (its HDC is the
// canvas), images decoded from PNG, JPEG, BMP or GIF (sniffed from content),
// and text through pango with one bundled CJK font family so text
// measurements are the same on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "duilib/Core/UIDefine.h"
#include "duilib/Utils/UIGeometry.h"
#include "duilib/Utils/UIString.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFontDescription PangoFontDescription;

namespace DuiLib {

class CPaintManagerUI;

// The font family every text uses.
extern const char* const kUIFontFamily;

class CCanvas {
 public:
  CCanvas(int width, int height);
  ~CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  HDC GetHDC() { return reinterpret_cast<HDC>(this); }
  static CCanvas* FromHDC(HDC hdc) { return reinterpret_cast<CCanvas*>(hdc); }
  cairo_t* GetCairo() const { return m_cr; }
  cairo_surface_t* GetSurface() const { return m_surface; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // Premultiplied 32-bit pixels, rows of GetStride() bytes.
  const std::uint8_t* GetPixels() const;
  int GetStride() const;
  void Clear(DWORD argb = 0);
  bool SavePng(const std::string& path) const;

 private:
  int m_width, m_height;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

// Clip to a rectangle (optionally rounded) while the object lives.
class CRenderClip {
 public:
  CRenderClip(HDC hdc, const RECT& rc, int roundWidth = 0, int roundHeight = 0);
  ~CRenderClip();
  CRenderClip(const CRenderClip&) = delete;
  CRenderClip& operator=(const CRenderClip&) = delete;

 private:
  cairo_t* m_cr;
};

struct TFontInfo {
  CDuiString sFontName;  // as the skin named it; drawing always uses kUIFontFamily
  int iSize = 12;        // pixels, unscaled
  bool bBold = false;
  bool bUnderline = false;
  bool bItalic = false;
  PangoFontDescription* desc = nullptr;  // at the manager's DPI
  int tmHeight = 0;                      // line height in device pixels
  int tmAscent = 0;
  HFONT GetHFONT() { return reinterpret_cast<HFONT>(this); }
  static TFontInfo* FromHFONT(HFONT f) { return reinterpret_cast<TFontInfo*>(f); }
};

struct TImageInfo {
  cairo_surface_t* surface = nullptr;
  int nX = 0;
  int nY = 0;
  bool bAlpha = false;
  DWORD dwMask = 0;
  CDuiString sResType;
};

// A parsed image description: "file='a.png' dest='l,t,r,b' source='..'
// corner='..' mask='#..' fade='255' hole='false' xtiled='false' ytiled='false'"
// or a plain file name.
struct TDrawInfo {
  CDuiString sDrawString;
  CDuiString sImageName;
  CDuiString sResType;
  RECT rcDest{};
  RECT rcSource{};
  RECT rcCorner{};
  DWORD dwMask = 0;
  BYTE uFade = 255;
  bool bHole = false;
  bool bTiledX = false;
  bool bTiledY = false;
  bool bHasDest = false;
  bool bHasSource = false;
  void Parse(LPCTSTR str, LPCTSTR modify = nullptr);
};

// A coloured stretch of a text, in characters [start, end).
struct TTextColorRange {
  int start = 0;
  int end = 0;
  DWORD color = 0;
};

class CRenderEngine {
 public:
  static DWORD ParseColor(LPCTSTR value);  // "#AARRGGBB", "AARRGGBB", "#RRGGBB" (opaque)

  static TImageInfo* LoadImage(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0);
  static TImageInfo* LoadImageFromMemory(const std::string& bytes, DWORD mask = 0);
  // Decodes to straight (not premultiplied) BGRA rows; false on unknown data.
  static bool DecodeImage(const std::string& bytes, int* width, int* height, std::vector<std::uint32_t>* argb);
  static TImageInfo* CreateImage(int width, int height, const std::uint32_t* argb, bool alpha);
  static void FreeImage(TImageInfo* image);

  static void DrawImage(HDC hdc, const TImageInfo* image, const RECT& rcDest, const RECT& rcPaint, const RECT& rcSource,
                        const RECT& rcCorner, BYTE fade = 255, bool hole = false, bool tiledX = false,
                        bool tiledY = false);
  static bool DrawImageInfo(HDC hdc, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint,
                            const TDrawInfo& info);
  static bool DrawImageString(HDC hdc, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint, LPCTSTR image,
                              LPCTSTR modify = nullptr);

  static void DrawColor(HDC hdc, const RECT& rc, DWORD color);
  static void DrawGradient(HDC hdc, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps = 0);
  static void DrawLine(HDC hdc, const RECT& rc, int size, DWORD color, int style = 0);
  static void DrawRect(HDC hdc, const RECT& rc, int size, DWORD color, int style = 0);
  static void DrawRoundRect(HDC hdc, const RECT& rc, int width, int height, int size, DWORD color, int style = 0);
  static void FillRoundRect(HDC hdc, const RECT& rc, int width, int height, DWORD color);
  static void FillEllipse(HDC hdc, const RECT& rc, DWORD color);
  static void FillPie(HDC hdc, const RECT& rc, double startDegrees, double sweepDegrees, DWORD color);

  // Text colours are drawn opaque (their alpha byte is ignored), as the
  // platform's text output does. DT_CALCRECT only measures and updates rc.
  static void DrawText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style);
  // The same in a font of its own (null: the global default), for painting outside a paint manager.
  static void DrawText(HDC hdc, TFontInfo* font, RECT& rc, LPCTSTR text, DWORD color, UINT style);
  // Markup: <b> <i> <u> <f N> <c #RRGGBB> <a value> <n>, each closed by its own
  // </x> (closings need not nest). Link rectangles and texts are returned.
  static void DrawHtmlText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, RECT* links,
                           CDuiString* linkTexts, int& linkCount, int font, UINT style);
  // Plain text with coloured ranges and extra pixels between lines.
  static void DrawColoredText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color,
                              const std::vector<TTextColorRange>& ranges, int font, UINT style, int lineSpacing = 0);
  // Size of the text on one line (device pixels); wrapped sizes come from DrawText with DT_CALCRECT.
  static SIZE GetTextSize(HDC hdc, CPaintManagerUI* pm, LPCTSTR text, int font, UINT style);
  // Width of text in one font (device pixels), no wrapping.
  static int MeasureTextWidth(TFontInfo* font, LPCTSTR text);
  // Strips markup, leaving the shown text.
  static CDuiString StripHtml(LPCTSTR text);

  // Fonts: creates the pango description of a font at a DPI.
  static void RealizeFont(TFontInfo* font, int dpi);
  static void ReleaseFont(TFontInfo* font);
  // A font of one's own, for a thread that may outlive the manager that holds the original.
  static void CopyFont(const TFontInfo& from, TFontInfo* to);
};

}  // namespace DuiLib
