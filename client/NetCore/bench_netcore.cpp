// The parse table beside jsoncpp's own parse (and RapidJSON's) of one reply,
// each in its own loop; and the request service over HTTPS beside the same
// signed requests sent by bare keep-alive libcurl to the demo service, in
// alternating rounds.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "NetCore/data_manager.h"
#include "NetCore/http_request.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/service_data_manage.h"
#include "Util/algorithm.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "demoservice/demo_service.h"
#include "win/test.h"
#include "RequestRecord/request_types.h"
#include "paired_rounds.h"

namespace {

std::string PadListReply(int pads) {
  std::string s = R"({"code":0,"msg":"success","data":{"totalPage":1,"pageData":[)";
  for (int i = 0; i < pads; ++i) {
    if (i) s += ",";
    s += R"({"groupId":7,"padCode":"AC)" + std::to_string(100000 + i) + R"(","padId":)" + std::to_string(500000 + i) +
         R"(,"expireTime":1767225600000,"faultStatus":0,"maintStatus":0,)" + R"("padGrade":"3","padName":"Pad )" +
         std::to_string(i) +
         R"(","idcCode":"DEMO1","uploadServer":"https://up.example","taskStatus":0,"authStatus":0,)" +
         R"("authUser":"","authExpireTime":0,"authGrantControl":"","romVersion":"android12"})";
  }
  return s + "]}}";
}

// Seconds of one run of fn.
template <typename Fn>
double Seconds(Fn&& fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Median of runs of fn, each run on its own (no other work between them).
template <typename Fn>
double Median(int runs, Fn&& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(Seconds(fn));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// The reply's whole way after the transfer: parsed once, envelope, parse table
// into pad records, tree freed. The records go to their reader, so they are
// freed outside the measure.
void ParseTableOnce(const std::string& text, std::unique_ptr<OPERATION_DATA>& rec) {
  rec = std::make_unique<OPERATION_DATA>(nullptr);
  rec->requestType = 255;
  rec->encrypt = false;
  rec->response = text;
  rec->result = std::vector<PadInfo>();
  HttpRequest reader;
  reader.ReadReply(rec.get());
  benchmark::DoNotOptimize(rec->result.AnyCast<std::vector<PadInfo>>().size());
}

void JsoncppOnce(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  reader->parse(text.data(), text.data() + text.size(), &root, &errs);
  benchmark::DoNotOptimize(root.isObject());
}

void RapidOnce(const std::string& text) {
  rapidjson::Document d;
  d.Parse(text.c_str(), text.size());
  benchmark::DoNotOptimize(d.IsObject());
}

void BM_ParseTable(benchmark::State& state) {
  std::string text = PadListReply(static_cast<int>(state.range(0)));
  std::unique_ptr<OPERATION_DATA> rec;
  for (auto _ : state) {
    ParseTableOnce(text, rec);
    state.PauseTiming();
    rec.reset();
    state.ResumeTiming();
  }
}
void BM_JsoncppBare(benchmark::State& state) {
  std::string text = PadListReply(static_cast<int>(state.range(0)));
  for (auto _ : state) JsoncppOnce(text);
}
void BM_RapidJsonBare(benchmark::State& state) {
  std::string text = PadListReply(static_cast<int>(state.range(0)));
  for (auto _ : state) RapidOnce(text);
}
BENCHMARK(BM_ParseTable)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsoncppBare)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonBare)->Arg(10000)->Unit(benchmark::kMillisecond);

void ReportParseTable() {
  const std::string text = PadListReply(10000);
  std::unique_ptr<OPERATION_DATA> rec;
  std::vector<double> table;
  for (int i = 0; i < 9; ++i) {
    table.push_back(Seconds([&] { ParseTableOnce(text, rec); }));
    rec.reset();
  }
  std::sort(table.begin(), table.end());
  const double t = table[table.size() / 2];
  const double j = Median(9, [&] { JsoncppOnce(text); });
  const double r = Median(9, [&] { RapidOnce(text); });
  std::printf("10000-pad reply: parse table %.2f ms, jsoncpp parse+free %.2f ms, RapidJSON %.2f ms\n", t * 1e3, j * 1e3,
              r * 1e3);
  std::printf("parse table / jsoncpp: %.2f (goal <= 1.30); parse table / RapidJSON: %.2f\n", t / j, t / r);
}

