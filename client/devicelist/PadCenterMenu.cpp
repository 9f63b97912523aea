/*
 * Runs the view bar: it loads the saved mode, direction and size, shows them on the buttons and
 * passes changes to the page. Clicks, option buttons, the size pop-up and the "more" menu end in
 * the same few update methods, which change the state first, then the buttons, then the page.
 * SetPos starts a new fit of the buttons when the width changes, and LayOut remembers how many
 * items are shown for the "more" menu. SetPage has to come before ApplySavedView if the page is to
 * hear of the loaded view. The destructor writes the view back.
 */
#include "devicelist/PadCenterMenu.h"

#include <algorithm>
#include <cstdio>

#include "PlayerManager/play_wnd_mgr.h"
#include "Util/path.h"
#include "Util/report.h"
#include "devicelist/device_area_hooks.h"
#include "devicelist/device_texts.h"
#include "devicelist/view_menu_layout.h"
#include "duilib/Control/UIButton.h"
#include "win/ini.h"

using namespace DuiLib;

namespace {

constexpr char kModeSection[] = "ViewOrList";
constexpr char kSizeSection[] = "DeviceImageSizeOption";

std::string OneMember(const char* key, const std::string& value) { return util::Report::MakeJsonString(key, value); }

// Places the arrow at the button's right end, 12 wide with a margin of 2: a width of 60 gives
// dest='46,12,58,24'.
std::wstring ArrowImage(const wchar_t* file, int width) {
  wchar_t text[128];
  swprintf(text, 128, L"file='%ls' dest='%d,12,%d,24'", file, width - 14, width - 2);
  return text;
}

}  // namespace

// Controls are looked up by their skin names, and a name the skin lacks leaves a null pointer, so
// later uses test for null. Without a paint manager nothing is built.
PadCenterMenu::PadCenterMenu(CPaintManagerUI* pm, HWND owner) : pm_(pm), owner_(owner) {
  if (!pm_) return;
  CDialogBuilder builder;
  if (CControlUI* root = builder.Create(L"DeviceUI/PadCenterMenu.xml", nullptr, nullptr, pm_, nullptr)) Add(root);
  mode_ = Find(L"btn_switch_view_mode");
  direct_ = Find(L"btn_view_direct");
  optionRow_ = Find(L"hlay_opt_view");
  size_ = Find(L"btn_swich_view_size");
  moreButton_ = Find(L"more_btn");
  badge_ = Find(L"lab_task_count");
  taskPart_ = Find(L"pad_task_btn_layout");
  // Read before the first LayOut, which overwrites the spacer's width; the tiles view needs the
  // skin's value again later.
  if (CControlUI* left = Find(L"ctrl_left_space")) leftSpacerWidth_ = left->GetFixedWidth();
  if (size_) size_->SetEnabled(true);
  if (moreButton_) moreButton_->SetVisible(false);
}

PadCenterMenu::~PadCenterMenu() {
  SaveView();
  // The handle is fetched before reset() drops the object, because the window is destroyed after
  // it.
  if (more_ && more_->GetHWND() && ::IsWindow(more_->GetHWND())) {
    HWND menu = more_->GetHWND();
    more_.reset();
    ::DestroyWindow(menu);
  }
  if (sizePopup_ && sizePopup_->GetHWND() && ::IsWindow(sizePopup_->GetHWND())) {
    HWND popup = sizePopup_->GetHWND();
    sizePopup_.reset();
    ::DestroyWindow(popup);
  }
}

CControlUI* PadCenterMenu::Find(const wchar_t* name) { return pm_ ? pm_->FindSubControlByName(this, name) : nullptr; }

// Room a control takes in device pixels, side padding included; a missing control needs 0. For
// example, a width of 60 with padding 4 and 4 is 68, which is 102 at 150%.
int PadCenterMenu::Need(CControlUI* c) const {
  if (!c) return 0;
  CDPI* dpi = pm_->GetDPIObj();
  const RECT pad = c->GetPadding();
  const int unscaled = c->GetFixedWidth() + pad.left + pad.right;
  return dpi ? dpi->Scale(unscaled) : unscaled;
}

