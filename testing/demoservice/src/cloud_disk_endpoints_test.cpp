// The cloud disk takes files in parts at its upload server, says which parts it holds so an upload
// resumes, checks every part's place and the whole file's digests, and keeps each user's files apart.
#include <openssl/evp.h>

#include <ctime>

#include "cloud_disk_store.h"
#include "test_client.h"
#include "wire.h"

namespace zu::demo::test {
namespace {

// Plays a cloud disk client against the demo service and checks its replies. SetUp makes the bytes
// to upload and asks the config call for the upload server, which Send needs for its address. A
// test announces a file with Begin, builds part forms with Part from the plan that comes back,
// posts them with Send and looks at the outcome through List. Passing a session as the last
// argument makes the same call as another user, which is how the tests show that disks are kept
// apart.
class CloudDiskTest : public ServiceTest {
 protected:
  static constexpr int64_t kChunk = 1000;

  void SetUp() override {
    ServiceTest::SetUp();
    // With kChunk at 1000, 2500 bytes make two full parts and a last one of 500, so both part
    // lengths are covered.
    content.resize(2500);
    // i * 7 alone would repeat every 256 bytes; the i / 13 term shifts the pattern. The three
    // parts start with the bytes 0, 164 and 73, so a part stored in another's place changes the
    // digests.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7 + i / 13) & 0xff);
    auto config = Json("/api/v1/pan/config", {});
    ASSERT_EQ(config["data"]["idcList"].size(), 1u);
    uploadServer = config["data"]["idcList"][0]["uploadServer"].asString();
  }

  Json::Value Json(const std::string& path, std::map<std::string, std::string> params,
                   const Session* as = nullptr) const {
    GatewayCall call = Call(path, std::move(params));
    // The id and the secret are replaced together, as they belong to one session. Without a
    // session the call goes out as Call built it.
    if (as) {
      call.sessionId = as->sessionId;
      call.secret = as->secret;
    }
    return call.Send(svc).Json().value_or(Json::Value());
  }

  // Digests and size are both taken from the data given, so a test can announce other bytes than
  // it later sends. Digests go out in upper case by default, while the service stores and returns
  // lower case. The whole reply is returned, because some tests need its code and others its data.
  Json::Value Begin(const std::string& name, const std::string& data, const Session* as = nullptr,
                    bool upperDigests = true) const {
    return Json("/api/v1/pan/speed-upload",
                {{"fileName", name},
                 {"md5", HexDigest(EVP_md5(), data, upperDigests)},
                 {"sha", HexDigest(EVP_sha1(), data, upperDigests)},
                 {"chunkSize", std::to_string(kChunk)},
                 {"fileSize", std::to_string(data.size())},
                 {"batchNo", "b1"},
                 {"idcCode", "DEMO1"},
                 {"packageName", ""},
                 {"type", "0"}},
                as);
  }

  // Part numbers start at 1. For n = 3 the start is 2000, finish is "1" because 3000 >= 2500, and
  // substr cuts the data to the 500 bytes left. A start beyond the data would make substr throw,
  // so tests of bad part numbers build a good form first and change its fields.
  PartForm Part(const Json::Value& plan, int64_t n, const std::string& data) const {
    PartForm form;
    const int64_t start = (n - 1) * kChunk;
    form.fields = {{"userPanUploadId", plan["userPanUploadId"].asString()},
                   {"partNumber", std::to_string(n)},
                   {"start", std::to_string(start)},
                   {"chunkSize", std::to_string(kChunk)},
                   {"chunkNum", plan["chunkNum"].asString()},
                   {"finish", start + kChunk >= static_cast<int64_t>(data.size()) ? "1" : "0"}};
    form.data = data.substr(static_cast<size_t>(start), static_cast<size_t>(kChunk));
    return form;
  }

  // Unlike Json, this goes to the address from the config reply and passes only the session id,
  // not the secret.
  Json::Value Send(const PartForm& form, const Session* as = nullptr) const {
    auto result = SendPart(uploadServer + kPathCloudDiskPart, svc.CertificateFile(),
                           as ? as->sessionId : session.sessionId, form);
    return result.Json().value_or(Json::Value());
  }

