// The pop-up list of the tool-bar items that do not fit in the bar, opened
// from its last button.
#pragma once

#include <vector>

#include "playkit/Play/ToolBar/tool_bar_data.h"
#include "playkit/Play/ToolBar/tool_bar_observer.h"
#include "duilib/UIlib.h"

class MoreBarWnd : public DuiLib::WindowImplBase {
 public:
  static constexpr int kRowHeight = 32;
  static constexpr int kWidth = 148;

  // recordBarShown: the window shows its record bar at the bottom, which the list keeps clear of.
  MoreBarWnd(HWND parent, ToolBarObsrver* observer, bool recordBarShown);
  ~MoreBarWnd() override;

  LPCTSTR GetWindowClassName() const override { return _T("MoreBarWnd"); }
  UINT GetClassStyle() const override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  void SetItems(const std::vector<ToolBarItem>& items);
  void SetStateImages(bool landscape, int shotCountdown, bool newShot);
  // The play window's height without DPI scaling, which the list must not pass.
  void SetWindowHeight(int height) { windowHeight_ = height; }
  // Shows the list to the left of the anchor (screen rectangle), or hides it when shown.
  void Toggle(const RECT& anchor);
  bool IsShown() const;
  std::vector<DuiLib::CDuiString> Names() const;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/MoreBarWnd.xml"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyStateImages();

  ToolBarObsrver* observer_;
  bool recordBarShown_;
  std::vector<ToolBarItem> items_;
  int windowHeight_ = 0;
  bool landscape_ = false;
  int shotCountdown_ = 0;
  bool newShot_ = false;
};
