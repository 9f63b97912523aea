// The demo service: the gateway, the JSON sender's endpoint form, the pad endpoints and the telemetry
// endpoints on loopback, over HTTP and HTTPS. Tests start one in-process on free ports:
//
//   zu::demo::DemoService svc;          // or DemoService(options)
//   svc.Start();
//   auto user = svc.Model().AddUser("a@b.c", "pw");
//   auto session = svc.Model().OpenSession(user);
//   ... point the client at svc.HttpsBaseUrl(), trust svc.CertificateFile() ...
//   svc.SetFault("/api/v1/device/pad/get-groups", zu::demo::Fault::Drop());
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demoservice/accounts.h"
#include "demoservice/support_desk.h"
#include "demoservice/pad_uploads.h"
#include "demoservice/task_desk.h"
#include "demoservice/fault.h"
#include "demoservice/model.h"
#include "demoservice/pad_live_source.h"
#include "demoservice/purchase_store.h"

namespace zu::demo {

// Result codes of the service's own envelope.
inline constexpr int kCodeOk = 0;
inline constexpr int kCodeSessionInvalid = 1100001;
inline constexpr int kCodeBadSignature = 1100010;
inline constexpr int kCodeUndecryptable = 1100011;
inline constexpr int kCodeBadParameter = 1100012;
inline constexpr int kCodeKeyExpired = 1100013;
inline constexpr int kCodeClockSkew = 1100014;
inline constexpr int kCodeWrongPassword = 1102001;  // account or password wrong (also unknown account)
inline constexpr int kCodeWrongSmsCode = 1102002;
inline constexpr int kCodeTokenInvalid = 1102003;  // a saved sign-in token the service does not know
inline constexpr int kCodeWrongImageCode = 1102058;

// Paths of the endpoints the service answers.
inline constexpr const char* kPathAuthKey = "/qtx/oauth/get/authEncryptKey";          // type 1
inline constexpr const char* kPathUserInfo = "/api/v1/auth/user/get-info";            // types 8, 234
inline constexpr const char* kPathPadList = "/api/v1/device/pad/detail-info-list";    // types 10, 255
inline constexpr const char* kPathGroups = "/api/v1/device/pad/get-groups";           // type 12
inline constexpr const char* kPathConfig = "/api/v1/auth/sys/getConfig";              // type 220
inline constexpr const char* kPathConfigValue = "/qtx/config/get/configValue";        // type 40
inline constexpr const char* kPathConnectInfo = "/api/v1/device/pad/connect-info";    // type 225
inline constexpr const char* kPathSaveKeyMapping = "/qtx/pad/post/saveKeyMapping";    // type 188 (JSON sender)
inline constexpr const char* kPathCheckVersion = "/qtx/market/post/checkNewVersion";  // type 2
inline constexpr const char* kPathLoginKey = "/api/v1/auth/user/getKey";              // type 4
inline constexpr const char* kPathLogins = "/api/v1/auth/user/logins";                // types 3, 6
inline constexpr const char* kPathSmsSend = "/api/v1/auth/valid/code/send";           // type 18
inline constexpr const char* kPathBindPhoneRemind = "/qtx/user/post/checkBindMobilePhoneRemind";  // type 125
inline constexpr const char* kPathImageCode = "/api/v1/auth/code/getCode";                        // type 17
inline constexpr const char* kPathLoginImage = "/qtx/resource/get/loginImage";                    // type 51
inline constexpr const char* kPathRiskImageCode = "/qtx/resource/get/imageCode";                  // type 105
inline constexpr const char* kPathForgetPassword = "/api/v1/auth/user/forget-pwd";                // type 101
inline constexpr const char* kPathGooglePoll = "/api/v1/auth/user/google-stu";                    // type 235
inline constexpr const char* kPathLoginMachines = "/qtx/user/post/loginMachine";                  // type 103
inline constexpr const char* kPathDeleteLoginMachine = "/qtx/user/post/delLoginMachine";          // type 104
inline constexpr const char* kPathAgreements = "/qtx/information/post/checkUserProtocol";         // type 74
inline constexpr const char* kPathAgreementsRead = "/qtx/information/post/updateMsgStatus";       // type 75
inline constexpr const char* kPathThirdUrl = "/qtx/oauth/get/pcThirdUrl";                         // type 5
inline constexpr const char* kPathBindPhone = "/qtx/user/post/bindMobilePhone";                   // type 100
inline constexpr const char* kPathStartPadMonitor = "/qtx/pad/post/startPadMonitor";              // type 218
inline constexpr const char* kPathMonitorReport = "/qtx/pad/post/monitorReportClientInfo";        // type 219
inline constexpr const char* kPathPadInfo = "/qtx/pad/post/findPadInfo";                          // type 77
inline constexpr const char* kPathRefreshSession = "/qtx/api/v1/device/pad/refresh-token";        // type 183
inline constexpr const char* kPathListKeyMapping = "/qtx/pad/post/listKeyMapping";                // type 186
inline constexpr const char* kPathSwitchKeyMapping = "/qtx/pad/post/switchKeyMapping";            // type 187
inline constexpr const char* kPathSshInfo = "/api/v1/device/pad/ssh-info";                        // type 211
inline constexpr const char* kPathBatchOperation = "/qtx/pad/post/batchOperation";                // type 23
inline constexpr const char* kPathOperationResult = "/qtx/pad/post/operationResult";              // type 25
inline constexpr const char* kPathPadReset = "/api/v1/device/task/reset";                         // type 44
inline constexpr const char* kPathPadReboot = "/api/v1/device/task/reboot";                       // type 45
inline constexpr const char* kPathExpirePadList = "/qtx/pad/post/expirePadList";                  // type 36
inline constexpr const char* kPathPadStatistics = "/qtx/pad/post/findPadStatisticInfoNew";        // type 89
inline constexpr const char* kPathScreenshotToken = "/api/v1/device/task/screenshot-token";       // type 236
inline constexpr const char* kPathScreenshotImage = "/screenshot/image";  // ?id=<token id>, header "screenshotToken"
inline constexpr const char* kPathMarketIcon = "/market/icon";            // ?id=<app id>, a PNG
inline constexpr const char* kPathCloudDiskPart = "/api/v1/idc/pan/resume-upload";     // at the upload server
inline constexpr const char* kPathPadUploadPart = "/api/v1/idc/upload/resume-upload";  // type 230, at the upload server
inline constexpr const char* kPathMetrics = "/monitor/MetricPush";
inline constexpr const char* kPathCrash = "/bd-collector/deme/collect.html";

struct RecordedRequest;

struct DemoOptions {
  std::string host = "127.0.0.1";
  int httpPort = 0;   // 0: a free port
  int httpsPort = 0;  // 0: a free port; -1: no HTTPS
  // Folder for the certificate and key files; empty: a new private temporary folder, removed at Stop.
  std::string workDir;
  // Built-in values of the client (its deployment settings), with the client's defaults.
  std::string aesIv = "1029384756102938";
  std::string reportKey = "5647382910564738";
  std::string clientSalt = "zucorvane-client-sign";
  // RSA key bodies (one-line Base64 DER, no marker lines). Empty: a pair is generated at Start.
  // The service pair: the client wraps its session key with the public half ("publicKey" of type 1).
  std::string servicePrivateKey;
  std::string servicePublicKey;
  // The reply pair: the service wraps reply keys with the public half; the private half is "privateKey" of type 1.
  std::string replyPrivateKey;
  std::string replyPublicKey;
  int rsaBits = 1024;
  // Encrypt gateway replies to clients that fetched the key (type 1).
  bool encryptReplies = true;
  // Answer 1100013 to a gateway call (other than type 1) of a client that holds no keys, so it fetches
  // them before it sends what needs the service's key (the JSON sender). false: such calls are served.
  bool requireFetchedKeys = true;
  // Answer 1100014 when the request's "time" is further than this from the service clock; 0: never.
  int64_t maxClockSkewMs = 0;
  int threads = 16;
  // Bytes of request bodies kept for Requests() (and, separately, of telemetry in the model); the
  // oldest records go first beyond it.
  size_t recordedBytesLimit = 32 * 1024 * 1024;
  // A connection that has not brought a whole request this long after it opened or after its last
  // reply is closed, so slow clients cannot hold every service thread. 0: never.
  int requestTimeoutMs = 10000;
  // Sign-in: the code every "sent" SMS carries, and the client version the version check offers.
  std::string smsCode = "246810";
  std::string latestVersion = "1.00.004";
  std::string latestVersionDesc;
  int updateMust = 0;
  // The pad simulator's nodes file (zu-padsim --nodes-file): the connection information of the pads it
  // names carries its ports and session ids. Empty: every pad's own node address.
  std::string padNodesFile;
  // ADB through the test SSH server (zu-sshd): its loopback port and login, and the pad simulator's file
  // of each pad's ADB port (zu-padsim --adb-nodes, "<pad code> <port>" lines). Port 0: no pad has ADB.
  int adbSshPort = 0;
  std::string adbSshUser;
  std::string adbSshPassword;
  std::string adbNodesFile;
  // Polls of 25 that answer "running" before the switch-on of 23 reads as finished.
  int adbSwitchOnPolls = 2;
  // false: any signature passes, so a fuzzer's requests reach the endpoints.
  bool checkSignatures = true;
  // Where each pad's installed apps are written for the pad simulator (padsim/pad_apps.h); empty: nowhere.
  std::string padAppsFolder;
  // The PNG of a pad's screenshot served at the image URLs of type 236; empty: no picture (404).
  std::function<std::string(const std::string& padCode)> screenshot;
  // Called on a service thread after each request was handled.
  std::function<void(const RecordedRequest&)> onRequest;
};

// One request as the service saw it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;   // decoded query (the decrypted one for the JSON sender)
  std::map<std::string, std::string> params;  // body parameters (gateway POST) or the query (GET)
  std::string body;                           // as it arrived (a long one cut to the recorded limit)
  size_t bodySize = 0;                        // length of the body that arrived
  std::string jsonBody;                       // JSON sender: the decrypted body
  std::string sessionId;
  bool signatureOk = false;
  bool encryptedReply = false;
  int code = 0;        // code of the envelope sent back (-1 when no envelope was sent)
  int httpStatus = 0;  // 0 when the connection was dropped
};

