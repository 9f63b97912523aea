// What the handlers of one demo service share.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <json/json.h>

#include "demoservice/demo_service.h"
#include "cloud_disk_store.h"
#include "connection_watchdog.h"
#include "demoservice/bounded_log.h"
#include "demoservice/pad_uploads.h"
#include "demoservice/purchase_store.h"
#include "demoservice/support_desk.h"
#include "demoservice/task_desk.h"
#include "faults.h"
#include "keys.h"
#include "market_store.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace zu::demo {

struct Endpoint;

struct ServiceState {
  explicit ServiceState(DemoOptions opts)
      : options(std::move(opts)), model(options.recordedBytesLimit), records(options.recordedBytesLimit) {}

  DemoOptions options;
  demo::Model model;
  AccountData accounts;
  SupportDesk support;
  KeyStore keys;
  FaultTable faults;
  ConnectionWatchdog watchdog;
  CloudDiskStore cloudDisk;
  PadUploadDesk padUploads;
  std::string workDir;  // the service's own files (set at start)
  TaskDesk tasks;
  PurchaseStore purchases;
  MarketStore market;

  std::mutex recordsMutex;
  BoundedLog<RecordedRequest> records;
  std::condition_variable recordsCv;
  void Record(RecordedRequest request);

  // Data set by tests for a path; it wins over the built-in endpoint.
  struct SetReply {
    Json::Value data;
    bool needsUser = false;
  };
  std::mutex repliesMutex;
  std::map<std::string, SetReply> replies;
  std::optional<Endpoint> FindEndpoint(const std::string& path);

  // Screenshot tokens handed out by type 236: image id to pad code and token.
  struct ScreenshotToken {
    std::string padCode;
    std::string token;
  };
  std::mutex screenshotsMutex;
  std::map<std::string, ScreenshotToken> screenshots;
  std::string imageBaseUrl;  // origin of the image URLs (HTTPS when it runs)

  // Key mappings saved by type 188, and the one each pad uses (types 186 and 187).
  struct KeyMapping {
    int64_t mappingId = 0;
    int64_t userId = 0;
    Json::Value keys;  // the array of key entries
  };
  // ADB switch-on receipts of type 23 and the polls of 25 each has had.
  struct AdbSwitchOn {
    int64_t userId = 0;
    int polls = 0;
  };
  std::mutex adbMutex;
  std::map<std::string, AdbSwitchOn> adbSwitchOns;  // by receipt
  // What each pad plays through types 268 and 269, by pad code (live_endpoints.cpp).
  std::mutex liveMutex;
  std::map<std::string, PadLiveSource> liveSources;
  DemoService::LiveSourceListener liveListener;
  std::mutex keyMappingsMutex;
  std::map<int64_t, KeyMapping> keyMappings;  // by mapping id
  std::map<int64_t, int64_t> padKeyMapping;   // pad id to mapping id
  int64_t nextKeyMappingId = 1;

  std::atomic<bool> stopping{false};
  std::mutex waitMutex;
  std::condition_variable waitCv;
  // Waits up to ms; false when the service stops meanwhile.
  bool Sleep(int ms);
};

// A call after the envelope checks, as an endpoint sees it.
struct CallContext {
  std::map<std::string, std::string> params;  // body parameters, or the query of a GET
  // A parameter's text, empty when it was not sent.
  std::string Param(const std::string& key) const {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
  }
  std::optional<Session> session;
  std::string cuid;
};

struct EndpointReply {
  int code = kCodeOk;
  std::string message = "success";
  Json::Value data;        // null: no data member
  Json::Value rootExtras;  // members added beside "data" (object or null)
  std::string rawBody;     // not empty: sent as it is (a picture), in place of the envelope
  std::string rawType;
};

struct Endpoint {
  std::function<EndpointReply(ServiceState&, const CallContext&)> handler;
  bool needsUser = true;
  bool encryptable = true;
};

