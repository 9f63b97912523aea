/*
 * Keeps the values behind the customer-service replies, together with what callers have sent:
 * applications, stored objects and refusals. The setters overwrite single values, and Apply and
 * the getters read them later. Credentials made by IssueCredentials stay listed, so
 * FindCredentials can look them up by their key id. Each method takes lock_ itself and hands out
 * copies, so a caller can go on using a result while other threads change the desk.
 */
#include "demoservice/support_desk.h"

#include "crypto.h"

namespace zu::demo {

void SupportDesk::SetNotice(Notice notice) {
  std::lock_guard lock(lock_);
  notice_ = std::move(notice);
}

SupportDesk::Notice SupportDesk::GetNotice() const {
  std::lock_guard lock(lock_);
  return notice_;
}

void SupportDesk::SetQueueAhead(int count) {
  std::lock_guard lock(lock_);
  ahead_ = count;
}

// The next `times` calls of Apply answer with this code: after (7, 2) two applications get 7 and
// the third gets a ticket. Zero times turns the refusals off.
void SupportDesk::SetQueueCode(int code, int times) {
  std::lock_guard lock(lock_);
  queueCode_ = code;
  queueCodeTimes_ = times;
}

void SupportDesk::SetCustomerVersion(int version) {
  std::lock_guard lock(lock_);
  customerVersion_ = version;
}

int SupportDesk::CustomerVersion() const {
  std::lock_guard lock(lock_);
  return customerVersion_;
}

void SupportDesk::SetLeaveMessageLimit(bool limited, std::string text) {
  std::lock_guard lock(lock_);
  limited_ = limited;
  limitText_ = std::move(text);
}

std::pair<bool, std::string> SupportDesk::LeaveMessageLimit() const {
  std::lock_guard lock(lock_);
  // Flag and text are copied under one lock, so they come from the same SetLeaveMessageLimit call.
  return {limited_, limitText_};
}

SupportDesk::Answer SupportDesk::Apply(const Application& application) {
  std::lock_guard lock(lock_);
  // Recorded before the refusal is decided, so Applications() lists refused ones too.
  applications_.push_back(application);
  Answer answer;
  if (queueCodeTimes_ > 0) {
    --queueCodeTimes_;
    answer.code = queueCode_;
    return answer;
  }
  answer.ahead = ahead_;
  // A refused application has returned by now and uses up no ticket number.
  answer.ticket = "ticket-" + std::to_string(nextTicket_++);
  return answer;
}

std::vector<SupportDesk::Application> SupportDesk::Applications() const {
  std::lock_guard lock(lock_);
  return applications_;
}

StorageCredentials SupportDesk::IssueCredentials() {
  StorageCredentials c{"DEMOAK" + crypto::RandomHex(8), crypto::RandomHex(20), crypto::RandomHex(24)};
  std::lock_guard lock(lock_);
  credentials_.push_back(c);
  return c;
}

std::optional<StorageCredentials> SupportDesk::FindCredentials(const std::string& accessKeyId) const {
  std::lock_guard lock(lock_);
  for (const auto& c : credentials_)
    if (c.accessKeyId == accessKeyId) return c;
  return std::nullopt;
}

void SupportDesk::Store(StoredObject object) {
  std::lock_guard lock(lock_);
  objects_.push_back(std::move(object));
}

std::vector<StoredObject> SupportDesk::Objects() const {
  std::lock_guard lock(lock_);
  return objects_;
}

void SupportDesk::Refuse(const std::string& reason) {
  std::lock_guard lock(lock_);
  refusals_.push_back(reason);
}

std::vector<std::string> SupportDesk::Refusals() const {
  std::lock_guard lock(lock_);
  return refusals_;
}

}  // namespace zu::demo
