// Text through pango. Only the bundled font file and the fonts the process
// added are known to the font map, with hinting off, so measured widths do not
// depend on the machine.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <list>
#include <string>
#include <unordered_map>
#include <mutex>

#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"
#include "win/fonts.h"

namespace DuiLib {

// RealizeFont ends every family list with this name, so it has to be a family that the bundled
// file really contains.
const char* const kUIFontFamily = "WenQuanYi Micro Hei";

namespace {

// In pango units this is 4096 * 1024 = 4194304, far inside the range of an int.
constexpr long long kMaxFontPixels = 4096;

// One lock covers the pango context, the layout cache and the font descriptions. It is not
// recursive: the public functions and DrawParsed take it, while TextContext, MakeLayout and the
// cache expect it to be held and must not lock again.
std::mutex& TextMutex() {
  static std::mutex m;
  return m;
}

// The environment variable replaces the default path; an empty value counts as not set.
const char* BundledFontFile() {
  const char* file = std::getenv("ZU_UI_FONT_FILE");
  return file && *file ? file : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

// The faces of a private font file, known under their own families and under the file's name, as the
// skins and the client name a font they added ("DINCond-Bold" for ".../DINCond-Bold.ttf").
void AddPrivateFont(FcConfig* cfg, const std::string& file) {
  const size_t slash = file.find_last_of('/');
  std::string stem = file.substr(slash == std::string::npos ? 0 : slash + 1);
  stem = stem.substr(0, stem.find_last_of('.'));
  // The application set exists only once a file was added to the configuration, so SyncFontConfig
  // adds the bundled file first.
  FcFontSet* set = FcConfigGetFonts(cfg, FcSetApplication);
  if (!set) return;
  int faces = 0;
  // The number of faces is known only after the first query, so face 0 is always tried. A
  // collection of three then goes through 0, 1 and 2.
  for (int i = 0; i == 0 || i < faces; ++i) {
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), i, nullptr, &faces);
    if (!face) return;
    // This adds a further family to the pattern; the names from the file itself stay valid.
    FcPatternAddString(face, FC_FAMILY, reinterpret_cast<const FcChar8*>(stem.c_str()));
    // The set owns the pattern once it is added, so it is destroyed here only when adding fails.
    if (!FcFontSetAdd(set, face)) FcPatternDestroy(face);
  }
}

// Declared ahead because a font change has to empty the cache, which is defined further down.
void ClearLayouts();

// Font map of the bundled file and the fonts the process added (AddFontResourceW), rebuilt when those change.
void SyncFontConfig(PangoFontMap* fm, PangoContext* ctx) {
  // The start value has all bits set, so the first call sees a different generation and builds the
  // configuration. Later calls return early until the generation changes.
  static std::uint64_t applied = ~std::uint64_t{0};
  const std::uint64_t generation = zu::win::PrivateFontGeneration();
  if (generation == applied || !fm || !PANGO_IS_FC_FONT_MAP(fm)) return;
  applied = generation;
  // A configuration created this way starts empty and reads no system settings, which keeps the
  // machine's own fonts out.
  FcConfig* cfg = FcConfigCreate();
  if (FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(BundledFontFile())))
    for (const std::string& file : zu::win::PrivateFontFiles()) AddPrivateFont(cfg, file);
  // The font map takes its own reference, so the one held here can be dropped right after.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fm), cfg);
  FcConfigDestroy(cfg);
  // On the first call ctx is null, because TextContext is still creating it. Later the context
  // must be told, or it would go on using the earlier fonts.
  if (ctx) pango_context_changed(ctx);
  ClearLayouts();  // shaped with the fonts known before
}

// Font map and context are created on first use and shared by the whole process. Every call also
// checks for changed fonts, and this may empty the cache, so fetch the context before holding on
// to a cached layout.
PangoContext* TextContext() {
  static PangoFontMap* fm = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  static PangoContext* ctx = [] {
    SyncFontConfig(fm, nullptr);
    PangoContext* c = pango_font_map_create_context(fm);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Without metric hinting, glyph advances are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(c, 96);
    return c;
  }();
  SyncFontConfig(fm, ctx);
  return ctx;
}

