// The demo service's small app market: its apps with their versions and permissions, what each user
// pre-installed (market apps and the user's uploaded packages alike) and which permissions they granted,
// and the apps installed on each pad with their state. Installed apps are written, a file per pad, into
// the folder the pad simulator reads (padsim/pad_apps.h), so the pads' screens show them as tiles.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zu::demo {

struct MarketVersion {
  int64_t versionId = 0;
  std::string versionName;
  int64_t fileSize = 0;
};

struct MarketPermission {
  std::string type;
  std::string name;
  std::string code;
};

struct MarketApp {
  int64_t appId = 0;
  std::string name;
  std::string package;
  uint32_t iconColour = 0;  // 0xRRGGBB of its icon picture
  std::vector<MarketVersion> versions;
  std::vector<MarketPermission> permissions;
};

struct InstalledApp {
  std::string package;
  std::string name;
  std::string versionName;
  bool running = false;
};

// What a user chose for one app: a market app (by app id) or an uploaded package (by file id).
struct AppChoice {
  int preInstalled = 0;
  int rootStatus = 0;
  std::set<std::string> granted;  // permission codes
};

class MarketStore {
 public:
  MarketStore();

  // The folder where each pad's installed apps are written; empty: nowhere.
  void SetAppsFolder(const std::string& folder);

  // Market apps whose name or package holds `search` (any case), in id order.
  std::vector<MarketApp> Apps(const std::string& search = "") const;
  std::optional<MarketApp> App(int64_t appId) const;
  // The app and version of a version id.
  std::optional<std::pair<MarketApp, MarketVersion>> Version(int64_t versionId) const;

  // The user's choice for an app; `uploaded` tells an uploaded package from a market app.
  AppChoice Choice(int64_t userId, bool uploaded, int64_t appId) const;
  void SetChoice(int64_t userId, bool uploaded, int64_t appId, const AppChoice& choice);

  // Installs (or replaces) the app on the pad, stopped.
  void Install(int64_t padId, const std::string& padCode, const InstalledApp& app);
  // Starts, stops ("start", "stop") or removes ("uninstall") an installed app; false when the pad does
  // not have it.
  bool Apply(int64_t padId, const std::string& padCode, const std::string& verb, const std::string& package);
  std::vector<InstalledApp> Installed(int64_t padId) const;

 private:
  void WritePad(const std::string& padCode, const std::vector<InstalledApp>& apps) const;

  mutable std::mutex mutex_;
  std::vector<MarketApp> apps_;
  std::map<std::tuple<int64_t, bool, int64_t>, AppChoice> choices_;
  std::map<int64_t, std::vector<InstalledApp>> installed_;  // by pad id, in install order
  std::string folder_;
};

// A small PNG picture of one colour (the market's icons).
std::string SolidPng(int width, int height, uint32_t rgb);

}  // namespace zu::demo
