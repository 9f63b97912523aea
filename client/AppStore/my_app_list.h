// The user's uploaded app packages (request 267) as cards: name, icon, version, pre-install state;
// the card's buttons hand the app to the store page.
#pragma once

#include "AppStore/app_tile_list.h"
#include "NetCore/api_models.h"

namespace appstore {

class MyAppUI : public AppTileList {
 public:
  MyAppUI(DuiLib::CPaintManagerUI* pm, AppTrggerHandle* handle);
  bool GetAppHandleInfo(DuiLib::CControlUI* button, AppHandleInfo& info);
  void SetPreInstalled(bool on);
  void SetRootStatus(bool on);

 protected:
  void AddParams(OPERATION_DATA* record) override;
  void ShowFailure(const std::wstring& message) override;
  int TakeReply(OPERATION_DATA* record, int& totalPage) override;
  bool OnCardClick(DuiLib::CControlUI* button) override;

 private:
  void AddCard(const MarketMyAppList& app);
};

}  // namespace appstore
