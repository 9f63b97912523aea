// Telemetry in the deployment's own set-up: the service address and its
// certificate come from deployment.ini, and both collectors answer over HTTPS.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstdio>
#include <fstream>

#include "demoservice/demo_service.h"
#include "http_transfer.h"
#include "main_report.h"
#include "os_seam.h"
#include "report.h"
#include "wait_until.h"

namespace {

struct ServiceGuard {
  zu::demo::DemoService svc;
  ~ServiceGuard() { svc.Stop(); }
};

// The test's own deployment file, gone again afterwards; the settings an earlier transfer of this
// process read are read anew from it.
struct DeploymentFile {
  std::string path = util::os::NativePath(util::os::RootDir() + "/deployment.ini");
  explicit DeploymentFile(const std::string& text) {
    std::ofstream(path) << text;
    util::transfer::ReloadSettings();
  }
  ~DeploymentFile() {
    std::remove(path.c_str());
    util::transfer::ReloadSettings();
  }
};

TEST(HttpTransferTest, TelemetryReachesTheServiceOverHttpsTrustedThroughTheDeploymentFile) {
  ServiceGuard guard;
  auto& svc = guard.svc;
  ASSERT_TRUE(svc.Start());
  const DeploymentFile deployment("[Deployment]\nservice_url=" + svc.HttpsBaseUrl() +
                                  "/\nservice_ca_file=" + svc.CertificateFile() + "\n");

  MetricRecord* metric = new MetricRecord();
  metric->category = "Toc_Login";
  metric->step = "login";
  MainReport report;
  report.Enqueue(metric);
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return svc.Model().Metrics().size() == 1; }, 20));

  util::Report::Instance()->ReportCrashInfo("stack", "", "0x0000000B");
  const auto crashes = svc.Model().CrashUploads();
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_NE(crashes[0].eventText.find("CRASH_INFO"), std::string::npos);

  // Verification stays on: without the deployment's certificate the service is refused.
  util::transfer::SetCaFile("");
  util::HttpTransfer untrusted;
  curl_easy_setopt(untrusted.Handle(), CURLOPT_URL, (svc.HttpsBaseUrl() + zu::demo::kPathMetrics).c_str());
  EXPECT_EQ(untrusted.Perform(), CURLE_PEER_FAILED_VERIFICATION);
}

}  // namespace
