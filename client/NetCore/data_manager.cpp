#include "NetCore/data_manager.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>

#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "Util/algorithm.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "Util/user_context.h"
#include "SavedAccounts/login_util.h"
#include "Log/yx_log.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"

namespace {

// Most members are read and written whole under their group's lock.
template <typename T>
T CopyUnder(std::mutex& m, const T& member) {
  std::lock_guard<std::mutex> g(m);
  return member;
}
template <typename T>
void AssignUnder(std::mutex& m, T& member, const T& value) {
  std::lock_guard<std::mutex> g(m);
  member = value;
}
// The entry of a keyed member, or an empty value when it has none.
template <typename Map>
typename Map::mapped_type FindUnder(std::mutex& m, const Map& map, const typename Map::key_type& key) {
  std::lock_guard<std::mutex> g(m);
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type() : it->second;
}

}  // namespace

CDataManager::CDataManager() {
  util::SetUserContextProvider([this] {
    util::UserContext c;
    std::lock_guard<std::mutex> g(userMutex_);
    c.userId = user_.userId;
    c.userAccount = user_.account;
    c.sessionId = user_.session;
    c.accessToken = user_.accessToken;
    c.userName = user_.userName;
    if (abTestSource_) c.abTestGroupIds = abTestSource_();
    return c;
  });
}

void CDataManager::ResetSessionFlags() {
  vipAny_ = false;
  buyCenterFlag_ = false;
  checkResult_ = false;
  syncOpDelayMode_ = 0;
  playOption_ = 1;
  headerFlag_ = 0;
  homeTabText_.clear();
}

void CDataManager::Init() {
  ResetSessionFlags();
  serverTimeOffsetMs_ = 0;
  LoadSavedLogins(true);
  LoadSavedLogins(false);
}

void CDataManager::Reset() {
  ResetSessionFlags();
  vipLevel_ = false;
  serverTimeOffsetMs_ = -1;
  {
    std::lock_guard<std::mutex> g(switchMutex_);
    switchAccounts_.clear();
  }
  bitrateLevels_.Clear();
  { std::lock_guard<std::mutex> g(resetMutex_); }
  ClearSavedPassword(CopyUserRecord().userId);
  SetUserRecord(UserRecord());
  expirePadRecords_.Clear();
  noticeRecords_.Clear();
  lbsRecords_.Clear();
  {
    std::lock_guard<std::mutex> g(lbsRecords_.m);
    markedPads_.clear();
  }
  ClearCurPadLists();
  // The signed-out account's disk: its room and its upload servers, which the next account's first upload
  // would otherwise take before its own answer came.
  SetCloudDiskEntrance(CloudDiskEntrance{});
  // Screenshot tokens belong to the session that got them.
  {
    std::lock_guard<std::mutex> g(screenshotMutex_);
    screenshotTokens_.clear();
  }
  {
    std::lock_guard<std::mutex> g(goodsMutex_);
    texts_.clear();
  }
}

UserRecord CDataManager::CopyUserRecord() { return CopyUnder(userMutex_, user_); }

void CDataManager::SetUserRecord(const UserRecord& user) { AssignUnder(userMutex_, user_, user); }

void CDataManager::UpdateUser(const std::function<void(UserRecord&)>& change) {
  std::lock_guard<std::mutex> g(userMutex_);
  change(user_);
}

void CDataManager::SetEncryptKey(const std::string& k) { AssignUnder(keyMutex_, privateKey_, k); }
void CDataManager::SetPublicKey(const std::string& k) { AssignUnder(keyMutex_, publicKey_, k); }
std::string CDataManager::GetPrivateKey() { return CopyUnder(keyMutex_, privateKey_); }
std::string CDataManager::GetPublicKey() { return CopyUnder(keyMutex_, publicKey_); }
void CDataManager::SetSecret(const std::string& s) { AssignUnder(keyMutex_, secret_, s); }
std::string CDataManager::GetSecret() { return CopyUnder(keyMutex_, secret_); }
void CDataManager::SetServerTs(int64_t ts) {
  std::lock_guard<std::mutex> g(keyMutex_);
  lastServerTs_ = ts;
}
int64_t CDataManager::GetServerTs() { return CopyUnder(keyMutex_, lastServerTs_); }
void CDataManager::SetServerTimeOffset(int64_t o) { serverTimeOffsetMs_ = o; }
int64_t CDataManager::GetServerTimeOffset() { return serverTimeOffsetMs_; }
int64_t CDataManager::GetServiceTimeMs() { return util::time::Instance()->GetTimeMs() + serverTimeOffsetMs_; }

