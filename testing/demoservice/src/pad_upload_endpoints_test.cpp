// Files to pads: a pad's upload takes checked 1 MiB parts in order and moves through its states on the
// desk's clock; pushes of a cloud file go in groups of at most 100 with the pads refused listed, and their
// log comes in pages.
#include <openssl/evp.h>

#include "test_client.h"

namespace zu::demo::test {
namespace {

// Gives each test a user with three pads, content that takes two parts, and a list of what the
// desk hands over. The helpers go through the service's endpoints, so the tests cover the request
// checks as well as the desk.
class PadUploadEndpointsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    pads = svc.Model().AddPads(user, 0, 3);
    // 1048576 + 500 bytes: one part of the largest size allowed and a short last one.
    content.resize((1 << 20) + 500);
    // The bytes depend on their position (i = 0 gives 0, i = 13 gives 91 + 1 = 92), so parts that
    // were shifted or swapped would change the digests.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7 + i / 13) & 0xff);
    // Without a receiver the desk removes a finished upload's file and nothing could be checked;
    // here each delivery is kept.
    svc.PadUploads().SetDeliver([this](const PadDelivery& d) { delivered.push_back(d); });
  }

  // A reply that is not JSON becomes a null value, whose members read as null instead of throwing.
  Json::Value Json(const std::string& path, std::map<std::string, std::string> params) const {
    return Call(path, std::move(params)).Send(svc).Json().value_or(Json::Value());
  }
  // Announces the digests of data, which need not be the bytes that Part sends later; one test
  // relies on that difference. autoInstall is on, so an app package goes through the install
  // states.
  Json::Value SpeedUpload(int64_t pad, const std::string& name, const std::string& data) const {
    return Json("/api/v1/upload/speed-upload", {{"padId", std::to_string(pad)},
                                                {"fileName", name},
                                                {"md5", HexDigest(EVP_md5(), data, true)},
                                                {"sha", HexDigest(EVP_sha1(), data)},
                                                {"idcCode", "DEMO1"},
                                                {"padPath", ""},
                                                {"autoInstall", "1"}});
  }
  // Sends a slice of content as one part. Pad and session are parameters so that a test can pass
  // wrong ones.
  Json::Value Part(int64_t uploadId, int64_t pad, int64_t start, size_t length, bool finish,
                   const std::string& session) const {
    PartForm form;
    form.fields = {{"uploadId", std::to_string(uploadId)},
                   {"padId", std::to_string(pad)},
                   {"start", std::to_string(start)},
                   {"finish", finish ? "1" : "0"}};
    // substr stops at the end of content, so a length beyond it sends fewer bytes than asked.
    form.data = content.substr(static_cast<size_t>(start), length);
    return SendPart(svc.HttpsBaseUrl() + kPathPadUploadPart, svc.CertificateFile(), session, form)
        .Json()
        .value_or(Json::Value());
  }
  // Asks for a single id, so its row is the first. An upload the desk does not know has no row and
  // reads as an empty string.
  std::string Status(int64_t uploadId) const {
    Json::Value log =
        Json("/api/v1/upload/log", {{"uploadIds", std::to_string(uploadId)}, {"page", "1"}, {"rows", "200"}});
    return log["data"]["pageData"][0]["uploadStatus"].asString();
  }

  std::vector<int64_t> pads;
  std::string content;
  std::vector<PadDelivery> delivered;
};

