// The user at the display: sees the top-level windows (class, title, place), clicks and types
// through XTest in a user's order, and takes screenshots. One connection of its own, as another
// program on the desktop has.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zu::journey {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int CenterX() const { return x + width / 2; }
  int CenterY() const { return y + height / 2; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct SeenWindow {
  ::Window id = 0;
  std::string instance, windowClass;  // WM_CLASS
  std::string title;                  // _NET_WM_NAME, or WM_NAME
  ScreenRect rect;                    // client area on the screen
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }  // 0xRRGGBB
  uint32_t& At(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  bool SavePng(const std::string& path) const;
  bool SameAs(const Image& other) const { return pixels_ == other.pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Each channel within tolerance.
bool ColorNear(uint32_t a, uint32_t b, int tolerance);

class XUser {
 public:
  explicit XUser(const std::string& display);
  ~XUser();
  XUser(const XUser&) = delete;
  XUser& operator=(const XUser&) = delete;
  bool connected() const { return d_ != nullptr; }
  Display* display() const { return d_; }

  // The mapped top-level windows, topmost last.
  std::vector<SeenWindow> Windows();
  std::optional<SeenWindow> FindWindow(const std::function<bool(const SeenWindow&)>& match);
  std::optional<SeenWindow> Refresh(const SeenWindow& window);  // its place now, nothing once gone
  std::string Describe();                                       // every window, for a failure's message

  void MoveTo(int x, int y);
  // A press held briefly: a window manager may take a quick click on a caption for the start of a move.
  void Click(int x, int y, int holdMs = 120);
  void DoubleClick(int x, int y);
  // The right button, pressed and released at a point (a context menu).
  void RightClick(int x, int y);
  void Press(int x, int y);
  void Release(int x, int y);
  void Drag(int fromX, int fromY, int toX, int toY);

  void KeyDown(KeySym key);
  void KeyUp(KeySym key);
  void Key(KeySym key);
  // Modifiers go down first and up last, in the order a hand presses them: Ctrl down, V down, V up, Ctrl up.
  void Chord(const std::vector<KeySym>& modifiers, KeySym key);
  // By keycode, the way a keyboard sends it; what it means is left to NumLock's state.
  void KeyCode(unsigned keycode);
  unsigned KeycodeOf(KeySym key);
  // Printable ASCII, each character with Shift where its key needs it.
  void Type(const std::string& text);
  void SetNumLock(bool on);

  // What another program gets when it pastes: the CLIPBOARD selection's text, nothing when no one
  // owns it or the owner does not answer within the deadline.
  std::optional<std::string> ClipboardText(double seconds = 5);

  Image Screenshot();
  Image Screenshot(const ScreenRect& area);
  // Whether the program has drawn the window within the deadline. A window it has not yet drawn shows
  // what lay beneath it, stands still, and takes no click where its controls will be: a patch painted
  // into it is painted over once the program answers the exposure sent with it, which it can only do
  // from pixels it drew.
  bool Drawn(const SeenWindow& window, double seconds);

 private:
  void Flush();
  Display* d_ = nullptr;
};

}  // namespace zu::journey
