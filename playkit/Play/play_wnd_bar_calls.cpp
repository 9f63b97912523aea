// What the window's layout and keyboard ask of the tool bar, the more bar,
// the key-mapping overlay and the report path.
#include "MsgBox/MsgTip.h"
#include "Play/play_settings.h"
#include "Play/play_ui_wnd.h"
#include "PlaySingleApi.h"

using namespace DuiLib;

namespace {
constexpr int kToastLifetimeMs = 2000;
}  // namespace

void PlayUIWnd::LayoutToolBar(int) {}

void PlayUIWnd::TellToolBarDirection(bool) {}

bool PlayUIWnd::IsMoreBarVisible() { return false; }

void PlayUIWnd::HideMoreBar() {}

void PlayUIWnd::ShowMoreBar() {}

void PlayUIWnd::CloseMoreBarByClick() {
  if (CControlUI* more = m_pm.FindControl(_T("btn_more_bar"))) m_pm.SendNotify(more, DUI_MSGTYPE_CLICK);
}

void PlayUIWnd::HandleMappedKey(int, UINT) {}

void PlayUIWnd::SendReport(const std::string& keyword, const std::string& params) {
  if (singleHandler_ && !DataManager::Instance()->syncMode.load()) singleHandler_->OnSendReport(keyword, params);
}

void PlayUIWnd::ShowPlayToast(const wchar_t* textId, int font) {
  LPCTSTR text = CResourceManager::GetInstance()->GetText(textId);
  ShowToast(GetHWND(), false, font, text ? text : textId, 0, 0, kToastLifetimeMs, -1, -1);
}
