#include "PadTemplate/make_template_ui.h"

#include <cstdio>

#include "MsgBox/MsgBox.h"
#include "NetCore/api_models.h"
#include "NetCore/request_adapter.h"
#include "PadStore/pad_data_manager.h"
#include "PadTemplate/pad_template_manager.h"
#include "PadTemplate/template_records.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

PadTemplateConfirmMakeUI::PadTemplateConfirmMakeUI(HWND parent, std::string padName, int maxTemplates, int maxSizeGb)
    : TemplateConfirmBox(parent, L"Template/PadMakeConfirmUI.xml", L"PadMakeConfirmUI", WaitingRect{}, WS_POPUP,
                         WS_EX_TOOLWINDOW),
      padName_(std::move(padName)),
      maxTemplates_(maxTemplates < 1 ? 2 : maxTemplates),
      maxSizeGb_(maxSizeGb < 1 ? 50 : maxSizeGb) {
  Init();
}

void PadTemplateConfirmMakeUI::Init() {
  char title[256];
  std::snprintf(title, sizeof title, "使用“%s”制作模板", padName_.c_str());
  SetControlText(::Utf8ToWide(Utf8Prefix(title, sizeof title - 1)).c_str(), L"title");
  SetControlText((L"2.每个帐号限制保存最多" + std::to_wstring(maxTemplates_) + L"个复制模板").c_str(), L"max_label");
  SetControlText((L"3.每个模板大小不超过" + std::to_wstring(maxSizeGb_) + L"GB。").c_str(), L"space_label");
}

PadTemplateCancelMakeUI::PadTemplateCancelMakeUI(HWND parent)
    : TemplateConfirmBox(parent, L"Template/PadMakeCancelUI.xml", L"PadTemplateCancelMakeUI", WaitingRect{}, WS_POPUP,
                         WS_EX_TOOLWINDOW) {}

PadMakeTemplateUI::PadMakeTemplateUI(HWND parent, const PadInfo& pad)
    : WndBaseUI(parent, L"Template/PadMakeUI.xml", L"PadMakeTemplateUI", WaitingRect{0, 40, 640, 480}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      pad_(pad) {
  CenterWindow();
  Init();
}

void PadMakeTemplateUI::Init() {
  for (const wchar_t* name : {L"make_title", L"tip_label", L"app_empty_layout", L"template_cancel_btn"})
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(false);
  if (CControlUI* make = m_pm.FindControl(L"template_make_btn")) make->SetVisible(true);
  if (auto* apps = dynamic_cast<CTileLayoutUI*>(m_pm.FindControl(L"app_layout"))) apps->SetColumns(8);
  SetControlText(::Utf8ToWide(pad_.padName).c_str(), L"pad_name");
  SetControlText((L"剩余" + std::to_wstring(pad_.remainingTime / 3600000) + L"小时").c_str(), L"left_time_label");
  SetControlText(::Utf8ToWide(pad_.padGrade).c_str(), L"pad_type_label");
  SetControlText(::Utf8ToWide(pad_.padType + " " + pad_.romVersion).c_str(), L"pad_system_label");
  SetControlText(::Utf8ToWide(pad_.idcCode).c_str(), L"area_label");

  OPERATION_DATA* apps = RequestAdapter::NewRecord(kReqInstalledApps, m_hWnd);
  apps->AddParam("needIcon", "true");
  apps->AddParam("padIds", std::to_string(pad_.padId));
  apps->ctx[0] = 1;
  apps->result = std::vector<InstallAppInfo>();
  ShowWaiting(true);
  RequestAdapter::Queue(apps, true);
  OPERATION_DATA* rule = RequestAdapter::NewRecord(kReqPadCopyRule, m_hWnd);
  rule->result = std::string();
  RequestAdapter::Queue(rule, true);
  RequestAdapter::Queue(RequestAdapter::NewRecord(kReqPadTemplateList, m_hWnd), true);
}

void PadMakeTemplateUI::ShowMaking(bool making) {
  for (const wchar_t* name : {L"make_title", L"tip_label", L"template_cancel_btn"})
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(making);
  if (CControlUI* make = m_pm.FindControl(L"template_make_btn")) make->SetVisible(!making);
}

// This pad's templates; one being made turns the window to its making state.
void PadMakeTemplateUI::FillTemplates() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"template_list"));
  if (!list) return;
  list->RemoveAll();
  std::vector<PadTemplateInfo> all;
  PadDataManager::Instance()->CopyTemplates(all);
  bool making = false;
  for (const PadTemplateInfo& t : all) {
    if (t.userPadId != static_cast<int32_t>(pad_.padId)) continue;
    auto* row = new CListLabelElementUI;
    row->SetFixedHeight(28);
    row->SetTag(static_cast<UINT_PTR>(t.id));
    const wchar_t* state = t.status == 0 ? L"制作中" : (t.status == 5 ? L"失败" : L"可复制");
    row->SetText((::Utf8ToWide(t.name) + L"  " + state).c_str());
    list->Add(row);
    if (t.status == 0) {
      making = true;
      templateId_ = t.id;
    }
  }
  ShowMaking(making);
}

