#include "AppStore/batch_install_wnd.h"

#include <algorithm>
#include <cstdio>

#include "AppStore/notice_box.h"
#include "AppStore/store_texts.h"
#include "NetCore/data_manager.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"
#include "Util/ui/ui_helpers.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace appstore {
namespace {

std::string Join(const std::vector<int64_t>& ids) {
  std::string text;
  for (int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

}  // namespace

BatchInstallWnd::BatchInstallWnd(HWND owner)
    : WndBaseUI(owner, L"Batch/BatchInstallWnd.xml", L"BatchInstallWnd", WaitingRect{0, 60, 1000, 532}, WS_POPUP,
                WS_EX_TOOLWINDOW) {
  my_.rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"tile_my_app"));
  market_.rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"tile_market_app"));
  my_.selection = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"tile_my_sel_app_list"));
  market_.selection = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"tile_market_sel_app_list"));
  tab_ = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_app"));
  marketLoaded_ = false;
  RequestMyApps();
}

std::wstring BatchInstallWnd::FormatSize(int64_t bytes) {
  wchar_t text[64];
  if (bytes < 1024)
    std::swprintf(text, 64, L"%lld B", static_cast<long long>(bytes));
  else if (bytes < 1048576)
    std::swprintf(text, 64, L"%.1f KB", bytes / 1024.0);
  else if (bytes < 1073741824)
    std::swprintf(text, 64, L"%.1f MB", bytes / 1048576.0);
  else
    std::swprintf(text, 64, L"%.1f GB", bytes / 1073741824.0);
  return text;
}

bool BatchInstallWnd::MarketShown() const { return tab_ && tab_->GetCurSel() == 1; }
BatchInstallWnd::Tab& BatchInstallWnd::Shown() { return MarketShown() ? market_ : my_; }

void BatchInstallWnd::RequestMyApps() {
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqMyAppList, GetHWND());
  if (!r) return;
  ShowWaiting(true);
  r->AddParam("type", "soft");
  r->AddParam("pageSize", "100");
  r->AddParam("pageNo", std::to_string(my_.page));
  r->AddParam("fileStatus", "1");
  r->AddParam("userId", std::to_string(CDataManager::Instance()->CopyUserRecord().userId));
  r->result = std::vector<MarketMyAppList>{};
  RequestAdapter::Queue(r, true);
}

void BatchInstallWnd::RequestMarket() {
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqMarketAppList, GetHWND());
  if (!r) return;
  ShowWaiting(true);
  r->AddParam("page", std::to_string(market_.page));
  r->AddParam("rows", "200");
  r->result = std::vector<AppDetailInfo>{};
  RequestAdapter::Queue(r, true);
}

void BatchInstallWnd::AddRow(Tab& tab, int64_t id, const std::string& name, const std::string& version, int64_t size,
                             const std::string& icon) {
  if (!tab.rows) return;
  CDialogBuilder builder;
  CControlUI* row = builder.Create(L"Batch/AppInstallIitem.xml", nullptr, nullptr, &m_pm, nullptr);
  if (!row) return;
  const int index = tab.rows->GetCount();
  if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_ver")) c->SetText((L"V" + ::Utf8ToWide(version)).c_str());
  if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_name")) {
    c->SetText(::Utf8ToWide(name).c_str());
    c->SetToolTip(c->GetText());
  }
  if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_size")) c->SetText(FormatSize(size).c_str());
  if (CControlUI* c = m_pm.FindSubControlByName(row, L"lab_logo"); c && !icon.empty())
    c->SetAttribute(L"url", ::Utf8ToWide(icon).c_str());
  if (CControlUI* option = m_pm.FindSubControlByName(row, L"opt_sel")) {
    SetGroupIdAttr(option, id);
    option->SetTag(static_cast<UINT_PTR>(index));
  }
  tab.rows->Add(row);
}

void BatchInstallWnd::AddMyRows(const std::vector<MarketMyAppList>& apps) {
  for (const MarketMyAppList& app : apps) AddRow(my_, app.id, app.fileName, app.versionName, app.fileSize, app.iconUrl);
  ShowCount(my_.listCount, "id_text_batch_file_cnt_1", my_.rows ? my_.rows->GetCount() : 0);
}

