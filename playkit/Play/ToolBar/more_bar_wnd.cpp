#include "playkit/Play/ToolBar/more_bar_wnd.h"

#include <algorithm>

#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr UINT kDropShadowClassStyle = 0x00020000;
constexpr int kListInset = 4;
constexpr int kRecordBarHeight = 40;

}  // namespace

MoreBarWnd::MoreBarWnd(HWND parent, ToolBarObsrver* observer, bool recordBarShown)
    : observer_(observer), recordBarShown_(recordBarShown) {
  Create(parent, _T("MoreBarWnd"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, kWidth, kRowHeight);
  if (!GetHWND()) PLOG_E("MoreBarWnd could not be created");
}

MoreBarWnd::~MoreBarWnd() {
  if (::IsWindow(GetHWND())) ::DestroyWindow(GetHWND());
}

UINT MoreBarWnd::GetClassStyle() const { return CS_DBLCLKS | kDropShadowClassStyle; }

void MoreBarWnd::SetItems(const std::vector<ToolBarItem>& items) {
  items_ = items;
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("vlay_bar")));
  if (!list) return;
  list->RemoveAll();
  for (const ToolBarItem& item : items_) {
    auto* row = new CButtonUI();
    row->SetName(item.name);
    row->SetText(item.text);
    row->SetFixedHeight(kRowHeight);
    row->SetNormalImage(toolbar_images::Plain(item.moreBarImage, false));
    row->SetAttribute(L"textpadding", L"36,0,8,0");
    row->SetAttribute(L"align", L"left");
    row->SetAttribute(L"endellipsis", L"true");
    row->SetAttribute(L"textcolor", L"#FFBEC0C7");
    row->SetAttribute(L"font", L"10");
    row->SetAttribute(L"cursor", L"hand");
    row->SetAttribute(L"hotbkcolor", L"#FF3A4055");
    row->SetAttribute(L"hottextcolor", L"#FFFFFFFF");
    row->SetAttribute(L"borderround", L"4,4");
    list->Add(row);
  }
  ApplyStateImages();
  if (items_.empty() && IsShown()) ShowWindow(false, false);
}

void MoreBarWnd::SetStateImages(bool landscape, int shotCountdown, bool newShot) {
  landscape_ = landscape;
  shotCountdown_ = shotCountdown;
  newShot_ = newShot;
  ApplyStateImages();
}

void MoreBarWnd::ApplyStateImages() {
  for (const ToolBarItem& item : items_) {
    auto* row = dynamic_cast<CButtonUI*>(m_pm.FindControl(item.name));
    if (!row) continue;
    CDuiString image = toolbar_images::Plain(item.moreBarImage, false);
    if (item.name == L"btn_req_screenshot") {
      if (shotCountdown_ > 0) image = toolbar_images::Countdown(shotCountdown_, false);
      row->SetEnabled(shotCountdown_ == 0);
    }
    if (item.name == L"btn_open_screenshot_dir" && newShot_) image = toolbar_images::NewShot(false);
    if (item.name == L"btn_change_portait") image = toolbar_images::Orientation(landscape_, false);
    row->SetNormalImage(image);
  }
}

bool MoreBarWnd::IsShown() const { return ::IsWindowVisible(GetHWND()) != FALSE; }

std::vector<CDuiString> MoreBarWnd::Names() const {
  std::vector<CDuiString> names;
  for (const ToolBarItem& item : items_) names.push_back(item.name);
  return names;
}

void MoreBarWnd::Toggle(const RECT& anchor) {
  if (IsShown() || items_.empty()) {
    ShowWindow(false, false);
    return;
  }
  const float scale = m_pm.GetDPIObj()->GetScale() / 100.0f;
  const int width = static_cast<int>(kWidth * scale);
  int height = static_cast<int>((static_cast<int>(items_.size()) * kRowHeight + 2 * kListInset) * scale);
  // The list stays inside the play window, above its record bar, and scrolls when it is longer.
  HWND parent = ::GetWindow(GetHWND(), GW_OWNER);
  RECT owner{};
  if (parent) ::GetWindowRect(parent, &owner);
  int bottom = owner.bottom;
  if (windowHeight_ > 0 && parent) bottom = std::min<int>(bottom, owner.top + static_cast<int>(windowHeight_ * scale));
  if (recordBarShown_) bottom -= static_cast<int>(kRecordBarHeight * scale);
  int top = anchor.bottom - height;
  if (parent && top < owner.top) top = owner.top;
  if (parent && top + height > bottom) height = std::max<int>(bottom - top, static_cast<int>(kRowHeight * scale));
  ::SetWindowPos(GetHWND(), HWND_TOPMOST, anchor.left - width, top, width, height, SWP_NOACTIVATE);
  ShowWindow(true, false);
}

void MoreBarWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    ShowWindow(false, false);
    if (DispatchToolBarClick(observer_, name)) return;
  }
  WindowImplBase::Notify(msg);
}

LRESULT MoreBarWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Closing the list only hides it: the play window makes it once and keeps it.
  if (msg == WM_CLOSE) {
    ShowWindow(false, false);
    return 0;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}
