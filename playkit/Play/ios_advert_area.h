// The advert area of an iOS pad of grade "1": once a window, the main window hears of it (3034), the
// area opens under the video with the window grown by it so the video keeps its size, and the advert
// of the window's direction is asked for; the answer's text shows in the area. A window switched to
// another pad closes it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class IosAdvertArea {
 public:
  static constexpr int kHeight = 36;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<void(int width, int height)> resizeClient;
    std::function<void()> relayout;
    std::function<void()> askAdvert;
  };

  IosAdvertArea(DuiLib::CPaintManagerUI& pm, Sink sink) : pm_(pm), sink_(std::move(sink)) {}

  // True when the area opened now: the pad is such a pad and the window had no area yet.
  bool Open(const std::string& padType, const std::string& padGrade);
  void Show(const std::wstring& text);
  // The window leaves its pad: an open area goes, the window shrinks by it, the advert text is cleared.
  // True when an area was open.
  bool Close();

 private:
  DuiLib::CPaintManagerUI& pm_;
  Sink sink_;
  bool open_ = false;
};
