#include "AppStore/app_store_ui.h"

#include "AppStore/app_windows.h"
#include "AppStore/market_list.h"
#include "AppStore/my_app_list.h"
#include "AppStore/notice_box.h"
#include "AppStore/store_texts.h"
#include "MsgBox/MsgBoxWnds.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"
#include "Util/window_messages.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace appstore {
namespace {

PadChooser& Chooser() {
  static PadChooser chooser;
  return chooser;
}

UploadOpener& Uploader() {
  static UploadOpener opener;
  return opener;
}

std::string UserId() { return std::to_string(CDataManager::Instance()->CopyUserRecord().userId); }

HWND Owner(HWND fallback) {
  HWND main = net::MainWindow();
  return main ? main : fallback;
}

}  // namespace

void SetPadChooser(PadChooser chooser) { Chooser() = std::move(chooser); }
void SetUploadOpener(UploadOpener opener) { Uploader() = std::move(opener); }

AppStoreUI::AppStoreUI(CPaintManagerUI* pm) : ContainerBase(pm, L"Module/AppStore/xml/AppStoreUI.xml") {
  if (!pm_) return;
  tab_ = dynamic_cast<CTabLayoutUI*>(pm_->FindSubControlByName(this, L"tab_app"));
  myApps_ = new MyAppUI(pm_, this);
  market_ = new MarketUI(pm_, this);
  if (tab_) {
    tab_->Add(myApps_);
    tab_->Add(market_);
  }
  EnableMessageFilter();
}

AppStoreUI::~AppStoreUI() = default;

void AppStoreUI::RefreshAll() {
  if (myApps_) myApps_->Refresh();
  if (market_) market_->Refresh();
}

void AppStoreUI::PostWaiting(bool show) { ::PostMessageW(Owner(GetPaintWindow()), kMsgShowWaiting, show ? 1 : 2, 0); }

void AppStoreUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"btn_upload") {
    if (!Uploader()) return;
    Uploader()(GetPaintWindow());
    if (myApps_) myApps_->Refresh();
    return;
  }
  if (msg.sType != DUI_MSGTYPE_SELECTCHANGED) return;
  const bool mine = name == L"opt_my_app";
  if (!mine && name != L"opt_market_app") return;
  if (tab_) tab_->SelectItem(mine ? 0 : 1);
  if (mine && myApps_) myApps_->Refresh();
  if (!mine && market_) market_->Refresh();
  if (CControlUI* upload = pm_->FindSubControlByName(this, L"btn_upload")) upload->SetVisible(mine);
}

void AppStoreUI::OpenActionMenu(int isMarket, RECT anchor, const AppHandleInfo& info) {
  current_ = info;
  AppHandleWnd menu(Owner(GetPaintWindow()), isMarket);
  menu.Place(anchor);
  menu.DisableIfNoPackage(current_.appPackages);
  menu.SetRoot(current_.root == "1");
  menu.ShowModal();
  if (menu.Action() != kActionNone) RunAction(menu.Action(), menu.IsMarket());
}

std::string AppStoreUI::ChoosePads() { return Chooser() ? Chooser()(Owner(GetPaintWindow())) : std::string(); }

OPERATION_DATA* AppStoreUI::NewRequest(int requestType) {
  OPERATION_DATA* r = RequestAdapter::NewRecord(requestType, GetPaintWindow());
  if (r) PostWaiting(true);
  return r;
}

void AppStoreUI::Queue(OPERATION_DATA* record) { RequestAdapter::Queue(record, true); }

void AppStoreUI::SendOnPads(int requestType, int isMarket) {
  const std::string pads = ChoosePads();
  if (pads.empty()) return;
  if (requestType == kReqMarketInstall) {
    if (isMarket != 1) {
      OPERATION_DATA* r = NewRequest(kReqInstallMyApp);
      if (!r) return;
      r->AddParam("userId", UserId());
      r->AddParam("batchNo", CommonUtil::MakePanBatchNo());
      r->AddParam("autoInstall", "1");
      r->AddParam("idList", current_.appId);
      r->AddParam("padIds", pads);
      return Queue(r);
    }
    OPERATION_DATA* r = NewRequest(kReqMarketInstall);
    if (!r) return;
    r->AddParam("padIds", pads);
    r->AddParam("appVersionId", current_.appVersionId);
    return Queue(r);
  }
  if (current_.appPackages.empty()) return;
  OPERATION_DATA* r = NewRequest(requestType);
  if (!r) return;
  r->AddParam("padIds", pads);
  r->AddParam("appPackages", current_.appPackages);
  Queue(r);
}

