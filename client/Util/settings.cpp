#include "settings.h"

#include <cstdio>

#include "../Log/yx_log.h"
#include "os_seam.h"
#include "path.h"
#include "sys_info.h"
#include "text_convert.h"
#include "time_util.h"
#include "user_context.h"
#include "win/window.h"

namespace {
constexpr const char* kSection = "System Settings";

std::string UserIni() { return util::Path::Instance()->GetSystemIniPath(); }

void WriteFlag(const char* key, const std::string& value) {
  const std::string ini = UserIni();
  if (ini.empty()) return;
  util::os::IniWrite(ini, kSection, key, value);
}

// True while a one-shot mark is still due.
bool MarkDue(const char* key) {
  const std::string ini = UserIni();
  if (ini.empty() || !util::os::PathExists(ini)) return true;
  return util::os::IniGetInt(ini, kSection, key, -1) < 1;
}

std::mutex gHookLock;
std::function<void()> gViewModeHook;
}  // namespace

namespace CommonUtil {

void ReadSettingString(std::wstring& out, const std::wstring& key) {
  out.clear();
  if (key.empty()) return;
  const std::string ini = UserIni();
  if (ini.empty()) return;
  std::string text = util::os::IniGetString(ini, kSection, W2U(key), "");
  // At most 511 bytes, cut before a character so what is kept stays valid UTF-8.
  out = Utf8ToWide(Utf8Prefix(text, 511));
}

std::wstring ReadSettingString(const std::wstring& key) {
  std::wstring out;
  ReadSettingString(out, key);
  return out;
}

int MakeCashierUrl(std::string& out) {
  out.clear();
  YXLOG_I("error");
  return -1;
}

void WriteSettingString(const std::wstring& value, const std::wstring& key) {
  if (value.empty() || key.empty()) return;
  WriteFlag(W2U(key).c_str(), W2U(value));
}

int ReadSettingInt(const std::string& key, int def) {
  const std::string ini = UserIni();
  return ini.empty() ? def : util::os::IniGetInt(ini, kSection, key, def);
}

void WriteSettingInt(const std::string& key, int value) { WriteFlag(key.c_str(), std::to_string(value)); }

void SetRenameGuideShown() { WriteFlag("RenameGuide", "1"); }
void SetPlayerGameKeyRedPoint() { WriteFlag("PlayerGameKeyRedPoint", "1"); }
void SetRankWndRedPoint() { WriteFlag("RankWndRedPoint", "1"); }
void SetPalyerSyncDelayRedPoint() { WriteFlag("PalyerSyncDelayRedPoint", "1"); }
void SetPalyerUIRedPoint() { WriteFlag("PalyerUIRedPoint", "1"); }
void SetShowVersion4Guide() { WriteFlag("ShowVersion4Guide", "1"); }
bool GetRenameGuide() { return MarkDue("RenameGuide"); }
bool GetPlayerGameKeyRedPoint() { return MarkDue("PlayerGameKeyRedPoint"); }
bool GetRankWndRedPoint() { return MarkDue("RankWndRedPoint"); }
bool GetShowVersion4Guide() { return MarkDue("ShowVersion4Guide"); }
void SetPalyerUILeftExpand(bool expanded) { WriteFlag("PalyerUILeftExpand", expanded ? "1" : "0"); }
void SetSpeedPackageTime() { WriteFlag("SpeedPackageTime", std::to_string(GetCurrentTimeMs() / 1000)); }

int GetPopAdTime() {
  const std::string ini = UserIni();
  return ini.empty() ? -1 : util::os::IniGetInt(ini, "PopAdTime", "time", -1);
}

void SetPopAdTime() {
  const std::string ini = UserIni();
  if (ini.empty()) return;
  util::os::IniWrite(ini, "PopAdTime", "time", std::to_string(util::time::Instance()->FormatDate()));
}

int GetDefaultQuality() {
  const int q = ReadSettingInt("Quality", -1);
  return q >= 0 && q <= 4 ? q : 2;
}

std::string AppendUserQuery(const std::string& url, bool floatingAdvert, const AdvertInfo* advert, bool withAdvert) {
  const util::UserContext user = util::CurrentUser();
  auto* sys = util::CSysInfo::Instance();
  std::string q;
  q += "&userId=" + std::to_string(user.userId);
  q += "&sessionId=" + user.sessionId;
  q += "&accessToken=" + user.accessToken;
  q += "&userName=" + user.userName;
  q += "&version=1000004";
  q += "&client=win_zupro&channelCode=" + util::regedit::Instance()->GetChannelId();
  q += "&clientId=100000001&platform=11";
  q += "&sysVersion=" + sys->GetSystemName() + "&v=1.00.004&cuid=" + sys->GetMachineId();
  q += "&abTestGroupIds=" + user.abTestGroupIds;
  if (advert && withAdvert) {
    q += std::string("&poc=") + (floatingAdvert ? "HomeFloat" : "HomePopup");
    q += "&bannerIdx=1&pictureId=" + std::to_string(advert->pictureId);
    q += "&pictureName=" + W2U(advert->pictureName);
    q += "&moduleCode=" + advert->moduleCode + "&webLink=" + advert->webLink + "&linkType=" + advert->linkType;
  }
  // The encoded text is kept whole; a fixed 2048-byte buffer would cut it.
  return url + (url.find('?') == std::string::npos ? "?msg=" : "&msg=") + UrlEncode(q);
}

}  // namespace CommonUtil