  Json::Value List(const std::string& type, const Session* as = nullptr) const {
    return Json("/api/v1/pan/file/list", {{"type", type}, {"pageNo", "1"}, {"pageSize", "100"}}, as)["data"];
  }

  std::string content;
  std::string uploadServer;
};

TEST_F(CloudDiskTest, AnUploadResumesWithTheMissingPartsAndASecondUserGetsItAtOnce) {
  EXPECT_EQ(uploadServer.rfind("https://", 0), 0u);
  // The quotes and the backslash in the name have to survive the request, the store and the JSON
  // reply; the file list is compared with the same text below.
  Json::Value plan = Begin("movie \"a\\b\".mp4", content)["data"];
  ASSERT_EQ(plan["chunkNum"].asInt64(), 3);
  EXPECT_EQ(plan["exitPartList"].size(), 0u);
  EXPECT_EQ(Send(Part(plan, 1, content))["data"]["uploadCode"].asInt(), 230002);
  // Part 3 carries finish "1", yet the code stays that of an unfinished upload because part 2 is
  // missing. The parts held decide, not the flag.
  EXPECT_EQ(Send(Part(plan, 3, content))["data"]["uploadCode"].asInt(), 230002);

  // Asked again (after a restart), the service names the parts it holds under the same upload.
  Json::Value again = Begin("movie \"a\\b\".mp4", content, nullptr, false)["data"];
  // This time the digests were sent in lower case. The same upload id shows that letter case does
  // not matter when an upload is looked up.
  EXPECT_EQ(again["userPanUploadId"], plan["userPanUploadId"]);
  ASSERT_EQ(again["exitPartList"].size(), 2u);
  EXPECT_EQ(again["exitPartList"][0].asInt64(), 1);
  EXPECT_EQ(again["exitPartList"][1].asInt64(), 3);
  // An upload in progress is not listed as a file, even with two of its three parts held.
  EXPECT_TRUE(List("all")["fileList"].empty());
  // The gap is filled last, so this part completes the file and uploadCode changes to 0.
  EXPECT_EQ(Send(Part(again, 2, content))["data"]["uploadCode"].asInt(), 0);

  Json::Value files = List("video")["fileList"];
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]["fileName"].asString(), "movie \"a\\b\".mp4");
  EXPECT_EQ(files[0]["md5"].asString(), HexDigest(EVP_md5(), content));
  EXPECT_EQ(files[0]["fileSize"].asInt64(), 2500);
  EXPECT_EQ(Json("/api/v1/pan/config", {})["data"]["usedSpace"].asInt64(), 2500);

  // Another user with the same bytes is done without a part, and has a file of their own.
  const Session other = svc.Model().OpenSession(svc.Model().AddUser("other@example.com", "pw"));
  Json::Value instant = Begin("copy.mp4", content, &other);
  // Code 9 is the reply to an upload that is complete without any part sent.
  EXPECT_EQ(instant["code"].asInt(), 9);
  ASSERT_EQ(List("all", &other)["fileList"].size(), 1u);
  EXPECT_EQ(List("all")["fileList"].size(), 1u);
}

