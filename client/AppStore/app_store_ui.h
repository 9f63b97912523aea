// The app store page of the main window: the my-apps and market lists in "tab_app", the upload
// button, and what is done with one app (the action menu, installs on chosen pads, start, stop,
// uninstall, delete, pre-install with its root switch, permissions) and the results of those requests.
#pragma once

#include <functional>
#include <string>

#include "AppStore/app_handle.h"
#include "Module/WndBase/ContainerBase.h"

namespace DuiLib {
class CTabLayoutUI;
}

namespace appstore {

class MarketUI;
class MyAppUI;

// The pads an action goes to, chosen by the user over the owner window: their ids joined by ",", empty
// when none was chosen. Registered by the pad picker; unset, no action reaches a pad.
using PadChooser = std::function<std::string(HWND owner)>;
void SetPadChooser(PadChooser chooser);
// The app upload window, shown modally over the owner; unset, the upload button opens nothing.
using UploadOpener = std::function<void(HWND owner)>;
void SetUploadOpener(UploadOpener opener);

class AppStoreUI : public ContainerBase, public AppTrggerHandle {
 public:
  explicit AppStoreUI(DuiLib::CPaintManagerUI* pm);
  ~AppStoreUI() override;

  void RefreshAll();
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

  void OpenActionMenu(int isMarket, RECT anchor, const AppHandleInfo& info) override;
  void PreInstall(int isMarket, const AppHandleInfo& info) override;
  void CancelPreInstall(int isMarket, const AppHandleInfo& info) override;
  void ShowWaiting(bool show) override { PostWaiting(show); }

  void RunAction(int action, int isMarket);
  const AppHandleInfo& CurrentApp() const { return current_; }
  MarketUI* Market() const { return market_; }
  MyAppUI* MyApps() const { return myApps_; }

 private:
  void PostWaiting(bool show);
  std::string ChoosePads();
  void SendOnPads(int requestType, int isMarket);
  void DeleteApp();
  void SetAppRoot(int isMarket, bool on);
  void OpenPermissions(int isMarket);
  bool Confirm(const std::wstring& title, const std::wstring& content);
  // A request of the page, waiting shown; the caller adds its parameters, then Queue sends it.
  OPERATION_DATA* NewRequest(int requestType);
  void Queue(OPERATION_DATA* record);

  DuiLib::CTabLayoutUI* tab_ = nullptr;
  MyAppUI* myApps_ = nullptr;   // owned by "tab_app"
  MarketUI* market_ = nullptr;  // owned by "tab_app"
  AppHandleInfo current_;
};

}  // namespace appstore
