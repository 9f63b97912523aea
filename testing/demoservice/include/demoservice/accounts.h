// Account data of the demo service beyond users and sessions: the devices an account signed in on, the
// agreement messages it has to read, the accounts that must pass the new-device check, and the pending
// sign-ins of the web accounts (Google states, web-page codes). Thread-safe; results are copies.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zu::demo {

struct LoginMachine {
  std::string machineUnique;
  std::string machineName;
  std::string loginTime;  // "yyyy-mm-dd hh:mm:ss"
  std::string loginType;  // how the device signed in ("pc", "android", ...)
};

struct AgreementMessage {
  int64_t messageId = 0;
  std::string title;
  std::string content;
};

class AccountData {
 public:
  // What every picture code shows.
  static constexpr const char* kImageCode = "a1b2";

  // Accounts whose password or SMS-code sign-in answers 1102073 until it carries the bound phone's code.
  void RequireNewDeviceCheck(const std::string& account);
  bool NeedsNewDeviceCheck(const std::string& account) const;

  // Users the phone-binding reminder asks to bind a phone at sign-in.
  void RequirePhoneBinding(int64_t userId);
  bool NeedsPhoneBinding(int64_t userId) const;
  void PhoneBound(int64_t userId);

  // A sign-in from a machine replaces the entry of that machine.
  void AddMachine(int64_t userId, const LoginMachine& machine);
  std::vector<LoginMachine> Machines(int64_t userId) const;
  bool RemoveMachine(int64_t userId, const std::string& machineUnique);

  void AddAgreement(int64_t userId, const AgreementMessage& message);
  std::vector<AgreementMessage> UnreadAgreements(int64_t userId) const;
  void MarkAgreementsRead(int64_t userId, const std::vector<int64_t>& ids);

  // Google: the states polled so far, and the ones the user has authorised in the browser.
  void NoteGoogleState(const std::string& state);
  std::vector<std::string> GoogleStates() const;
  void AuthoriseGoogleStates(int64_t userId);  // every state polled so far
  std::optional<int64_t> GoogleUser(const std::string& state) const;

  // Web accounts: the user the service's sign-in page signs in, and the one-off codes it hands out.
  void SetWebAccountUser(int64_t userId);
  int64_t WebAccountUser() const;
  std::string IssueWebCode(int64_t userId);
  std::optional<int64_t> TakeWebCode(const std::string& code);

  // The service's own address for the pages it hands out: HTTPS when it serves it, else HTTP.
  void SetWebBase(const std::string& base);
  std::string WebBase() const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> newDeviceCheck_;
  std::set<int64_t> phoneBinding_;
  std::map<int64_t, std::vector<LoginMachine>> machines_;
  std::map<int64_t, std::vector<AgreementMessage>> agreements_;
  std::map<int64_t, std::set<int64_t>> readAgreements_;
  std::set<std::string> googleStates_;
  std::map<std::string, int64_t> googleUsers_;
  int64_t webUser_ = 0;
  std::map<std::string, int64_t> webCodes_;
  int nextCode_ = 1;
  std::string webBase_;
};

}  // namespace zu::demo
