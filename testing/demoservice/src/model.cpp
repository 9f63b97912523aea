/*
 * Holds users, login tokens, sessions, groups, pads, configuration and telemetry in memory behind
 * one mutex. Lookups return copies, so a changed Pad reaches the model only through UpdatePad.
 * AddPads and CheckPassword take no lock themselves but build on AddPad and FindUserByAccount,
 * which do. A login token leads to a user id and from there to the user, so both must exist for a
 * token to resolve.
 */
#include "demoservice/model.h"

#include <algorithm>
#include <cstdio>

#include "crypto.h"
#include "wire.h"

namespace zu::demo {

// Metrics and crashes are each given the full limit; they do not share it.
Model::Model(size_t telemetryBytesLimit) : metrics_(telemetryBytesLimit), crashes_(telemetryBytesLimit) {}

int64_t Model::AddUser(const std::string& account, const std::string& password, const std::string& userName) {
  std::lock_guard lock(mutex_);
  User user;
  user.userId = nextUserId_++;
  user.account = account;
  // A fresh salt per user gives equal passwords different hashes. CheckPassword must join salt and
  // password in this same order.
  user.passwordSalt = crypto::RandomHex(8);
  user.passwordHash = crypto::Sha256Hex(user.passwordSalt + password);
  user.userName = userName.empty() ? account : userName;
  // An '@' makes the account an email address; otherwise it is stored as a mobile number with
  // region "+86", which FindUserByMobile can compare.
  if (account.find('@') != std::string::npos) {
    user.email = account;
  } else {
    user.mobile = account;
    user.mobileRegion = "+86";
  }
  users_[user.userId] = user;
  // Every new user gets group 0 with an empty name. DeleteGroup moves pads there, and MovePads
  // accepts it as a target only because this entry exists.
  groups_.push_back(Group{0, user.userId, ""});
  return user.userId;
}

std::optional<User> Model::FindUser(int64_t userId) const {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

std::optional<User> Model::FindUserByAccount(const std::string& account) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, user] : users_)
    if (user.account == account) return user;
  return std::nullopt;
}

std::optional<User> Model::FindUserByMobile(const std::string& mobile, const std::string& region) const {
  std::lock_guard lock(mutex_);
  // An empty region matches any region. An empty mobile matches nobody, or else users who
  // registered by email would be found.
  for (const auto& [id, user] : users_)
    if (!mobile.empty() && user.mobile == mobile && (region.empty() || user.mobileRegion == region)) return user;
  return std::nullopt;
}

bool Model::SetUserMobile(int64_t userId, const std::string& region, const std::string& mobile) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  it->second.mobileRegion = region;
  it->second.mobile = mobile;
  return true;
}

bool Model::SetRedBeans(int64_t userId, int64_t beans, int64_t expiring, int64_t expireTime) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  // The values replace the old ones; nothing is added to the balance.
  it->second.redBeans = beans;
  it->second.expiringRedBeans = expiring;
  it->second.redBeansExpireTime = expireTime;
  return true;
}

bool Model::SetCloudDiskClosing(int64_t userId, int leastPads, int64_t closeTimeMs) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  it->second.cloudDiskLeastPads = leastPads;
  it->second.cloudDiskCloseTime = closeTimeMs;
  return true;
}

bool Model::SpendRedBeans(int64_t userId, int64_t beans) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  // Check and subtraction share one lock, so two spenders cannot both use the same beans. A
  // negative amount is refused because it would raise the balance; spending exactly the balance
  // leaves 0.
  if (it == users_.end() || beans < 0 || it->second.redBeans < beans) return false;
  it->second.redBeans -= beans;
  return true;
}

std::string Model::IssueLoginToken(int64_t userId) {
  std::string token = crypto::RandomHex(16);
  std::lock_guard lock(mutex_);
  // Earlier tokens of the user stay in the map, so several logins can exist side by side.
  loginTokens_[token] = userId;
  return token;
}

