/*
 * Builds the buttons of a vertical tool bar from the item list and turns clicks on them into
 * observer calls. Layout empties the list, adds the buttons that fit the height, hands the rest to
 * the more bar and then has ApplyStateImages set the images for orientation, screenshot countdown
 * and new-shot mark. The setters store that state in members, so it outlives the buttons that a
 * later Layout replaces. An item's name ties everything together: it finds the button, picks its
 * image and selects the command.
 */
#include "playkit/Play/ToolBar/tool_bar_ui.h"

#include <string>

#include "playkit/Play/ToolBar/more_bar_wnd.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

// These must stay equal to the item names and to the strings in kCommands, or the button keeps its
// plain image while its click still works.
constexpr wchar_t kScreenshotName[] = L"btn_req_screenshot";
constexpr wchar_t kShotDirName[] = L"btn_open_screenshot_dir";
constexpr wchar_t kOrientationName[] = L"btn_change_portait";

CDuiString Format(const wchar_t* format, const wchar_t* file) {
  wchar_t text[256];
  swprintf(text, 256, format, file);
  return text;
}

}  // namespace

namespace toolbar_images {

// The dest box differs by bar: 24 x 24 pixels inside a 32-pixel tool button, 20 x 20 in a row of
// the more bar.
CDuiString Plain(const CDuiString& file, bool toolBar) {
  return Format(toolBar ? L"file='%ls' dest='4,4,28,28'" : L"file='%ls' dest='8,4,28,24'", file.GetData());
}

CDuiString Countdown(int seconds, bool toolBar) {
  wchar_t text[96];
  swprintf(
      text, 96,
      toolBar ? L"file='PlayUI/img/delay%d.png' dest='4,4,28,28'" : L"file='PlayUI/img/delay%d.png' dest='8,4,28,24'",
      seconds);
  return text;
}

CDuiString NewShot(bool toolBar) {
  return toolBar ? L"file='PlayUI/img/toolbar/dir-red.png' dest='4,4,28,28'"
                 : L"file='PlayUI/img/moreBar/dir-red.png' dest='8,4,28,24'";
}

CDuiString Orientation(bool landscape, bool toolBar) {
  if (toolBar) return Plain(landscape ? L"PlayUI/img/toolbar/landscape.png" : L"PlayUI/img/toolbar/portrait.png", true);
  return landscape ? L"file='PlayUI/img/moreBar/landscape.png' dest='8,4,28,24'"
                   : L"file='PlayUI/img/moreBar/portrait.png' dest='8,4,28,24'";
}

}  // namespace toolbar_images

ToolBarUI::ToolBarUI(CPaintManagerUI* paintManager, ToolBarObsrver* observer)
    : ContainerBase(paintManager, L"PlayUI/xml/ToolBarUI.xml"), observer_(observer) {
  LoadItems();
  if (paintManager_) list_ = dynamic_cast<CContainerUI*>(paintManager_->FindSubControlByName(this, L"vlay_toolbar"));
  if (!list_) PLOG_E("vlay_toolbar is missing");
}

void ToolBarUI::Reload() {
  LoadItems();
  // Before the first Layout the height is 0, so the items are loaded but no buttons are made yet.
  if (height_ > 0) Layout(height_);
}

CButtonUI* ToolBarUI::AddButton(const ToolBarItem& item) {
  auto* button = new CButtonUI();
  button->SetName(item.name);
  button->SetFixedWidth(kButtonSize);
  button->SetFixedHeight(kButtonSize);
  // The bottom padding of 43 - 32 = 11 makes each button take one full pitch, which the fitting
  // test in Layout counts on.
  button->SetPadding(RECT{4, 0, 4, kButtonPitch - kButtonSize});
  button->SetAttribute(L"cursor", L"hand");
  button->SetAttribute(L"hotbkcolor", L"#FF3A4055");
  button->SetAttribute(L"borderround", L"4,4");
  // The item's text shows beside the button in the window's tip pop-up.
  button->SetUserData(item.text);
  button->SetNormalImage(toolbar_images::Plain(item.toolBarImage, true));
  list_->Add(button);
  return button;
}

void ToolBarUI::Layout(int height) {
  height_ = height;
  SetFixedHeight(height);
  if (!list_) return;
  // The old buttons go here, so a button pointer must not be kept across a Layout.
  list_->RemoveAll();
  moreNames_.clear();
  std::vector<ToolBarItem> rest;
  const ToolBarItem* more = nullptr;
  std::vector<const ToolBarItem*> buttons;
  for (const ToolBarItem& item : items_) {
    // The more button is held back from the count, since it is added last and just when something
    // is left over.
    if (item.name == kOpenMoreName) {
      more = &item;
      continue;
    }
    buttons.push_back(&item);
  }
  size_t shown = 0;
  // Button number shown ends at shown * 43 + 32 and must leave another 32 below it. With height
  // 200 the limit is 168: the fourth button ends at 161 and fits, a fifth would end at 204, so
  // four are shown.
  while (shown < buttons.size() && height - kButtonSize >= static_cast<int>(shown) * kButtonPitch + kButtonSize)
    AddButton(*buttons[shown++]);
  for (size_t i = shown; i < buttons.size(); ++i) {
    rest.push_back(*buttons[i]);
    moreNames_.push_back(buttons[i]->name);
  }
  if (!rest.empty() && more) AddButton(*more);
  // The more bar gets its items before ApplyStateImages passes it the state, so the new rows
  // receive current images. An empty rest clears the rows of an earlier, lower layout.
  if (moreBar_) moreBar_->SetItems(rest);
  ApplyStateImages();
  NeedUpdate();
}

