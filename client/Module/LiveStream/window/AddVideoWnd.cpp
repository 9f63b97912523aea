#include "Module/LiveStream/window/AddVideoWnd.h"

#include <memory>
#include <vector>

#include "AppStore/notice_box.h"
#include "Log/yx_log.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "Module/UploadEntry/upload_entry.h"
#include "NetCore/api_models.h"
#include "NetCore/data_manager.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/window_hooks.h"
#include "RequestRecord/request_types.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"
#include "Util/time_util.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace live {
std::wstring PadVideoPath(const std::wstring& fileName) {
  return ::Utf8ToWide(std::string(kPadStorageRoot) + kPadVideoFolder + "/") + fileName;
}
}  // namespace live

namespace {

constexpr const wchar_t* kRowSkin = L"Module/LiveStream/xml/VideoIitem.xml";

// The reply's parser fills a result record held by value.
template <class T>
T* HeldResult(OPERATION_DATA* r) {
  return r && r->result.IsType<T>() ? &r->result.AnyCast<T>() : nullptr;
}

template <class T>
void Hold(OPERATION_DATA* r) {
  r->result = T();
}

std::string UserId() { return std::to_string(CDataManager::Instance()->GetUserRecord().userId); }

std::wstring Attr(CControlUI* control, const wchar_t* name) {
  const wchar_t* value = control->GetCustomAttribute(name);
  return value ? value : L"";
}

OPERATION_DATA* NewRequest(HWND hwnd, int type) {
  auto* r = new OPERATION_DATA(hwnd);
  r->requestType = type;
  r->post = true;
  return r;
}

}  // namespace

AddVideoWnd::AddVideoWnd(HWND parent, const std::string& padCode)
    : WndBaseUI(parent, L"Module/LiveStream/xml/AddVideoWnd.xml", L"AddVideoWnd", WaitingRect{0, 48, 1000, 592},
                WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW),
      padCode_(padCode) {
  ReqDevVideoList();
}

void AddVideoWnd::Notice(const std::wstring& text) { appstore::ShowNoticeBox(GetParentWnd(), text, std::wstring()); }