// A stretch of text with one look. The runs follow each other in text order without gaps. font is
// borrowed and may be null, as in StripHtml.
struct Run {
  size_t start, end;  // byte range in the UTF-8 text
  TFontInfo* font;
  DWORD color;
  bool bold, italic, underline;
  int link;  // -1 when not a link
};

// linkRanges and linkTexts run in parallel, and Run::link is the index into both. The ranges are
// byte offsets into text, like those of the runs.
struct Parsed {
  std::string text;
  std::vector<Run> runs;
  std::vector<std::pair<size_t, size_t>> linkRanges;
  std::vector<CDuiString> linkTexts;
};

// Without a manager the id has no meaning and the global default font is used.
TFontInfo* FontOf(CPaintManagerUI* pm, int id) {
  if (pm) return pm->GetFontInfo(id);
  return CPaintManagerUI::GetGlobalDefaultFontInfo();
}

// Markup parser: separate stacks per tag kind, so "<c><a></c>..</a>" works.
Parsed ParseMarkup(CPaintManagerUI* pm, const std::wstring& s, TFontInfo* baseFont, DWORD baseColor, bool html) {
  Parsed out;
  // The base values stay at the bottom of the stacks. Closing tags never pop them, so back() is
  // always valid and surplus closing tags do nothing.
  std::vector<TFontInfo*> fonts{baseFont};
  std::vector<DWORD> colors{baseColor};
  int bold = 0, italic = 0, underline = 0, link = -1;
  std::wstring pending;
  // Turns the collected characters into one run with the look in force. Offsets count UTF-8 bytes,
  // so they are taken from the converted text.
  auto flush = [&] {
    if (pending.empty()) return;
    std::string u = WideToUtf8(pending);
    size_t start = out.text.size();
    out.text += u;
    out.runs.push_back(
        Run{start, out.text.size(), fonts.back(), colors.back(), bold > 0, italic > 0, underline > 0, link});
    pending.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (!html || s[i] != L'<') {
      pending += s[i];
      continue;
    }
    size_t e = s.find(L'>', i);
    // A "<" that is never closed is ordinary text.
    if (e == std::wstring::npos) {
      pending += s[i];
      continue;
    }
    std::wstring tag = s.substr(i + 1, e - i - 1);
    bool close = !tag.empty() && tag[0] == L'/';
    if (close) tag.erase(0, 1);
    wchar_t kind = tag.empty() ? 0 : static_cast<wchar_t>(std::towlower(tag[0]));
    // A tag is one letter, alone or followed by a blank. "<bold>" is thus kept as text: only the
    // "<" is added here and the scan goes on with the next character.
    bool known = tag.size() == 1 || (tag.size() > 1 && tag[1] == L' ');
    // known is tested first because wcschr also matches the terminating zero, which is the kind of
    // an empty tag.
    if (!known || !std::wcschr(L"bfcaiun", kind)) {
      pending += s[i];
      continue;
    }
    // Skips the letter and the blank: "c #FF0000" leaves "#FF0000".
    std::wstring arg = tag.size() > 2 ? tag.substr(2) : L"";
    // The text so far belongs to the look before this tag, so it has to be stored before the
    // switch changes anything.
    flush();
    switch (kind) {
      // Counters let tags nest: after "<b><b></b>" the text is still bold. A surplus closing tag
      // stops at zero.
      case L'b': bold += close ? (bold > 0 ? -1 : 0) : 1; break;
      case L'i': italic += close ? (italic > 0 ? -1 : 0) : 1; break;
      case L'u': underline += close ? (underline > 0 ? -1 : 0) : 1; break;
      case L'n':
        if (!close) pending += L'\n';
        break;
      case L'f':
        if (close) {
          if (fonts.size() > 1) fonts.pop_back();
        } else
          fonts.push_back(FontOf(pm, static_cast<int>(std::wcstol(arg.c_str(), nullptr, 10))));
        break;
      case L'c':
        if (close) {
          if (colors.size() > 1) colors.pop_back();
        } else
          colors.push_back(CRenderEngine::ParseColor(arg.c_str()));
        break;
      case L'a':
        if (close) {
          // The flush above has already stored the link's text, so the current size is its end.
          if (link >= 0) out.linkRanges[link].second = out.text.size();
          link = -1;
        } else {
          link = static_cast<int>(out.linkTexts.size());
          out.linkTexts.push_back(CDuiString(arg));
          out.linkRanges.push_back({out.text.size(), out.text.size()});
        }
        break;
    }
    // Moves to the ">", and the loop's own step then passes it.
    i = e;
  }
  flush();
  // A link still open at the end reaches to the end of the text. This has to follow the last
  // flush, or the range would miss the final run.
  if (link >= 0) out.linkRanges[link].second = out.text.size();
  return out;
}