void BatchInstallWnd::AddMarketRows(const std::vector<AppDetailInfo>& apps) {
  for (const AppDetailInfo& app : apps)
    for (const AppVersionInfo& v : app.versionList)
      AddRow(market_, v.appVersionId, app.appName, v.versionName, v.fileSize, app.appIcon);
  ShowCount(market_.listCount, "id_text_batch_file_cnt_1", market_.rows ? market_.rows->GetCount() : 0);
}

void BatchInstallWnd::ShowCount(const wchar_t* label, const char* textId, int n) {
  SetControlText(TextWithNumber(textId, n).c_str(), label);
}

void BatchInstallWnd::UpdateOk(const Tab& tab) {
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(!tab.picked.empty());
}

void BatchInstallWnd::AddSel(Tab& tab, int index) {
  if (!tab.rows || !tab.selection || index >= tab.rows->GetCount()) return;
  CDialogBuilder builder;
  CControlUI* sel = builder.Create(L"Batch/AppInstallSelIitem.xml", nullptr, nullptr, &m_pm, nullptr);
  if (!sel) return;
  CControlUI* source = tab.rows->GetItemAt(index);
  for (const wchar_t* name : {L"lab_logo", L"lab_name", L"lab_size", L"lab_ver"}) {
    CControlUI* from = m_pm.FindSubControlByName(source, name);
    CControlUI* to = m_pm.FindSubControlByName(sel, name);
    if (!from || !to) continue;
    if (std::wstring(name) == L"lab_logo") {
      to->SetBkImage(from->GetBkImage());
      continue;
    }
    to->SetText(from->GetText());
    if (std::wstring(name) == L"lab_name") to->SetToolTip(from->GetText());
  }
  if (CControlUI* del = m_pm.FindSubControlByName(sel, L"btn_del")) del->SetTag(static_cast<UINT_PTR>(index));
  tab.selection->Add(sel);
  ShowCount(tab.selectionCount, "id_text_batch_sel_cnt_1", tab.selection->GetCount());
}

void BatchInstallWnd::RemoveSel(Tab& tab, int index) {
  if (!tab.selection) return;
  for (int i = 0; i < tab.selection->GetCount(); ++i) {
    CControlUI* del = m_pm.FindSubControlByName(tab.selection->GetItemAt(i), L"btn_del");
    if (del && static_cast<int>(del->GetTag()) == index) {
      tab.selection->RemoveAt(i);
      break;
    }
  }
  ShowCount(tab.selectionCount, "id_text_batch_sel_cnt_1", tab.selection->GetCount());
  if (!tab.rows || index >= tab.rows->GetCount()) return;
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(tab.rows->GetItemAt(index), L"opt_sel")))
    option->Selected(false);
}

void BatchInstallWnd::ClearSel(Tab& tab) {
  if (tab.selection) tab.selection->RemoveAll();
  for (int i = 0; tab.rows && i < tab.rows->GetCount(); ++i)
    if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(tab.rows->GetItemAt(i), L"opt_sel")))
      if (option->IsSelected()) option->Selected(false);
  tab.picked.clear();
  ShowCount(tab.selectionCount, "id_text_batch_sel_cnt_1", 0);
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(false);
}

void BatchInstallWnd::OnPicked(CControlUI* control) {
  auto* option = dynamic_cast<COptionUI*>(control);
  if (!option) return;
  Tab& tab = Shown();
  const int64_t id = GetGroupIdAttr(option);
  const int index = static_cast<int>(option->GetTag());
  if (option->IsSelected()) {
    tab.picked.push_back(id);
    AddSel(tab, index);
  } else {
    tab.picked.erase(std::remove(tab.picked.begin(), tab.picked.end(), id), tab.picked.end());
    RemoveSel(tab, index);
  }
  UpdateOk(tab);
}

void BatchInstallWnd::Reload(Tab& tab, bool market) {
  if (tab.rows) tab.rows->RemoveAll();
  ClearSel(tab);
  tab.page = 1;
  tab.totalPage = 1;
  if (market)
    RequestMarket();
  else
    RequestMyApps();
}

void BatchInstallWnd::InstallMy() {
  if (my_.picked.empty()) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqInstallMyApp, GetHWND());
  if (!r) return;
  ShowWaiting(true);
  r->AddParam("userId", std::to_string(CDataManager::Instance()->CopyUserRecord().userId));
  r->AddParam("batchNo", CommonUtil::MakePanBatchNo());
  r->AddParam("autoInstall", "1");
  r->AddParam("idList", Join(my_.picked));
  r->AddParam("padIds", padIds_);
  RequestAdapter::Queue(r, true);
}

