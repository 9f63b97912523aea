// Types 268 and 269: the caller's pads play a file of their own or pull an address, and stop.
#include <mutex>
#include <vector>

#include "test_client.h"

namespace zu::demo::test {
namespace {

constexpr const char* kStart = "/api/v1/device/task/av-write";
constexpr const char* kStop = "/api/v1/device/task/av-close";

class LiveEndpointsTest : public ServiceTest {
 protected:
  int Code(const std::string& path, std::map<std::string, std::string> params) {
    auto root = Call(path, std::move(params)).Send(svc).Json();
    return root ? (*root)["code"].asInt() : -1;
  }
  std::string CodeOf(int64_t id) { return svc.Model().FindPad(id)->padCode; }
};

TEST_F(LiveEndpointsTest, AFileOrAnAddressIsRecordedForEachPadAndStopEndsIt) {
  const auto mine = svc.Model().AddPads(user, 0, 2);
  std::mutex lock;
  std::vector<std::string> told;  // "<pad> <kind> <path>"
  svc.SetLiveSourceListener([&](const std::string& pad, const PadLiveSource& s) {
    std::lock_guard l(lock);
    told.push_back(pad + " " + std::to_string(static_cast<int>(s.kind)) + " " + s.path);
  });
  const std::string both = std::to_string(mine[0]) + "," + std::to_string(mine[1]);
  ASSERT_EQ(Code(kStart, {{"padIds", both}, {"localPath", "/sdcard/Movies/live/a b.mp4"}, {"loop", "1"}}), kCodeOk);
  for (int64_t id : mine) {
    const PadLiveSource s = svc.LiveSourceOf(CodeOf(id));
    EXPECT_EQ(s.kind, PadLiveSource::Kind::File);
    EXPECT_EQ(s.path, "/sdcard/Movies/live/a b.mp4");
    EXPECT_TRUE(s.loop);
  }
  const std::string one = std::to_string(mine[1]);
  ASSERT_EQ(Code(kStart, {{"padIds", one}, {"steamPath", "rtmp://127.0.0.1:1935/live/x"}}), kCodeOk);
  EXPECT_EQ(svc.LiveSourceOf(CodeOf(mine[1])).kind, PadLiveSource::Kind::Stream);
  EXPECT_EQ(svc.LiveSourceOf(CodeOf(mine[1])).path, "rtmp://127.0.0.1:1935/live/x");
  EXPECT_EQ(svc.LiveSourceOf(CodeOf(mine[0])).kind, PadLiveSource::Kind::File);
  ASSERT_EQ(Code(kStop, {{"padIds", both}}), kCodeOk);
  for (int64_t id : mine) EXPECT_EQ(svc.LiveSourceOf(CodeOf(id)).kind, PadLiveSource::Kind::None);
  svc.SetLiveSourceListener(nullptr);
  const std::string a = CodeOf(mine[0]), b = CodeOf(mine[1]);
  const std::vector<std::string> want = {a + " 1 /sdcard/Movies/live/a b.mp4", b + " 1 /sdcard/Movies/live/a b.mp4",
                                         b + " 2 rtmp://127.0.0.1:1935/live/x", a + " 0 ", b + " 0 "};
  EXPECT_EQ(told, want);
}

TEST_F(LiveEndpointsTest, BadRequestsAndPadsOfOthersChangeNothing) {
  const auto mine = svc.Model().AddPads(user, 0, 1);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const auto theirs = svc.Model().AddPads(other, 0, 1);
  const std::string id = std::to_string(mine[0]);
  struct Case {
    std::map<std::string, std::string> params;
    int code;
  };
  const Case cases[] = {
      {{{"padIds", ""}, {"steamPath", "rtmp://h/x"}}, kCodeBadParameter},
      {{{"padIds", id}}, kCodeBadParameter},
      {{{"padIds", id}, {"localPath", "/a.mp4"}, {"steamPath", "rtmp://h/x"}}, kCodeBadParameter},
      {{{"padIds", id}, {"localPath", "/a.mp4"}, {"loop", "yes"}}, kCodeBadParameter},
      {{{"padIds", id}, {"steamPath", "rtmp://h/x\n0 live ZU01 none"}}, kCodeBadParameter},
      {{{"padIds", id + "," + std::to_string(theirs[0])}, {"steamPath", "rtmp://h/x"}}, 1106019},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(kStart, c.params), c.code);
  EXPECT_EQ(Code(kStop, {{"padIds", std::to_string(theirs[0])}}), 1106019);
  EXPECT_EQ(svc.LiveSourceOf(CodeOf(mine[0])).kind, PadLiveSource::Kind::None);
}

}  // namespace
}  // namespace zu::demo::test
