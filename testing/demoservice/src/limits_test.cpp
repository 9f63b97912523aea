// The service stays within bounds: what it keeps of requests, and how long a slow client may hold it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

#include "test_client.h"

namespace zu::demo::test {
namespace {

TEST(ServiceLimits, RecordedBodiesStayWithinTheLimit) {
  DemoOptions options;
  options.httpsPort = -1;
  options.recordedBytesLimit = 1 << 20;
  DemoService svc(options);
  ASSERT_TRUE(svc.Start());
  const std::string big(256 * 1024, 'x');
  const std::vector<std::string> json = {"Content-Type:application/json"};
  for (int i = 0; i < 12; ++i) {
    const std::string body = std::to_string(i) + big;
    Http("POST", svc.HttpBaseUrl() + kPathMetrics, json, "[\"" + body + "\"]");
    Http("POST", svc.HttpBaseUrl() + kPathGroups, json, body);
  }
  const auto requests = svc.Requests();
  size_t bytes = 0;
  for (const auto& r : requests) bytes += r.body.size();
  EXPECT_LE(bytes, options.recordedBytesLimit);
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.back().body == "11" + big);  // the newest are kept
  size_t telemetry = 0;
  for (const auto& m : svc.Model().Metrics()) telemetry += m.body.size();
  EXPECT_LE(telemetry, options.recordedBytesLimit);
  EXPECT_TRUE(svc.Model().Metrics().back().body == "[\"11" + big + "\"]");

  const std::string huge(options.recordedBytesLimit + 10, 'y');
  Http("POST", svc.HttpBaseUrl() + kPathGroups, json, huge);
  EXPECT_EQ(svc.Requests().back().bodySize, huge.size());
  EXPECT_EQ(svc.Requests().back().body.size(), options.recordedBytesLimit);
}

// Connections that send one header line at a time and never finish their request.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<uint16_t>(port));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) Send(fd, "POST /x HTTP/1.1\r\n");
      fds_.push_back(fd);
    }
    thread_ = std::thread([this] {
      while (!stop_) {
        for (int fd : fds_) Send(fd, "X-Slow: 1\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

 private:
  static void Send(int fd, const char* text) { ::send(fd, text, std::strlen(text), MSG_NOSIGNAL); }
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(ServiceLimits, SlowClientsDoNotBlockOthers) {
  DemoOptions options;
  options.httpsPort = -1;
  options.threads = 2;
  options.requestTimeoutMs = 500;
  DemoService svc(options);
  ASSERT_TRUE(svc.Start());
  SlowClients slow(svc.HttpPort(), 4);
  // The slow ones hold both threads until they are cut; the call below waits its turn. Without a
  // time-out it would wait for as long as they trickle, past the 10 s the call allows.
  HttpResult r = Http("POST", svc.HttpBaseUrl() + kPathGroups, {}, "{}");
  ASSERT_EQ(r.curl, CURLE_OK) << curl_easy_strerror(r.curl);
  EXPECT_EQ(r.status, 200);
}

}  // namespace
}  // namespace zu::demo::test