bool IsViewModeUsed() {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  return !ini.empty() && util::os::PathExists(ini) && util::os::IniGetInt(ini, "FunUsed", "ViewMode", -1) == 1;
}

void MarkViewModeUsed() {
  if (IsViewModeUsed()) return;
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  if (ini.empty()) return;
  util::os::IniWrite(ini, "FunUsed", "ViewMode", std::string("1"));
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(gHookLock);
    hook = gViewModeHook;
  }
  if (hook) hook();
}

void SetViewModeRefreshHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(gHookLock);
  gViewModeHook = std::move(hook);
}

namespace util {

namespace {
constexpr const char* kFlagsKey = "SOFTWARE\\ZuCorvanePro\\Flags";
std::string MachineIni() {
  const std::string data = Path::Instance()->GetAppCachePath();
  return data.empty() ? std::string() : data + "System.ini";
}
}  // namespace

regedit::regedit() : channelId_("com.corvane.business"), channelName_("官方渠道") {}

void regedit::InitChannel() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    channelId_ = "com.corvane.business";
    channelName_ = "官方渠道";
  }
  ReadChannel();
}

void regedit::ReadChannel() {
  const std::string key = Path::UninstallKey();
  auto id = os::RegGetString(os::Hive::LocalMachine, key, "_PROCESS_CHANNEL_");
  auto name = os::RegGetString(os::Hive::LocalMachine, key, "_CHANNEL_NAME_");
  std::lock_guard<std::mutex> lock(lock_);
  if (id) channelId_ = id->substr(0, 1023);
  if (name) channelName_ = name->substr(0, 1023);
}

std::string regedit::GetChannelId() {
  std::lock_guard<std::mutex> lock(lock_);
  return channelId_;
}

std::string regedit::GetChannelName() {
  std::lock_guard<std::mutex> lock(lock_);
  return channelName_;
}

std::string regedit::GetInstallWay() {
  const std::string ini = MachineIni();
  if (!ini.empty() && os::PathExists(ini)) {
    std::string v = os::IniGetString(ini, "System Settings", "InstallWay", "");
    if (!v.empty()) return v;
  }
  auto reg = os::RegGetString(os::Hive::CurrentUser, kFlagsKey, "InstallWay");
  if (reg && !reg->empty()) return *reg;
  return "0";
}

std::string regedit::GetIsNewClient() {
  return os::RegGetString(os::Hive::CurrentUser, kFlagsKey, "isNewClient").value_or("-1");
}

bool regedit::TakeInstallFlag() {
  const std::string ini = MachineIni();
  if (ini.empty()) return false;
  if (os::IniGetInt(ini, "System Settings", "InstallWay", -1) != 1) return false;
  os::IniWrite(ini, "System Settings", "InstallWay", std::string("0"));
  return true;
}

void regedit::ResetInstallWay() { os::RegSetString(os::Hive::CurrentUser, kFlagsKey, "InstallWay", "0"); }

}  // namespace util

namespace svc::version::registry {

namespace {
constexpr const char* kRemoteView = "RemoteView";
constexpr const char* kMarkKey = "Software\\ZuCorvanePro\\NewFunctonUsed-For-RemoteView";
}  // namespace

NewfunctionUsedSvcImpl* NewfunctionUsedSvcImpl::Instance() {
  static auto* instance = new NewfunctionUsedSvcImpl();
  return instance;
}

bool NewfunctionUsedSvcImpl::isUsed(const std::string& name) {
  if (name != kRemoteView) return true;
  std::lock_guard<std::mutex> lock(lock_);
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  const bool used = util::os::RegKeyExists(util::os::Hive::CurrentUser, kMarkKey);
  cache_[name] = used;
  return used;
}

bool NewfunctionUsedSvcImpl::setUsed(const std::string& name) {
  if (name != kRemoteView) return false;
  std::lock_guard<std::mutex> lock(lock_);
  cache_.erase(name);
  const bool ok = util::os::RegCreateKey(util::os::Hive::CurrentUser, kMarkKey);
  cache_[name] = ok;
  if (ok) {
    for (const auto& [n, l] : listeners_)
      if (IsWindow(l.first)) PostMessageA(l.first, l.second, 0, 0);
  } else {
    YXLOG_I("Can not add registry for NewFunctonUsed ");
  }
  return ok;
}

void NewfunctionUsedSvcImpl::addListener(const std::string& name, HWND window, UINT message) {
  if (name != kRemoteView) return;
  std::lock_guard<std::mutex> lock(lock_);
  listeners_[name] = {window, message};
}

void NewfunctionUsedSvcImpl::removeListener(const std::string& name) {
  if (name != kRemoteView) return;
  std::lock_guard<std::mutex> lock(lock_);
  listeners_.erase(name);
}

void NewfunctionUsedSvcImpl::ForgetCacheForTest() {
  std::lock_guard<std::mutex> lock(lock_);
  cache_.clear();
}

}  // namespace svc::version::registry

int CfgDtMgr::GetInt(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return def;
  return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

std::string CfgDtMgr::GetString(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void CfgDtMgr::Set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(lock_);
  values_[key] = value;
}

void CfgDtMgr::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  values_.clear();
}
