// Parse-table cost against a bare RapidJSON parse, and the request service's
// cost per request against bare keep-alive libcurl requests on loopback.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/service_data_manage.h"
#include "Util/deployment.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "demoservice/demo_service.h"
#include "win/test.h"
#include "NetCore/record/request_types.h"

namespace {

std::string PadListReply(int pads) {
  std::string s = R"({"code":0,"msg":"success","data":{"totalPage":1,"pageData":[)";
  for (int i = 0; i < pads; ++i) {
    if (i) s += ",";
    s += R"({"groupId":7,"padCode":"AC)" + std::to_string(100000 + i) + R"(","padId":)" +
         std::to_string(500000 + i) + R"(,"expireTime":1767225600000,"faultStatus":0,"maintStatus":0,)" +
         R"("padGrade":"3","padName":"Pad )" + std::to_string(i) +
         R"(","idcCode":"DEMO1","uploadServer":"https://up.example","taskStatus":0,"authStatus":0,)" +
         R"("authUser":"","authExpireTime":0,"authGrantControl":"","romVersion":"android12"})";
  }
  return s + "]}}";
}

double ParseTableOnce(const std::string& text) {
  auto t0 = std::chrono::steady_clock::now();
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  reader->parse(text.data(), text.data() + text.size(), &root, &errs);
  OPERATION_DATA rec(nullptr);
  rec.requestType = kReqPadSearch;
  rec.result = std::vector<PadInfo>();
  ParesAdapter p;
  p.RunParser(kReqPadSearch, &rec, root["data"]);
  benchmark::DoNotOptimize(rec.result.AnyCast<std::vector<PadInfo>>().size());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double RapidOnce(const std::string& text) {
  auto t0 = std::chrono::steady_clock::now();
  rapidjson::Document d;
  d.Parse(text.c_str(), text.size());
  benchmark::DoNotOptimize(d.IsObject());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ParseTable(benchmark::State& state) {
  std::string text = PadListReply(static_cast<int>(state.range(0)));
  for (auto _ : state) ParseTableOnce(text);
}
void BM_RapidJsonBare(benchmark::State& state) {
  std::string text = PadListReply(static_cast<int>(state.range(0)));
  for (auto _ : state) RapidOnce(text);
}
BENCHMARK(BM_ParseTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonBare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

double ServiceRequests(int count) {
  std::atomic<int> done{0};
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    auto* r = new OPERATION_DATA(nullptr);
    r->requestType = kReqGroupList;
    r->callback = [&done](OPERATION_DATA*) { ++done; };
    CServiceDataManage::Instance()->AsyncReq(r, false);
  }
  while (done.load() < count) {
    zu::win::test::RunUntilIdle();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double BareCurlRequests(const std::string& url, int count) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  headers = curl_slist_append(headers, "Content-Type:application/json");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) curl_easy_perform(curl);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_netcore_XXXXXX";
  std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  CMessageWindow::Instance();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  for (int pads : {1000, 10000}) {
    std::string text = PadListReply(pads);
    double a = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
      a += ParseTableOnce(text);
      b += RapidOnce(text);
    }
    std::printf("parse table / bare RapidJSON, %d pads: %.2f\n", pads, a / b);
  }

  zu::demo::DemoService svc;
  if (!svc.Start()) return 1;
  util::deployment::SetValue(util::deployment::kAesIv, svc.Options().aesIv);
  util::DeploymentHosts h;
  h.gateway = h.kefuHost = h.activity = h.publicWeb = svc.HttpBaseUrl();
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  int64_t user = svc.Model().AddUser("bench@demo", "pw");
  auto session = svc.Model().OpenSession(user);
  UserRecord u;
  u.userId = user;
  u.session = session.sessionId;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret(session.secret);
  CServiceDataManage::Instance()->Start();
  CServiceDataManage::Instance()->GetKey();
  std::string url;
  util::Interface::Instance()->GetFullUrl(url, kReqGroupList, false);
  double service = ServiceRequests(1000);
  double bare = BareCurlRequests(url, 1000);
  std::printf("1000 requests: AsyncReq %.3f s, bare keep-alive libcurl %.3f s, ratio %.2f\n", service, bare,
              service / bare);
  CServiceDataManage::Instance()->Stop();
  svc.Stop();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
