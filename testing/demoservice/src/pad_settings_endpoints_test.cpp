// The pad settings and sharing endpoints keep each change on the caller's pads, name the others in
// "fail", and refuse bad values.
#include "test_client.h"
#include "wire.h"

namespace zu::demo::test {
namespace {

class PadSettingsEndpointsTest : public ServiceTest {
 protected:
  Json::Value Send(const std::string& path, std::map<std::string, std::string> params) {
    auto root = Call(path, std::move(params)).Send(svc).Json();
    return root ? *root : Json::Value();
  }
  void SetUp() override {
    ServiceTest::SetUp();
    mine = svc.Model().AddPads(user, 0, 2);
    other = svc.Model().AddUser("other@example.com", "pw");
    theirs = svc.Model().AddPads(other, 0, 1);
    Pad shared = *svc.Model().FindPad(theirs[0]);  // their own share, which no call of ours ends
    shared.authStatus = 1;
    shared.authUser = "third@example.com";
    svc.Model().UpdatePad(shared);
    ids = std::to_string(mine[0]) + "," + std::to_string(theirs[0]) + "," + std::to_string(mine[1]);
    for (int64_t id : mine) {
      Pad p = *svc.Model().FindPad(id);
      p.expireTime = wire::NowMs() + 100 * 3600000LL;
      svc.Model().UpdatePad(p);
    }
  }
  std::vector<int64_t> mine, theirs;
  int64_t other = 0;
  std::string ids;
};

TEST_F(PadSettingsEndpointsTest, EachChangeLandsOnTheCallersPadsOnly) {
  struct Case {
    const char* path;
    std::map<std::string, std::string> params;
    std::function<bool(const Pad&)> changed;
  } cases[] = {
      {"/api/v1/device/task/new-pad-reboot",
       {{"brand", "Orchard"}, {"appOp", "clear"}},
       [](const Pad& p) { return p.brand == "Orchard" && p.newIdentities == 1; }},
      {"/api/v1/device/task/set-location",
       {{"lat", "-33.8568"}, {"lon", "151.2153"}},
       [](const Pad& p) { return p.lat == -33.8568 && p.lon == 151.2153; }},
      {"/api/v1/device/task/set-root", {{"rootPermission", "ROOT"}}, [](const Pad& p) { return p.rootStatus == 1; }},
      {"/api/v1/device/task/set-language-timezone",
       {{"timezone", "Asia/Tokyo"}, {"language", "ja_JP"}},
       [](const Pad& p) { return p.timeZone == "Asia/Tokyo" && p.language == "ja_JP"; }},
      {"/api/v1/device/pad/auth",
       {{"authUser", "other@example.com"}, {"authTime", "29"}, {"grantControl", "WATCH"}},
       [](const Pad& p) { return p.authStatus == 1 && p.authUser == "other@example.com"; }},
      {"/api/v1/device/pad/auth-cancel", {}, [](const Pad& p) { return p.authStatus == 0 && p.authUser.empty(); }},
      {"/api/v1/app/pad/uninstallApp",
       {{"appPackages", "com.a,com.b"}},
       [](const Pad& p) {
         return p.appTasks == std::vector<std::string>{"uninstall com.a", "uninstall com.b"};
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.path);
    c.params["padIds"] = ids;
    const Json::Value reply = Send(c.path, c.params);
    EXPECT_EQ(reply["code"].asInt(), kCodeOk) << reply["msg"].asString();
    EXPECT_EQ(reply["data"]["success"].size(), 2u);
    ASSERT_EQ(reply["data"]["fail"].size(), 1u);
    for (int64_t id : mine) EXPECT_TRUE(c.changed(*svc.Model().FindPad(id)));
    EXPECT_FALSE(c.changed(*svc.Model().FindPad(theirs[0])));
  }
  // The phone model answers what the pad has now.
  const Json::Value model = Send("/api/v1/device/pad/model-info", {{"padIds", std::to_string(mine[0])}});
  EXPECT_EQ(model["data"]["rootStatus"].asInt(), 1);
  EXPECT_DOUBLE_EQ(model["data"]["location"]["lat"].asDouble(), -33.8568);
  EXPECT_EQ(model["data"]["brand"].asString(), "Orchard");
}

TEST_F(PadSettingsEndpointsTest, BadValuesAreRefusedAndChangeNothing) {
  const std::string one = std::to_string(mine[0]);
  struct Case {
    const char* path;
    std::map<std::string, std::string> params;
  } cases[] = {
      {"/api/v1/device/task/new-pad-reboot", {{"brand", "随机品牌"}}},
      {"/api/v1/device/task/new-pad-reboot", {{"appOp", "wipe"}}},
      {"/api/v1/device/task/set-location", {{"lat", "90.9"}, {"lon", "1"}}},
      {"/api/v1/device/task/set-location", {{"lat", "1"}, {"lon", "1e3"}}},
      {"/api/v1/device/task/set-location", {{"lat", "x"}, {"lon", "1"}}},
      {"/api/v1/device/task/set-root", {{"rootPermission", "root"}}},
      {"/api/v1/device/task/set-language-timezone", {{"timezone", "Mars/Base"}, {"language", "zh_CN"}}},
      {"/api/v1/device/task/set-language-timezone", {{"timezone", "Asia/Tokyo"}, {"language", "zh"}}},
      {"/api/v1/device/pad/auth", {{"authUser", "nobody@example.com"}, {"authTime", "1"}, {"grantControl", "WATCH"}}},
      {"/api/v1/device/pad/auth", {{"authUser", "other@example.com"}, {"authTime", "0"}, {"grantControl", "WATCH"}}},
      {"/api/v1/device/pad/auth", {{"authUser", "other@example.com"}, {"authTime", "101"}, {"grantControl", "WATCH"}}},
      {"/api/v1/device/pad/auth", {{"authUser", "other@example.com"}, {"authTime", "1"}, {"grantControl", "ALL"}}},
      {"/api/v1/device/task/set-root", {{"padIds", std::to_string(theirs[0])}, {"rootPermission", "ROOT"}}},
      {"/api/v1/app/pad/startApp", {{"appPackages", ""}}},
      {"/api/v1/app/pad/startApp", {{"appPackages", "com.a;rm"}}},
      {"/api/v1/app/pad/startApp", {{"appPackages", "a,b,c,d,e,f,g,h,i,j,k"}}},
  };
  const Pad before = *svc.Model().FindPad(mine[0]);
  for (Case& c : cases) {
    SCOPED_TRACE(c.path);
    c.params.emplace("padIds", one);
    EXPECT_NE(Send(c.path, c.params)["code"].asInt(), kCodeOk);
  }
  const Pad after = *svc.Model().FindPad(mine[0]);
  EXPECT_EQ(after.brand, before.brand);
  EXPECT_EQ(after.lat, before.lat);
  EXPECT_EQ(after.rootStatus, before.rootStatus);
  EXPECT_EQ(after.timeZone, before.timeZone);
  EXPECT_EQ(after.authStatus, before.authStatus);
  EXPECT_TRUE(after.appTasks.empty());
}

TEST_F(PadSettingsEndpointsTest, TheListsAnswerWhatTheClientShows) {
  const Json::Value brands = Send("/api/v1/device/task/mobile-brand-list", {});
  ASSERT_EQ(brands["data"].size(), 2u);
  EXPECT_EQ(brands["data"][0]["manufacturer"].asString(), "Lumen");
  EXPECT_EQ(brands["data"][0]["brandList"][1]["brand"].asString(), "Lumen Lite");
  const Json::Value zones = Send("/api/v1/device/task/timezone", {});
  EXPECT_EQ(zones["data"][0]["descriptionZn"].asString(), "中国标准时间");
  const Json::Value languages = Send("/api/v1/device/task/language", {});
  EXPECT_EQ(languages["data"][1]["language"].asString(), "en");
  EXPECT_EQ(languages["data"][1]["country"].asString(), "US");
}

}  // namespace
}  // namespace zu::demo::test
