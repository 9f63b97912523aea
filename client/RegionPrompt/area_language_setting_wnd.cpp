/*
 * Runs the locale prompt and keeps the user's choice about seeing it again in the system ini file.
 * CheckAreaLanguageSetting reads the stored mark before it shows the window, and OnFinalMessage
 * writes the mark from the opt_sel box as the window goes away.
 */
#include "RegionPrompt/area_language_setting_wnd.h"

#include <memory>

#include "Log/yx_log.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/sys_info.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;

namespace {
// The same section and key serve the write in OnFinalMessage and the read in
// CheckAreaLanguageSetting; if they differ, the choice is forgotten.
constexpr const char* kSection = "System Settings";
constexpr const char* kNoTipKey = "AreaSettingNotPopTip";
}  // namespace

AreaLanguageSettingWnd::AreaLanguageSettingWnd()
    : WndBaseUI(nullptr, L"MsgBox/AreaLanguageSettingWnd.xml", L"AreaLanguageSettingWnd", WaitingRect{}, WS_POPUP,
                WS_EX_WINDOWEDGE) {}

// btn_ok leaves the prompt open, while btn_cancer and btn_close1 both report the box's state and
// close it.
void AreaLanguageSettingWnd::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name.CompareNoCase(L"btn_ok") == 0) {
    util::Report::Instance()->ReportStatInfo("langsetdialog_set_click", "");
    OpenAreaPanel();
  } else if (name.CompareNoCase(L"btn_cancer") == 0 || name.CompareNoCase(L"btn_close1") == 0) {
    if (auto* option = static_cast<COptionUI*>(m_pm.FindControl(L"opt_sel")))
      util::Report::Instance()->ReportStatInfo("langsetdialog_close_click",
                                               util::Report::MakeJsonString("noTip", option->IsSelected() ? "1" : "0"));
    Close(1);
  }
}

int AreaLanguageSettingWnd::OpenAreaPanel() {
  YXLOG_W("the system's region settings are not opened from here: set LANG (or LC_ALL) to zh_CN.UTF-8");
  return 0;
}

void AreaLanguageSettingWnd::OnFinalMessage(HWND hwnd) {
  // However the window was closed, the choice is kept for the next start.
  if (auto* option = static_cast<COptionUI*>(m_pm.FindControl(L"opt_sel")))
    util::os::IniWrite(util::Path::Instance()->GetSystemIniPath(), kSection, kNoTipKey,
                       std::string(option->IsSelected() ? "1" : "0"));
  WndBaseUI::OnFinalMessage(hwnd);
}

void CheckAreaLanguageSetting() {
  if (!util::CSysInfo::Instance()->NeedsAreaPrompt()) return;
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  // Only a mark above zero silences the prompt: a missing file, a missing key (-1) and a stored 0
  // all let it come.
  if (!ini.empty() && util::os::PathExists(ini) && util::os::IniGetInt(ini, kSection, kNoTipKey, -1) > 0) return;
  util::Report::Instance()->ReportStatInfo("langsetdialog_show", "");
  auto window = std::make_unique<AreaLanguageSettingWnd>();
  if (window->GetHWND()) window->ShowModal();
}