void AddVideoWnd::ReqDevVideoList() {
  ShowWaiting(true);
  OPERATION_DATA* r = NewRequest(m_hWnd, kReqUploadLogList);
  r->AddParam("padIds", live::MakePadIds(padCode_));
  r->AddParam("suffixs", "mp4,mov");
  r->AddParam("rows", std::to_string(kRows));
  r->AddParam("type", "1");
  r->AddParam("page", "1");
  Hold<std::vector<UploadLogRsp>>(r);
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void AddVideoWnd::ReqDiskVideoList() {
  ShowWaiting(true);
  OPERATION_DATA* r = NewRequest(m_hWnd, kReqPanLogAppList);
  r->AddParam("type", "video");
  r->AddParam("pageSize", std::to_string(kRows));
  r->AddParam("pageNo", "1");
  r->AddParam("fileStatus", "1");
  r->AddParam("userId", UserId());
  Hold<std::vector<PanLogAppList>>(r);
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void AddVideoWnd::ReqTransferToPad() {
  ShowWaiting(true);
  batchNo_ = CommonUtil::MakePanBatchNo();
  OPERATION_DATA* r = NewRequest(m_hWnd, kReqInstallMyApp);
  r->AddParam("userId", UserId());
  r->AddParam("batchNo", batchNo_);
  r->AddParam("idList", ::W2U(result_.diskFileId));
  r->AddParam("padIds", live::MakePadIds(padCode_));
  r->AddParam("autoInstall", "0");
  r->AddParam("padPath", live::kPadVideoFolder);
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void AddVideoWnd::ReqTransferLog() {
  OPERATION_DATA* r = NewRequest(m_hWnd, kReqPadTransmissionLog);
  r->AddParam("pageSize", "10");
  r->AddParam("pageNo", "1");
  r->AddParam("batchNo", batchNo_);
  r->AddParam("uploadStatusList", "1,2,3");
  r->AddParam("userId", UserId());
  Hold<CloudDiskTransmissionLog>(r);
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

LRESULT AddVideoWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kPollTimer) {
    ReqTransferLog();
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void AddVideoWnd::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")));
  auto clearRows = [this](const wchar_t* tile) {
    if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(tile))) list->RemoveAll();
  };
  auto disable = [this](const wchar_t* button) {
    if (CControlUI* c = m_pm.FindControl(button)) c->SetEnabled(false);
  };
  if (name == _T("btn_upload_dev") || name == _T("btn_upload_disk")) {
    UploadVideo();
  } else if (name == _T("opt_disk_video")) {
    if (tab && tab->GetTag() == 0) ReqDiskVideoList();
    if (tab) tab->SelectItem(1);
  } else if (name == _T("opt_dev_video")) {
    if (tab) tab->SelectItem(0);
  } else if (name == _T("btn_refresh_disk")) {
    result_.chosen = false;
    clearRows(L"tile_disk_video");
    ReqDiskVideoList();
    disable(L"btn_add_upload");
  } else if (name == _T("btn_refresh_dev")) {
    result_.chosen = false;
    clearRows(L"tile_dev_video");
    ReqDevVideoList();
    disable(L"btn_add");
  } else if (name == _T("btn_cancer")) {
    result_.chosen = false;
    Close(0);
  } else if (name == _T("opt_sel")) {
    Choose(msg.pSender);
  } else if (name == _T("btn_add")) {
    Close(0);
  } else if (name == _T("btn_add_upload")) {
    if (result_.diskFileId.empty()) {
      YXLOG_E("id为空");
      return;
    }
    ReqTransferToPad();
  } else {
    WndBaseUI::Notify(msg);
  }
}

void AddVideoWnd::Choose(CControlUI* option) {
  result_.fileName = Attr(option, L"filename");
  result_.sizeText = Attr(option, L"filesize");
  const std::wstring count = live::LiveText("id_text_batch_sel_cnt_1");
  std::wstring countText = count;
  if (const size_t at = countText.find(L"%d"); at != std::wstring::npos) countText.replace(at, 2, L"1");
  auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")));
  if (tab && tab->GetCurSel() != 0) {
    if (CControlUI* add = m_pm.FindControl(_T("btn_add_upload"))) add->SetEnabled(true);
    result_.diskFileId = option->GetUserData().GetData();
    if (CControlUI* label = m_pm.FindControl(_T("lab_my_app_cnt"))) label->SetText(countText.c_str());
    return;
  }
  if (CControlUI* add = m_pm.FindControl(_T("btn_add"))) add->SetEnabled(true);
  result_.chosen = true;
  result_.padPath = Attr(option, L"padFullPath");
  if (CControlUI* label = m_pm.FindControl(_T("lab_my_sel_cnt"))) label->SetText(countText.c_str());
}

CControlUI* AddVideoWnd::Row(const std::string& name, std::int64_t finishTime, std::int64_t size) {
  CControlUI* row = CreateControlFromXml(kRowSkin);
  if (!row) return nullptr;
  const std::wstring wideName = ::Utf8ToWide(name);
  const std::wstring sizeText = ::Utf8ToWide(util::StringU::FormatSize(size));
  if (CControlUI* c = m_pm.FindSubControlByName(row, _T("lab_time")))
    c->SetText(::Utf8ToWide(util::time::Instance()->FormatTimeMs(finishTime, "%Y/%m/%d")).c_str());
  if (CControlUI* c = m_pm.FindSubControlByName(row, _T("lab_name"))) {
    c->SetText(wideName.c_str());
    c->SetToolTip(wideName.c_str());
  }
  if (CControlUI* c = m_pm.FindSubControlByName(row, _T("lab_size"))) c->SetText(sizeText.c_str());
  if (CControlUI* option = m_pm.FindSubControlByName(row, _T("opt_sel"))) {
    option->AddCustomAttribute(_T("filename"), wideName.c_str());
    option->AddCustomAttribute(_T("filesize"), sizeText.c_str());
  }
  return row;
}

void AddVideoWnd::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  if (!r) return;
  const int type = r->requestType;
  if (type != kReqUploadLogList && type != kReqPanLogAppList && type != kReqInstallMyApp &&
      type != kReqPadTransmissionLog)
    return;
  handled = true;
  if (type == kReqPadTransmissionLog) ::KillTimer(m_hWnd, kPollTimer);
  if (r->resultCode != 0) {
    ShowWaiting(false);
    Notice(::Utf8ToWide(r->message));
    return;
  }
  auto showList = [this](const wchar_t* tile, const wchar_t* empty, bool isEmpty) {
    if (CControlUI* c = m_pm.FindControl(tile)) c->SetVisible(!isEmpty);
    if (CControlUI* c = m_pm.FindControl(empty)) c->SetVisible(isEmpty);
  };
  if (type == kReqPanLogAppList) {
    ShowWaiting(false);
    if (CControlUI* tab = m_pm.FindControl(_T("tab_main"))) tab->SetTag(1);
    auto* items = HeldResult<std::vector<PanLogAppList>>(r);
    const bool isEmpty = (!items || items->empty()) && r->ctx[0] <= 1;
    showList(L"tile_disk_video", L"vlay_disk_empty", isEmpty);
    if (CControlUI* label = m_pm.FindControl(_T("lab_my_app_cnt")))
      label->SetText(live::LiveText("id_text_batch_sel_file").c_str());
    auto* tile = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("tile_disk_video")));
    if (!items || !tile) return;
    for (size_t i = 0; i < items->size() && i < static_cast<size_t>(kRows); ++i) {
      const PanLogAppList& item = (*items)[i];
      CControlUI* row = Row(item.fileName, item.finishTime, item.fileSize);
      if (!row) continue;
      if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, _T("opt_sel")))) {
        option->SetGroup(_T("opt_pand_video"));
        option->SetUserData(std::to_wstring(item.id).c_str());
        option->AddCustomAttribute(_T("padFullPath"), _T(""));
      }
      if (CControlUI* logo = m_pm.FindSubControlByName(row, _T("lab_logo")))
        logo->AddCustomAttribute(_T("url"), ::Utf8ToWide(item.iconUrl).c_str());
      tile->Add(row);
    }
    return;
  }
  if (type == kReqUploadLogList) {
    ShowWaiting(false);
    auto* items = HeldResult<std::vector<UploadLogRsp>>(r);
    showList(L"tile_dev_video", L"vlay_dev_empty", !items || items->empty());
    if (CControlUI* label = m_pm.FindControl(_T("lab_my_sel_cnt")))
      label->SetText(live::LiveText("id_text_batch_sel_file").c_str());
    auto* tile = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("tile_dev_video")));
    if (!items || !tile) return;
    for (size_t i = 0; i < items->size() && i < static_cast<size_t>(kRows); ++i) {
      const UploadLogRsp& item = (*items)[i];
      CControlUI* row = Row(item.fileName, item.finishTime, item.fileSize);
      if (!row) continue;
      if (CControlUI* option = m_pm.FindSubControlByName(row, _T("opt_sel")))
        option->AddCustomAttribute(_T("padFullPath"), ::Utf8ToWide(item.padFullPath).c_str());
      tile->Add(row);
    }
    return;
  }
  if (type == kReqInstallMyApp) {
    ::SetTimer(m_hWnd, kPollTimer, kPollMs, nullptr);
    return;
  }
  OnTransferLog(r);
}