// The refused parts come first on purpose: they must leave the upload untouched, so that the
// correct part at offset 0 is still accepted after them.
TEST_F(PadUploadEndpointsTest, PartsAreCheckedAndTheUploadMovesToInstalled) {
  Json::Value begun = SpeedUpload(pads[0], "game.apk", content)["data"];
  ASSERT_EQ(begun["uploadCode"].asInt(), 230001);
  const int64_t id = begun["uploadId"].asInt64();
  const int64_t mib = 1 << 20;
  // Each case breaks one rule and keeps the others. The oversized one asks for 1048577 bytes,
  // which content can supply, so it is the size that gets it refused.
  struct Case {
    const char* what;
    int64_t start;
    size_t length;
    int64_t pad;
    std::string session;
  } refused[] = {
      {"out of order", 500, 100, pads[0], session.sessionId},
      {"larger than 1 MiB", 0, static_cast<size_t>(mib) + 1, pads[0], session.sessionId},
      {"another pad", 0, 100, pads[1], session.sessionId},
      {"no session", 0, 100, pads[0], "no-such-session"},
  };
  for (const Case& c : refused)
    EXPECT_NE(Part(id, c.pad, c.start, c.length, false, c.session)["code"].asInt(), 0) << c.what;
  // Still waiting for parts: no refused part has moved the upload on.
  EXPECT_EQ(Status(id), "11");
  Json::Value first = Part(id, pads[0], 0, static_cast<size_t>(mib), false, session.sessionId);
  EXPECT_EQ(first["data"]["uploadCode"].asInt(), 230002);
  // Starts at 1048576, exactly the number of bytes received so far; the desk accepts no other
  // start.
  Json::Value last = Part(id, pads[0], mib, 500, true, session.sessionId);
  EXPECT_EQ(last["data"]["uploadCode"].asInt(), 0);
  // The desk calls the receiver before the last part is answered, so no waiting is needed. The
  // check stops the test here if the list is empty, since the next lines read its first item.
  ASSERT_EQ(delivered.size(), 1u);
  // Set because autoInstall was "1" and the name ends in ".apk"; one of the two would not be
  // enough.
  EXPECT_TRUE(delivered[0].install);
  EXPECT_EQ(delivered[0].fileName, "game.apk");

  std::vector<std::string> seen;
  // The status is read before the clock moves, so the reads come 0, 1, 2, 3 and 4 steps after
  // completion. The desk's clock also follows real time, so the first three reads must come before
  // that adds a whole step of its own.
  for (int step = 0; step < 5; ++step) {
    seen.push_back(Status(id));
    svc.PadUploads().Advance(PadUploadDesk::kStepMs);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"18", "20", "30", "38", "38"}));
  // The pad holds it now: the same file needs no parts.
  EXPECT_EQ(SpeedUpload(pads[0], "game.apk", content)["data"]["uploadCode"].asInt(), 0);
}

// Digests are compared only at the last part, so the first part of a wrong file is accepted and
// the mismatch shows at the end.
TEST_F(PadUploadEndpointsTest, BytesThatDoNotMatchTheDigestsNeverReachThePad) {
  std::string announced = content;
  // One flipped bit is enough: the announced digests now belong to other bytes of the same length.
  announced[3] ^= 1;
  const int64_t id = SpeedUpload(pads[0], "a.txt", announced)["data"]["uploadId"].asInt64();
  EXPECT_EQ(Part(id, pads[0], 0, static_cast<size_t>(1 << 20), false, session.sessionId)["code"].asInt(), 0);
  EXPECT_NE(Part(id, pads[0], 1 << 20, 500, true, session.sessionId)["code"].asInt(), 0);
  EXPECT_TRUE(delivered.empty());
  // Bad names and digests are refused before any part.
  EXPECT_NE(SpeedUpload(pads[0], "../x", content)["code"].asInt(), 0);
  // "zz" fails on its length already; the other fields are valid, so the digests cause the
  // refusal.
  EXPECT_NE(Json("/api/v1/upload/speed-upload", {{"padId", std::to_string(pads[0])},
                                                 {"fileName", "a"},
                                                 {"md5", "zz"},
                                                 {"sha", "zz"},
                                                 {"idcCode", "DEMO1"}})["code"]
                .asInt(),
            0);
}