void CDataManager::SetConfigRecord(const std::string& record) { AssignUnder(dataMutex_, configRecord_, record); }
std::string CDataManager::GetConfigRecord() { return CopyUnder(dataMutex_, configRecord_); }

std::vector<SavedAccount>& CDataManager::GetSavedLogins(bool accountList) {
  return accountList ? savedLoginsA_ : savedLoginsB_;
}

void CDataManager::LoadSavedLogins(bool accountList) {
  auto& list = GetSavedLogins(accountList);
  LoginUtil::LoadSavedAccounts(list, accountList);
}

void CDataManager::TrimSavedLogins() {
  if (savedLoginsA_.size() > 10) savedLoginsA_.resize(10);
  if (savedLoginsB_.size() > 10) savedLoginsB_.resize(10);
  LoginUtil::StoreSavedAccounts(savedLoginsA_, true);
  LoginUtil::StoreSavedAccounts(savedLoginsB_, false);
}

void CDataManager::UpdateSavedLogin(const std::string& account, const std::string& pwdText, const std::string& pwd2Text,
                                    const std::string& mobile, const std::string& mobileRegion, bool accountList) {
  std::string userIdText;
  std::string userMobile, userRegion;
  {
    std::lock_guard<std::mutex> g(userMutex_);
    user_.pwdText.clear();
    user_.account = account;
    if (!mobile.empty()) {
      user_.mobile = mobile;
      user_.mobileRegion = mobileRegion;
    }
    userIdText = std::to_string(user_.userId);
    userMobile = user_.mobile;
    userRegion = user_.mobileRegion;
  }
  auto& list = GetSavedLogins(accountList);
  for (auto& e : list) {
    if (e.account == account || e.account == userIdText) {
      e.password = pwdText;
      e.password2 = pwd2Text;
      e.mobile = userMobile;
      e.mobileRegion = userRegion;
      break;
    }
  }
  LoginUtil::StoreSavedAccounts(list, accountList);
}

void CDataManager::UpdateSwitchAccount(const SwitchAccountEntry& entry) {
  UserRecord u = CopyUserRecord();
  net::SaveSession(u.userId, u.session);
  std::lock_guard<std::mutex> g(switchMutex_);
  switchAccounts_.erase(std::remove_if(switchAccounts_.begin(), switchAccounts_.end(),
                                       [&](const SwitchAccountEntry& e) { return e.userId == entry.userId; }),
                        switchAccounts_.end());
  switchAccounts_.push_back(entry);
}

void CDataManager::UpdateSwitchAccount(const std::string& sessionId, const std::string& codeText,
                                       const std::string& account, int64_t userId, int32_t flag, int32_t loginKind) {
  SwitchAccountEntry e;
  e.sessionId = sessionId;
  e.pwd = codeText;
  e.strUserAccount = account;
  e.userId = userId;
  e.thirdType = flag;
  e.loginType = loginKind;
  UpdateSwitchAccount(e);
}

void CDataManager::SaveSwitchAccount() {
  try {
    std::vector<SwitchAccountEntry> copy = GetSwitchAccounts();
    if (copy.empty()) return;
    Json::Value arr(Json::arrayValue);
    for (const auto& e : copy) {
      if (e.loginType == 0 && e.strUserAccount.empty() && e.externalUserId.empty()) continue;
      Json::Value o;
      o["externalUserId"] = e.externalUserId;
      o["imageUrl"] = e.imageUrl;
      o["loginType"] = e.loginType;
      o["nickName"] = e.nickName;
      o["pwd"] = e.pwd;
      o["pwd2"] = e.pwd2;
      o["strUserAccount"] = e.strUserAccount;
      o["thirdType"] = e.thirdType;
      o["userId"] = Json::Int64(e.userId);
      arr.append(o);
    }
    std::string text = util::CompactJson(arr);
    std::string enc = util::algorithm::Instance()->RsaEncryptSwitchAccount(text);
    if (enc.empty()) return;  // never write a shortened or clear file
    util::os::WriteFileAtomic(util::Path::Instance()->GetSwitchAccountPath(), enc + "\n");
  } catch (const std::exception& ex) {
    YXLOG(3, "error:%s", ex.what());
  }
}

