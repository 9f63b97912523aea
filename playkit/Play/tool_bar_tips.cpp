#include "playkit/Play/tool_bar_tips.h"

#include "Util/text_convert.h"
#include "playkit/Play/ToolBar/tool_tips_ui.h"
#include "playkit/Play/play_params.h"

using namespace DuiLib;

namespace {

constexpr UINT kToolTipMs = 2000;
// Where a tip stays while its window moves: this far from the window's right edge and top.
constexpr int kToolTipRight = 40;
constexpr int kToolTipTop = 140;

}  // namespace

RECT ControlRectOnScreen(HWND hwnd, const CControlUI* control) {
  RECT r = control->GetPos();
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  ::ClientToScreen(hwnd, &tl);
  ::ClientToScreen(hwnd, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

CToolTipsUI* ToolBarTips::Tip() const { return ::IsWindow(tipHwnd_) ? tip_ : nullptr; }

void ToolBarTips::ShowFor(HWND window, CControlUI* button) {
  if (!Tip()) {
    tip_ = new CToolTipsUI(window);
    tipHwnd_ = tip_->GetHWND();
    if (!tipHwnd_) {
      delete tip_;
      tip_ = nullptr;
      return;
    }
  }
  tip_->ShowBeside(TextOf(button).c_str(), ControlRectOnScreen(window, button), kToolTipMs);
}

void ToolBarTips::Forget(HWND gone) {
  if (gone && gone != tipHwnd_) return;  // an earlier pop-up
  tip_ = nullptr;
  tipHwnd_ = nullptr;
}

void ToolBarTips::KeepBeside(HWND window, double dpiScale) {
  CToolTipsUI* tip = Tip();
  if (!tip) return;
  RECT outer{}, own{};
  ::GetWindowRect(window, &outer);
  ::GetWindowRect(tip->GetHWND(), &own);
  const int x = outer.right - static_cast<int>(kToolTipRight * dpiScale) - (own.right - own.left);
  const int y = outer.top + static_cast<int>(kToolTipTop * dpiScale);
  ::SetWindowPos(tip->GetHWND(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolBarTips::SetSwitchTexts(const std::string& previous, const std::string& next) {
  switchPrevious_ = ::Utf8ToWide(previous);
  switchNext_ = ::Utf8ToWide(next);
}

std::wstring ToolBarTips::TextOf(CControlUI* button) const {
  const CDuiString name = button->GetName();
  const std::wstring itemText = button->GetUserData().GetData();
  auto tip = [&](const std::wstring& given, const std::string& hotKey) {
    if (!given.empty()) return given;
    return hotKey.empty() ? itemText : itemText + L" " + ::Utf8ToWide(hotKey);
  };
  if (name == _T("btn_play_front_dev")) return tip(switchPrevious_, params_.hotkeyDevFront);
  if (name == _T("btn_play_next_dev")) return tip(switchNext_, params_.hotKeyDevNext);
  return itemText;
}