std::vector<CDuiString> ToolBarUI::ShownNames() const {
  std::vector<CDuiString> names;
  if (!list_) return names;
  for (int i = 0; i < list_->GetCount(); ++i) names.push_back(list_->GetItemAt(i)->GetName());
  return names;
}

CDuiString ToolBarUI::ImageOf(const ToolBarItem& item) const {
  // At 3 seconds left this gives delay3.png; at 0 the button falls through to its plain image.
  if (item.name == kScreenshotName && shotCountdown_ > 0) return toolbar_images::Countdown(shotCountdown_, true);
  if (item.name == kShotDirName && newShot_) return toolbar_images::NewShot(true);
  if (item.name == kOrientationName) return toolbar_images::Orientation(landscape_, true);
  return toolbar_images::Plain(item.toolBarImage, true);
}

void ToolBarUI::ApplyStateImages() {
  if (list_) {
    for (const ToolBarItem& item : items_) {
      // Items that went to the more bar have no button in list_ and are skipped. A non-null list_
      // implies a paint manager, because the constructor finds the list through it.
      auto* button = dynamic_cast<CButtonUI*>(paintManager_->FindSubControlByName(list_, item.name));
      if (!button) continue;
      button->SetNormalImage(ImageOf(item));
      // No new screenshot while the last one's wait counts down.
      if (item.name == kScreenshotName) button->SetEnabled(shotCountdown_ == 0);
    }
  }
  if (moreBar_) moreBar_->SetStateImages(landscape_, shotCountdown_, newShot_);
}

void ToolBarUI::RescaleImages() {
  // The image descriptors are read again at the paint manager's scale in force.
  ApplyStateImages();
  NeedUpdate();
}

void ToolBarUI::SetLandscape(bool landscape) {
  landscape_ = landscape;
  ApplyStateImages();
}

void ToolBarUI::SetShotCountdown(int seconds) {
  // Negative values become 0, since the screenshot button is enabled again just when the count
  // equals 0.
  shotCountdown_ = seconds > 0 ? seconds : 0;
  ApplyStateImages();
}

void ToolBarUI::SetNewShotMark(bool on) {
  newShot_ = on;
  ApplyStateImages();
}

void ToolBarUI::Notify(TNotifyUI& msg) {
  // Clicks from controls that are not direct children of the list are ignored.
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender || !list_ || msg.pSender->GetParent() != list_) return;
  DispatchToolBarClick(observer_, msg.pSender->GetName());
}

// Looks the name up in a table and calls the matching observer method. Returns false, with nothing
// called, for a null observer or an unknown name, so a new button needs its row here.
bool DispatchToolBarClick(ToolBarObsrver* observer, const CDuiString& name) {
  if (!observer) return false;
  struct Command {
    const wchar_t* name;
    void (ToolBarObsrver::*operation)();
  };
  static constexpr Command kCommands[] = {
      {L"btn_vol_add", &ToolBarObsrver::OnToolVolumeUp},
      {L"btn_vol_sub", &ToolBarObsrver::OnToolVolumeDown},
      {L"btn_change_portait", &ToolBarObsrver::OnToolChangeOrientation},
      {L"btn_open_clipboard", &ToolBarObsrver::OnToolOpenClipboard},
      {L"btn_req_screenshot", &ToolBarObsrver::OnToolScreenshot},
      {L"btn_open_screenshot_dir", &ToolBarObsrver::OnToolOpenScreenshotDir},
      {L"btn_req_restart", &ToolBarObsrver::OnToolRestart},
      {L"btn_req_recovery", &ToolBarObsrver::OnToolReset},
      {L"btn_dev_shake", &ToolBarObsrver::OnToolShake},
      {L"btn_play_front_dev", &ToolBarObsrver::OnToolPreviousPad},
      {L"btn_play_next_dev", &ToolBarObsrver::OnToolNextPad},
      {L"btn_req_ssh", &ToolBarObsrver::OnToolSshInfo},
      {kOpenMoreName, &ToolBarObsrver::OnToolOpenMoreBar},
      {L"btn_list_stream", &ToolBarObsrver::OnToolLiveStream},
      {L"btn_rank_window", &ToolBarObsrver::OnToolArrangeWindows},
      {L"btn_req_gps", &ToolBarObsrver::OnToolGps},
  };
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    (observer->*c.operation)();
    return true;
  }
  return false;
}
