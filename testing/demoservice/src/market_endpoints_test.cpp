// The market's lists, installs on pads (read back from the files the pad simulator draws), pre-install
// with its root switch, and permissions.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_client.h"

namespace zu::demo::test {
namespace {

// Sends real calls to a running DemoService and judges them twice: by the code and data of the
// JSON reply, and by the ".apps" file that the service writes for a pad. Each test gets its own
// temporary folder, service, signed-in user with three pads, and a second user with one pad for
// the refusals. The app, version and package names expected here come from the service's own
// market, so a change to that list has to be followed in these tests.
std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "market-apps-XXXXXX").string();
  // mkdtemp replaces the X's in the given buffer, so pattern itself ends up as the folder's name.
  // A failure gives an empty string, which SetUp checks.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Prepares the options in a function because the fixture needs them finished when it initialises
// svc.
DemoOptions WithAppsFolder(const std::string& folder) {
  DemoOptions options;
  options.requireFetchedKeys = false;
  options.padAppsFolder = folder;
  return options;
}

// GoogleTest makes a new fixture object for every test, so no installs, choices or uploads carry
// over from one to the next.
class MarketEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder or with a service that did not start.
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(svc.Start());
    user = svc.Model().AddUser("tester@example.com", "pw");
    session = svc.Model().OpenSession(user);
    pads = svc.Model().AddPads(user, 0, 3);
    const int64_t other = svc.Model().AddUser("other@example.com", "pw");
    // A running service also holds this pad of someone else, for the check that the caller cannot
    // install on it.
    theirs = svc.Model().AddPads(other, 0, 1)[0];
  }
  void TearDown() override {
    // The service stops first, so that it no longer writes pad files while their folder is
    // removed.
    svc.Stop();
    std::filesystem::remove_all(folder);
  }

  // Every call goes out under the session opened in SetUp, so the service sees the fixture's user
  // as the caller.
  Json::Value Send(const std::string& path, std::map<std::string, std::string> params) const {
    GatewayCall call;
    call.path = path;
    call.params = std::move(params);
    call.sessionId = session.sessionId;
    call.secret = session.secret;
    return call.Send(svc).Json().value_or(Json::Value());
  }
  // Takes the id of an existing pad; the result of FindPad is used without a test.
  std::string Code(int64_t padId) { return svc.Model().FindPad(padId)->padCode; }
  // What the pad simulator reads for the pad: a line per app.
  std::string PadApps(int64_t padId) {
    // A file that does not exist reads as empty text, so "" stands for a pad without apps whether
    // or not a file was written.
    std::ifstream in(folder + "/" + Code(padId) + ".apps");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Joins the ids the way "padIds" expects them: 5 and 6 give "5,6".
  std::string Ids(std::initializer_list<int64_t> ids) const {
    std::string text;
    for (int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
  }

  // Must stay declared before svc: members are initialised in this order, and svc takes the
  // folder's name in its options.
  const std::string folder = TempFolder();
  DemoService svc{WithAppsFolder(folder)};
  int64_t user = 0;
  Session session;
  std::vector<int64_t> pads;
  int64_t theirs = 0;
};

TEST_F(MarketEndpointsTest, TheMarketListsAppsWithVersionsAndIconsAndFindsThemByName) {
  const Json::Value all = Send("/api/v1/app/market/app-list", {{"page", "1"}, {"rows", "200"}});
  ASSERT_EQ(all["code"].asInt(), 0) << all;
  ASSERT_GE(all["data"]["pageData"].size(), 2u);
  // Relies on the market keeping Demo Notes as its first app.
  const Json::Value& notes = all["data"]["pageData"][0];
  EXPECT_EQ(notes["appName"].asString(), "Demo Notes");
  EXPECT_EQ(notes["appPackage"].asString(), "com.demo.notes");
  EXPECT_EQ(notes["versionList"].size(), 3u);
  EXPECT_EQ(notes["versionList"][1]["versionName"].asString(), "1.1.0");
  EXPECT_EQ(all["data"]["totalPage"].asInt(), 1);

  // Fetches the very address the list gave out, which proves that IconUrl and the icon's handler
  // fit together.
  const HttpResult icon = Http("GET", notes["appIcon"].asString(), {}, "", svc.CertificateFile());
  EXPECT_EQ(icon.status, 200);
  // The eight bytes every PNG file starts with.
  EXPECT_EQ(icon.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(Http("GET", svc.HttpsBaseUrl() + "/market/icon?id=99", {}, "", svc.CertificateFile()).status, 404);

  const Json::Value paged = Send("/api/v1/app/market/app-list", {{"page", "2"}, {"rows", "2"}});
  EXPECT_EQ(paged["data"]["pageData"].size(), 2u);
  // Three pages of two rows mean that the market holds at least five apps.
  EXPECT_GE(paged["data"]["totalPage"].asInt(), 3);
  // Capitals and a part of the name are enough to find "Weather Now".
  const Json::Value found = Send("/api/v1/app/market/app-list", {{"page", "1"}, {"rows", "20"}, {"appName", "WEATH"}});
  ASSERT_EQ(found["data"]["pageData"].size(), 1u);
  EXPECT_EQ(found["data"]["pageData"][0]["appName"].asString(), "Weather Now");
  // One case per limit: a page below 1, no rows, more rows than the 500 allowed, and a page that
  // is no number.
  for (const auto& [page, rows] : {std::pair{"0", "20"}, {"1", "0"}, {"1", "9999"}, {"x", "20"}})
    EXPECT_EQ(Send("/api/v1/app/market/app-list", {{"page", page}, {"rows", rows}})["code"].asInt(), kCodeBadParameter)
        << page << " " << rows;
}

TEST_F(MarketEndpointsTest, MyAppsListOnlyTheCallersUploadedPackages) {
  const int64_t app = svc.AddUploadedApp(user, "Tool Kit.apk", "com.user.toolkit", 4096);
  // Neither this file nor the next may be listed: this one has no package name and no ".apk"
  // ending, and the next belongs to another user.
  svc.AddUploadedApp(user, "notes.txt", "", 10);
  svc.AddUploadedApp(svc.Model().AddUser("third@example.com", "pw"), "Other.apk", "com.other", 10);
  const Json::Value mine = Send(
      "/api/v1/app/market/my-list",
      {{"type", "soft"}, {"pageSize", "100"}, {"pageNo", "1"}, {"fileStatus", "1"}, {"userId", std::to_string(user)}});
  ASSERT_EQ(mine["code"].asInt(), 0) << mine;
  ASSERT_EQ(mine["data"]["fileList"].size(), 1u);
  EXPECT_EQ(mine["data"]["fileList"][0]["id"].asInt64(), app);
  EXPECT_EQ(mine["data"]["fileList"][0]["packageName"].asString(), "com.user.toolkit");
  // Page and size are left out and take their defaults, so the refusal comes from the foreign user
  // id.
  EXPECT_EQ(Send("/api/v1/app/market/my-list", {{"userId", "1"}})["code"].asInt(), kCodeBadParameter);
}

TEST_F(MarketEndpointsTest, AVersionInstallsOnTheRunningPadsAndNamesTheRefusedOne) {
  // FindPad's result is copied and changed here; UpdatePad is what brings the new status into the
  // model.
  Pad rebooting = *svc.Model().FindPad(pads[2]);
  rebooting.padStatus = 2;
  svc.Model().UpdatePad(rebooting);
  const Json::Value reply =
      Send("/api/v1/app/market/install", {{"padIds", Ids({pads[0], pads[1], pads[2]})}, {"appVersionId", "30012"}});
  // The reply is a refusal although two of the three pads got the app, as the files below show.
  EXPECT_NE(reply["code"].asInt(), 0);
  EXPECT_NE(reply["msg"].asString().find(Code(pads[2])), std::string::npos) << reply;
  // A line holds the state, the package and the shown name, parted by tabs; a fresh install is
  // stopped.
  EXPECT_EQ(PadApps(pads[0]), "stopped\tcom.demo.notes\tDemo Notes\n");
  EXPECT_EQ(PadApps(pads[1]), "stopped\tcom.demo.notes\tDemo Notes\n");
  EXPECT_EQ(PadApps(pads[2]), "");

  EXPECT_NE(Send("/api/v1/app/market/install", {{"padIds", Ids({theirs})}, {"appVersionId", "30012"}})["code"].asInt(),
            0);
  // The pad is fine here, and the version id is what does not exist.
  EXPECT_EQ(Send("/api/v1/app/market/install", {{"padIds", Ids({pads[0]})}, {"appVersionId", "1"}})["code"].asInt(),
            1106301);
  EXPECT_EQ(Send("/api/v1/app/market/install", {{"padIds", Ids({pads[0], pads[1]})}, {"appVersionId", "30021"}})["code"]
                .asInt(),
            0);
  // The second app joins the first on the pad instead of replacing it.
  EXPECT_EQ(PadApps(pads[1]), "stopped\tcom.demo.notes\tDemo Notes\nstopped\tcom.demo.runner\tStar Runner\n");
}

TEST_F(MarketEndpointsTest, StartStopAndUninstallChangeWhatThePadShows) {
  ASSERT_EQ(Send("/api/v1/app/market/install", {{"padIds", Ids({pads[0]})}, {"appVersionId", "30041"}})["code"].asInt(),
            0);
  // These calls name the app by its package, while the install above named a version id.
  const std::map<std::string, std::string> onPad = {{"padIds", Ids({pads[0]})}, {"appPackages", "com.demo.chat"}};
  const struct {
    const char* path;
    const char* shows;
  } steps[] = {
      {"/api/v1/app/pad/startApp", "running\tcom.demo.chat\tQuick Chat\n"},
      {"/api/v1/app/pad/stopApp", "stopped\tcom.demo.chat\tQuick Chat\n"},
      {"/api/v1/app/pad/startApp", "running\tcom.demo.chat\tQuick Chat\n"},
      {"/api/v1/app/pad/uninstallApp", ""},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(Send(step.path, onPad)["code"].asInt(), 0) << step.path;
    EXPECT_EQ(PadApps(pads[0]), step.shows) << step.path;
  }
}

TEST_F(MarketEndpointsTest, UploadedPackagesInstallFromTheCloudDisk) {
  const int64_t app = svc.AddUploadedApp(user, "Tool Kit.apk", "com.user.toolkit", 4096);
  // Without a "padPath" the path means an install of uploaded packages, not a transfer of files.
  const std::map<std::string, std::string> good = {{"userId", std::to_string(user)},
                                                   {"batchNo", "b1"},
                                                   {"autoInstall", "1"},
                                                   {"idList", std::to_string(app)},
                                                   {"padIds", Ids({pads[0], pads[1]})}};
  ASSERT_EQ(Send("/api/v1/pan/pad-transmission", good)["code"].asInt(), 0);
  // The name on the pad is the file's name without its ending.
  EXPECT_EQ(PadApps(pads[1]), "stopped\tcom.user.toolkit\tTool Kit\n");
  auto missing = good;
  // No upload of this user has that id.
  missing["idList"] = "77";
  EXPECT_EQ(Send("/api/v1/pan/pad-transmission", missing)["code"].asInt(), 1106301);
}

TEST_F(MarketEndpointsTest, PreInstallRootAndPermissionsAreKeptPerUserAndList) {
  // Asks the list anew each time, so the checks see what was stored. It takes the first row, which
  // has to be app 3001.
  const auto market = [&] {
    return Send("/api/v1/app/market/app-list", {{"page", "1"}, {"rows", "1"}})["data"]["pageData"][0];
  };
  // Root is refused as long as the app is not pre-installed.
  EXPECT_EQ(Send("/api/v1/app/market/pre-install-set-root", {{"appId", "3001"}})["code"].asInt(), 1106303);
  ASSERT_EQ(Send("/api/v1/app/market/pre-install-add", {{"appId", "3001"}, {"rootStatus", "0"}})["code"].asInt(), 0);
  EXPECT_EQ(market()["preInstallFlag"].asInt(), 1);
  ASSERT_EQ(Send("/api/v1/app/market/pre-install-set-root", {{"appId", "3001"}})["code"].asInt(), 0);
  EXPECT_EQ(market()["preInstallRootStatus"].asInt(), 1);
  ASSERT_EQ(Send("/api/v1/app/market/pre-install-set-unroot", {{"appId", "3001"}})["code"].asInt(), 0);
  EXPECT_EQ(market()["preInstallRootStatus"].asInt(), 0);
  ASSERT_EQ(Send("/api/v1/app/market/pre-install-remove", {{"appId", "3001"}})["code"].asInt(), 0);
  EXPECT_EQ(market()["preInstallFlag"].asInt(), 0);
  // The market's app 3001 is not an upload of the user's.
  EXPECT_EQ(Send("/api/v1/app/market/pre-install-add",
                 {{"appId", "3001"}, {"rootStatus", "1"}, {"type", "my-market"}})["code"]
                .asInt(),
            1106301);

  const Json::Value listed = Send("/api/v1/app/market/permission-list", {{"appId", "3001"}});
  ASSERT_EQ(listed["data"].size(), 3u);
  EXPECT_FALSE(listed["data"][1]["checked"].asBool());
  // The code is taken from the reply, so the test does not depend on its spelling.
  const std::string camera = listed["data"][1]["permissionCode"].asString();
  ASSERT_EQ(
      Send("/api/v1/app/market/permission-save", {{"appId", "3001"}, {"permissionCodes", camera}})["code"].asInt(), 0);
  const Json::Value saved = Send("/api/v1/app/market/permission-list", {{"appId", "3001"}});
  // Saving one code must tick that permission and leave its neighbour alone.
  EXPECT_FALSE(saved["data"][0]["checked"].asBool());
  EXPECT_TRUE(saved["data"][1]["checked"].asBool());
  EXPECT_EQ(Send("/api/v1/app/market/permission-save", {{"appId", "3001"}, {"permissionCodes", "x.y"}})["code"].asInt(),
            1106304);
  // An empty list is a valid request and takes back the grant made above.
  ASSERT_EQ(Send("/api/v1/app/market/permission-save", {{"appId", "3001"}, {"permissionCodes", ""}})["code"].asInt(),
            0);
  EXPECT_FALSE(Send("/api/v1/app/market/permission-list", {{"appId", "3001"}})["data"][1]["checked"].asBool());
}

}  // namespace
}  // namespace zu::demo::test