std::optional<User> Model::FindUserByLoginToken(const std::string& token) const {
  std::lock_guard lock(mutex_);
  // An empty token is treated as not found without searching the map.
  auto it = token.empty() ? loginTokens_.end() : loginTokens_.find(token);
  if (it == loginTokens_.end()) return std::nullopt;
  auto user = users_.find(it->second);
  if (user == users_.end()) return std::nullopt;
  return user->second;
}

bool Model::SetPassword(int64_t userId, const std::string& password) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  // The salt is renewed together with the hash; changing only one of them would make CheckPassword
  // fail.
  it->second.passwordSalt = crypto::RandomHex(8);
  it->second.passwordHash = crypto::Sha256Hex(it->second.passwordSalt + password);
  return true;
}

bool Model::CheckPassword(const std::string& account, const std::string& password) const {
  // Works on a copy of the user, so the hash is computed after the lock is released. An unknown
  // account gives false, just as a wrong password does.
  auto user = FindUserByAccount(account);
  return user && crypto::Sha256Hex(user->passwordSalt + password) == user->passwordHash;
}

Session Model::OpenSession(int64_t userId, const std::string& secret) {
  // A secret passed by the caller is kept as it is; an empty one is replaced by a random one. The
  // session id is random in both cases.
  Session session{crypto::RandomHex(16), secret.empty() ? crypto::RandomHex(8) : secret, userId};
  std::lock_guard lock(mutex_);
  sessions_[session.sessionId] = session;
  return session;
}

void Model::CloseSession(const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  // Erasing an unknown id does nothing, so closing a session twice is harmless.
  sessions_.erase(sessionId);
}

std::optional<Session> Model::FindSession(const std::string& sessionId) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(sessionId);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

int64_t Model::AddGroup(int64_t userId, const std::string& name) {
  std::lock_guard lock(mutex_);
  const int64_t id = nextGroupId_++;
  // Appended at the end, so the new group comes last in the user's order until MoveGroup changes
  // it.
  groups_.push_back(Group{id, userId, name});
  return id;
}

bool Model::RenameGroup(int64_t userId, int64_t groupId, const std::string& name) {
  std::lock_guard lock(mutex_);
  for (auto& group : groups_) {
    if (group.userId == userId && group.groupId == groupId) {
      group.groupName = name;
      return true;
    }
  }
  return false;
}

std::vector<Group> Model::Groups(int64_t userId) const {
  std::lock_guard lock(mutex_);
  // The order of groups_ is the display order that MoveGroup maintains, so it must not be sorted
  // here.
  std::vector<Group> out;
  for (const auto& group : groups_)
    if (group.userId == userId) out.push_back(group);
  return out;
}

int64_t Model::AddPad(Pad pad) {
  std::lock_guard lock(mutex_);
  // Id 0 asks for the next free id. A given id is kept, and the counter is raised past it: adding
  // pad 500 makes the next automatic id at least 501.
  if (pad.padId == 0) pad.padId = nextPadId_++;
  nextPadId_ = std::max(nextPadId_, pad.padId + 1);
  if (pad.padCode.empty()) {
    char code[32];
    // Pads the id with zeros to ten digits: pad 42 becomes ZU0000000042.
    std::snprintf(code, sizeof code, "ZU%010lld", static_cast<long long>(pad.padId));
    pad.padCode = code;
  }
  if (pad.padName.empty()) pad.padName = pad.padCode;
  if (pad.expireTime == 0) pad.expireTime = 1893456000000LL;  // 2030-01-01
  // A pad that already has this id is overwritten.
  pads_[pad.padId] = pad;
  return pad.padId;
}