// Builds a new layout that the caller owns. It needs TextMutex held and a font with a description.
// Whatever it reads must also go into LayoutKey, otherwise the cache would return a layout made
// for other values.
PangoLayout* MakeLayout(const Parsed& p, TFontInfo* font, int width, UINT style, DWORD linkColor, int spacing = 0) {
  PangoLayout* layout = pango_layout_new(TextContext());
  pango_layout_set_font_description(layout, font->desc);
  pango_layout_set_text(layout, p.text.c_str(), static_cast<int>(p.text.size()));
  PangoAttrList* attrs = pango_attr_list_new();
  for (const Run& r : p.runs) {
    // Limits an attribute to the bytes of the run. The list takes ownership of it.
    auto add = [&](PangoAttribute* a) {
      a->start_index = static_cast<guint>(r.start);
      a->end_index = static_cast<guint>(r.end);
      pango_attr_list_insert(attrs, a);
    };
    // The font goes in first: for the same range later attributes win, so a bold or italic tag
    // still works on top of the run's own font.
    if (r.font && r.font != font && r.font->desc) add(pango_attr_font_desc_new(r.font->desc));
    DWORD c = r.link >= 0 ? linkColor : r.color;
    // Pango colours have 16 bits per channel, and 255 * 257 is 65535, the full value. Alpha is not
    // carried over.
    add(pango_attr_foreground_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257, (c & 0xFF) * 257));
    if (r.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (r.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (r.underline || r.link >= 0 || (r.font && r.font->bUnderline))
      add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  bool single = (style & DT_SINGLELINE) != 0;
  // Keeps line breaks in the text from starting a new line.
  if (single) pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (spacing > 0) pango_layout_set_spacing(layout, spacing * PANGO_SCALE);
  // Wrapping and cutting exclude each other, and DT_SINGLELINE switches wrapping off. WORD_CHAR
  // breaks inside a word only when the word does not fit on a line.
  if (width > 0 && (style & DT_WORDBREAK) && !single) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else if (width > 0 && (style & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_START_ELLIPSIS_UI))) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, (style & DT_START_ELLIPSIS_UI) ? PANGO_ELLIPSIZE_START : PANGO_ELLIPSIZE_END);
  }
  // Pango can align only within a width. Layouts without one are placed by DrawParsed.
  if (pango_layout_get_width(layout) > 0) {
    pango_layout_set_alignment(layout, (style & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                       : (style & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                            : PANGO_ALIGN_LEFT);
  }
  return layout;
}

DWORD LinkColorOf(CPaintManagerUI* pm) { return pm ? pm->GetDefaultLinkFontColor() : 0xFF0000FF; }

// Shaped text by everything that shapes it: text and runs, font, box width
// (when it wraps or cuts), style, link colour and line spacing. Shaping is the
// cost of drawing text; the same label is drawn again on every paint. Used
// under TextMutex only; realizing or releasing a font empties it.
class LayoutCache {
 public:
  ~LayoutCache() { Clear(); }
  PangoLayout* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Moves the entry to the front without copying it. List iterators stay valid through a splice,
    // so the index needs no update.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
  }
  // Takes over the layout.
  void Add(const std::string& key, PangoLayout* layout) {
    // When full, the entry unused for longest goes. Its key is still needed to clean the index, so
    // the list node is removed last. A layout handed out earlier may be freed here if nobody else
    // holds a reference.
    if (order_.size() >= kMaxLayouts) {
      g_object_unref(order_.back().second);
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, layout);
    index_[key] = order_.begin();
  }
  void Clear() {
    for (auto& e : order_) g_object_unref(e.second);
    order_.clear();
    index_.clear();
  }

 private:
  static constexpr size_t kMaxLayouts = 2048;
  std::list<std::pair<std::string, PangoLayout*>> order_;  // most recently used first
  std::unordered_map<std::string, std::list<std::pair<std::string, PangoLayout*>>::iterator> index_;
};

