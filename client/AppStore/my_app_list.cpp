#include "AppStore/my_app_list.h"

#include "AppStore/notice_box.h"
#include "AppStore/store_texts.h"
#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace appstore {

MyAppUI::MyAppUI(CPaintManagerUI* pm, AppTrggerHandle* handle)
    : AppTileList(pm, handle, L"Module/AppStore/xml/MyAppUI.xml", L"tile_my_app", kReqMyAppList) {}

void MyAppUI::AddParams(OPERATION_DATA* r) {
  r->AddParam("type", "soft");
  r->AddParam("pageSize", "100");
  r->AddParam("pageNo", std::to_string(Page()));
  r->AddParam("fileStatus", "1");
  r->AddParam("userId", std::to_string(CDataManager::Instance()->CopyUserRecord().userId));
  r->result = std::vector<MarketMyAppList>{};
}

void MyAppUI::ShowFailure(const std::wstring& message) { ShowNoticeBox(GetPaintWindow(), message, L""); }

int MyAppUI::TakeReply(OPERATION_DATA* r, int& totalPage) {
  totalPage = static_cast<int>(r->ctx[0]);
  if (!r->result.IsType<std::vector<MarketMyAppList>>()) return 0;
  const auto& apps = r->result.AnyCast<std::vector<MarketMyAppList>>();
  for (const MarketMyAppList& app : apps) AddCard(app);
  return static_cast<int>(apps.size());
}

void MyAppUI::AddCard(const MarketMyAppList& app) {
  CControlUI* card = BuildCard(L"Module/AppStore/xml/AppInfoItem.xml");
  if (!card || !Tiles()) return;
  const std::wstring name = ::Utf8ToWide(app.fileName);
  if (CControlUI* label = CardChild(card, L"lab_name")) {
    label->SetText(name.c_str());
    label->SetToolTip(label->GetText());
  }
  CControlUI* pre = CardChild(card, L"btn_pre_install_app");
  if (pre)
    pre->SetText(Text(app.preInstallFlag == 1 ? "id_text_already_preinstalled" : "id_text_not_preinstalled").c_str());
  if (CControlUI* ver = CardChild(card, L"lab_ver")) ver->SetText(::Utf8ToWide(app.versionName).c_str());
  if (CControlUI* icon = CardChild(card, L"lab_ico"); icon && !app.iconUrl.empty())
    icon->SetAttribute(L"url", ::Utf8ToWide(app.iconUrl).c_str());
  SetCardAttribute(card, L"appName", name);
  SetCardAttribute(card, L"appPackages", ::Utf8ToWide(app.packageName));
  SetCardAttribute(card, L"appId", std::to_wstring(app.id));
  SetCardAttribute(card, L"preInstallRootStatus", std::to_wstring(app.preInstallRootStatus));
  SetCardAttribute(card, L"preInstallFlag", std::to_wstring(app.preInstallFlag));
  for (CControlUI* button : {CardChild(card, L"btn_app_handle_app"), pre})
    if (button) button->SetTag(reinterpret_cast<UINT_PTR>(card));
  Tiles()->Add(card);
}

bool MyAppUI::GetAppHandleInfo(CControlUI* button, AppHandleInfo& info) {
  auto* card = button ? reinterpret_cast<CControlUI*>(button->GetTag()) : nullptr;
  if (!card) return false;
  SetCurrent(card);
  const struct {
    const wchar_t* attribute;
    std::string AppHandleInfo::*field;
  } fields[] = {{L"appName", &AppHandleInfo::appName},
                {L"appPackages", &AppHandleInfo::appPackages},
                {L"appId", &AppHandleInfo::appId},
                {L"preInstallRootStatus", &AppHandleInfo::root},
                {L"preInstallFlag", &AppHandleInfo::preInstallFlag}};
  for (const auto& f : fields)
    if (card->GetCustomAttribute(f.attribute)) info.*f.field = ::W2U(CardAttribute(card, f.attribute));
  return true;
}

bool MyAppUI::OnCardClick(CControlUI* button) {
  const CDuiString name = button->GetName();
  if (name != L"btn_app_handle_app" && name != L"btn_pre_install_app") return false;
  AppHandleInfo info;
  if (!GetAppHandleInfo(button, info)) YXLOG_E("get app info failed");
  if (name == L"btn_pre_install_app") {
    if (info.preInstallFlag == "1")
      handle_->CancelPreInstall(0, info);
    else
      handle_->PreInstall(0, info);
    return true;
  }
  handle_->OpenActionMenu(0, button->GetPos(), info);
  return true;
}

void MyAppUI::SetPreInstalled(bool on) {
  CControlUI* card = CurrentCard();
  if (!card) return;
  card->AddCustomAttribute(L"preInstallFlag", on ? L"1" : L"0");
  if (CControlUI* pre = CardChild(card, L"btn_pre_install_app"))
    pre->SetText(Text(on ? "id_text_already_preinstalled" : "id_text_not_preinstalled").c_str());
}

void MyAppUI::SetRootStatus(bool on) {
  if (CControlUI* card = CurrentCard()) card->AddCustomAttribute(L"preInstallRootStatus", on ? L"1" : L"0");
}

}  // namespace appstore
