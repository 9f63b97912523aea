#include "SyncPlay/master_switch_dialog.h"

#include <string>

#include "MsgBox/MsgBoxWnds.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/text_convert.h"

namespace sync_play {
namespace {

constexpr const char* kSection = "SyncPop";
constexpr const char* kKey = "PopSecondMsgBox";

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }

// The language table's text, or ours while the table has none.
std::wstring Text(const char* id, const char* fallback) {
  const std::string text = util::LookupText(id);
  return ::Utf8ToWide(text.empty() || text == id ? fallback : text);
}

void Report(const char* keyword) { util::Report::Instance()->ReportStatInfo(keyword, ""); }

}  // namespace

bool IsPopSecondMsgBoxOn() { return util::os::IniGetInt(Ini(), kSection, kKey, 1) == 1; }

void SetPopSecondMsgBox(bool on) { util::os::IniWrite(Ini(), kSection, kKey, on ? "1" : "0"); }

bool AskOpenAsNonMaster(HWND owner, int holding) {
  if (!IsPopSecondMsgBoxOn()) return true;
  Report("swmaindialog_show");
  auto* box = new KtSelMsgBoxWnd(owner);
  box->SetContent(holding >= 2 ? Text("id_text_sync_mode_support_one_non_master",
                                      "同步模式只支持打开一台非主控云手机，是否用它替换当前的非主控云手机？")
                                     .c_str()
                               : Text("id_text_switch_to_non_master", "是否将该云手机作为非主控云手机打开？").c_str());
  box->SetOkText(Text("id_text_confirm", "确定").c_str());
  box->ShowModal();
  const bool yes = box->IsConfirmed();
  const bool noAsk = box->IsNoAskSelected();
  delete box;
  if (!yes) {
    Report("swmaindialog_close_click");
    return false;
  }
  Report("swmaindialog_yes_click");
  if (noAsk) SetPopSecondMsgBox(false);
  return true;
}

}  // namespace sync_play