// The cache is never deleted, so it stays usable while other static objects are destroyed at exit.
LayoutCache& Layouts() {
  static auto* cache = new LayoutCache();
  return *cache;
}

void ClearLayouts() { Layouts().Clear(); }

// Appends the raw memory of a value. Types with padding must not be passed, as their unused bytes
// could make equal values differ; LayoutKey therefore adds the fields of a Run one at a time.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The width MakeLayout gives the layout: only wrapped or cut text depends on its box.
int LayoutWidth(int width, UINT style) {
  // These conditions must match those in MakeLayout. A plain label gives 0 for a box of 120 as
  // well as 200, so both share one layout.
  const bool single = (style & DT_SINGLELINE) != 0;
  if (width > 0 && (style & DT_WORDBREAK) && !single) return width;
  if (width > 0 && (style & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_START_ELLIPSIS_UI))) return width;
  return 0;
}

std::string LayoutKey(const Parsed& p, TFontInfo* font, int width, UINT style, DWORD linkColor, int spacing) {
  std::string key;
  key.reserve(p.text.size() + p.runs.size() * sizeof(Run) + 48);
  // The length in front marks where the text ends, so text bytes cannot be mistaken for the fields
  // that follow.
  AppendBytes(key, p.text.size());
  key += p.text;
  for (const Run& r : p.runs) {
    AppendBytes(key, r.start);
    AppendBytes(key, r.end);
    // Fonts are compared by address, not by content. This is why realizing, releasing or
    // overwriting a font has to empty the cache.
    AppendBytes(key, r.font);
    AppendBytes(key, r.color);
    AppendBytes(key, r.link);
    // Packs three flags into one byte: bold and underlined is 1 + 4 = 5.
    key += static_cast<char>((r.bold ? 1 : 0) | (r.italic ? 2 : 0) | (r.underline ? 4 : 0));
  }
  AppendBytes(key, font);
  AppendBytes(key, LayoutWidth(width, style));
  // Only flags that change the shaping or the alignment count. Vertical placement and clipping are
  // left to DrawParsed, so labels that differ only there share a layout.
  const UINT shaping = style & (DT_SINGLELINE | DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS |
                                DT_START_ELLIPSIS_UI | DT_CENTER | DT_RIGHT);
  AppendBytes(key, shaping);
  AppendBytes(key, linkColor);
  AppendBytes(key, spacing);
  return key;
}

// The shaped layout of the text, from the cache when it was shaped before; owned by the cache.
PangoLayout* SharedLayout(const Parsed& p, TFontInfo* font, int width, UINT style, DWORD linkColor, int spacing) {
  // The caller must hold TextMutex for as long as it uses the result and must not release it,
  // since adding or clearing entries can free it.
  std::string key = LayoutKey(p, font, width, style, linkColor, spacing);
  if (PangoLayout* cached = Layouts().Find(key)) return cached;
  PangoLayout* layout = MakeLayout(p, font, LayoutWidth(width, style), style, linkColor, spacing);
  Layouts().Add(key, layout);
  return layout;
}

