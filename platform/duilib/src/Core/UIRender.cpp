// Canvas, shapes, colours and image descriptions.
#include "duilib/Core/UIRender.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace DuiLib {

namespace {
// Splits 0xAARRGGBB into the 0 to 1 channels cairo takes. Colour and alpha go in unmultiplied:
// 0x80FF0000 becomes red 1.0 with alpha 128/255, about 0.5.
void SetColor(cairo_t* cr, DWORD c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
}
// Adds a rounded rectangle to the current path without painting it. Radii are cut to half a side,
// so a box 10 wide with rx 8 gets rx 5. A radius of zero or less takes the plain rectangle, which
// also keeps the divisions and the scale below away from zero.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Starts a separate sub-path, otherwise cairo would join the first arc to the current point with
  // a line.
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  // After the scale each corner is a unit circle. With w 100 and rx 10, W is 10 and the right
  // corners are centred at 9, which is pixel 90 from the left edge.
  double W = w / rx, H = h / ry;
  cairo_arc(cr, W - 1, 1, 1, -M_PI / 2, 0);
  cairo_arc(cr, W - 1, H - 1, 1, 0, M_PI / 2);
  cairo_arc(cr, 1, H - 1, 1, M_PI / 2, M_PI);
  cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
  // The path is not part of the saved state, so it survives the restore. The scale does not, and
  // so a later stroke keeps an even line width.
  cairo_restore(cr);
  cairo_close_path(cr);
}
// Saves the context and sets up a line of the given colour, width and style
// (0 solid, 1 dash, 2 dot); the caller strokes its path and restores.
cairo_t* BeginStroke(HDC hdc, DWORD color, int size, int style) {
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  cairo_save(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, size);
  if (style == 1) {
    // Dash lengths grow with the line: size 2 gives 6 on and 2 off. Styles other than 1 and 2 set
    // no dash and stay solid.
    double d[] = {3.0 * size, 1.0 * size};
    cairo_set_dash(cr, d, 2, 0);
  } else if (style == 2) {
    double d[] = {1.0 * size, 1.0 * size};
    cairo_set_dash(cr, d, 2, 0);
  }
  return cr;
}
}  // namespace

// A width or height of zero or less becomes 1, so 0 by -5 gives a 1 by 1 canvas. The surface has
// to exist before the context that draws on it.
CCanvas::CCanvas(int width, int height) : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1) {
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
  m_cr = cairo_create(m_surface);
}

