// Chunked upload against a loopback server: chunk fields, progress, retries,
// cancel and file checks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "Util/text_convert.h"
#include "loopback_http_server.h"
#include "Util/language.h"
#include "RequestRecord/request_types.h"

namespace {

// ZU_ROOT must be set, because building a std::string from a null getenv result is undefined. The
// stream closes on return, so all the bytes are written before an upload opens the file.
std::wstring MakeFile(const std::string& name, size_t bytes) {
  std::string path = std::string(std::getenv("ZU_ROOT")) + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << std::string(bytes, 'x');
  return Utf8ToWide(path);
}

std::string Field(const zu::testkit::RecordedRequest& r, const std::string& name) {
  for (const auto& p : r.parts)
    if (p.name == name) return p.content;
  return "<none>";
}

}  // namespace

// The file of 2 * 1048576 + 100 bytes makes three chunks, starting at 0, 1048576 and 2097152. The
// second is refused once, so the server sees four requests.
TEST(Upload, SendsChunksWithFieldsAndProgress) {
  zu::testkit::LoopbackHttpServer server;
  int calls = 0;
  server.SetHandler([&calls](const zu::testkit::RecordedRequest& r) {
    ++calls;
    // uploadCode 1 refuses the chunk although the HTTP status is 200 and code is 0, so the retry
    // has to come from reading uploadCode itself. 230002 accepts a chunk with more to follow, 0
    // accepts the last.
    if (calls == 2) return std::make_pair(200, std::string(R"({"code":0,"data":{"uploadCode":1}})"));  // resend
    bool last = Field(r, "finish") == "1";
    return std::make_pair(200, std::string(last ? R"({"code":0,"data":{"uploadCode":0}})"
                                                : R"({"code":0,"data":{"uploadCode":230002}})"));
  });
  OPERATION_DATA rec(nullptr);
  rec.requestType = kReqResumeUpload;
  rec.baseUrl = server.BaseUrl();
  rec.wideText = MakeFile("up.bin", 2 * 1048576 + 100);
  rec.AddParam("uploadId", "9");
  std::vector<int> percents;
  rec.callback = [&percents](OPERATION_DATA* r) { percents.push_back(r->percent); };
  EXPECT_EQ(CServiceDataManage::Instance()->UploadFile(&rec), 0) << rec.message;
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].path, "/api/v1/idc/upload/resume-upload");
  EXPECT_EQ(Field(seen[0], "start"), "0");
  EXPECT_EQ(Field(seen[2], "start"), "1048576");  // the refused chunk went again
  EXPECT_EQ(Field(seen[3], "finish"), "1");
  EXPECT_EQ(Field(seen[3], "fileData").size(), 100u);
  EXPECT_EQ(Field(seen[0], "uploadId"), "9");
  EXPECT_EQ(Field(seen[0], "clientType"), "win");
  // Progress counts accepted chunks, not bytes: 1/3, 2/3 and 3/3 give 33, 66 and 100. The refused
  // try adds no entry.
  EXPECT_EQ(percents, (std::vector<int>{33, 66, 100}));
}

// Each case must end before anything is sent: the closing check that the server saw no request
// covers the empty file, the missing file and the cancelled upload together.
TEST(Upload, RefusesBadFilesAndHonoursCancel) {
  zu::testkit::LoopbackHttpServer server;
  OPERATION_DATA empty(nullptr);
  empty.baseUrl = server.BaseUrl();
  empty.wideText = MakeFile("empty.bin", 0);
  EXPECT_EQ(CServiceDataManage::Instance()->UploadFile(&empty), -1);
  EXPECT_EQ(empty.message, util::LookupText("id_text_empty_file_upload"));
  OPERATION_DATA missing(nullptr);
  missing.baseUrl = server.BaseUrl();
  missing.wideText = L"/nonexistent/file.bin";
  EXPECT_EQ(CServiceDataManage::Instance()->UploadFile(&missing), -1);
  EXPECT_EQ(missing.message, util::LookupText("id_text_file_open_failed"));
  // baseUrl is left unset here while the file is a good one, so the address is the sole reason for
  // the refusal.
  OPERATION_DATA noHost(nullptr);
  noHost.wideText = MakeFile("one.bin", 10);
  EXPECT_EQ(CServiceDataManage::Instance()->UploadFile(&noHost), -1);
  EXPECT_EQ(noHost.message, "data url error");
  // The flag is already true when the upload starts. The record holds just a pointer to it, so the
  // flag must outlive the call. A cancel has its own return value and leaves the message empty,
  // unlike the -1 failures.
  std::atomic<bool> cancel{true};
  OPERATION_DATA cancelled(nullptr);
  cancelled.baseUrl = server.BaseUrl();
  cancelled.wideText = MakeFile("two.bin", 10);
  cancelled.result = &cancel;
  EXPECT_EQ(CServiceDataManage::Instance()->UploadFile(&cancelled), 1106026);
  EXPECT_TRUE(cancelled.message.empty());
  EXPECT_TRUE(server.Requests().empty());
}

// A reply of another shape is a refused chunk, never a throw out of the upload.
TEST(Upload, AReplyOfAnotherShapeIsARefusedChunk) {
  // The shapes are a number as data, an array as the whole reply, and an array as data. The last
  // holds an uploadCode of 0 one level too deep, which must not pass for success.
  for (const char* reply : {R"({"code":0,"data":5})", R"([1,2])", R"({"code":0,"data":[{"uploadCode":0}]})"}) {
    zu::testkit::LoopbackHttpServer server;
    server.SetHandler([reply](const zu::testkit::RecordedRequest&) { return std::make_pair(200, std::string(reply)); });
    OPERATION_DATA rec(nullptr);
    rec.requestType = kReqResumeUpload;
    rec.baseUrl = server.BaseUrl();
    rec.wideText = MakeFile("shape.bin", 100);
    rec.AddParam("uploadId", "9");
    // Starts at 0 so that a throw, which would leave it unassigned, fails the check for a non-zero
    // result too.
    int result = 0;
    EXPECT_NO_THROW(result = CServiceDataManage::Instance()->UploadFile(&rec)) << reply;
    EXPECT_NE(result, 0) << reply;
    EXPECT_EQ(server.Requests().size(), 4u) << reply;  // the chunk and its three tries again
  }
}