// ---- saved view ----

void PadCenterMenu::ApplySavedView() {
  // Kept in the member so that SaveView writes to the same file later.
  iniPath_ = util::Path::Instance()->GetSystemIniPath();
  const std::string& path = iniPath_;
  if (path.empty()) return;
  // Just the value 1 means list; a missing key reads as -1 and gives tiles, which is also what
  // SaveView writes for tiles.
  if (static_cast<int>(GetPrivateProfileIntA(kModeSection, "mode", -1, path.c_str())) == 1) {
    viewMode_ = kListMode;
    util::Report::Instance()->ReportStatInfo("flipmode_list_report", "");
    UpdateModeButton();
  } else {
    viewMode_ = kTilesMode;
    util::Report::Instance()->ReportStatInfo("flipmode_preview_report", "");
  }
  // Just 0 means landscape, so a missing key gives portrait.
  direction_ =
      static_cast<int>(GetPrivateProfileIntA(kSizeSection, "Direct", -1, path.c_str())) == 0 ? kLandscape : kPortrait;
  UpdateDirectionButton();
  int index = static_cast<int>(GetPrivateProfileIntA(kSizeSection, "Index", -1, path.c_str()));
  // A missing or out-of-range index falls back to the first step, so the size lookups get a valid
  // one.
  if (index < 0 || index >= devlist::kSizeSteps) index = 0;
  const int percent = devlist::SizePercent(index);
  if (optionRow_) {
    if (index == 1 || index == 2 || index == 4) {
      if (auto* option = dynamic_cast<COptionUI*>(Find(L"opt_view_100"))) option->Selected(false, false);
    } else {
      SelectSizeOptions(percent);
    }
  }
  // The page reads the loaded size through SizeIndex() when told, so the index is set before the
  // call.
  sizeIndex_ = index;
  if (page_) page_->OnViewSizeChanged();
  util::Report::Instance()->ReportStatInfo("view", std::to_string(percent));
  // No valid step equals -1, so OnSizeChosen sees a change and fills in the button's text, width
  // and tag. A saved index 0 would otherwise match the current one and leave the button as the
  // skin made it. The page is told a second time on this path.
  sizeIndex_ = -1;
  OnSizeChosen(percent);
}

void PadCenterMenu::SaveView() {
  // The user of this bar's settings, also when the sign-in record is already cleared.
  const std::string path = iniPath_.empty() ? util::Path::Instance()->GetSystemIniPath() : iniPath_;
  if (path.empty()) return;
  WritePrivateProfileStringA(kModeSection, "mode", viewMode_ == kListMode ? "1" : "-1", path.c_str());
  WritePrivateProfileStringA(kSizeSection, "Index", std::to_string(sizeIndex_).c_str(), path.c_str());
  WritePrivateProfileStringA(kSizeSection, "Direct", direction_ == kPortrait ? "1" : "0", path.c_str());
}

// ---- buttons ----

void PadCenterMenu::UpdateModeButton() {
  // Direction, option row and size have a meaning for tiles alone, so list mode hides and disables
  // them together.
  const bool tiles = viewMode_ != kListMode;
  for (CControlUI* c : {direct_, optionRow_, size_}) {
    if (!c) continue;
    c->SetVisible(tiles);
    c->SetEnabled(tiles);
  }
  if (more_) more_->SetEnabling(tiles);
  if (mode_) {
    // Tooltip and icons show the mode a click leads to, not the current one.
    mode_->SetToolTip(devlist::Text(tiles ? "id_text_list_mode" : "id_text_view_mode").c_str());
    mode_->SetAttribute(L"bkimage", tiles ? L"MainUI/img/ico-view-list.png" : L"MainUI/img/ico-view.png");
    mode_->SetAttribute(L"hotimage", tiles ? L"MainUI/img/ico-view-list-hor.png" : L"MainUI/img/ico-view-hor.png");
  }
  // Comes last, when the buttons already match the new mode.
  if (page_) page_->OnViewModeChanged(viewMode_);
}