// The context holds its own reference to the surface, so the pixels go away with the second call.
CCanvas::~CCanvas() {
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

// The flush brings pending drawing into memory before the bytes are read. The pointer belongs to
// the surface and ends with the canvas; rows lie GetStride() bytes apart and the colours are
// premultiplied by alpha.
const std::uint8_t* CCanvas::GetPixels() const {
  cairo_surface_flush(m_surface);
  return cairo_image_surface_get_data(m_surface);
}
int CCanvas::GetStride() const { return cairo_image_surface_get_stride(m_surface); }

void CCanvas::Clear(DWORD argb) {
  cairo_save(m_cr);
  // SOURCE replaces the pixels, alpha included. With the default blending, clearing to a
  // transparent colour would change nothing.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  SetColor(m_cr, argb);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
}

bool CCanvas::SavePng(const std::string& path) const {
  cairo_surface_flush(m_surface);
  // Written beside and renamed, so a reader never sees half a file.
  std::string tmp = path + ".tmp";
  // A failed write returns here, before the rename, so a picture already at the path stays as it
  // was.
  if (cairo_surface_write_to_png(m_surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Clips drawing to the rectangle for the life of the object. rw and rh are corner diameters, hence
// the halving. Cairo intersects a new clip with the current one, so clips nest. They must end in
// reverse order, with saves made in between already restored, because the state is a stack.
CRenderClip::CRenderClip(HDC hdc, const RECT& rc, int rw, int rh) : m_cr(CCanvas::FromHDC(hdc)->GetCairo()) {
  cairo_save(m_cr);
  RoundRectPath(m_cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, rw / 2.0, rh / 2.0);
  cairo_clip(m_cr);
}
CRenderClip::~CRenderClip() { cairo_restore(m_cr); }

// Reads hex digits after optional blanks and a "#" or "0x" prefix. Null or text without digits
// gives 0, which is fully transparent.
DWORD CRenderEngine::ParseColor(LPCTSTR v) {
  if (!v) return 0;
  while (*v == L' ') ++v;
  if (*v == L'#')
    ++v;
  else if (v[0] == L'0' && (v[1] == L'x' || v[1] == L'X'))
    v += 2;
  wchar_t* end = nullptr;
  unsigned long c = std::wcstoul(v, &end, 16);
  // The digit count decides the alpha: "#FF0000" has six and becomes 0xFFFF0000, while "#80FF0000"
  // has eight and keeps its own 0x80.
  if (end - v == 6) c |= 0xFF000000;  // RRGGBB: opaque
  return static_cast<DWORD>(c);
}

void CRenderEngine::DrawColor(HDC hdc, const RECT& rc, DWORD color) {
  if (!hdc || (color >> 24) == 0) return;
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  cairo_save(cr);
  SetColor(cr, color);
  cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CRenderEngine::DrawGradient(HDC hdc, const RECT& rc, DWORD first, DWORD second, bool vertical, int) {
  if (!hdc) return;
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  // A linear gradient changes only along its axis, so the other coordinate can be 0. The ends sit
  // on the edges of rc, which puts the first colour at the top or left and the second at the
  // bottom or right.
  cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, rc.top, 0, rc.bottom)
                                : cairo_pattern_create_linear(rc.left, 0, rc.right, 0);
  auto stop = [&](double at, DWORD c) {
    cairo_pattern_add_color_stop_rgba(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                      ((c >> 24) & 0xFF) / 255.0);
  };
  stop(0, first);
  stop(1, second);
  cairo_save(cr);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  cairo_fill(cr);
  cairo_restore(cr);
  // The context took its own reference to the pattern, so this releases only the one held here.
  cairo_pattern_destroy(p);
}

void CRenderEngine::DrawLine(HDC hdc, const RECT& rc, int size, DWORD color, int style) {
  if (!hdc || size <= 0) return;
  cairo_t* cr = BeginStroke(hdc, color, size, style);
  // Cairo centres a line on its path. The half pixel makes odd widths fill whole pixels: a
  // vertical line of size 1 at x 10 covers 10 to 11 instead of 9.5 to 10.5. Size 2 covers 9 to 11
  // without a shift.
  double off = (size % 2) ? 0.5 : 0.0;
  cairo_move_to(cr, rc.left + off, rc.top + off);
  cairo_line_to(cr, rc.right + off, rc.bottom + off);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CRenderEngine::DrawRect(HDC hdc, const RECT& rc, int size, DWORD color, int style) {
  if (!hdc || size <= 0) return;
  cairo_t* cr = BeginStroke(hdc, color, size, style);
  // Moves the path in by half the width so the border stays inside rc. With size 2 on 0 to 100 the
  // path runs from 1 to 99 and the ink covers 0 to 2 and 98 to 100.
  double h = size / 2.0;
  cairo_rectangle(cr, rc.left + h, rc.top + h, rc.right - rc.left - size, rc.bottom - rc.top - size);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Insets the path as DrawRect does. w and h are corner diameters and apply to the middle of the
// border, so the outer edge is rounder by half the line width.
void CRenderEngine::DrawRoundRect(HDC hdc, const RECT& rc, int w, int h, int size, DWORD color, int style) {
  if (!hdc || size <= 0) return;
  cairo_t* cr = BeginStroke(hdc, color, size, style);
  double hs = size / 2.0;
  RoundRectPath(cr, rc.left + hs, rc.top + hs, rc.right - rc.left - size, rc.bottom - rc.top - size, w / 2.0, h / 2.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CRenderEngine::FillRoundRect(HDC hdc, const RECT& rc, int w, int h, DWORD color) {
  if (!hdc) return;
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  cairo_save(cr);
  SetColor(cr, color);
  RoundRectPath(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, w / 2.0, h / 2.0);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CRenderEngine::FillEllipse(HDC hdc, const RECT& rc, DWORD color) { FillPie(hdc, rc, 0, 360, color); }

// Angles are in degrees from the right-hand side, clockwise because y points down: start 0 and
// sweep 90 fill the lower right quarter. An empty rectangle returns early, since scaling by zero
// would put the cairo context into an error state.
void CRenderEngine::FillPie(HDC hdc, const RECT& rc, double start, double sweep, DWORD color) {
  if (!hdc || rc.right <= rc.left || rc.bottom <= rc.top) return;
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  cairo_save(cr);
  SetColor(cr, color);
  cairo_translate(cr, (rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
  cairo_scale(cr, (rc.right - rc.left) / 2.0, (rc.bottom - rc.top) / 2.0);
  // A full turn in either direction ignores the start angle and skips the centre point, which
  // gives a plain ellipse.
  if (sweep >= 360 || sweep <= -360) {
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  } else {
    cairo_move_to(cr, 0, 0);
    double a0 = start * M_PI / 180, a1 = (start + sweep) * M_PI / 180;
    // cairo_arc always runs towards larger angles. For sweep -90 it would go the long way round
    // and fill 270 degrees, so negative sweeps need the other call.
    if (sweep >= 0)
      cairo_arc(cr, 0, 0, 1, a0, a1);
    else
      cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
// Reads four integers divided by commas or blanks. rc is written only when all four are there, so
// "1,2,3" returns false and leaves it alone.
bool ParseRect(const std::wstring& v, RECT* rc) {
  long n[4] = {0, 0, 0, 0};
  const wchar_t* p = v.c_str();
  for (int i = 0; i < 4; ++i) {
    wchar_t* end = nullptr;
    n[i] = std::wcstol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == L',' || *p == L' ') ++p;
  }
  *rc = RECT{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
  return true;
}

// Walks key=value pairs and writes them into info. Fields that are not named keep their value and
// a repeated key takes the last one, which lets Parse lay a second string over the first.
void ApplyDrawAttrs(TDrawInfo* info, const std::wstring& s) {
  size_t i = 0;
  bool any = false;
  while (i < s.size()) {
    while (i < s.size() && std::iswspace(s[i])) ++i;
    size_t k = i;
    while (i < s.size() && s[i] != L'=' && !std::iswspace(s[i])) ++i;
    std::wstring key = s.substr(k, i - k);
    while (i < s.size() && std::iswspace(s[i])) ++i;
    if (i >= s.size() || s[i] != L'=') {
      if (!any && !key.empty() && s.find(L'=') == std::wstring::npos) {
        // A plain file name (may contain blanks).
        size_t a = s.find_first_not_of(L" \t"), b = s.find_last_not_of(L" \t");
        info->sImageName = s.substr(a, b - a + 1);
      }
      return;
    }
    ++i;
    while (i < s.size() && std::iswspace(s[i])) ++i;
    std::wstring value;
    // Only the same quote character ends the value, so it may hold blanks, "=" and the other
    // quote. Without a closing quote it runs to the end of the string, and i then lies past the
    // size, which ends the loop.
    if (i < s.size() && (s[i] == L'\'' || s[i] == L'"')) {
      wchar_t q = s[i++];
      size_t e = s.find(q, i);
      if (e == std::wstring::npos) e = s.size();
      value = s.substr(i, e - i);
      i = e + 1;
    } else {
      size_t e = i;
      while (e < s.size() && !std::iswspace(s[e])) ++e;
      value = s.substr(i, e - i);
      i = e;
    }
    any = true;
    auto is = [&](const wchar_t* n) { return CompareNoCase(key.c_str(), n) == 0; };
    // Keys match without regard to case. A dest or source that does not parse clears its flag, and
    // DrawImageInfo then uses the whole item or the whole image.
    if (is(L"file") || is(L"res"))
      info->sImageName = value;
    else if (is(L"restype"))
      info->sResType = value;
    else if (is(L"dest"))
      info->bHasDest = ParseRect(value, &info->rcDest);
    else if (is(L"source"))
      info->bHasSource = ParseRect(value, &info->rcSource);
    else if (is(L"corner"))
      ParseRect(value, &info->rcCorner);
    else if (is(L"mask"))
      info->dwMask = CRenderEngine::ParseColor(value.c_str());
    else if (is(L"fade"))
      info->uFade = static_cast<BYTE>(std::wcstol(value.c_str(), nullptr, 10));
    else if (is(L"hole"))
      info->bHole = CompareNoCase(value.c_str(), L"true") == 0;
    else if (is(L"xtiled"))
      info->bTiledX = CompareNoCase(value.c_str(), L"true") == 0;
    else if (is(L"ytiled"))
      info->bTiledY = CompareNoCase(value.c_str(), L"true") == 0;
  }
}
}  // namespace

// Starts from default fields, so nothing is left from an earlier call. modify comes last and wins:
// "file='a.png' fade='100'" with "fade='50'" ends as a.png at fade 50.
void TDrawInfo::Parse(LPCTSTR str, LPCTSTR modify) {
  *this = TDrawInfo{};
  sDrawString = str;
  if (str) ApplyDrawAttrs(this, str);
  if (modify && *modify) ApplyDrawAttrs(this, modify);
}

}  // namespace DuiLib