void CDataManager::ClearSavedPassword(int64_t userId) {
  std::lock_guard<std::mutex> g(switchMutex_);
  for (auto& e : switchAccounts_) {
    if (e.userId == userId) {
      e.pwd.clear();
      break;
    }
  }
}

std::vector<SwitchAccountEntry> CDataManager::GetSwitchAccounts() { return CopyUnder(switchMutex_, switchAccounts_); }

void CDataManager::SetGradeIconUrl(const std::string& grade, const std::string& url) {
  std::lock_guard<std::mutex> g(iconMutex_);
  gradeIcons_[grade] = url;
}

std::string CDataManager::GetGradeIconUrl(const std::string& grade) {
  return FindUnder(iconMutex_, gradeIcons_, grade);
}

std::set<std::string> CDataManager::GradesWithIcons() {
  std::lock_guard<std::mutex> g(iconMutex_);
  std::set<std::string> grades;
  for (const auto& [grade, url] : gradeIcons_) grades.insert(grade);
  return grades;
}

int CDataManager::GetGradeIconIndex(const std::string& grade, const std::string& platform) {
  if (platform == "IOS") {
    if (grade == "1") return 8;
    if (grade == "5") return 9;
  }
  if (grade.size() == 1 && grade[0] >= '0' && grade[0] <= '7') return grade[0] - '0';
  return 10;
}

std::string CDataManager::GetVideoCodec() {
  return CfgDtMgr::Instance()->GetInt("config_enable_h265", 0) == 1 ? "H265" : "H264";
}

void CDataManager::LoadBitrateLevels() {
  std::string text = CfgDtMgr::Instance()->GetString("config_bitrate_levels_screenshot", "4096,2048,1024,512");
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(',', start);
    parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  std::vector<int32_t> levels;
  if (parts.size() == 4) {
    for (const auto& p : parts) {
      if (!p.empty() && std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }))
        levels.push_back(std::atoi(p.c_str()));
    }
  }
  bitrateLevels_.Set(levels);
}

std::vector<int32_t> CDataManager::GetBitrateLevels() { return bitrateLevels_.Get(); }

std::string CDataManager::MakeKefuUrl() {
  UserRecord u = CopyUserRecord();
  std::string id = u.session.empty() ? std::string() : std::to_string(u.userId);
  std::string name = u.session.empty() ? std::string() : u.mobile;
  std::string erp = "userId=" + id + ",client=win_zupro,channelCode=" + util::regedit::Instance()->GetChannelId() +
                    ",version=" + util::Interface::Instance()->GetVersion() +
                    ",model=,systemVersion=" + util::CSysInfo::Instance()->GetSystemName();
  std::string encoded = ::UrlEncode(erp);
  if (encoded.size() > 1024) encoded.resize(1024);
  std::string query = "userId=" + id + "&userName=" + name + "&level=" + (vipLevel_ ? "1" : "0") +
                      "&orgi=corvane&siteId=pc&clientId=win_zupro&kefuVersion=20210427&authCode=" + u.authCode +
                      "&erpparam=" + encoded;
  std::string base;
  util::Interface::Instance()->GetBaseUrlByKey(base, "g_kefuNewUrl");
  return base + "/kefu.html?" + query;
}

void CDataManager::SetCurPadList(int which, const PadCodeLists& lists) {
  if (which < 0 || which >= kPadListCount) return;
  std::lock_guard<std::mutex> g(padListMutex_);
  curPadLists_[which] = lists;
}

bool CDataManager::SetCurPadListsOfSession(const PadCodeLists (&lists)[kPadListCount]) {
  std::lock_guard<std::mutex> g(padListMutex_);
  if (CopyUserRecord().session.empty()) return false;
  for (int i = 0; i < kPadListCount; ++i) curPadLists_[i] = lists[i];
  return true;
}

PadCodeLists CDataManager::GetCurPadList(int which) {
  if (which < 0 || which >= kPadListCount) return {};
  std::lock_guard<std::mutex> g(padListMutex_);
  return curPadLists_[which];
}

void CDataManager::ClearCurPadLists() {
  std::lock_guard<std::mutex> g(padListMutex_);
  for (auto& l : curPadLists_) l.clear();
}

int CDataManager::CountList(int which) {
  std::lock_guard<std::mutex> g(padListMutex_);
  int n = 0;
  for (const auto& [gid, codes] : curPadLists_[which]) n += static_cast<int>(codes.size());
  return n;
}