class DemoService {
 public:
  DemoService();
  explicit DemoService(DemoOptions options);
  ~DemoService();
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;

  // Binds both ports and starts serving; false when a port cannot be bound or keys cannot be made.
  bool Start();
  void Stop();
  bool Running() const;

  int HttpPort() const;
  int HttpsPort() const;
  std::string HttpBaseUrl() const;      // "http://127.0.0.1:<port>"
  std::string HttpsBaseUrl() const;     // "https://127.0.0.1:<port>"
  std::string CertificateFile() const;  // PEM of the self-signed certificate; trust it in clients

  demo::Model& Model();
  AccountData& Accounts();
  // The customer-service queue and notices, the storage credentials and the object store's objects.
  SupportDesk& Support();
  // Templates being made, copy tasks and data transfers: their clock and scripted failures.
  TaskDesk& Tasks();
  // Files on their way to pads, and where they are handed to the pads.
  PadUploadDesk& PadUploads();
  // Orders, the gift box and the notices.
  PurchaseStore& Purchases();
  const DemoOptions& Options() const;
  // What types 268 and 269 made the pad play.
  PadLiveSource LiveSourceOf(const std::string& padCode) const;
  // Told on a service thread whenever 268 or 269 changes what a pad plays (the demo tells the pad
  // simulator); it must not call back into the service. Null: nobody is told.
  using LiveSourceListener = std::function<void(const std::string& padCode, const PadLiveSource& source)>;
  void SetLiveSourceListener(LiveSourceListener listener);
  // An app package the user uploaded to the cloud disk earlier (listed by the market's "my apps"); its id.
  int64_t AddUploadedApp(int64_t userId, const std::string& fileName, const std::string& packageName, int64_t fileSize);
  // Any file the user uploaded to the cloud disk earlier, its bytes not held; its id.
  int64_t AddCloudFile(int64_t userId, const std::string& fileName, int64_t fileSize);