std::vector<int64_t> Model::AddPads(int64_t userId, int64_t groupId, int count, const std::string& namePrefix) {
  std::vector<int64_t> ids;
  // A negative count cast to size_t would ask for an enormous reserve, so it is raised to 0; the
  // loop then adds nothing.
  ids.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 1; i <= count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d", namePrefix.c_str(), i);
    Pad pad;
    pad.userId = userId;
    pad.groupId = groupId;
    pad.padName = name;
    // Grades cycle from 1 to 7: the seventh pad gets "7", the eighth "1" again.
    pad.padGrade = std::to_string(1 + (i - 1) % 7);
    // AddPad locks for each pad separately, so another thread can add pads in between and the ids
    // need not be consecutive.
    ids.push_back(AddPad(pad));
  }
  return ids;
}

std::optional<Pad> Model::FindPad(int64_t padId) const {
  std::lock_guard lock(mutex_);
  auto it = pads_.find(padId);
  if (it == pads_.end()) return std::nullopt;
  return it->second;
}

bool Model::UpdatePad(const Pad& pad) {
  std::lock_guard lock(mutex_);
  auto it = pads_.find(pad.padId);
  if (it == pads_.end()) return false;
  // Replaces the whole pad, so changes made by others since the caller's FindPad are overwritten
  // too.
  it->second = pad;
  return true;
}

std::vector<Pad> Model::Pads(int64_t userId, int64_t groupId) const {
  std::lock_guard lock(mutex_);
  std::vector<Pad> out;
  // A negative groupId selects all the user's pads; 0 cannot serve for that, being a real group.
  for (const auto& [id, pad] : pads_)
    if (pad.userId == userId && (groupId < 0 || pad.groupId == groupId)) out.push_back(pad);
  return out;
}

void Model::SetConfig(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  config_[key] = value;
}

void Model::RemoveConfig(const std::string& key) {
  std::lock_guard lock(mutex_);
  config_.erase(key);
}

std::map<std::string, std::string> Model::Config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

void Model::RecordMetric(MetricPush push) {
  std::lock_guard lock(mutex_);
  // The size is read first because the next line moves the push away, and the order in which
  // arguments are evaluated is not fixed.
  const size_t bytes = push.body.size();
  metrics_.Push(std::move(push), bytes);
}

void Model::RecordCrash(CrashUpload upload) {
  std::lock_guard lock(mutex_);
  const size_t bytes = upload.fact.size() + upload.body.size() + upload.eventText.size() + upload.fileContent.size();
  crashes_.Push(std::move(upload), bytes);
}

std::vector<MetricPush> Model::Metrics() const {
  std::lock_guard lock(mutex_);
  return metrics_.Items();
}

std::vector<CrashUpload> Model::CrashUploads() const {
  std::lock_guard lock(mutex_);
  return crashes_.Items();
}

size_t Model::MetricCount(const std::string& job, const std::map<std::string, std::string>& labels) const {
  std::lock_guard lock(mutex_);
  const std::vector<MetricPush> pushes = metrics_.Items();
  // Counts pushes, not metrics: a push counts once, however many of its metrics match. Bodies that
  // do not parse to an object are passed over.
  return std::count_if(pushes.begin(), pushes.end(), [&](const MetricPush& push) {
    const auto doc = wire::Parse(push.body);
    if (!doc || !doc->isObject() || (*doc)["job_name"].asString() != job) return false;
    for (const auto& metric : (*doc)["metrics"]) {
      const Json::Value& found = metric["custom_labels"];
      // One metric must carry all the wanted labels as strings. With no labels wanted, any metric
      // of the job matches.
      if (std::all_of(labels.begin(), labels.end(), [&](const auto& l) {
            return found[l.first].isString() && found[l.first].asString() == l.second;
          }))
        return true;
    }
    return false;
  });
}

void Model::ClearTelemetry() {
  // Both stores are emptied under one lock, so no reader sees one cleared and the other still
  // full.
  std::lock_guard lock(mutex_);
  metrics_.Clear();
  crashes_.Clear();
}

}  // namespace zu::demo