// Measures, draws and locates links for all the text functions except MeasureTextWidth. With
// DT_CALCRECT it only resizes rc and sets the link count to 0. A font without a description leaves
// rc and the count untouched.
void DrawParsed(HDC hdc, TFontInfo* font, DWORD linkColor, RECT& rc, const Parsed& p, DWORD color, UINT style,
                RECT* links, int* linkCount, int spacing = 0) {
  if (!font || !font->desc) return;
  int width = rc.right - rc.left;
  std::lock_guard<std::mutex> lock(TextMutex());
  // Measuring without word wrap ignores the box, so the result is the natural width of the text
  // and not a cut one.
  PangoLayout* layout =
      SharedLayout(p, font, (style & DT_CALCRECT) && !(style & DT_WORDBREAK) ? 0 : width, style, linkColor, spacing);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int tw = logical.width, th = logical.height;
  // Empty text still takes up one line of the font.
  if (p.text.empty()) th = font->tmHeight;
  if (style & DT_CALCRECT) {
    // With a box width the alignment offset counts too: text 80 wide, centred in 200, starts at 60
    // and gives 140. The result is held to the box width.
    int w = (pango_layout_get_width(layout) > 0) ? std::min(width, logical.x + tw) : tw;
    rc.right = rc.left + w;
    rc.bottom = rc.top + th;
    if (linkCount) *linkCount = 0;
    return;
  }
  int x = rc.left, y = rc.top;
  // The layout has no width here, so pango did not align it. In a box from 10 to 110, text 40 wide
  // is centred at 10 + 30 = 40.
  if (pango_layout_get_width(layout) <= 0) {
    if (style & DT_CENTER)
      x = rc.left + (width - tw) / 2;
    else if (style & DT_RIGHT)
      x = rc.right - tw;
  }
  int height = rc.bottom - rc.top;
  // Text taller than the box sticks out evenly: height 30 in a box of 20 starts 5 above it.
  if (style & DT_VCENTER)
    y = rc.top + (height - th) / 2;
  else if (style & DT_BOTTOM)
    y = rc.bottom - th;
  // Without a device nothing is painted, but the link rectangles below can still be worked out.
  if (hdc) {
    cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
    cairo_save(cr);
    if (!(style & DT_NOCLIP)) {
      cairo_rectangle(cr, rc.left, rc.top, width, height);
      cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
  if (links && linkCount) {
    // linkCount carries the room in links on entry and the number of rectangles written on return.
    int max = *linkCount, n = 0;
    for (size_t i = 0; i < p.linkRanges.size() && n < max; ++i) {
      auto [b, e] = p.linkRanges[i];
      if (e <= b) continue;
      PangoRectangle r0, r1;
      // Positions come in pango units relative to the layout, so they are divided by PANGO_SCALE
      // and moved by x and y.
      pango_layout_index_to_pos(layout, static_cast<int>(b), &r0);
      // Position of the link's last character.
      const char* start = p.text.c_str();
      // The end of the range is exclusive. Stepping back one character, not one byte, lands on the
      // start of the last character even when it takes several bytes.
      const char* last = g_utf8_find_prev_char(start, start + e);
      pango_layout_index_to_pos(layout, static_cast<int>(last ? last - start : b), &r1);
      int l = std::min(r0.x, r1.x) / PANGO_SCALE, t = std::min(r0.y, r1.y) / PANGO_SCALE;
      int rr = std::max(r0.x + r0.width, r1.x + r1.width) / PANGO_SCALE;
      int bb = std::max(r0.y + r0.height, r1.y + r1.height) / PANGO_SCALE;
      // The link continues on a lower line, so one rectangle covers all its lines from the left
      // edge to at least the text width.
      if (r1.y > r0.y) {
        l = 0;
        rr = std::max(rr, logical.width);
      }
      links[n++] = RECT{x + l, y + t, x + rr, y + bb};
    }
    *linkCount = n;
  }
}

}  // namespace

void CRenderEngine::RealizeFont(TFontInfo* font, int dpi) {
  if (!font) return;
  std::lock_guard<std::mutex> lock(TextMutex());
  // Cached layouts are found by font address, and this font is about to change at the same
  // address.
  Layouts().Clear();
  if (font->desc) pango_font_description_free(font->desc);
  font->desc = pango_font_description_new();
  // A font the skin names by its own name is used when the process added it; every other name,
  // and every character that font lacks, falls back to the bundled family.
  const std::string named = WideToUtf8(font->sFontName.GetData());
  const std::string family =
      named.empty() || named == "default" ? std::string(kUIFontFamily) : named + "," + kUIFontFamily;
  pango_font_description_set_family(font->desc, family.c_str());
  // A skin may name any size: keep the pixel size where pango's fixed-point sizes cannot overflow.
  const long long wanted = static_cast<long long>(font->iSize) * dpi / 96;
  // Size 12 at 144 dpi gives 18 pixels. Zero or negative sizes become 1, and very large ones stop
  // at 4096.
  const int px = static_cast<int>(std::clamp<long long>(wanted, 1, kMaxFontPixels));
  // An absolute size is in device units, so the context's resolution does not scale it a second
  // time.
  pango_font_description_set_absolute_size(font->desc, px * PANGO_SCALE);
  pango_font_description_set_weight(font->desc, font->bBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font->desc, font->bItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Needs the finished description, as the metrics depend on family, size, weight and style.
  // TextContext may empty the cache but does not lock, so calling it under the lock is fine.
  PangoFontMetrics* m = pango_context_get_metrics(TextContext(), font->desc, nullptr);
  // Ascent and descent are rounded separately and then added, so tmHeight is a whole number of
  // pixels.
  font->tmAscent = PANGO_PIXELS(pango_font_metrics_get_ascent(m));
  font->tmHeight = font->tmAscent + PANGO_PIXELS(pango_font_metrics_get_descent(m));
  pango_font_metrics_unref(m);
}

// Setting the description to null makes a second release do nothing, and drawing with the font
// returns early until it is realized again.
void CRenderEngine::ReleaseFont(TFontInfo* font) {
  if (!font || !font->desc) return;
  std::lock_guard<std::mutex> lock(TextMutex());
  Layouts().Clear();
  pango_font_description_free(font->desc);
  font->desc = nullptr;
}

void CRenderEngine::CopyFont(const TFontInfo& from, TFontInfo* to) {
  if (!to) return;
  std::lock_guard<std::mutex> lock(TextMutex());
  Layouts().Clear();
  // The assignment below overwrites the pointer, so the old description is kept here in order to
  // be freed.
  PangoFontDescription* own = to->desc;
  *to = from;
  if (own) pango_font_description_free(own);
  // Each font needs its own description. Sharing the pointer would have both fonts free the same
  // one.
  to->desc = from.desc ? pango_font_description_copy(from.desc) : nullptr;
}

// Treats the text as plain, so "<b>" shows up as written. rc changes only with DT_CALCRECT, where
// it receives the measured size.
void CRenderEngine::DrawText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style) {
  Parsed p = ParseMarkup(pm, text ? text : L"", FontOf(pm, font), color, false);
  DrawParsed(hdc, FontOf(pm, font), LinkColorOf(pm), rc, p, color, style, nullptr, nullptr);
}

// For callers that hold a font and have no manager. A null font falls back to the global default.
void CRenderEngine::DrawText(HDC hdc, TFontInfo* font, RECT& rc, LPCTSTR text, DWORD color, UINT style) {
  if (!font) font = CPaintManagerUI::GetGlobalDefaultFontInfo();
  Parsed p = ParseMarkup(nullptr, text ? text : L"", font, color, false);
  DrawParsed(hdc, font, LinkColorOf(nullptr), rc, p, color, style, nullptr, nullptr);
}

void CRenderEngine::DrawHtmlText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, RECT* links,
                                 CDuiString* linkTexts, int& linkCount, int font, UINT style) {
  Parsed p = ParseMarkup(pm, text ? text : L"", FontOf(pm, font), color, true);
  // Passes the room in the caller's arrays and comes back as the number of links placed. When only
  // measuring, it comes back as 0.
  int n = linkCount;
  DrawParsed(hdc, FontOf(pm, font), LinkColorOf(pm), rc, p, color, style, links, &n);
  if (linkTexts)
    for (int i = 0; i < n && i < static_cast<int>(p.linkTexts.size()); ++i) linkTexts[i] = p.linkTexts[i];
  linkCount = links ? n : 0;
}

