// The store's small windows: the action menu of a card, the version chooser of a market card, the
// pre-install confirmation and the permission window of an app.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/api_models.h"
#include "duilib/Core/UIContainer.h"

namespace appstore {

// Action numbers of the menu.
enum AppAction {
  kActionNone = 0,
  kActionInstall = 1,
  kActionUninstall = 2,
  kActionStart = 3,
  kActionStop = 4,
  kActionDelete = 5,
  kActionRootOn = 6,
  kActionRootOff = 7,
  kActionPermissions = 8,
};

// Places a popup of a size next to the anchor (owner coordinates): right-aligned under it, or above
// it when it would pass the work area's bottom; moved without being activated.
void PlaceBesideAnchor(HWND popup, HWND owner, RECT anchor, int width, int height);

class AppHandleWnd : public WndBaseUI {
 public:
  AppHandleWnd(HWND owner, int isMarket);
  void DisableIfNoPackage(const std::string& appPackages);
  void Place(RECT anchor);
  void SetRoot(bool on);
  int Action() const { return action_; }
  int IsMarket() const { return isMarket_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int isMarket_;
  int action_ = kActionNone;
};

class AppVerWnd : public WndBaseUI {
 public:
  explicit AppVerWnd(HWND owner);
  void SetVersions(const std::vector<AppVersionInfo>& versions);
  void Place(RECT anchor);
  // -1 when none was chosen.
  int64_t GetChosenVersionId() const;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::wstring chosen_;
};

class PreInstallMsgBoxWnd : public WndBaseUI {
 public:
  explicit PreInstallMsgBoxWnd(HWND owner);
  void SetAppName(const std::string& name);
  bool IsConfirmed() const { return confirmed_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  bool confirmed_ = false;
};

class PermissionManagerWnd : public WndBaseUI {
 public:
  PermissionManagerWnd(HWND owner, int isMarket, std::string appId);
  void RequestList();
  void AddRows(const std::vector<PermissionListRsp>& permissions);
  void Save();
  void SelectAll(bool on);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void AddTypeParam(OPERATION_DATA* record) const;
  int isMarket_;
  std::string appId_;
  DuiLib::CContainerUI* rows_ = nullptr;
};

}  // namespace appstore
