// The market's apps (request 239) as cards: name, icon, first version (a version button when there
// are more), pre-install state; the card's buttons hand the app to the store page.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "AppStore/app_tile_list.h"
#include "NetCore/api_models.h"

namespace appstore {

class MarketUI : public AppTileList {
 public:
  MarketUI(DuiLib::CPaintManagerUI* pm, AppTrggerHandle* handle);
  bool GetAppHandleInfo(DuiLib::CControlUI* button, AppHandleInfo& info);
  void SetPreInstalled(bool on);
  void SetRoot(bool on);
  // The version chooser of a card's "btn_app_ver".
  void ChooseVersion(DuiLib::CControlUI* button);
  const std::vector<AppVersionInfo>* VersionsOf(int64_t appId) const;

 protected:
  void AddParams(OPERATION_DATA* record) override;
  void ShowFailure(const std::wstring& message) override;
  int TakeReply(OPERATION_DATA* record, int& totalPage) override;
  bool OnCardClick(DuiLib::CControlUI* button) override;

 private:
  void AddCard(const AppDetailInfo& app);
  std::unordered_map<int64_t, std::vector<AppVersionInfo>> versionsByApp_;
};

}  // namespace appstore