namespace {
const char* const kLocalKeys[7] = {"padGroupList", "maintPadList",  "expirePadList", "disablePadList",
                                   "faultPadList", "newBuyPadList", "onlinePadList"};
}

void CDataManager::InitLocalExceptionData() {
  try {
    auto text = util::os::ReadWholeFile(util::Path::Instance()->GetExceptionRecordPath());
    if (!text) return;
    std::string joined;
    for (char c : *text) {
      if (c != '\n' && c != '\r') joined += c;
    }
    if (joined.empty()) return;
    Json::Value root;
    if (!util::ParseJson(joined, root) || !root.isObject()) return;
    std::lock_guard<std::mutex> g(padListMutex_);
    for (int i = 0; i < 7; ++i) {
      localPadLists_[i].clear();
      const Json::Value& arr = root[kLocalKeys[i]];
      if (!arr.isArray()) continue;
      for (const auto& e : arr)
        localPadLists_[i][util::json::Int(e, "groupId")].push_back(util::json::String(e, "padCode"));
    }
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
  }
}

bool CDataManager::UpdateLocalExceptionData(const std::string& json, std::vector<std::string>& out) {
  const int order[4] = {kFault, kMaint, kDisabled, kExpiring};
  std::lock_guard<std::mutex> g(padListMutex_);
  for (int which : order) {
    const PadCodeLists& cur = curPadLists_[which];
    const PadCodeLists& local = localPadLists_[which];
    bool differs = false;
    for (const auto& [gid, codes] : cur) {
      auto it = local.find(gid);
      if (it == local.end()) {
        out.push_back(std::to_string(gid));
        differs = true;
        continue;
      }
      for (const auto& c : codes) {
        if (std::find(it->second.begin(), it->second.end(), c) == it->second.end()) {
          out.push_back(c);
          differs = true;
        }
      }
    }
    if (!differs && cur != local) differs = true;
    if (differs) {
      for (int i = 0; i < 7; ++i) localPadLists_[i] = curPadLists_[i];
      util::os::WriteFileAtomic(util::Path::Instance()->GetExceptionRecordPath(), json + "\n");
      return true;
    }
  }
  return false;
}

void CDataManager::SetExpirePadRecords(const std::vector<ExpirePadItem>& v) { expirePadRecords_.Set(v); }
std::vector<ExpirePadItem> CDataManager::GetExpirePadRecords() { return expirePadRecords_.Get(); }
void CDataManager::SetRenewPadRecords(const std::vector<RenewPadItem>& v) { renewPadRecords_.Set(v); }
std::vector<RenewPadItem> CDataManager::GetRenewPadRecords() { return renewPadRecords_.Get(); }
void CDataManager::SetPreviewRecords(const std::vector<PreviewUpItem>& v) { previewRecords_.Set(v); }
std::vector<PreviewUpItem> CDataManager::GetPreviewRecords() { return previewRecords_.Get(); }
void CDataManager::SetLbsRecords(const std::vector<LbsCollectItem>& v) { lbsRecords_.Set(v); }
std::vector<LbsCollectItem> CDataManager::GetLbsRecords() { return lbsRecords_.Get(); }
void CDataManager::SetAdRecords(const std::vector<std::string>& v) { noticeRecords_.Set(v); }
std::vector<std::string> CDataManager::GetAdRecords() { return noticeRecords_.Get(); }

void CDataManager::SetScreenshotList(int which, const std::vector<PadScreenItem>& v) {
  std::lock_guard<std::mutex> g(screenshotMutex_);
  screenshotLists_[which ? 1 : 0] = v;
}
std::vector<PadScreenItem> CDataManager::GetScreenshotList(int which) {
  std::lock_guard<std::mutex> g(screenshotMutex_);
  return screenshotLists_[which ? 1 : 0];
}
void CDataManager::PutScreenshotToken(const ScreenshotTokenItem& item) {
  std::lock_guard<std::mutex> g(screenshotMutex_);
  screenshotTokens_.erase(item.padId);
  screenshotTokens_.emplace(item.padId, item);
}
bool CDataManager::HasScreenshotToken(int64_t padId) {
  std::lock_guard<std::mutex> g(screenshotMutex_);
  return screenshotTokens_.count(padId) > 0;
}
ScreenshotTokenItem CDataManager::GetScreenshotToken(int64_t padId) {
  return FindUnder(screenshotMutex_, screenshotTokens_, padId);
}
void CDataManager::SetScreenshotSuccessText(const std::string& text) {
  AssignUnder(screenshotMutex_, screenshotSuccessText_, text);
}
std::string CDataManager::GetScreenshotSuccessText() { return CopyUnder(screenshotMutex_, screenshotSuccessText_); }

