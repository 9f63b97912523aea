/*
 * Paints one frame of the pad's display from a ScreenState into an in-memory cairo surface. Draw
 * works from back to front: background, status bar, app tiles, text lines, touch marks, then the
 * profile card and the pictures, so later parts cover earlier ones. DrawText puts the words on the
 * surface and also keeps them for Texts(), a list that Draw empties at its start. Pixels and
 * Stride then give the caller the raw rows, which the next Draw overwrites.
 */
#include "screen.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "padsim/simulator.h"

namespace zu::padsim {
namespace {

// Splits 0xRRGGBB into cairo's 0..1 channels: 0xE53935 becomes 229/255, 57/255 and 53/255, about
// 0.90, 0.22 and 0.21.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Gives the local time of day. The milliseconds come straight from timeUs: 1234567 gives 1234 %
// 1000 = 234.
std::string ClockText(int64_t timeUs, bool withMillis) {
  const time_t seconds = static_cast<time_t>(timeUs / 1000000);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char text[32];
  if (withMillis)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(timeUs / 1000 % 1000));
  else
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// Fills for tiles that have no app, picked by index modulo the array size, so the ninth tile
// starts again with the first colour.
constexpr uint32_t kTileColours[] = {0xE53935, 0x43A047, 0xFB8C00, 0x8E24AA, 0x00ACC1, 0xFDD835, 0x6D4C41, 0x3949AB};
constexpr uint32_t kTextColour = 0xECEFF1;
constexpr uint32_t kTouchColour = 0xFF4081;

}  // namespace

static std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void ScreenState::AddTouch(const TouchMark& mark) {
  touches.push_back(mark);
  while (touches.size() > kMaxTouchMarks) touches.pop_front();
}

// surface_ is declared before cr_ in the class and so is built first, which cr_ depends on.
Screen::Screen(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {}

Screen::~Screen() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// cairo may hold back drawing, so the flush has to come before the bytes are read. The memory
// stays the surface's and ends with this Screen.
const uint8_t* Screen::Pixels() const {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int Screen::Stride() const { return cairo_image_surface_get_stride(surface_); }

void Screen::DrawText(const std::string& text, double x, double y, double size, uint32_t colour, double maxWidth) {
  // Stored whole, before Pango cuts it to maxWidth with an ellipsis, so Texts() can hold more than
  // the picture shows.
  texts_.push_back(text);
  PangoLayout* layout = pango_cairo_create_layout(cr_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "WenQuanYi Micro Hei,Sans");
  // Pango counts in units of 1/PANGO_SCALE. The floor of 4 keeps text on a tiny screen from
  // shrinking to nothing.
  pango_font_description_set_absolute_size(font, std::max(size, 4.0) * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  SetColour(cr_, colour);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

void Screen::Draw(const ScreenState& s) {
  texts_.clear();
  const double w = width_, h = height_;
  const double unit = std::min(w, h) / 24.0;  // text and margins scale with the short side
  SetColour(cr_, kBackgroundColour);
  cairo_paint(cr_);

  const double bar = h / kStatusBarHeightDivisor;
  SetColour(cr_, kStatusBarColour);
  cairo_rectangle(cr_, 0, 0, w, bar);
  cairo_fill(cr_);
  const double barText = bar * 0.55;
  DrawText(ClockText(s.captureTimeUs, false), unit * 0.5, (bar - barText * 1.25) / 2, barText, kTextColour, w / 2);
  DrawText(s.padCode, w / 2, (bar - barText * 1.25) / 2, barText, kTextColour, w / 2 - unit * 0.5);

  // App tiles: four across in portrait, six in landscape.
  const int columns = w > h ? 6 : 4, rows = w > h ? 2 : 4;
  const double gap = unit, gridTop = bar + gap;
  // Tiles as wide as the columns allow, but short enough to leave room for the text lines below.
  const double gridRoom = h * (w > h ? 0.58 : 0.72) - gridTop - rows * gap * 2;
  // The smaller limit wins. At 1280 by 720 the gap is 30: the width allows (1280 - 210) / 6 = 178,
  // but the height less than 134, so the height decides.
  const double tile = std::min((w - gap * (columns + 1)) / columns, gridRoom / rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int index = r * columns + c;
      const double x = gap + c * (tile + gap), y = gridTop + r * (tile + gap * 2);
      // Apps past the last tile, the 16th in portrait or the 12th in landscape, are not drawn.
      const bool installed = static_cast<size_t>(index) < s.apps.size();
      const bool running = installed && s.apps[index].running;
      SetColour(cr_, installed ? (running ? kRunningAppColour : kStoppedAppColour)
                               : kTileColours[index % std::size(kTileColours)]);
      cairo_rectangle(cr_, x, y, tile, tile);
      cairo_fill(cr_);
      if (installed) {
        // An installed app reads its name under the tile and its state inside it.
        DrawText(running ? "running" : "stopped", x + unit * 0.2, y + tile / 2 - unit * 0.5, unit * 0.8, kTextColour,
                 tile - unit * 0.4);
        DrawText(s.apps[index].name, x, y + tile, unit * 0.8, kTextColour, tile);
        continue;
      }
      char label[16];
      std::snprintf(label, sizeof label, "App %d", index + 1);
      DrawText(label, x, y + tile, unit * 0.8, kTextColour, tile);
    }
  }

  const double line = unit * 1.6;
  double y = gridTop + rows * (tile + gap * 2) + gap;
  const double textWidth = w - 2 * unit;
  DrawText("Text: " + s.lastText, unit, y, unit, kTextColour, textWidth);
  // y moves on inside the argument, so a line that is left out, as the live one can be, leaves no
  // gap.
  DrawText("Key: " + s.lastKey, unit, y += line, unit, kTextColour, textWidth);
  DrawText("Clipboard: " + s.clipboard, unit, y += line, unit, kTextColour, textWidth);
  // What the pad plays as its live source: the service's file or stream, else the client's camera.
  const std::string live = !s.live.empty() ? s.live : s.camera ? std::string("Live: camera") : std::string();
  if (!live.empty()) DrawText(live, unit, y += line, unit, kTextColour, textWidth);
  DrawText("Files: " + JoinNames(s.files), unit, y += line, unit, kTextColour, textWidth);
  DrawText("Installed: " + JoinNames(s.installedApps), unit, y += line, unit, kTextColour, textWidth);
  char frame[96];
  std::snprintf(frame, sizeof frame, "Frame %lld  captured %s", static_cast<long long>(s.frameNumber),
                ClockText(s.captureTimeUs, true).c_str());
  // Placed from the bottom edge, apart from the running y of the lines above.
  DrawText(frame, unit, h - line * 1.5, unit, kTextColour, textWidth);

  // Touch marks: a ring where each point landed, filled while it is still pressed.
  const double radius = unit * 0.9;
  for (const TouchMark& t : s.touches) {
    // Drops any current point left by the text, which cairo_arc would otherwise join to the ring
    // with a straight line.
    cairo_new_path(cr_);
    cairo_arc(cr_, t.x * w, t.y * h, radius, 0, 6.283185307);
    SetColour(cr_, kTouchColour, t.down ? 0.9 : 0.5);
    if (t.down)
      cairo_fill(cr_);
    else {
      cairo_set_line_width(cr_, unit * 0.25);
      cairo_stroke(cr_);
    }
  }
  if (!s.profile.empty()) DrawProfile(s.profile, gridTop + (tile + gap * 2), unit);
  if (s.camera) DrawCamera(*s.camera, unit);
  if (s.stream) DrawStream(*s.stream, s.streamLabel, unit);
  cairo_surface_flush(surface_);
}

// The card grows with its lines and is not clipped: with unit 30, three lines need 2 * 18 + 3 *
// 37.5 = 148.5 pixels.
void Screen::DrawProfile(const std::vector<std::string>& lines, double top, double unit) {
  // A card over the app grid below its first row, as a settings notice would stand.
  const double line = unit * 1.25, margin = unit * 0.6;
  const double height = margin * 2 + line * static_cast<double>(lines.size());
  SetColour(cr_, kProfileCardColour);
  cairo_rectangle(cr_, unit, top, width_ - 2 * unit, height);
  cairo_fill(cr_);
  double y = top + margin;
  for (const std::string& text : lines) {
    DrawText(text, unit + margin, y, unit * 0.85, kTextColour, width_ - 2 * (unit + margin));
    y += line;
  }
}

}  // namespace zu::padsim