void PadMakeTemplateUI::RenameTemplate(int templateId, const std::string& name, const std::string& text) {
  if (name.empty() || templateId < 0) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqUpdatePadTemplate, m_hWnd);
  r->AddParam("padTemplateId", std::to_string(templateId));
  r->AddParam("name", name);
  r->AddParam("type", "1");
  r->ctx[0] = 1;
  r->ctx[1] = templateId;
  r->ctxText[0] = text;
  RequestAdapter::Queue(r, true);
}

void PadMakeTemplateUI::DeleteTemplate(int templateId, int64_t userPadId) {
  if (templateId < 0) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqUpdatePadTemplate, m_hWnd);
  r->AddParam("padTemplateId", std::to_string(templateId));
  r->AddParam("type", "2");
  r->ctx[0] = 2;
  r->ctx[1] = templateId;
  r->ctx[2] = userPadId;
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

void PadMakeTemplateUI::StopMaking(int templateId, int64_t userPadId) {
  if (templateId < 0 || userPadId < 0) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqStopMakePadTemplate, m_hWnd);
  r->AddParam("padTemplateId", std::to_string(templateId));
  r->ctx[0] = templateId;
  r->ctx[1] = userPadId;
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

void PadMakeTemplateUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn") {
      Close(0);
      return;
    }
    if (name == L"template_make_btn") {
      util::Report::Instance()->ReportStatInfo("click_create_snapshot", "");
      PadTemplateConfirmMakeUI confirm(m_hWnd, pad_.padName, kMaxTemplates, kMaxSizeGb);
      confirm.ShowModal();
      if (!confirm.IsConfirmed()) return;
      OPERATION_DATA* r = RequestAdapter::NewRecord(kReqMakePadTemplate, m_hWnd);
      r->AddParam("userPadId", std::to_string(pad_.padId));
      r->result = -1;
      ShowWaiting(true);
      RequestAdapter::Queue(r, true);
      return;
    }
    if (name == L"template_cancel_btn") {
      util::Report::Instance()->ReportStatInfo("click_cancel_create_snapshot", "");
      PadTemplateCancelMakeUI confirm(m_hWnd);
      confirm.ShowModal();
      if (confirm.IsConfirmed()) StopMaking(templateId_, pad_.padId);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

LRESULT PadMakeTemplateUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The poller's copies of the progress rows: the main window keeps the originals.
  if (msg == kMsgTemplateProgress) {
    delete reinterpret_cast<TemplateProgressRecord*>(wParam);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadMakeTemplateUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  handled = true;
  ShowWaiting(false);
  const int type = record->requestType;
  // The service's "not being made" on a stop: the making has ended anyway.
  const bool stopEnded = type == kReqStopMakePadTemplate && record->resultCode == 1106241;
  if (record->resultCode != 0 && !stopEnded) {
    if (type == kReqInstalledApps || type == kReqPadCopyRule || type == kReqPadTemplateList) return;
    MsgBoxParams params;
    params.parent = m_hWnd;
    params.text = ::Utf8ToWide(record->message) + L"(" + std::to_wstring(record->resultCode) + L")";
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
    return;
  }
  switch (type) {
    case kReqInstalledApps: {
      auto* apps = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"app_layout"));
      const auto* list = record->result.IsType<std::vector<InstallAppInfo>>()
                             ? &record->result.AnyCast<std::vector<InstallAppInfo>>()
                             : nullptr;
      if (apps && list)
        for (const InstallAppInfo& a : *list) {
          auto* tile = new CLabelUI;
          tile->SetText(::Utf8ToWide(a.appName).c_str());
          tile->SetToolTip(::Utf8ToWide(a.appPackage).c_str());
          apps->Add(tile);
        }
      if (CControlUI* empty = m_pm.FindControl(L"app_empty_layout")) empty->SetVisible(!list || list->empty());
      break;
    }
    case kReqPadCopyRule:
      if (record->result.IsType<std::string>())
        SetControlText(::Utf8ToWide(record->result.AnyCast<std::string>()).c_str(), L"rule_eidt");
      break;
    case kReqPadTemplateList: FillTemplates(); break;
    case kReqMakePadTemplate:
      if (record->result.IsType<int>()) templateId_ = record->result.AnyCast<int>();
      ShowMaking(true);
      PadTemplateManager::Instance()->WatchPad(pad_.padId);
      RequestAdapter::Queue(RequestAdapter::NewRecord(kReqPadTemplateList, m_hWnd), true);
      break;
    case kReqStopMakePadTemplate:
    case kReqUpdatePadTemplate:
      if (type == kReqStopMakePadTemplate || record->ctx[0] == 2)
        PadTemplateManager::Instance()->UnwatchPad(pad_.padId);
      RequestAdapter::Queue(RequestAdapter::NewRecord(kReqPadTemplateList, m_hWnd), true);
      break;
    default: handled = false;
  }
}
