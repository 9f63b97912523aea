// The metrics gateway and the crash collector keep what arrives.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class TelemetryTest : public ServiceTest {};

TEST_F(TelemetryTest, MetricPushIsRecorded) {
  const std::string doc =
      "{\"instance\":\"X\",\"job_name\":\"Toc_Login\",\"metrics\":[{\"custom_labels\":{\"client\":\"PC_PRO\"},"
      "\"metric_name\":\"Toc_Login\",\"value\":1}],\"push_method\":\"push\"}\n";
  HttpResult r = Http("POST", svc.HttpsBaseUrl() + kPathMetrics, {}, doc, svc.CertificateFile());
  EXPECT_EQ(r.status, 200);
  ASSERT_EQ(svc.Model().Metrics().size(), 1u);
  // The whole text is compared, so a service that parsed and rewrote the JSON, or dropped the
  // final line break, would fail here.
  EXPECT_EQ(svc.Model().Metrics()[0].body, doc);

  // The fault answers in place of the handler, so the second push must leave the count at 1.
  svc.SetFault(kPathMetrics, Fault::Status(500));
  EXPECT_EQ(Http("POST", svc.HttpBaseUrl() + kPathMetrics, {}, doc).status, 500);
  EXPECT_EQ(svc.Model().Metrics().size(), 1u);
}

// CrashForm receives nothing but the curl handle, so the encrypted event reaches it through this
// variable. Set it before the Http call that builds the form.
std::string g_event;

curl_mime* CrashForm(CURL* curl) {
  curl_mime* form = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "fact");
  curl_mime_data(part, "{\"btyp\":\"CRASH_INFO\"}", CURL_ZERO_TERMINATED);
  part = curl_mime_addpart(form);
  curl_mime_name(part, "body");
  curl_mime_data(part, g_event.c_str(), CURL_ZERO_TERMINATED);
  part = curl_mime_addpart(form);
  curl_mime_name(part, "file");
  curl_mime_filename(part, "qtx_pc.dmp");
  // The length is given because the data holds a zero byte: 4 + 1 + 4 = 9. CURL_ZERO_TERMINATED
  // would stop after "DUMP".
  curl_mime_data(part, "DUMP\0DATA", 9);
  return form;
}

TEST_F(TelemetryTest, CrashUploadIsRecordedAndItsBodyDecrypted) {
  const std::string event = "{\"btyp\":\"CRASH_INFO\",\"data\":{\"einf\":\"boom\"}}\n";
  g_event = B64(Aes(svc.Options().reportKey, svc.Options().aesIv, event, true));
  // An empty "Expect:" header keeps libcurl from announcing the body with "Expect: 100-continue"
  // and waiting for the go-ahead.
  HttpResult r = Http("POST", svc.HttpBaseUrl() + kPathCrash, {"Expect:"}, "", "", CrashForm);
  EXPECT_EQ(r.Json().value()["code"].asInt(), 0);
  // ASSERT ends the test here when nothing was recorded, before the next line reads element 0.
  ASSERT_EQ(svc.Model().CrashUploads().size(), 1u);
  const CrashUpload up = svc.Model().CrashUploads()[0];
  EXPECT_EQ(up.fact, "{\"btyp\":\"CRASH_INFO\"}");
  EXPECT_EQ(up.eventText, event);
  EXPECT_EQ(up.fileName, "qtx_pc.dmp");
  EXPECT_EQ(up.fileContent, std::string("DUMP\0DATA", 9));
}

}  // namespace
}  // namespace zu::demo::test