void AppStoreUI::RunAction(int action, int isMarket) {
  switch (action) {
    case kActionInstall: return SendOnPads(kReqMarketInstall, isMarket);
    case kActionUninstall: return SendOnPads(kReqUninstallApp, isMarket);
    case kActionStart: return SendOnPads(kReqStartApp, isMarket);
    case kActionStop: return SendOnPads(kReqStopApp, isMarket);
    case kActionDelete: return DeleteApp();
    case kActionRootOn: return SetAppRoot(isMarket, true);
    case kActionRootOff: return SetAppRoot(isMarket, false);
    case kActionPermissions: return OpenPermissions(isMarket);
    default: return;
  }
}

bool AppStoreUI::Confirm(const std::wstring& title, const std::wstring& content) {
  MsgBoxWnd box(GetPaintWindow());
  box.ShowCancel();
  box.SetTitle(title.c_str());
  box.SetContent(content.c_str());
  box.ShowModal();
  return box.IsConfirmed();
}

void AppStoreUI::DeleteApp() {
  if (!Confirm(Text("id_text_delete_app"), Text("id_text_remove_app_from_market"))) return;
  OPERATION_DATA* r = NewRequest(kReqMyAppDelete);
  if (!r) return;
  r->AddParam("ids", current_.appId);
  r->AddParam("userId", UserId());
  Queue(r);
}

void AppStoreUI::SetAppRoot(int isMarket, bool on) {
  if (!Confirm(Text(on ? "id_text_open_root" : "id_text_close_root"),
               Text(on ? "id_text_confirm_one_click_root" : "id_text_confirm_close_root")))
    return;
  OPERATION_DATA* r = NewRequest(on ? kReqPreInstallSetRoot : kReqPreInstallSetUnroot);
  if (!r) return;
  r->AddParam("appId", current_.appId);
  if (isMarket == 0) r->AddParam("type", "my-market");
  r->ctx[0] = isMarket;
  Queue(r);
}

void AppStoreUI::OpenPermissions(int isMarket) {
  PermissionManagerWnd window(GetPaintWindow(), isMarket, current_.appId);
  window.ShowModal();
}

void AppStoreUI::PreInstall(int isMarket, const AppHandleInfo& info) {
  PreInstallMsgBoxWnd box(Owner(GetPaintWindow()));
  box.SetAppName(info.appName);
  box.ShowModal();
  if (!box.IsConfirmed()) return;
  OPERATION_DATA* r = NewRequest(kReqPreInstallAdd);
  if (!r) return;
  r->AddParam("appId", info.appId);
  r->AddParam("rootStatus", info.root);
  if (isMarket == 0) r->AddParam("type", "my-market");
  r->ctx[0] = isMarket;
  Queue(r);
}

void AppStoreUI::CancelPreInstall(int isMarket, const AppHandleInfo& info) {
  if (!Confirm(Text("id_text_cancel_app_preinstallation"),
               TextWithText("id_text_confirm_cancel_preinstall", ::Utf8ToWide(info.appName))))
    return;
  OPERATION_DATA* r = NewRequest(kReqPreInstallRemove);
  if (!r) return;
  r->AddParam("appId", info.appId);
  if (isMarket == 0) r->AddParam("type", "my-market");
  r->ctx[0] = isMarket;
  Queue(r);
}

void AppStoreUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  switch (type) {
    case kReqMarketInstall:
    case kReqStartApp:
    case kReqStopApp:
    case kReqUninstallApp:
    case kReqPreInstallAdd:
    case kReqPreInstallRemove:
    case kReqMyAppDelete:
    case kReqPreInstallSetRoot:
    case kReqPreInstallSetUnroot:
    case kReqInstallMyApp: break;
    default: return;
  }
  handled = true;
  PostWaiting(false);
  const HWND window = GetPaintWindow();
  if (record->resultCode != 0) return ShowNoticeBox(window, ::Utf8ToWide(record->message), L"");
  const bool market = record->ctx[0] != 0;
  switch (type) {
    case kReqMarketInstall:
    case kReqInstallMyApp: return ShowMsgTip(window, pm_->GetFont(12), Text("id_text_task_creation_success"), 3);
    case kReqStartApp:
    case kReqStopApp:
    case kReqUninstallApp: return ShowMsgTip(window, pm_->GetFont(12), Text("id_text_operation_submitted"), 3);
    case kReqMyAppDelete:
      if (myApps_) myApps_->Refresh();
      return;
    case kReqPreInstallAdd:
    case kReqPreInstallRemove:
      if (market && market_) market_->SetPreInstalled(type == kReqPreInstallAdd);
      if (!market && myApps_) myApps_->SetPreInstalled(type == kReqPreInstallAdd);
      return;
    default:
      if (market && market_) market_->SetRoot(type == kReqPreInstallSetRoot);
      if (!market && myApps_) myApps_->SetRootStatus(type == kReqPreInstallSetRoot);
      return;
  }
}

}  // namespace appstore