// Endpoints of the gateway paths (endpoints.cpp).
const std::map<std::string, Endpoint>& Endpoints();
// Sign-in endpoints (login_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& LoginEndpoints();
// Device-list endpoints (device_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& DeviceEndpoints();
const std::map<std::string, Endpoint>& PadSettingsEndpoints();
const std::map<std::string, Endpoint>& RedBeanEndpoints();
// Play-network measuring endpoints (monitor_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& MonitorEndpoints();
// The expiring pads and the pad statistics (pad_summary_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& PadSummaryEndpoints();
// The main window's and device menus' endpoints (main_window_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& MainWindowEndpoints();
// The cloud disk's endpoints (cloud_disk_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& CloudDiskEndpoints();
// Files to pads: uploads to a pad, pushes from the cloud disk and their logs (pad_upload_endpoints.cpp).
const std::map<std::string, Endpoint>& PadUploadEndpoints();
// Pad templates and copy tasks (template_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& TemplateEndpoints();
// Exchange, data transfers and the app catalogue (exchange_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& ExchangeEndpoints();
// The pads' live sources, types 268 and 269 (live_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& LiveEndpoints();
// The app market, installs on pads, pre-install and permissions (market_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& MarketEndpoints();
// The market's icon pictures (market_endpoints.cpp).
void ServeMarketIcon(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);
// Purchases, orders, promotions and notices (purchase_endpoints.cpp), part of Endpoints().
const std::map<std::string, Endpoint>& PurchaseEndpoints();
// The purchase pages below "/saas/h5/" and the cashier's payment (purchase_pages.cpp).
void ServePurchasePage(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);
EndpointReply Fail(int code, const std::string& message);

// The three request forms (gateway.cpp, telemetry.cpp); each fills the reply and the record.
void ServeGateway(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);
void ServeJsonSender(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);
void ServeTelemetry(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);

// Shared by the forms (dispatch.cpp): a body member as a parameter text, and the key and clock checks
// once the caller is known (an envelope to send back, or null to go on); `gateway` adds the checks of
// the key the caller holds.
std::string BodyParamText(const Json::Value& v);
Json::Value KeyAndClockChecks(ServiceState& state, const std::string& cuid, const std::string& timeParam, bool gateway);

// Texts of the protocol's refusals, which the client shows as they come.
inline constexpr const char* kTextNoKey = "加密密钥未获取，请重试";
inline constexpr const char* kTextKeyExpired = "加密密钥已过期，请重试";
inline constexpr const char* kTextBadSignature = "签名校验失败";
inline constexpr const char* kTextSessionInvalid = "登录已失效，请重新登录";

// The screenshot images (play_endpoints.cpp): the token of the image id must come as "screenshotToken".
void ServeScreenshotImage(ServiceState& state, const httplib::Request& req, httplib::Response& res,
                          RecordedRequest& rec);

// One part of a cloud-disk upload (multipart form, session in the "sessionId" header).
void ServeCloudDiskPart(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);
// One part of an upload to a pad at its upload server.
void ServePadUploadPart(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);

// Entry of every request: faults first, then the form the request has.
void Dispatch(ServiceState& state, const httplib::Request& req, httplib::Response& res);

// The endpoint of a path run for a caller who meets its sign-in need; otherwise the refusal (unknown path,
// no session) is sent and nullopt returned.
struct EndpointCall {
  Endpoint endpoint;
  EndpointReply reply;
};
std::optional<EndpointCall> RunEndpoint(ServiceState& state, const CallContext& ctx, const std::string& path,
                                        httplib::Response& res, RecordedRequest& rec);

// Sets a JSON body and records its code.
void Reply(httplib::Response& res, RecordedRequest& rec, const Json::Value& root, int status = 200);
// Moves data into "response"/"secretKey" under a fresh key wrapped with the reply key; false on failure.
bool EncryptInto(ServiceState& state, Json::Value& root, const Json::Value& data);

}  // namespace zu::demo