void CRenderEngine::DrawColoredText(HDC hdc, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color,
                                    const std::vector<TTextColorRange>& ranges, int font, UINT style, int lineSpacing) {
  std::wstring s = text ? text : L"";
  TFontInfo* f = FontOf(pm, font);
  Parsed p;
  // One run per stretch of equal colour; the last range covering a character wins.
  size_t i = 0;
  while (i < s.size()) {
    auto colorAt = [&](size_t k) {
      // Ranges are half-open and count wide characters. On ten characters, red for 0 to 5 and then
      // blue for 3 to 8 gives the runs 0 to 3 red, 3 to 8 blue and 8 to 10 in the base colour.
      DWORD c = color;
      for (const auto& r : ranges)
        if (static_cast<int>(k) >= r.start && static_cast<int>(k) < r.end) c = r.color;
      return c;
    };
    DWORD c = colorAt(i);
    size_t j = i + 1;
    while (j < s.size() && colorAt(j) == c) ++j;
    // i and j count characters while runs need UTF-8 bytes, so the offsets come from the growing
    // text.
    size_t start = p.text.size();
    p.text += WideToUtf8(s.substr(i, j - i));
    p.runs.push_back(Run{start, p.text.size(), f, c, false, false, false, -1});
    i = j;
  }
  DrawParsed(hdc, f, LinkColorOf(pm), rc, p, color, style, nullptr, nullptr, lineSpacing);
}

