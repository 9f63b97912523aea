#include "Settings/settings_sync_ui.h"

#include <string>

#include "Module/WndBase/shell_open.h"
#include "MsgBox/MsgTip.h"
#include "Util/json_text.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "ViewSettings/local_data_hander.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

namespace {

constexpr const char* kSection = "System Settings";
constexpr const wchar_t* kModes[] = {L"opt_sel_pop", L"opt_sel_frist", L"opt_sel_self"};

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }
int ReadInt(const char* key, int def) { return util::os::IniGetInt(Ini(), kSection, key, def); }
void WriteInt(const char* key, int value) { util::os::IniWrite(Ini(), kSection, key, std::to_string(value)); }

}  // namespace

CSettingsSyncUI::CSettingsSyncUI(CPaintManagerUI* pm, HWND owner) : pm_(pm), owner_(owner) {
  CDialogBuilder builder;
  if (CControlUI* root = builder.Create(_T("Settings/OptionSyncUI.xml"), nullptr, nullptr, pm_)) Add(root);
}

CControlUI* CSettingsSyncUI::Find(const wchar_t* name) const {
  return pm_->FindSubControlByName(const_cast<CSettingsSyncUI*>(this), name);
}

bool CSettingsSyncUI::Selected(const wchar_t* name) const {
  auto* option = static_cast<COptionUI*>(Find(name));
  return option && option->IsSelected();
}

void CSettingsSyncUI::Select(const wchar_t* name, bool selected) {
  if (auto* option = static_cast<COptionUI*>(Find(name))) option->Selected(selected, false);
}

void CSettingsSyncUI::InitControl() {
  if (!util::os::PathExists(Ini())) return;
  Select(L"opt_cls_sync", ReadInt("SyncExit", -1) == 1);
  const bool delay = ReadInt("SyncDelay", -1) == 1;
  Select(L"opt_delay_sync", delay);
  if (CControlUI* tip = Find(L"opt_cls_show_tip")) tip->SetEnabled(delay);
  if (CControlUI* edit = Find(L"edit_sync_delay"); edit && ReadInt("SyncDelayTime", -1) >= 0)
    edit->SetText(std::to_wstring(ReadInt("SyncDelayTime", -1)).c_str());
  Select(L"opt_cls_show_tip", ReadInt("SyncExitTip", -1) >= 1);
  Select(L"opt_input_local", ReadInt("InputLocal", 0) >= 1);
  if (CControlUI* edit = Find(L"edit_rank_row_cnt"); edit && ReadInt("RankRowCnt", -1) >= 0) {
    edit->SetText(std::to_wstring(ReadInt("RankRowCnt", -1)).c_str());
    edit->SetUserData(edit->GetText());
  }
  if (ReadInt("AutoRank", -1) == 0) Select(L"op_auto_rank", false);
  initialMode_ = LocalDataHander::IsPopNewOn()          ? kModes[0]
                 : LocalDataHander::IsSyncPlayTypeTwo() ? kModes[1]
                                                        : kModes[2];
  Select(initialMode_, true);
  if (auto* second = Find(L"opt_switch_dev_pop")) {
    const bool on = LocalDataHander::IsPopSecondMsgBoxOn();
    Select(L"opt_switch_dev_pop", on);
    second->SetTag(on ? 1 : 0);
  }
  UpdateTipOption();
}

void CSettingsSyncUI::ShowRankRemind() {
  if (CControlUI* remind = Find(L"lab_rank_remind")) remind->SetVisible(true);
}

void CSettingsSyncUI::UpdateTipOption() {
  auto* tip = static_cast<COptionUI*>(Find(L"opt_cls_show_tip"));
  if (!tip) return;
  const bool delay = Selected(L"opt_delay_sync");
  tip->SetEnabled(delay);
  tip->SetAttribute(L"selectedimage", delay || !tip->IsSelected()
                                          ? L"file='MainUI/img/ico-sel-s-16.png' dest='0,0,16,16'"
                                          : L"file='style/opt_sel_d_16.png' dest='0,0,14,14'");
}