void PadCenterMenu::UpdateDirectionButton() {
  if (!direct_) return;
  // As with the mode button, the tooltip names the direction a click switches to.
  const bool portrait = direction_ == kPortrait;
  direct_->SetToolTip(devlist::Text(portrait ? "id_text_swith_landcape" : "id_text_swith_portrait").c_str());
  direct_->SetAttribute(L"bkimage", portrait ? L"MainUI/img/switch-h.png" : L"MainUI/img/switch-v.png");
}

void PadCenterMenu::ToggleDirection() {
  const bool portrait = direction_ == kPortrait;
  // Sent before the flip, so the value is worked out as the target: leaving portrait reports "hz".
  util::Report::Instance()->ReportStatInfo("padviewdialog_hzlg_click", OneMember("direction", portrait ? "hz" : "lg"));
  direction_ = portrait ? kLandscape : kPortrait;
  UpdateDirectionButton();
  if (page_) page_->OnViewDirectionChanged();
}

// Makes the option row match a percent; one other than 100, 50 or 30 leaves the three unselected.
// Options already in the right state aren't touched. The false argument keeps Selected from
// sending the select-changed message, which Notify would turn into another OnSizeChosen.
void PadCenterMenu::SelectSizeOptions(int percent) {
  const std::pair<const wchar_t*, int> options[] = {{L"opt_view_100", 100}, {L"opt_view_50", 50}, {L"opt_view_30", 30}};
  for (const auto& [name, value] : options)
    if (auto* option = dynamic_cast<COptionUI*>(Find(name)); option && option->IsSelected() != (percent == value))
      option->Selected(percent == value, false);
}

// Common end of the option buttons, the pop-up, the size submenu and the saved view. An unchanged
// step skips the button, the report and the page, and just brings the option row back in line.
void PadCenterMenu::OnSizeChosen(int percent) {
  const int index = devlist::SizeIndex(percent);
  if (index != sizeIndex_) {
    sizeIndex_ = index;
    // Replaced by the step's own percent, so that the button text and the option row agree with
    // the index.
    percent = devlist::SizePercent(index);
    if (auto* button = dynamic_cast<CButtonUI*>(size_)) {
      wchar_t text[16];
      swprintf(text, 16, L"%d%%", percent);
      button->SetText(text);
      button->SetAttribute(L"textcolor", L"#FF14141A");
      const SIZE sz = CRenderEngine::GetTextSize(pm_->GetPaintDC(), pm_, text, button->GetFont(), 0);
      CDPI* dpi = pm_->GetDPIObj();
      // The text is measured in device pixels while fixed widths are unscaled, hence ScaleBack.
      // The extra 16 holds the arrow: text of 45 pixels at 150% is 30, the width becomes 46, and
      // the arrow runs from 32 to 44.
      const int width = (dpi ? dpi->ScaleBack(sz.cx) : sz.cx) + 16;
      button->SetFixedWidth(width);
      button->SetAttribute(L"bkimage", ArrowImage(L"MainUI/img/tree-b.png", width).c_str());
      // ColourSizeText later compares the button's text with the percent of this tag.
      button->SetTag(static_cast<UINT_PTR>(index));
    }
    util::Report::Instance()->ReportStatInfo("homemiddialog_viewpp_click",
                                             OneMember("percent", std::to_string(index) + "%"));
    if (page_) page_->OnViewSizeChanged();
  }
  SelectSizeOptions(percent);
}

