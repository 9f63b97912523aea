// The picture quality the user chose (0 automatic, 1 HD, 2 normal, 3 high speed, 4 fastest): the two
// quality buttons (title bar and full screen) say it, the pop-up under the button changes it, and the
// pad's stream gets each new level.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class CSetqualityUI;

class PictureQuality {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<void(int level)> applyLevel;  // to the stream, when it plays
  };

  PictureQuality(DuiLib::CPaintManagerUI& pm, Sink sink) : pm_(pm), sink_(std::move(sink)) {}

  // Makes the pop-up; a pop-up that could not be made leaves the buttons as they are.
  void Create();
  // The window's last message.
  void Destroy();
  CSetqualityUI* Popup() const { return popup_; }
  int Level() const { return level_; }
  void SetLevel(int level);
  bool PopupShown() const;
  void HidePopup();
  // Under the quality button in force (the full-screen one in full screen), the level marked.
  void ShowPopup(bool fullScreen, int titleHeight);
  // The quality button's click: shows the pop-up or hides it.
  void TogglePopup(bool fullScreen, int titleHeight);

 private:
  DuiLib::CPaintManagerUI& pm_;
  Sink sink_;
  CSetqualityUI* popup_ = nullptr;
  int level_ = 0;
};
