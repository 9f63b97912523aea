// The device area's view bar: list or tiles, landscape or portrait tiles, the
// tile size in six steps, and the task button with its badge. A bar too narrow
// for its buttons offers the hidden ones in its "more" menu. The view is kept
// in the user's "System.ini".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devicelist/PadPopMenuUI.h"
#include "devicelist/pop_view_list_wnd.h"
#include "duilib/Core/UIContainer.h"

class PadCenterMenuNofiy {
 public:
  virtual ~PadCenterMenuNofiy() = default;
  virtual void OnTaskNotice(int first, int second) = 0;
  // 1 list, else tiles.
  virtual void OnViewModeChanged(int mode) = 0;
  virtual void OnViewDirectionChanged() = 0;
  virtual void OnViewSizeChanged() = 0;
};

class PadCenterMenu : public DuiLib::CHorizontalLayoutUI, public PopViewListWndNotify, public PadPopMenuUINofity {
 public:
  static constexpr int kListMode = 1;
  static constexpr int kTilesMode = 0;
  static constexpr int kLandscape = 0;
  static constexpr int kPortrait = 1;

  PadCenterMenu(DuiLib::CPaintManagerUI* pm, HWND owner);
  ~PadCenterMenu() override;

  void SetPage(PadCenterMenuNofiy* page) { page_ = page; }
  // Reads the saved view (an empty settings path reads nothing) and tells the page.
  void ApplySavedView();
  void SaveView();
  // Which buttons the width holds (device pixels); the spacers get their new widths.
  void LayOut(int width, DuiLib::CControlUI* leftSpacer, DuiLib::CControlUI* rightSpacer);
  // The device area hands every notification of its window here first; true when it was the bar's.
  bool Notify(DuiLib::TNotifyUI& msg);

  int ViewMode() const { return viewMode_; }
  int Direction() const { return direction_; }
  int SizeIndex() const { return sizeIndex_; }
  int ShownItems() const { return shownItems_; }
  // The size pop-up's choice (a percent).
  void OnSizeChosen(int percent);
  void SetTaskCount(int count);
  PadPopMenuUI* MoreMenu() const { return more_.get(); }
  void OpenMoreMenu();
  // The size button's pop-up: fewer choices while the option row shows some of the sizes.
  void OpenSizePopup();
  PopViewListWnd* SizePopup() const { return sizePopup_.get(); }
  // The cursor moved over the owner window (client point): the size pop-up closes once the cursor
  // has left both the size button and the pop-up.
  void MouseMoved(POINT client);

  // PopViewListWndNotify
  void OnViewSizeChosen(int percent) override { OnSizeChosen(percent); }

  // PadPopMenuUINofity
  void ShowTaskWindow(int x, int y) override;
  void MenuClosing() override;
  int SubMenuItems(int type, int& width, std::vector<std::wstring>& items) override;
  void SubMenuChoice(int type, int index) override;

  void SetPos(RECT rc, bool needInvalidate = true) override;

 private:
  DuiLib::CControlUI* Find(const wchar_t* name);
  int Need(DuiLib::CControlUI* c) const;
  void UpdateModeButton();
  void UpdateDirectionButton();
  void ToggleDirection();
  void SelectSizeOptions(int percent);
  // Dark while the button shows the size of its tag (or when forced), else grey.
  void ColourSizeText(bool forced);

  DuiLib::CPaintManagerUI* pm_;
  HWND owner_;
  PadCenterMenuNofiy* page_ = nullptr;
  DuiLib::CControlUI* mode_ = nullptr;
  DuiLib::CControlUI* direct_ = nullptr;
  DuiLib::CControlUI* optionRow_ = nullptr;
  DuiLib::CControlUI* size_ = nullptr;
  DuiLib::CControlUI* moreButton_ = nullptr;
  DuiLib::CControlUI* badge_ = nullptr;
  DuiLib::CControlUI* taskPart_ = nullptr;
  int leftSpacerWidth_ = 0;  // the skin's, unscaled
  std::unique_ptr<PadPopMenuUI> more_;
  std::unique_ptr<PopViewListWnd> sizePopup_;
  int viewMode_ = kTilesMode;
  int direction_ = kPortrait;
  int sizeIndex_ = 0;
  int shownItems_ = 4;
  int laidOutWidth_ = -1;
  std::string iniPath_;  // the signed-in user's settings file, kept for saving after sign-out
};