void PadCenterMenu::OpenSizePopup() {
  if (!optionRow_ || !size_) return;
  if (!sizePopup_) {
    // Made at the first opening and then kept; later openings show the same window again.
    sizePopup_ = std::make_unique<PopViewListWnd>(owner_);
    sizePopup_->SetListener(this);
  }
  HWND popup = sizePopup_->GetHWND();
  // Hovering and clicking both lead here, so a click after the hover finds the pop-up open and
  // changes nothing.
  if (!popup || ::IsWindowVisible(popup)) return;
  if (more_) more_->Hide();
  // Depends on the option row being visible now, so the choices are set anew at each opening.
  sizePopup_->SetChoices(optionRow_->IsVisible() ? 4 : devlist::kSizeSteps);
  sizePopup_->SetCurrentSize(devlist::SizePercent(sizeIndex_));
  const RECT pos = size_->GetPos();
  // GetPos is in client coordinates of the paint window, while the pop-up is placed on the screen.
  POINT topLeft{pos.left, pos.top}, bottomRight{pos.right, pos.bottom};
  ::ClientToScreen(pm_->GetPaintWindow(), &topLeft);
  ::ClientToScreen(pm_->GetPaintWindow(), &bottomRight);
  sizePopup_->ShowUnder(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  size_->SetAttribute(L"textcolor", L"#FF14141A");
  // Play windows the user keeps in front of the main window stay there.
  if (PlayWndMgr::Instance()->InFrontOf(owner_)) PlayWndMgr::Instance()->KeepOnTop(owner_);
}

void PadCenterMenu::ColourSizeText(bool forced) {
  if (!size_) return;
  wchar_t text[16];
  swprintf(text, 16, L"%d%%", devlist::SizePercent(static_cast<int>(size_->GetTag())));
  size_->SetAttribute(L"textcolor", forced || size_->GetText() == text ? L"#FF14141A" : L"#FF939399");
}

void PadCenterMenu::MouseMoved(POINT client) {
  HWND popup = sizePopup_ ? sizePopup_->GetHWND() : nullptr;
  if (!popup || !::IsWindowVisible(popup) || !size_) return;
  // The button is tested in client coordinates, the pop-up below in screen coordinates, so the
  // point is converted between the two tests.
  const RECT button = size_->GetPos();
  if (PtInRectUI(button, client)) return;
  POINT screen = client;
  ::ClientToScreen(pm_->GetPaintWindow(), &screen);
  RECT shown{};
  ::GetWindowRect(popup, &shown);
  if (PtInRectUI(shown, screen)) return;
  // Hidden, not destroyed, so that OpenSizePopup can show it again.
  sizePopup_->ShowWindow(false, false);
  ColourSizeText(false);
}

void PadCenterMenu::SetTaskCount(int count) {
  if (!badge_) return;
  const devlist::Badge badge = devlist::TaskBadge(count);
  badge_->SetText(badge.text.c_str());
  badge_->SetFixedWidth(badge.width);
  // A badge width of 0 stands for no badge.
  badge_->SetVisible(badge.width > 0);
}

// ---- layout ----

void PadCenterMenu::SetPos(RECT rc, bool needInvalidate) {
  const int width = rc.right - rc.left;
  // LayOut closes the "more" menu and resets visibility, so it runs just for a new width. It comes
  // before the base class call, which then places the buttons that are left visible.
  if (width > 0 && width != laidOutWidth_) LayOut(width, Find(L"ctrl_left_space"), Find(L"ctrl_right_space"));
  CHorizontalLayoutUI::SetPos(rc, needInvalidate);
}

void PadCenterMenu::LayOut(int width, CControlUI* leftSpacer, CControlUI* rightSpacer) {
  // Recorded before any control changes, so a SetPos of the same width during this pass doesn't
  // start another.
  laidOutWidth_ = width;
  if (more_) more_->Hide();
  // Start from all hidden; the ones that fit are shown again below.
  for (CControlUI* c : {moreButton_, size_, mode_, direct_, optionRow_})
    if (c) c->SetVisible(false);
  const bool list = viewMode_ == kListMode;
  if (!list && size_) {
    wchar_t text[16];
    swprintf(text, 16, L"%d%%", devlist::SizePercent(sizeIndex_));
    size_->SetText(text);
  }
  // The task part (button, badge and arrow) stands outside the fitted part.
  CDPI* dpi = pm_->GetDPIObj();
  // Button needs are in device pixels but spacer widths are unscaled, so this factor converts the
  // spare room back.
  const double scale = dpi ? dpi->GetScale() / 100.0 : 1.0;
  const int fitted = width - Need(taskPart_);
  devlist::BarNeeds needs{Need(mode_), Need(direct_), Need(size_), Need(moreButton_), Need(optionRow_)};
  const devlist::BarLayout out = devlist::LayOutBar(fitted, list, needs, scale);
  const std::pair<CControlUI*, bool> shown[] = {{moreButton_, out.more},
                                                {size_, out.size},
                                                {mode_, out.mode},
                                                {direct_, out.direction},
                                                {optionRow_, out.optionRow}};
  for (const auto& [c, visible] : shown)
    if (c) c->SetVisible(visible);
  // OpenMoreMenu works out its number of entries from this value.
  shownItems_ = out.shown;
  if (list) {
    if (leftSpacer) leftSpacer->SetFixedWidth(out.leftSpacer);
    if (rightSpacer) rightSpacer->SetFixedWidth(out.rightSpacer);
    return;
  }
  // Back in the tiles view the spacers give up the list view's widths, or the task part would stay pushed
  // out of the bar: the left one takes its own width (or the option row's share) as far as the shown
  // buttons leave room, the right one fills what is left.
  int used = 0;
  for (const auto& [c, visible] : shown)
    if (c && visible) used += Need(c);
  // For example, 300 fitted less 210 used leaves 90 pixels, or 60 unscaled at 150%; a left spacer
  // of 80 in the skin is then cut to 60. Buttons wider than the room give 0, not a negative width.
  const int spare = std::max(0, static_cast<int>((fitted - used) / scale));
  // A negative leftSpacer from LayOutBar means it has no share to give, so the skin's width
  // applies.
  if (leftSpacer) leftSpacer->SetFixedWidth(std::min(out.leftSpacer >= 0 ? out.leftSpacer : leftSpacerWidth_, spare));
  // In duilib's horizontal layout a fixed width of 0 lets a control stretch over the leftover
  // room.
  if (rightSpacer) rightSpacer->SetFixedWidth(0);
}

// ---- menus ----

void PadCenterMenu::OpenMoreMenu() {
  // The button is hidden when the bar has no use for the menu, so a menu still open is closed
  // instead.
  if (!moreButton_ || !moreButton_->IsVisible()) {
    if (more_) more_->Hide();
    return;
  }
  if (!more_) more_ = std::make_unique<PadPopMenuUI>(owner_, this);
  const int n = devlist::MoreMenuItems(shownItems_);
  if (n <= 0) {
    more_->Hide();
    return;
  }
  // Set at each opening, since UpdateModeButton can pass the mode on just while the menu object
  // exists.
  more_->SetEnabling(viewMode_ != kListMode);
  const RECT pos = moreButton_->GetPos();
  // The menu is anchored at the button's lower right corner, converted to screen coordinates.
  POINT at{pos.right, pos.bottom};
  ClientToScreen(owner_, &at);
  more_->ShowItems(n, at.x, at.y);
  util::Report::Instance()->ReportStatInfo("padlistpage_more_click", "");
}

void PadCenterMenu::ShowTaskWindow(int, int) {}

void PadCenterMenu::MenuClosing() {}

// Fills a submenu and returns the entry that is current. The entries stand in the order of the
// constants (tiles 0, list 1; landscape 0, portrait 1; sizes by step), so an entry's position can
// be compared directly with the state. An unknown type gives no entries and -1.
int PadCenterMenu::SubMenuItems(int type, int& width, std::vector<std::wstring>& items) {
  items.clear();
  width = 108;
  switch (type) {
    case 0: items = {devlist::Text("id_text_view_mode"), devlist::Text("id_text_list_mode")}; return viewMode_;
    case 1:
      items = {devlist::Text("id_text_swith_landcape"), devlist::Text("id_text_swith_portrait")};
      return direction_;
    case 2:
      for (int i = 0; i < devlist::kSizeSteps; ++i) items.push_back(std::to_wstring(devlist::SizePercent(i)) + L"%");
      return sizeIndex_;
    default: return -1;
  }
}

// Takes the positions SubMenuItems handed out; choosing the current entry does nothing. Direction
// has two values, so a different index simply toggles it.
void PadCenterMenu::SubMenuChoice(int type, int index) {
  if (type == 0 && index != viewMode_) {
    viewMode_ = index;
    UpdateModeButton();
  } else if (type == 1 && index != direction_) {
    ToggleDirection();
  } else if (type == 2 && index != sizeIndex_) {
    OnSizeChosen(devlist::SizePercent(index));
  }
}

// Returns true for messages the bar has used up; others go back to the device area with false.
bool PadCenterMenu::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return false;
  const CDuiString name = msg.pSender->GetName();
  if (msg.pSender == size_ && (msg.sType == DUI_MSGTYPE_MOUSEENTER || msg.sType == DUI_MSGTYPE_MOUSELEAVE)) {
    // The arrow lights up while the pointer is on the size button.
    const bool enter = msg.sType == DUI_MSGTYPE_MOUSEENTER;
    size_->SetAttribute(
        L"bkimage",
        ArrowImage(enter ? L"MainUI/img/tree-b-hor.png" : L"MainUI/img/tree-b.png", size_->GetFixedWidth()).c_str());
    // Resting on the button opens its pop-up as a click does.
    if (enter) OpenSizePopup();
    return true;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name.CompareNoCase(L"pad_task_btn") == 0) {
      util::Report::Instance()->ReportStatInfo("click_taskcenter", "");
      // The task window opens at the button, in screen terms.
      const RECT pos = msg.pSender->GetPos();
      POINT at{pos.left, pos.top};
      ::ClientToScreen(pm_->GetPaintWindow(), &at);
      // Without a hook the click opens nothing, yet it still counts as handled.
      if (const auto& open = devlist::AreaHooks().openTasks) open(at);
      return true;
    }
    if (name.CompareNoCase(L"btn_switch_view_mode") == 0) {
      viewMode_ = viewMode_ == kListMode ? kTilesMode : kListMode;
      util::Report::Instance()->ReportStatInfo("padviewdialog_viewmode_click",
                                               OneMember("mode", viewMode_ == kListMode ? "list" : "picture"));
      UpdateModeButton();
      // A mode switch leaves the bar's width as it was, and SetPos would skip LayOut; -1 matches
      // no width, so the requested update fits the buttons again.
      laidOutWidth_ = -1;
      NeedUpdate();
      return true;
    }
    if (name.CompareNoCase(L"btn_view_direct") == 0) {
      ToggleDirection();
      return true;
    }
    if (name.CompareNoCase(L"more_btn") == 0) {
      OpenMoreMenu();
      return true;
    }
    if (name.CompareNoCase(L"btn_swich_view_size") == 0) {
      OpenSizePopup();
      return true;
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    const std::pair<const wchar_t*, int> options[] = {
        {L"opt_view_100", 100}, {L"opt_view_50", 50}, {L"opt_view_30", 30}};
    for (const auto& [option, percent] : options) {
      if (name.CompareNoCase(option) != 0) continue;
      // An option that loses its selection may notify too, so just the selected one sets the size.
      // The cast relies on the skin giving these three names to option controls.
      if (static_cast<COptionUI*>(msg.pSender)->IsSelected()) OnSizeChosen(percent);
      return true;
    }
  }
  return false;
}