// Uses more pads than one group may hold, so the batch has to be filled by two pushes and its log
// spreads over two pages.
TEST_F(PadUploadEndpointsTest, PushesGoInGroupsWithRefusedPadsAndTheirLogInPages) {
  // With the three pads from SetUp this makes 120.
  svc.Model().AddPads(user, 0, 117);
  std::vector<int64_t> all;
  for (const auto& p : svc.Model().Pads(user)) all.push_back(p.padId);
  ASSERT_EQ(all.size(), 120u);
  // A file in the user's disk, through the cloud disk's own upload.
  Json::Value plan = Json("/api/v1/pan/speed-upload", {{"fileName", "clip.mp4"},
                                                       {"md5", HexDigest(EVP_md5(), content)},
                                                       {"sha", HexDigest(EVP_sha1(), content)},
                                                       {"chunkSize", std::to_string(content.size())},
                                                       {"fileSize", std::to_string(content.size())},
                                                       {"batchNo", "b"},
                                                       {"idcCode", "DEMO1"},
                                                       {"packageName", ""},
                                                       {"type", "0"}})["data"];
  // chunkSize was announced as the whole file, so a single part numbered 1 is also the last.
  PartForm form;
  form.fields = {{"userPanUploadId", plan["userPanUploadId"].asString()}, {"partNumber", "1"}, {"start", "0"},
                 {"chunkSize", std::to_string(content.size())},           {"chunkNum", "1"},   {"finish", "1"}};
  form.data = content;
  ASSERT_EQ(SendPart(svc.HttpsBaseUrl() + kPathCloudDiskPart, svc.CertificateFile(), session.sessionId, form)
                .Json()
                .value_or(Json::Value())["code"]
                .asInt(),
            0);
  // The id of the finished upload is also the file's id on the cloud disk, which the push takes in
  // idList.
  const std::string fileId = plan["userPanUploadId"].asString();
  // Joins the pads from the first index up to but not including the second, so ids(0, 100) is
  // exactly one full group.
  auto ids = [&](size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) text += (text.empty() ? "" : ",") + std::to_string(all[i]);
    return text;
  };
  // Each push uses the same batch number, so all accepted ones end up in one log.
  auto push = [&](const std::string& padIds) {
    return Json(
        "/api/v1/pan/pad-transmission",
        {{"padIds", padIds}, {"idList", fileId}, {"batchNo", "panbn_1_1"}, {"padPath", ""}, {"autoInstall", "0"}});
  };
  // Refused as a whole: none of these 101 pads may show up in the counts below.
  EXPECT_EQ(push(ids(0, 101))["code"].asInt(), PadUploadDesk::kCodeGroupRefused);  // more than a group
  // The fourth pad lies in the first group, so 99 of its 100 pushes are accepted.
  svc.PadUploads().RefusePad(all[3]);
  Json::Value first = push(ids(0, 100));
  ASSERT_EQ(first["code"].asInt(), 0);
  ASSERT_EQ(first["data"]["failPadIds"].size(), 1u);
  EXPECT_EQ(first["data"]["failPadIds"][0].asInt64(), all[3]);
  // 21 ids are sent and 20 are pads of the user, so the batch grows to 99 + 20 = 119.
  ASSERT_EQ(push(ids(100, 120) + ",999999")["code"].asInt(), 0);  // a pad of nobody's is refused too
  EXPECT_EQ(delivered.size(), 119u);

  auto page = [&](int n) {
    return Json("/api/v1/pan/pad-transmission-log", {{"batchNo", "panbn_1_1"},
                                                     {"pageSize", "100"},
                                                     {"pageNo", std::to_string(n)},
                                                     {"uploadStatusList", "1,2,3"}})["data"];
  };
  // Read right after the pushes: the last check on these pages expects status 3, which holds only
  // until two steps have passed.
  Json::Value one = page(1), two = page(2);
  EXPECT_EQ(one["totalCount"].asInt(), 119);
  EXPECT_EQ(one["totalPage"].asInt(), 2);
  EXPECT_EQ(one["pageData"].size(), 100u);
  EXPECT_EQ(two["pageData"].size(), 19u);
  EXPECT_EQ(two["pageData"][0]["uploadStatus"].asString(), "3");
  // Three steps are past the two a push needs, and no pad was set to fail, so the status turns to
  // 1.
  svc.PadUploads().Advance(3 * PadUploadDesk::kStepMs);
  EXPECT_EQ(page(2)["pageData"][0]["uploadStatus"].asString(), "1");
  // From here the desk turns away whole groups, even one of two pads that were accepted before.
  svc.PadUploads().RefuseGroups(true);
  EXPECT_EQ(push(ids(0, 2))["code"].asInt(), PadUploadDesk::kCodeGroupRefused);
}

