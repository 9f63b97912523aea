// What the demo service keeps for the contact and customer-service windows:
// the notice, the agents' queue with its tickets, the customer-service
// version, the leave-message limit, the temporary storage credentials it
// handed out, and the objects its loopback object store accepted.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zu::demo {

inline constexpr const char* kPathCustomerAuthCode = "/qtx/oauth/post/customerAuthCode";  // type 19
inline constexpr const char* kPathKefuNote = "/qtx/csqueue/post/note";                    // type 68
inline constexpr const char* kPathKefuApply = "/qtx/csqueue/post/apply";                  // type 69
inline constexpr const char* kPathCustomerVersion = "/qtx/market/get/getCustomerVer";     // type 70
inline constexpr const char* kPathKefuLimit = "/kefuLimit/isLimitNow";                    // type 71
inline constexpr const char* kPathStsToken = "/qtx/config/post/stsToken";                 // type 213
// The object store: PUT <prefix>/<bucket>/<key>, signed with a credential of type 213.
inline constexpr const char* kObjectStorePrefix = "/objstore/";
inline constexpr const char* kObjectStoreRegion = "demo-1";

struct StorageCredentials {
  std::string accessKeyId;
  std::string secretAccessKey;
  std::string sessionToken;
};

struct StoredObject {
  std::string path;  // below the prefix: "<bucket>/<key>"
  std::string content;
  std::string accessKeyId;
};

class SupportDesk {
 public:
  struct Notice {
    int code = 0;  // not 0: only msg is shown
    std::string msg, title, content;
  };
  void SetNotice(Notice notice);
  Notice GetNotice() const;
  // People waiting ahead of the next applicant (0: the agent is free).
  void SetQueueAhead(int count);
  // The next `times` applications are answered with this top-level code (1190001: the ticket expired).
  void SetQueueCode(int code, int times = 1);
  void SetCustomerVersion(int version);
  int CustomerVersion() const;
  void SetLeaveMessageLimit(bool limited, std::string text);

  struct Application {
    std::string machineId;
    std::string ticket;  // the ticket the client sent
  };
  // Answers an application: the code to send at top level (0: none), the count ahead and a new ticket.
  struct Answer {
    int code = 0;
    int ahead = 0;
    std::string ticket;
  };
  Answer Apply(const Application& application);
  std::vector<Application> Applications() const;
  std::pair<bool, std::string> LeaveMessageLimit() const;

  StorageCredentials IssueCredentials();
  std::optional<StorageCredentials> FindCredentials(const std::string& accessKeyId) const;
  void Store(StoredObject object);
  std::vector<StoredObject> Objects() const;
  // Requests the store refused, with the reason (bad signature, unknown key, content hash, ...).
  void Refuse(const std::string& reason);
  std::vector<std::string> Refusals() const;

 private:
  mutable std::mutex lock_;
  Notice notice_{0, "", "", ""};
  int ahead_ = 0;
  int queueCode_ = 0;
  int queueCodeTimes_ = 0;
  int customerVersion_ = 1;
  bool limited_ = false;
  std::string limitText_;
  int nextTicket_ = 1;
  std::vector<Application> applications_;
  std::vector<StorageCredentials> credentials_;
  std::vector<StoredObject> objects_;
  std::vector<std::string> refusals_;
};

}  // namespace zu::demo