void BatchInstallWnd::InstallMarket() {
  if (market_.picked.empty()) return;
  replyCount_ = 0;
  requestsSent_ = 0;
  failures_.clear();
  ShowWaiting(true);
  for (int64_t versionId : market_.picked) {
    OPERATION_DATA* r = RequestAdapter::NewRecord(kReqMarketInstall, GetHWND());
    if (!r) continue;
    r->AddParam("padIds", padIds_);
    r->AddParam("appVersionId", std::to_string(versionId));
    ++requestsSent_;
    RequestAdapter::Queue(r, true);
  }
  if (requestsSent_ == 0) ShowWaiting(false);
}

// Each reply counts, whatever order they come in; the last one reports them all, so no refusal hides
// behind a later success.
void BatchInstallWnd::OnMarketInstallReply(OPERATION_DATA* record) {
  ++replyCount_;
  if (record->resultCode != 0) failures_.push_back(::Utf8ToWide(record->message));
  if (replyCount_ < requestsSent_) return;
  ShowWaiting(false);
  const HWND owner = GetParentWnd();
  if (failures_.empty()) {
    ShowNoticeBox(owner, Text("id_text_task_creation_success"), L"");
    return Close(1);
  }
  std::wstring text;
  for (const std::wstring& failure : failures_) text += (text.empty() ? L"" : L"\n") + failure;
  failures_.clear();
  ShowNoticeBox(owner, text, L"");
}

void BatchInstallWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name == L"opt_sel") return OnPicked(msg.pSender);
    if (name == L"opt_my_app" && tab_) return (void)tab_->SelectItem(0);
    if (name == L"opt_market" && tab_) {
      tab_->SelectItem(1);
      if (!marketLoaded_) RequestMarket();
      return;
    }
  }
  if (msg.sType == DUI_MSGTYPE_SCROLL && (msg.pSender == my_.rows || msg.pSender == market_.rows)) {
    const bool market = msg.pSender == market_.rows;
    Tab& tab = market ? market_ : my_;
    const SIZE pos = tab.rows->GetScrollPos(), range = tab.rows->GetScrollRange();
    if (tab.page < tab.totalPage && pos.cy > 0 && pos.cy == range.cy) {
      ++tab.page;
      if (market)
        RequestMarket();
      else
        RequestMyApps();
    }
    return;
  }
  if (msg.sType != DUI_MSGTYPE_CLICK) return WndBaseUI::Notify(msg);
  if (name == L"btn_del") return RemoveSel(Shown(), static_cast<int>(msg.pSender->GetTag()));
  if (name == L"btn_my_clear1" || name == L"btn_my_clear2") return ClearSel(my_);
  if (name == L"btn_market_clear1" || name == L"btn_market_clear2") return ClearSel(market_);
  if (name == L"btn_my_refresh1" || name == L"btn_my_refresh2") return Reload(my_, false);
  if (name == L"btn_market_refresh1" || name == L"btn_market_refresh2") return Reload(market_, true);
  if (name == L"btn_ok") return MarketShown() ? InstallMarket() : InstallMy();
  if (name == L"btn_cancer") return Close(0);
  WndBaseUI::Notify(msg);
}

void BatchInstallWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  if (type != kReqMyAppList && type != kReqMarketAppList && type != kReqInstallMyApp && type != kReqMarketInstall)
    return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  if (type == kReqMarketInstall) return OnMarketInstallReply(record);
  ShowWaiting(false);
  const HWND owner = GetParentWnd();
  if (record->resultCode != 0) return ShowNoticeBox(owner, ::Utf8ToWide(record->message), L"");
  if (type == kReqInstallMyApp) {
    ShowNoticeBox(owner, Text("id_text_task_creation_success"), L"");
    return Close(1);
  }
  if (type == kReqMyAppList) {
    my_.totalPage = static_cast<int>(record->ctx[0]);
    if (record->result.IsType<std::vector<MarketMyAppList>>())
      AddMyRows(record->result.AnyCast<std::vector<MarketMyAppList>>());
    return;
  }
  marketLoaded_ = true;
  market_.totalPage = static_cast<int>(record->ctx[1]);
  if (record->result.IsType<std::vector<AppDetailInfo>>())
    AddMarketRows(record->result.AnyCast<std::vector<AppDetailInfo>>());
}

}  // namespace appstore