TEST_F(CloudDiskTest, PartsOutOfPlaceAreRefusedAndNothingIsKept) {
  Json::Value plan = Begin("a.bin", content)["data"];
  const Session other = svc.Model().OpenSession(svc.Model().AddUser("other@example.com", "pw"));
  // Each case spoils one thing in a form that is otherwise good, or sends a good form under
  // another session, so a refusal can be put down to that one change.
  struct Case {
    const char* what;
    std::function<void(PartForm&)> change;
    const Session* as;
  } cases[] = {
      {"offset not (n-1) x chunk", [](PartForm& f) { f.fields["start"] = "999"; }, nullptr},
      {"short middle part", [](PartForm& f) { f.data.pop_back(); }, nullptr},
      {"long last part", [](PartForm& f) { f.data += "xx"; }, nullptr},
      {"other chunk size", [](PartForm& f) { f.fields["chunkSize"] = "500"; }, nullptr},
      {"part 0",
       [](PartForm& f) {
         f.fields["partNumber"] = "0";
         // -1000 is (0 - 1) x 1000, so the offset agrees with the part number and only the check
         // of the number's range can refuse it. The case of part 4 with 3000 works the same way.
         f.fields["start"] = "-1000";
       },
       nullptr},
      {"part past the end",
       [](PartForm& f) {
         f.fields["partNumber"] = "4";
         f.fields["start"] = "3000";
       },
       nullptr},
      {"not a number", [](PartForm& f) { f.fields["partNumber"] = "2x"; }, nullptr},
      {"another user's upload", [](PartForm&) {}, &other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Part 2 is a full middle part. The long last part needs part 3, which grows from 500 to 502
    // bytes.
    const int64_t n = std::string(c.what) == "long last part" ? 3 : 2;
    PartForm form = Part(plan, n, content);
    c.change(form);
    Json::Value reply = Send(form, c.as);
    EXPECT_NE(reply["code"].asInt(), kCodeOk);
  }
  // The form itself is a good part 1, so the unknown session is the only reason to refuse it.
  EXPECT_EQ(
      SendPart(uploadServer + kPathCloudDiskPart, svc.CertificateFile(), "no-such-session", Part(plan, 1, content))
          .Json()
          .value_or(Json::Value())["code"]
          .asInt(),
      kCodeSessionInvalid);
  // Beginning again resumes the same upload, so an empty list shows that no refused part was
  // recorded.
  EXPECT_EQ(Begin("a.bin", content)["data"]["exitPartList"].size(), 0u);
}

TEST_F(CloudDiskTest, BytesThatDoNotMatchTheDigestsAreNotKept) {
  std::string announced = content;
  // One flipped bit changes both digests but not the size, so every part still passes the checks
  // of offset and length.
  announced[10] ^= 1;
  Json::Value plan = Begin("a.bin", announced)["data"];
  // Digests are compared only once all parts are there, so the first two parts are accepted.
  for (int64_t n : {1, 2}) EXPECT_EQ(Send(Part(plan, n, content))["code"].asInt(), kCodeOk);
  EXPECT_NE(Send(Part(plan, 3, content))["code"].asInt(), kCodeOk);
  EXPECT_TRUE(List("all")["fileList"].empty());
  // The broken upload is gone: the next try starts from part 1.
  Json::Value fresh = Begin("a.bin", announced)["data"];
  EXPECT_NE(fresh["userPanUploadId"], plan["userPanUploadId"]);
  EXPECT_EQ(fresh["exitPartList"].size(), 0u);
}

TEST_F(CloudDiskTest, FilesListByTypeAndOnlyTheOwnerDeletesThem) {
  const Session other = svc.Model().OpenSession(svc.Model().AddUser("other@example.com", "pw"));
  std::map<std::string, int64_t> ids;
  int salt = 0;
  for (const char* name : {"game.APK", "clip.mkv", "photo.jpg", "notes.txt"}) {
    // The salt gives each file its own bytes. With equal bytes the second file would be finished
    // at once and there would be no part to send. Each file has 901 bytes, which is a single part.
    std::string data = content.substr(0, 900) + std::to_string(++salt);
    Json::Value plan = Begin(name, data)["data"];
    ASSERT_EQ(Send(Part(plan, 1, data))["data"]["uploadCode"].asInt(), 0) << name;
    // The finished file keeps the id of its upload, so this id can be used to delete the file.
    ids[name] = plan["userPanUploadId"].asInt64();
  }
  const std::pair<const char*, const char*> byType[] = {
      {"soft", "game.APK"}, {"video", "clip.mkv"}, {"picture", "photo.jpg"}, {"other", "notes.txt"}};
  for (const auto& [type, name] : byType) {
    Json::Value list = List(type)["fileList"];
    // Exactly one hit also shows that the other three files stay out of this type. The upper-case
    // APK checks that the extension's case is ignored.
    ASSERT_EQ(list.size(), 1u) << type;
    EXPECT_EQ(list[0]["fileName"].asString(), name);
  }
  EXPECT_EQ(List("all")["totalCount"].asInt64(), 4);

  const std::string id = std::to_string(ids["notes.txt"]);
  // Ids are looked up in the caller's own disk, so a real id of someone else's file counts as
  // unknown.
  EXPECT_EQ(Json("/api/v1/pan/file/del", {{"ids", id}}, &other)["data"]["successFlag"].asString(), "0");
  // One bad entry makes the whole list fail, and the count below shows that nothing was deleted.
  EXPECT_EQ(Json("/api/v1/pan/file/del", {{"ids", "1,x"}})["code"].asInt(), kCodeBadParameter);
  EXPECT_EQ(List("all")["totalCount"].asInt64(), 4);
  EXPECT_EQ(Json("/api/v1/pan/file/del", {{"ids", id}})["data"]["successFlag"].asString(), "1");
  EXPECT_TRUE(List("other")["fileList"].empty());

  // The room check counts what the user holds.
  auto fits = [&](int64_t size) {
    return Json("/api/v1/pan/checkPanUpload", {{"fileSize", std::to_string(size)}})["data"]["successFlag"].asString();
  };
  EXPECT_EQ(fits(1000), "1");
  // Three files of 901 bytes are left, 2703 in all, so a file as large as the whole disk cannot
  // fit.
  EXPECT_EQ(fits(CloudDiskStore::kTotalSpace), "0");
}

TEST_F(CloudDiskTest, AnUploadLogDeletionDropsThePartsHeld) {
  Json::Value plan = Begin("a.bin", content)["data"];
  ASSERT_EQ(Send(Part(plan, 1, content))["code"].asInt(), kCodeOk);
  EXPECT_EQ(Json("/api/v1/pan/upload-log-del", {{"ids", plan["userPanUploadId"].asString()}})["code"].asInt(), kCodeOk);
  // The upload went with its log entry, so its old id no longer takes parts.
  EXPECT_NE(Send(Part(plan, 2, content))["code"].asInt(), kCodeOk);
  EXPECT_EQ(Begin("a.bin", content)["data"]["exitPartList"].size(), 0u);
}

// The disk tells of its closing while the user holds fewer pads than it needs, and not once they hold enough.
TEST_F(CloudDiskTest, ClosingIsToldWhileThePadsAreTooFew) {
  // Three days ahead, in milliseconds.
  const int64_t close = wire::NowMs() + 3 * 86400000LL;
  ASSERT_TRUE(svc.Model().SetCloudDiskClosing(user, 2, close));
  const std::time_t t = static_cast<std::time_t>(close / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char day[16] = {0};
  std::strftime(day, sizeof(day), "%Y-%m-%d", &tm);

  // One pad is fewer than the two the disk needs, so the notice has to appear.
  svc.Model().AddPads(user, 0, 1);
  const Json::Value closing = Json("/api/v1/pan/config", {})["data"]["willExpirePan"];
  EXPECT_EQ(closing["padNum"].asInt(), 2);
  // Despite its name, remainDays carries the closing date as text, not a number of days.
  EXPECT_EQ(closing["remainDays"].asString(), day);
  // Some time has passed since the closing was set, so the test asks for more than two days
  // instead of exactly three.
  EXPECT_GT(closing["expireTime"].asInt64(), 2 * 86400000LL);
  EXPECT_EQ(closing["showNotice"].asString(), "0");

  svc.Model().AddPads(user, 0, 1);
  EXPECT_FALSE(Json("/api/v1/pan/config", {})["data"].isMember("willExpirePan"));
  // A closing day gone by is told no more.
  ASSERT_TRUE(svc.Model().SetCloudDiskClosing(user, 5, wire::NowMs() - 1000));
  // The user holds two pads of the five needed, so only the past date can keep the notice away.
  EXPECT_FALSE(Json("/api/v1/pan/config", {})["data"].isMember("willExpirePan"));
}

}  // namespace
}  // namespace zu::demo::test
