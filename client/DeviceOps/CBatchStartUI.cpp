#include "DeviceOps/CBatchStartUI.h"

#include <algorithm>

#include "DeviceOps/batch_routing.h"
#include "DeviceOps/ops_texts.h"
#include "DeviceOps/reply_lists.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_selection.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIList.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

int TextWidth(CPaintManagerUI& pm, CControlUI* label, const std::wstring& shown) {
  auto* text = dynamic_cast<CLabelUI*>(label);
  TFontInfo* font = text && text->GetFont() >= 0 ? pm.GetFontInfo(text->GetFont()) : pm.GetDefaultFontInfo();
  const int scaled = font ? CRenderEngine::MeasureTextWidth(font, shown.c_str()) : 0;
  const int percent = pm.GetDPIObj()->GetScale();
  return percent > 0 ? scaled * 100 / percent : scaled;  // back to unscaled pixels
}

std::string CheckedPadIds() { return deviceops::JoinPadIds(devlist::CheckedPads::Instance().Ids()); }

}  // namespace

BatchMsgBoxUI::BatchMsgBoxUI(HWND parent)
    : WndBaseUI(parent, L"Batch/MsgBoxUI.xml", L"BatchMsgBoxUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void BatchMsgBoxUI::ShowModalBox(HWND parent, const std::wstring& text, int width, int height) {
  BatchMsgBoxUI box(parent);
  CPaintManagerUI& pm = box.m_pm;
  if (CControlUI* content = pm.FindControl(L"lab_content")) {
    content->SetText(text.c_str());
    const int lines = std::max(1, (TextWidth(pm, content, text) + kLineWidth - 1) / kLineWidth);
    content->SetFixedHeight(lines * kLineHeight);
  }
  RECT rc{};
  ::GetWindowRect(box.GetHWND(), &rc);
  ::MoveWindow(box.GetHWND(), rc.left, rc.top, pm.GetDPIObj()->Scale(width), pm.GetDPIObj()->Scale(height), FALSE);
  box.ShowModal();
}

void BatchMsgBoxUI::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"btn_ok") return Close(0);
  WndBaseUI::Notify(msg);
}

CBatchStartUI::CBatchStartUI(HWND parent, int mode)
    : WndBaseUI(parent, L"Batch/BatchUI.xml", L"CBatchStartUI", WaitingRect{0, 32, 640, 424}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      mode_(mode) {
  static const char* const kTexts[3][3] = {
      {"id_text_launch_application", "id_text_ensure_app_installed_before_launch", "id_text_start"},
      {"id_text_stop_application", "id_text_ensure_app_installed_before_stop", "id_text_stop"},
      {"id_text_uninstall_application", "id_text_ensure_app_installed_before_uninstall", "id_text_uninstall"},
  };
  if (mode >= 0 && mode <= 2) {
    SetControlText(deviceops::Text(kTexts[mode][0]).c_str(), L"lab_title");
    SetControlText(deviceops::Text(kTexts[mode][1]).c_str(), L"lab_information");
    SetControlText(deviceops::Text(kTexts[mode][2]).c_str(), L"btn_ok");
  }
  SetControlText(deviceops::Text("id_text_app_installed").c_str(), L"lab_tab_name");
  if (CControlUI* search = m_pm.FindControl(L"edit_name"))
    search->SetAttribute(L"tiptext", deviceops::Text("id_text_search_installed_apps").c_str());
  list_ = dynamic_cast<CListUI*>(m_pm.FindControl(L"list_app"));
  chips_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"container_app_name"));
  UpdateCount();
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(false);
  ShowWaiting(true);
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqInstalledApps, GetHWND());
  if (!r) return;
  r->AddParam("padIds", CheckedPadIds());
  r->result = std::vector<InstallAppInfo>{};
  PadCenterReqAdpater::Queue(r, true);
}

