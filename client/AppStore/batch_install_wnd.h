// Installs apps on the pads the batch menu hands over: the user's uploaded packages (one request 263
// for all picks) or market versions (one request 240 per version), picked on two tabs with a
// selection list beside each. A market installation waits for every reply and names every refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/api_models.h"
#include "duilib/Core/UIContainer.h"
#include "duilib/Layout/UILayouts.h"

namespace appstore {

class BatchInstallWnd : public WndBaseUI {
 public:
  explicit BatchInstallWnd(HWND owner);
  void SetPadIds(std::string padIds) { padIds_ = std::move(padIds); }

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

  const std::vector<int64_t>& MySelection() const { return my_.picked; }
  const std::vector<int64_t>& MarketSelection() const { return market_.picked; }
  // "1.5 KB" and the like, one decimal.
  static std::wstring FormatSize(int64_t bytes);

 private:
  struct Tab {
    int page = 1;
    int totalPage = 1;
    DuiLib::CContainerUI* rows = nullptr;
    DuiLib::CContainerUI* selection = nullptr;
    std::vector<int64_t> picked;
    const wchar_t* listCount;
    const wchar_t* selectionCount;
  };
  Tab& Shown();
  bool MarketShown() const;
  void RequestMyApps();
  void RequestMarket();
  void AddMyRows(const std::vector<MarketMyAppList>& apps);
  void AddMarketRows(const std::vector<AppDetailInfo>& apps);
  void AddRow(Tab& tab, int64_t id, const std::string& name, const std::string& version, int64_t size,
              const std::string& icon);
  void OnPicked(DuiLib::CControlUI* option);
  void AddSel(Tab& tab, int index);
  void RemoveSel(Tab& tab, int index);
  void ClearSel(Tab& tab);
  void Reload(Tab& tab, bool market);
  void InstallMy();
  void InstallMarket();
  void ShowCount(const wchar_t* label, const char* textId, int n);
  void UpdateOk(const Tab& tab);
  void OnMarketInstallReply(OPERATION_DATA* record);

  std::string padIds_;
  Tab my_{1, 1, nullptr, nullptr, {}, L"lab_my_app_cnt", L"lab_my_sel_cnt"};
  Tab market_{1, 1, nullptr, nullptr, {}, L"lab_market_app_cnt", L"lab_market_sel_cnt"};
  bool marketLoaded_ = false;
  DuiLib::CTabLayoutUI* tab_ = nullptr;
  // The market installation under way: its requests, the replies so far and every refusal.
  int requestsSent_ = 0;
  int replyCount_ = 0;
  std::vector<std::wstring> failures_;
};

}  // namespace appstore