void AddVideoWnd::OnTransferLog(OPERATION_DATA* r) {
  auto* log = HeldResult<CloudDiskTransmissionLog>(r);
  if (!log || log->pageData.empty()) {
    ShowWaiting(false);
    Notice(L"查询失败");
    return;
  }
  // Every pad's copy counts: the window decides once none is running any more.
  bool running = false, failed = false;
  for (const CloudDiskTransmissionItem& item : log->pageData) {
    if (item.uploadStatus == 2)
      failed = true;
    else if (item.uploadStatus != 1)
      running = true;
  }
  if (running) {
    ::SetTimer(m_hWnd, kPollTimer, kPollMs, nullptr);
    return;
  }
  ShowWaiting(false);
  if (failed) {
    Notice(live::LiveText("id_live_upload_fail"));
    return;
  }
  result_.chosen = true;
  result_.padPath = live::PadVideoPath(result_.fileName);
  Close(0);
}

bool AddVideoWnd::UploadVideo() {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode_) != 0) {
    YXLOG_E("%s not find pad", padCode_.c_str());
    return false;
  }
  // The main window's upload window, preset to this pad; this window stays open.
  const HWND main = net::MainWindow();
  if (!main) return false;
  padupload::OpenUploadWindow(main, {pad});
  return true;
}
