// The app a card stands for, as the store's actions read it, and the interface through which the
// lists hand every action to the store page.
#pragma once

#include <string>

#include "win/types.h"

namespace appstore {

struct AppHandleInfo {
  std::string appId;         // the market app's id, or the uploaded file's id (my apps)
  std::string appVersionId;  // the version chosen on a market card; empty for my apps
  std::string appPackages;
  std::string appName;
  std::string root;            // "1" when root is on for the pre-installed app
  std::string preInstallFlag;  // "1" when pre-installed
};

class AppTrggerHandle {
 public:
  virtual ~AppTrggerHandle() = default;
  virtual void OpenActionMenu(int isMarket, RECT anchor, const AppHandleInfo& info) = 0;
  virtual void PreInstall(int isMarket, const AppHandleInfo& info) = 0;
  virtual void CancelPreInstall(int isMarket, const AppHandleInfo& info) = 0;
  virtual void ShowWaiting(bool show) = 0;
};

}  // namespace appstore