double ServiceRequests(int count) {
  std::atomic<int> done{0};
  std::atomic<int> failed{0};
  double s = Seconds([&] {
    for (int i = 0; i < count; ++i) {
      auto* r = new OPERATION_DATA(nullptr);
      r->requestType = kReqGroupList;
      r->callback = [&done, &failed](OPERATION_DATA* rec) {
        if (rec->resultCode != 0) ++failed;
        ++done;
      };
      CServiceDataManage::Instance()->AsyncReq(r, false);
    }
    while (done.load() < count) {
      zu::win::test::RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  if (failed.load()) std::printf("AsyncReq: %d of %d requests failed\n", failed.load(), count);
  return s;
}

size_t Collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// The service's own requests, signed and sent as Send sends them, made before the clock starts.
struct SignedRequest {
  std::string url;
  std::string body;
  curl_slist* headers = nullptr;
};

std::vector<SignedRequest> SignRequests(int count) {
  std::vector<SignedRequest> out(static_cast<size_t>(count));
  for (auto& req : out) {
    OPERATION_DATA r(nullptr);
    r.requestType = kReqGroupList;
    HttpRequest::Built built;
    HttpRequest::Build(r, built);
    req.url = built.url;
    req.body = built.body;
    for (const std::string& h :
         {std::string("Expect:"), std::string("Content-Type:application/json"), std::string("Accept-Charset: utf-8"),
          std::string("Content-Type: application/x-www-form-urlencoded; charset=utf-8"),
          "sessionId:" + CDataManager::Instance()->CopyUserRecord().session, "x-sign:" + built.sign})
      req.headers = curl_slist_append(req.headers, h.c_str());
  }
  return out;
}

// One keep-alive libcurl handle sending signed requests as Send sends them;
// the connection stays open across rounds, as the pool's worker keeps its own.
class BareCurl {
 public:
  explicit BareCurl(const std::string& caFile) : curl_(curl_easy_init()) {
    curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
  }
  ~BareCurl() { curl_easy_cleanup(curl_); }

  // pause: the wait after each request, as the pool waits between two tasks.
  // open: each reply's key unwrapped and its data decrypted, the work the
  // protocol asks of every reader of a reply.
  double Send(int count, std::chrono::microseconds pause, bool open = false) {
    std::vector<SignedRequest> requests = SignRequests(count);
    int refused = 0;
    const double s = Seconds([&] {
      for (auto& req : requests) {
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, req.url.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, req.headers);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(req.body.size()));
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, req.body.c_str());
        if (curl_easy_perform(curl_) != CURLE_OK || reply_.find("\"code\":0") == std::string::npos ||
            (open && !Open(reply_)))
          ++refused;
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
      }
    });
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    for (auto& r : requests) curl_slist_free_all(r.headers);
    if (refused) std::printf("bare libcurl: %d of %d requests refused: %s\n", refused, count, reply_.c_str());
    return s;
  }

  static bool Open(const std::string& reply) {
    Json::Value root;
    if (!util::ParseJson(reply, root) || !root["secretKey"].isString() || !root["response"].isString()) return false;
    const std::string plain = util::algorithm::Instance()->AesDecryptBase64(
        root["response"].asString(), root["secretKey"].asString(), CDataManager::Instance()->GetPrivateKey());
    Json::Value data;
    return !plain.empty() && util::ParseJson(plain, data);
  }

 private:
  CURL* curl_;
  std::string reply_;
};

// Rounds of the service's requests and bare libcurl's in turn, each side
// pausing 1 ms after a request as the pool pauses between two tasks; the
// pauses are taken off both before the ratio.
void ReportRequests(const std::string& caFile) {
  // ZU_BENCH_ROUNDS: fewer rounds for a run under callgrind.
  const int kRounds = std::getenv("ZU_BENCH_ROUNDS") ? std::max(2, std::atoi(std::getenv("ZU_BENCH_ROUNDS"))) : 40;
  constexpr int kPerRound = 100;
  constexpr auto kPoolPause = std::chrono::milliseconds(1);  // the pool's pause between two tasks
  const double pause = kPerRound * std::chrono::duration<double>(kPoolPause).count();
  BareCurl bare(caFile);
  ServiceRequests(20);  // both connections open before the first round
  bare.Send(20, std::chrono::microseconds(0));
  auto service = [&] { return (ServiceRequests(kPerRound) - pause) / kPerRound; };
  const zu::bench::PairedResult paced =
      zu::bench::PairedRounds(kRounds, service, [&] { return (bare.Send(kPerRound, kPoolPause) - pause) / kPerRound; });
  const zu::bench::PairedResult opened = zu::bench::PairedRounds(
      kRounds, service, [&] { return (bare.Send(kPerRound, kPoolPause, true) - pause) / kPerRound; });
  const zu::bench::PairedResult backToBack = zu::bench::PairedRounds(
      kRounds / 2, service, [&] { return bare.Send(kPerRound, std::chrono::microseconds(0)) / kPerRound; });
  std::printf("%d rounds of %d requests over HTTPS each side, the pool's pause of 1 ms a request subtracted:\n",
              kRounds, kPerRound);
  std::printf(
      "  AsyncReq %.1f us a request; bare keep-alive libcurl pausing alike %.1f us, also opening each reply (RSA key "
      "unwrap, AES) %.1f us, back to back %.1f us\n",
      paced.Ours() * 1e6, paced.Base() * 1e6, opened.Base() * 1e6, backToBack.Base() * 1e6);
  paced.PrintRatio("AsyncReq / bare libcurl pausing alike", "goal <= 1.50");
  opened.PrintRatio("AsyncReq / bare libcurl pausing and opening replies alike", "like for like");
  backToBack.PrintRatio("AsyncReq / bare libcurl back to back", "no goal");
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_netcore_XXXXXX";
  std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  CMessageWindow::Instance();

  // "--requests-only": the requests alone (short enough to run under callgrind).
  const bool requestsOnly =
      std::any_of(argv + 1, argv + argc, [](const char* a) { return !std::strcmp(a, "--requests-only"); });
  if (!requestsOnly) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ReportParseTable();
  }

  zu::demo::DemoService svc;
  if (!svc.Start()) return 1;
  util::deployment::SetValue(util::deployment::kAesIv, svc.Options().aesIv);
  net::SetCaFile(svc.CertificateFile());
  util::DeploymentHosts h;
  h.gateway = h.kefuHost = h.activity = h.publicWeb = svc.HttpsBaseUrl();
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
  ReportRequests(svc.CertificateFile());
  CServiceDataManage::Instance()->Stop();
  svc.Stop();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
