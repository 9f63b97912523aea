// In-memory data of the demo service: users, sessions, groups, pads, configuration values and what the
// telemetry endpoints received. Every operation is thread-safe; results are copies.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demoservice/bounded_log.h"

namespace zu::demo {

struct User {
  int64_t userId = 0;
  std::string account;       // what the user types to sign in (e-mail or phone)
  std::string passwordSalt;  // the password itself is never kept
  std::string passwordHash;  // hex SHA-256 of salt + password
  std::string userName;
  std::string email;
  std::string mobileRegion;
  std::string mobile;
  std::string imageUrl;
  std::string externalId;
  int64_t redBeans = 0;            // the in-app currency that buys pad time
  int64_t expiringRedBeans = 0;    // of them, the ones that lapse at redBeansExpireTime
  int64_t redBeansExpireTime = 0;  // ms since 1970
  // The cloud disk closes at cloudDiskCloseTime (ms since 1970) while the user holds fewer pads than
  // cloudDiskLeastPads; 0: it never closes.
  int cloudDiskLeastPads = 0;
  int64_t cloudDiskCloseTime = 0;
};

struct Session {
  std::string sessionId;
  std::string secret;  // request secret the client signs with
  int64_t userId = 0;
};

struct Group {
  int64_t groupId = 0;  // 0 is the user's default group
  int64_t userId = 0;
  std::string groupName;
};

struct Pad {
  int64_t padId = 0;
  int64_t userId = 0;
  int64_t groupId = 0;
  std::string padCode;
  std::string padName;
  std::string padGrade = "1";
  std::string padType = "android";
  std::string idcCode = "DEMO1";
  std::string uploadServer;
  std::string romVersion = "android12";
  int64_t expireTime = 0;  // ms since 1970
  int faultStatus = 0;
  int maintStatus = 0;
  int taskStatus = 0;
  int padStatus = 1;              // 1 running; 2, 3, 4, 7, 8, 9 changing (rebooting, resetting, ...)
  int statusAnswersToSettle = 0;  // a changing pad settles after this many status answers; 0: it stays
  int rebootDelay = 0;            // minutes between the batches of the pad's last reboot ("delayTime")
  int authStatus = 0;
  std::string authUser;
  int64_t authExpireTime = 0;
  std::string authGrantControl;
  // What the pad settings change: the phone identity, root permission, location, zone and language.
  std::string brand = "Demo";
  int newIdentities = 0;  // identities given so far
  int rootStatus = 0;     // 1 rooted
  double lat = 39.9;
  double lon = 116.39;
  std::string timeZone = "Asia/Shanghai";
  std::string language = "zh_CN";
  int deepRestarts = 0;               // deep restarts the pad took (a faulty pad is offered one)
  std::vector<std::string> appTasks;  // each app start, stop or uninstall sent to the pad: "start com.a"
  // Where the pad's streaming node answers (the pad simulator in tests).
  std::string nodeIp = "127.0.0.1";
  int nodePort = 0;
};

struct MetricPush {
  std::string body;  // the JSON document as it arrived
};

struct CrashUpload {
  std::string fact;
  std::string body;       // Base64 as it arrived
  std::string eventText;  // body decrypted with the report key; empty when it does not decrypt
  std::string fileName;
  std::string fileContent;
};

class Model {
 public:
  // Telemetry received is kept within telemetryBytesLimit bytes, the oldest dropped first.
  explicit Model(size_t telemetryBytesLimit = kDefaultTelemetryBytesLimit);
  static constexpr size_t kDefaultTelemetryBytesLimit = 32 * 1024 * 1024;

