#include "demoservice/accounts.h"

#include <algorithm>

#include "crypto.h"

namespace zu::demo {

void AccountData::RequireNewDeviceCheck(const std::string& account) {
  std::lock_guard lock(mutex_);
  newDeviceCheck_.insert(account);
}

bool AccountData::NeedsNewDeviceCheck(const std::string& account) const {
  std::lock_guard lock(mutex_);
  return newDeviceCheck_.count(account) != 0;
}

void AccountData::RequirePhoneBinding(int64_t userId) {
  std::lock_guard lock(mutex_);
  phoneBinding_.insert(userId);
}

bool AccountData::NeedsPhoneBinding(int64_t userId) const {
  std::lock_guard lock(mutex_);
  return phoneBinding_.count(userId) != 0;
}

void AccountData::PhoneBound(int64_t userId) {
  std::lock_guard lock(mutex_);
  phoneBinding_.erase(userId);
}

void AccountData::AddMachine(int64_t userId, const LoginMachine& machine) {
  std::lock_guard lock(mutex_);
  auto& list = machines_[userId];
  std::erase_if(list, [&](const LoginMachine& m) { return m.machineUnique == machine.machineUnique; });
  list.push_back(machine);
}

std::vector<LoginMachine> AccountData::Machines(int64_t userId) const {
  std::lock_guard lock(mutex_);
  auto it = machines_.find(userId);
  return it == machines_.end() ? std::vector<LoginMachine>() : it->second;
}

bool AccountData::RemoveMachine(int64_t userId, const std::string& machineUnique) {
  std::lock_guard lock(mutex_);
  auto& list = machines_[userId];
  return std::erase_if(list, [&](const LoginMachine& m) { return m.machineUnique == machineUnique; }) > 0;
}

void AccountData::AddAgreement(int64_t userId, const AgreementMessage& message) {
  std::lock_guard lock(mutex_);
  agreements_[userId].push_back(message);
}

std::vector<AgreementMessage> AccountData::UnreadAgreements(int64_t userId) const {
  std::lock_guard lock(mutex_);
  std::vector<AgreementMessage> out;
  auto it = agreements_.find(userId);
  if (it == agreements_.end()) return out;
  auto read = readAgreements_.find(userId);
  for (const auto& m : it->second)
    if (read == readAgreements_.end() || !read->second.count(m.messageId)) out.push_back(m);
  return out;
}

void AccountData::MarkAgreementsRead(int64_t userId, const std::vector<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  readAgreements_[userId].insert(ids.begin(), ids.end());
}

void AccountData::NoteGoogleState(const std::string& state) {
  std::lock_guard lock(mutex_);
  googleStates_.insert(state);
}

std::vector<std::string> AccountData::GoogleStates() const {
  std::lock_guard lock(mutex_);
  return {googleStates_.begin(), googleStates_.end()};
}

void AccountData::AuthoriseGoogleStates(int64_t userId) {
  std::lock_guard lock(mutex_);
  for (const auto& s : googleStates_) googleUsers_[s] = userId;
}

std::optional<int64_t> AccountData::GoogleUser(const std::string& state) const {
  std::lock_guard lock(mutex_);
  auto it = googleUsers_.find(state);
  if (it == googleUsers_.end()) return std::nullopt;
  return it->second;
}

void AccountData::SetWebAccountUser(int64_t userId) {
  std::lock_guard lock(mutex_);
  webUser_ = userId;
}

int64_t AccountData::WebAccountUser() const {
  std::lock_guard lock(mutex_);
  return webUser_;
}

std::string AccountData::IssueWebCode(int64_t userId) {
  std::lock_guard lock(mutex_);
  const std::string code = "wc" + std::to_string(nextCode_++) + crypto::RandomHex(6);
  webCodes_[code] = userId;
  return code;
}

std::optional<int64_t> AccountData::TakeWebCode(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto it = webCodes_.find(code);
  if (it == webCodes_.end()) return std::nullopt;
  const int64_t user = it->second;
  webCodes_.erase(it);
  return user;
}

void AccountData::SetWebBase(const std::string& base) {
  std::lock_guard lock(mutex_);
  webBase_ = base;
}

std::string AccountData::WebBase() const {
  std::lock_guard lock(mutex_);
  return webBase_;
}

}  // namespace zu::demo
