// One fault of each kind, seen from a plain libcurl client.
#include <chrono>

#include "test_client.h"
#include "wait_until.h"

namespace zu::demo::test {
namespace {

class FaultsTest : public ServiceTest {};

TEST_F(FaultsTest, EachKindAsTheClientSeesIt) {
  struct Case {
    const char* what;
    Fault fault;
    CURLcode curl;
    long status;
    int code;  // -1: the body is not JSON
  } cases[] = {
      {"error code", Fault::Error(1100001, "gone"), CURLE_OK, 200, 1100001},
      {"http status", Fault::Status(500), CURLE_OK, 500, 500},
      {"broken body", Fault::Broken(), CURLE_OK, 200, -1},
      {"truncated body", Fault::Truncated(), CURLE_PARTIAL_FILE, 200, -1},
      {"dropped connection", Fault::Drop(), CURLE_GOT_NOTHING, 0, -1},
  };
  svc.Model().AddPads(user, 0, 50);
  for (const Case& c : cases) {
    svc.SetFault(kPathPadList, c.fault);
    HttpResult r = Call(kPathPadList, {{"groupId", "0"}, {"page", "1"}, {"rows", "50"}}).Send(svc);
    EXPECT_EQ(r.curl, c.curl) << c.what << ": " << curl_easy_strerror(r.curl);
    EXPECT_EQ(r.status, c.status) << c.what;
    auto root = r.Json();
    if (c.code < 0) {
      EXPECT_FALSE(root) << c.what;
    } else {
      ASSERT_TRUE(root) << c.what;
      EXPECT_EQ((*root)["code"].asInt(), c.code) << c.what;
    }
  }
  svc.ClearFault(kPathPadList);
  EXPECT_EQ(Call(kPathPadList).Send(svc).Json().value()["code"].asInt(), 0);
}

TEST_F(FaultsTest, DelayHoldsTheReplyAndCountedFaultsEnd) {
  svc.SetFault(kPathGroups, Fault::Delay(300).Times(1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  svc.SetFault(kPathGroups, Fault::Error(-8888).Times(2));
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), -8888);
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), -8888);
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), 0);
}

TEST_F(FaultsTest, StopEndsAPendingDelay) {
  svc.SetFault(kPathGroups, Fault::Delay(20000));
  std::thread caller([&] { Call(kPathGroups).Send(svc); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  svc.Stop();
  caller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, zu::testkit::Deadline(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace zu::demo::test