  // Key material handed out by type 1 (one-line Base64 DER bodies) and the service key as PEM.
  std::string PrivateKeyForClients() const;  // "privateKey"
  std::string PublicKeyForClients() const;   // "publicKey"
  std::string ServicePublicKeyPem() const;
  int KeyGeneration() const;
  // The next gateway call other than type 1 answers 1100013, and the keys are renewed.
  void ExpireKeyOnNextCall();

  void SetFault(const std::string& path, const Fault& fault);
  void ClearFault(const std::string& path);
  void ClearFaults();

  // Serves `dataJson` as the data of every successful reply on path (through the same signing, session
  // and encryption rules), in place of the built-in endpoint if there is one. False when it is not JSON.
  bool SetReply(const std::string& path, const std::string& dataJson, bool needsUser = false);
  void ClearReply(const std::string& path);

  // One request handled in-process, without a socket, as the ports would handle it. Start first.
  struct DirectReply {
    int status = 0;
    std::string body;
  };
  DirectReply Handle(const std::string& method, const std::string& target,
                     const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body);

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> Requests(const std::string& path) const;
  void ClearRequests();
  // Waits until at least `count` requests to path were handled; false after timeoutMs (stretched by the
  // build's deadline factor).
  bool WaitForRequests(const std::string& path, size_t count, int timeoutMs) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zu::demo