// Measures the text as one line, whatever the style says about wrapping. The large box is no
// limit: without DT_WORDBREAK, DrawParsed measures at the natural width. Colours do not affect the
// size and are passed as 0.
SIZE CRenderEngine::GetTextSize(HDC, CPaintManagerUI* pm, LPCTSTR text, int font, UINT style) {
  RECT rc{0, 0, 9999, 9999};
  Parsed p = ParseMarkup(pm, text ? text : L"", FontOf(pm, font), 0, false);
  DrawParsed(nullptr, FontOf(pm, font), LinkColorOf(pm), rc, p, 0,
             (style & ~DT_WORDBREAK) | DT_CALCRECT | DT_SINGLELINE, nullptr, nullptr);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Shapes the text afresh and leaves the cache alone. With line breaks in the text the result is
// the width of the widest line, in whole pixels. Null text or a font that was not realized gives
// 0.
int CRenderEngine::MeasureTextWidth(TFontInfo* font, LPCTSTR text) {
  if (!font || !font->desc || !text) return 0;
  std::lock_guard<std::mutex> lock(TextMutex());
  PangoLayout* layout = pango_layout_new(TextContext());
  pango_layout_set_font_description(layout, font->desc);
  std::string u = WideToUtf8(text);
  pango_layout_set_text(layout, u.c_str(), static_cast<int>(u.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return w;
}

// Runs the same parser as DrawHtmlText and keeps only the text, so both agree on what a tag is:
// "<n>" becomes a line break and unknown tags stay. The null font does no harm because no layout
// is built.
CDuiString CRenderEngine::StripHtml(LPCTSTR text) {
  Parsed p = ParseMarkup(nullptr, text ? text : L"", nullptr, 0, true);
  return CDuiString(Utf8ToWide(p.text));
}

}  // namespace DuiLib