void CSettingsSyncUI::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_sync_save") Save();
    if (name == L"btn_sync_cancel" && owner_) ::PostMessageW(owner_, WM_CLOSE, 0, 0);
    if (name == L"btn_syc_doc") {
      util::Report::Instance()->ReportStatInfo("syncsetpage_readme_click", "");
      wndbase::OpenWebAddress(msg.pSender->GetUserData().GetData());
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_delay_sync") {
    UpdateTipOption();
  } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && name == L"edit_sync_delay") {
    if (msg.pSender->GetText().IsEmpty()) msg.pSender->SetText(L"0");
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && name == L"edit_sync_delay") {
    if (msg.pSender->GetText().GetLength() >= 5) msg.pSender->SetText(L"9999");
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && name == L"edit_rank_row_cnt") {
    CControlUI* edit = msg.pSender;
    std::wstring text = edit->GetText().GetData();
    if (text.empty()) {
      text = edit->GetUserData().IsEmpty() ? L"3" : edit->GetUserData().GetData();
    } else {
      const long value = std::wcstol(text.c_str(), nullptr, 10);
      text = std::to_wstring(value < 1 ? 1 : value > 8 ? 8 : value);
    }
    if (text != edit->GetText().GetData()) edit->SetText(text.c_str());
    edit->SetUserData(text.c_str());
  }
}

void CSettingsSyncUI::Save() {
  auto flag = [&](const wchar_t* name) { return Selected(name) ? 1 : 0; };
  WriteInt("SyncExit", flag(L"opt_cls_sync"));
  WriteInt("SyncDelay", flag(L"opt_delay_sync"));
  CControlUI* delayEdit = Find(L"edit_sync_delay");
  const std::wstring delayText = delayEdit ? delayEdit->GetText().GetData() : L"";
  if (!delayText.empty()) WriteInt("SyncDelayTime", static_cast<int>(std::wcstol(delayText.c_str(), nullptr, 10)));
  WriteInt("SyncExitTip", flag(L"opt_cls_show_tip"));
  WriteInt("InputLocal", flag(L"opt_input_local"));
  if (CControlUI* rows = Find(L"edit_rank_row_cnt"); rows && !rows->GetText().IsEmpty())
    WriteInt("RankRowCnt", static_cast<int>(std::wcstol(rows->GetText().GetData(), nullptr, 10)));
  WriteInt("AutoRank", flag(L"op_auto_rank"));

  Json::Value report(Json::objectValue);
  if (Find(L"opt_cls_sync")) report["isSync"] = flag(L"opt_cls_sync");
  if (Find(L"opt_delay_sync")) report["isdealy"] = flag(L"opt_delay_sync");
  if (!delayText.empty()) report["delayTime"] = ::W2U(delayText);
  if (Find(L"op_auto_rank")) report["isTask"] = flag(L"op_auto_rank");
  util::Report::Instance()->ReportStatInfo("opsetpage_save_click", util::CompactJson(report));

  const wchar_t* mode = nullptr;
  for (const wchar_t* m : kModes)
    if (Selected(m)) mode = m;
  if (mode && mode != initialMode_) {
    LocalDataHander::SetPopNewAndPlayType(mode == kModes[1] ? "2" : "1", mode == kModes[0]);
    Json::Value change(Json::objectValue);
    change["after"] = ::W2U(Find(mode)->GetText().GetData());
    change["before"] = initialMode_ && Find(initialMode_) ? ::W2U(Find(initialMode_)->GetText().GetData()) : "";
    util::Report::Instance()->ReportStatInfo("syncmode_report", util::CompactJson(change));
    initialMode_ = mode;
  }
  if (CControlUI* second = Find(L"opt_switch_dev_pop")) {
    const int now = flag(L"opt_switch_dev_pop");
    if (static_cast<int>(second->GetTag()) != now) {
      util::Report::Instance()->ReportStatInfo("swmain_report", util::Report::MakeJsonInt("isClick", now));
      LocalDataHander::SetPopSecondMsgBox(now == 1);
      second->SetTag(static_cast<UINT_PTR>(now));
    }
  }
  if (owner_ && ::IsWindow(owner_))
    ShowMsgTip(owner_, pm_->GetFont(4), ::Utf8ToWide(util::LookupText("id_data_saved")), 2);
}
