// The demo service's dispatch: the input is one request, "METHOD TARGET", header lines "Name: value",
// an empty line and the body, handled in-process by a service that skips signature checks so that
// requests reach the endpoints. A header value "@" becomes the id of a signed-in session.
#include <string>
#include <utility>
#include <vector>

#include "demoservice/demo_service.h"
#include "fuzz_env.h"

namespace {

zu::demo::DemoService* g_service = nullptr;
std::string g_sessionId;  // stands for a header value "@": session ids are random

struct Request {
  std::string method = "POST", target = "/";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

Request Split(const std::string& text) {
  Request r;
  const size_t headEnd = text.find("\n\n");
  const std::string head = text.substr(0, headEnd);
  if (headEnd != std::string::npos) r.body = text.substr(headEnd + 2);
  size_t start = 0;
  for (bool first = true; start <= head.size(); first = false) {
    size_t end = head.find('\n', start);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(start, end - start);
    start = end + 1;
    const size_t cut = line.find(first ? ' ' : ':');
    if (cut == std::string::npos) continue;
    if (first) {
      r.method = line.substr(0, cut);
      r.target = line.substr(cut + 1);
    } else {
      size_t value = cut + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      r.headers.emplace_back(line.substr(0, cut), line.substr(value));
    }
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::fuzz::PrivateRoot();
  zu::demo::DemoOptions options;
  options.httpsPort = -1;
  options.checkSignatures = false;
  options.requireFetchedKeys = false;
  options.rsaBits = 512;
  options.recordedBytesLimit = 1 << 20;
  g_service = new zu::demo::DemoService(options);
  if (!g_service->Start()) return 1;
  const int64_t user = g_service->Model().AddUser("fuzz@example.com", "pw");
  g_service->Model().AddPads(user, g_service->Model().AddGroup(user, "G"), 3);
  g_sessionId = g_service->Model().OpenSession(user).sessionId;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Request r = Split(zu::fuzz::Text(data, size));
  for (auto& header : r.headers)
    if (header.second == "@") header.second = g_sessionId;
  g_service->Handle(r.method, r.target, r.headers, r.body);
  // What the service keeps of a request would look like a leak to the fuzzer.
  g_service->ClearRequests();
  g_service->Model().ClearTelemetry();
  return 0;
}
