// Process-wide holder of the signed-in user's state and of the small data
// sets several windows share; the parsers write into it, the windows read it.
#pragma once

#include <cstdint>
#include <atomic>
#include <ctime>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "NetCore/api_models.h"
#include "NetCore/result_records.h"
#include "Util/singleton.h"
#include "SavedAccounts/saved_account.h"

// Sign-in task state of kReqSigninTask.
struct SigninRecord {
  int32_t month = 0;
  std::vector<SigninTaskItem> tasks;
  std::vector<SigninStageItem> stages;
  std::vector<SigninDayItem> days;
};

struct UserRecord {
  int64_t userId = 0;
  std::string nickName;
  std::string accessToken;
  std::string pwdText;  // cleared when a saved login is updated
  std::string email;
  std::string mobileRegion;
  std::string mobile;
  int32_t loginKind = 0;
  std::string imageUrl;
  int32_t rbcWaitCount = 0;
  UserAssetsInfo assets;
  SigninRecord signin;
  std::string session;  // sent as "sessionId"; empty: nobody signed in
  std::string userName;
  std::string account;  // what the user typed
  int32_t keyNumber = 0;
  std::string rsaPubKey;
  std::string externalId;
  std::string refreshToken;
  std::string openId;    // "opid" of a token or another service's sign-in
  std::string unionId;   // "unionid" of a QQ sign-in
  std::string authCode;  // customer-service authorization code
  bool bindPhoneShow = false;
  bool bindPhoneDone = false;
  bool bindPhoneNewUser = false;
  int32_t syncDelayFlag = 0;  // 1 shows the sync-delay block
};

struct SwitchAccountEntry {
  std::string sessionId;
  std::string externalUserId;
  std::string nickName;
  int64_t userId = 0;
  std::string imageUrl;
  std::string pwd;
  std::string pwd2;
  int32_t loginType = 0;
  int32_t thirdType = 0;
  std::string strUserAccount;
};

// Pay order of kReqPayGateway, kReqExpendTimeUp and kReqPayGatewayRenew.
struct PayOrderRecord {
  std::string payModeCode;
  std::string paymentId;
  int32_t serverPrice = 0;
  int32_t count = 1;
  std::string orderId;
  int64_t times = 0;
  WxPayOrderInfo wx;
};

// Group id -> pad codes.
using PadCodeLists = std::map<int32_t, std::vector<std::string>>;

class CDataManager : public tovk::singleton<CDataManager> {
 public:
  CDataManager();
  static CDataManager* Instance() { return tovk::singleton<CDataManager>::Instance(); }

  void Init();
  void Reset();

  // Signed-in user
  // Copies taken under the record's lock (request threads write it too); change it through
  // SetUserRecord or UpdateUser.
  const UserRecord GetUserRecord() { return CopyUserRecord(); }
  UserRecord CopyUserRecord();
  void SetUserRecord(const UserRecord& user);
  // Changes the user record under its lock (parsers run on pool threads).
  void UpdateUser(const std::function<void(UserRecord&)>& change);

  // Keys, secret and server time
  void SetEncryptKey(const std::string& privateKey);
  void SetPublicKey(const std::string& publicKey);
  std::string GetPrivateKey();
  std::string GetPublicKey();
  void SetSecret(const std::string& secret);
  std::string GetSecret();
  void SetServerTs(int64_t ts);
  int64_t GetServerTs();
  void SetServerTimeOffset(int64_t offsetMs);
  int64_t GetServerTimeOffset();
  // Local ms + the offset to the service's clock.
  int64_t GetServiceTimeMs();

  // Configuration reply of kReqSysConfig ("data" part as JSON text).
  void SetConfigRecord(const std::string& record);
  std::string GetConfigRecord();

  // Saved logins (account list: true, phone list: false)
  std::vector<SavedAccount>& GetSavedLogins(bool accountList);
  void LoadSavedLogins(bool accountList);
  void TrimSavedLogins();
  void UpdateSavedLogin(const std::string& account, const std::string& pwdText, const std::string& pwd2Text,
                        const std::string& mobile, const std::string& mobileRegion, bool accountList);

  // Account switcher
  void UpdateSwitchAccount(const SwitchAccountEntry& entry);
  // The login window's form: records the signed-in account for the switcher.
  void UpdateSwitchAccount(const std::string& sessionId, const std::string& codeText, const std::string& account,
                           int64_t userId, int32_t flag, int32_t loginKind);
  void SaveSwitchAccount();
  void ClearSavedPassword(int64_t userId);
  std::vector<SwitchAccountEntry> GetSwitchAccounts();

