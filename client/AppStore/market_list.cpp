#include "AppStore/market_list.h"

#include "AppStore/app_windows.h"
#include "AppStore/store_texts.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace appstore {

MarketUI::MarketUI(CPaintManagerUI* pm, AppTrggerHandle* handle)
    : AppTileList(pm, handle, L"Module/AppStore/xml/MarketUI.xml", L"tile_market_app", kReqMarketAppList) {}

void MarketUI::AddParams(OPERATION_DATA* r) {
  r->AddParam("page", std::to_string(Page()));
  r->AddParam("rows", "200");
  r->result = std::vector<AppDetailInfo>{};
}

void MarketUI::ShowFailure(const std::wstring& message) {
  MsgBoxParams box;
  box.parent = GetPaintWindow();
  box.text = message;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

int MarketUI::TakeReply(OPERATION_DATA* r, int& totalPage) {
  totalPage = static_cast<int>(r->ctx[1]);
  if (!r->result.IsType<std::vector<AppDetailInfo>>()) return 0;
  const auto& apps = r->result.AnyCast<std::vector<AppDetailInfo>>();
  for (const AppDetailInfo& app : apps) AddCard(app);
  return static_cast<int>(apps.size());
}

void MarketUI::AddCard(const AppDetailInfo& app) {
  CControlUI* card = BuildCard(L"Module/AppStore/xml/MarketInfoItem.xml");
  if (!card || !Tiles()) return;
  const std::wstring name = ::Utf8ToWide(app.appName);
  if (CControlUI* label = CardChild(card, L"lab_name")) {
    label->SetText(name.c_str());
    label->SetToolTip(label->GetText());
  }
  CControlUI* handle = CardChild(card, L"btn_app_handle");
  if (handle) handle->SetName(L"btn_app_handle_market");
  CControlUI* pre = CardChild(card, L"btn_pre_install");
  if (pre)
    pre->SetText(Text(app.preInstallFlag != 0 ? "id_text_already_preinstalled" : "id_text_not_preinstalled").c_str());
  CControlUI* ver = CardChild(card, L"btn_app_ver");
  if (!app.versionList.empty()) {
    if (CControlUI* label = CardChild(card, L"lab_ver"))
      label->SetText(::Utf8ToWide(app.versionList.front().versionName).c_str());
    SetCardAttribute(card, L"appVersionId", std::to_wstring(app.versionList.front().appVersionId));
    if (ver) SetGroupIdAttr(ver, app.appId);
    if (app.versionList.size() > 1) {
      if (ver) ver->SetVisible(true);
      versionsByApp_[app.appId] = app.versionList;
    }
  }
  if (CControlUI* icon = CardChild(card, L"lab_ico"); icon && !app.appIcon.empty())
    icon->SetAttribute(L"url", ::Utf8ToWide(app.appIcon).c_str());
  SetCardAttribute(card, L"appName", name);
  SetCardAttribute(card, L"appPackages", ::Utf8ToWide(app.appPackage));
  SetCardAttribute(card, L"appId", std::to_wstring(app.appId));
  SetCardAttribute(card, L"root", std::to_wstring(app.preInstallRootStatus));
  SetCardAttribute(card, L"preInstallFlag", std::to_wstring(app.preInstallFlag));
  for (CControlUI* button : {handle, pre, ver})
    if (button) button->SetTag(reinterpret_cast<UINT_PTR>(card));
  Tiles()->Add(card);
}

bool MarketUI::GetAppHandleInfo(CControlUI* button, AppHandleInfo& info) {
  auto* card = button ? reinterpret_cast<CControlUI*>(button->GetTag()) : nullptr;
  if (!card) return false;
  SetCurrent(card);
  const wchar_t* const names[] = {L"appVersionId", L"appPackages", L"appName", L"appId", L"root", L"preInstallFlag"};
  for (const wchar_t* name : names)
    if (!card->GetCustomAttribute(name)) {
      YXLOG_W("GetAppHandleInfo exist empty data");
      return true;
    }
  info.appVersionId = ::W2U(CardAttribute(card, L"appVersionId"));
  info.appPackages = ::W2U(CardAttribute(card, L"appPackages"));
  info.appName = ::W2U(CardAttribute(card, L"appName"));
  info.appId = ::W2U(CardAttribute(card, L"appId"));
  info.root = ::W2U(CardAttribute(card, L"root"));
  info.preInstallFlag = ::W2U(CardAttribute(card, L"preInstallFlag"));
  return true;
}

bool MarketUI::OnCardClick(CControlUI* button) {
  const CDuiString name = button->GetName();
  if (name == L"btn_app_ver") {
    ChooseVersion(button);
    return true;
  }
  if (name != L"btn_app_handle_market" && name != L"btn_pre_install") return false;
  AppHandleInfo info;
  if (!GetAppHandleInfo(button, info)) YXLOG_E("get app info failed");
  if (name == L"btn_pre_install") {
    if (info.preInstallFlag == "1")
      handle_->CancelPreInstall(1, info);
    else
      handle_->PreInstall(1, info);
    return true;
  }
  handle_->OpenActionMenu(1, button->GetPos(), info);
  return true;
}

const std::vector<AppVersionInfo>* MarketUI::VersionsOf(int64_t appId) const {
  auto it = versionsByApp_.find(appId);
  return it == versionsByApp_.end() ? nullptr : &it->second;
}

void MarketUI::ChooseVersion(CControlUI* button) {
  const std::vector<AppVersionInfo>* versions = VersionsOf(GetGroupIdAttr(button));
  auto* card = reinterpret_cast<CControlUI*>(button->GetTag());
  if (!versions || !card) return;
  AppVerWnd chooser(GetPaintWindow());
  chooser.SetVersions(*versions);
  chooser.Place(button->GetPos());
  chooser.ShowModal();
  const int64_t id = chooser.GetChosenVersionId();
  if (id < 0) return;
  for (const AppVersionInfo& v : *versions) {
    if (v.appVersionId != id) continue;
    if (CControlUI* label = CardChild(card, L"lab_ver")) label->SetText(::Utf8ToWide(v.versionName).c_str());
    card->AddCustomAttribute(L"appVersionId", std::to_wstring(id).c_str());
    return;
  }
}

void MarketUI::SetPreInstalled(bool on) {
  CControlUI* card = CurrentCard();
  if (!card) return;
  card->AddCustomAttribute(L"preInstallFlag", on ? L"1" : L"0");
  if (CControlUI* pre = CardChild(card, L"btn_pre_install"))
    pre->SetText(Text(on ? "id_text_already_preinstalled" : "id_text_not_preinstalled").c_str());
}

void MarketUI::SetRoot(bool on) {
  if (CControlUI* card = CurrentCard()) card->AddCustomAttribute(L"root", on ? L"1" : L"0");
}

}  // namespace appstore