void CBatchStartUI::Box(const std::wstring& text) {
  MsgBoxParams box;
  box.parent = GetHWND();
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

void CBatchStartUI::Fill(const std::vector<InstallAppInfo>& apps, bool search) {
  if (!list_) return;
  if (apps.empty() && search) {
    if (CControlUI* tip = m_pm.FindControl(L"edit_tip")) {
      tip->SetText(deviceops::Text("id_text_search_results_empty").c_str());
      tip->SetVisible(true);
    }
    return;
  }
  for (const InstallAppInfo& app : apps) {
    CControlUI* row = CreateControlFromXml(L"Batch/AppListItem.xml");
    if (!row) continue;
    auto* box = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel"));
    if (!box) {
      delete row;
      continue;
    }
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_app_name")) c->SetText(::Utf8ToWide(app.appName).c_str());
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_package_name"))
      c->SetText(::Utf8ToWide(app.appPackage).c_str());
    box->SetTag(static_cast<UINT_PTR>(list_->GetCount()));
    box->SetUserData(::Utf8ToWide(app.appPackage).c_str());
    list_->Add(row);
  }
}

void CBatchStartUI::ShowAll() {
  if (CControlUI* tip = m_pm.FindControl(L"edit_tip")) tip->SetVisible(false);
  if (list_) list_->RemoveAll();
  Fill(apps_, false);
}

void CBatchStartUI::Search() {
  CControlUI* edit = m_pm.FindControl(L"edit_name");
  const std::string text = edit ? ::W2U(edit->GetText().GetData()) : std::string();
  if (text.empty()) {
    BatchMsgBoxUI::ShowModalBox(GetHWND(), deviceops::Text("id_text_search_content_not_empty"), 320, 160);
    return;
  }
  if (CControlUI* tip = m_pm.FindControl(L"edit_tip")) tip->SetVisible(false);
  std::vector<InstallAppInfo> kept;
  for (const InstallAppInfo& app : apps_)
    if (app.appName.find(text) != std::string::npos || app.appPackage.find(text) != std::string::npos)
      kept.push_back(app);
  if (list_) list_->RemoveAll();
  Fill(kept, true);
}

void CBatchStartUI::UpdateCount() {
  SetControlText(deviceops::TextWithNumber("id_text_selected_items", static_cast<long long>(selection_.size())).c_str(),
                 L"lab_select_cnt");
}

void CBatchStartUI::OnTicked(CControlUI* control) {
  auto* box = dynamic_cast<COptionUI*>(control);
  if (!box || !list_) return;
  const int index = static_cast<int>(box->GetTag());
  if (index < 0 || index >= list_->GetCount()) {
    YXLOG(3, "index out of range：%d", index);
    return;
  }
  CControlUI* row = list_->GetItemAt(index);
  CControlUI* nameLabel = m_pm.FindSubControlByName(row, L"lab_app_name");
  CControlUI* packageLabel = m_pm.FindSubControlByName(row, L"lab_package_name");
  const std::string name = nameLabel ? ::W2U(nameLabel->GetText().GetData()) : std::string();
  const std::string package = packageLabel ? ::W2U(packageLabel->GetText().GetData()) : std::string();
  // The box has flipped already: ticked now means it was unticked.
  if (!box->IsSelected()) {
    RemoveApp(package);
  } else if (selection_.size() >= kMaxApps) {
    box->Selected(false, false);
    Box(deviceops::Text("id_text_max_10_apps_checked"));
    return;
  } else if (std::none_of(selection_.begin(), selection_.end(), [&](const auto& e) { return e.second == package; })) {
    selection_.emplace_back(name, package);
    AddChip(name, package);
  }
  UpdateCount();
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(!selection_.empty());
}

void CBatchStartUI::AddChip(const std::string& name, const std::string& package) {
  if (!chips_) return;
  CControlUI* chip = CreateControlFromXml(L"Batch/AppNameItem.xml");
  if (!chip) return;
  CControlUI* label = m_pm.FindSubControlByName(chip, L"lab_app_name");
  if (label) label->SetText(::Utf8ToWide(name).c_str());
  if (CControlUI* del = m_pm.FindSubControlByName(chip, L"btn_del")) del->SetUserData(::Utf8ToWide(package).c_str());
  const int width = TextWidth(m_pm, label, ::Utf8ToWide(name)) + 34;
  chip->SetFixedWidth(width);
  const int taken = width + 12;
  auto* top = chips_->GetCount() ? dynamic_cast<CHorizontalLayoutUI*>(chips_->GetItemAt(0)) : nullptr;
  if (top && static_cast<int>(top->GetTag()) + taken <= kChipRowWidth) {
    top->Add(chip);
    top->SetTag(top->GetTag() + taken);
    return;
  }
  if (top) top->SetTag(kChipRowWidth);
  auto* row = new CHorizontalLayoutUI;
  row->SetFixedHeight(24);
  row->SetChildPadding(12);
  row->Add(chip);
  row->SetTag(static_cast<UINT_PTR>(taken));
  chips_->AddAt(row, 0);
}

void CBatchStartUI::RemoveApp(const std::string& package) {
  const std::wstring wide = ::Utf8ToWide(package);
  for (int i = 0; list_ && i < list_->GetCount(); ++i) {
    auto* box = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(list_->GetItemAt(i), L"opt_sel"));
    if (box && box->GetUserData() == wide.c_str()) {
      box->Selected(false, false);
      break;
    }
  }
  auto it = std::find_if(selection_.begin(), selection_.end(), [&](const auto& e) { return e.second == package; });
  if (it != selection_.end()) selection_.erase(it);
  if (!chips_) return;
  chips_->RemoveAll();
  for (const auto& [name, pkg] : selection_) AddChip(name, pkg);
}