  // Grade icons, codec, bitrate levels
  void SetGradeIconUrl(const std::string& grade, const std::string& url);
  std::string GetGradeIconUrl(const std::string& grade);
  std::set<std::string> GradesWithIcons();  // the grades the icon reply named
  static int GetGradeIconIndex(const std::string& grade, const std::string& platform);
  std::string GetVideoCodec();
  void LoadBitrateLevels();
  std::vector<int32_t> GetBitrateLevels();
  std::string MakeKefuUrl();

  // Abnormal-pad lists: index 0 groups, 1 maintenance, 2 expiring, 3 disabled,
  // 4 fault, 5 newly bought, 6 online, 7 speeding.
  enum PadList { kGroups, kMaint, kExpiring, kDisabled, kFault, kNewBuy, kOnline, kSpeeding, kPadListCount };
  void SetCurPadList(int which, const PadCodeLists& lists);
  // Sets every list at once while a session lasts; false (nothing set) once it ended. The check and the
  // writes hold the lists' lock, which Reset takes after clearing the session, so no list outlives a sign-out.
  bool SetCurPadListsOfSession(const PadCodeLists (&lists)[kPadListCount]);
  PadCodeLists GetCurPadList(int which);
  void ClearCurPadLists();
  int GetExpirePadCount() { return CountList(kExpiring); }
  int GetFaultPadCount() { return CountList(kFault); }
  int GetMaintainPadCount() { return CountList(kMaint); }
  int GetForbidPadCount() { return CountList(kDisabled); }
  int GetOnlinePadCount() { return CountList(kOnline); }
  int GetSpeedPadCount() { return CountList(kSpeeding); }
  void InitLocalExceptionData();
  bool UpdateLocalExceptionData(const std::string& json, std::vector<std::string>& out);

  // Lists the parsers fill (each under its own lock)
  void SetExpirePadRecords(const std::vector<ExpirePadItem>& v);
  std::vector<ExpirePadItem> GetExpirePadRecords();
  void SetRenewPadRecords(const std::vector<RenewPadItem>& v);
  std::vector<RenewPadItem> GetRenewPadRecords();
  void SetPreviewRecords(const std::vector<PreviewUpItem>& v);
  std::vector<PreviewUpItem> GetPreviewRecords();
  void SetLbsRecords(const std::vector<LbsCollectItem>& v);
  std::vector<LbsCollectItem> GetLbsRecords();
  void SetAdRecords(const std::vector<std::string>& v);
  std::vector<std::string> GetAdRecords();
  void SetScreenshotList(int which, const std::vector<PadScreenItem>& v);
  std::vector<PadScreenItem> GetScreenshotList(int which);
  void PutScreenshotToken(const ScreenshotTokenItem& item);
  bool HasScreenshotToken(int64_t padId);
  ScreenshotTokenItem GetScreenshotToken(int64_t padId);
  void SetScreenshotSuccessText(const std::string& text);
  std::string GetScreenshotSuccessText();
  void SetGoods(const std::string& kind, const std::map<int32_t, std::vector<GoodsItem>>& goods,
                const std::map<int32_t, CheckStandInfo>& checkStands);
  std::map<int32_t, std::vector<GoodsItem>> GetGoods(const std::string& kind);
  std::string LookupText(const std::string& key);
  void SetText(const std::string& key, const std::string& value);
  RenewPadCount& GetRenewCount() { return renewCount_; }
  void SetPayOrder(const PayOrderRecord& order);
  PayOrderRecord GetPayOrder();
  void SetCloudDiskEntrance(const CloudDiskEntrance& entrance);
  CloudDiskEntrance GetCloudDiskEntrance();
  bool IsMarkedPad(int64_t padId);
  void MarkPad(int64_t padId, bool marked);
  void MarkClickTime(const std::string& key);
  void GetAbTestGroupIds(std::string& out);
  void SetAbTestSource(std::function<std::string()> source);

  // Module pictures and adverts by module index / position (0, 1, 2)
  void ClearModulePictures();
  std::vector<ActivityPictureInfo> GetModulePictures(int index);
  void SetModulePictures(int index, const std::vector<ActivityPictureInfo>& list);
  void ClearActivityModules() { ClearModulePictures(); }
  std::vector<ActivityModule> GetActivityModules(int kind) { return GetModulePictures(kind); }
  void SetActivityModules(int kind, const std::vector<ActivityModule>& list) { SetModulePictures(kind, list); }
  std::vector<AdvertRecord> GetAdverts(int position);
  void SetAdverts(int position, const std::vector<AdvertRecord>& list);
  std::string GetUserLabels();
  void SetUserLabels(const std::string& labels);