  // Users and sessions.
  int64_t AddUser(const std::string& account, const std::string& password, const std::string& userName = "");
  std::optional<User> FindUser(int64_t userId) const;
  std::optional<User> FindUserByAccount(const std::string& account) const;
  // The user whose phone number (and region, when given) this is.
  std::optional<User> FindUserByMobile(const std::string& mobile, const std::string& region = "") const;
  bool SetUserMobile(int64_t userId, const std::string& region, const std::string& mobile);
  // Sets the red beans (the expiring part and when it lapses).
  bool SetRedBeans(int64_t userId, int64_t beans, int64_t expiring = 0, int64_t expireTime = 0);
  // The cloud disk's closing rule for the user (see User); false when the user is absent.
  bool SetCloudDiskClosing(int64_t userId, int leastPads, int64_t closeTimeMs);
  // Spends red beans: false, and nothing spent, when the user has fewer.
  bool SpendRedBeans(int64_t userId, int64_t beans);
  // Sign-in tokens handed out with a session, for signing in again without the password.
  std::string IssueLoginToken(int64_t userId);
  std::optional<User> FindUserByLoginToken(const std::string& token) const;
  bool SetPassword(int64_t userId, const std::string& password);
  bool CheckPassword(const std::string& account, const std::string& password) const;
  // Opens a session for the user; an empty secret gets a random one.
  Session OpenSession(int64_t userId, const std::string& secret = "");
  void CloseSession(const std::string& sessionId);
  std::optional<Session> FindSession(const std::string& sessionId) const;

  // Groups and pads. AddUser creates the user's default group 0.
  int64_t AddGroup(int64_t userId, const std::string& name);
  bool RenameGroup(int64_t userId, int64_t groupId, const std::string& name);
  std::vector<Group> Groups(int64_t userId) const;
  // Device management (model_devices.cpp).
  bool DeleteGroup(int64_t userId, int64_t groupId);  // its pads go to the default group
  // Puts a group of the user at an index of the user's group order; false when absent.
  bool MoveGroup(int64_t userId, int64_t groupId, int index);
  bool RenamePad(int64_t userId, int64_t padId, const std::string& name);
  // Moves pads of the user to a group of the user; the number moved, -1 when the group is absent.
  int MovePads(int64_t userId, const std::vector<int64_t>& padIds, int64_t groupId);
  int64_t AddPad(Pad pad);  // padId and padCode are made when empty
  // Adds `count` pads named prefix-0001... to a group; returns their ids.
  std::vector<int64_t> AddPads(int64_t userId, int64_t groupId, int count, const std::string& namePrefix = "Pad");
  std::optional<Pad> FindPad(int64_t padId) const;
  bool UpdatePad(const Pad& pad);
  // Pads of a user in ascending id order; groupId < 0 means all groups.
  std::vector<Pad> Pads(int64_t userId, int64_t groupId = -1) const;

  // Configuration values answered by types 220 and 40.
  void SetConfig(const std::string& key, const std::string& value);
  void RemoveConfig(const std::string& key);
  std::map<std::string, std::string> Config() const;

  // Telemetry received.
  void RecordMetric(MetricPush push);
  void RecordCrash(CrashUpload upload);
  std::vector<MetricPush> Metrics() const;
  // Metric pushes of a job (the flow, e.g. "Toc_Login") whose custom labels hold every given
  // label (e.g. {{"step", "getKey"}, {"errorCode", "-1"}}).
  size_t MetricCount(const std::string& job, const std::map<std::string, std::string>& labels = {}) const;
  std::vector<CrashUpload> CrashUploads() const;
  void ClearTelemetry();

  // A demo account with a few hundred pads in groups and varied states (and the phone number kDemoMobile). Returns the
  // user id.
  int64_t SeedDemo(const std::string& account, const std::string& password);
  static constexpr const char* kDemoMobile = "13800138000";

 private:
  mutable std::mutex mutex_;
  int64_t nextUserId_ = 10001;
  int64_t nextGroupId_ = 101;
  int64_t nextPadId_ = 500001;
  std::map<int64_t, User> users_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, int64_t> loginTokens_;
  std::vector<Group> groups_;
  std::map<int64_t, Pad> pads_;
  std::map<std::string, std::string> config_;
  BoundedLog<MetricPush> metrics_;
  BoundedLog<CrashUpload> crashes_;
};

}  // namespace zu::demo
