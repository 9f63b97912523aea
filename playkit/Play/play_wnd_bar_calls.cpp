// What the window's layout and keyboard ask of the more bar button and the toast.
#include "MsgBox/MsgTip.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "PlaySingleApi.h"

using namespace DuiLib;

namespace {
constexpr int kToastLifetimeMs = 2000;
}  // namespace

// The tool bar's more button toggles the list; closing it is that button's click.
void PlayUIWnd::CloseMoreBarByClick() { toolBars_.HideMoreBar(); }

void PlayUIWnd::ShowPlayToast(const wchar_t* textId, int font) {
  LPCTSTR text = CResourceManager::GetInstance()->GetText(textId);
  ShowToast(GetHWND(), false, font, text ? text : textId, 0, 0, kToastLifetimeMs, -1, -1);
}