void CDataManager::SetGoods(const std::string& kind, const std::map<int32_t, std::vector<GoodsItem>>& goods,
                            const std::map<int32_t, CheckStandInfo>& checkStands) {
  std::lock_guard<std::mutex> g(goodsMutex_);
  goods_[kind] = goods;
  checkStands_[kind] = checkStands;
}
std::map<int32_t, std::vector<GoodsItem>> CDataManager::GetGoods(const std::string& kind) {
  std::lock_guard<std::mutex> g(goodsMutex_);
  return goods_[kind];
}
std::string CDataManager::LookupText(const std::string& key) { return FindUnder(goodsMutex_, texts_, key); }
void CDataManager::SetText(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> g(goodsMutex_);
  texts_[key] = value;
}
void CDataManager::SetPayOrder(const PayOrderRecord& order) { AssignUnder(dataMutex_, payOrder_, order); }
PayOrderRecord CDataManager::GetPayOrder() { return CopyUnder(dataMutex_, payOrder_); }
void CDataManager::SetCloudDiskEntrance(const CloudDiskEntrance& e) { AssignUnder(dataMutex_, cloudDisk_, e); }
CloudDiskEntrance CDataManager::GetCloudDiskEntrance() { return CopyUnder(dataMutex_, cloudDisk_); }
bool CDataManager::IsMarkedPad(int64_t padId) {
  std::lock_guard<std::mutex> g(lbsRecords_.m);
  return markedPads_.count(padId) > 0;
}
void CDataManager::MarkPad(int64_t padId, bool marked) {
  std::lock_guard<std::mutex> g(lbsRecords_.m);
  if (marked)
    markedPads_.insert(padId);
  else
    markedPads_.erase(padId);
}
void CDataManager::MarkClickTime(const std::string& key) {
  std::lock_guard<std::mutex> g(dataMutex_);
  clickTimes_[key] = static_cast<int64_t>(std::clock());
}
void CDataManager::GetAbTestGroupIds(std::string& out) {
  out.clear();
  std::lock_guard<std::mutex> g(userMutex_);
  if (abTestSource_) out = abTestSource_();
}
void CDataManager::SetAbTestSource(std::function<std::string()> source) {
  std::lock_guard<std::mutex> g(userMutex_);
  abTestSource_ = std::move(source);
}

void CDataManager::ClearModulePictures() {
  std::lock_guard<std::mutex> g(dataMutex_);
  modulePictures_.clear();
}
std::vector<ActivityPictureInfo> CDataManager::GetModulePictures(int index) {
  return FindUnder(dataMutex_, modulePictures_, index);
}
void CDataManager::SetModulePictures(int index, const std::vector<ActivityPictureInfo>& list) {
  std::lock_guard<std::mutex> g(dataMutex_);
  modulePictures_[index] = list;
}
std::vector<AdvertRecord> CDataManager::GetAdverts(int position) { return FindUnder(dataMutex_, adverts_, position); }
void CDataManager::SetAdverts(int position, const std::vector<AdvertRecord>& list) {
  std::lock_guard<std::mutex> g(dataMutex_);
  adverts_[position] = list;
}
std::string CDataManager::GetUserLabels() { return CopyUnder(dataMutex_, userLabels_); }
void CDataManager::SetUserLabels(const std::string& labels) { AssignUnder(dataMutex_, userLabels_, labels); }
std::string CDataManager::GetQualitySetting(const std::string& padCode) {
  return FindUnder(dataMutex_, qualitySettings_, padCode);
}
void CDataManager::SetQualitySetting(const std::string& padCode, const std::string& text) {
  std::lock_guard<std::mutex> g(dataMutex_);
  qualitySettings_[padCode] = text;
}
bool CDataManager::IsRebootingIosPad(int64_t padId) {
  std::lock_guard<std::mutex> g(dataMutex_);
  return rebootingIosPads_.count(padId) > 0;
}
void CDataManager::SetRebootingIosPad(int64_t padId, bool rebooting) {
  std::lock_guard<std::mutex> g(dataMutex_);
  if (rebooting)
    rebootingIosPads_.insert(padId);
  else
    rebootingIosPads_.erase(padId);
}
