// Settings files, registry flags, new-function marks and the server
// configuration store.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "singleton.h"
#include "win/types.h"

namespace CommonUtil {

// Section "System Settings" of the signed-in user's System.ini.
void ReadSettingString(std::wstring& out, const std::wstring& key);
std::wstring ReadSettingString(const std::wstring& key);
void WriteSettingString(const std::wstring& value, const std::wstring& key);
int ReadSettingInt(const std::string& key, int def);
void WriteSettingInt(const std::string& key, int value);

void SetRenameGuideShown();
void SetPlayerGameKeyRedPoint();
void SetRankWndRedPoint();
void SetPalyerSyncDelayRedPoint();
void SetPalyerUIRedPoint();
void SetShowVersion4Guide();
bool GetRenameGuide();
bool GetPlayerGameKeyRedPoint();
bool GetRankWndRedPoint();
bool GetShowVersion4Guide();
void SetPalyerUILeftExpand(bool expanded);
void SetSpeedPackageTime();
int GetPopAdTime();
void SetPopAdTime();
// Quality index of play windows: 0-4 as stored, anything else 2 (fast).
int GetDefaultQuality();

struct AdvertInfo {
  int pictureId = 0;
  std::wstring pictureName;
  std::string moduleCode;
  std::string webLink;
  std::string linkType;
};
// Appends "?msg=" / "&msg=" with the signed-in user's percent-encoded query.
// The buy centre has no cashier link in this system: -1 and an empty text.
int MakeCashierUrl(std::string& out);
std::string AppendUserQuery(const std::string& url, bool floatingAdvert, const AdvertInfo* advert, bool withAdvert);

}  // namespace CommonUtil

bool IsViewModeUsed();
void MarkViewModeUsed();
// The device list's item view refresh after the first view-mode use.
void SetViewModeRefreshHook(std::function<void()> hook);

namespace util {

class regedit : public tovk::singleton<regedit> {
 public:
  regedit();
  void InitChannel();
  void ReadChannel();
  std::string GetChannelId();
  std::string GetChannelName();
  std::string GetInstallWay();
  std::string GetIsNewClient();
  bool TakeInstallFlag();
  void ResetInstallWay();

 private:
  std::mutex lock_;
  std::string channelId_;
  std::string channelName_;
};

}  // namespace util

namespace svc::version {

class NewfunctionUsedSvc {
 public:
  virtual bool isUsed() = 0;
  virtual bool isUsed(const std::string& name) = 0;
  virtual bool setUsed(const std::string& name) = 0;
  virtual void addListener(const std::string& name, HWND window, UINT message) = 0;
  virtual void removeListener(const std::string& name) = 0;

 protected:
  ~NewfunctionUsedSvc() = default;
};

namespace registry {

class NewfunctionUsedSvcImpl : public NewfunctionUsedSvc {
 public:
  static NewfunctionUsedSvcImpl* Instance();
  bool isUsed() override { return isUsed("RemoteView"); }
  bool isUsed(const std::string& name) override;
  bool setUsed(const std::string& name) override;
  void addListener(const std::string& name, HWND window, UINT message) override;
  void removeListener(const std::string& name) override;
  void ForgetCacheForTest();

 private:
  std::mutex lock_;
  std::map<std::string, std::pair<HWND, UINT>> listeners_;
  std::map<std::string, bool> cache_;
};

}  // namespace registry
}  // namespace svc::version

// Server configuration values by key (filled from the service's reply);
// the caller's default answers for a missing key.
class CfgDtMgr : public tovk::singleton<CfgDtMgr> {
 public:
  int GetInt(const std::string& key, int def);
  std::string GetString(const std::string& key, const std::string& def);
  void Set(const std::string& key, const std::string& value);
  void Clear();
  // The switched-off configuration request: does nothing, reports success.
  bool Refresh() { return true; }

 private:
  std::mutex lock_;
  std::map<std::string, std::string> values_;
};