// The log by pads lists what arrived on the caller's pads with the suffixes asked for, newest first, each at
// the path the pad keeps it: a folder from the storage root lies below it.
TEST_F(PadUploadEndpointsTest, TheLogByPadsListsTheFilesThatArrivedWhereThePadKeepsThem) {
  // Uploads content in two parts under the given name and folder. The assertions inside return
  // from the lambda only, which is why it has no return value.
  auto upload = [&](const std::string& name, const std::string& padPath) {
    const int64_t id = Json("/api/v1/upload/speed-upload", {{"padId", std::to_string(pads[0])},
                                                            {"fileName", name},
                                                            {"md5", HexDigest(EVP_md5(), content, true)},
                                                            {"sha", HexDigest(EVP_sha1(), content)},
                                                            {"idcCode", "DEMO1"},
                                                            {"padPath", padPath},
                                                            {"autoInstall", "0"}})["data"]["uploadId"]
                           .asInt64();
    ASSERT_EQ(Part(id, pads[0], 0, static_cast<size_t>(1 << 20), false, session.sessionId)["code"].asInt(), 0);
    ASSERT_EQ(Part(id, pads[0], 1 << 20, 500, true, session.sessionId)["code"].asInt(), 0);
    ++content[0];  // the next file differs, so the pad does not hold it yet
  };
  upload("trip.mp4", "");
  upload("game.apk", "");
  // Puts at least one step between these two files and the next, so the expected order does not
  // hang on how fast the uploads ran.
  svc.PadUploads().Advance(PadUploadDesk::kStepMs);
  // Tests two things at once: a suffix in capitals, and a folder already below the storage root
  // with a slash at its end.
  upload("Shot.MOV", "/sdcard/DCIM/");
  const int64_t video = svc.AddCloudFile(user, "b.mp4", 2048);
  ASSERT_EQ(Json("/api/v1/pan/pad-transmission", {{"padIds", std::to_string(pads[0])},
                                                  {"idList", std::to_string(video)},
                                                  {"batchNo", "panbn_2_1"},
                                                  {"padPath", "/Movies/live"},
                                                  {"autoInstall", "0"}})["code"]
                .asInt(),
            0);
  // The delivery carries the folder as the caller gave it; the storage root is added only when the
  // log is written.
  ASSERT_EQ(delivered.back().padPath, "/Movies/live");
  // game.apk arrived too but is missing from each result, as its suffix is not asked for.
  auto log = [&](const std::string& padIds) {
    Json::Value rows = Json("/api/v1/upload/log", {{"padIds", padIds},
                                                   {"suffixs", "mp4,mov"},
                                                   {"rows", "100"},
                                                   {"type", "1"},
                                                   {"page", "1"}})["data"]["pageData"];
    std::vector<std::string> paths;
    for (const auto& row : rows) paths.push_back(row["padFullPath"].asString());
    return paths;
  };
  // The pushed copy is there once its transfer log says so.
  EXPECT_EQ(log(std::to_string(pads[0])),
            (std::vector<std::string>{"/sdcard/DCIM/Shot.MOV", "/sdcard/Download/trip.mp4"}));
  // A push counts as arrived two steps after it was made, which puts b.mp4 ahead of Shot.MOV.
  svc.PadUploads().Advance(2 * PadUploadDesk::kStepMs);
  const std::vector<std::string> all = {"/sdcard/Movies/live/b.mp4", "/sdcard/DCIM/Shot.MOV",
                                        "/sdcard/Download/trip.mp4"};
  // The second pad received nothing, so naming it adds no rows.
  EXPECT_EQ(log(std::to_string(pads[0]) + "," + std::to_string(pads[1])), all);
  EXPECT_TRUE(log(std::to_string(pads[1])).empty());
  // Naming no pads gives an empty log, not one of all pads.
  EXPECT_TRUE(log("").empty());
  EXPECT_NE(Json("/api/v1/upload/log", {{"padIds", "1,x"}, {"page", "1"}, {"rows", "100"}})["code"].asInt(), 0);
}

}  // namespace
}  // namespace zu::demo::test