  // Play windows: window version number and per-pad quality settings
  int GetPlayerWindowVersion() const { return playerWindowVersion_; }
  void SetPlayerWindowVersion(int v) { playerWindowVersion_ = v; }
  std::string GetQualitySetting(const std::string& padCode);
  void SetQualitySetting(const std::string& padCode, const std::string& text);
  bool IsRebootingIosPad(int64_t padId);
  void SetRebootingIosPad(int64_t padId, bool rebooting);

  // Flags
  void SetVipLevel(bool v) { vipLevel_ = v; }
  bool GetVipLevel() const { return vipLevel_; }
  void SetVipAny(bool v) {
    if (v) vipAny_ = true;
  }
  bool GetVipAny() const { return vipAny_; }
  void SetBuyCenterFlag(bool v) { buyCenterFlag_ = v; }
  void SetCheckResult(bool v) { checkResult_ = v; }
  bool GetCheckResult() const { return checkResult_; }
  void SetHeaderFlag(int v) { headerFlag_ = v; }
  int GetPlayOption() const { return playOption_; }
  int GetSyncOpDelayMode() const { return syncOpDelayMode_; }
  std::string GetHomeTabText() const { return homeTabText_; }

 private:
  int CountList(int which);
  void ResetSessionFlags();  // the per-session flags Init and Reset both clear

  template <typename T>
  struct Locked {
    std::mutex m;
    std::vector<T> v;
    void Set(const std::vector<T>& x) {
      std::lock_guard<std::mutex> g(m);
      v = x;
    }
    std::vector<T> Get() {
      std::lock_guard<std::mutex> g(m);
      return v;
    }
    void Clear() {
      std::lock_guard<std::mutex> g(m);
      v.clear();
    }
  };

  Locked<ExpirePadItem> expirePadRecords_;
  Locked<std::string> noticeRecords_;
  std::mutex goodsMutex_;
  std::map<std::string, std::map<int32_t, std::vector<GoodsItem>>> goods_;
  std::map<std::string, std::map<int32_t, CheckStandInfo>> checkStands_;
  std::map<std::string, std::string> texts_;
  Locked<PreviewUpItem> previewRecords_;
  std::mutex padListMutex_;
  PadCodeLists curPadLists_[kPadListCount];
  Locked<RenewPadItem> renewPadRecords_;
  Locked<LbsCollectItem> lbsRecords_;
  std::set<int64_t> markedPads_;
  std::mutex screenshotMutex_;
  std::vector<PadScreenItem> screenshotLists_[2];
  std::map<int64_t, ScreenshotTokenItem> screenshotTokens_;
  std::string screenshotSuccessText_;
  std::mutex iconMutex_;
  std::map<std::string, std::string> gradeIcons_;
  RenewPadCount renewCount_;
  UserRecord user_;
  std::mutex userMutex_;
  bool vipLevel_ = false;
  std::vector<SavedAccount> savedLoginsA_;
  std::vector<SavedAccount> savedLoginsB_;
  std::mutex switchMutex_;
  std::vector<SwitchAccountEntry> switchAccounts_;
  Locked<int32_t> bitrateLevels_;
  PadCodeLists localPadLists_[7];
  std::map<std::string, int64_t> clickTimes_;
  std::string privateKey_;
  std::string publicKey_;
  std::string homeTabText_;
  std::atomic<int64_t> serverTimeOffsetMs_{0};
  int64_t lastServerTs_ = 0;
  bool vipAny_ = false;
  bool buyCenterFlag_ = false;
  bool checkResult_ = false;
  int syncOpDelayMode_ = 0;
  int playOption_ = 1;
  int headerFlag_ = 0;
  std::string secret_;
  std::string configRecord_;
  std::function<std::string()> abTestSource_;
  PayOrderRecord payOrder_;
  CloudDiskEntrance cloudDisk_;
  std::map<int, std::vector<ActivityPictureInfo>> modulePictures_;
  std::map<int, std::vector<AdvertRecord>> adverts_;
  std::string userLabels_;
  std::atomic<int> playerWindowVersion_{0};
  std::map<std::string, std::string> qualitySettings_;
  std::set<int64_t> rebootingIosPads_;
  std::mutex dataMutex_;
  std::mutex resetMutex_;
  std::mutex keyMutex_;
};
