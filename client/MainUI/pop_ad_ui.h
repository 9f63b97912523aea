// The home advert over the main window: the advert's picture at the button's height, a close square at
// its top right, and the advert's link opened in the system browser (web addresses only).
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"

class PopAdUI : public WndBaseUI {
 public:
  PopAdUI(HWND owner, const std::string& picturePath, const ActivityPictureInfo& advert, bool fromSideBar);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  int PictureWidth() const { return pictureWidth_; }

 private:
  void Report(const char* event) const;
  void Layout();

  ActivityPictureInfo advert_;
  bool fromSideBar_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
};

namespace mainui {
// Width and height of a PNG file's picture; false when the file is no PNG that reads.
bool PngSize(const std::string& path, int& width, int& height);
}  // namespace mainui
