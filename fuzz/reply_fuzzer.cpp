// The service client's reply handling, from the HTTP body to the result record: the gateway sender
// against a loopback server that answers with the input (reply_parse_fuzzer covers the parsers with
// leak checks). Input: byte 0 chooses the method and whether the session key is used; byte 1 the
// request type; the rest is the reply body.
#include <httplib.h>

#include <mutex>
#include <thread>
#include <vector>

#include "NetCore/data_manager.h"
#include "NetCore/http_request.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "fuzz_env.h"
#include "request_types.h"

namespace {

class ReplyServer {
 public:
  ReplyServer() {
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) { Answer(res); });
    server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) { Answer(res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ReplyServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/fuzz"; }
  void SetBody(std::string body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
  }

 private:
  void Answer(httplib::Response& res) {
    std::lock_guard lock(mutex_);
    res.set_content(body_, "application/json;charset=UTF-8");
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string body_;
};

ReplyServer* g_server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::fuzz::PrivateRoot();
  g_server = new ReplyServer();
  // No real key: what matters is that decryption is tried on whatever arrives.
  CDataManager::Instance()->SetEncryptKey("placeholder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  const auto& types = zu::fuzz::RequestTypes();
  const int type = types[data[1] % types.size()];
  const std::string body = zu::fuzz::Text(data + 2, size - 2);
  auto* record = new OPERATION_DATA(nullptr);
  record->requestType = type;
  record->useEncryptKey = (mode & 1) != 0;
  g_server->SetBody(body);
  record->fullUrl = g_server->Url();
  record->post = (mode & 2) == 0;
  HttpRequest sender;
  sender.Req(record);
  ReleaseRecord(record);
  return 0;
}