void CBatchStartUI::Submit() {
  const std::string padIds = CheckedPadIds();
  std::string packages;
  for (const auto& entry : selection_) packages += (packages.empty() ? "" : ",") + entry.second;
  if (padIds.empty() || packages.empty()) return;
  const int type = mode_ == kStart ? kReqStartApp : mode_ == kStop ? kReqStopApp : kReqUninstallApp;
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(type, GetHWND());
  if (!r) return;
  r->AddParam("padIds", padIds);
  r->AddParam("appPackages", packages);
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void CBatchStartUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == L"selectchanged" && name == L"opt_sel") return OnTicked(msg.pSender);
  if (msg.sType == L"textchanged" && name == L"edit_name") {
    std::string text = ::W2U(msg.pSender->GetText().GetData());
    if (util::StringU::ReplaceInvalidFileNameChars(text, "")) msg.pSender->SetText(::Utf8ToWide(text).c_str());
    return text.empty() ? ShowAll() : Search();
  }
  if (msg.sType == L"return" && name == L"edit_name") return Search();
  if (msg.sType != L"click") return WndBaseUI::Notify(msg);
  if (name == L"btn_search") return Search();
  if (name == L"btn_all_app") return ShowAll();
  if (name == L"btn_del") {
    RemoveApp(::W2U(msg.pSender->GetUserData().GetData()));
    UpdateCount();
    if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(!selection_.empty());
    return;
  }
  if (name == L"btn_ok") return Submit();
  if (name == L"btn_cancer") return Close(0);
  WndBaseUI::Notify(msg);
}

void CBatchStartUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  if (type != kReqInstalledApps && type != kReqStartApp && type != kReqStopApp && type != kReqUninstallApp)
    return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  ShowWaiting(false);
  if (record->resultCode != 0) return Box(::Utf8ToWide(record->message));
  if (type == kReqInstalledApps) {
    if (!record->result.IsType<std::vector<InstallAppInfo>>()) return;
    const auto& apps = record->result.AnyCast<std::vector<InstallAppInfo>>();
    apps_.insert(apps_.end(), apps.begin(), apps.end());
    Fill(apps, false);
    return;
  }
  // Pads the service refused keep the task undone: the selection stays for another try.
  const size_t refused = deviceops::ReadReplyLists(record->response).fail.size();
  if (refused > 0) return Box(deviceops::TextWithNumber("id_text_app_task_refused", static_cast<long long>(refused)));
  static const char* const kSubmitted[] = {"id_text_launch_submitted", "id_text_stop_submitted",
                                           "id_text_uninstall_submitted"};
  if (mode_ >= 0 && mode_ <= 2) BatchMsgBoxUI::ShowModalBox(GetHWND(), deviceops::Text(kSubmitted[mode_]), 420, 240);
  const auto chosen = selection_;
  for (const auto& entry : chosen) RemoveApp(entry.second);
  UpdateCount();
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(false);
}
