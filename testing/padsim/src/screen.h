// The pad's screen: what a person watching the stream reads, drawn with cairo into 32-bit pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "camera_decoder.h"
#include "padsim/pad_apps.h"

namespace zu::padsim {

// The card that lists the settings the service gave the pad.
inline constexpr uint32_t kProfileCardColour = 0x37474F;

struct TouchMark {
  double x = 0;  // 0..1 across the screen as the client sees it
  double y = 0;
  bool down = true;  // still pressed
};

struct ScreenState {
  std::string padCode;
  std::string lastText;
  std::string lastKey;
  std::string clipboard;
  std::deque<TouchMark> touches;  // oldest first
  int64_t frameNumber = 0;
  int64_t captureTimeUs = 0;                  // wall clock, microseconds since 1970
  std::shared_ptr<const CameraThumb> camera;  // the newest picture of the client's camera
  std::vector<std::string> profile;           // the settings the service gave the pad, a line each
  std::string live;                           // what the service made the pad play, as the screen says it
  std::shared_ptr<const CameraThumb> stream;  // a pulled stream's first picture, or a played file's newest
  std::string streamLabel;                    // the words under that picture
  std::vector<std::string> files;             // names of the files the pad received
  std::vector<std::string> installedApps;     // labels of the apps installed from them
  std::vector<AppTile> apps;                  // installed apps, in the first tiles
  static constexpr size_t kMaxTouchMarks = 24;
  void AddTouch(const TouchMark& mark);
};

class Screen {
 public:
  Screen(int width, int height);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void Draw(const ScreenState& state);
  const uint8_t* Pixels() const;
  int Stride() const;
  // The texts the last Draw wrote, in drawing order.
  const std::vector<std::string>& Texts() const { return texts_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void DrawText(const std::string& text, double x, double y, double size, uint32_t colour, double maxWidth);
  void DrawCamera(const CameraThumb& camera, double unit);  // screen_camera.cpp
  void DrawProfile(const std::vector<std::string>& lines, double top, double unit);
  void DrawPicture(const CameraThumb& picture, double x, double y, double width);
  void DrawStream(const CameraThumb& picture, const std::string& label, double unit);  // screen_live.cpp
  int width_, height_;
  std::vector<std::string> texts_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace zu::padsim
